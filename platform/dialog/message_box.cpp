/*
 * Builds a message box as a dialog template in memory, runs it modally and returns the id that
 * ended it. MessageBox and message_box_waiting each fill a BoxState and hand it to show_box, which
 * measures the text, lays out the controls and starts the run; box_proc reaches that same state
 * through DWLP_USER. The answer can come from a button, from the installed responder or from a
 * periodic check, and each of these ends in EndDialog. The responder and the echo are shared by
 * all boxes of the process, so they should be set before a box opens.
 */
#include "platform/dialog/message_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog_impl.h"

namespace {

struct ButtonDef {
    int id;
    const char* text;
};

// The buttons of each button set, left to right.
const std::vector<ButtonDef>& buttons_of(UINT set) {
    // Indexed by the MB_TYPEMASK bits of the type, so the order must follow the MB_ constants:
    // MB_YESNO is 4 and picks Yes and No. The index is not checked here; MessageBox refuses larger
    // values first.
    static const std::vector<ButtonDef> sets[] = {
        {{IDOK, "OK"}},
        {{IDOK, "OK"}, {IDCANCEL, "Cancel"}},
        {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},
        {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}},
        {{IDYES, "&Yes"}, {IDNO, "&No"}},
        {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}},
        {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}},
    };
    return sets[set];
}

// Kept well above WM_USER, where the dialog's own DM_GETDEFID and DM_SETDEFID lie.
constexpr UINT k_respond = WM_USER + 0x200; // posted to the box once it is up
constexpr int k_text_id = 0xFFFF;
constexpr int k_icon_id = 20;

std::function<int(const MessageBoxInfo&)>& responder() {
    static std::function<int(const MessageBoxInfo&)> r;
    return r;
}

constexpr UINT_PTR kCheckTimer = 1;

// Lives in show_box for the whole modal run, so box_proc may keep a bare pointer to it. The
// default_index must be a valid index into buttons, which must not be empty.
struct BoxState {
    MessageBoxInfo info;
    std::vector<ButtonDef> buttons;
    int default_index = 0;
    // A waiting box's check and how often it runs.
    std::function<int()> check;
    UINT checkEveryMs = 0;
};

bool has_button(const BoxState& s, int id) {
    return std::any_of(s.buttons.begin(), s.buttons.end(), [&](const ButtonDef& b) { return b.id == id; });
}

INT_PTR box_proc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG has stored the pointer, hence the tests of s in the other cases.
    BoxState* s = reinterpret_cast<BoxState*>(GetWindowLongPtr(box, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        s = reinterpret_cast<BoxState*>(lp);
        SetWindowLongPtr(box, DWLP_USER, lp);
        s->info.box = box;
        int def = s->buttons[s->default_index].id;
        SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(def), 0);
        dialog_set_focus(box, GetDlgItem(box, def));
        // Posted, so the responder is called from the message loop and not in the middle of the
        // box's creation.
        PostMessage(box, k_respond, 0, 0);
        if (s->check) SetTimer(box, kCheckTimer, s->checkEveryMs, nullptr);
        // FALSE says that the focus has been set already, so the dialog code does not choose a
        // control itself.
        return FALSE;
    }
    case WM_TIMER:
        if (s && s->check && wp == kCheckTimer) {
            // Zero keeps the box waiting. A nonzero answer becomes the box's result as it is and
            // need not be the id of a button; the timer is stopped first so that no more ticks are
            // produced.
            if (const int answer = s->check()) {
                KillTimer(box, kCheckTimer);
                EndDialog(box, answer);
            }
        }
        return TRUE;
    case k_respond:
        if (s && responder()) {
            int answer = responder()(s->info);
            // An answer of 0 leaves the box open for the user.
            if (answer) EndDialog(box, answer);
        }
        return TRUE;
    case WM_COMMAND: {
        if (!s) return FALSE;
        int id = LOWORD(wp);
        // In a Yes/No box, for instance, Esc arrives as IDCANCEL and is swallowed, so the user has
        // to choose.
        if (id == IDCANCEL && !has_button(*s, IDCANCEL)) {
            // Esc and the close box: only a lone OK button stands in for Cancel.
            if (s->buttons.size() == 1 && s->buttons[0].id == IDOK) EndDialog(box, IDOK);
            return TRUE;
        }
        if (has_button(*s, id)) EndDialog(box, id);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Pixels to dialog units (rounded up) for the message box font.
int to_du_x(int px, int bx) {
    // Rounding down would cut off the last pixels: 10 pixels at a character width of 6 give 45 / 6
    // = 7 units, where the exact value is 6.67.
    return (px * 4 + bx - 1) / bx;
}
int to_du_y(int px, int by) {
    return (px * 8 + by - 1) / by;
}

// Lists only the windows it disabled itself, so those that were disabled before stay so when
// show_box enables the list again.
BOOL disable_top_level(HWND hwnd, LPARAM lp) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
    if (IsWindowEnabled(hwnd)) {
        EnableWindow(hwnd, FALSE);
        list->push_back(hwnd);
    }
    return TRUE;
}

