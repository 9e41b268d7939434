// Laying out and drawing menus in the classic look: the menu bar in rows across the window's non-client area,
// popups in columns of items with a check-mark column, the item texts (mnemonic underlined, the part after a
// tab right-aligned in the accelerator column), grey items embossed, the chosen item in the highlight
// colours.
#include <algorithm>

#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"

namespace win {

namespace {

// Measures the items of a menu, stores the resulting rectangle in the item itself, and paints or
// hit-tests from those stored rectangles. The bar functions that read rectangles run lay_out_bar
// again first, because the last layout may have been for another width. Popups work differently:
// paint_popup uses the rectangles as it finds them, so lay_out_popup has to run before it.
// Measuring and drawing must agree on fonts and paddings. They share one cached measuring context,
// which is expected to hold the plain menu font between calls.
constexpr int kBarPad = 6;       // each side of a bar item's text
constexpr int kPopupFrame = 3;   // the raised edge and a pixel of menu colour inside it
constexpr int kCheckColumn = 17; // left of a popup item's text
constexpr int kArrowColumn = 17; // right of the text or accelerator, for the submenu arrow
constexpr int kAccelGap = 16;    // between the longest text and the accelerator column
constexpr int kSeparatorHeight = 9;

// Created on the first call and kept for later ones, so callers select it but must not delete it.
// The negative height asks for a character height of 11 rather than a cell height.
HFONT menu_font() {
    static HFONT f = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return f;
}

HFONT default_item_font() {
    static HFONT f = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return f;
}

// A context for measuring texts in the menu font.
HDC measure_dc() {
    // Set up once, with the menu font left selected. text_height relies on that font being there,
    // so code that selects another one has to put it back, as text_size does.
    static HDC dc = [] {
        HDC d = CreateCompatibleDC(nullptr);
        SelectObject(d, menu_font());
        return d;
    }();
    return dc;
}

// The text of an item before and after its tab.
void split_text(const std::string& text, std::string* label, std::string* accel) {
    // Without a tab, find gives npos and substr(0, npos) takes the whole text. "Open\tCtrl+O"
    // becomes "Open" and "Ctrl+O"; a second tab would stay in the accelerator part.
    size_t tab = text.find('\t');
    *label = text.substr(0, tab);
    *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// DT_CALCRECT draws nothing and grows the empty rectangle to fit the text. Prefix handling stays
// on, as in draw_label, so the "&" of a mnemonic adds no width.
SIZE text_size(const std::string& s, bool bold = false) {
    HDC dc = measure_dc();
    if (bold) SelectObject(dc, default_item_font());
    RECT r{0, 0, 0, 0};
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    if (bold) SelectObject(dc, menu_font());
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int text_height() {
    // Measured once, in the plain font, so bold default items get the same row height as the
    // others.
    static int h = [] {
        TEXTMETRIC tm{};
        GetTextMetrics(measure_dc(), &tm);
        return static_cast<int>(tm.tmHeight);
    }();
    return h;
}

int popup_item_height() {
    // Two pixels above and below the text, but at least 17 in all: a text height of 12 gives 17,
    // one of 15 gives 19.
    return std::max(text_height() + 4, 17);
}

// The caption buttons of a maximised MDI child, shown in its frame's bar.
bool is_mdi_button(const MenuItem& it) {
    // These bitmap values are predefined markers rather than real bitmaps, so they have to be
    // recognised before the handle is given to GetObject or SelectObject.
    return (it.flags & MF_BITMAP) && (it.bitmap == HBMMENU_MBAR_RESTORE ||
                                      it.bitmap == HBMMENU_MBAR_MINIMIZE || it.bitmap == HBMMENU_MBAR_CLOSE);
}

// The size of a bitmap item's picture.
SIZE bitmap_size(const MenuItem& it) {
    if (it.bitmap == HBMMENU_SYSTEM)
        return SIZE{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    if (is_mdi_button(it))
        return SIZE{GetSystemMetrics(SM_CXMENUSIZE) - 2, GetSystemMetrics(SM_CYMENUSIZE) - 4};
    BITMAP bm{};
    // A handle GetObject can't describe counts as an empty picture; its item then takes 4 pixels
    // of the bar, or a row of normal height in a popup.
    if (GetObject(it.bitmap, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}

// Draws a label with its mnemonic underlined: grey items embossed, unless selected.
void draw_label(HDC dc, const std::string& s, RECT r, UINT format, const MenuItem& it, bool selected) {
    // With an opaque background, the second pass of an embossed label would wipe out the first.
    SetBkMode(dc, TRANSPARENT);
    bool grey = (it.flags & MF_GRAYED) != 0;
    format |= DT_SINGLELINE | DT_VCENTER;
    // The light copy goes one pixel right and down, and the dark text is drawn over it afterwards;
    // the other order would put the light copy on top. On the highlight colour a single plain grey
    // text is used instead.
    if (grey && !selected) {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(dc, s.c_str(), static_cast<int>(s.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else if (grey) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format);
}

// The right and bottom edges are exclusive, as in FillRect, so a width of one pixel is written as
// x to x + 1.
void fill_color(HDC dc, int l, int t, int r, int b, COLORREF c) {
    HBRUSH br = CreateSolidBrush(c);
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, br);
    DeleteObject(br);
}

// A check mark centred in `r`.
void draw_check(HDC dc, const RECT& r, COLORREF c) {
    int cx = (r.left + r.right) / 2 - 3, cy = (r.top + r.bottom) / 2 - 1;
    for (int i = 0; i < 7; ++i) {
        // Each column is three pixels tall. Its top moves from cy at i = 0 to cy + 3 at i = 3,
        // then back up to cy at i = 6.
        int y = i < 3 ? cy + i : cy + 4 - i + 2;
        fill_color(dc, cx + i, y, cx + i + 1, y + 3, c);
    }
}

// A small triangle pointing right, centred in `r`.
void draw_arrow(HDC dc, const RECT& r, COLORREF c) {
    // The four columns are 7, 5, 3 and 1 pixels tall, from cy - 3 up to cy + 4 at the left to the
    // single row cy at the tip.
    int cx = (r.left + r.right) / 2 - 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i)
        fill_color(dc, cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i, c);
}

void draw_bitmap_item(HDC dc, const MenuItem& it, const RECT& r, bool selected) {
    SIZE sz = bitmap_size(it);
    // A 16-pixel picture in a 20-pixel rectangle starts 2 pixels in. One larger than the rectangle
    // gets a negative offset and sticks out on both sides.
    RECT pic{r.left + (r.right - r.left - sz.cx) / 2, r.top + (r.bottom - r.top - sz.cy) / 2, 0, 0};
    pic.right = pic.left + sz.cx;
    pic.bottom = pic.top + sz.cy;
    if (it.bitmap == HBMMENU_SYSTEM) {
        draw_window_glyph(dc, pic);
        return;
    }
    if (is_mdi_button(it)) {
        UINT glyph = it.bitmap == HBMMENU_MBAR_CLOSE      ? DFCS_CAPTIONCLOSE
                     : it.bitmap == HBMMENU_MBAR_MINIMIZE ? DFCS_CAPTIONMIN
                                                          : DFCS_CAPTIONRESTORE;
        DrawFrameControl(dc, &pic, DFC_CAPTION, glyph | (selected ? DFCS_PUSHED : 0));
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, it.bitmap);
    // Inverting the picture is what shows the selection on the bar, where paint_menu_bar fills no
    // highlight behind bitmap items.
    BitBlt(dc, pic.left, pic.top, sz.cx, sz.cy, mem, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
    // The bitmap belongs to the menu item, so it is taken out of the temporary context before that
    // is deleted, and is not deleted itself.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// Lays the bar's items out in rows `width` wide, in bar coordinates; returns the bar's height.
int lay_out_bar(Menu* m, int width) {
    const int row_h = GetSystemMetrics(SM_CYMENU);
    int x = 0, y = 0;
    size_t row_start = 0;
    // Items from a right-justified one to the end of their row move to the row's right end.
    auto finish_row = [&](size_t end) {
        // `from` equal to `end` means that the row has no right-justified item, which also covers
        // an empty row.
        size_t from = end;
        for (size_t i = row_start; i < end; ++i)
            if (m->items[i].flags & MF_RIGHTJUSTIFY) {
                from = i;
                break;
            }
        if (from < end) {
            // In a bar 300 wide whose last item ends at 220, the group moves by 80. A row that
            // already reaches or passes the edge stays where it is.
            int shift = width - m->items[end - 1].rect.right;
            if (shift > 0)
                for (size_t i = from; i < end; ++i)
                    OffsetRect(&m->items[i].rect, shift, 0);
        }
    };
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        int w;
        if (it.flags & MF_BITMAP)
            w = bitmap_size(it).cx + 4;
        else if (it.flags & MF_SEPARATOR)
            w = kBarPad;
        else {
            std::string label, accel;
            split_text(it.text, &label, &accel);
            // The accelerator part is left out here and in paint_menu_bar, so a tab in a bar
            // item's text hides what follows it.
            w = text_size(label).cx + 2 * kBarPad;
        }
        bool must_break = (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0;
        // With a width of 200, an item 40 wide at x = 170 would end at 210 and so starts the next
        // row. The x > 0 test keeps an item wider than the bar, or a break flag on the first item,
        // from leaving an empty row behind.
        if (x > 0 && (must_break || x + w > width)) {
            // Must come before row_start moves on, since finish_row works on the items from
            // row_start up to i.
            finish_row(i);
            row_start = i;
            x = 0;
            y += row_h;
        }
        it.rect = RECT{x, y, x + w, y + row_h};
        x += w;
    }
    // The loop closes a row only when another one starts, so the last row is closed here. A menu
    // without items passes through untouched and still gives a bar one row high.
    finish_row(m->items.size());
    return y + row_h;
}

} // namespace

void draw_window_glyph(HDC dc, const RECT& r) {
    // A small window: a frame, a caption bar and a white client area.
    fill_color(dc, r.left + 1, r.top + 2, r.right - 1, r.bottom - 2, GetSysColor(COLOR_WINDOWFRAME));
    fill_color(dc, r.left + 2, r.top + 3, r.right - 2, r.top + 6, GetSysColor(COLOR_ACTIVECAPTION));
    fill_color(dc, r.left + 2, r.top + 6, r.right - 2, r.bottom - 3, GetSysColor(COLOR_WINDOW));
}

int menu_bar_height(HWND h, int window_width) {
    Window* w = wnd(h);
    if (!has_menu_bar(w)) return 0;
    // For a window with a menu bar, the id field holds the menu handle. If no menu is found behind
    // it, the bar still takes one row.
    Menu* m = menu_of(reinterpret_cast<HMENU>(w->id));
    if (!m) return GetSystemMetrics(SM_CYMENU);
    RECT in;
    frame_insets(w->style, w->ex_style, false, &in);
    // This overwrites the stored item rectangles for the width asked about. The width is kept at 1
    // or more, so a very narrow window gets one item per row.
    return lay_out_bar(m, std::max(1, window_width - static_cast<int>(in.left + in.right)));
}

void paint_menu_bar(HWND h, HDC dc) {
    Window* w = wnd(h);
    if (!has_menu_bar(w)) return;
    RECT bar = menu_bar_rect(h);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    Menu* m = menu_of(reinterpret_cast<HMENU>(w->id));
    if (!m) return;
    lay_out_bar(m, bar.right - bar.left);
    HGDIOBJ old = SelectObject(dc, menu_font());
    for (const MenuItem& it : m->items) {
        RECT r = it.rect;
        // The stored rectangle is relative to the bar's corner, while the context is drawn in
        // window coordinates.
        OffsetRect(&r, bar.left, bar.top);
        bool selected = (it.flags & MF_HILITE) != 0;
        if (it.flags & MF_BITMAP) {
            draw_bitmap_item(dc, it, r, selected);
            continue;
        }
        if (it.flags & MF_SEPARATOR) continue;
        if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        std::string label, accel;
        split_text(it.text, &label, &accel);
        draw_label(dc, label, r, DT_CENTER, it, selected);
    }
    SelectObject(dc, old);
}

int menu_bar_item_at(HWND h, POINT screen) {
    Window* w = wnd(h);
    if (!has_menu_bar(w)) return -1;
    Menu* m = menu_of(reinterpret_cast<HMENU>(w->id));
    if (!m) return -1;
    RECT bar = menu_bar_rect(h);
    RECT wr = window_rect_screen(h);
    // Screen to window to bar coordinates: with the window at 100 and the bar 4 inside it, screen
    // x 150 becomes 46.
    POINT p{screen.x - wr.left - bar.left, screen.y - wr.top - bar.top};
    lay_out_bar(m, bar.right - bar.left);
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, p) && !(m->items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
    return -1;
}

RECT menu_bar_item_rect(HWND h, int index) {
    Window* w = wnd(h);
    Menu* m = w ? menu_of(reinterpret_cast<HMENU>(w->id)) : nullptr;
    // An empty rectangle is the answer for a missing bar or menu and for an index out of range,
    // including -1.
    if (!has_menu_bar(w) || !m || index < 0 || index >= static_cast<int>(m->items.size())) return RECT{};
    RECT bar = menu_bar_rect(h);
    lay_out_bar(m, bar.right - bar.left);
    RECT wr = window_rect_screen(h);
    RECT r = m->items[static_cast<size_t>(index)].rect;
    OffsetRect(&r, wr.left + bar.left, wr.top + bar.top);
    return r;
}

void menu_bar_highlight(HWND h, int index) {
    Window* w = wnd(h);
    Menu* m = w && has_menu_bar(w) ? menu_of(reinterpret_cast<HMENU>(w->id)) : nullptr;
    if (!m) return;
    bool changed = false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        bool on = static_cast<int>(i) == index;
        bool was = (m->items[i].flags & MF_HILITE) != 0;
        // Items already in the right state are skipped, so the toggle below can only set or clear
        // the flag correctly. An index that matches no item clears them all.
        if (on == was) continue;
        changed = true;
        m->items[i].flags ^= MF_HILITE;
    }
    // The flags are changed even for a window that isn't shown, so its next paint has the right
    // highlight. Nothing is redrawn when the selection stays the same.
    if (!changed || !shown(h)) return;
    // The bar lies in the non-client area, which a client context would not reach.
    HDC dc = GetWindowDC(h);
    paint_menu_bar(h, dc);
    ReleaseDC(h, dc);
}

// Works in two passes, because an item's rectangle spans its whole column and the column's width
// is known only after its last item. It also sets the menu's width and height, which
// TrackPopupMenu reads to align the popup.
void lay_out_popup(HMENU menu) {
    Menu* m = menu_of(menu);
    if (!m) return;
    const int item_h = popup_item_height();
    // Widths first: the longest label and the longest accelerator text of each column decide its width.
    struct Column {
        // The column's items run from `first` up to but not including `end`.
        size_t first, end;
        int label_w = 0, accel_w = 0, height = 0;
    };
    std::vector<Column> cols;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // The first item opens the first column whether or not it has a break flag, so a break
        // there makes no empty column.
        if (cols.empty() || (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))))
            cols.push_back(Column{i, i});
        Column& c = cols.back();
        c.end = i + 1;
        if (it.flags & MF_SEPARATOR) {
            c.height += kSeparatorHeight;
        } else if (it.flags & MF_BITMAP) {
            SIZE sz = bitmap_size(it);
            c.label_w = std::max<int>(c.label_w, sz.cx);
            c.height += std::max<int>(item_h, sz.cy + 2);
        } else {
            std::string label, accel;
            split_text(it.text, &label, &accel);
            // Default items are drawn bold, so they are measured bold too; the plain width could
            // be too small for them.
            c.label_w = std::max<int>(c.label_w, text_size(label, (it.flags & MF_DEFAULT) != 0).cx);
            if (!accel.empty()) c.accel_w = std::max<int>(c.accel_w, text_size(accel).cx);
            c.height += item_h;
        }
    }
    int x = 0, height = 0;
    for (const Column& c : cols) {
        // A label width of 60 and an accelerator width of 40 give 17 + 60 + 16 + 40 + 17 = 150;
        // without any accelerator in the column, the gap goes too and 94 remain.
        int w = kCheckColumn + c.label_w + (c.accel_w ? kAccelGap + c.accel_w : 0) + kArrowColumn;
        int y = 0;
        for (size_t i = c.first; i < c.end; ++i) {
            MenuItem& it = m->items[i];
            int ih = (it.flags & MF_SEPARATOR) ? kSeparatorHeight
                     : (it.flags & MF_BITMAP)  ? std::max<int>(item_h, bitmap_size(it).cy + 2)
                                               : item_h;
            it.rect = RECT{kPopupFrame + x, kPopupFrame + y, kPopupFrame + x + w, kPopupFrame + y + ih};
            y += ih;
        }
        height = std::max(height, y);
        x += w;
    }
    m->width = x + 2 * kPopupFrame;
    // The tallest column decides the height. A menu without items still gets a size, 6 by 7
    // pixels.
    m->height = std::max(height, 1) + 2 * kPopupFrame;
}

void paint_popup(HMENU menu, HDC dc, const RECT& client) {
    Menu* m = menu_of(menu);
    RECT r = client;
    // BF_ADJUST shrinks `r` to the inside of the edge, so the fill that follows doesn't paint over
    // it.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    if (!m) return;
    HGDIOBJ old = SelectObject(dc, menu_font());
    const int item_h = popup_item_height();
    for (const MenuItem& it : m->items) {
        RECT ir = it.rect;
        // MF_MENUBREAK starts a column without a line; only MF_MENUBARBREAK draws one, and not at
        // the left edge of the popup. The two-pixel line lies over the right end of the previous
        // column, whose items are already painted by then.
        if ((it.flags & (MF_MENUBARBREAK)) && ir.left > kPopupFrame) {
            fill_color(dc, ir.left - 2, kPopupFrame, ir.left - 1, client.bottom - kPopupFrame,
                       GetSysColor(COLOR_3DSHADOW));
            fill_color(dc, ir.left - 1, kPopupFrame, ir.left, client.bottom - kPopupFrame,
                       GetSysColor(COLOR_3DHILIGHT));
        }
        if (it.flags & MF_SEPARATOR) {
            // A separator from 3 to 12 has its dark line at y = 6 and its light one at 7, which
            // together look like a groove.
            int y = (ir.top + ir.bottom) / 2 - 1;
            fill_color(dc, ir.left + 1, y, ir.right - 1, y + 1, GetSysColor(COLOR_3DSHADOW));
            fill_color(dc, ir.left + 1, y + 1, ir.right - 1, y + 2, GetSysColor(COLOR_3DHILIGHT));
            continue;
        }
        bool selected = (it.flags & MF_HILITE) != 0;
        if (selected) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF ink = GetSysColor(selected                 ? COLOR_HIGHLIGHTTEXT
                                   : (it.flags & MF_GRAYED) ? COLOR_3DSHADOW
                                                            : COLOR_MENUTEXT);
        // The mark is centred in a row of normal height, so it stays near the top of a tall bitmap
        // item, while the arrow is centred on the full height.
        if (it.flags & MF_CHECKED)
            draw_check(dc, RECT{ir.left, ir.top, ir.left + kCheckColumn, ir.top + item_h}, ink);
        if (it.popup) draw_arrow(dc, RECT{ir.right - kArrowColumn, ir.top, ir.right, ir.bottom}, ink);
        if (it.flags & MF_BITMAP) {
            draw_bitmap_item(dc, it, RECT{ir.left + kCheckColumn, ir.top, ir.right - kArrowColumn, ir.bottom},
                             selected);
            continue;
        }
        std::string label, accel;
        split_text(it.text, &label, &accel);
        bool bold = (it.flags & MF_DEFAULT) != 0;
        if (bold) SelectObject(dc, default_item_font());
        draw_label(dc, label, RECT{ir.left + kCheckColumn, ir.top, ir.right - kArrowColumn, ir.bottom},
                   DT_LEFT, it, selected);
        // The accelerator was measured in the plain font, so that font has to be back before it is
        // drawn. Label and accelerator share one rectangle, aligned left and right, and the column
        // width keeps them apart.
        if (bold) SelectObject(dc, menu_font());
        if (!accel.empty())
            draw_label(dc, accel, RECT{ir.left + kCheckColumn, ir.top, ir.right - kArrowColumn, ir.bottom},
                       DT_RIGHT, it, selected);
    }
    SelectObject(dc, old);
}

} // namespace win
