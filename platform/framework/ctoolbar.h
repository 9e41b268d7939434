// CToolBar: the frame's tool bar, a control bar over the layer's toolbar control ("ToolbarWindow32"). Its
// buttons show the images of one bitmap strip (16 x 15 each unless SetSizes says otherwise) and send their
// commands to the frame; a separator may be widened and given an id (SetButtonInfo) so that a window such as
// a combo box, made a child of the bar, sits in its place.
//
// The bar's own styles (CBRS_*) are kept apart from the control's: the window carries the control's styles
// and the bar never places itself (the frame lays it out through CalcFixedLayout). At idle time each button
// asks the frame about its command (CCmdUI): an update handler greys, checks or sets it indeterminate; a
// button whose command nobody handles is greyed. With CBRS_TOOLTIPS the button under the resting mouse shows
// the tool tip of its command's string (the text after its first line end); with CBRS_FLYBY the frame's
// status bar shows the string's first line while the mouse is over a button, and the idle message again once
// it has left the bar.
#pragma once

#include <vector>

#include "platform/controls/toolbar.h"
#include "platform/framework/bar_messages.h"
#include "platform/framework/frame.h"

// Button styles of GetButtonStyle/SetButtonStyle: the control's style in the low byte, its state above it,
// with the enabled state turned into TBBS_DISABLED.
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_CHECKED = TBSTATE_CHECKED << 8;
constexpr UINT TBBS_PRESSED = TBSTATE_PRESSED << 8;
constexpr UINT TBBS_DISABLED = TBSTATE_ENABLED << 8;
constexpr UINT TBBS_HIDDEN = TBSTATE_HIDDEN << 8;
constexpr UINT TBBS_INDETERMINATE = TBSTATE_INDETERMINATE << 8;
constexpr UINT TBBS_WRAPPED = TBSTATE_WRAP << 8;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // `control_style` holds the toolbar control's styles (TBSTYLE_FLAT, ...); `style` the window's and the
    // bar's.
    BOOL CreateEx(CWnd* parent, DWORD control_style = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);

    // The image strip: a bitmap resource cut into images of the bar's image size.
    BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCE(id)); }
    BOOL LoadBitmap(LPCSTR name);
    // The buttons, left to right: ID_SEPARATOR gives a separator, any other id a button with the next image.
    // A null `ids` gives `count` separators to be set with SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);
    // The size of a button and of its image; the image must be smaller by at least 7 by 6.
    void SetSizes(SIZE button, SIZE image);
    // The height of the bar, in place of the one its buttons ask for.
    void SetHeight(int height) { m_cyFixedHeight = height; }

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    // The button's rectangle in the bar's client area.
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    // Changes a button; a separator's `image` is its width.
    void SetButtonInfo(int index, UINT id, UINT style, int image);

    // Horizontal: the buttons in one row; vertical: one above the other.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Shows `id`'s fly-by text in the frame's status bar (0: the idle message), unless it already shows.
    void ShowFlyBy(UINT id);
    void ReplaceButton(int index, const TBBUTTON& button);
    void WrapButtons(bool upright);

    SIZE m_sizeImage{16, 15};
    std::vector<HBITMAP> m_bitmaps; // the image strips, deleted with the bar
    int m_cyFixedHeight = 0;
    UINT m_nFlyBy = 0; // the command whose fly-by text is shown; 0 none
    BOOL m_bFlyByShown = FALSE;
};
