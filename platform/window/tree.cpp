// The window tree: parents, owners, z-order, searching, coordinates and the visible part of each window.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/window/window_impl.h"

namespace win {

// Adds up client offsets, each relative to the parent's client area, until the desktop: a client
// area at 10,20 in a top-level one at 104,123 starts at 114,143. An unknown window gives 0,0.
POINT client_origin(HWND h) {
    POINT p{0, 0};
    for (Window* w = wnd(h); w && w->hwnd != st().desktop; w = wnd(w->parent)) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

RECT window_rect_screen(HWND h) {
    Window* w = wnd(h);
    if (!w) return RECT{};
    // The desktop's rectangle is already in screen coordinates, so there is no parent origin to
    // add.
    if (h == st().desktop) return w->wnd;
    POINT o = client_origin(w->parent);
    RECT r = w->wnd;
    OffsetRect(&r, o.x, o.y);
    return r;
}

RECT client_rect_screen(HWND h) {
    Window* w = wnd(h);
    if (!w) return RECT{};
    if (h == st().desktop) return w->client;
    POINT o = client_origin(w->parent);
    RECT r = w->client;
    OffsetRect(&r, o.x, o.y);
    return r;
}

// Each window on the way up must have WS_VISIBLE, and the way must reach the desktop; a hidden
// parent hides its children whatever their own style says.
bool shown(HWND h) {
    for (Window* w = wnd(h); w; w = wnd(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (w->hwnd == st().desktop) return true;
    }
    return false;
}

// A disabled parent disables its children, but the climb ends at the first window without
// WS_CHILD, so a popup does not depend on the state of its owner.
bool usable(HWND h) {
    for (Window* w = wnd(h); w; w = wnd(w->parent)) {
        if (w->style & WS_DISABLED) return false;
        if (w->hwnd == st().desktop || !(w->style & WS_CHILD)) return true;
    }
    return false;
}

namespace {

void subtract_rect(cairo_region_t* r, const RECT& rc) {
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    cairo_rectangle_int_t c{rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    cairo_region_subtract_rectangle(r, &c);
}

void intersect_rect(cairo_region_t* r, const RECT& rc) {
    // An inverted rectangle is made empty, so the intersection leaves nothing, whereas
    // subtract_rect ignores such a rectangle.
    cairo_rectangle_int_t c{rc.left, rc.top, std::max(0, static_cast<int>(rc.right - rc.left)),
                            std::max(0, static_cast<int>(rc.bottom - rc.top))};
    cairo_region_intersect_rectangle(r, &c);
}

bool clips_siblings(const Window* w) {
    return is_top_level(w) || (w->style & WS_CLIPSIBLINGS);
}

} // namespace

// Returns a new region in screen coordinates that the caller must destroy, and an empty one, not
// null, when nothing shows. It starts with the whole rectangle and cuts away what ancestors,
// higher siblings and, when asked, children hide.
cairo_region_t* visible_region(HWND h, bool client_only, bool clip_children) {
    cairo_region_t* r = cairo_region_create();
    if (!shown(h)) return r;
    Window* self = wnd(h);
    RECT base = client_only ? client_rect_screen(h) : window_rect_screen(h);
    // A minimized window has no client area to show.
    if ((self->style & WS_MINIMIZE) && client_only) return r;
    cairo_rectangle_int_t b{base.left, base.top, std::max(0, static_cast<int>(base.right - base.left)),
                            std::max(0, static_cast<int>(base.bottom - base.top))};
    cairo_region_union_rectangle(r, &b);
    for (HWND cur = h; cur && cur != st().desktop;) {
        Window* w = wnd(cur);
        Window* p = wnd(w->parent);
        if (!p) break;
        // Each level is clipped to its parent's client area, so a grandchild cannot show outside
        // either window above it.
        intersect_rect(r, client_rect_screen(w->parent));
        if (clips_siblings(w)) {
            for (HWND sib : p->children) {
                // Children are listed from the top down, so only siblings before this one can
                // cover it.
                if (sib == cur) break;
                if (shown(sib)) subtract_rect(r, window_rect_screen(sib));
            }
        }
        cur = w->parent;
    }
    if (clip_children) {
        // Direct children are enough, since deeper windows are clipped to them.
        for (HWND c : self->children)
            if (shown(c)) subtract_rect(r, window_rect_screen(c));
    }
    return r;
}

// Puts the child into the parent's list at the place `after` asks for, with the front of the list
// on top. It does not set the child's parent field; SetParent does that itself.
void link_child(HWND parent, HWND child, HWND after) {
    Window* p = wnd(parent);
    Window* c = wnd(child);
    if (!p || !c) return;
    auto& v = p->children;
    // Removed first, so that linking again under the same parent moves the child instead of
    // listing it twice, and so that the places below are counted without it.
    v.erase(std::remove(v.begin(), v.end(), child), v.end());
    bool top_level = parent == st().desktop;
    auto topmost = [](HWND h) {
        Window* w = wnd(h);
        return w && (w->ex_style & WS_EX_TOPMOST);
    };
    // The two topmost markers set or clear the style and then act as HWND_TOP, which uses the
    // changed style to choose the place.
    if (after == HWND_TOPMOST) {
        c->ex_style |= WS_EX_TOPMOST;
        after = HWND_TOP;
    } else if (after == HWND_NOTOPMOST) {
        c->ex_style &= ~WS_EX_TOPMOST;
        after = HWND_TOP;
    }
    size_t pos;
    if (after == HWND_TOP) {
        pos = 0;
        // Ordinary top-level windows stay below the topmost ones.
        if (top_level && !(c->ex_style & WS_EX_TOPMOST))
            while (pos < v.size() && topmost(v[pos]))
                ++pos;
    } else if (after == HWND_BOTTOM) {
        pos = v.size();
        // A topmost window sent to the bottom goes below the other topmost ones but stays above
        // the ordinary windows.
        if (top_level && (c->ex_style & WS_EX_TOPMOST)) {
            pos = 0;
            while (pos < v.size() && topmost(v[pos]))
                ++pos;
        }
    } else {
        auto it = std::find(v.begin(), v.end(), after);
        // Directly below the given sibling: after B in A, B, C is index 2. A handle not in the
        // list puts the child on top.
        pos = it == v.end() ? 0 : static_cast<size_t>(it - v.begin()) + 1;
    }
    v.insert(v.begin() + static_cast<long>(pos), child);
}

// Changes only the parent's list; the child's parent field keeps its old value until the caller
// replaces it.
void unlink_child(HWND parent, HWND child) {
    Window* p = wnd(parent);
    if (!p) return;
    auto& v = p->children;
    v.erase(std::remove(v.begin(), v.end(), child), v.end());
}

// Climbs by parent, whatever the styles, to the window directly under the desktop. The desktop
// itself gives null.
HWND top_level_of(HWND h) {
    Window* w = wnd(h);
    while (w && w->parent && w->parent != st().desktop)
        w = wnd(w->parent);
    return (w && w->hwnd != st().desktop) ? w->hwnd : nullptr;
}

} // namespace win

using namespace win;

BOOL IsWindow(HWND hwnd) {
    return wnd(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    return shown(hwnd);
}

// Looks only at the window's own style; usable also takes disabled parents into account.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = wnd(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

HWND GetParent(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child gets its parent and a popup its owner. Other windows get null, even when they have
    // an owner.
    if (w->style & WS_CHILD) return w->parent == st().desktop ? nullptr : w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = wnd(hwnd);
    if (!w || hwnd == st().desktop) return nullptr;
    switch (flags) {
    case GA_PARENT:
        // Unlike GetParent, this gives the desktop for a top-level window.
        return w->parent;
    case GA_ROOT:
        return top_level_of(hwnd);
    case GA_ROOTOWNER: {
        HWND r = top_level_of(hwnd);
        while (Window* t = wnd(r)) {
            if (!t->owner) break;
            r = t->owner;
        }
        return r;
    }
    default:
        return nullptr;
    }
}

// Returns the old parent, or null on failure. The window keeps its coordinates, now counted from
// the new parent's client area, and its WS_CHILD and WS_POPUP styles are left as they are.
HWND SetParent(HWND child, HWND new_parent) {
    Window* c = wnd(child);
    if (!c || child == st().desktop) return nullptr;
    if (!new_parent) new_parent = st().desktop;
    Window* p = wnd(new_parent);
    // Moving a window under itself or one of its children would close the tree into a loop, and
    // the climbs by parent would not end.
    if (!p || child == new_parent || IsChild(child, new_parent)) return nullptr;
    HWND old = c->parent;
    bool was_shown = shown(child);
    if (was_shown) {
        // Taken before the window is hidden and moved, because the screen rectangle depends on the
        // old parent.
        RECT r = window_rect_screen(child);
        cairo_rectangle_int_t rc{r.left, r.top, r.right - r.left, r.bottom - r.top};
        cairo_region_t* area = cairo_region_create_rectangle(&rc);
        ShowWindow(child, SW_HIDE);
        invalidate_screen_area(area);
        cairo_region_destroy(area);
    }
    // Hiding the window may run code that destroys it, so the earlier pointer is not used after
    // this point.
    Window* cw = wnd(child);
    if (!cw) return nullptr;
    unlink_child(old, child);
    cw->parent = new_parent;
    link_child(new_parent, child, HWND_TOP);
    if (was_shown) ShowWindow(child, SW_SHOWNA);
    return old == st().desktop ? st().desktop : old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    if (cmd == GW_ENABLEDPOPUP) {
        // Searched from the top down, so the highest visible and enabled popup is the one
        // returned.
        for (HWND h : desktop_window()->children) {
            Window* o = wnd(h);
            if (o && o->owner == hwnd && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return h;
        }
        return nullptr;
    }
    Window* p = wnd(w->parent);
    if (!p) return nullptr;
    auto& v = p->children;
    auto it = std::find(v.begin(), v.end(), hwnd);
    if (it == v.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return v.front();
    case GW_HWNDLAST:
        return v.back();
    case GW_HWNDNEXT:
        return (it + 1 == v.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == v.begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = wnd(hwnd ? hwnd : st().desktop);
    return (w && !w->children.empty()) ? w->children.front() : nullptr;
}

HWND GetLastActivePopup(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w) return nullptr;
    // The remembered popup may have been destroyed or hidden since; then the window itself is the
    // answer.
    if (w->last_active_popup && wnd(w->last_active_popup) && shown(w->last_active_popup))
        return w->last_active_popup;
    return hwnd;
}

// Follows only WS_CHILD links: a popup is not a child of its owner, and a window is not its own
// child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = wnd(hwnd);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = wnd(w->parent);
    }
    return FALSE;
}

namespace {

bool enum_tree(HWND parent, WNDENUMPROC fn, LPARAM param) {
    Window* p = wnd(parent);
    if (!p) return true;
    // A copy, because the callback may create, destroy or reorder windows. Those destroyed before
    // their turn are skipped.
    std::vector<HWND> kids = p->children;
    for (HWND c : kids) {
        if (!wnd(c)) continue;
        if (!fn(c, param)) return false;
        // Each window comes before its own children. A false result passes up through all levels
        // and ends the whole walk.
        if (!enum_tree(c, fn, param)) return false;
    }
    return true;
}

bool text_matches(const Window* w, LPCSTR name) {
    return !name || w->text == name;
}

bool class_matches(const Window* w, LPCSTR cls) {
    if (!cls) return true;
    auto c = find_class(cls);
    // When find_class knows no such class, the names are compared without case.
    return c ? w->cls == c : strcasecmp(w->cls->name.c_str(), cls) == 0;
}

} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM param) {
    if (!fn) return FALSE;
    // The result of the walk is dropped, so this returns TRUE even when the callback stopped it;
    // EnumWindows returns FALSE then.
    enum_tree(parent ? parent : st().desktop, fn, param);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM param) {
    Window* d = desktop_window();
    if (!fn || !d) return FALSE;
    std::vector<HWND> tops = d->children;
    for (HWND h : tops)
        if (wnd(h) && !fn(h, param)) return FALSE;
    return TRUE;
}

// Searches only direct children, from the top down, starting below `after`. If `after` is not one
// of them, nothing is found. A null class or window name matches any.
HWND FindWindowEx(HWND parent, HWND after, LPCSTR class_name, LPCSTR window_name) {
    Window* p = wnd(parent ? parent : st().desktop);
    if (!p) return nullptr;
    bool started = after == nullptr;
    for (HWND h : p->children) {
        if (!started) {
            started = h == after;
            continue;
        }
        Window* w = wnd(h);
        if (w && class_matches(w, class_name) && text_matches(w, window_name)) return h;
    }
    return nullptr;
}

HWND FindWindow(LPCSTR class_name, LPCSTR window_name) {
    return FindWindowEx(nullptr, nullptr, class_name, window_name);
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = wnd(dialog);
    if (!d) return nullptr;
    // Only direct children are searched; if several have the id, the highest in the z-order wins.
    for (HWND h : d->children) {
        Window* w = wnd(h);
        if (w && static_cast<int>(w->id) == id) return h;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || !(w->style & WS_CHILD)) return 0;
    return static_cast<int>(w->id);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!wnd(hwnd) || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = window_rect_screen(hwnd);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = wnd(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, std::max<LONG>(0, w->client.right - w->client.left),
                 std::max<LONG>(0, w->client.bottom - w->client.top)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    if (!wnd(hwnd) || !pt) return FALSE;
    POINT o = client_origin(hwnd);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    if (!wnd(hwnd) || !pt) return FALSE;
    POINT o = client_origin(hwnd);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null window stands for the screen. Returns the shift with dx in the low word and dy in the
// high word: from a client area at 100,50 to the screen, the words are 100 and 50.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a = from ? client_origin(from) : POINT{0, 0};
    POINT b = to ? client_origin(to) : POINT{0, 0};
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

HWND WindowFromPoint(POINT pt) {
    LRESULT hit;
    return hit_window(pt, &hit);
}

// The point is in the parent's client coordinates. Outside the client area the result is null;
// inside, it is the topmost direct child there that the flags do not skip, or else the parent
// itself.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = wnd(parent);
    if (!p) return nullptr;
    RECT cr;
    GetClientRect(parent, &cr);
    if (!PtInRect(&cr, pt)) return nullptr;
    POINT screen = pt;
    ClientToScreen(parent, &screen);
    for (HWND h : p->children) {
        Window* w = wnd(h);
        if (!w) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (w->ex_style & WS_EX_TRANSPARENT)) continue;
        RECT r = window_rect_screen(h);
        if (PtInRect(&r, screen)) return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}
