// The framework's frame windows: CFrameWnd (a main window with a menu, accelerators, an icon and a title from
// one resource number, control bars laid out along its edges and the rest for its client pane), CMDIFrameWnd
// (the frame of MDI child windows, with the MDI client as its pane) and CMDIChildWnd (a child frame inside
// it). The control bars, docked and floating, are in platform/framework/control_bar.h.
//
// Commands go from the active child frame (MDI) to the frame, then to the application. A key goes through the
// frame's accelerators (after an active MDI child's own and the MDI system keys) before it is dispatched.
// Menus opened from the bar ask the frame about each item (CCmdUI): an item whose command nobody handles is
// greyed; at idle time the control bars ask about theirs. Closing the main frame asks the application whether
// it may end, hides the program's windows and destroys the frame, which ends the message loop.
//
// Layout: RecalcLayout gives each visible control bar that is a child of the frame (a dock bar holds the
// docked ones) its strip along the edge its alignment names, in the order the bars were created, and the rest
// of the client area to the pane (the child with id AFX_IDW_PANE_FIRST).
//
// Context help (OnContextHelp, the handler of ID_CONTEXT_HELP): the frame enters help mode, in which the
// cursor is the help cursor, the status bar says so (string AFX_IDS_HELPMODEMESSAGE) and the frame runs its
// own message loop. The next press of the left button asks for the help of what it hit: the windows from the
// one under the mouse up through their parents and owners are asked in turn (WM_HELPHITTEST) for a context; a
// bar gives its item's command (HID_BASE_COMMAND + id), a frame the help of its resource (HID_BASE_RESOURCE +
// m_nIDHelp); a press on a window's frame, caption or scroll bars gives HID_BASE_NCAREAS + the hit-test code.
// A command chosen from the menu bar (which stays usable with the mouse and Alt) or by an accelerator is not
// run: its help is asked for (HID_BASE_COMMAND + id). Any other key asks for the help of the window with the
// focus. Esc, the right button or a press outside the program's windows leave help mode without help. The
// help is the application's help file at that context (CWinApp::WinHelp); where nothing gave a context, the
// frame is sent ID_DEFAULT_HELP. The status bar then shows what it showed before.
#pragma once

#include <vector>

#include "platform/framework/control_bar.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/help_messages.h"
#include "platform/framework/menu_wrapper.h"

class CFrameWnd;

// Window ids and commands of the framework's frames.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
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
// The status text of help mode.
constexpr UINT AFX_IDS_HELPMODEMESSAGE = 0xE002;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    BOOL Create(LPCSTR class_name, LPCSTR title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, LPCSTR menu_name = nullptr,
                DWORD ex_style = 0);
    // The frame of resource `id`: the menu, icon and accelerators of that number, the title from the string
    // of that number (up to its first line end).
    virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr);

    virtual void RecalcLayout(BOOL notify = TRUE);
    void RepositionBars(UINT first_id, UINT last_id, UINT left_over_id, BOOL query = FALSE,
                        LPRECT rect = nullptr);
    virtual void ActivateFrame(int cmd = -1);
    virtual void OnUpdateFrameTitle(BOOL add_to_title);
    void SetTitle(LPCSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout() { m_nIdleFlags |= idleLayout; }
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Context help (see the top of this file): ID_CONTEXT_HELP's handler, for the maps of derived frames.
    void OnContextHelp();
    BOOL InHelpMode() const { return m_bHelpMode; }
    void ExitHelpMode();
    // In help mode a command from the menu or an accelerator asks for its help instead of running.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Control bars. EnableDocking makes a dock bar on each side named (top, bottom, left, right, in that
    // order).
    void EnableDocking(DWORD sides);
    // Docks `bar` in the dock bar `dock_bar_id` (0: the first side both allow), in the row and at the place
    // of `rect` (screen), else in a new last row.
    void DockControlBar(CControlBar* bar, UINT dock_bar_id = 0, LPCRECT rect = nullptr);
    void DockControlBar(CControlBar* bar, CDockBar* dock_bar, LPCRECT rect = nullptr);
    // Floats `bar` in a small frame whose top-left corner is at `point` (screen), horizontal for
    // CBRS_ALIGN_TOP or CBRS_ALIGN_BOTTOM in `style`, else vertical.
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    // The dock bar of a side (AFX_IDW_DOCKBAR_*), or null.
    CDockBar* GetDockBar(UINT id);
    // Every control bar of the frame: its children, the docked bars after their dock bars, the floating ones.
    std::vector<CControlBar*> GetControlBars();
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    // The bars' state in the profile (docked or floating, where, shown or not), in sections named after
    // `profile`
    // ("BarSettings-Bar0", ...; platform/framework/bar_state.cpp).
    void LoadBarState(LPCSTR profile);
    void SaveBarState(LPCSTR profile);

    // The status bar's message pane (frame_messages.cpp): the first line of string `id`, or a text.
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCSTR text);
    void SetMessageText(UINT id);
    virtual void GetMessageString(UINT id, CString& text) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    CString m_strTitle;
    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;

protected:
    // Help mode: whether it is on, and the context it found (0 none yet, -1 none to be found).
    BOOL m_bHelpMode = FALSE;
    DWORD m_dwHelpContext = 0;
    // In help mode a command from the menu or an accelerator asks for its help and ends help mode: TRUE then.
    BOOL TakeCommandForHelp(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    // Handles one message of help mode's loop.
    void HelpModeMessage(MSG& msg);
    enum { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    DWORD m_dwDockStyle = 0;
    // The accelerators to translate with (the active child's in MDI).
    virtual HACCEL GetDefaultAccelerator();
    // The frame's title with `document` after it (or before it, with FWS_PREFIXTITLE); the application's
    // title alone when `document` is null.
    void UpdateFrameTitleForDocument(LPCSTR document);

    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnUpdateControlBarMenu(CCmdUI* ui);
    BOOL OnBarCheck(UINT id);
    UINT m_nIDTracking = 0;    // the menu item whose status text shows
    UINT m_nIDLastMessage = 0; // the string id of the message pane's text
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnUpdateKeyIndicator(CCmdUI* ui);
    // The frame and the small frames of its floating bars are drawn active together, while any of them is
    // the active window.
    LRESULT OnNcActivate(WPARAM active, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

// The frame a window is in: the nearest CFrameWnd above it (a child frame before the main frame), or null.
CFrameWnd* AfxGetParentFrame(const CWnd* wnd);
