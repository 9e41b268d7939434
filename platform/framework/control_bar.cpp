/*
 * Places bars along the sides of a frame and keeps the dock bars that hold them in rows.
 * WM_SIZEPARENT carries a shared rectangle from bar to bar, and a visible, aligned bar cuts its
 * strip off it, so bars asked earlier lie further out. A dock bar lists its bars in m_arrBars,
 * where a null ends a row, and a docked bar points back through m_pDockBar; the two must change
 * together. The docking methods edit the list, parents and styles, and LayoutBars moves the
 * windows afterwards.
 */
#include "platform/framework/control_bar.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>

#include "platform/controls/toolbar.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/help_messages.h"
#include "platform/framework/message_map.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_WM_SIZE()
END_MESSAGE_MAP()

// ---- Control bars.

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    // An object that goes before its window leaves no trace in its dock bar's rows.
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    delete m_pDockContext;
    m_pDockContext = nullptr;
}

// The 32767 stands for as long as there is room: OnSizeParent cuts it to the free rectangle, so
// with 640 pixels free it becomes 640.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    CSize size;
    // A bar is as long as the frame's side when stretched; its depth is its borders only here.
    size.cx = stretch && horizontal ? 32767 : m_cxLeftBorder + m_cxRightBorder;
    size.cy = stretch && !horizontal ? 32767 : m_cyTopBorder + m_cyBottomBorder;
    return size;
}

namespace {

bool is_toolbar_control(HWND h) {
    char cls[32] = "";
    ::GetClassName(h, cls, sizeof cls);
    return strcasecmp(cls, "ToolbarWindow32") == 0;
}

// A toolbar control standing at a side has one button a row; lying, one row.
void wrap_toolbar(HWND h, bool standing) {
    int count = static_cast<int>(::SendMessage(h, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (!::SendMessage(h, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
            continue;
        // TBSTATE_WRAP on a button makes the next one start a new line, so setting it on the
        // buttons gives a column and clearing it gives a row.
        BYTE state = standing ? (button.fsState | TBSTATE_WRAP) : (button.fsState & ~TBSTATE_WRAP);
        if (state == button.fsState) continue;
        if (!(button.fsStyle & TBSTYLE_SEP)) {
            ::SendMessage(h, TB_SETSTATE, static_cast<WPARAM>(button.idCommand), MAKELPARAM(state, 0));
            continue;
        }
        // Separators share ids: one is put back in its place with the new state.
        button.fsState = state;
        ::SendMessage(h, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
        ::SendMessage(h, TB_INSERTBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    }
}

} // namespace

// The style is stored even before the window exists. The old orientation is read before it is
// overwritten, since a toolbar's buttons are rewrapped just when the bar turns between lying and
// standing.
void CControlBar::SetBarStyle(DWORD style) {
    if (m_dwStyle == style) return;
    const bool was_standing = (m_dwStyle & CBRS_ORIENT_VERT) != 0, standing = (style & CBRS_ORIENT_VERT) != 0;
    m_dwStyle = style;
    if (!m_hWnd) return;
    if (was_standing != standing && is_toolbar_control(m_hWnd)) wrap_toolbar(m_hWnd, standing);
    Invalidate();
}

BOOL CControlBar::IsFloating() const {
    return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::HitsItem(CPoint point) {
    return ItemCommandAt(point) != 0;
}

// Takes client coordinates and returns 0 for separators, hidden buttons, gaps and windows that are
// no toolbar control. HitsItem reads 0 as bare bar to drag by, so a button whose command id is 0
// counts as bare too.
UINT CControlBar::ItemCommandAt(CPoint point) {
    if (!is_toolbar_control(m_hWnd)) return 0;
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        CRect r;
        if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP) || (button.fsState & TBSTATE_HIDDEN))
            continue;
        if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) &&
            r.PtInRect(point))
            return static_cast<UINT>(button.idCommand);
    }
    return 0;
}

// Takes the bar's strip off layout->rect. With 640 by 480 free, a top bar 30 deep gets 0 to 30 and
// leaves rect.top at 30; a bottom bar 20 deep then gets 460 to 480 and leaves rect.bottom at 460.
// In sizeTotal depths add up while lengths keep the largest. A query does the same sums but moves
// no window.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD style = GetStyle();
    if (!(style & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
    CRect rect(layout->rect);
    CSize available = rect.Size();
    bool horizontal = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horizontal);
    size.cx = std::min(size.cx, available.cx);
    size.cy = std::min(size.cy, available.cy);
    if (horizontal) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    if (!layout->bQuery) MoveWindow(&rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    CFrameWnd* target = GetDockingFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CControlBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    UINT command = ItemCommandAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return command ? HID_BASE_COMMAND + command : 0;
}

BOOL CControlBar::OnEraseBkgnd(CDC*) {
    return TRUE;
} // painted with the bar

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CControlBar::DoPaint(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_3DFACE));
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT), dark = ::GetSysColor(COLOR_3DSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP) {
        dc->FillSolidRect(0, 0, r.Width(), 1, dark);
        dc->FillSolidRect(0, 1, r.Width(), 1, light);
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        dc->FillSolidRect(0, r.bottom - 2, r.Width(), 1, dark);
        dc->FillSolidRect(0, r.bottom - 1, r.Width(), 1, light);
    }
    if (m_dwStyle & CBRS_BORDER_LEFT) dc->FillSolidRect(0, 0, 1, r.Height(), light);
    if (m_dwStyle & CBRS_BORDER_RIGHT) dc->FillSolidRect(r.right - 1, 0, 1, r.Height(), dark);
}

