// Every dialog template the programs ship, created by the dialog manager at the size its font gives it: each
// caption of a static text, push button, check box, radio button and group box fits the room its control
// draws it in, and no two controls whose template rectangles lie apart come to cover each other.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/resources/dialog_template.h"
#include "platform/resources/resource_script.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/message_catalogue.h"

namespace {

// The captions the templates lay out wider than their controls on purpose, by program, template and control:
// none.
struct Clipped {
    const char* program;
    WORD dialog;
    int control;
};
constexpr Clipped kLaidOutClipped[] = {{"", 0, 0}};

bool laid_out_clipped(const std::string& program, WORD dialog, int control) {
    return std::any_of(std::begin(kLaidOutClipped), std::end(kLaidOutClipped), [&](const Clipped& c) {
        return program == c.program && dialog == c.dialog && control == c.control;
    });
}

// Texts the dialogs put into their controls as they open, in place of the template's: by program, template,
// control and message (with what follows the message's text).
struct StartText {
    const char* program;
    WORD dialog;
    int control;
    long message;
    const char* then;
};
constexpr StartText kStartTexts[] = {
    // Trace (131).
    {"k5", 131, 190, 55105, ""},
    {"k5", 131, 192, 55103, ""},
    {"k5", 131, 196, 55107, ""},
    {"k5", 131, 197, 55108, ""},
    // Merge (185) and its duplicates (186), selective save (187), remove names (191).
    {"k5", 185, 205, 55802, ""},
    {"k5", 185, 597, 55804, ""},
    {"k5", 185, 448, 55806, ""},
    {"k5", 185, 449, 55807, ""},
    {"k5", 185, 439, 55808, ""},
    {"k5", 185, 447, 55818, ""},
    {"k5", 185, 450, 55814, ""},
    {"k5", 185, 451, 55815, ""},
    {"k5", 185, 452, 55816, ""},
    {"k5", 185, 453, 55817, ""},
    {"k5", 185, 438, 55805, ""},
    {"k5", 185, 446, 55819, ""},
    {"k5", 185, 1, 55820, ""},
    {"k5", 185, 2, 55821, ""},
    {"k5", 187, 178, 55848, ""},
    {"k5", 187, 439, 55849, ""},
    {"k5", 187, 1, 55850, ""},
    {"k5", 191, 178, 55855, ""},
    {"k5", 191, 439, 55849, ""},
    {"k5", 191, 463, 55857, ""},
    {"k5", 191, 1, 55858, ""},
    {"k5", 191, 2, 55859, ""},
};
// The marking dialogs share their list's radios, counters and buttons.
constexpr WORD kMarkingDialogs[] = {185, 187, 191};
constexpr struct {
    int control;
    long message;
    const char* then;
} kMarkingTexts[] = {{440, 55809, ""}, {441, 55810, ""},  {442, 55811, ""},  {443, 55812, ""},
                     {444, 55813, ""}, {445, 55822, "?"}, {437, 55823, "?"}, {436, 55824, "?"},
                     {438, 55805, ""}, {446, 55819, ""},  {2, 55821, ""}};

// Puts in the texts the dialog's own code gives its controls at start.
void put_start_texts(const std::string& program, WORD dialog, HWND dlg) {
    const auto& messages = message_catalogue();
    for (const StartText& t : kStartTexts)
        if (program == t.program && dialog == t.dialog)
            SetDlgItemText(dlg, t.control, (messages.at(t.message) + t.then).c_str());
    if (program != "k5" || std::find(std::begin(kMarkingDialogs), std::end(kMarkingDialogs), dialog) ==
                               std::end(kMarkingDialogs))
        return;
    for (const auto& t : kMarkingTexts)
        SetDlgItemText(dlg, t.control, (messages.at(t.message) + t.then).c_str());
}

// The dialog templates of one program's resource texts, compiled as its build compiles them: every text of
// its folder in the order of their names.
std::vector<CompiledResource> program_dialogs(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(test_source_dir() + "/resources/" + folder))
        if (e.path().extension() == ".rct") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    ResourceBuild build;
    for (const std::string& f : files) {
        std::string error;
        EXPECT_EQ(resource_build_add_file(&build, f, &error), 0) << error;
    }
    std::vector<CompiledResource> dialogs;
    for (CompiledResource& r : resource_build_finish(build))
        if (r.type == RT_DIALOG_ID) dialogs.push_back(std::move(r));
    return dialogs;
}

INT_PTR quiet_proc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::string text_of(HWND h) {
    char buf[1024] = {};
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

std::string class_of(HWND h) {
    char buf[64] = {};
    GetClassName(h, buf, sizeof buf);
    return buf;
}

// The room a control draws its caption in, and how: false for controls whose caption is no text drawn in
// the control (pictures, owner-drawn, edits and lists, empty captions).
struct Room {
    RECT rect;
    UINT format;
};

bool caption_room(HWND h, Room* room) {
    const std::string cls = class_of(h);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    RECT rc;
    GetClientRect(h, &rc);
    if (text_of(h).empty()) return false;
    if (cls == "Button") {
        if (style & (BS_BITMAP | BS_ICON)) return false;
        const DWORD type = style & BS_TYPEMASK;
        const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            InflateRect(&rc, -3, -3);
            *room = {rc, lines};
            return true;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            if (style & BS_PUSHLIKE)
                InflateRect(&rc, -3, -3);
            else if (style & BS_LEFTTEXT)
                rc.right -= 13 + 4;
            else
                rc.left += 13 + 4;
            *room = {rc, lines};
            return true;
        case BS_GROUPBOX:
            InflateRect(&rc, -8, 0);
            *room = {rc, DT_SINGLELINE};
            return true;
        default:
            return false;
        }
    }
    if (cls == "Static") {
        switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            *room = {rc, DT_WORDBREAK};
            return true;
        case SS_LEFTNOWORDWRAP:
        case SS_SIMPLE:
            *room = {rc, DT_SINGLELINE};
            return true;
        default:
            return false;
        }
    }
    return false;
}