// The echo of the boxes where no one sees them.
struct Echo {
    // Null turns the echo off. The stream belongs to the caller and is not closed here.
    FILE* out = nullptr;
    std::string notice;
    bool noticed = false;
};

Echo& echo() {
    static Echo e;
    return e;
}

void echo_box(const MessageBoxInfo& info, const std::vector<ButtonDef>& buttons) {
    Echo& e = echo();
    if (!e.out) return;
    message_box_echo_notice();
    std::string line = ansi_to_utf8(info.caption) + ": " + ansi_to_utf8(info.text);
    // The ampersands that mark mnemonics are dropped, giving a line such as "Error: Disk full
    // [Abort] [Retry] [Ignore]".
    for (const ButtonDef& b : buttons) {
        std::string label;
        for (const char* p = b.text; *p; ++p)
            if (*p != '&') label += *p;
        line += " [" + label + "]";
    }
    std::fprintf(e.out, "%s\n", line.c_str());
    // The box blocks right after this, so the line must not stay in the buffer.
    std::fflush(e.out);
}

} // namespace

void message_box_echo(FILE* out, std::string notice) {
    // Replaces the whole state, so a new notice is due again even if an earlier one was printed.
    echo() = Echo{out, std::move(notice), false};
}

void message_box_echo_notice() {
    Echo& e = echo();
    // Printed at most once for each message_box_echo call, whether the first request comes from a
    // box or from outside.
    if (!e.out || e.noticed || e.notice.empty()) return;
    e.noticed = true;
    std::fprintf(e.out, "%s\n", e.notice.c_str());
    std::fflush(e.out);
}

void set_message_box_responder(std::function<int(const MessageBoxInfo&)> r) {
    responder() = std::move(r);
}