// The hit test needs client coordinates and StartDrag is given screen ones, so the conversion
// comes after the test. Default hands the click to the control, which keeps its buttons working.
void CControlBar::OnLButtonDown(UINT, CPoint point) {
    if (!m_pDockContext || HitsItem(point)) {
        Default();
        return;
    }
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
}

void CControlBar::OnLButtonDblClk(UINT, CPoint point) {
    if (!m_pDockContext || HitsItem(point)) {
        Default();
        return;
    }
    m_pDockContext->ToggleDocking();
}

// The dock bar is kept in a local because RemoveControlBar clears m_pDockBar. A second call finds
// null and does nothing, so OnDestroy and PostNcDestroy can both call this. The close is posted,
// not sent, so it does not run inside this bar's own destruction.
void CControlBar::LeaveDockBar() {
    CDockBar* dock = m_pDockBar;
    if (!dock) return;
    dock->RemoveControlBar(this);
    m_pDockBar = nullptr;
    // A small frame left empty goes too.
    if (dock->m_bFloating && dock->m_arrBars.empty() && dock->m_hWnd)
        if (CWnd* mini = dock->GetParent()) mini->PostMessage(WM_CLOSE);
}

void CControlBar::OnDestroy() {
    LeaveDockBar();
    CWnd::OnDestroy();
}

// Here too, for a derived class whose WM_DESTROY handler does not call its base's.
void CControlBar::PostNcDestroy() {
    LeaveDockBar();
    if (m_bAutoDelete) delete this;
}

