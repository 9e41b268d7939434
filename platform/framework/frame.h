// The framework's frame windows: CFrameWnd (a main window with a menu, accelerators, an icon and a title from one
// resource number, control bars laid out along its edges and the rest for its client pane), CMDIFrameWnd (the
// frame of MDI child windows, with the MDI client as its pane) and CMDIChildWnd (a child frame inside it), and
// CControlBar, the base of tool bars and status bars.
//
// Commands go from the active child frame (MDI) to the frame, then to the application. A key goes through the
// frame's accelerators (after an active MDI child's own and the MDI system keys) before it is dispatched. Menus
// opened from the bar ask the frame about each item (CCmdUI): an item whose command nobody handles is greyed; at
// idle time the control bars ask about theirs. Closing the main frame asks the application whether it may end,
// hides the program's windows and destroys the frame, which ends the message loop.
//
// Layout: RecalcLayout gives each visible control bar (child windows derived from CControlBar) its strip along the
// edge its alignment names, in the order the bars were created, and the rest of the client area to the pane (the
// child with id AFX_IDW_PANE_FIRST). Bars are docked at the edge of their alignment; they do not float.
#pragma once

#include "platform/framework/cwnd.h"
#include "platform/framework/menu_wrapper.h"

class CFrameWnd;

// Window ids of the framework.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;
constexpr UINT ID_WINDOW_NEW = 0xE130;
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_WINDOW_TILE_VERT = 0xE134;
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
// The frame's style bits that are not window styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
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
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
// The framework's layout message: a child claims its part of the parent's client area.
constexpr UINT WM_SIZEPARENT = 0x0361;

struct AFX_SIZEPARENTPARAMS {
    RECT rect;      // what is left of the parent's client area
    SIZE sizeTotal; // what the bars took
    BOOL bStretch;
    BOOL bQuery;    // only measure; nothing moves
};

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;

    // The bar's size along its edge (stretched to the whole edge when `stretch`), horizontal or vertical.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Asks `target` about the state of the bar's items.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) = 0;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    void EnableDocking(DWORD sides) { m_dwDockStyle = sides; }
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const { return FALSE; }
    int GetCount() const { return m_nCount; }

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    int m_nCount = 0;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;

protected:
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    // Draws the bar's background and the borders its style asks for; bars draw their items after it.
    virtual void DoPaint(CDC* dc);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    BOOL Create(LPCSTR class_name, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, LPCSTR menu_name = nullptr, DWORD ex_style = 0);
    // The frame of resource `id`: the menu, icon and accelerators of that number, the title from the string of
    // that number (up to its first line end).
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr);

    virtual void RecalcLayout(BOOL notify = TRUE);
    void RepositionBars(UINT first_id, UINT last_id, UINT left_over_id, BOOL query = FALSE, LPRECT rect = nullptr);
    virtual void ActivateFrame(int cmd = -1);
    virtual void OnUpdateFrameTitle(BOOL add_to_title);
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout() { m_nIdleFlags |= idleLayout; }
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Control bars.
    void EnableDocking(DWORD sides) { m_dwDockStyle = sides; }
    void DockControlBar(CControlBar* bar, UINT dock_bar_id = 0, LPCRECT rect = nullptr);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    // The bars' visibility in the profile, in sections named after `profile` ("BarSettings-Bar0", ...).
    void LoadBarState(LPCSTR profile);
    void SaveBarState(LPCSTR profile);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;

protected:
    enum { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    DWORD m_dwDockStyle = 0;
    // The accelerators to translate with (the active child's in MDI).
    virtual HACCEL GetDefaultAccelerator();
    // The frame's title with `document` after it (or before it, with FWS_PREFIXTITLE); the application's title
    // alone when `document` is null.
    void UpdateFrameTitleForDocument(LPCSTR document);

    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateControlBarMenu(CCmdUI* ui);
    BOOL OnBarCheck(UINT id);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

// The frame a window is in: the nearest CFrameWnd above it (a child frame before the main frame), or null.
CFrameWnd* AfxGetParentFrame(const CWnd* wnd);
