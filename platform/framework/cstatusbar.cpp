/*
 * Runs a frame's status bar as a row of panes on top of the standard status bar control. m_panes
 * is the record of ids, styles, texts and widths; LayoutPanes turns the widths into the control's
 * parts, and ShowPane sends one pane's text and look. SetIndicators fills the record once the
 * window exists, since it measures text there. Later changes, including those of the update
 * handlers through CStatusCmdUI, go into the record first and then to the control.
 */
#include "platform/framework/cstatusbar.h"

#include <algorithm>

#include "platform/framework/bar_items.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

// A pane's box around its text: the text margins and the edges the control draws, and the gap between boxes.
constexpr int kPaneMargin = 8;
constexpr int kPaneGap = 2;

// A pane's state as asked of the frame's update handlers: a checked pane pops out.
class CStatusCmdUI
    : public CBarItemCmdUI<CStatusBar, &CStatusBar::GetPaneStyle, &CStatusBar::SetPaneStyle, SBPS_DISABLED> {
public:
    void SetCheck(int check) override { ChangeStyle(check ? SBPS_POPOUT : 0, SBPS_POPOUT); }
    // Update handlers run again and again, so an unchanged text is not sent, which spares the
    // control needless redrawing. The pane keeps its width even when the new text is longer.
    void SetText(LPCSTR text) override {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        int i = static_cast<int>(m_nIndex);
        if (bar->GetPaneText(i) != CString(text)) bar->SetPaneText(i, text);
    }
};

} // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0, style, id);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD control_style, DWORD style, UINT id) {
    if (!AfxCreateBarControl(this, parent, STATUSCLASSNAME, control_style | CCS_NODIVIDER, style, id))
        return FALSE;
    // Must come before SetIndicators, whose widths are measured with the font the control reports.
    // A stock font needs no deleting.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    return TRUE;
}

// Measures with the control's own font. The old font goes back before the CClientDC releases the
// device context.
int CStatusBar::TextWidth(const CString& text) {
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    CSize size = dc.GetTextExtent(text);
    ::SelectObject(dc.m_hDC, old);
    return size.cx;
}

// Bad arguments leave the panes as they were. A missing string also gives FALSE, but by then the
// new panes are in place, that one with an empty text.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (count < 0 || (count > 0 && !ids)) return FALSE;
    m_panes.assign(static_cast<size_t>(count), Pane{});
    BOOL all_found = TRUE;
    for (int i = 0; i < count; ++i) {
        Pane& p = m_panes[static_cast<size_t>(i)];
        p.id = ids[i];
        if (p.id == ID_SEPARATOR) continue;
        p.text = AfxCommandText(p.id, 0);
        if (p.text.IsEmpty()) all_found = FALSE;
        p.width = TextWidth(p.text);
    }
    // The first pane, when it has no string, is the message pane.
    if (count > 0 && m_panes[0].id == ID_SEPARATOR) m_panes[0].style = SBPS_NOBORDERS | SBPS_STRETCH;
    m_nCount = count;
    // The parts must exist before ShowPane can put text into them.
    LayoutPanes();
    for (int i = 0; i < count; ++i)
        ShowPane(i);
    return all_found;
}

// With a client width of 400, no grip, a stretching pane and two panes of widths 30 and 40: fixed
// = 38 + 48 + 2 * 2 = 90, stretch = 310, and the right edges are 310, 350 and 400.
void CStatusBar::LayoutPanes() {
    if (!m_hWnd || m_panes.empty()) return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (const Pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH)) fixed += p.width + kPaneMargin;
    // One gap fewer than panes; the early return for no panes keeps size() - 1 from wrapping
    // round.
    fixed += kPaneGap * static_cast<int>(m_panes.size() - 1);
    int grip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // In a window too narrow for the fixed panes the stretching one shrinks to nothing instead of
    // going negative.
    int stretch = std::max(0, static_cast<int>(client.Width()) - grip - fixed);
    std::vector<int> rights;
    int x = 0;
    bool stretched = false;
    for (const Pane& p : m_panes) {
        int box = p.width + kPaneMargin;
        if ((p.style & SBPS_STRETCH) && !stretched) {
            box = stretch;
            stretched = true;
        }
        rights.push_back(x + box);
        x += box + kPaneGap;
    }
    // SB_SETPARTS wants the right edge of each part in client coordinates, not widths.
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

// Does not check the index; callers must have done so.
void CStatusBar::ShowPane(int index) {
    const Pane& p = m_panes[static_cast<size_t>(index)];
    // Only these two bits may join the index in wParam; the other style bits mean nothing to the
    // control.
    WPARAM type = p.style & (SBPS_NOBORDERS | SBPS_POPOUT);
    // A disabled pane is shown blank but keeps its text in the record, so enabling it brings the
    // text back.
    LPCSTR shown = (p.style & SBPS_DISABLED) ? "" : static_cast<LPCSTR>(p.text);
    SendMessage(SB_SETTEXT, static_cast<WPARAM>(index) | type, reinterpret_cast<LPARAM>(shown));
}

// The first match wins, so with several separators ID_SEPARATOR finds the leftmost. -1 when there
// is none.
int CStatusBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const {
    return ValidIndex(index) ? m_panes[static_cast<size_t>(index)].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
    *rect = RECT{0, 0, 0, 0};
    SendMessage(SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
    if (!ValidIndex(index)) {
        id = style = 0;
        width = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(index)];
    id = p.id;
    style = p.style;
    width = p.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
    if (!ValidIndex(index)) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    // The exclusive or leaves SBPS_STRETCH set only when the old and new styles differ in it;
    // other style changes do not move any edge.
    bool moved = p.width != width || ((p.style ^ style) & SBPS_STRETCH);
    p.id = id;
    p.style = style;
    p.width = width;
    if (moved) LayoutPanes();
    ShowPane(index);
}

UINT CStatusBar::GetPaneStyle(int index) const {
    return ValidIndex(index) ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
    if (!ValidIndex(index)) return;
    Pane& p = m_panes[static_cast<size_t>(index)];
    SetPaneInfo(index, p.id, style, p.width);
}

CString CStatusBar::GetPaneText(int index) const {
    return ValidIndex(index) ? m_panes[static_cast<size_t>(index)].text : CString();
}

// A null text is stored as empty. `update` repaints at once, for messages that must show before a
// long task.
BOOL CStatusBar::SetPaneText(int index, LPCSTR text, BOOL update) {
    if (!ValidIndex(index)) return FALSE;
    m_panes[static_cast<size_t>(index)].text = text ? text : "";
    ShowPane(index);
    if (update) UpdateWindow();
    return TRUE;
}

// The window text is the message pane's.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    int index = CommandToIndex(ID_SEPARATOR);
    // Without a separator pane the control handles the text itself.
    if (index < 0) return Default();
    return SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    int depth = ::status_bar_height(m_hWnd);
    // 32767 stands for the full length of the edge; only the depth is measured.
    if (horizontal) return CSize(stretch ? 32767 : 0, depth);
    return CSize(depth, stretch ? 32767 : 0);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    // The size is checked again on each turn because an update handler may have replaced the panes
    // with fewer.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax && state.m_nIndex < m_panes.size();
         ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // A pane nobody asks about keeps its state.
        state.DoUpdate(target, FALSE);
    }
}

void CStatusBar::OnPaint() {
    // The control paints its own panes, so the base class's bar drawing is kept out.
    Default();
}

BOOL CStatusBar::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}

void CStatusBar::OnSize(UINT, int, int) {
    // The control resizes first, as LayoutPanes reads the new client width to place the right
    // edges.
    Default();
    LayoutPanes();
}