// ---- Dock bars.

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating) {
    m_bDockBar = TRUE;
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CDockBar::Create(CWnd* parent, DWORD align, UINT id, CFrameWnd* site) {
    m_dwStyle = align;
    m_pDockSite = site;
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                    0, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

CSize CDockBar::BarSize(CControlBar* bar) {
    CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
    // No bar is longer than the side.
    CRect client;
    GetClientRect(&client);
    if (!m_bFloating) {
        if (IsHorizontal())
            size.cx = std::min(size.cx, std::max(client.Width(), 0));
        else
            size.cy = std::min(size.cy, std::max(client.Height(), 0));
    }
    return size;
}

// Gives one depth per null in m_arrBars, the largest among the row's visible bars, and their sum
// in total. Bars after the last null would not be counted, so a row must end in one. A row of
// hidden bars has depth 0 but keeps its entry, which LayoutBars relies on when it steps through
// both lists.
std::vector<int> CDockBar::RowDepths(int* total) {
    std::vector<int> depths;
    int depth = 0;
    *total = 0;
    for (CControlBar* bar : m_arrBars) {
        if (!bar) {
            depths.push_back(depth);
            *total += depth;
            depth = 0;
            continue;
        }
        if (!(bar->GetStyle() & WS_VISIBLE)) continue;
        CSize size = bar->CalcFixedLayout(FALSE, IsHorizontal());
        depth = std::max(depth, static_cast<int>(IsHorizontal() ? size.cy : size.cx));
    }
    return depths;
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    int total = 0;
    RowDepths(&total);
    if (m_bFloating) {
        // The small frame is as big as its bar.
        for (CControlBar* bar : m_arrBars)
            if (bar) return bar->CalcFixedLayout(FALSE, IsHorizontal());
        return CSize(0, 0);
    }
    return horizontal ? CSize(stretch ? 32767 : 0, total) : CSize(total, stretch ? 32767 : 0);
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
    LRESULT r = CControlBar::OnSizeParent(wParam, lParam);
    // A move to the size the window already has sends no WM_SIZE, so the rows are laid out here as
    // well, in case only they changed.
    if (!reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam)->bQuery) LayoutBars();
    return r;
}

void CDockBar::OnSize(UINT type, int cx, int cy) {
    CControlBar::OnSize(type, cx, cy);
    LayoutBars();
}

void CDockBar::LayoutBars() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const bool horizontal = IsHorizontal();
    const int length = horizontal ? client.Width() : client.Height();
    int total = 0;
    std::vector<int> depths = RowDepths(&total);
    size_t row = 0;
    int across = 0; // where the row starts across the side
    int along = 0;  // where the next bar of the row may start
    for (CControlBar* bar : m_arrBars) {
        if (!bar) {
            across += depths[row++];
            along = 0;
            continue;
        }
        if (!(bar->GetStyle() & WS_VISIBLE)) continue;
        CSize size = BarSize(bar);
        int extent = horizontal ? size.cx : size.cy;
        // A bar sits at its wanted place unless the one before it reaches further, and slides back
        // if it would pass the end. With length 400 and bars of place and extent 0/150, 100/120
        // and 350/100, they start at 0, 150 and 300. In a full row the bar runs past the end
        // rather than overlap.
        int at = m_bFloating ? 0 : std::max(along, bar->m_nDockPos);
        if (at + extent > length) at = std::max(along, length - extent);
        if (horizontal)
            bar->MoveWindow(at, across, size.cx, size.cy);
        else
            bar->MoveWindow(across, at, size.cx, size.cy);
        along = at + extent;
    }
}

// Taking A out of [A, null, B, null] leaves a null in front, which is erased to give [B, null];
// taking B out of [A, B, null] keeps the null, since A still needs it. FALSE means the bar was not
// listed, and its m_pDockBar is then left alone.
BOOL CDockBar::RemoveControlBar(CControlBar* bar) {
    auto it = std::find(m_arrBars.begin(), m_arrBars.end(), bar);
    if (it == m_arrBars.end()) return FALSE;
    it = m_arrBars.erase(it);
    // A row left empty goes with its end.
    bool row_start = it == m_arrBars.begin() || *(it - 1) == nullptr;
    if (row_start && it != m_arrBars.end() && *it == nullptr) m_arrBars.erase(it);
    if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
    return TRUE;
}

// Without a rectangle, or in a small frame, the bar becomes a new last row; otherwise the
// rectangle picks the row. The bar is not put in its place here: that waits for the next
// LayoutBars.
void CDockBar::DockControlBar(CControlBar* bar, LPCRECT screen_rect) {
    if (!bar) return;
    if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveControlBar(bar);
    // A bar already here goes out first, so it is not listed twice and the row depths below are
    // measured without it.
    RemoveControlBar(bar);
    if (bar->GetParent() != this) bar->SetParent(this);
    bar->m_pDockBar = this;
    DWORD side = m_bFloating ? (bar->m_dwStyle & CBRS_ALIGN_ANY) : (m_dwStyle & CBRS_ALIGN_ANY);
    if (!side) side = CBRS_ALIGN_TOP;
    DWORD style = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | side;
    if (m_bFloating) style |= CBRS_FLOATING;
    bar->SetBarStyle(style);
    if (!screen_rect || m_bFloating) {
        bar->m_nDockPos = 0;
        m_arrBars.push_back(bar);
        m_arrBars.push_back(nullptr);
        return;
    }
    CRect r(*screen_rect);
    ScreenToClient(&r);
    const bool horizontal = IsHorizontal();
    const int across = horizontal ? r.top : r.left;
    bar->m_nDockPos = std::max(0, static_cast<int>(horizontal ? r.left : r.top));
    // The row the rectangle's near edge falls in; before the first row or after the last, a new row.
    int total = 0;
    std::vector<int> depths = RowDepths(&total);
    size_t row = 0;
    int start = 0;
    // With depths 26 and 26, across 30 passes the first row and stops at row 1; 60 passes both and
    // gets a new last row; -3 gets a new first row.
    while (row < depths.size() && across >= start + depths[row])
        start += depths[row++];
    if (across < 0)
        InsertInRow(bar, 0, true);
    else if (row == depths.size())
        InsertInRow(bar, SIZE_MAX, true);
    else
        InsertInRow(bar, row, false);
}

