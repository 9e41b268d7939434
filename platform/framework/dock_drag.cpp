// Docking and floating: the frame's dock bars, the small frames of floating bars, and the drag between them.
#include <algorithm>
#include <functional>

#include "platform/framework/control_bar.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/message_map.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
ON_WM_CLOSE()
ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
END_MESSAGE_MAP()

namespace {

// The sides in the order their dock bars are made and looked at.
struct DockSide {
    DWORD align;
    UINT id;
};
// The order also sets priority: when a bar is docked without a named dock bar, or a drag outline
// touches two zones at once, the earlier entry wins, so the top goes before the left.
constexpr DockSide kSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// How far into the client area an empty side still takes a bar dragged over it.
constexpr int kDockZone = 12;

// These two styles create the small frame and also size the drag outline in FloatFrameSize, so the
// outline only matches the window that follows while both use the same values.
constexpr DWORD kMiniStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kMiniExStyle = WS_EX_TOOLWINDOW;

// Takes a side or an orientation: top and bottom count as horizontal, and anything without those
// bits, zero included, counts as vertical.
bool horizontal_style(DWORD style) {
    return (style & CBRS_ORIENT_HORZ) != 0;
}

// The outline of a drag, drawn by inverting the screen (drawn twice, it is gone).
void invert_outline(const CRect& r, bool thick) {
    if (r.IsRectEmpty()) return;
    HDC dc = ::GetDC(nullptr);
    if (!dc) return;
    // A floating outline is 3 pixels thick, a docked one 1. The side strips leave out the corners,
    // which the top and bottom strips have already inverted; a second inversion would restore
    // them. A 100 by 50 outline at thickness 3 gets side strips 44 high.
    int t = thick ? 3 : 1;
    ::PatBlt(dc, r.left, r.top, r.Width(), t, DSTINVERT);
    ::PatBlt(dc, r.left, r.bottom - t, r.Width(), t, DSTINVERT);
    ::PatBlt(dc, r.left, r.top + t, t, r.Height() - 2 * t, DSTINVERT);
    ::PatBlt(dc, r.right - t, r.top + t, t, r.Height() - 2 * t, DSTINVERT);
    ::ReleaseDC(nullptr, dc);
}

// Carries the owner to look for and the matches through the single LPARAM that EnumWindows passes
// on.
struct FloatingSearch {
    HWND frame;
    std::vector<CMiniDockFrameWnd*> found;
};

BOOL collect_floating(HWND h, LPARAM param) {
    auto* search = reinterpret_cast<FloatingSearch*>(param);
    // Dialogs and other popups can have the same owner, so the class is checked as well as the
    // ownership.
    if (::GetWindow(h, GW_OWNER) == search->frame)
        if (auto* mini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(h)))
            search->found.push_back(mini);
    // TRUE keeps the enumeration going; a frame can have several floating bars.
    return TRUE;
}

// The small frames of the frame's floating bars.
std::vector<CMiniDockFrameWnd*> floating_frames(CFrameWnd* frame) {
    // Small frames are owned popups and not children, so a walk over the frame's child windows
    // would miss them. The result is a snapshot, not updated when a small frame is later created
    // or destroyed.
    FloatingSearch search{frame->m_hWnd, {}};
    ::EnumWindows(collect_floating, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Whether the active window is `frame` or the small frame of one of its floating bars.
bool frame_family_active(CFrameWnd* frame) {
    HWND active = ::GetActiveWindow();
    // The null tests come first because two null handles would compare equal below. OnNcActivate
    // of a small frame may pass a null frame here.
    if (!frame || !frame->m_hWnd || !active) return false;
    return active == frame->m_hWnd ||
           (::GetWindow(active, GW_OWNER) == frame->m_hWnd &&
            DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(active)));
}

// The client area of a small frame around a bar of `size`: wide enough that its caption has room to be taken
// hold of beside its close button.
CSize FloatClientSize(CSize size) {
    // Only the width is raised. With a small caption button 17 pixels wide the minimum is 51, so a
    // bar 30 wide gets a client area of 51 and one 200 wide keeps its 200.
    return CSize(std::max(static_cast<int>(size.cx), 3 * ::GetSystemMetrics(SM_CXSMSIZE)), size.cy);
}

// Destroys a small frame once its bar has gone elsewhere.
void drop_if_empty(CMiniDockFrameWnd* mini) {
    // GetBar must already answer null, so this is called after the bar has been put into its new
    // dock bar. Destroying the window also deletes the object, and the pointer must not be used
    // afterwards.
    if (mini && mini->m_hWnd && !mini->GetBar()) mini->DestroyWindow();
}

} // namespace

