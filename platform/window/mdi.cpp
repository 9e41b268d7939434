// The MDI client window and its children: creation and numbering, activation (WM_MDIACTIVATE to the child
// losing and the child gaining it, in that order), maximising with the merge into the frame's menu bar and
// title, the window menu list, cascading and tiling, the scroll bars of a client made with WS_HSCROLL or
// WS_VSCROLL, and the default frame and child procedures.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/gdi/rect.h"
#include "platform/window/mdi.h"
#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"
#include "platform/window/scroll_steps.h"

namespace win {

namespace {

// Each MDI client window has an MdiClient record in a map, and the three window procedures work on
// it. client_proc carries out the WM_MDI requests, DefMDIChildProc reports a child's focus, size,
// text and visibility changes back to the client, and DefFrameProc passes on focus, size and
// window menu commands. Most paths meet in activate_child, and then in merge or list_children to
// bring the frame's bar, title and window menu up to date. Messages sent on the way can run
// program code that destroys windows, so the record is looked up again with client_of after many
// of them.
constexpr char kClientClass[] = "MDICLIENT";
constexpr int kListedChildren = 9; // the window menu lists the first nine

// State of one client window, stored on its WM_CREATE and erased on its WM_NCDESTROY.
struct MdiClient {
    HWND frame = nullptr;
    HMENU window_menu = nullptr;
    // The child at index i of `children` has the id first_id + i. create_child assigns it,
    // mdi_child_destroyed renumbers after a gap, and DefFrameProc turns a command id back into an
    // index.
    UINT first_id = 0;
    std::vector<HWND> children; // in creation order
    HWND active = nullptr;
    // The maximised child whose system menu and buttons are in `merged_bar`, and the frame's own title.
    HWND merged = nullptr;
    // Stays null while `merged` is set if the frame has no menu bar or the child no system menu;
    // then just the title is merged.
    HMENU merged_bar = nullptr;
    // Kept apart because the frame's window text is overwritten with the combined title.
    std::string frame_title;
    // Set on WM_DESTROY, so that children going down with the client don't hand on the activation
    // or rebuild the menu.
    bool closing = false;
    // Made with WS_HSCROLL or WS_VSCROLL: the bars show while a child lies partly outside the client area.
    bool scrollable = false;
    bool scrolling = false; // the children are being moved by a scroll; their moves change no bar
};

// Map entries don't move when others are added or removed, so a pointer from client_of holds until
// its own client is erased.
std::map<HWND, MdiClient>& clients() {
    static std::map<HWND, MdiClient> m;
    return m;
}

// Null for a window that is not a living MDI client; callers use this to fall back to the default
// handling.
MdiClient* client_of(HWND client) {
    auto it = clients().find(client);
    if (it == clients().end() || !IsWindow(client)) return nullptr;
    return &it->second;
}

// Tests the window's own style bit, so a child counts as visible even while its frame is hidden.
bool visible(HWND h) {
    return (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Sets the text without a WM_SETTEXT. DefFrameProc would take that message as a new title of the
// frame's own and store the combined title in frame_title.
void set_text_direct(HWND h, const std::string& text) {
    if (Window* w = wnd(h)) {
        w->text = text;
        // WS_CAPTION is made of two style bits, so both must be present; a window with just a
        // border has one of them.
        if ((w->style & WS_CAPTION) == WS_CAPTION) paint_non_client(h);
    }
}

std::string text_of(HWND h) {
    Window* w = wnd(h);
    return w ? w->text : std::string();
}

// The frame's title while a child is maximised: "Frame - [Child]".
void show_merged_title(MdiClient& m) {
    // "Editor" with the child "a.txt" becomes "Editor - [a.txt]"; a child without text leaves
    // "Editor" alone.
    if (!m.merged) return;
    std::string child = text_of(m.merged);
    set_text_direct(m.frame, child.empty() ? m.frame_title : m.frame_title + " - [" + child + "]");
}

// Takes the maximised child's items out of the bar they were put in.
void unmerge(MdiClient& m) {
    if (!m.merged) return;
    HWND child = m.merged;
    Window* cw = wnd(child);
    HMENU sys = cw ? cw->sys_menu : nullptr;
    if (Menu* bar = menu_of(m.merged_bar)) {
        // Walks backwards so that erasing an item doesn't shift those still to be checked. The
        // system menu is recognised by its popup handle, the caption buttons by their target.
        for (size_t i = bar->items.size(); i-- > 0;) {
            const MenuItem& it = bar->items[i];
            if ((sys && it.popup == sys) || it.target == child)
                bar->items.erase(bar->items.begin() + static_cast<long>(i));
        }
        // A bar that has already been replaced on the frame needs no redraw.
        if (GetMenu(m.frame) == m.merged_bar) DrawMenuBar(m.frame);
    }
    m.merged = nullptr;
    m.merged_bar = nullptr;
    set_text_direct(m.frame, m.frame_title);
}

// Puts the maximised child's system menu first on the frame's bar and its caption buttons at the bar's right.
void merge(MdiClient& m, HWND child) {
    // Already merged into the bar the frame has now. Without this test, each further WM_SIZE of a
    // maximised child would rebuild the items.
    if (m.merged == child && GetMenu(m.frame) == m.merged_bar) return;
    // Must come before the title is read: it puts the frame's own title back, otherwise
    // frame_title would pick up the previous child's name.
    unmerge(m);
    m.frame_title = text_of(m.frame);
    m.merged = child;
    show_merged_title(m);
    HMENU bar = GetMenu(m.frame);
    HMENU sys = system_menu_of(child);
    if (!menu_of(bar) || !sys) return;
    m.merged_bar = bar;
    // Position 0 matters: DefFrameProc answers Alt+- by telling the menu to run item 0.
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(sys),
               reinterpret_cast<LPCSTR>(HBMMENU_SYSTEM));
    DWORD style = static_cast<DWORD>(GetWindowLong(child, GWL_STYLE));
    struct Button {
        bool shown;
        UINT cmd;
        HBITMAP picture;
    };
    const Button buttons[] = {
        {(style & WS_MINIMIZEBOX) != 0, static_cast<UINT>(SC_MINIMIZE), HBMMENU_MBAR_MINIMIZE},
        {true, static_cast<UINT>(SC_RESTORE), HBMMENU_MBAR_RESTORE},
        {true, static_cast<UINT>(SC_CLOSE), HBMMENU_MBAR_CLOSE}};
    for (const Button& b : buttons) {
        if (!b.shown) continue;
        AppendMenu(bar, MF_BITMAP | MF_RIGHTJUSTIFY, b.cmd, reinterpret_cast<LPCSTR>(b.picture));
        // The buttons have no popup, so this target is what unmerge later finds them by.
        menu_of(bar)->items.back().target = child;
    }
    DrawMenuBar(m.frame);
}

// Lists the visible children in the window menu after a separator, the active one checked.
void list_children(MdiClient& m) {
    HMENU wm = m.window_menu;
    Menu* menu = menu_of(wm);
    if (!menu) return;
    // Entries put here earlier are known by their id range; submenus are skipped whatever their
    // id.
    auto ours = [&](const MenuItem& it) {
        return !it.popup && it.id >= m.first_id && it.id < m.first_id + kListedChildren;
    };
    // The loop runs downwards, so `first` ends at the topmost of the removed entries.
    size_t first = menu->items.size();
    for (size_t i = menu->items.size(); i-- > 0;)
        if (ours(menu->items[i])) {
            menu->items.erase(menu->items.begin() + static_cast<long>(i));
            first = i;
        }
    // The old separator goes as well, because the loop below adds a new one in front of the first
    // child it lists.
    if (first > 0 && first <= menu->items.size() && (menu->items[first - 1].flags & MF_SEPARATOR))
        menu->items.erase(menu->items.begin() + static_cast<long>(first - 1));
    int n = 0;
    for (HWND c : m.children) {
        if (!visible(c) || n >= kListedChildren) continue;
        if (n == 0) AppendMenu(wm, MF_SEPARATOR, 0, nullptr);
        // The number shown counts listed children, while the id follows the position in
        // `children`. If the first of two children is hidden, the second is listed as 1 but keeps
        // the id first_id + 1.
        std::string text = "&" + std::to_string(n + 1) + " " + text_of(c);
        AppendMenu(wm, MF_STRING | (c == m.active ? MF_CHECKED : 0), static_cast<UINT>(GetDlgCtrlID(c)),
                   text.c_str());
        ++n;
    }
}

// A child's caption looks active only while its frame is the active window too.
void paint_caption_state(MdiClient& m, HWND child, bool active) {
    bool frame_active = GetActiveWindow() == m.frame;
    if (IsWindow(child)) SendMessage(child, WM_NCACTIVATE, active && frame_active, 0);
}

// Moves the activation to `child`, or to none when it is null. The order is: record the change,
// tell the old child, raise and show the new one, tell it, give it the focus, and relist the
// window menu.
void activate_child(HWND client, HWND child) {
    MdiClient* m = client_of(client);
    if (!m || (child && GetParent(child) != client)) return;
    // Already active: at most the focus is brought back, and only if the frame is active and the
    // focus is not already inside the child. Nested calls caused by the messages below also end
    // here.
    if (child == m->active) {
        HWND f = GetFocus();
        if (child && GetActiveWindow() == m->frame && f != child && !IsChild(child, f)) SetFocus(child);
        return;
    }
    HWND old = m->active;
    // Read before any message is sent, since the handlers could change the old child's state.
    bool hand_on_maximised = old && IsZoomed(old) && child;
    // Set before the messages go out, so that a WM_SETFOCUS reaching DefMDIChildProc meanwhile
    // finds the child already active.
    m->active = child;
    if (old) {
        paint_caption_state(*m, old, false);
        // Both children get the same pair, the loser in wParam and the gainer in lParam; each
        // compares them with its own handle to know which it is.
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (!(m = client_of(client))) return;
    if (child && IsWindow(child)) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (hand_on_maximised) {
            // The new child is maximised before the old one is restored. Its WM_SIZE moves the
            // merge over, so the old child's WM_SIZE finds itself no longer merged and leaves the
            // bar alone.
            ShowWindow(child, SW_SHOWMAXIMIZED);
            if (IsWindow(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
        }
        paint_caption_state(*m, child, true);
        SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        if (IsWindow(child) && GetActiveWindow() == m->frame) SetFocus(child);
    }
    if ((m = client_of(client))) list_children(*m);
}

// The visible children in z-order, topmost first.
std::vector<HWND> visible_in_z_order(HWND client) {
    // Windows that aren't in `children`, such as a control a program puts directly on the client,
    // are passed over.
    std::vector<HWND> out;
    for (HWND c = GetWindow(client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        MdiClient* m = client_of(client);
        if (m && std::find(m->children.begin(), m->children.end(), c) != m->children.end() && visible(c))
            out.push_back(c);
    }
    return out;
}

// With A, B, C from top to bottom, next activates B and sends A to the bottom, giving B, C, A.
// Previous then raises the bottom window A, which restores A, B, C. Fewer than two visible
// children leave nothing to do.
void activate_next(HWND client, HWND from, bool previous) {
    std::vector<HWND> z = visible_in_z_order(client);
    if (z.size() < 2) return;
    if (!from) from = z.front();
    if (previous) {
        activate_child(client, z.back());
    } else {
        auto it = std::find(z.begin(), z.end(), from);
        // A window at the bottom, or one not in the list, wraps round to the topmost.
        HWND next = (it == z.end() || it + 1 == z.end()) ? z.front() : *(it + 1);
        activate_child(client, next);
        if (IsWindow(from))
            SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// After the active child went away or was hidden: the topmost visible one takes over (maximised when the old
// one was).
void replace_active(HWND client, HWND leaving, bool was_maximised) {
    MdiClient* m = client_of(client);
    if (!m || m->active != leaving) return;
    // Cleared first, so activate_child sees no old child and sends the leaving one no messages. It
    // then can't pass on the maximised state either, which is why the caller supplies
    // was_maximised.
    m->active = nullptr;
    std::vector<HWND> z = visible_in_z_order(client);
    // A child being hidden may still carry its visible style here and must not be chosen as its
    // own successor.
    z.erase(std::remove(z.begin(), z.end(), leaving), z.end());
    if (z.empty()) {
        SetFocus(client);
        return;
    }
    activate_child(client, z.front());
    if (was_maximised && IsWindow(z.front())) ShowWindow(z.front(), SW_SHOWMAXIMIZED);
}

// Cascading and tiling set sizes of their own, so a maximised active child is restored first; its
// WM_SIZE also takes it out of the frame's bar.
void restore_maximised(MdiClient& m) {
    if (m.active && IsZoomed(m.active)) ShowWindow(m.active, SW_SHOWNORMAL);
}

void cascade(HWND client) {
    MdiClient* m = client_of(client);
    if (!m) return;
    restore_maximised(*m);
    std::vector<HWND> z = visible_in_z_order(client);
    std::vector<HWND> order;
    for (HWND c : z)
        if (!IsIconic(c)) order.push_back(c);
    std::reverse(order.begin(), order.end()); // the bottom one first, the active one last and on top
    RECT r;
    GetClientRect(client, &r);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int n = static_cast<int>(order.size());
    // Shrinks the windows so that the last one still fits, but not below two thirds. With a width
    // of 900 and a step of 25, four windows get max(600, 825) = 825 and twenty get max(600, 425) =
    // 600.
    int w = std::max(r.right * 2 / 3, r.right - (n - 1) * step),
        h = std::max(r.bottom * 2 / 3, r.bottom - (n - 1) * step);
    for (int i = 0; i < n; ++i)
        SetWindowPos(order[static_cast<size_t>(i)], HWND_TOP, i * step, i * step, w, h, SWP_NOACTIVATE);
}

// Minimised children are left out, and disabled ones too when `how` asks for it. Rows are used
// with MDITILE_HORIZONTAL, columns otherwise.
void tile(HWND client, WPARAM how) {
    MdiClient* m = client_of(client);
    if (!m) return;
    restore_maximised(*m);
    std::vector<HWND> tiles;
    for (HWND c : visible_in_z_order(client))
        if (!IsIconic(c) && (!(how & MDITILE_SKIPDISABLED) || IsWindowEnabled(c))) tiles.push_back(c);
    if (tiles.empty()) return;
    RECT r;
    GetClientRect(client, &r);
    int n = static_cast<int>(tiles.size());
    // Columns side by side (vertical tiling) or rows one under another (horizontal); more than three windows
    // make a grid, the last column or row taking what is left.
    int lines = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    int placed = 0;
    for (int line = 0; line < lines; ++line) {
        // Shares what is left among the lines that are left. Five windows make three lines,
        // holding 5/3 = 1, then 4/2 = 2, then 2/1 = 2.
        int in_line = (n - placed) / (lines - line);
        for (int k = 0; k < in_line; ++k) {
            RECT cell;
            if (horizontal) {
                // Each edge comes from the line number and not from a rounded height, so
                // neighbours share it exactly: a height of 100 in three rows is cut at 0, 33, 66
                // and 100.
                int top = r.bottom * line / lines, bottom = r.bottom * (line + 1) / lines;
                cell = RECT{r.right * k / in_line, top, r.right * (k + 1) / in_line, bottom};
            } else {
                int left = r.right * line / lines, right = r.right * (line + 1) / lines;
                cell = RECT{left, r.bottom * k / in_line, right, r.bottom * (k + 1) / in_line};
            }
            SetWindowPos(tiles[static_cast<size_t>(placed++)], nullptr, cell.left, cell.top,
                         cell.right - cell.left, cell.bottom - cell.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Lines up minimised children from the bottom left corner, row above row.
void arrange_icons(HWND client) {
    RECT r;
    GetClientRect(client, &r);
    int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
    int x = 0, y = r.bottom - cy;
    for (HWND c : visible_in_z_order(client)) {
        if (!IsIconic(c)) continue;
        SetWindowPos(c, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        x += cx;
        // Starts a new row when another icon would not fit: at a width of 500 and icons of 160, x
        // runs 0, 160, 320 and then wraps, as 480 + 160 exceeds 500.
        if (x + cx > r.right) {
            x = 0;
            y -= cy;
        }
    }
}

HWND create_child(HWND client, const MDICREATESTRUCT* mc) {
    MdiClient* m = client_of(client);
    if (!m || !mc) return nullptr;
    DWORD style = mc->style;
    if (GetWindowLong(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES) {
        style |= WS_CHILD;
    } else {
        // Without MDIS_ALLCHILDSTYLES only these few bits of the requested style are honoured, and
        // the usual child frame and buttons are added.
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE | WS_DISABLED)) |
                WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME |
                WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    }
    // A new child joins a maximised one maximised.
    if (m->active && IsZoomed(m->active) && (style & WS_VISIBLE)) style |= WS_MAXIMIZE;
    RECT r;
    GetClientRect(client, &r);
    int x = mc->x, y = mc->y, cx = mc->cx, cy = mc->cy;
    if (x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        // Default positions step down and right and start over after eight: the child created when
        // eight exist lands at 0, 0 again. A default x also overrides y.
        int k = static_cast<int>(m->children.size()) % 8;
        x = y = k * step;
    }
    // A default width replaces the height as well, whatever cy holds.
    if (cx == CW_USEDEFAULT) {
        cx = r.right * 3 / 4;
        cy = r.bottom * 3 / 4;
    }
    // The id matches the index the child gets when mdi_child_created appends it to the list.
    UINT id = m->first_id + static_cast<UINT>(m->children.size());
    return CreateWindowEx(WS_EX_MDICHILD, mc->szClass, mc->szTitle, style, x, y, cx, cy, client,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                          static_cast<HINSTANCE>(mc->hOwner), const_cast<MDICREATESTRUCT*>(mc));
}

// Either handle may be null to leave that menu as it is. Returns the bar the frame had before.
LRESULT set_menu(HWND client, WPARAM frame_menu, LPARAM window_menu) {
    MdiClient* m = client_of(client);
    if (!m) return 0;
    HMENU old = GetMenu(m->frame);
    HMENU bar = reinterpret_cast<HMENU>(frame_menu), list = reinterpret_cast<HMENU>(window_menu);
    // Remembered here because unmerge clears it; the child's items leave the old bar before the
    // swap and are then put into the new one.
    HWND maximised = m->merged;
    if (bar && bar != old) {
        unmerge(*m);
        if (Window* fw = wnd(m->frame)) fw->id = reinterpret_cast<LONG_PTR>(bar);
        if (maximised) merge(*m, maximised);
    }
    if (list && list != m->window_menu) {
        // With the list emptied for one call, list_children strips its entries and adds none.
        // window_menu may change only after that, or the old menu would keep them.
        std::vector<HWND> keep;
        keep.swap(m->children); // the old menu loses its entries
        list_children(*m);
        keep.swap(m->children);
        m->window_menu = list;
        list_children(*m);
    }
    return reinterpret_cast<LRESULT>(old);
}

// The client area the bars are decided for: without the bars, so that showing one does not change the
// decision.
RECT area_without_bars(HWND client) {
    RECT area;
    GetClientRect(client, &area);
    const DWORD style = static_cast<DWORD>(GetWindowLong(client, GWL_STYLE));
    if (style & WS_VSCROLL) area.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) area.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return area;
}

// One bar: its range runs from the farthest child on one side to the farthest on the other (from 0), the
// page is the client's length and the position is where the client's edge lies in that range.
void set_bar(HWND client, int bar, LONG low, LONG high, LONG area_low, LONG area_high) {
    // For a client from 0 to 400 and children reaching from -50 to 500, the range is 0 to 549, the
    // page 400 and the position 50. The maximum is inclusive, hence the - 1.
    const bool needed = low < area_low || high > area_high;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = needed ? high - low - 1 : 0;
    si.nPage = needed ? static_cast<UINT>(area_high - area_low) : 0;
    si.nPos = needed ? area_low - low : 0;
    SetScrollInfo(client, bar, &si, TRUE);
    ShowScrollBar(client, bar, needed);
}

void update_scroll_bars(HWND client) {
    MdiClient* m = client_of(client);
    // scroll_children moves the children one by one, and each move comes back here through
    // WM_WINDOWPOSCHANGED; the flag holds off the update until all have moved.
    if (!m || !m->scrollable || m->closing || m->scrolling) return;
    const RECT area = area_without_bars(client);
    // Starting from the client area keeps the range from being smaller than what is already in
    // view.
    RECT box = area;
    // A maximised child fills the client: nothing to scroll to.
    if (!(m->active && IsZoomed(m->active))) {
        for (HWND c : m->children) {
            if (!visible(c)) continue;
            RECT r;
            GetWindowRect(c, &r);
            // Window rectangles are in screen coordinates and the area is in client coordinates;
            // both corners are converted.
            MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
            UnionRect(&box, &box, &r);
        }
    }
    set_bar(client, SB_HORZ, box.left, box.right, area.left, area.right);
    set_bar(client, SB_VERT, box.top, box.bottom, area.top, area.bottom);
}

// A scroll moves every child the other way, then the bars follow what is left outside.
void scroll_children(HWND client, int bar, WPARAM wp) {
    MdiClient* m = client_of(client);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    // A page of 0 is what set_bar stores for a bar that isn't needed, so there is nothing to
    // scroll.
    if (!m || !m->scrollable || !GetScrollInfo(client, bar, &si) || si.nPage == 0) return;
    const int page = static_cast<int>(si.nPage);
    // The highest position that still fills the page: a range to 549 with a page of 400 gives 549
    // + 1 - 400 = 150.
    const int bottom = std::max(0, si.nMax + 1 - page);
    const int line = GetSystemMetrics(SM_CYCAPTION);
    int target = si.nPos;
    if (!scroll_target(wp, {si.nPos, line, page, bottom}, &target)) return;
    const int delta = std::clamp(target, 0, bottom) - si.nPos;
    if (delta == 0) return;
    m->scrolling = true;
    for (HWND c : m->children) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
        const int dx = bar == SB_HORZ ? -delta : 0, dy = bar == SB_VERT ? -delta : 0;
        SetWindowPos(c, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Looked up again because moving the children sends messages that could have destroyed the
    // client.
    if ((m = client_of(client))) m->scrolling = false;
    InvalidateRect(client, nullptr, TRUE);
    // After scrolling from 50 to 150, children that spanned -50 to 500 span -150 to 400, so the
    // recomputed position is 150, in step with the scroll.
    update_scroll_bars(client);
}

LRESULT client_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
        MdiClient m;
        m.frame = GetParent(h);
        // Without a CLIENTCREATESTRUCT the client has no window menu and child ids start at 0.
        if (cs && cs->lpCreateParams) {
            auto* cc = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            m.window_menu = cc->hWindowMenu;
            m.first_id = cc->idFirstChild;
        }
        m.scrollable = cs && (cs->style & (WS_HSCROLL | WS_VSCROLL));
        clients()[h] = m;
        // The bars start hidden. `scrollable` remembers that they were asked for, since
        // area_without_bars takes the style bits to mean that a bar is showing.
        if (m.scrollable) ShowScrollBar(h, SB_BOTH, FALSE);
        return 0;
    }
    case WM_HSCROLL:
        scroll_children(h, SB_HORZ, wp);
        return 0;
    case WM_VSCROLL:
        scroll_children(h, SB_VERT, wp);
        return 0;
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(create_child(h, reinterpret_cast<const MDICREATESTRUCT*>(lp)));
    case WM_MDIDESTROY:
        // Only a window inside this client is destroyed; another handle is ignored.
        if (MdiClient* m = client_of(h); m && IsChild(h, reinterpret_cast<HWND>(wp)))
            DestroyWindow(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_MDIACTIVATE:
        activate_child(h, reinterpret_cast<HWND>(wp));
        return 0;
    case WM_MDIGETACTIVE: {
        MdiClient* m = client_of(h);
        HWND a = m ? m->active : nullptr;
        // lParam may point to a BOOL that receives whether the active child is maximised.
        if (lp) *reinterpret_cast<BOOL*>(lp) = a && IsZoomed(a);
        return reinterpret_cast<LRESULT>(a);
    }
    case WM_MDIMAXIMIZE:
        if (IsChild(h, reinterpret_cast<HWND>(wp))) {
            // Activated first, so the child's WM_SIZE finds it active and merges it at once.
            activate_child(h, reinterpret_cast<HWND>(wp));
            ShowWindow(reinterpret_cast<HWND>(wp), SW_SHOWMAXIMIZED);
        }
        return 0;
    case WM_MDIRESTORE:
        if (IsChild(h, reinterpret_cast<HWND>(wp))) ShowWindow(reinterpret_cast<HWND>(wp), SW_RESTORE);
        return 0;
    case WM_MDINEXT:
        activate_next(h, reinterpret_cast<HWND>(wp), lp != 0);
        return 0;
    case WM_MDICASCADE:
        cascade(h);
        return TRUE;
    case WM_MDITILE:
        tile(h, wp);
        return TRUE;
    case WM_MDIICONARRANGE:
        arrange_icons(h);
        return 0;
    case WM_MDISETMENU:
        return set_menu(h, wp, lp);
    case WM_MDIREFRESHMENU: {
        MdiClient* m = client_of(h);
        if (!m) return 0;
        list_children(*m);
        // merge returns at once if the child is already in the current bar, so this acts after the
        // frame has been given another one.
        if (m->active && IsZoomed(m->active)) merge(*m, m->active);
        return reinterpret_cast<LRESULT>(GetMenu(m->frame));
    }
    case WM_SETFOCUS:
        // The client passes the focus on to its active child and keeps it only while there is
        // none.
        if (MdiClient* m = client_of(h); m && m->active) SetFocus(m->active);
        return 0;
    case WM_SIZE: {
        // Showing the child maximised again makes it take up the client's new size.
        if (MdiClient* m = client_of(h); m && m->active && IsZoomed(m->active))
            ShowWindow(m->active, SW_SHOWMAXIMIZED);
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        update_scroll_bars(h);
        return r;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY comes after the children have been destroyed, so the record is still there
        // for their clean-up; WM_DESTROY comes before it and sets `closing`.
        clients().erase(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_DESTROY:
        if (MdiClient* m = client_of(h)) m->closing = true;
        return DefWindowProc(h, msg, wp, lp);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace

void register_mdi_client_class() {
    WNDCLASS wc{};
    wc.lpfnWndProc = client_proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour is given as a brush by its index plus one, because 0 would mean no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = kClientClass;
    RegisterClass(&wc);
}

void mdi_child_created(HWND child) {
    HWND client = GetParent(child);
    MdiClient* m = client_of(client);
    if (!m) return;
    // The child must be in the list before it is activated, since the window menu is built from
    // it.
    m->children.push_back(child);
    if (visible(child)) activate_child(client, child);
    if ((m = client_of(client))) list_children(*m);
}

void mdi_child_destroyed(HWND child) {
    HWND client = GetParent(child);
    MdiClient* m = client_of(client);
    if (!m) return;
    // Read at the start, for replace_active to pass the maximised state to the successor.
    bool was_maximised = IsZoomed(child);
    if (m->merged == child) unmerge(*m);
    m->children.erase(std::remove(m->children.begin(), m->children.end(), child), m->children.end());
    if (m->closing) {
        if (m->active == child) m->active = nullptr;
        return;
    }
    // The children after it move up a number.
    for (size_t i = 0; i < m->children.size(); ++i)
        SetWindowLongPtr(m->children[i], GWLP_ID, static_cast<LONG_PTR>(m->first_id + i));
    // Comes after the renumbering, because activating the successor rebuilds the window menu from
    // the children's ids.
    replace_active(client, child, was_maximised);
    if ((m = client_of(client))) list_children(*m);
    update_scroll_bars(client);
}

} // namespace win

using namespace win;

HWND CreateMDIWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND client, HINSTANCE instance, LPARAM param) {
    MDICREATESTRUCT mc{class_name, title, instance, x, y, width, height, style, param};
    // SendMessage returns after the child has been created, so the structure on the stack lives
    // long enough.
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
    MdiClient* m = client_of(client);
    if (!m) return DefWindowProc(frame, msg, wp, lp);
    switch (msg) {
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        // The id first_id + 2 picks children[2]. The test covers the whole list, not just the nine
        // children the menu shows.
        if (id >= m->first_id && id < m->first_id + m->children.size()) {
            HWND c = m->children[id - m->first_id];
            activate_child(client, c);
            if (IsWindow(c) && IsIconic(c)) ShowWindow(c, SW_RESTORE);
            return 0;
        }
        break;
    }
    case WM_NCACTIVATE:
        // The active child's caption follows the frame's; the frame's own caption is then handled
        // by the default.
        if (m->active) SendMessage(m->active, WM_NCACTIVATE, wp, 0);
        break;
    case WM_SETFOCUS:
        SetFocus(client);
        return 0;
    case WM_SIZE:
        // The client fills the whole frame. A frame that needs room for a toolbar must size the
        // client itself and not pass WM_SIZE on.
        MoveWindow(client, 0, 0, LOWORD(static_cast<DWORD>(lp)), HIWORD(static_cast<DWORD>(lp)), TRUE);
        return 0;
    case WM_SETTEXT:
        // While a child is merged, the new text becomes the frame's own title and the combined one
        // is built from it. A null pointer counts as empty text.
        if (m->merged) {
            m->frame_title = lp ? reinterpret_cast<LPCSTR>(lp) : "";
            show_merged_title(*m);
            return TRUE;
        }
        break;
    case WM_MENUCHAR:
        // Alt+- opens the active child's system menu: the bar's first item when the child is maximised.
        if (LOWORD(wp) == '-' && m->active) {
            if (m->merged == m->active) return MAKELONG(0, MNC_EXECUTE);
            // Posted, not sent, so the child's menu opens after the frame's menu handling has been
            // told to close.
            PostMessage(m->active, WM_SYSCOMMAND, SC_KEYMENU, '-');
            return MAKELONG(0, MNC_CLOSE);
        }
        break;
    default:
        break;
    }
    return DefWindowProc(frame, msg, wp, lp);
}

// Default handling for a child. Where its parent is not an MDI client, it is DefWindowProc alone.
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
    HWND client = GetParent(child);
    MdiClient* m = client_of(client);
    if (!m) return DefWindowProc(child, msg, wp, lp);
    switch (msg) {
    case WM_CHILDACTIVATE:
        if (visible(child)) activate_child(client, child);
        return 0;
    case WM_SETFOCUS:
        if (m->active != child) activate_child(client, child);
        return 0;
    case WM_MOUSEACTIVATE:
        if (m->active != child) activate_child(client, child);
        return DefWindowProc(child, msg, wp, lp);
    case WM_GETMINMAXINFO: {
        // Maximised, the frame and caption go past the client's edges.
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
        RECT r, in;
        GetClientRect(client, &r);
        Window* w = wnd(child);
        frame_insets(w->style, w->ex_style, false, &in);
        // With insets of 4 left, right and bottom and 24 at the top, a 600 by 400 client gives the
        // position -4, -24 and the size 608 by 428, so the child's inside exactly covers the
        // client.
        mmi->ptMaxPosition = POINT{-in.left, -in.top};
        mmi->ptMaxSize = POINT{r.right + in.left + in.right, r.bottom + in.top + in.bottom};
        return 0;
    }
    case WM_SIZE:
        if (wp == SIZE_MAXIMIZED) {
            if (m->active != child) activate_child(client, child);
            // The activation may have run program code, so the record and the active child are
            // checked again before merging.
            if ((m = client_of(client)) && m->active == child) merge(*m, child);
        } else if (m->merged == child) {
            unmerge(*m);
        }
        return DefWindowProc(child, msg, wp, lp);
    case WM_SHOWWINDOW:
        // wParam is 0 when the child is being hidden; if it was the active one, the next visible
        // child takes over.
        if (!wp) replace_active(client, child, IsZoomed(child));
        return DefWindowProc(child, msg, wp, lp);
    case WM_WINDOWPOSCHANGED: {
        LRESULT r = DefWindowProc(child, msg, wp, lp);
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        // Showing or hiding changes which children the window menu lists; plain moves affect just
        // the scroll bars.
        if (pos && (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && (m = client_of(client)))
            list_children(*m);
        update_scroll_bars(client);
        return r;
    }
    case WM_SETTEXT: {
        // The default runs first so that the menu and the frame's title are built from the new
        // text.
        LRESULT r = DefWindowProc(child, msg, wp, lp);
        if ((m = client_of(client))) {
            list_children(*m);
            if (m->merged == child) show_merged_title(*m);
        }
        return r;
    }
    case WM_CLOSE:
        SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        return 0;
    case WM_MENUCHAR:
        return SendMessage(m->frame, msg, wp, lp);
    case WM_SYSCHAR:
        if (wp == '-') {
            SendMessage(child, WM_SYSCOMMAND, SC_KEYMENU, '-');
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used internally by the system and must be
        // masked off before comparing.
        switch (wp & 0xFFF0) {
        case SC_NEXTWINDOW:
            SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 1);
            return 0;
        case SC_KEYMENU:
            // A child that isn't merged opens its own system menu, as Alt+Space would. For a
            // merged one that menu sits on the frame's bar, so the frame gets the command.
            if (lp == '-' && m->merged != child) {
                track_menu_bar_key(child, ' ');
                return 0;
            }
            return SendMessage(m->frame, msg, wp, lp);
        default:
            break;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(child, msg, wp, lp);
}

// Meant for the message loop ahead of TranslateMessage and DispatchMessage: TRUE means the key was
// used up and must go no further.
BOOL TranslateMDISysAccel(HWND client, LPMSG msg) {
    MdiClient* m = client_of(client);
    if (!m || !msg || !m->active || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // Ctrl must be held and Alt must not, which leaves Alt+F4 and Ctrl+Alt combinations to others.
    if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    WPARAM cmd;
    switch (msg->wParam) {
    case VK_F4:
        cmd = SC_CLOSE;
        break;
    case VK_F6:
    case VK_TAB:
        cmd = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
        break;
    default:
        return FALSE;
    }
    // A disabled child takes no commands, so the key goes on as an ordinary one.
    if (!IsWindowEnabled(m->active)) return FALSE;
    // DefMDIChildProc turns the next and previous commands into WM_MDINEXT for the client;
    // SC_CLOSE goes on to DefWindowProc.
    SendMessage(m->active, WM_SYSCOMMAND, cmd, MAKELPARAM(static_cast<WORD>(msg->wParam), 0));
    return TRUE;
}
