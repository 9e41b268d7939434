// What a dialog or a page looks like once laid out on the screen in our font, checked control by control:
// each lies inside its parent's client area (a page's inside the room its sheet gives it), each caption of a
// static text, push button, check box, radio button and group box fits the room its control draws it in and
// keeps clear of the other controls and of its group box's frame, every item of a combo box fits the box's
// field, every list view heading fits its column, every picture of a picture button lies inside its frame,
// and a grid's headings fit their columns and its rows are at least as tall as its font.
// Controls the template itself lays over one another, or outside the dialog, are left to it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/list_view.h"
#include "platform/dialog/dialog.h"
#include "platform/grid/grid.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/resources.h"

namespace layout_check {

// Pixels a caption keeps from the next control, and from the inside of its group box's frame.
constexpr LONG kCaptionGap = 2;
// The frame a group box draws inside its rectangle, left, right and at the bottom.
constexpr LONG kGroupFrame = 2;
// A combo box's field: the box's frame and the text's margin on the left, the frame and the arrow on the
// right.
constexpr LONG kComboTextLeft = 3 + 2, kComboFrameRight = 3;
// The frame a push button draws inside its rectangle, with the line of its focus rectangle.
constexpr LONG kButtonFrame = 3;
// The dropped list's frame and its items' margins.
constexpr LONG kDroppedListMargins = 2 * 1 + 2 * 3;
// The room a list view heading leaves on each side of its text.
constexpr LONG kHeadingMargin = 6;

inline std::string text_of(HWND h) {
    char buf[1024] = {};
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

inline std::string class_of(HWND h) {
    char buf[64] = {};
    GetClassName(h, buf, sizeof buf);
    return buf;
}

inline DWORD style_of(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

// The room a control draws its caption in, and how: false for controls whose caption is no text drawn in
// the control (pictures, owner-drawn, edits and lists, empty captions).
struct Room {
    RECT rect;
    UINT format;
};

inline bool caption_room(HWND h, Room* room) {
    const std::string cls = class_of(h);
    const DWORD style = style_of(h);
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

// The extent of a text in a control's font.
inline SIZE text_extent(HWND h, const std::string& text, RECT calc, UINT format) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return SIZE{calc.right - calc.left, calc.bottom - calc.top};
}

// What the caption needs: its extent in the control's font, wrapped at the room's width where the control
// wraps, and the widest single word (a word wider than the room is cut even where lines wrap).
inline SIZE caption_extent(HWND h, const Room& room) {
    const std::string text = text_of(h);
    SIZE need = text_extent(h, text, room.rect, room.format);
    if (room.format & DT_WORDBREAK) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find_first_of(" \r\n", start);
            if (end == std::string::npos) end = text.size();
            const SIZE word =
                text_extent(h, text.substr(start, end - start), RECT{0, 0, 0, 0}, DT_SINGLELINE);
            need.cx = std::max<LONG>(need.cx, word.cx);
            start = end + 1;
        }
    }
    return need;
}

// The client area of a window, on the screen.
inline RECT client_on_screen(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline RECT screen_rect(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

inline bool apart(const RECT& a, const RECT& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

inline bool encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline bool is_group_box(HWND h) {
    return class_of(h) == "Button" && (style_of(h) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Where the caption is drawn, on the screen: its extent placed in the room as the control aligns it.
inline RECT drawn_caption(HWND h, const Room& room, SIZE need) {
    RECT r = room.rect;
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const DWORD style = style_of(h);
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

// A visible control with the rectangle its template gives it (dialog units), and whether the template
// puts it inside the dialog.
struct Placed {
    HWND hwnd;
    RECT units;
    bool inside;
};

inline std::string describe(HWND h) {
    return "control " + std::to_string(GetDlgCtrlID(h)) + " \"" + text_of(h) + "\" (" + class_of(h) + ")";
}

// The visible controls of a dialog made from a template, matched with the template's items in creation
// order (the controls a dialog's code adds after them have no template rectangle and are taken as the
// template would lay them: apart from every other).
inline std::vector<Placed> placed_controls(HWND dlg, const BYTE* bytes, size_t size) {
    DialogTemplate t;
    std::vector<Placed> out;
    if (dialog_template_parse(bytes, size, &t) != DLGT_OK) {
        ADD_FAILURE() << "the template does not parse";
        return out;
    }
    size_t n = 0;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++n) {
        RECT units{-1000 - static_cast<LONG>(n), -1000, -1000 - static_cast<LONG>(n), -1000};
        bool inside = true;
        if (n < t.items.size()) {
            const DialogItemTemplate& i = t.items[n];
            units = RECT{i.x, i.y, i.x + i.cx, i.y + i.cy};
            inside = i.x >= 0 && i.y >= 0 && i.x + i.cx <= t.cx && i.y + i.cy <= t.cy;
        }
        if (style_of(c) & WS_VISIBLE) out.push_back({c, units, inside});
    }
    return out;
}

// Each control inside `room` (screen pixels): the parent's client area, or the page's room in its sheet.
inline void expect_inside(const std::vector<Placed>& items, const RECT& room) {
    for (const Placed& p : items) {
        if (!p.inside) continue;
        const RECT r = screen_rect(p.hwnd);
        EXPECT_TRUE(encloses(room, r))
            << describe(p.hwnd) << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
            << " leaves the room " << room.left << "," << room.top << "-" << room.right << "," << room.bottom;
    }
}

// Each caption fits its control and keeps clear of the controls the template lays apart from it, and of
// the frame of a group box round it.
inline void expect_captions_clear(const std::vector<Placed>& items) {
    for (const Placed& p : items) {
        const HWND h = p.hwnd;
        Room room;
        if (!caption_room(h, &room)) continue;
        const std::string what = describe(h);
        const SIZE need = caption_extent(h, room);
        const LONG width = room.rect.right - room.rect.left;
        const LONG height = room.rect.bottom - room.rect.top;
        EXPECT_LE(need.cx, width) << what << " needs " << need.cx << " pixels across, has " << width;
        if (!(room.format & DT_SINGLELINE)) {
            EXPECT_LE(need.cy, height) << what << " needs " << need.cy << " pixels down, has " << height;
        }
        const RECT caption = drawn_caption(h, room, need);
        RECT clear = caption;
        InflateRect(&clear, kCaptionGap, 0);
        for (const Placed& o : items) {
            if (o.hwnd == h) continue;
            const RECT other = screen_rect(o.hwnd);
            if (is_group_box(o.hwnd) && !is_group_box(h) && encloses(other, screen_rect(h))) {
                // Inside a group box: clear of its frame.
                RECT inner = other;
                inner.left += kGroupFrame + kCaptionGap;
                inner.right -= kGroupFrame + kCaptionGap;
                inner.bottom -= kGroupFrame;
                EXPECT_TRUE(encloses(inner, caption))
                    << what << " reaches the frame of group box " << GetDlgCtrlID(o.hwnd);
                continue;
            }
            if (apart(p.units, o.units) && !apart(clear, other))
                ADD_FAILURE() << what << " runs into " << describe(o.hwnd);
        }
    }
}

// Each item of a combo box fits the box's field.
inline void expect_combo_items_fit(const std::vector<Placed>& items) {
    for (const Placed& p : items) {
        if (class_of(p.hwnd) != "ComboBox") continue;
        RECT rc;
        GetClientRect(p.hwnd, &rc);
        // The field, or the dropped list where the dialog widened it past the box (a box whose width is tied
        // to what lies beside it shows its items whole where they are chosen).
        const LONG field = rc.right - kComboTextLeft - kComboFrameRight - GetSystemMetrics(SM_CXVSCROLL);
        const LONG dropped = static_cast<LONG>(SendMessage(p.hwnd, CB_GETDROPPEDWIDTH, 0, 0)) -
                             kDroppedListMargins - GetSystemMetrics(SM_CXVSCROLL);
        const LONG room = std::max(field, dropped);
        const int n = static_cast<int>(SendMessage(p.hwnd, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[512] = {};
            SendMessage(p.hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            const LONG need = text_extent(p.hwnd, text, RECT{0, 0, 0, 0}, DT_SINGLELINE | DT_NOPREFIX).cx;
            EXPECT_LE(need, room) << describe(p.hwnd) << " item \"" << text << "\" needs " << need
                                  << " pixels, has " << room;
        }
    }
}

// Each heading of a report list view fits its column.
inline void expect_headings_fit(const std::vector<Placed>& items) {
    for (const Placed& p : items) {
        if (class_of(p.hwnd) != WC_LISTVIEW) continue;
        for (int c = 0;; ++c) {
            char text[256] = {};
            LVCOLUMN col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = text;
            col.cchTextMax = sizeof text;
            if (!SendMessage(p.hwnd, LVM_GETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col)))
                break;
            if (col.cx <= 0) continue;
            const LONG need = text_extent(p.hwnd, text, RECT{0, 0, 0, 0}, DT_SINGLELINE | DT_NOPREFIX).cx +
                              2 * kHeadingMargin;
            EXPECT_LE(need, col.cx) << describe(p.hwnd) << " heading \"" << text << "\" needs " << need
                                    << " pixels, its column has " << col.cx;
        }
    }
}

// Each picture of a picture button fits inside the button's frame.
inline void expect_pictures_inside_frames(const std::vector<Placed>& items) {
    for (const Placed& p : items) {
        if (class_of(p.hwnd) != "Button" || !(style_of(p.hwnd) & BS_BITMAP)) continue;
        HGDIOBJ picture = reinterpret_cast<HGDIOBJ>(SendMessage(p.hwnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm{};
        if (!picture || !GetObject(picture, sizeof bm, &bm)) continue;
        RECT rc;
        GetClientRect(p.hwnd, &rc);
        const LONG room_x = rc.right - 2 * kButtonFrame, room_y = rc.bottom - 2 * kButtonFrame;
        EXPECT_TRUE(bm.bmWidth <= room_x && bm.bmHeight <= room_y)
            << describe(p.hwnd) << " shows a picture of " << bm.bmWidth << " x " << bm.bmHeight
            << " pixels inside a frame of " << room_x << " x " << room_y;
    }
}

// A grid's headings fit their columns, and its first row and top heading are at least as tall as the font
// of their cells.
inline void expect_grid_fits(GridControl* grid) {
    ASSERT_NE(grid, nullptr);
    HDC dc = GetDC(grid->Window());
    for (int col = -1; col < grid->GetNumberCols(); ++col) {
        for (int row : {-1, 0}) {
            RECT cell{};
            if (!grid->CellRect(col, row, &cell)) continue;
            const GridCell shown = grid->Effective(col, row);
            HGDIOBJ old = SelectObject(dc, shown.font ? shown.font : grid->DefaultFont());
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            RECT calc{0, 0, 0, 0};
            DrawText(dc, shown.text.c_str(), static_cast<int>(shown.text.size()), &calc,
                     DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            SelectObject(dc, old);
            const std::string what =
                "cell " + std::to_string(col) + "," + std::to_string(row) + " \"" + shown.text + "\"";
            EXPECT_GE(cell.bottom - cell.top, tm.tmHeight) << what << " is lower than its font";
            if (row < 0) {
                EXPECT_LE(calc.right, cell.right - cell.left)
                    << what << " needs " << calc.right << " pixels across, has " << cell.right - cell.left;
            }
        }
    }
    ReleaseDC(grid->Window(), dc);
}

// Every check above over the laid-out dialog; `room` is where its controls must lie (screen pixels).
inline void expect_laid_out(const std::vector<Placed>& items, const RECT& room) {
    expect_inside(items, room);
    expect_captions_clear(items);
    expect_combo_items_fit(items);
    expect_headings_fit(items);
    expect_pictures_inside_frames(items);
}

// The same over a dialog of the program's resources, as its code has filled it: its controls matched with
// template `id`, inside its client area.
inline void expect_dialog_laid_out(HWND dlg, UINT id) {
    SCOPED_TRACE("dialog " + std::to_string(id));
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    expect_laid_out(placed_controls(dlg, bytes, SizeofResource(nullptr, found)), client_on_screen(dlg));
}

} // namespace layout_check