// Skips `row` nulls from the front; a number past the last row, such as SIZE_MAX, stops at the end
// of the list, where ownRow must be true so that the new row gets its null. A bar joining a row
// goes behind bars of equal m_nDockPos.
void CDockBar::InsertInRow(CControlBar* bar, size_t row, bool ownRow) {
    auto row_begin = m_arrBars.begin();
    for (size_t n = 0; n < row; ++n) {
        auto end = std::find(row_begin, m_arrBars.end(), nullptr);
        if (end == m_arrBars.end()) break;
        row_begin = end + 1;
    }
    if (ownRow) {
        auto at = m_arrBars.insert(row_begin, nullptr);
        m_arrBars.insert(at, bar);
        return;
    }
    // Within the row, by place along the side.
    auto it = row_begin;
    while (it != m_arrBars.end() && *it && (*it)->m_nDockPos <= bar->m_nDockPos)
        ++it;
    m_arrBars.insert(it, bar);
}

// The loop runs on past the bar to the end of its row, because ownRow needs the full count. In [A,
// null, B, C, null], B gives row 1, a count of 2 and ownRow false.
BOOL CDockBar::GetBarPlace(CControlBar* bar, DockPlace* place) const {
    size_t row = 0, in_row = 0;
    bool found = false;
    for (CControlBar* b : m_arrBars) {
        if (!b) {
            if (found) break;
            ++row;
            in_row = 0;
            continue;
        }
        ++in_row;
        found = found || b == bar;
    }
    if (!found) return FALSE;
    place->row = row;
    place->ownRow = in_row == 1;
    place->pos = bar->m_nDockPos;
    return TRUE;
}

void CDockBar::DockControlBarAt(CControlBar* bar, const DockPlace& place) {
    // Docked as a new last row first, for the bar's styles and parent; then moved to its place.
    DockControlBar(bar);
    // RemoveControlBar clears m_pDockBar and DockControlBar has set the place to 0, so both are
    // set again below. Rows are counted after the removal, or the temporary last row would pass
    // for one to join.
    RemoveControlBar(bar);
    bar->m_pDockBar = this;
    bar->m_nDockPos = place.pos;
    size_t rows = static_cast<size_t>(std::count(m_arrBars.begin(), m_arrBars.end(), nullptr));
    InsertInRow(bar, std::min(place.row, rows), place.ownRow || place.row >= rows);
}

void CDockBar::SetRows(const std::vector<CControlBar*>& rows) {
    // A copy is walked because RemoveControlBar erases from m_arrBars. Bars not named in the new
    // rows end up undocked.
    for (CControlBar* bar : std::vector<CControlBar*>(m_arrBars))
        if (bar) RemoveControlBar(bar);
    m_arrBars.clear();
    for (CControlBar* bar : rows) {
        if (!bar) {
            // A null with no bar before it is dropped, so no empty row arises: {null, A, null,
            // null, B} ends as [A, null, B, null], the last null coming from the line after the
            // loop.
            if (!m_arrBars.empty() && m_arrBars.back()) m_arrBars.push_back(nullptr);
            continue;
        }
        if (std::find(m_arrBars.begin(), m_arrBars.end(), bar) != m_arrBars.end()) continue;
        int pos = bar->m_nDockPos;
        if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
        if (bar->GetParent() != this) bar->SetParent(this);
        bar->m_pDockBar = this;
        bar->m_nDockPos = pos;
        bar->SetBarStyle((bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY));
        m_arrBars.push_back(bar);
    }
    if (!m_arrBars.empty() && m_arrBars.back()) m_arrBars.push_back(nullptr);
}

void CDockBar::DoPaint(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_3DFACE));
}
