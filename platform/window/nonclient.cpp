// The non-client area with fixed metrics: borders and frames, the caption with its buttons, the menu bar,
// client edges and window scroll bars; the client rectangle they leave, hit testing and painting.
#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/window/menu_impl.h"
#include "platform/window/scroll_layout.h"

namespace win {

namespace {

// The first match wins, so a window with both WS_THICKFRAME and WS_BORDER gets the sizing frame.
// WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without a sizing frame gets the
// dialog frame's width, not the thin border's.
int border_width(DWORD style, DWORD ex) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((ex & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
// nonzero test would take a merely bordered window for a captioned one.
bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

int caption_height(DWORD ex) {
    return GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The two edges add up: a window with both styles gets SM_CXEDGE plus one pixel on each side.
int edge_width(DWORD ex) {
    return ((ex & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) + ((ex & WS_EX_STATICEDGE) ? 1 : 0);
}

// The parts of the frame in window coordinates (0, 0 at the window's top left).
struct NcLayout {
    int border = 0;
    RECT caption{}; // the coloured bar (the separating line below it is not included)
    RECT menu{};
    // Each rectangle means something only while its has_ flag is set; otherwise it stays empty at
    // 0, 0.
    RECT sysmenu{}, close{}, max{}, min{};
    bool has_sysmenu = false, has_close = false, has_max = false, has_min = false;
    RECT text{};
};

// Works downwards from the top border, with y as the next free row: caption first, then menu bar.
// Painting, hit testing and the rectangle queries all take their places from here, so a button is
// hit exactly where it is drawn.
NcLayout layout_of(const Window* w) {
    NcLayout l;
    int W = w->wnd.right - w->wnd.left;
    l.border = border_width(w->style, w->ex_style);
    int y = l.border;
    if (has_caption(w->style)) {
        int ch = caption_height(w->ex_style);
        // With a border of 4 and a caption height of 19 the bar covers rows 4 to 21, row 22 is the
        // separating line, and y moves on to 23.
        l.caption = RECT{l.border, y, W - l.border, y + ch - 1};
        y += ch;
        if (w->style & WS_SYSMENU) {
            // The height ch - 5 leaves two pixels above and below the button inside the bar: for
            // ch = 19 and a bar from 4 to 22, the button runs from 6 to 20.
            int bw = GetSystemMetrics(SM_CXSIZE) - 2, bh = ch - 5;
            int top = l.caption.top + 2;
            l.has_close = true;
            l.close = RECT{l.caption.right - 2 - bw, top, l.caption.right - 2, top + bh};
            // Either style lays out both buttons; paint_caption_button greys the one whose own
            // style is missing. The two touch each other, while a gap of two pixels sets them off
            // from the close button.
            if (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                l.has_max = l.has_min = true;
                l.max = RECT{l.close.left - 2 - bw, top, l.close.left - 2, top + bh};
                l.min = RECT{l.max.left - bw, top, l.max.left, top + bh};
            }
        }
        // The text ends before the leftmost button there is, or at the bar's end when there is
        // none.
        int right = l.has_min ? l.min.left : l.has_close ? l.close.left : l.caption.right;
        int left = l.caption.left + 3;
        // The system menu's button: the window's little picture at the caption's left (dialogs show none).
        if ((w->style & WS_SYSMENU) && !(w->ex_style & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW))) {
            l.has_sysmenu = true;
            // Both sides come to ch - 1, so the button is a square as high as the bar.
            l.sysmenu =
                RECT{l.caption.left + 1, l.caption.top, l.caption.left + 1 + ch - 1, l.caption.bottom};
            left = l.sysmenu.right + 2;
        }
        l.text = RECT{left, l.caption.top, right - 2, l.caption.bottom};
    }
    // The height is asked for at the full window width W, the same width default_client_rect
    // passes. The two must agree, or the bar's rows would wrap differently from the space left for
    // them.
    if (has_menu_bar(w)) l.menu = RECT{l.border, y, W - l.border, y + menu_bar_height(w->hwnd, W)};
    return l;
}

// The font is made on first use and kept for later calls, so callers must not delete it. The
// negative height asks for a character height of 11 rather than a cell height.
HFONT caption_font() {
    static HFONT f = nullptr;
    if (!f) f = CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    return f;
}

void fill(HDC dc, const RECT& r, int sys_color) {
    FillRect(dc, &r, GetSysColorBrush(sys_color));
}

// Draws one-pixel rings inwards on its own copy of the rectangle. A width of zero or less draws
// nothing, as for a border of 2 when the caller passes border - 2.
void frame_ring(HDC dc, RECT r, int width, int sys_color) {
    for (int i = 0; i < width; ++i) {
        FrameRect(dc, &r, GetSysColorBrush(sys_color));
        InflateRect(&r, -1, -1);
    }
}

} // namespace

// Insets cover border, client edge, caption and, if asked for, one menu row. A border of 4, an
// edge of 2 and a caption of 19 give 6 at the left, right and bottom and 25 at the top. Scroll
// bars are not counted.
void frame_insets(DWORD style, DWORD ex_style, bool menu, RECT* out) {
    int b = border_width(style, ex_style) + edge_width(ex_style);
    int top = b;
    if (has_caption(style)) top += caption_height(ex_style);
    if (menu) top += GetSystemMetrics(SM_CYMENU);
    *out = RECT{b, top, b, b};
}

// A child's id is its control number, so a nonzero id means a menu bar just for windows without
// WS_CHILD. A null window is accepted, and menu_bar_rect relies on that.
bool has_menu_bar(const Window* w) {
    return w && !(w->style & WS_CHILD) && w->id != 0;
}

// The result is in the same coordinates as `r`. Frame and menu come off first, then the scroll
// bars, so the bars lie inside the client edge.
RECT default_client_rect(HWND h, const RECT& r) {
    Window* w = wnd(h);
    if (!w) return r;
    if (w->style & WS_MINIMIZE) return RECT{r.left, r.top, r.left, r.top};
    RECT in;
    // The menu is left out here because its measured height is added next; passing true would
    // count a row twice.
    frame_insets(w->style, w->ex_style, false, &in);
    // The bar takes as many rows as its items need at this width.
    in.top += menu_bar_height(h, r.right - r.left);
    RECT c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A bar takes room only if the client area is at least as wide as the bar; a narrower one
    // keeps its width.
    if ((w->style & WS_VSCROLL) && c.right - c.left >= GetSystemMetrics(SM_CXVSCROLL))
        c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if ((w->style & WS_HSCROLL) && c.bottom - c.top >= GetSystemMetrics(SM_CYHSCROLL))
        c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame gets an empty client area rather than an inverted one.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

// The point and the client and scroll bar tests are in screen coordinates; the frame parts are
// tested with `p`, relative to the window. The client area is asked first, so it wins over any
// frame part it overlaps.
LRESULT default_hit_test(HWND h, POINT pt) {
    Window* w = wnd(h);
    if (!w) return HTNOWHERE;
    RECT wr = window_rect_screen(h);
    if (!PtInRect(&wr, pt)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    RECT cr = client_rect_screen(h);
    if (PtInRect(&cr, pt)) return HTCLIENT;
    ScrollLayout sl;
    if (scroll_layout(h, SB_VERT, &sl) && PtInRect(&sl.bar, pt)) return HTVSCROLL;
    if (scroll_layout(h, SB_HORZ, &sl) && PtInRect(&sl.bar, pt)) return HTHSCROLL;
    NcLayout l = layout_of(w);
    POINT p{pt.x - wr.left, pt.y - wr.top};
    int W = wr.right - wr.left, H = wr.bottom - wr.top;
    RECT cap = l.caption;
    // Takes in the separating line, which would otherwise belong to no part. Without a caption the
    // rectangle has no width, so nothing hits it.
    cap.bottom += 1;
    if (PtInRect(&cap, p)) {
        if (l.has_close && PtInRect(&l.close, p)) return HTCLOSE;
        if (l.has_max && PtInRect(&l.max, p)) return HTMAXBUTTON;
        if (l.has_min && PtInRect(&l.min, p)) return HTMINBUTTON;
        if (l.has_sysmenu && PtInRect(&l.sysmenu, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    if (PtInRect(&l.menu, p)) return HTMENU;
    int b = l.border;
    bool left = p.x < b, right = p.x >= W - b, top = p.y < b, bottom = p.y >= H - b;
    if (left || right || top || bottom) {
        if (!(w->style & WS_THICKFRAME)) return HTBORDER;
        // Corners reach further along the sides than the border is thick. With a border of 4, k =
        // 16 and a width of 200, the point (10, 0) is the top left corner, but (100, 0) is the top
        // side.
        const int k = GetSystemMetrics(SM_CXSIZE) - 2;
        bool near_left = p.x < k, near_right = p.x >= W - k, near_top = p.y < k, near_bottom = p.y >= H - k;
        if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
        if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
        if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
        if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
        return left ? HTLEFT : HTRIGHT;
    }
    return HTNOWHERE;
}

// Gives screen coordinates. Without a picture button it falls back to a one-pixel-wide strip at
// the caption's left, and without a caption to one pixel inside the border, so there is still a
// place to go by.
RECT system_menu_button_rect(HWND h) {
    Window* w = wnd(h);
    if (!w) return RECT{};
    NcLayout l = layout_of(w);
    RECT r = l.has_sysmenu ? l.sysmenu
                           : RECT{l.caption.left, l.caption.top, l.caption.left + 1, l.caption.bottom + 1};
    if (!has_caption(w->style)) r = RECT{l.border, l.border, l.border + 1, l.border + 1};
    RECT wr = window_rect_screen(h);
    OffsetRect(&r, wr.left, wr.top);
    return r;
}

// Stays in window coordinates, unlike the two button queries, which add the window's screen
// position.
RECT menu_bar_rect(HWND h) {
    Window* w = wnd(h);
    if (!has_menu_bar(w)) return RECT{};
    return layout_of(w).menu;
}

// Any hit code other than HTCLOSE and HTMAXBUTTON gives the minimise button.
RECT caption_button_rect(HWND h, LRESULT hit) {
    Window* w = wnd(h);
    if (!w) return RECT{};
    NcLayout l = layout_of(w);
    RECT r = hit == HTCLOSE ? l.close : hit == HTMAXBUTTON ? l.max : l.min;
    RECT wr = window_rect_screen(h);
    OffsetRect(&r, wr.left, wr.top);
    return r;
}

void paint_caption_button(HWND h, LRESULT hit, bool pushed) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return;
    NcLayout l = layout_of(w);
    RECT wr = window_rect_screen(h);
    cairo_region_t* clip = visible_region(h, false, false);
    // The context's origin is the window's top left, so layout rectangles are used unchanged. The
    // clip region goes with the context and is not destroyed here.
    HDC dc = screen_create_dc(h, POINT{wr.left, wr.top}, clip, true);
    UINT state;
    RECT r;
    if (hit == HTCLOSE) {
        r = l.close;
        state = DFCS_CAPTIONCLOSE | (system_close_enabled(h) ? 0 : DFCS_INACTIVE);
    } else if (hit == HTMAXBUTTON) {
        r = l.max;
        state = ((w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                ((w->style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE);
    } else {
        r = l.min;
        state = ((w->style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) |
                ((w->style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE);
    }
    DrawFrameControl(dc, &r, DFC_CAPTION, state | (pushed ? DFCS_PUSHED : 0));
    screen_free_dc(dc);
}

void paint_non_client(HWND h) {
    Window* w = wnd(h);
    if (!w || !shown(h) || h == st().desktop) return;
    RECT wr = window_rect_screen(h);
    int W = wr.right - wr.left, H = wr.bottom - wr.top;
    cairo_region_t* clip = visible_region(h, false, false);
    RECT cr = client_rect_screen(h);
    cairo_rectangle_int_t c{cr.left, cr.top, static_cast<int>(cr.right - cr.left),
                            static_cast<int>(cr.bottom - cr.top)};
    // Cutting out the client area keeps the frame's drawing off the window's contents.
    cairo_region_subtract_rectangle(clip, &c);
    if (cairo_region_is_empty(clip)) {
        // No context has been made to take the region yet, so it is destroyed here.
        cairo_region_destroy(clip);
        return;
    }
    HDC dc = screen_create_dc(h, POINT{wr.left, wr.top}, clip, true);
    NcLayout l = layout_of(w);
    bool active = w->active_caption;
    RECT outer{0, 0, W, H};
    if (w->style & WS_THICKFRAME) {
        RECT r = outer;
        // BF_ADJUST shrinks `r` past the two-pixel edge, so the rings fill the other border - 2
        // pixels.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        frame_ring(dc, r, l.border - 2, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    } else if (l.border >= 3) {
        RECT r = outer;
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        frame_ring(dc, r, l.border - 2, COLOR_3DFACE);
    } else if (l.border == 1) {
        FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (has_caption(w->style)) {
        fill(dc, l.caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fill(dc, RECT{l.caption.left, l.caption.bottom, l.caption.right, l.caption.bottom + 1}, COLOR_3DFACE);
        HGDIOBJ old = SelectObject(dc, caption_font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr = l.text;
        DrawText(dc, w->text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The shared caption font is taken out of the context before that is freed.
        SelectObject(dc, old);
        if (l.has_sysmenu) {
            int side = GetSystemMetrics(SM_CXSMICON);
            RECT g{l.sysmenu.left, l.sysmenu.top + (l.sysmenu.bottom - l.sysmenu.top - side) / 2, 0, 0};
            g.right = g.left + side;
            g.bottom = g.top + side;
            draw_window_glyph(dc, g);
        }
    }
    if (has_menu_bar(w)) paint_menu_bar(h, dc);
    int e = edge_width(w->ex_style);
    if (e > 0) {
        RECT in;
        frame_insets(w->style, w->ex_style, false, &in);
        // The insets were taken without a menu, so the laid-out bar's height, zero if there is
        // none, is added.
        in.top += l.menu.bottom - l.menu.top;
        // The insets include the edge; going back out by `e` gives the edge's outer rectangle.
        RECT r{in.left - e, in.top - e, W - in.right + e, H - in.bottom + e};
        if (w->ex_style & WS_EX_CLIENTEDGE) {
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            if (w->ex_style & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        } else {
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        }
    }
    screen_free_dc(dc);
    if (has_caption(w->style) && (w->style & WS_SYSMENU)) {
        paint_caption_button(h, HTCLOSE, false);
        if (l.has_max) {
            paint_caption_button(h, HTMAXBUTTON, false);
            paint_caption_button(h, HTMINBUTTON, false);
        }
    }
    HDC sdc = GetWindowDC(h);
    bool v = (w->style & WS_VSCROLL) != 0, hz = (w->style & WS_HSCROLL) != 0;
    if (v) paint_scroll_bar(h, sdc, SB_VERT, kPartNone);
    if (hz) paint_scroll_bar(h, sdc, SB_HORZ, kPartNone);
    if (v && hz) {
        ScrollLayout a, b;
        if (scroll_layout(h, SB_VERT, &a) && scroll_layout(h, SB_HORZ, &b)) {
            // The corner takes its columns from the vertical bar and its rows from the horizontal
            // one, moved from screen to window coordinates.
            RECT corner{a.bar.left - wr.left, b.bar.top - wr.top, a.bar.right - wr.left,
                        b.bar.bottom - wr.top};
            fill(sdc, corner, COLOR_3DFACE);
        }
    }
    ReleaseDC(h, sdc);
}

} // namespace win
