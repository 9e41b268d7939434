// CStatusBar: the frame's status bar, a control bar over the layer's status bar control
// ("msctls_statusbar32"), divided into panes. Each pane has an id, a style and a width; SetIndicators makes
// one pane per id, an indicator pane as wide as its id's string and the first separator pane stretched over
// what is left, without a border: it is the message pane, whose text is also the bar's window text.
//
// At idle time every pane with an id asks the frame about it (CCmdUI): an update handler may disable the pane
// (its text is then not shown), pop it out (SetCheck) or set its text. The frame's own handlers keep the Caps
// Lock, Num Lock and Scroll Lock indicators: each shows its text while its key is toggled on.
#pragma once

#include <vector>

#include "platform/controls/status_bar.h"
#include "platform/framework/bar_messages.h"
#include "platform/framework/frame.h"

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = static_cast<UINT>(SBT_NOBORDERS);
constexpr UINT SBPS_POPOUT = static_cast<UINT>(SBT_POPOUT);
constexpr UINT SBPS_OWNERDRAW = static_cast<UINT>(SBT_OWNERDRAW);
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // `control_style` holds the status bar control's styles (SBARS_SIZEGRIP); `style` the window's and the
    // bar's.
    BOOL CreateEx(CWnd* parent, DWORD control_style = 0, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT id = AFX_IDW_STATUS_BAR);

    // One pane per id (ID_SEPARATOR: a pane without a string); FALSE when an indicator has no string.
    BOOL SetIndicators(const UINT* ids, int count);

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    CString GetPaneText(int index) const;
    void GetPaneText(int index, CString& text) const { text = GetPaneText(index); }
    // Sets a pane's text; with `update` the pane is drawn at once.
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) override;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0; // of its text, in pixels
        CString text;
    };
    bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_panes.size()); }
    // Hands the panes' right edges to the control, the stretched pane taking what the others leave.
    void LayoutPanes();
    // Hands pane `index`'s text and borders to the control (no text while the pane is disabled).
    void ShowPane(int index);
    int TextWidth(const CString& text);

    std::vector<Pane> m_panes;
};
