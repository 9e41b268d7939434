// Moving, sizing, stacking, showing and hiding windows; maximising, minimising and restoring; placements.
#include <algorithm>

#include "platform/window/window_impl.h"
#include "platform/window/window_pos_flags.h"

namespace win {

namespace {

// Covers frame and client area without cutting out the children, so comparing two of these shows
// what the window as a whole uncovered.
cairo_region_t* whole_visible(HWND h) {
    return visible_region(h, false, false);
}

// Brings the windows owned by `h` (and theirs) above it.
void raise_owned(HWND h) {
    // Owned windows are gathered among the desktop's children before any is moved, since linking
    // changes the very list being read.
    Window* d = desktop_window();
    std::vector<HWND> owned;
    for (HWND o : d->children) {
        Window* w = wnd(o);
        if (w && w->owner == h) owned.push_back(o);
    }
    // Keep their own order: link from the bottom one up.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        // For A above B, B is linked first and A second, so A ends on top again; the recursion
        // puts what each one owns above it in between.
        link_child(st().desktop, *it, HWND_TOP);
        raise_owned(*it);
    }
}

} // namespace

// With WPARAM FALSE the message carries a single rectangle: the window's goes in and the client
// area's comes out, in the same parent-based coordinates. The handler works on a copy, and an
// inverted answer is made empty before it is stored.
void recalc_client(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    RECT r = w->wnd;
    send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    w = wnd(h);
    if (!w) return;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    w->client = r;
}

// All moving, sizing, stacking, showing and hiding ends up here. The program is asked first, then
// the window's state is changed, the difference in visible area is invalidated, and
// WM_WINDOWPOSCHANGED tells the outcome. Messages can destroy the window, so it is looked up again
// after them.
BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    State& s = st();
    Window* w = wnd(h);
    if (!w || h == s.desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window cannot be placed after itself, so its stacking is left alone.
    if (after == h) flags |= SWP_NOZORDER;
    // Showing a visible window or hiding a hidden one is dropped, so the flags below stand for
    // real changes; otherwise each repeated show would repaint the whole window.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;
    WINDOWPOS wp{h, after, x, y, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        w = wnd(h);
        if (!w) return FALSE;
        // The handler may have changed anything in `wp`, so from here on the flags and positions
        // come from there and not from the arguments.
        flags = wp.flags;
    }
    bool was_shown = shown(h);
    // The old state is taken after the handler, which may itself move things, and before the first
    // change below. The region must be destroyed on every way out.
    cairo_region_t* old_vis = whole_visible(h);
    RECT old_wnd = w->wnd, old_client = w->client;
    RECT nw = old_wnd;
    // Shifting keeps the size; the sizing below keeps the top left corner. Each can so be done
    // without the other.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&nw, wp.x - nw.left, wp.y - nw.top);
    if (!(flags & SWP_NOSIZE)) {
        nw.right = nw.left + std::max(0, wp.cx);
        nw.bottom = nw.top + std::max(0, wp.cy);
    }
    bool moved = nw.left != old_wnd.left || nw.top != old_wnd.top;
    bool sized = (nw.right - nw.left) != (old_wnd.right - old_wnd.left) ||
                 (nw.bottom - nw.top) != (old_wnd.bottom - old_wnd.top);
    w->wnd = nw;
    // SWP_FRAMECHANGED has the client area worked out anew even at the same size, as a style
    // change needs. A mere move shifts it along with the window and sends no WM_NCCALCSIZE.
    if (sized || (flags & SWP_FRAMECHANGED)) {
        recalc_client(h);
        w = wnd(h);
        if (!w) {
            cairo_region_destroy(old_vis);
            return FALSE;
        }
    } else if (moved) {
        OffsetRect(&w->client, nw.left - old_wnd.left, nw.top - old_wnd.top);
    }
    if (!(flags & SWP_NOZORDER)) {
        // Owned windows follow their owner up so that they stay above it; they are left where they
        // are when it goes to the bottom.
        link_child(w->parent, h, wp.hwndInsertAfter);
        if (is_top_level(w) && wp.hwndInsertAfter != HWND_BOTTOM && !(flags & SWP_NOOWNERZORDER))
            raise_owned(h);
    }
    // The style changes between the two visible regions, so showing and hiding also turn up in
    // their difference.
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;

    bool now_shown = shown(h);
    cairo_region_t* new_vis = whole_visible(h);
    if (!(flags & SWP_NOREDRAW)) {
        if (now_shown) {
            // No old pixels are copied to the new place: a window that moved, was resized or newly
            // shown is painted in full.
            if (moved || sized || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)) || !was_shown) {
                invalidate_window_whole(h);
            } else {
                // Only stacking changed: what was covered and now shows is painted.
                cairo_region_t* fresh = cairo_region_copy(new_vis);
                cairo_region_subtract(fresh, old_vis);
                if (!cairo_region_is_empty(fresh)) invalidate_screen_area(fresh);
                cairo_region_destroy(fresh);
            }
        }
        // Old minus new is what the window no longer covers. Moved right by 30 from column 0, it
        // exposes columns 0 to 29 for the windows behind it.
        cairo_region_t* exposed = cairo_region_copy(old_vis);
        cairo_region_subtract(exposed, new_vis);
        if (!cairo_region_is_empty(exposed)) invalidate_screen_area(exposed);
        cairo_region_destroy(exposed);
    }
    cairo_region_destroy(old_vis);
    cairo_region_destroy(new_vis);

    Window* cur = wnd(h);
    RECT nc = cur->client;
    // The flags sent out tell what really happened: a move to the same place is reported as
    // SWP_NOMOVE even if the caller asked for a move.
    UINT changed = flags;
    if (nc.left == old_client.left && nc.top == old_client.top) changed |= SWP_NOCLIENTMOVE;
    if ((nc.right - nc.left) == (old_client.right - old_client.left) &&
        (nc.bottom - nc.top) == (old_client.bottom - old_client.top))
        changed |= SWP_NOCLIENTSIZE;
    if (!moved) changed |= SWP_NOMOVE;
    if (!sized) changed |= SWP_NOSIZE;
    WINDOWPOS done{h,
                   wp.hwndInsertAfter,
                   static_cast<int>(nw.left),
                   static_cast<int>(nw.top),
                   static_cast<int>(nw.right - nw.left),
                   static_cast<int>(nw.bottom - nw.top),
                   changed};
    send(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    if (!wnd(h)) return TRUE;
    // Decided after the last message, whose handler may have shown or hidden the window again.
    // Activation is for top-level windows that are showing.
    if (was_shown && !shown(h))
        window_hidden_or_destroyed(h);
    else if (!(flags & SWP_NOACTIVATE) && is_top_level(wnd(h)) && shown(h) && !(flags & SWP_HIDEWINDOW))
        activate(h, WA_ACTIVE);
    return TRUE;
}

} // namespace win

