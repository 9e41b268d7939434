// The toolbar: buttons with images from bitmap strips, laid out left to right (a button with TBSTATE_WRAP
// ends a row), drawn as raised buttons that sink when pressed or checked, with embossed images when disabled.
// Clicks go to the parent as commands; the tooltip control of TBSTYLE_TOOLTIPS gets the mouse messages and
// its text requests are passed on to the parent.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/control_base.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltips.h"
#include "platform/resources/resources.h"

namespace {

// Width in pixels of a separator whose iBitmap is zero or negative.
constexpr int k_default_separator = 8;
constexpr int k_divider = 2; // the etched line above the buttons, unless CCS_NODIVIDER

// One bitmap holding count images side by side. Strips number their images consecutively: after
// strips of 3 and 4 images, the second has first 3 and covers images 3 to 6.
struct Strip {
    HBITMAP bitmap = nullptr;
    int first = 0; // the number of its first image
    int count = 0;
    // True when add_bitmap loaded the bitmap from a module's resources, so ToolbarState deletes
    // it. A handle passed in by the caller stays the caller's and must outlive its use here.
    bool owned = false;
};

struct ToolbarState {
    std::vector<TBBUTTON> buttons;
    std::vector<Strip> strips;
    // Total images over all strips, which is also the number the next strip starts at.
    int images = 0;
    SIZE bitmap{16, 15}, button{23, 22};
    HWND tips = nullptr;
    bool own_tips = false;
    HWND target = nullptr; // where commands and notifications go; the parent unless TB_SETPARENT
    int pressed = -1;      // the button held down by the mouse
    // Client rectangles, index for index with buttons. Painting, hit testing and the tooltips
    // index it without a check, so a change in the number of buttons must be followed by layout
    // before they run.
    std::vector<RECT> rects;
    ~ToolbarState() {
        for (const Strip& st : strips)
            if (st.owned) DeleteObject(st.bitmap);
    }
};

ToolbarState* state(HWND h) {
    return control_state<ToolbarState>(h);
}
int count(ToolbarState* s) {
    return static_cast<int>(s->buttons.size());
}
bool valid(ToolbarState* s, int i) {
    return i >= 0 && i < count(s);
}
bool separator(const TBBUTTON& b) {
    return (b.fsStyle & TBSTYLE_SEP) != 0;
}
// Looked up at each use, so without a TB_SETPARENT window the toolbar follows its current parent.
HWND target(HWND h, ToolbarState* s) {
    return s->target ? s->target : GetParent(h);
}
int top_edge(HWND h) {
    return (window_style(h) & CCS_NODIVIDER) ? 0 : k_divider;
}

// Index of the first button with this command id, or -1. With duplicate ids the later buttons
// can't be reached by id.
int index_of(ToolbarState* s, int id) {
    for (int i = 0; i < count(s); ++i)
        if (s->buttons[static_cast<size_t>(i)].idCommand == id) return i;
    return -1;
}

// Rebuilds the tooltip's tool list from the buttons: one tool per visible button, with the command
// id as its uId. It reads rects, so layout calls it last, and a changed command id needs it as
// well.
void sync_tools(HWND h, ToolbarState* s) {
    if (!s->tips) return;
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = h;
    // Index 0 is asked for each time because every deletion moves the remaining tools down; the
    // loop ends when nothing is left to enumerate.
    while (SendMessage(s->tips, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&ti)))
        SendMessage(s->tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    for (int i = 0; i < count(s); ++i) {
        const TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
        if (separator(b) || (b.fsState & TBSTATE_HIDDEN)) continue;
        ti = TOOLINFOA{};
        ti.cbSize = sizeof ti;
        ti.hwnd = h;
        ti.uId = static_cast<UINT_PTR>(static_cast<UINT>(b.idCommand));
        ti.rect = s->rects[static_cast<size_t>(i)];
        // The tooltip holds no text of its own; it asks this window by WM_NOTIFY when it needs
        // one, and toolbar_proc passes that on.
        ti.lpszText = LPSTR_TEXTCALLBACK;
        SendMessage(s->tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

// Places the buttons from left to right, then refreshes the tooltips and repaints. With the
// default sizes and the divider, a button, a default separator and a button span x 0-23, 23-31 and
// 31-54, all at y 2-24; a wrap on the last starts the next row at x 0, y 24.
void layout(HWND h, ToolbarState* s) {
    s->rects.assign(s->buttons.size(), RECT{0, 0, 0, 0});
    int x = 0, y = top_edge(h);
    for (int i = 0; i < count(s); ++i) {
        const TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
        // A hidden button keeps its entry with zero width, so indexes still match while hit and
        // paint_button pass over it. A separator has no image, and its iBitmap serves as its
        // width.
        int w = (b.fsState & TBSTATE_HIDDEN) ? 0
                : separator(b)               ? (b.iBitmap > 0 ? b.iBitmap : k_default_separator)
                                             : s->button.cx;
        s->rects[static_cast<size_t>(i)] = RECT{x, y, x + w, y + s->button.cy};
        x += w;
        // Tested for hidden buttons too, so hiding the last button of a row does not join it to
        // the next row.
        if (b.fsState & TBSTATE_WRAP) {
            x = 0;
            y += s->button.cy;
        }
    }
    sync_tools(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// Places the toolbar along its parent's top (or bottom) edge at the height of its rows, unless its styles
// leave that to the parent.
void auto_size(HWND h, ToolbarState* s) {
    DWORD style = window_style(h);
    HWND parent = GetParent(h);
    if (!parent || (style & CCS_NOPARENTALIGN)) return;
    RECT pc, wr;
    GetClientRect(parent, &pc);
    GetWindowRect(h, &wr);
    // Starts from one row, so a toolbar without buttons still gets a usable height.
    int bottom = top_edge(h) + s->button.cy;
    for (const RECT& r : s->rects)
        bottom = std::max(bottom, static_cast<int>(r.bottom));
    // Adjusting an empty rectangle leaves just the thickness of the window's frame, which is added
    // to the client height. One default row under the divider ends at 24, giving 26 plus the
    // frame.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
    int height = (style & CCS_NORESIZE) ? wr.bottom - wr.top : bottom + 2 + (frame.bottom - frame.top);
    int y = (style & CCS_BOTTOM) == CCS_BOTTOM ? pc.bottom - height : 0;
    // A changed size brings WM_SIZE, which calls this function again; the second call computes the
    // same size, so it ends there.
    SetWindowPos(h, nullptr, 0, y, pc.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Checks button i on; the other buttons of its group go off.
void check_in_group(ToolbarState* s, int i) {
    // A group is an unbroken run of neighbours with the check-group style; a separator or any
    // other button ends it. The style is compared as a whole because it combines several bits, and
    // a plain check button has only some of them.
    auto group = [&](int k) {
        const TBBUTTON& b = s->buttons[static_cast<size_t>(k)];
        return !separator(b) && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    s->buttons[static_cast<size_t>(i)].fsState |= TBSTATE_CHECKED;
    if (!group(i)) return;
    for (int k = i - 1; k >= 0 && group(k); --k)
        s->buttons[static_cast<size_t>(k)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    for (int k = i + 1; k < count(s) && group(k); ++k)
        s->buttons[static_cast<size_t>(k)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
}

// The image strip and position of image n.
bool image_of(ToolbarState* s, int n, HBITMAP* bm, int* x) {
    for (const Strip& st : s->strips)
        if (n >= st.first && n < st.first + st.count) {
            *bm = st.bitmap;
            *x = (n - st.first) * s->bitmap.cx;
            return true;
        }
    return false;
}

// A disabled image: its drawn pixels in white, one pixel down and right, under the same pixels in the shadow.
void draw_embossed(HDC dc, HDC src, int sx, int x, int y, SIZE size) {
    COLORREF face = GetSysColor(COLOR_3DFACE), white = GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    // White goes first so that the shadow pass wins where the two overlap. Face-coloured and white
    // pixels count as background, and CLR_INVALID marks a position outside the source bitmap.
    for (int pass = 0; pass < 2; ++pass)
        for (int py = 0; py < size.cy; ++py)
            for (int px = 0; px < size.cx; ++px) {
                COLORREF c = GetPixel(src, sx + px, py);
                if (c == face || c == white || c == CLR_INVALID) continue;
                if (pass == 0)
                    SetPixel(dc, x + px + 1, y + py + 1, white);
                else
                    SetPixel(dc, x + px, y + py, shadow);
            }
}

void paint_button(HWND h, ToolbarState* s, HDC dc, int i) {
    const TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
    RECT r = s->rects[static_cast<size_t>(i)];
    if (IsRectEmpty(&r)) return;
    bool flat = (window_style(h) & TBSTYLE_FLAT) != 0;
    if (separator(b)) {
        // Only a flat toolbar draws a line in the separator's middle; otherwise the separator is
        // just a gap.
        if (flat) {
            RECT line{(r.left + r.right) / 2 - 1, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
    bool down = (b.fsState & TBSTATE_PRESSED) || checked;
    if (down)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    else if (!flat)
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    // The checkered fill marks a button that is checked but not held down, set in by 2 to keep the
    // sunken edge visible.
    if (checked && !(b.fsState & TBSTATE_PRESSED)) {
        RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        FillRect(dc, &in, checkered_face_brush());
    }
    HBITMAP bm = nullptr;
    int sx = 0;
    // A number without a strip leaves the button drawn but blank.
    if (!image_of(s, b.iBitmap, &bm, &sx)) return;
    // Centres the image and moves it by one pixel when the button is down. A 16x15 image in a
    // 23x22 button starts 3 pixels in from the left and top, or 4 when sunken.
    int x = r.left + (s->button.cx - s->bitmap.cx) / 2 + (down ? 1 : 0);
    int y = r.top + (s->button.cy - s->bitmap.cy) / 2 + (down ? 1 : 0);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bm);
    if (enabled && !(b.fsState & TBSTATE_INDETERMINATE))
        BitBlt(dc, x, y, s->bitmap.cx, s->bitmap.cy, mem, sx, 0, SRCCOPY);
    else
        draw_embossed(dc, mem, sx, x, y, s->bitmap);
    // The bitmap must leave the memory DC before the DC goes, since a bitmap can be selected into
    // only one DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void paint(HWND h, ToolbarState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
    if (top_edge(h)) {
        RECT line{rc.left, rc.top, rc.right, rc.top + k_divider};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    for (int i = 0; i < count(s); ++i)
        paint_button(h, s, dc, i);
}

// Index of the button under a client point, or -1. Separators are found as well, so callers have
// to reject them.
int hit(ToolbarState* s, POINT pt) {
    for (int i = 0; i < count(s); ++i)
        if (PtInRect(&s->rects[static_cast<size_t>(i)], pt)) return i;
    return -1;
}

void set_pressed(HWND h, ToolbarState* s, int i, bool down) {
    BYTE& st = s->buttons[static_cast<size_t>(i)].fsState;
    BYTE want = down ? static_cast<BYTE>(st | TBSTATE_PRESSED) : static_cast<BYTE>(st & ~TBSTATE_PRESSED);
    // Mouse moves call this constantly; leaving when nothing changes avoids a repaint for each of
    // them.
    if (want == st) return;
    st = want;
    InvalidateRect(h, &s->rects[static_cast<size_t>(i)], TRUE);
}

void on_button_down(HWND h, ToolbarState* s, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    int i = hit(s, pt);
    if (i < 0) return;
    const TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
    if (separator(b) || !(b.fsState & TBSTATE_ENABLED)) return;
    s->pressed = i;
    // Capture keeps the moves and the release coming here even when the pointer leaves the
    // toolbar.
    SetCapture(h);
    set_pressed(h, s, i, true);
}

// While a button is held, it rises when the pointer leaves it and sinks again on return.
// TBSTATE_PRESSED thus records whether a release now would count as a click.
void on_mouse_move(HWND h, ToolbarState* s, LPARAM lp) {
    if (!valid(s, s->pressed)) return;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    set_pressed(h, s, s->pressed, PtInRect(&s->rects[static_cast<size_t>(s->pressed)], pt) != FALSE);
}

void on_button_up(HWND h, ToolbarState* s) {
    int i = s->pressed;
    // Cleared before the capture is released: WM_CAPTURECHANGED then finds no pressed button and
    // leaves TBSTATE_PRESSED set for the test below.
    s->pressed = -1;
    if (GetCapture() == h) ReleaseCapture();
    // Releasing the capture sends messages before it returns, so the state is fetched again and
    // the index checked anew.
    if (!(s = state(h)) || !valid(s, i)) return;
    TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
    if (!(b.fsState & TBSTATE_PRESSED)) return; // released outside the button
    set_pressed(h, s, i, false);
    if (b.fsStyle & TBSTYLE_CHECK) {
        if (!(b.fsState & TBSTATE_CHECKED))
            check_in_group(s, i);
        else if ((b.fsStyle & TBSTYLE_CHECKGROUP) != TBSTYLE_CHECKGROUP)
            b.fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
        InvalidateRect(h, nullptr, TRUE);
    }
    // Comes last because the receiver may do anything in its handler, including changing the
    // buttons or destroying the toolbar; nothing here uses the state afterwards.
    SendMessage(target(h, s), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.idCommand), BN_CLICKED),
                reinterpret_cast<LPARAM>(h));
}

// The messages that change one button's state, by command id.
LRESULT on_state_message(HWND h, ToolbarState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int i = index_of(s, static_cast<int>(wp));
    // An unknown id gives -1 for TB_GETSTATE, whose valid answers are state bytes from 0 to 255,
    // and FALSE for the others.
    if (i < 0) return msg == TB_GETSTATE ? -1 : FALSE;
    TBBUTTON& b = s->buttons[static_cast<size_t>(i)];
    BYTE before = b.fsState;
    bool on = LOWORD(lp) != 0;
    auto set = [&](BYTE bit) {
        b.fsState = on ? static_cast<BYTE>(b.fsState | bit) : static_cast<BYTE>(b.fsState & ~bit);
    };
    switch (msg) {
    case TB_ENABLEBUTTON:
        set(TBSTATE_ENABLED);
        break;
    case TB_CHECKBUTTON:
        if (on)
            check_in_group(s, i);
        else
            set(TBSTATE_CHECKED);
        break;
    case TB_PRESSBUTTON:
        set(TBSTATE_PRESSED);
        break;
    case TB_HIDEBUTTON:
        set(TBSTATE_HIDDEN);
        break;
    case TB_INDETERMINATE:
        set(TBSTATE_INDETERMINATE);
        break;
    case TB_SETSTATE:
        b.fsState = static_cast<BYTE>(LOWORD(lp));
        break;
    case TB_GETSTATE:
        return b.fsState;
    case TB_ISBUTTONENABLED:
        return (b.fsState & TBSTATE_ENABLED) != 0;
    case TB_ISBUTTONCHECKED:
        return (b.fsState & TBSTATE_CHECKED) != 0;
    case TB_ISBUTTONPRESSED:
        return (b.fsState & TBSTATE_PRESSED) != 0;
    case TB_ISBUTTONHIDDEN:
        return (b.fsState & TBSTATE_HIDDEN) != 0;
    case TB_ISBUTTONINDETERMINATE:
        return (b.fsState & TBSTATE_INDETERMINATE) != 0;
    default:
        return FALSE;
    }
    // Only hiding and wrapping move buttons and need a new layout; other changes just repaint. The
    // queries returned earlier and never get here.
    if ((before ^ b.fsState) & (TBSTATE_HIDDEN | TBSTATE_WRAP))
        layout(h, s);
    else if (before != b.fsState)
        InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// Appends a strip of n images and returns the number of its first image, which callers add to
// their own image indexes, or -1 on failure. Without a module handle, nID is itself the bitmap
// handle.
int add_bitmap(ToolbarState* s, int n, const TBADDBITMAP* ab) {
    if (!ab || n <= 0) return -1;
    Strip st;
    if (ab->hInst) {
        st.bitmap = LoadBitmap(ab->hInst, MAKEINTRESOURCE(ab->nID));
        st.owned = true;
    } else {
        st.bitmap = reinterpret_cast<HBITMAP>(ab->nID);
    }
    if (!st.bitmap) return -1;
    st.first = s->images;
    st.count = n;
    s->images += n;
    s->strips.push_back(st);
    return st.first;
}

LRESULT on_button_message(HWND h, ToolbarState* s, UINT msg, WPARAM wp, LPARAM lp) {
    // The meaning of wp depends on the message: an index, a command id, or for TB_ADDBUTTONSA and
    // TB_ADDBITMAP a count.
    int i = static_cast<int>(wp);
    switch (msg) {
    case TB_ADDBUTTONSA:
    case TB_INSERTBUTTONA: {
        const TBBUTTON* in = reinterpret_cast<const TBBUTTON*>(lp);
        if (!in) return FALSE;
        int n = msg == TB_ADDBUTTONSA ? i : 1;
        // An insert position out of range is moved to the nearest end: with 5 buttons, 9 appends
        // and -1 puts the button first.
        int at = msg == TB_ADDBUTTONSA ? count(s) : std::clamp(i, 0, count(s));
        s->buttons.insert(s->buttons.begin() + at, in, in + n);
        layout(h, s);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (!valid(s, i)) return FALSE;
        s->buttons.erase(s->buttons.begin() + i);
        // The indexes after the deleted button have shifted, so a held index could now mean
        // another button.
        s->pressed = -1;
        layout(h, s);
        return TRUE;
    case TB_GETBUTTON:
        if (!valid(s, i) || !lp) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lp) = s->buttons[static_cast<size_t>(i)];
        return TRUE;
    case TB_BUTTONCOUNT:
        return count(s);
    case TB_COMMANDTOINDEX:
        return index_of(s, i);
    case TB_GETITEMRECT:
        if (!valid(s, i) || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = s->rects[static_cast<size_t>(i)];
        return TRUE;
    case TB_GETRECT: {
        int k = index_of(s, i);
        if (k < 0 || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = s->rects[static_cast<size_t>(k)];
        return TRUE;
    }
    case TB_SETCMDID:
        if (!valid(s, i)) return FALSE;
        s->buttons[static_cast<size_t>(i)].idCommand = static_cast<int>(lp);
        sync_tools(h, s);
        return TRUE;
    case TB_ADDBITMAP:
        return add_bitmap(s, i, reinterpret_cast<const TBADDBITMAP*>(lp));
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_SETBUTTONSIZE:
        s->button = SIZE{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
        layout(h, s);
        return TRUE;
    case TB_SETBITMAPSIZE:
        s->bitmap = SIZE{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
        // Buttons grow to leave 7 pixels around the image but never shrink here. The 16x15 default
        // matches the 23x22 button; 24x24 images raise it to 31x31.
        s->button.cx = std::max(s->button.cx, s->bitmap.cx + 7);
        s->button.cy = std::max(s->button.cy, s->bitmap.cy + 7);
        layout(h, s);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(static_cast<WORD>(s->button.cx), static_cast<WORD>(s->button.cy));
    case TB_AUTOSIZE:
        auto_size(h, s);
        return 0;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s->tips);
    case TB_SETTOOLTIPS:
        s->tips = reinterpret_cast<HWND>(wp);
        sync_tools(h, s);
        return 0;
    case TB_SETPARENT: {
        HWND old = target(h, s);
        // A null window returns the toolbar to reporting to its parent.
        s->target = reinterpret_cast<HWND>(wp);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_SETSTYLE:
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(lp));
        // The new style may add or remove the divider, which shifts every row.
        layout(h, s);
        return 0;
    case TB_GETSTYLE:
        return static_cast<LRESULT>(window_style(h));
    default:
        return on_state_message(h, s, msg, wp, lp);
    }
}

// Hands the tooltip a copy of the mouse message as a MSG. Its pt is in screen coordinates, while
// lp keeps the client position.
void relay(ToolbarState* s, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!s->tips) return;
    MSG m{h, msg, wp, lp, GetMessageTime(), POINT{0, 0}};
    GetCursorPos(&m.pt);
    SendMessage(s->tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT toolbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ToolbarState* s = control_state_for<ToolbarState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    // This range is handled before anything else; on_button_message passes what it doesn't know to
    // on_state_message, which answers FALSE for an unknown message with a known id.
    if (msg >= TB_ENABLEBUTTON && msg <= TB_GETBUTTONSIZE) return on_button_message(h, s, msg, wp, lp);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) relay(s, h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        if (window_style(h) & TBSTYLE_TOOLTIPS) {
            s->tips = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, h,
                                     nullptr, nullptr, nullptr);
            s->own_tips = s->tips != nullptr;
        }
        layout(h, s);
        return 0;
    case WM_DESTROY:
        if (s->own_tips && IsWindow(s->tips)) DestroyWindow(s->tips);
        s->tips = nullptr;
        return 0;
    case WM_SIZE:
        auto_size(h, s);
        return 0;
    case WM_NOTIFY:
        // The tooltip's requests for texts, and what windows laid over the bar report, go to the parent,
        // which knows the commands.
        return SendMessage(target(h, s), WM_NOTIFY, wp, lp);
    case WM_COMMAND:
        // Passes on commands from controls placed on the bar. Commands without a control handle,
        // or naming the toolbar itself, stop here.
        if (lp && reinterpret_cast<HWND>(lp) != h) return SendMessage(target(h, s), WM_COMMAND, wp, lp);
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; treating it as a
    // press makes each fast click count.
    case WM_LBUTTONDBLCLK:
        on_button_down(h, s, lp);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(h, s, lp);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture in mid-press, so the button rises and no command is
        // sent.
        if (valid(s, s->pressed) && reinterpret_cast<HWND>(lp) != h) {
            set_pressed(h, s, s->pressed, false);
            s->pressed = -1;
        }
        return 0;
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

void register_toolbar_class() {
    register_control_class(TOOLBARCLASSNAME, toolbar_proc, CS_DBLCLKS, IDC_ARROW);
}
