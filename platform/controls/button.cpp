// The button control: push buttons (default or not, with text or a bitmap), check boxes (two or three states,
// automatic or not), radio buttons (automatic ones uncheck the others of their group) and group boxes.
#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"
#include "platform/window/images.h"

namespace {

// What one button remembers between messages. A press can come from the mouse (tracking) or from
// the space bar (space_down); both show through pushed, which also decides at release whether the
// press counts as a click.
struct ButtonState {
    LRESULT check = BST_UNCHECKED;
    bool pushed = false; // drawn pressed
    bool focus = false;
    bool tracking = false; // the mouse button went down on it and the capture is ours
    bool space_down = false;
    HFONT font = nullptr;
    HANDLE image = nullptr;
    WPARAM image_type = IMAGE_BITMAP;
};

// The type is a number in the low bits, not a set of flags, so it has to be masked out and
// compared whole. BS_AUTORADIOBUTTON is 9, for example, and shares bit 1 with BS_DEFPUSHBUTTON.
DWORD type_of(DWORD style) {
    return style & BS_TYPEMASK;
}

bool is_push(DWORD t) {
    // Only the WM_GETDLGCODE answer depends on this list. Painting treats whatever is not a group
    // box, check box or radio button as a push button.
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW ||
           t == BS_PUSHBOX;
}
bool is_check(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool is_radio(DWORD t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

void redraw(HWND h) {
    InvalidateRect(h, nullptr, TRUE);
}

// Unchecks the other radio buttons of the group `self` belongs to.
void uncheck_group(HWND self) {
    HWND parent = GetParent(self);
    if (!parent) return;
    // Walk back to the start of the group, then forward to its end.
    HWND first = self;
    // Stops at the nearest control at or before `self` that carries WS_GROUP, or at the parent's
    // first child if none does.
    while (!(window_style(first) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev) break;
        first = prev;
    }
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The start of the group normally has WS_GROUP itself, so only a later control with that
        // style ends the walk. In PRINTDLGORD it runs from rad1 over rad3, rad2 and the label
        // stc2, and stops at edt1.
        if (c != first && (window_style(c) & WS_GROUP)) break;
        if (c == self) continue;
        // A group can hold labels and other controls too, so each one is asked what it is before
        // it is sent BM_SETCHECK, which in a radio button leads back to set_check.
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The one place where the check state changes, whether by a click or by BM_SETCHECK, so that the
// tab stop and the picture follow it.
void set_check(HWND h, ButtonState* s, LRESULT v) {
    DWORD style = window_style(h);
    DWORD t = type_of(style);
    if (is_radio(t)) {
        v = v ? BST_CHECKED : BST_UNCHECKED;
        // The checked radio button of a group is the group's tab stop.
        DWORD ns = v ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        // Done before the comparison of the check state below, so an unchecked radio button that
        // still has WS_TABSTOP loses it when it is unchecked again.
        if (ns != style) SetWindowLong(h, GWL_STYLE, static_cast<LONG>(ns));
    } else if (is_check(t)) {
        // A value above 2 counts as plain checked: 5 is stored as 1.
        if (v > BST_INDETERMINATE) v = BST_CHECKED;
    } else {
        // Push buttons and group boxes have no check state, so BM_SETCHECK leaves them as they
        // are.
        return;
    }
    if (s->check != v) {
        s->check = v;
        redraw(h);
    }
}

// A completed click: the automatic styles change their state first, then the parent hears BN_CLICKED.
void click(HWND h, ButtonState* s) {
    DWORD t = type_of(window_style(h));
    switch (t) {
    case BS_AUTOCHECKBOX:
        set_check(h, s, s->check ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Goes round unchecked (0), checked (1), indeterminate (2) and back to 0.
        set_check(h, s, (s->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        set_check(h, s, BST_CHECKED);
        uncheck_group(h);
        break;
    default:
        break;
    }
    // Comes last because the parent may read the new state with BM_GETCHECK or destroy the button
    // while handling it; `s` is not touched afterwards.
    notify_parent(h, BN_CLICKED);
}

void set_pushed(HWND h, ButtonState* s, bool pushed) {
    // WM_MOUSEMOVE calls this for each move during a drag, so the button is redrawn only when the
    // state really changes.
    if (s->pushed == pushed) return;
    s->pushed = pushed;
    redraw(h);
}

UINT text_format(DWORD style, bool push) {
    UINT f = 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, hence the comparison of the whole field instead
    // of a test of single bits. With neither set, push buttons centre their text and the others
    // start at the left.
    DWORD h = style & BS_CENTER;
    if (h == BS_LEFT)
        f |= DT_LEFT;
    else if (h == BS_RIGHT)
        f |= DT_RIGHT;
    else if (h == BS_CENTER || (h == 0 && push))
        f |= DT_CENTER;
    // DrawText places text vertically only for single lines, so wrapped text gets no vertical flag
    // here and draw_label centres it by itself.
    if (style & BS_MULTILINE) {
        f |= DT_WORDBREAK;
    } else {
        f |= DT_SINGLELINE;
        DWORD v = style & BS_VCENTER;
        if (v == BS_TOP)
            f |= DT_TOP;
        else if (v == BS_BOTTOM)
            f |= DT_BOTTOM;
        else
            f |= DT_VCENTER;
    }
    return f;
}

// Draws the text (or the bitmap or icon) of a button in `r`; returns the rectangle the text took.
RECT draw_label(HDC dc, HWND h, ButtonState* s, RECT r, UINT format, bool enabled) {
    DWORD style = window_style(h);
    if ((style & (BS_BITMAP | BS_ICON)) && s->image) {
        // Icons are taken to be 32 by 32; only a bitmap is asked for its size.
        int w = 32, hh = 32;
        if (s->image_type == IMAGE_BITMAP) {
            BITMAP bm{};
            GetObject(static_cast<HGDIOBJ>(s->image), sizeof bm, &bm);
            w = bm.bmWidth;
            hh = bm.bmHeight;
        }
        // A picture larger than the room gets a negative offset: 40 pixels in a room of 30 start 5
        // to the left and stick out 5 on either side, which the clipping below cuts off.
        int x = r.left + ((r.right - r.left) - w) / 2, y = r.top + ((r.bottom - r.top) - hh) / 2;
        // A picture larger than the room is cut at its edges: it never paints over the button's frame.
        SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        if (s->image_type == IMAGE_BITMAP) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, static_cast<HGDIOBJ>(s->image));
            BitBlt(dc, x, y, w, hh, mem, 0, 0, SRCCOPY);
            // The bitmap was handed in through BM_SETIMAGE, so it is taken out of the memory DC
            // before that goes, and it is not deleted here.
            SelectObject(mem, old);
            DeleteDC(mem);
        } else {
            DrawIcon(dc, x, y, static_cast<HICON>(s->image));
        }
        RestoreDC(dc, -1);
        return RECT{x, y, x + w, y + hh};
    }
    std::string text = window_text(h);
    // Where the text goes, for the focus rectangle.
    RECT calc = r;
    // Measures without drawing. The vertical flags are left out so that the result is a plain
    // width and height from the top of `r`.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc,
             (format & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
    int tw = calc.right - calc.left, th = calc.bottom - calc.top;
    RECT tr = r;
    if (format & DT_CENTER)
        tr.left = r.left + ((r.right - r.left) - tw) / 2;
    else if (format & DT_RIGHT)
        tr.left = r.right - tw;
    tr.right = tr.left + tw;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        tr.top = r.top + ((r.bottom - r.top) - th) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        tr.top = r.bottom - th;
    else if (!(format & DT_SINGLELINE))
        tr.top = r.top + ((r.bottom - r.top) - th) / 2;
    tr.bottom = tr.top + th;
    // Lines that wrap are centred top to bottom as one block, as a single line is.
    RECT at = r;
    // Text taller than the room is drawn from the top of `r`, so that its first line stays
    // visible: 26 pixels of text in 20 would otherwise start 3 above it. Left and right stay those
    // of `r`, since DrawText aligns each line itself.
    if (!(format & DT_SINGLELINE) && tr.top > r.top) {
        at.top = tr.top;
        at.bottom = tr.bottom;
    }
    if (enabled) {
        int mode = SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &at, format);
        SetBkMode(dc, mode);
    } else {
        draw_disabled_text(dc, text, at, format);
    }
    return tr;
}

void paint_push(HWND h, ButtonState* s, HDC dc, RECT rc, bool enabled) {
    DWORD style = window_style(h);
    control_color(h, dc, WM_CTLCOLORBTN);
    bool def = type_of(style) == BS_DEFPUSHBUTTON;
    // A check box or radio button with BS_PUSHLIKE comes here as well and stays down for as long
    // as it is checked.
    bool down = s->pushed || ((style & BS_PUSHLIKE) && s->check == BST_CHECKED);
    RECT r = rc;
    if (def) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    // A pressed default button is drawn flat, with a one-pixel shadow line inside its black frame
    // instead of the sunken edge.
    if (down && def) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        RECT in = r;
        InflateRect(&in, -1, -1);
        FillRect(dc, &in, GetSysColorBrush(COLOR_3DFACE));
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
    }
    // The caption may run up to the frame's inner edge, where the focus rectangle lies.
    RECT label = rc;
    InflateRect(&label, -3, -3);
    if (down) OffsetRect(&label, 1, 1);
    // Set after control_color, so that the caption keeps the system's button colour whatever text
    // colour that call left in the DC.
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    draw_label(dc, h, s, label, text_format(style, true), enabled);
    if (s->focus) {
        RECT f = rc;
        // One pixel further in for a default button, to make up for its black frame.
        InflateRect(&f, def ? -4 : -3, def ? -4 : -3);
        DrawFocusRect(dc, &f);
    }
}

void draw_check_box(HDC dc, int x, int y, LRESULT check, bool enabled, bool pushed) {
    RECT box{x, y, x + 13, y + 13};
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    // The sunken edge takes two pixels on each side of the 13, which leaves 9 by 9 for the mark.
    RECT in{x + 2, y + 2, x + 11, y + 11};
    bool face = !enabled || pushed || check == BST_INDETERMINATE;
    FillRect(dc, &in, GetSysColorBrush(face ? COLOR_3DFACE : COLOR_WINDOW));
    if (check == BST_UNCHECKED) return;
    COLORREF mark = (check == BST_INDETERMINATE || !enabled) ? GetSysColor(COLOR_3DSHADOW)
                                                             : GetSysColor(COLOR_WINDOWTEXT);
    HPEN pen = CreatePen(PS_SOLID, 1, mark);
    HGDIOBJ old = SelectObject(dc, pen);
    // Three strokes, each a pixel lower, make a tick three pixels thick. The first runs from (1,3)
    // down to (3,5) and up towards (8,0) inside the box; LineTo leaves out its end point, so it
    // stops at (7,1).
    for (int dy = 0; dy < 3; ++dy) {
        MoveToEx(dc, in.left + 1, in.top + 3 + dy, nullptr);
        LineTo(dc, in.left + 3, in.top + 5 + dy);
        LineTo(dc, in.left + 8, in.top + dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Half a ring: the upper-left half (from the upper right round to the lower left) or the lower-right one.
void half_ring(HDC dc, int l, int t, int r, int b, bool upper_left, int color) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
    HGDIOBJ old = SelectObject(dc, pen);
    // Arc runs counterclockwise between its two end points by default, so swapping them gives the
    // opposite half and the two halves join into a full ring.
    if (upper_left)
        Arc(dc, l, t, r, b, r, t, l, b);
    else
        Arc(dc, l, t, r, b, l, b, r, t);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The classic radio button: a sunken ring in two tones (shadow and dark shadow above and to the left,
// highlight and light below and to the right) round the face, with a dot when checked.
void draw_radio(HDC dc, int x, int y, bool checked, bool enabled, bool pushed) {
    // Without a pen the ellipse is filled but gets no outline; the rings drawn afterwards form its
    // edge.
    HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ ob = SelectObject(dc, GetSysColorBrush((!enabled || pushed) ? COLOR_3DFACE : COLOR_WINDOW));
    Ellipse(dc, x + 1, y + 1, x + 12, y + 12);
    half_ring(dc, x, y, x + 12, y + 12, true, COLOR_3DSHADOW);
    half_ring(dc, x, y, x + 12, y + 12, false, COLOR_3DHILIGHT);
    half_ring(dc, x + 1, y + 1, x + 11, y + 11, true, COLOR_3DDKSHADOW);
    half_ring(dc, x + 1, y + 1, x + 11, y + 11, false, COLOR_3DLIGHT);
    if (checked) {
        int color = enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW;
        HPEN dot_pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
        SelectObject(dc, dot_pen);
        SelectObject(dc, GetSysColorBrush(color));
        Ellipse(dc, x + 4, y + 4, x + 8, y + 8);
        // The dot's pen has to leave the DC before it can be deleted. The pen found on entry is
        // still in `op` and goes back at the end.
        SelectObject(dc, GetStockObject(NULL_PEN));
        DeleteObject(dot_pen);
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
}

void paint_check_or_radio(HWND h, ButtonState* s, HDC dc, RECT rc, bool enabled) {
    DWORD style = window_style(h);
    if (style & BS_PUSHLIKE) {
        paint_push(h, s, dc, rc, enabled);
        return;
    }
    HBRUSH bg = control_color(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &rc, bg);
    bool radio = is_radio(type_of(style));
    // Has to match the sizes drawn by draw_radio and draw_check_box. In a control 20 high, the
    // 13-pixel box starts at (20 - 13) / 2 = 3.
    int size = radio ? 12 : 13;
    bool right = (style & BS_LEFTTEXT) != 0;
    int bx = right ? rc.right - size : rc.left;
    DWORD v = style & BS_VCENTER;
    int by = v == BS_TOP      ? rc.top
             : v == BS_BOTTOM ? rc.bottom - size
                              : rc.top + ((rc.bottom - rc.top) - size) / 2;
    if (radio)
        draw_radio(dc, bx, by, s->check == BST_CHECKED, enabled, s->pushed);
    else
        draw_check_box(dc, bx, by, s->check, enabled, s->pushed);
    RECT label = rc;
    if (right)
        label.right -= size + 4;
    else
        label.left += size + 4;
    RECT tr = draw_label(dc, h, s, label, text_format(style, false), enabled);
    if (s->focus) {
        InflateRect(&tr, 1, 1);
        // The label's rectangle may reach past the control, for instance with a long text, so the
        // focus rectangle is cut to the client area.
        IntersectRect(&tr, &tr, &rc);
        DrawFocusRect(dc, &tr);
    }
}

void paint_group(HWND h, HDC dc, RECT rc, bool enabled) {
    HBRUSH bg = control_color(h, dc, WM_CTLCOLORSTATIC);
    std::string text = window_text(h);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT frame = rc;
    // Lets the top line run through the middle of the caption: with a font 16 high it lies 8 below
    // the control's top.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    RECT tr{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
    RECT calc = tr;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_SINGLELINE | DT_CALCRECT);
    // Clears the line behind the caption with two pixels to spare at either end. The rest of the
    // inside is not filled, so what lies there stays.
    RECT back{calc.left - 2, calc.top, calc.right + 2, calc.bottom};
    FillRect(dc, &back, bg);
    if (enabled) {
        int mode = SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
        SetBkMode(dc, mode);
    } else {
        draw_disabled_text(dc, text, tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
}

void paint(HWND h, ButtonState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    // Selected before anything is drawn, since the labels and the group box's caption are measured
    // with the font in the DC.
    HGDIOBJ old_font = SelectObject(dc, control_font(s->font));
    bool enabled = IsWindowEnabled(h) != FALSE;
    DWORD t = type_of(window_style(h));
    if (t == BS_GROUPBOX)
        paint_group(h, dc, rc, enabled);
    else if (is_check(t) || is_radio(t))
        paint_check_or_radio(h, s, dc, rc, enabled);
    else
        paint_push(h, s, dc, rc, enabled);
    SelectObject(dc, old_font);
}

void mouse_down(HWND h, ButtonState* s) {
    if (GetFocus() != h) SetFocus(h);
    // Moving the focus runs other handlers, which may destroy the button; `s` must not be used
    // after that.
    if (!IsWindow(h)) return;
    SetCapture(h);
    s->tracking = true;
    set_pushed(h, s, true);
}

LRESULT button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ButtonState* s = control_state_for<ButtonState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    DWORD style = window_style(h);
    DWORD t = type_of(style);
    switch (msg) {
    case WM_NCHITTEST:
        // A group box only frames the controls inside it: the mouse goes through it to them.
        if (t == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        if (t == BS_GROUPBOX) return DLGC_STATIC;
        if (is_radio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (is_push(t)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(h, msg, wp, lp, s);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        redraw(h);
        return r;
    }
    case WM_ENABLE:
        redraw(h);
        return 0;
    // Claims the background as erased, because painting fills what it needs and a separate erase
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_SETFOCUS:
        s->focus = true;
        redraw(h);
        if (style & BS_NOTIFY) notify_parent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        // Forgetting the space bar here means that its release after the focus has gone does not
        // click.
        s->space_down = false;
        if (s->tracking) ReleaseCapture();
        if (!IsWindow(h)) return 0;
        set_pushed(h, s, false);
        redraw(h);
        if (style & BS_NOTIFY) notify_parent(h, BN_KILLFOCUS);
        return 0;
    // With CS_DBLCLKS the second press of a quick pair arrives as this message, not as
    // WM_LBUTTONDOWN, so it has to start a press too or fast clicking would lose every other
    // click.
    case WM_LBUTTONDBLCLK:
        if (t == BS_GROUPBOX) return 0;
        if ((style & BS_NOTIFY) || is_radio(t) || t == BS_OWNERDRAW) {
            if (!notify_parent(h, BN_DOUBLECLICKED)) return 0;
        }
        mouse_down(h, s);
        return 0;
    case WM_LBUTTONDOWN:
        if (t == BS_GROUPBOX) return 0;
        mouse_down(h, s);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            RECT rc;
            GetClientRect(h, &rc);
            POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            // Dragging off the button lets it up and dragging back presses it again, so only a
            // release over it clicks.
            set_pushed(h, s, PtInRect(&rc, pt) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            bool inside = s->pushed;
            // Cleared before the capture is released, so that WM_CAPTURECHANGED finds nothing to
            // cancel; `inside` already holds the answer.
            s->tracking = false;
            ReleaseCapture();
            if (!IsWindow(h)) return 0;
            set_pushed(h, s, false);
            if (inside) click(h, s);
        }
        return 0;
    // Losing the capture in the middle of a press ends it without a click.
    case WM_CAPTURECHANGED:
        if (s->tracking) {
            s->tracking = false;
            set_pushed(h, s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats WM_KEYDOWN; space_down lets only the first one press the button.
        if (wp == VK_SPACE && t != BS_GROUPBOX && !s->space_down) {
            s->space_down = true;
            set_pushed(h, s, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wp == VK_SPACE && s->space_down) {
            s->space_down = false;
            bool was = s->pushed;
            set_pushed(h, s, false);
            if (was) click(h, s);
            return 0;
        }
        break;
    case WM_CHAR:
        return 0;
    case BM_CLICK:
        if (!IsWindowEnabled(h) || t == BS_GROUPBOX) return 0;
        // Goes through the mouse handlers, so focus, automatic state and BN_CLICKED come out as
        // for a real click. No move is sent, so the button is still pushed when the release
        // arrives.
        SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (IsWindow(h)) SendMessage(h, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETCHECK:
        return (is_check(t) || is_radio(t)) ? s->check : BST_UNCHECKED;
    case BM_SETCHECK:
        set_check(h, s, static_cast<LRESULT>(wp));
        return 0;
    case BM_GETSTATE:
        // The check state takes the values 0 to 2, with BST_PUSHED (4) and BST_FOCUS (8) added: a
        // checked box with the focus gives 9.
        return ((is_check(t) || is_radio(t)) ? s->check : 0) | (s->pushed ? BST_PUSHED : 0) |
               (s->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
        set_pushed(h, s, wp != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the low word, which holds the button styles, is replaced; the window styles in the
        // high word stay.
        DWORD ns = (style & 0xFFFF0000u) | LOWORD(wp);
        if (ns != style) SetWindowLong(h, GWL_STYLE, static_cast<LONG>(ns));
        if (lp) redraw(h);
        return 0;
    }
    case BM_SETIMAGE: {
        // The previous image goes back to the sender and is not freed here.
        HANDLE old = s->image;
        s->image = reinterpret_cast<HANDLE>(lp);
        s->image_type = wp;
        redraw(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return wp == s->image_type ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void register_button_class() {
    // Without CS_DBLCLKS the button would get no WM_LBUTTONDBLCLK, and BN_DOUBLECLICKED would not
    // be sent.
    register_control_class(WC_BUTTON, button_proc, CS_DBLCLKS, IDC_ARROW);
}
