// The default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/window/desktop.h"
#include "platform/window/menu_impl.h"
#include "platform/window/window_pos_flags.h"

namespace win {

namespace {

// Answers the messages that a window procedure leaves to DefWindowProc, which switches on the
// message and hands the longer cases to the helpers above it. Many presses on the frame, and the
// menu keys, become WM_SYSCOMMAND sent back to the window, so its own procedure can step in before
// sys_command acts. position_changing limits a new size beforehand, and position_changed derives
// WM_MOVE and WM_SIZE from the result. A send can run code that destroys the window, so a Window
// pointer has to be fetched again with wnd before it is used after one.
POINT lparam_point(LPARAM lp) {
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

bool has_caption(const Window* w) {
    return (w->style & WS_CAPTION) == WS_CAPTION;
}

LRESULT sys_command(HWND h, WPARAM wp, LPARAM lp) {
    // The low four bits carry a hit code or sizing direction, so they are masked off to find the
    // command: SC_MOVE | HTCAPTION is 0xF012 and matches SC_MOVE, 0xF010.
    switch (wp & 0xFFF0) {
    case SC_CLOSE:
        // Closing is a request: the window's procedure may keep WM_CLOSE to itself, and the window
        // is destroyed only if the message gets back to DefWindowProc or the procedure does it.
        if (!(wnd(h)->cls->style & CS_NOCLOSE)) send(h, WM_CLOSE, 0, 0);
        return 0;
    case SC_MOVE:
    case SC_SIZE:
        move_size_loop(h, wp, lparam_point(lp));
        return 0;
    case SC_MINIMIZE:
        ShowWindow(h, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(h, SW_MAXIMIZE);
        return 0;
    case SC_RESTORE:
        ShowWindow(h, SW_RESTORE);
        return 0;
    case SC_VSCROLL:
        track_scroll_bar(h, SB_VERT, lparam_point(lp));
        return 0;
    case SC_HSCROLL:
        track_scroll_bar(h, SB_HORZ, lparam_point(lp));
        return 0;
    case SC_MOUSEMENU:
        track_menu_bar_mouse(h, static_cast<LRESULT>(wp & 0x0F), lparam_point(lp));
        return 0;
    case SC_KEYMENU:
        // lp is the character typed with Alt, or 0 when Alt or F10 was pressed alone.
        track_menu_bar_key(h, static_cast<BYTE>(lp));
        return 0;
    default:
        return 0;
    }
}

// F1 asks for help: the window hears WM_HELP about itself, and passes it on to its parent or owner.
void help_requested(HWND h) {
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    // Only a child's id is a control number; for a top-level window the same field is filled from
    // the menu handle at creation.
    hi.iCtrlId = (GetWindowLong(h, GWL_STYLE) & WS_CHILD) ? GetDlgCtrlID(h) : 0;
    hi.hItemHandle = h;
    hi.MousePos = st().cursor;
    send(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
}

LRESULT nc_left_down(HWND h, WPARAM hit, LPARAM lp) {
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        send(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lp);
        break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // Turns the border hit into a direction from 1 to 8 in the low bits: HTLEFT (10) gives 1
        // and HTBOTTOMRIGHT (17) gives 8. This relies on the eight hit codes being consecutive.
        send(h, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lp);
        break;
    case HTVSCROLL:
        send(h, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lp);
        break;
    case HTHSCROLL:
        send(h, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lp);
        break;
    case HTCLOSE:
    case HTMAXBUTTON:
    case HTMINBUTTON:
        track_caption_button(h, static_cast<LRESULT>(hit));
        break;
    case HTMENU:
    case HTSYSMENU:
        send(h, WM_SYSCOMMAND, SC_MOUSEMENU | hit, lp);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT set_cursor(HWND h, WPARAM wp, LPARAM lp) {
    Window* w = wnd(h);
    // The parent is asked first and can settle the shape for its children; since its default
    // handling asks its own parent in turn, the outermost ancestor gets the first say.
    if ((w->style & WS_CHILD) && send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
    w = wnd(h);
    // The window went away while the parent was being asked, so TRUE ends the search for a shape.
    if (!w) return TRUE;
    // Asked on behalf of a child: the child chooses its own shape.
    if (reinterpret_cast<HWND>(wp) != h) return FALSE;
    // The hit code must be read as signed: HTERROR is -2 and would come out as 65534 from an
    // unsigned word.
    SHORT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
    UINT mouse = HIWORD(static_cast<DWORD_PTR>(lp));
    LPCSTR shape = IDC_ARROW;
    switch (hit) {
    case HTCLIENT:
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        // Without a class cursor the current shape is left alone, which lets a window set its own
        // with SetCursor.
        return FALSE;
    case HTERROR:
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            desktop_beep(MB_OK);
        break;
    case HTLEFT:
    case HTRIGHT:
        shape = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        shape = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        shape = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        shape = IDC_SIZENESW;
        break;
    default:
        break;
    }
    SetCursor(LoadCursor(nullptr, shape));
    return TRUE;
}

// Sets the text and background colours in the control's DC and returns the brush for its
// background. The brush is a system one, so the receiver must not delete it.
LRESULT ctl_color(UINT msg, WPARAM wp) {
    HDC dc = reinterpret_cast<HDC>(wp);
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    if (msg == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

void position_changed(HWND h, const WINDOWPOS* wp) {
    Window* w = wnd(h);
    if (!w || !wp) return;
    // A procedure that handles WM_WINDOWPOSCHANGED without passing it on gets no WM_MOVE or
    // WM_SIZE from here.
    if (!(wp->flags & SWP_NOCLIENTMOVE)) {
        // The casts keep the low 16 bits, so a negative coordinate survives: -5 travels as 0xFFFB
        // and GET_X_LPARAM reads it back as -5.
        send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
        w = wnd(h);
        if (!w) return;
    }
    if (!(wp->flags & SWP_NOCLIENTSIZE)) {
        WPARAM kind = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                      : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                 : SIZE_RESTORED;
        RECT c;
        GetClientRect(h, &c);
        send(h, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    }
}

void position_changing(HWND h, WINDOWPOS* wp) {
    Window* w = wnd(h);
    // Limits apply only to a real size change of a window with a sizing border; a maximised or
    // minimised one keeps the size it is given.
    if (!w || !wp || (wp->flags & SWP_NOSIZE) || !(w->style & WS_THICKFRAME) ||
        (w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
        return;
    MINMAXINFO mmi{};
    RECT in;
    frame_insets(w->style, w->ex_style, has_menu_bar(w), &in);
    mmi.ptMaxSize = POINT{st().width + in.left + in.right, st().height + in.top + in.bottom};
    mmi.ptMaxPosition = POINT{-in.left, -in.top};
    // A child may shrink to nothing, while a top-level window keeps the system's minimum unless
    // its WM_GETMINMAXINFO handler changes it.
    mmi.ptMinTrackSize = POINT{(w->style & WS_CHILD) ? 0 : GetSystemMetrics(SM_CXMINTRACK),
                               (w->style & WS_CHILD) ? 0 : GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // std::clamp needs its lower bound not to exceed the upper, and the window may have answered
    // with any values. The inner max makes the minimum win: with a minimum of 200 and a maximum of
    // 100, the width becomes 200.
    wp->cx =
        std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    wp->cy =
        std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

} // namespace

} // namespace win

using namespace win;

// Unknown messages and handles without a window give 0. The pointer w is fetched once, so a case
// must finish with it before sending anything or fetch it again afterwards.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = wnd(h);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        // A name may be a small resource number instead of a pointer, and such a value must not be
        // read as text. The TRUE that follows lets creation go on; 0 would make CreateWindowEx
        // free the window.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // In this form lp points to a single rectangle, which holds the window's rectangle on
        // entry and the client area's on return.
        if (!wp && lp) {
            RECT* r = reinterpret_cast<RECT*>(lp);
            *r = default_client_rect(h, *r);
        }
        return 0;
    case WM_NCHITTEST:
        return default_hit_test(h, lparam_point(lp));
    case WM_NCPAINT:
        paint_non_client(h);
        return 0;
    case WM_NCACTIVATE:
        // The flag is stored before painting, so the caption is drawn from the new state.
        w->active_caption = wp != 0;
        if (has_caption(w)) paint_non_client(h);
        return TRUE;
    case WM_SETTEXT:
        w->text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        if (has_caption(w)) paint_non_client(h);
        return TRUE;
    case WM_GETTEXT: {
        if (wp == 0 || !lp) return 0;
        // wp counts the terminating null as well: a buffer of 5 takes four characters of "Window"
        // and the null, and 4 is returned. The check for 0 above keeps the subtraction from
        // wrapping round.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wp) - 1);
        std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND: {
        HBRUSH br = w->cls->background;
        // 0 reports that the background was not erased, leaving that to the window's own painting.
        if (!br) return 0;
        RECT r;
        GetClientRect(h, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, br);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair must still run: it marks the update region as valid,
        // without which WM_PAINT would keep coming.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_SETREDRAW:
        // Drawing off: the window counts as hidden (nothing is painted or repainted) until drawing is on
        // again.
        if (wp) {
            w->style |= WS_VISIBLE;
        } else {
            // Only the style bit changes here; the window is neither repainted nor sent a position
            // message.
            w->style &= ~WS_VISIBLE;
        }
        return 0;
    case WM_SYSCOMMAND:
        return sys_command(h, wp, lp);
    case WM_NCLBUTTONDOWN:
        return nc_left_down(h, wp, lp);
    case WM_NCLBUTTONDBLCLK:
        if (wp == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            send(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lp);
        else if (wp == HTSYSMENU && system_close_enabled(h))
            send(h, WM_SYSCOMMAND, SC_CLOSE, lp);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->style & WS_CHILD) {
            // An ancestor can decide for the child, for instance to refuse activation; a reply of
            // 0 means it has no opinion.
            LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wp, lp);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return set_cursor(h, wp, lp);
    case WM_ACTIVATE:
        // The high word is non-zero for a minimised window, which gets no focus.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(h);
        return 0;
    case WM_WINDOWPOSCHANGING:
        position_changing(h, reinterpret_cast<WINDOWPOS*>(lp));
        return 0;
    case WM_WINDOWPOSCHANGED:
        position_changed(h, reinterpret_cast<const WINDOWPOS*>(lp));
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is held. The command goes to the top-level window, so Alt+F4
        // typed in a child closes the whole window.
        if (wp == VK_F4 && (lp & (1 << 29))) {
            HWND top = top_level_of(h);
            if (top && system_close_enabled(top)) send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt or F10 pressed and released on its own enters the menu bar.
        if ((wp == VK_MENU || wp == VK_F10) && st().menu_key_alone) {
            // Cleared before the send, so messages handled while the menu is open don't find it
            // still set.
            st().menu_key_alone = false;
            if (HWND top = top_level_of(h)) send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_KEYF1:
        help_requested(h);
        return 0;
    case WM_HELP:
        // Help climbs from child to parent, then from owned window to owner, until a procedure
        // handles it or a window has neither.
        if (w->style & WS_CHILD) return send(w->parent, msg, wp, lp);
        if (w->owner) return send(w->owner, msg, wp, lp);
        return 0;
    case WM_SYSCHAR:
        if (HWND top = top_level_of(h)) send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ctl_color(msg, wp);
    case WM_CANCELMODE:
        // Capture held by another window is not this one's to release.
        if (st().capture == h) ReleaseCapture();
        return 0;
    case WM_RBUTTONUP: {
        POINT p = lparam_point(lp);
        // WM_RBUTTONUP carries client coordinates but WM_CONTEXTMENU carries screen ones: (10, 20)
        // in a client area at (100, 50) is sent as (110, 70).
        ClientToScreen(h, &p);
        send(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h),
             MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // An unhandled message climbs the parents and stops at the first window that is not a
        // child.
        if (w->style & WS_CHILD) return send(w->parent, msg, wp, lp);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 tells the list box to carry out its own default action for the key; 0 would name its
        // first item.
        return -1;
    default:
        return 0;
    }
}