namespace {

int show_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type, BoxState state) {
    state.default_index = static_cast<int>((type & MB_DEFMASK) >> 8);
    // MB_DEFBUTTON3 gives index 2; with only two buttons that is out of range and the first
    // becomes the default.
    if (state.default_index >= static_cast<int>(state.buttons.size())) state.default_index = 0;
    state.info.owner = owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
    state.info.text = text ? text : "";
    state.info.caption = caption ? caption : "Error";
    state.info.type = type;

    LPCSTR icon = nullptr;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        icon = "#32513";
        break;
    case MB_ICONQUESTION:
        icon = "#32514";
        break;
    case MB_ICONEXCLAMATION:
        icon = "#32515";
        break;
    case MB_ICONASTERISK:
        icon = "#32516";
        break;
    default:
        break;
    }

    // Measure the text in the box's font.
    const char* face = "MS Sans Serif";
    // Eight points at 96 dpi make a height of -11. Size and face must match point_size and face in
    // the template below, or the text is measured in another font than it is drawn in.
    HFONT font =
        CreateFont(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm;
    LONG by = 13;
    LONG bx = GdiGetCharDimensions(dc, &tm, &by);
    if (bx <= 0) bx = 6;
    if (by <= 0) by = 13;
    int max_text = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    RECT tr{0, 0, max_text, 0};
    // Wraps at five eighths of the screen width, for instance 640 of 1024 pixels, and shrinks tr
    // to the text. DT_NOPREFIX goes with SS_NOPREFIX on the text control: an ampersand counts as a
    // visible character in both.
    DrawText(dc, state.info.text.c_str(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SIZE cap{0, 0};
    GetTextExtentPoint32(dc, state.info.caption.c_str(), static_cast<int>(state.info.caption.size()), &cap);
    // The font has to be out of the device context before it is deleted.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);

    // Layout in dialog units: margins of 7, the icon 22 x 20 on the left, the text beside it, the buttons
    // (50 x 14, 4 apart) centred below.
    const int margin = 7, icon_w = 22, icon_h = 20, bw = 50, bh = 14, gap = 4;
    int text_w = to_du_x(tr.right - tr.left, static_cast<int>(bx)) + 1;
    int text_h = std::max(to_du_y(tr.bottom - tr.top, static_cast<int>(by)), 8);
    int text_x = margin + (icon ? icon_w + margin : 0);
    int content_h = std::max(text_h, icon ? icon_h : 0);
    int n = static_cast<int>(state.buttons.size());
    int buttons_w = n * bw + (n - 1) * gap;
    // The widest of three needs wins: text with icon, button row, caption. Three buttons, for
    // example, take 3 * 50 + 2 * 4 = 158 units plus 14 of margins.
    int width = std::max(
        {text_x + text_w + margin, buttons_w + 2 * margin, to_du_x(cap.cx, static_cast<int>(bx)) + 40});
    int button_y = margin + content_h + margin;
    int height = button_y + bh + margin;

    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER |
              ((type & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0);
    t.ex_style = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
    t.cx = static_cast<short>(width);
    t.cy = static_cast<short>(height);
    t.caption = ansi_to_template_text(state.info.caption);
    t.point_size = 8;
    t.face = ansi_to_template_text(face);
    if (icon) {
        DialogItemTemplate it;
        it.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        it.x = margin;
        it.y = margin;
        it.cx = icon_w;
        it.cy = icon_h;
        it.id = k_icon_id;
        it.window_class = TemplateName::of_number(DLG_ATOM_STATIC);
        it.title = TemplateName::of_text(ansi_to_template_text(icon));
        t.items.push_back(it);
    }
    {
        DialogItemTemplate it;
        it.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
        it.x = static_cast<short>(text_x);
        // Centres a short text beside the icon: a height of 8 against 20 starts at 7 + 6 = 13.
        it.y = static_cast<short>(margin + (content_h - text_h) / 2);
        it.cx = static_cast<short>(text_w);
        it.cy = static_cast<short>(text_h);
        it.id = static_cast<WORD>(k_text_id);
        it.window_class = TemplateName::of_number(DLG_ATOM_STATIC);
        it.title = TemplateName::of_text(ansi_to_template_text(state.info.text));
        t.items.push_back(it);
    }
    int bx0 = (width - buttons_w) / 2;
    for (int i = 0; i < n; ++i) {
        DialogItemTemplate it;
        // WS_GROUP on the first button alone makes one group of the whole row, since no control
        // follows it; the arrow keys then move among the buttons.
        it.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                   (i == state.default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        it.x = static_cast<short>(bx0 + i * (bw + gap));
        it.y = static_cast<short>(button_y);
        it.cx = bw;
        it.cy = bh;
        it.id = static_cast<WORD>(state.buttons[i].id);
        it.window_class = TemplateName::of_number(DLG_ATOM_BUTTON);
        it.title = TemplateName::of_text(ansi_to_template_text(state.buttons[i].text));
        t.items.push_back(it);
    }
    std::vector<BYTE> bytes;
    dialog_template_write(t, &bytes);

    echo_box(state.info, state.buttons);
    // A task-modal box without an owner holds off every top-level window of the program.
    std::vector<HWND> disabled;
    // Tests the owner as passed, not state.info.owner, which may have become the active window.
    // That window is then disabled here already, so the modal run leaves it alone and the loop
    // below enables it again.
    if ((type & MB_MODEMASK) == MB_TASKMODAL && !owner)
        EnumWindows(disable_top_level, reinterpret_cast<LPARAM>(&disabled));
    INT_PTR r = DialogBoxIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                       state.info.owner, box_proc, reinterpret_cast<LPARAM>(&state));
    // Windows may have been destroyed while the box was up, so each handle is tested first.
    for (HWND h : disabled)
        if (IsWindow(h)) EnableWindow(h, TRUE);
    // The -1 of a dialog that could not be created becomes 0, the failure value of MessageBox.
    return r < 0 ? 0 : static_cast<int>(r);
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    UINT set = type & MB_TYPEMASK;
    if (set > MB_CANCELTRYCONTINUE) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    BoxState state;
    state.buttons = buttons_of(set);
    return show_box(owner, text, caption, type, std::move(state));
}

int message_box_waiting(HWND owner, LPCSTR text, LPCSTR caption, UINT type, UINT checkMs,
                        std::function<int()> check) {
    BoxState state;
    state.buttons = {{IDCANCEL, "Cancel"}};
    state.check = std::move(check);
    // An interval of 0 is raised to 1 ms.
    state.checkEveryMs = std::max(1u, checkMs);
    // The caller's button set and default button bits are dropped, since this box has a single
    // Cancel button; icon and modality bits stay.
    return show_box(owner, text, caption, (type & ~(MB_TYPEMASK | MB_DEFMASK)), std::move(state));
}