// ---- A bar's docking frame (a bar knows its frame only by name, control_bar.h).

void CControlBar::EnableDocking(DWORD sides) {
    m_dwDockStyle = sides;
    // The drag context is made once, on the first call that allows a side, and a later call with
    // other sides keeps it together with its remembered places.
    if (sides && !m_pDockContext) m_pDockContext = new CDockContext(this);
    if (!m_pDockSite) m_pDockSite = AfxGetParentFrame(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    // The recorded frame comes first, and the parent chain is searched only for a bar that has
    // none.
    return m_pDockSite ? m_pDockSite : AfxGetParentFrame(this);
}

// Controls on a docked or floating bar send their commands up to the dock bar, which hands them to
// the frame, so the frame's handlers serve both cases. The command counts as handled whatever the
// frame answers.
BOOL CDockBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    CFrameWnd* frame = GetDockingFrame();
    if (!frame) return CControlBar::OnCommand(wParam, lParam);
    frame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CDockBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    CFrameWnd* frame = GetDockingFrame();
    if (!frame) return CControlBar::OnNotify(wParam, lParam, result);
    *result = frame->SendMessage(WM_NOTIFY, wParam, lParam);
    // The frame's answer travels back in the result, since some notifications depend on it.
    return TRUE;
}

// ---- The frame's side of docking.

void CFrameWnd::EnableDocking(DWORD sides) {
    // Sides add up over several calls; none is taken away here.
    m_dwDockStyle |= sides & CBRS_ALIGN_ANY;
    for (const DockSide& side : kSides) {
        // A side that already has its dock bar is skipped, so repeating a call does not make a
        // second one.
        if (!(sides & side.align) || GetDockBar(side.id)) continue;
        auto* dock = new CDockBar;
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, side.align, side.id, this)) delete dock;
    }
    RecalcLayout();
}

CDockBar* CFrameWnd::GetDockBar(UINT id) {
    HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    // Null both when no child has the id and when the child is not a dock bar.
    return h ? DYNAMIC_DOWNCAST(CDockBar, FromHandlePermanent(h)) : nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dock_bar_id, LPCRECT rect) {
    if (!bar) return;
    // An id that names no existing dock bar leaves this null, and the bar then takes the path for
    // frames without dock bars below.
    CDockBar* dock = dock_bar_id ? GetDockBar(dock_bar_id) : nullptr;
    if (!dock_bar_id) {
        // The first side both allow, the top first.
        DWORD allowed = bar->m_dwDockStyle & m_dwDockStyle;
        for (const DockSide& side : kSides)
            if ((allowed & side.align) && (dock = GetDockBar(side.id)) != nullptr) break;
    }
    if (dock) {
        DockControlBar(bar, dock, rect);
        return;
    }
    // Without dock bars the bar stays the frame's child, along the first side it allows.
    DWORD allowed = (bar->m_dwDockStyle & m_dwDockStyle) ? bar->m_dwDockStyle & m_dwDockStyle
                                                         : bar->m_dwStyle & CBRS_ALIGN_ANY;
    // Only the first allowed side in table order is set: a bar allowing left and top becomes a top
    // bar. The old alignment bits are cleared first so that just one side remains.
    for (const DockSide& side : kSides)
        if (allowed & side.align) {
            bar->SetBarStyle((bar->m_dwStyle & ~CBRS_ALIGN_ANY) | side.align);
            break;
        }
    RecalcLayout();
}

