// Creating and destroying windows, with the message order of the platform: WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE, WM_MOVE, then showing; on destruction WM_DESTROY down the tree (a window before its
// children) and WM_NCDESTROY up it (children first, the window last).
#include <algorithm>

#include "platform/window/menu_impl.h"

namespace win {

namespace {

bool is_overlapped(DWORD style) {
    return !(style & (WS_POPUP | WS_CHILD));
}

void parent_notify(HWND h, WORD event) {
    Window* w = wnd(h);
    if (!w) return;
    WPARAM wp = MAKEWPARAM(event, static_cast<WORD>(w->id));
    LPARAM lp = reinterpret_cast<LPARAM>(h);
    // Each ancestor hears of it, up to the first window that is not a child or does not pass notices on.
    HWND cur = h;
    while (true) {
        Window* c = wnd(cur);
        if (!c || !(c->style & WS_CHILD) || (c->ex_style & WS_EX_NOPARENTNOTIFY)) break;
        HWND parent = c->parent;
        if (!wnd(parent) || parent == st().desktop) break;
        send(parent, WM_PARENTNOTIFY, wp, lp);
        cur = parent;
    }
}

void send_destroy_down(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    w->destroying = true;
    send(h, WM_DESTROY, 0, 0);
    w = wnd(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        send_destroy_down(c);
}

void clear_references(HWND h) {
    State& s = st();
    if (s.focus == h) s.focus = nullptr;
    if (s.focus_told == h) s.focus_told = nullptr;
    if (s.active == h) s.active = nullptr;
    if (s.capture == h) s.capture = nullptr;
    if (s.last_click.hwnd == h) s.last_click.valid = false;
    for (HWND o : all_windows()) {
        Window* w = wnd(o);
        if (w && w->last_active_popup == h) w->last_active_popup = nullptr;
        if (w && w->owner == h) w->owner = nullptr;
    }
}

void free_up(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        free_up(c);
    send(h, WM_NCDESTROY, 0, 0);
    w = wnd(h);
    if (!w) return;
    kill_timers_of(h);
    remove_messages_for(h);
    caret_window_destroyed(h);
    clipboard_window_destroyed(h);
    if (w->ex_style & WS_EX_MDICHILD) mdi_child_destroyed(h);
    destroy_window_menus(h);
    clear_references(h);
    unlink_child(w->parent, h);
    --w->cls->windows;
    free_window(h);
}

} // namespace

} // namespace win

using namespace win;

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    State& s = st();
    if (!s.open) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto cls = find_class(class_name);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!parent || !wnd(parent)) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
    } else {
        if (parent && !wnd(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (menu && !IsMenu(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return nullptr;
        }
        // The owner of a top-level window is the top-level window of the one given.
        owner = (parent && parent != s.desktop) ? top_level_of(parent) : nullptr;
        parent = s.desktop;
        style |= WS_CLIPSIBLINGS;
        if (is_overlapped(style)) style |= WS_CAPTION;
    }
    if ((style & WS_THICKFRAME) || ((style & WS_CAPTION) == WS_CAPTION) || (ex_style & WS_EX_DLGMODALFRAME))
        ex_style |= WS_EX_WINDOWEDGE;

    // Default position and size: overlapped windows cascade from the top left; others start at 0.
    if (is_overlapped(style)) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        if (x == CW_USEDEFAULT) {
            int n = s.cascade++ % 8;
            x = n * step;
            y = n * step;
        }
        if (width == CW_USEDEFAULT) {
            width = s.width * 3 / 4;
            height = s.height * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (height == CW_USEDEFAULT) height = 0;

    // A top-level window without a menu of its own gets its class's menu.
    if (!(style & WS_CHILD) && !menu && (cls->menu_id || !cls->menu_name.empty()))
        menu = LoadMenu(cls->instance, cls->menu_id ? cls->menu_id : cls->menu_name.c_str());
    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    bool visible = (style & WS_VISIBLE) != 0;
    DWORD start_state = style & (WS_MAXIMIZE | WS_MINIMIZE);
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->ex_style = ex_style;
    w->parent = parent;
    w->owner = owner;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->instance = instance;
    w->extra.assign(cls->wnd_extra, 0);
    w->wnd = RECT{x, y, x + width, y + height};
    w->client = w->wnd;
    w->text.clear();
    ++cls->windows;
    HWND h = add_window(std::move(w));
    if (!h) {
        --cls->windows;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    link_child(parent, h, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
    if (s.create_hook) {
        s.create_hook(h);
        if (!wnd(h)) return nullptr;
    }

    if ((style & WS_THICKFRAME) || is_overlapped(style)) {
        MINMAXINFO mmi{};
        RECT in;
        frame_insets(style, ex_style, false, &in);
        mmi.ptMaxSize = POINT{s.width + in.left + in.right, s.height + in.top + in.bottom};
        mmi.ptMaxPosition = POINT{-in.left, -in.top};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (Window* ww = wnd(h)) {
            int cx = std::min<int>(width, mmi.ptMaxTrackSize.x),
                cy = std::min<int>(height, mmi.ptMaxTrackSize.y);
            ww->wnd.right = ww->wnd.left + cx;
            ww->wnd.bottom = ww->wnd.top + cy;
        }
    }

    Window* ww = wnd(h);
    if (!ww) return nullptr;
    CREATESTRUCT cs{param,
                    instance,
                    menu,
                    parent == s.desktop ? owner : parent,
                    height,
                    width,
                    y,
                    x,
                    static_cast<LONG>(style),
                    window_name,
                    class_name,
                    ex_style};
    if (!send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (wnd(h)) free_up(h);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!wnd(h)) return nullptr;
    wnd(h)->created = true;
    recalc_client(h);
    if (!wnd(h)) return nullptr;
    if (send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (wnd(h)) DestroyWindow(h);
        return nullptr;
    }
    ww = wnd(h);
    if (!ww) return nullptr;
    RECT cr;
    GetClientRect(h, &cr);
    send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cr.right), static_cast<WORD>(cr.bottom)));
    ww = wnd(h);
    if (!ww) return nullptr;
    POINT org{ww->client.left, ww->client.top};
    send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(org.x), static_cast<WORD>(org.y)));
    if (!wnd(h)) return nullptr;
    if (visible) {
        int cmd = (start_state & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                  : (start_state & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                : SW_SHOW;
        ShowWindow(h, cmd);
    } else if (start_state) {
        if (Window* sw = wnd(h)) {
            sw->normal = sw->wnd;
            sw->has_normal = true;
        }
    }
    if (!wnd(h)) return nullptr;
    if (style & WS_CHILD) parent_notify(h, static_cast<WORD>(WM_CREATE));
    if (wnd(h) && (ex_style & WS_EX_MDICHILD)) mdi_child_created(h);
    return wnd(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    State& s = st();
    Window* w = wnd(hwnd);
    if (!w || hwnd == s.desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) return TRUE;
    w->destroying = true;
    if (w->style & WS_CHILD) parent_notify(hwnd, static_cast<WORD>(WM_DESTROY));
    // Owned windows go before their owner.
    for (HWND o : std::vector<HWND>(desktop_window()->children)) {
        Window* ow = wnd(o);
        if (ow && ow->owner == hwnd) DestroyWindow(o);
    }
    if (!wnd(hwnd)) return TRUE;
    if (shown(hwnd)) {
        set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        window_hidden_or_destroyed(hwnd);
    }
    if (!wnd(hwnd)) return TRUE;
    // Capture held by the window or one of its children ends.
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) {
        HWND old = s.capture;
        s.capture = nullptr;
        send(old, WM_CAPTURECHANGED, 0, 0);
    }
    send_destroy_down(hwnd);
    free_up(hwnd);
    return TRUE;
}
