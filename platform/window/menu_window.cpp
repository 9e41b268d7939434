// The windows that show open popup menus (class "#32768"): placed below a bar item or beside the item that
// opened them and kept on the desktop, never activated, painting the menu they show.
#include <algorithm>

#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"
#include "platform/window/window_pos_flags.h"

namespace win {

namespace {

// Shows a menu as a popup window and answers questions about its items. register_menu_class has to
// run before open_menu_window, which lays the menu out, creates the window and stores the menu
// handle in its extra bytes; painting, hit testing and highlighting get back to the menu through
// that slot. Item rectangles and the highlight flag live in the menu itself, the rectangles
// relative to the popup's corner, so screen points are converted here.
constexpr char kMenuClass[] = "#32768";

LRESULT menu_window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        paint_popup(menu_window_menu(h), dc, r);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case MN_GETHMENU:
        return GetWindowLongPtr(h, 0);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

void repaint_item(HWND popup, int index) {
    Menu* m = menu_of(menu_window_menu(popup));
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    InvalidateRect(popup, &m->items[static_cast<size_t>(index)].rect, FALSE);
}

} // namespace

void register_menu_class() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = menu_window_proc;
    wc.cbWndExtra = sizeof(HMENU);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMenuClass;
    RegisterClass(&wc);
}

HMENU menu_window_menu(HWND popup) {
    return reinterpret_cast<HMENU>(GetWindowLongPtr(popup, 0));
}

HWND open_menu_window(HWND owner, HMENU menu, POINT at, const RECT* avoid, bool beside) {
    Menu* m = menu_of(menu);
    if (!m) return nullptr;
    // The highlight is kept in the menu, so one left from an earlier showing would appear again.
    for (MenuItem& it : m->items)
        it.flags &= ~MF_HILITE;
    lay_out_popup(menu);
    int w = m->width, h = m->height;
    int sw = st().width, sh = st().height;
    int x = at.x, y = at.y;
    if (avoid && beside) {
        // A submenu opens to the right of its item, or to the left when there is no room.
        x = avoid->right - 3;
        y = avoid->top - 3;
        // With an item spanning 200 to 350, a popup 120 wide and a screen 400 wide, 347 + 120
        // passes the edge, so x becomes 200 - 120 + 3 = 83.
        if (x + w > sw) x = avoid->left - w + 3;
    } else if (avoid) {
        // A bar popup opens below its item, or above it when there is no room.
        x = avoid->left;
        y = avoid->bottom;
        // It flips only if it fits whole above; otherwise the clamp further down pushes it up,
        // even over the item.
        if (y + h > sh && avoid->top - h >= 0) y = avoid->top - h;
    }
    // The inner max keeps the upper bound from going under 0, as std::clamp requires; a popup
    // larger than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, sw - w));
    y = std::clamp(y, 0, std::max(0, sh - h));
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, "", WS_POPUP | WS_CLIPSIBLINGS,
                                x, y, w, h, owner, nullptr, nullptr, nullptr);
    if (!popup) return nullptr;
    // The window is created without WS_VISIBLE and shown only after this, so its first paint finds
    // the menu.
    SetWindowLongPtr(popup, 0, reinterpret_cast<LONG_PTR>(menu));
    set_window_pos(popup, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return popup;
}

// Returns the first item containing the point, or -1; separators and greyed items are not filtered
// out.
int menu_window_item_at(HWND popup, POINT screen) {
    Menu* m = menu_of(menu_window_menu(popup));
    if (!m) return -1;
    RECT wr = window_rect_screen(popup);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, p)) return static_cast<int>(i);
    return -1;
}

RECT menu_window_item_rect(HWND popup, int index) {
    Menu* m = menu_of(menu_window_menu(popup));
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return RECT{};
    RECT r = m->items[static_cast<size_t>(index)].rect;
    RECT wr = window_rect_screen(popup);
    OffsetRect(&r, wr.left, wr.top);
    return r;
}

void menu_window_select(HWND popup, int index) {
    Menu* m = menu_of(menu_window_menu(popup));
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        bool on = static_cast<int>(i) == index;
        // Only items whose state changes are flipped and repainted: going from 2 to 4 touches
        // those two, and an index of -1 just clears the highlight.
        if (on == ((m->items[i].flags & MF_HILITE) != 0)) continue;
        m->items[i].flags ^= MF_HILITE;
        repaint_item(popup, static_cast<int>(i));
    }
    UpdateWindow(popup);
}

} // namespace win

using namespace win;

// A position out of range in an open popup gives an empty rectangle and so FALSE, but rect has
// been overwritten by then.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rect) {
    if (!rect || !menu_of(menu)) return FALSE;
    if (hwnd && GetMenu(hwnd) == menu) {
        *rect = menu_bar_item_rect(hwnd, static_cast<int>(position));
        return !IsRectEmpty(rect);
    }
    for (HWND h : all_windows()) {
        Window* w = wnd(h);
        if (w && w->cls->name == kMenuClass && shown(h) && menu_window_menu(h) == menu) {
            *rect = menu_window_item_rect(h, static_cast<int>(position));
            return !IsRectEmpty(rect);
        }
    }
    return FALSE;
}