namespace {

// Docks `bar` into `dock` by `put`, keeping where its small frame was and which dock bar took it; an emptied
// small frame goes.
void dock_bar(CFrameWnd* frame, CControlBar* bar, CDockBar* dock, const std::function<void()>& put) {
    bar->m_pDockSite = frame;
    // The small frame is looked up before put runs, because put moves the bar to another dock bar
    // and the way back to the small frame is then lost.
    CMiniDockFrameWnd* mini =
        bar->IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar->m_pDockBar->GetParent()) : nullptr;
    if (mini && bar->m_pDockContext) {
        CRect r;
        mini->GetWindowRect(&r);
        // The screen position is kept so that ToggleDocking can float the bar at the same spot
        // again.
        bar->m_pDockContext->m_ptMRUFloatPos = r.TopLeft();
    }
    put();
    // Recorded after the move; ToggleDocking uses this id to return a floating bar to its side.
    if (bar->m_pDockContext) bar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(dock->GetDlgCtrlID());
    // The order matters: the small frame may go only once put has taken the bar out of it, and the
    // frame is laid out last, with the bar in its new place.
    drop_if_empty(mini);
    frame->RecalcLayout();
}

} // namespace

void CFrameWnd::DockControlBar(CControlBar* bar, CDockBar* dock, LPCRECT rect) {
    if (!bar || !dock) return;
    dock_bar(this, bar, dock, [&] { dock->DockControlBar(bar, rect); });
}

// Floats a docked bar in a new small frame, or moves and reorients the small frame of one that
// already floats. Only the orientation is taken from the style: top stands for horizontal, left
// for vertical.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
    if (!bar) return;
    bar->m_pDockSite = this;
    DWORD orientation = horizontal_style(style) ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
    CMiniDockFrameWnd* mini =
        bar->IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar->m_pDockBar->GetParent()) : nullptr;
    if (!mini) {
        mini = new CMiniDockFrameWnd;
        if (!mini->Create(this, point)) return; // the object went with its window
        // The dock bar's id and the bar's place in it are read before the bar is moved out, for
        // once it is in the small frame they can no longer be found. ToggleDocking uses both to
        // put it back.
        if (bar->m_pDockBar && bar->m_pDockContext) {
            CDockContext* context = bar->m_pDockContext;
            context->m_uMRUDockID = static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID());
            context->m_bMRUDockPlaceKnown =
                bar->m_pDockBar->GetBarPlace(bar, &context->m_mruDockPlace) != FALSE;
        }
        bar->SetBarStyle((bar->m_dwStyle & ~CBRS_ALIGN_ANY) | orientation);
        mini->m_wndDockBar.m_dwStyle = orientation;
        mini->m_wndDockBar.DockControlBar(bar);
    } else {
        // The bar stays in its small frame, so no docking call is made here and the floating bit
        // is passed along with the new orientation.
        bar->SetBarStyle((bar->m_dwStyle & ~CBRS_ALIGN_ANY) | orientation | CBRS_FLOATING);
        mini->m_wndDockBar.m_dwStyle = orientation;
    }
    if (bar->m_pDockContext) {
        bar->m_pDockContext->m_ptMRUFloatPos = point;
        bar->m_pDockContext->m_dwMRUFloatStyle = orientation;
    }
    // Only the position is set here; the small frame's own RecalcLayout then derives the size from
    // the bar, and the frame's closes the gap the bar may have left.
    mini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    mini->RecalcLayout();
    RecalcLayout();
    // Shown without being activated, the small frame takes the look of its frame's family at once.
    SendMessage(WM_NCACTIVATE, frame_family_active(this));
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar) return;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    // A small frame follows its bar's visibility in RecalcLayout; without this call a hidden bar
    // would leave an empty window on the screen.
    if (bar->IsFloating())
        if (auto* mini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar->m_pDockBar->GetParent()))
            mini->RecalcLayout();
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

// Collects the bars that are direct children of the frame, the dock bars with the bars inside
// them, and the same for each floating small frame. Each dock bar comes just before its bars, so
// callers who want only real bars test IsDockBar.
std::vector<CControlBar*> CFrameWnd::GetControlBars() {
    std::vector<CControlBar*> bars;
    auto add_dock_bar = [&bars](CDockBar* dock) {
        bars.push_back(dock);
        // The array can hold null entries, which are passed over.
        for (CControlBar* bar : dock->m_arrBars)
            if (bar) bars.push_back(bar);
    };
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        auto* bar = DYNAMIC_DOWNCAST(CControlBar, FromHandlePermanent(c));
        if (auto* dock = DYNAMIC_DOWNCAST(CDockBar, bar))
            add_dock_bar(dock);
        else if (bar)
            bars.push_back(bar);
    }
    for (CMiniDockFrameWnd* mini : floating_frames(this))
        add_dock_bar(&mini->m_wndDockBar);
    return bars;
}