// What the caption needs: its extent in the control's font, wrapped at the room's width where the control
// wraps, and the widest single word (a word wider than the room is cut even where lines wrap).
SIZE caption_extent(HWND h, const Room& room) {
    const std::string text = text_of(h);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)));
    RECT calc = room.rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, room.format | DT_CALCRECT);
    SIZE need{calc.right - calc.left, calc.bottom - calc.top};
    if (room.format & DT_WORDBREAK) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(" \r\n", start);
            if (end == std::string::npos) end = text.size();
            RECT word{0, 0, 0, 0};
            DrawText(dc, text.c_str() + start, static_cast<int>(end - start), &word,
                     DT_SINGLELINE | DT_CALCRECT);
            need.cx = std::max<LONG>(need.cx, word.right - word.left);
            start = end + 1;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return need;
}

RECT screen_rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

bool apart(const RECT& a, const RECT& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

bool encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool is_group_box(HWND h) {
    return class_of(h) == "Button" && (GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Where the caption is drawn, on the screen: its extent placed in the room as the control aligns it.
RECT drawn_caption(HWND h, const Room& room, SIZE need) {
    RECT r = room.rect;
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const bool button = class_of(h) == "Button";
    const DWORD kind = style & BS_TYPEMASK;
    const bool centred =
        button ? ((style & BS_CENTER) == BS_CENTER ||
                  ((style & BS_CENTER) == 0 && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)))
               : (style & SS_TYPEMASK) == SS_CENTER;
    const bool right = button ? (style & BS_CENTER) == BS_RIGHT : (style & SS_TYPEMASK) == SS_RIGHT;
    const LONG width = std::min<LONG>(need.cx, r.right - r.left);
    if (centred)
        r.left += (r.right - r.left - width) / 2;
    else if (right)
        r.left = r.right - width;
    r.right = r.left + width;
    if (is_group_box(h) || (!button && !(room.format & DT_SINGLELINE)))
        r.bottom = std::min<LONG>(r.bottom, r.top + need.cy);
    return r;
}

// The template rectangle of each item, in dialog units, in creation order.
std::vector<RECT> template_rects(const CompiledResource& r) {
    DialogTemplate t;
    std::vector<RECT> out;
    if (dialog_template_parse(r.data.data(), r.data.size(), &t) != DLGT_OK) return out;
    for (const DialogItemTemplate& i : t.items)
        out.push_back(RECT{i.x, i.y, i.x + i.cx, i.y + i.cy});
    return out;
}

void check_dialog(const std::string& program, const CompiledResource& r) {
    SCOPED_TRACE(program + " dialog " + std::to_string(r.id));
    HWND dlg = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(r.data.data()), nullptr,
                                         quiet_proc, 0);
    ASSERT_NE(dlg, nullptr);
    put_start_texts(program, r.id, dlg);
    // The visible controls with their template rectangles.
    const std::vector<RECT> laid = template_rects(r);
    std::vector<std::pair<HWND, RECT>> items;
    size_t n = 0;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++n) {
        ASSERT_LT(n, laid.size());
        if (GetWindowLong(c, GWL_STYLE) & WS_VISIBLE) items.emplace_back(c, laid[n]);
    }
    ASSERT_EQ(n, laid.size());
    for (const auto& [h, units] : items) {
        const int id = GetDlgCtrlID(h);
        Room room;
        if (!caption_room(h, &room) || laid_out_clipped(program, r.id, id)) continue;
        const std::string what =
            "control " + std::to_string(id) + " \"" + text_of(h) + "\" (" + class_of(h) + ")";
        const SIZE need = caption_extent(h, room);
        const LONG width = room.rect.right - room.rect.left;
        const LONG height = room.rect.bottom - room.rect.top;
        EXPECT_LE(need.cx, width) << what << " needs " << need.cx << " pixels across, has " << width;
        if (!(room.format & DT_SINGLELINE)) {
            EXPECT_LE(need.cy, height) << what << " needs " << need.cy << " pixels down, has " << height;
        }
        // No other control lies over the caption, but for one the template lays over this one and a group
        // box round the whole control.
        const RECT caption = drawn_caption(h, room, need);
        for (const auto& [other, other_units] : items) {
            if (other == h || !apart(units, other_units) || apart(caption, screen_rect(other))) continue;
            if (is_group_box(other) && encloses(screen_rect(other), screen_rect(h))) continue;
            ADD_FAILURE() << what << " is covered by control " << GetDlgCtrlID(other) << " ("
                          << class_of(other) << ")";
        }
    }
    DestroyWindow(dlg);
}

} // namespace

TEST(DialogTemplateFit, EveryCaptionOfEveryShippedTemplateFitsItsControl) {
    DialogDesktop desk;
    for (const char* program : {"k5", "ostsetup"}) {
        const std::vector<CompiledResource> dialogs = program_dialogs(program);
        EXPECT_FALSE(dialogs.empty()) << program;
        for (const CompiledResource& r : dialogs)
            check_dialog(program, r);
    }
}
