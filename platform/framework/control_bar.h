// Control bars: CControlBar, the base of tool bars and status bars, and the docking machinery of a frame's
// bars.
//
// A frame lays its bars out along its edges (CFrameWnd::RecalcLayout): each bar that is a child of the frame
// takes a strip along the edge its alignment names, in the order the bars were made. A frame that allows
// docking (CFrameWnd::EnableDocking) has a dock bar (CDockBar) on each side it allows, made in the order top,
// bottom, left, right; a dock bar is itself such a strip, as deep as the rows of bars docked in it. A bar
// that allows docking (CControlBar::EnableDocking) is docked into one of them or floats in a small frame of
// its own (CMiniDockFrameWnd), owned by the frame.
//
// A dock bar keeps its bars in rows (m_arrBars: the bars of a row in order, each row ended by a null entry;
// no empty rows). A docked bar has its natural size (CalcFixedLayout without stretching) in the orientation
// of its side, sits at its wanted place along the row (m_nDockPos) unless the bar before it is in the way,
// and is pushed back as far as the side's length makes it.
//
// Dragging a dockable bar (the mouse pressed on it away from its items, or on its small frame's caption)
// moves an outline of it: where the outline meets a dock site of a side both the bar and the frame allow, the
// bar docks there on release; anywhere else it floats at the outline's place. Ctrl held keeps it from
// docking; Esc, the right button or losing the capture cancel. A double click on a docked bar floats it where
// it floated last; on a floating bar (or its caption) it docks it back where it was docked last.
#pragma once

#include <vector>

#include "platform/framework/cwnd.h"

class CFrameWnd;
class CDockBar;
class CDockContext;
class CMiniDockFrameWnd;

// Window ids of the framework's bars.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;
// Control bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
// The framework's layout message: a child claims its part of the parent's client area.
constexpr UINT WM_SIZEPARENT = 0x0361;

struct AFX_SIZEPARENTPARAMS {
    RECT rect;      // what is left of the parent's client area
    SIZE sizeTotal; // what the bars took
    BOOL bStretch;
    BOOL bQuery; // only measure; nothing moves
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The bar's size along its edge (stretched to the whole edge when `stretch`), horizontal or vertical.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Asks `target` about the state of the bar's items.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) = 0;
    // Whether a client point lies on one of the bar's items (a press there is the item's, not a drag). The
    // default knows the layer's toolbar control: its buttons, not its separators.
    virtual BOOL HitsItem(CPoint point);
    // The command of the item at a client point, or 0 (context help asks for it).
    virtual UINT ItemCommandAt(CPoint point);

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    // The sides (CBRS_ALIGN_*) the bar may be docked at; 0 keeps it where it is. Any side makes it draggable.
    void EnableDocking(DWORD sides);
    // The frame the bar belongs to (the one that docks it, also while it floats).
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const;
    BOOL IsDockBar() const { return m_bDockBar; }
    int GetCount() const { return m_nCount; }

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    int m_nCount = 0;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;

    // Docking: the frame, the dock bar holding the bar (null while it is a plain child of the frame), the
    // drag's state (null unless docking is enabled), and the wanted place along its row.
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    CDockContext* m_pDockContext = nullptr;
    int m_nDockPos = 0;

protected:
    BOOL m_bDockBar = FALSE;
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // A bar whose window goes leaves its dock bar's rows.
    void OnDestroy();
    void LeaveDockBar();
    // Draws the bar's background and the borders its style asks for; bars draw their items after it.
    virtual void DoPaint(CDC* dc);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

// A bar's place in a dock bar's rows.
struct DockPlace {
    size_t row = 0;
    bool ownRow = false; // no other bar shares the row
    int pos = 0;         // along the side (m_nDockPos)
};

// A side of a frame (or the inside of a small floating frame) that holds docked bars in rows.
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL floating = FALSE);
    // A side of `site` (`parent` is the frame, or the small frame of a floating bar).
    BOOL Create(CWnd* parent, DWORD align, UINT id, CFrameWnd* site);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // Docks `bar` here: in the row and at the place `rect` (screen) falls on, or in a new last row without
    // one.
    void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
    // Where `bar` is docked here: its row, whether it is alone in it, and its place along the side. FALSE
    // when it is not here.
    BOOL GetBarPlace(CControlBar* bar, DockPlace* place) const;
    // Docks `bar` at a place GetBarPlace gave: back into its row at its place, or in a row of its own there
    // (after the last row when there are fewer rows now).
    void DockControlBarAt(CControlBar* bar, const DockPlace& place);
    // Takes `bar` out of the rows (an emptied row goes); FALSE when it is not here.
    BOOL RemoveControlBar(CControlBar* bar);
    // The rows anew from `rows` (a null entry ends a row; a bar named twice is taken once): the bar-state
    // load.
    void SetRows(const std::vector<CControlBar*>& rows);
    // Places the docked bars in the bar's client area.
    void LayoutBars();
    // The bars in their rows, each row ended by a null entry.
    std::vector<CControlBar*> m_arrBars;
    BOOL m_bFloating;

protected:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    // The docked bars' commands and notifications go to the frame, as they would from a bar that is its
    // child.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void DoPaint(CDC* dc) override;
    DECLARE_MESSAGE_MAP()

private:
    // Puts `bar` into row `row` by its place along the side, or as a row of its own before that row (after
    // the last row when `row` is past it).
    void InsertInRow(CControlBar* bar, size_t row, bool ownRow);
    // The depth of each row (only bars shown count) and their sum.
    std::vector<int> RowDepths(int* total);
    CSize BarSize(CControlBar* bar);
};

// The small frame a floating bar sits in: a tool window with a caption and a close button, owned by the
// frame. Its caption drags the bar (it may dock again) and its close button hides the bar.
class CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    BOOL Create(CFrameWnd* frame, POINT at);
    // Sizes the small frame around its bar and shows it as the bar is shown.
    void RecalcLayout();
    CControlBar* GetBar() const;

    CDockBar m_wndDockBar;

protected:
    void OnClose();
    LRESULT OnNcLButtonDown(WPARAM hit, LPARAM point);
    LRESULT OnNcLButtonDblClk(WPARAM hit, LPARAM point);
    LRESULT OnNcActivate(WPARAM active, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

// The dragging of one dockable bar (see the top of this file).
class CDockContext {
public:
    explicit CDockContext(CControlBar* bar) : m_pBar(bar) {}

    // Drags the bar from the screen point where the left button went down; returns once it is released.
    void StartDrag(CPoint screen);
    // Docks a floating bar where it was docked last, or floats a docked one where it floated last.
    void ToggleDocking();

    CControlBar* m_pBar;
    UINT m_uMRUDockID = 0;    // the dock bar it was docked in last
    DockPlace m_mruDockPlace; // and its place there
    bool m_bMRUDockPlaceKnown = false;
    CPoint m_ptMRUFloatPos{-1, -1}; // where its small frame was last (screen); -1: not yet
    DWORD m_dwMRUFloatStyle = CBRS_ALIGN_TOP;

private:
    // The dock bar the bar would dock in with the mouse at `cursor` (screen), holding it at `grab` from its
    // top-left corner, and the outline there in `rect` (the small frame's, floating, when there is none).
    CDockBar* DockSiteFor(CPoint cursor, CPoint grab, bool ctrl, CRect* rect);
    // The size of the small frame around the bar in an orientation.
    CSize FloatFrameSize(DWORD style);
};