LRESULT CFrameWnd::OnNcActivate(WPARAM active, LPARAM lParam) {
    // The frame also draws itself active when the active window is one of its small frames, so
    // clicking a floating bar does not grey the main caption.
    const bool shown_active = active || frame_family_active(this);
    LRESULT result = DefWindowProc(WM_NCACTIVATE, shown_active, lParam);
    // While the flag is set, a small frame draws itself instead of reporting back to the frame;
    // without it the two handlers would send WM_NCACTIVATE to each other without end.
    afx_state().syncingActivation = true;
    for (CMiniDockFrameWnd* mini : floating_frames(this))
        mini->SendMessage(WM_NCACTIVATE, shown_active);
    afx_state().syncingActivation = false;
    return result;
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
    // Dock bars are left out so that an id finds only a bar with content; among bars sharing an id
    // the first in GetControlBars order is returned.
    for (CControlBar* bar : GetControlBars())
        if (!bar->IsDockBar() && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
    return nullptr;
}

// ---- The small frame of a floating bar.

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

// The object must come from new, since PostNcDestroy deletes it. After FALSE the caller must not
// touch it.
BOOL CMiniDockFrameWnd::Create(CFrameWnd* frame, POINT at) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    // The size of 40 by 30 is provisional, and the window starts hidden because its style lacks
    // WS_VISIBLE. RecalcLayout sizes it and shows it once it holds a visible bar.
    if (!CreateEx(kMiniExStyle, cls, "", kMiniStyle, at.x, at.y, 40, 30, frame->m_hWnd, nullptr))
        return FALSE;
    if (!m_wndDockBar.Create(this, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT, frame)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

CControlBar* CMiniDockFrameWnd::GetBar() const {
    for (CControlBar* bar : m_wndDockBar.m_arrBars)
        if (bar) return bar;
    return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout() {
    CControlBar* bar = GetBar();
    if (!bar || !m_hWnd) return;
    // Works from the inside out: the bar's size for the current orientation gives the client area,
    // the window styles add caption and border, and the dock bar then fills the client area.
    CSize size = bar->CalcFixedLayout(FALSE, m_wndDockBar.IsHorizontal());
    CSize inside = FloatClientSize(size);
    CRect r(0, 0, inside.cx, inside.cy);
    ::AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndDockBar.MoveWindow(0, 0, inside.cx, inside.cy);
    m_wndDockBar.LayoutBars();
    CString title;
    bar->GetWindowText(title);
    SetWindowText(title);
    // The bar's own style bit is read, not IsWindowVisible, which is also false when a parent is
    // hidden: a bar in a hidden small frame could then never bring it back.
    bool shown = (bar->GetStyle() & WS_VISIBLE) != 0;
    if (shown != ((GetStyle() & WS_VISIBLE) != 0)) ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

void CMiniDockFrameWnd::OnClose() {
    // Closing hides the bar; it keeps its place for when it is shown again. Without a bar the small frame
    // goes.
    CControlBar* bar = GetBar();
    if (!bar) {
        DestroyWindow();
        return;
    }
    CFrameWnd* frame = bar ? bar->GetDockingFrame() : nullptr;
    if (frame)
        frame->ShowControlBar(bar, FALSE, FALSE);
    else
        ShowWindow(SW_HIDE);
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDown(WPARAM hit, LPARAM point) {
    CControlBar* bar = GetBar();
    if (hit != HTCAPTION || !bar || !bar->m_pDockContext) return Default();
    // Non-client messages carry screen coordinates, which StartDrag expects. Default is not
    // called, so the system's own window move does not start. The drag may end by docking the bar,
    // which destroys this small frame, so no member is used afterwards.
    bar->m_pDockContext->StartDrag(CPoint(GET_X_LPARAM(point), GET_Y_LPARAM(point)));
    return 0;
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDblClk(WPARAM hit, LPARAM) {
    CControlBar* bar = GetBar();
    if (hit != HTCAPTION || !bar || !bar->m_pDockContext) return Default();
    // Docking the bar destroys this small frame, and its object with it, before the call returns;
    // only the constant answer may follow.
    bar->m_pDockContext->ToggleDocking();
    return 0;
}

LRESULT CMiniDockFrameWnd::OnNcActivate(WPARAM active, LPARAM lParam) {
    // Drawn active while its frame (or another of the frame's small frames) is the active window; its own
    // activation changes tell the frame, which draws itself and its other small frames to match.
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(::GetWindow(m_hWnd, GW_OWNER)));
    // A change that did not come from the frame is passed up to it; the frame then sends the
    // message to all its small frames, this one included, and that second pass draws it below.
    if (frame && !afx_state().syncingActivation) {
        frame->SendMessage(WM_NCACTIVATE, frame_family_active(frame));
        return TRUE;
    }
    return DefWindowProc(WM_NCACTIVATE, active || frame_family_active(frame), lParam);
}

void CMiniDockFrameWnd::PostNcDestroy() {
    delete this;
}

// ---- Dragging.

CSize CDockContext::FloatFrameSize(DWORD style) {
    CSize size = FloatClientSize(m_pBar->CalcFixedLayout(FALSE, horizontal_style(style)));
    CRect r(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&r, kMiniStyle, FALSE, kMiniExStyle);
    return r.Size();
}

// Finds what a drop at the cursor would do: the dock bar that would take the bar, or null to float
// it, with the matching outline in rect. Holding Ctrl skips the dock bars, so the bar floats even
// over one.
CDockBar* CDockContext::DockSiteFor(CPoint cursor, CPoint grab, bool ctrl, CRect* rect) {
    CFrameWnd* frame = m_pBar->GetDockingFrame();
    if (!ctrl && frame) {
        for (const DockSide& side : kSides) {
            if (!(m_pBar->m_dwDockStyle & side.align)) continue;
            CDockBar* dock = frame->GetDockBar(side.id);
            if (!dock || !dock->IsWindowVisible()) continue;
            CSize size = m_pBar->CalcFixedLayout(FALSE, horizontal_style(side.align));
            // The grab point is limited to the new shape so that the cursor stays on the outline.
            // Grabbed at x 150, a bar that is 100 wide in this shape is held at 99.
            CPoint held(std::min(grab.x, std::max(size.cx - 1, 0)),
                        std::min(grab.y, std::max(size.cy - 1, 0)));
            CRect shaped(CPoint(cursor.x - held.x, cursor.y - held.y), size);
            CRect zone;
            dock->GetWindowRect(&zone);
            // A dock bar without bars can have no thickness, so its zone is widened towards the
            // client area. An empty top dock bar at y 100 takes bars from 100 to 112, while one
            // already 30 high keeps its own zone.
            if (side.align == CBRS_ALIGN_TOP) zone.bottom = std::max(zone.bottom, zone.top + kDockZone);
            if (side.align == CBRS_ALIGN_BOTTOM) zone.top = std::min(zone.top, zone.bottom - kDockZone);
            if (side.align == CBRS_ALIGN_LEFT) zone.right = std::max(zone.right, zone.left + kDockZone);
            if (side.align == CBRS_ALIGN_RIGHT) zone.left = std::min(zone.left, zone.right - kDockZone);
            CRect overlap;
            if (overlap.IntersectRect(&shaped, &zone)) {
                *rect = shaped;
                return dock;
            }
        }
    }
    CSize size = FloatFrameSize(m_dwMRUFloatStyle);
    CPoint held(std::min(grab.x, std::max(size.cx - 1, 0)), std::min(grab.y, std::max(size.cy - 1, 0)));
    *rect = CRect(CPoint(cursor.x - held.x, cursor.y - held.y), size);
    return nullptr;
}

// Runs the whole drag in a message loop of its own and returns when it ends. Until the button is
// released only the outline moves; the bar is docked or floated once, at the end.
void CDockContext::StartDrag(CPoint start) {
    CFrameWnd* frame = m_pBar->GetDockingFrame();
    if (!frame || !m_pBar->m_hWnd) return;
    // The outline starts as the bar is: its small frame while it floats.
    CRect origin;
    CWnd* shown = m_pBar->IsFloating() ? m_pBar->m_pDockBar->GetParent() : m_pBar;
    shown->GetWindowRect(&origin);
    CPoint grab = start - origin.TopLeft();
    // The handle is kept in a local because messages dispatched in the loop may destroy the bar;
    // IsWindow can then be asked without touching the object.
    const HWND hwnd = m_pBar->m_hWnd;
    ::UpdateWindow(frame->m_hWnd);
    CRect outline = origin;
    CDockBar* target = m_pBar->IsFloating() ? nullptr : m_pBar->m_pDockBar;
    invert_outline(outline, target == nullptr);
    ::SetCapture(hwnd);
    bool released = false, moved = false;
    CPoint cursor = start;
    // The loop also ends when another window takes the capture, which counts as a cancelled drag.
    while (::IsWindow(hwnd) && ::GetCapture() == hwnd) {
        MSG m;
        // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer message
        // loop to see.
        if (!::GetMessage(&m, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        bool key = m.message == WM_KEYDOWN || m.message == WM_KEYUP;
        if (m.message == WM_RBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)) break;
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            // Mouse messages carry client coordinates of the window they went to, while the
            // outline and the dock zones are in screen coordinates.
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ::ClientToScreen(m.hwnd, &p);
            cursor = p;
            // Once set it stays set, so a plain click changes nothing, but dragging away and back
            // to the start still counts as a move.
            moved = moved || !(cursor == start);
        } else if (!(key && m.wParam == VK_CONTROL)) {
            // Pressing or releasing Ctrl falls through to recompute the target with the mouse at
            // rest. Other keys are swallowed, and the remaining messages, painting among them, are
            // dispatched as usual.
            if (!key && m.message != WM_CHAR) {
                ::TranslateMessage(&m);
                ::DispatchMessage(&m);
            }
            continue;
        }
        if (moved) {
            CRect next;
            CDockBar* next_target = DockSiteFor(cursor, grab, ::GetKeyState(VK_CONTROL) < 0, &next);
            if (!(next == outline) || next_target != target) {
                // The old outline is inverted again with its old thickness, taken from the old
                // target, before either variable changes; otherwise traces would stay on the
                // screen.
                invert_outline(outline, target == nullptr);
                outline = next;
                target = next_target;
                invert_outline(outline, target == nullptr);
            }
        }
        if (m.message == WM_LBUTTONUP) {
            released = true;
            break;
        }
    }
    // Takes the last outline off the screen before windows move, whichever way the loop ended.
    invert_outline(outline, target == nullptr);
    if (::IsWindow(hwnd) && ::GetCapture() == hwnd) ::ReleaseCapture();
    // Escape, the right button, lost capture or a click without movement all leave the bar where
    // it was.
    if (!released || !moved || !::IsWindow(hwnd)) return;
    if (target)
        frame->DockControlBar(m_pBar, target, &outline);
    else
        frame->FloatControlBar(m_pBar, outline.TopLeft(), m_dwMRUFloatStyle);
}

void CDockContext::ToggleDocking() {
    CFrameWnd* frame = m_pBar->GetDockingFrame();
    if (!frame) return;
    if (m_pBar->IsFloating()) {
        // Back into the row and at the place it left.
        CDockBar* dock = frame->GetDockBar(m_uMRUDockID);
        // The exact place is used only if it was recorded when the bar was floated; otherwise the
        // dock bar chooses one, and an id of 0 lets the frame pick the first allowed side.
        if (dock && m_bMRUDockPlaceKnown)
            dock_bar(frame, m_pBar, dock, [&] { dock->DockControlBarAt(m_pBar, m_mruDockPlace); });
        else
            frame->DockControlBar(m_pBar, m_uMRUDockID);
        return;
    }
    CPoint at = m_ptMRUFloatPos;
    // A negative coordinate stands for no remembered position. A bar docked with its left edge at
    // 10 and its bottom at 54 then floats at 10, 70.
    if (at.x < 0 || at.y < 0) {
        // Never floated: just below where it is docked.
        CRect r;
        m_pBar->GetWindowRect(&r);
        at = CPoint(r.left, r.bottom + 16);
    }
    frame->FloatControlBar(m_pBar, at, m_dwMRUFloatStyle);
}
