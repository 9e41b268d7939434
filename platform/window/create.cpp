// Creating and destroying windows, with the message order of the platform: WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE, WM_MOVE, then showing; on destruction WM_DESTROY down the tree (a window before its
// children) and WM_NCDESTROY up it (children first, the window last).
#include <algorithm>

#include "platform/window/menu.h"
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

// What CreateWindowEx was asked for, as its steps settle it.
struct Creation {
    DWORD exStyle;
    LPCSTR className, windowName;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
    LPVOID param;
    HWND owner = nullptr;
};

// Checks the parent and the menu; a top-level window goes under the desktop, owned by the top-level window of
// the one given, with the styles a top-level window always has. 0, or the error to report.
DWORD settle_relations(Creation* c) {
    State& s = st();
    if (c->style & WS_CHILD) {
        if (!c->parent || !wnd(c->parent)) return ERROR_TLW_WITH_WSCHILD;
    } else {
        if (c->parent && !wnd(c->parent)) return ERROR_INVALID_WINDOW_HANDLE;
        if (c->menu && !IsMenu(c->menu)) return ERROR_INVALID_MENU_HANDLE;
        // The owner of a top-level window is the top-level window of the one given.
        c->owner = (c->parent && c->parent != s.desktop) ? top_level_of(c->parent) : nullptr;
        c->parent = s.desktop;
        c->style |= WS_CLIPSIBLINGS;
        if (is_overlapped(c->style)) c->style |= WS_CAPTION;
    }
    if ((c->style & WS_THICKFRAME) || ((c->style & WS_CAPTION) == WS_CAPTION) ||
        (c->exStyle & WS_EX_DLGMODALFRAME))
        c->exStyle |= WS_EX_WINDOWEDGE;
    return 0;
}

// Default position and size: overlapped windows cascade from the top left; others start at 0.
void settle_default_rect(Creation* c) {
    State& s = st();
    if (is_overlapped(c->style)) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        if (c->x == CW_USEDEFAULT) {
            int n = s.cascade++ % 8;
            c->x = n * step;
            c->y = n * step;
        }
        if (c->width == CW_USEDEFAULT) {
            c->width = s.width * 3 / 4;
            c->height = s.height * 3 / 4;
        }
    } else {
        if (c->x == CW_USEDEFAULT) c->x = c->y = 0;
        if (c->width == CW_USEDEFAULT) c->width = c->height = 0;
    }
    if (c->width < 0) c->width = 0;
    if (c->height < 0) c->height = 0;
    if (c->x == CW_USEDEFAULT) c->x = 0;
    if (c->y == CW_USEDEFAULT) c->y = 0;
    if (c->height == CW_USEDEFAULT) c->height = 0;
}

// The window's record, linked under its parent: a child at the bottom of its siblings, a top-level window on
// top. Null, with the error set, when there is no room for it.
HWND add_new_window(const Creation& c, const std::shared_ptr<WindowClass>& cls) {
    auto w = std::make_unique<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = c.style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->ex_style = c.exStyle;
    w->parent = c.parent;
    w->owner = c.owner;
    w->id = reinterpret_cast<LONG_PTR>(c.menu);
    w->instance = c.instance;
    w->extra.assign(cls->wnd_extra, 0);
    w->wnd = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
    w->client = w->wnd;
    w->text.clear();
    ++cls->windows;
    HWND h = add_window(std::move(w));
    if (!h) {
        --cls->windows;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    link_child(c.parent, h, (c.style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);
    return h;
}

// A window with a sizing border or an overlapped one hears of its size limits (WM_GETMINMAXINFO) and is made
// no larger than the largest it may be dragged to.
void limit_to_track_size(HWND h, const Creation& c) {
    if (!(c.style & WS_THICKFRAME) && !is_overlapped(c.style)) return;
    State& s = st();
    MINMAXINFO mmi{};
    RECT in;
    frame_insets(c.style, c.exStyle, false, &in);
    mmi.ptMaxSize = POINT{s.width + in.left + in.right, s.height + in.top + in.bottom};
    mmi.ptMaxPosition = POINT{-in.left, -in.top};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (Window* w = wnd(h)) {
        int cx = std::min<int>(c.width, mmi.ptMaxTrackSize.x),
            cy = std::min<int>(c.height, mmi.ptMaxTrackSize.y);
        w->wnd.right = w->wnd.left + cx;
        w->wnd.bottom = w->wnd.top + cy;
    }
}

// WM_NCCREATE, the client area, then WM_CREATE. False when the window refused or is gone: a refusal of
// WM_NCCREATE frees the window, one of WM_CREATE destroys it.
bool send_create_messages(HWND h, const Creation& c) {
    CREATESTRUCT cs{c.param,
                    c.instance,
                    c.menu,
                    c.parent == st().desktop ? c.owner : c.parent,
                    c.height,
                    c.width,
                    c.y,
                    c.x,
                    static_cast<LONG>(c.style),
                    c.windowName,
                    c.className,
                    c.exStyle};
    if (!send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (wnd(h)) free_up(h);
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!wnd(h)) return false;
    wnd(h)->created = true;
    recalc_client(h);
    if (!wnd(h)) return false;
    if (send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (wnd(h)) DestroyWindow(h);
        return false;
    }
    return wnd(h) != nullptr;
}

// WM_SIZE and WM_MOVE with the client area's size and place. False when the window is gone.
bool send_size_and_move(HWND h) {
    RECT cr;
    GetClientRect(h, &cr);
    send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cr.right), static_cast<WORD>(cr.bottom)));
    Window* w = wnd(h);
    if (!w) return false;
    POINT org{w->client.left, w->client.top};
    send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(org.x), static_cast<WORD>(org.y)));
    return wnd(h) != nullptr;
}

// WS_VISIBLE shows the window, maximised or minimised when its style says so; a hidden window that starts so
// keeps its rectangle as the one to restore.
void show_as_created(HWND h, DWORD style) {
    DWORD start_state = style & (WS_MAXIMIZE | WS_MINIMIZE);
    if (style & WS_VISIBLE) {
        int cmd = (start_state & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                  : (start_state & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                : SW_SHOW;
        ShowWindow(h, cmd);
    } else if (start_state) {
        if (Window* w = wnd(h)) {
            w->normal = w->wnd;
            w->has_normal = true;
        }
    }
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
    Creation c{ex_style, class_name, window_name, style, x, y, width, height, parent, menu, instance, param};
    if (DWORD error = settle_relations(&c)) {
        SetLastError(error);
        return nullptr;
    }
    settle_default_rect(&c);
    // A top-level window without a menu of its own gets its class's menu.
    if (!(c.style & WS_CHILD) && !c.menu && (cls->menu_id || !cls->menu_name.empty()))
        c.menu = LoadMenu(cls->instance, cls->menu_id ? cls->menu_id : cls->menu_name.c_str());
    HWND h = add_new_window(c, cls);
    if (!h) return nullptr;
    if (s.create_hook) {
        s.create_hook(h);
        if (!wnd(h)) return nullptr;
    }
    limit_to_track_size(h, c);
    if (!wnd(h) || !send_create_messages(h, c) || !send_size_and_move(h)) return nullptr;
    show_as_created(h, c.style);
    if (!wnd(h)) return nullptr;
    if (c.style & WS_CHILD) parent_notify(h, static_cast<WORD>(WM_CREATE));
    if (wnd(h) && (c.exStyle & WS_EX_MDICHILD)) mdi_child_created(h);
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