using namespace win;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return set_window_pos(hwnd, after, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // Neither the stacking nor the activation changes.
    return set_window_pos(hwnd, nullptr, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // SWP_NOACTIVATE is left out, so a top-level window that is showing is activated as well.
    return set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Where a maximised window goes: by default its frame goes past the area's edges while its caption and menu
// bar stay in view; the window may say otherwise in WM_GETMINMAXINFO.
RECT maximized_rect(HWND h) {
    Window* w = wnd(h);
    // Top-level windows fill the screen, children the parent's client area.
    RECT area;
    if (is_top_level(w))
        area = RECT{0, 0, st().width, st().height};
    else
        GetClientRect(w->parent, &area);
    RECT in;
    frame_insets(w->style, w->ex_style, has_menu_bar(w), &in);
    MINMAXINFO mmi{};
    // The left inset serves for both axes; the top one would push the caption out of view. On an
    // area of 800 by 600 with an inset of 4 the window sits at -4, -4 and is 808 by 608.
    mmi.ptMaxPosition = POINT{area.left - in.left, area.top - in.left};
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * in.left, area.bottom - area.top + 2 * in.left};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // Position and size are read back after this call, so the handler's values replace the
    // defaults.
    send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Puts the window at the bottom left corner of the screen or of the parent's client area.
RECT minimized_rect(Window* w) {
    RECT area;
    if (is_top_level(w))
        area = RECT{0, 0, st().width, st().height};
    else
        GetClientRect(w->parent, &area);
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    return RECT{area.left, area.bottom - cy, area.left + cx, area.bottom};
}

} // namespace

// Returns whether the window was visible before, not whether the call worked. The command picks a
// new state and rectangle, set_window_pos carries them out, and activation comes last.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = wnd(hwnd);
    if (!w || hwnd == st().desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!was_visible) return FALSE;
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!wnd(hwnd)) return TRUE;
        set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    bool activate_it = cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_SHOWMAXIMIZED ||
                       cmd == SW_SHOWMINIMIZED || cmd == SW_RESTORE || cmd == SW_SHOWDEFAULT;
    RECT target = w->wnd;
    bool change_rect = false;
    DWORD state = w->style & (WS_MAXIMIZE | WS_MINIMIZE);
    DWORD new_state = state;
    switch (cmd) {
    case SW_SHOWMAXIMIZED:
        new_state = WS_MAXIMIZE;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        new_state = WS_MINIMIZE;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWDEFAULT:
        new_state = 0;
        break;
    // Other commands, such as SW_SHOW, keep a maximised or minimised window as it is.
    default:
        break;
    }
    if (new_state != state) {
        // The normal rectangle is saved just on leaving the normal state. Going from maximised to
        // minimised keeps the one saved earlier; otherwise restoring would bring back the
        // maximised size.
        if (!state) {
            w->normal = w->wnd;
            w->has_normal = true;
        }
        // Set before the new position is applied, because default_client_rect reads these bits and
        // gives a minimised window an empty client area.
        w->style = (w->style & ~(WS_MAXIMIZE | WS_MINIMIZE)) | new_state;
        if (new_state == WS_MAXIMIZE)
            target = maximized_rect(hwnd);
        else if (new_state == WS_MINIMIZE)
            target = minimized_rect(w);
        else if (w->has_normal)
            target = w->normal;
        change_rect = true;
    } else if (new_state == WS_MAXIMIZE) {
        // Already maximised: the area may have changed since, so the rectangle is worked out again
        // and applied if it differs.
        target = maximized_rect(hwnd);
        // WM_GETMINMAXINFO went to the program, which may have destroyed the window.
        if (!(w = wnd(hwnd))) return FALSE;
        change_rect = !EqualRect(&target, &w->wnd);
    }
    if (!(w = wnd(hwnd))) return FALSE;
    if (!was_visible) {
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        w = wnd(hwnd);
        if (!w) return FALSE;
    }
    // Activation is held back here because it depends on the command and is done below.
    UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE;
    if (!change_rect)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    else
        flags |= SWP_FRAMECHANGED;
    bool top = is_top_level(w);
    // Children and commands that do not activate keep their place in the stacking, despite the
    // HWND_TOP passed below.
    if (!top || !activate_it) flags |= SWP_NOZORDER;
    set_window_pos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, flags);
    if (wnd(hwnd) && top && activate_it && shown(hwnd)) activate(hwnd, WA_ACTIVE);
    // A child window shown this way is told it is activated (an MDI child becomes the active one).
    if (wnd(hwnd) && !top && activate_it) send(hwnd, WM_CHILDACTIVATE, 0, 0);
    return was_visible;
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
    if (!rect) return FALSE;
    // WS_OVERLAPPED is zero and cannot be tested, so a style with neither WS_POPUP nor WS_CHILD
    // counts as overlapped and gets a caption.
    if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
    RECT in;
    // Insets of 4 at the sides and 23 at the top turn a client area of 0, 0, 200, 100 into -4,
    // -23, 204, 104. A menu counts as one row, and scroll bars are not added.
    frame_insets(style, ex_style, menu != FALSE, &in);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    Window* w = wnd(hwnd);
    if (!w || !wp) return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    wp->showCmd = (w->style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                  : (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                             : SW_SHOWNORMAL;
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    // For a maximised or minimised window the saved rectangle is given, the one ShowWindow goes
    // back to; otherwise the current one is the normal one.
    wp->rcNormalPosition = ((w->style & (WS_MAXIMIZE | WS_MINIMIZE)) && w->has_normal) ? w->normal : w->wnd;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    Window* w = wnd(hwnd);
    if (!w || !wp) return FALSE;
    const RECT& r = wp->rcNormalPosition;
    // A maximised or minimised window does not move yet: the rectangle is stored for a later
    // restore. A normal one moves now, before ShowWindow, which then saves the new rectangle if it
    // goes on to maximise.
    if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        w->normal = r;
        w->has_normal = true;
    } else {
        set_window_pos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!wnd(hwnd)) return FALSE;
    ShowWindow(hwnd, static_cast<int>(wp->showCmd));
    return TRUE;
}
