// CWnd: the framework object of a window. It holds the window's handle (m_hWnd), dispatches the window's
// messages through its class's message map, and routes commands.
//
// A CWnd is attached to its window when the program creates the window through it (Create, CreateEx, the
// dialog classes), subclasses an existing one (SubclassWindow, SubclassDlgItem, DDX_Control) or Attaches a
// handle; the permanent map then gives that object for the handle. FromHandle of any other window gives a
// temporary CWnd, deleted at idle time (CWinApp::OnIdle) unless a message is being handled, so that no
// handler ever loses an object it holds. A window the object created or subclassed sends its messages through
// AfxWndProc: WindowProc → OnWndMsg (WM_COMMAND → OnCommand, WM_NOTIFY → OnNotify, other messages → the map's
// ON_WM_* handlers) → DefWindowProc (the window's previous procedure, or the platform's default). A handler
// that wants the default processing calls Default(), as the framework's own On* members do. When the window
// is destroyed the object is detached and PostNcDestroy runs (it deletes frames that live on the heap);
// destroying the main window ends the message loop with status 0.
//
// Command routing: a CWnd first offers a command to its own map; frames, dialogs and the application extend
// OnCmdMsg (view → frame → application; dialog → owner → application). A command from a menu or an
// accelerator whose update handler disables it is not run.
#pragma once

#include "platform/base/types.h"
#include "platform/dialog/dialog.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/window/window.h"

class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CDataExchange;

// Flags of CWnd::m_nFlags.
constexpr UINT WF_MODALLOOP = 0x0008;
constexpr UINT WF_CONTINUEMODAL = 0x0010;
// RunModalLoop.
constexpr DWORD MLF_NOIDLEMSG = 0x0001;
constexpr DWORD MLF_NOKICKIDLE = 0x0002;
constexpr DWORD MLF_SHOWONIDLE = 0x0004;

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers one message to a framework window object (the current message, temporary-map lock and exception
// reporting around WindowProc).
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window class the framework registers for its own windows ("AfxWnd"), with the class style, cursor,
// background and icon asked for; the same name for the same values.
LPCSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Handles and objects.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    static void DeleteTempMap();
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Takes over an existing window: its messages come through this object's map from now on.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation. A null class name gives the framework's own window class.
    virtual BOOL Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU id_or_menu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Styles and ids.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swp_flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);

    // Texts and fonts.
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR text, int max) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Position, size and visibility.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    // Centres a popup over its owner (or `alternate`), else over the screen, kept on the screen.
    void CenterWindow(CWnd* alternate = nullptr);
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    void BringWindowToTop();

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);

    // Focus, activation, capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Relatives.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* new_parent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextWindow(UINT cmd = GW_HWNDNEXT) const { return GetWindow(cmd); }
    CWnd* GetTopWindow() const;
    CWnd* GetLastActivePopup() const;
    BOOL IsChild(const CWnd* wnd) const;
    // The window a dialog or message box started from here should be owned by: the top-level window of this
    // one (or of the main window), or its last active popup.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* top = nullptr);

    // Dialog items.
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* out) const;
    // The control as its wrapper class: the object attached to it when it is of class T, else a temporary T.
    template <class T> T* GetDlgItemAs(int id) const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, LPSTR text, int max) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;

    // Messages and timers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to every child (and, when `deep`, their children); `only_permanent` skips windows without an
    // object.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE,
                                  BOOL only_permanent = FALSE);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = 0);

    // Menus: the window's menu bar and system menu (temporary objects unless attached).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL revert) const;
    // The frame the window is in, or null.
    class CFrameWnd* GetParentFrame() const;

    // Scroll bars of the window.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
    void GetScrollRange(int bar, LPINT min, LPINT max) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL);
    void ShowScrollBar(UINT bar, BOOL show = TRUE);

    // The caret and the clipboard.
    void CreateSolidCaret(int width, int height);
    void HideCaret();
    void ShowCaret();
    static void SetCaretPos(POINT point);
    BOOL OpenClipboard();

    // Data exchange between the controls and the members (DoDataExchange); FALSE when a check refused a
    // value.
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();
    // Offers the message to every object from its window up to `stop` (or the top).
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    // The default processing of the message being handled.
    LRESULT Default();

    // Modal loops (CDialog::DoModal).
    int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    UINT m_nFlags = 0;

protected:
    // Window-message handlers with the framework's signatures; each does the default processing.
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* old_focus);
    void OnKillFocus(CWnd* new_focus);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnSysChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnMButtonUp(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl_color);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnShowWindow(BOOL show, UINT status);
    void OnTimer(UINT_PTR id);
    HCURSOR OnQueryDragIcon();
    void OnContextMenu(CWnd* wnd, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hit_test, UINT message);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system_menu);
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    void OnEnterIdle(UINT why, CWnd* who);
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    // The framework's help commands: the application's help file at a context, its contents, its index, help
    // on help.
    void OnHelp();
    void OnHelpFinder();
    void OnHelpIndex();
    void OnHelpUsing();

    // The window's previous procedure, when the object subclassed it.
    WNDPROC m_pfnSuper = nullptr;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};

// A window's whole text.
CString AfxGetWindowText(HWND hwnd);

// The temporary or permanent object of class T for a window (see CWnd::GetDlgItemAs).
template <class T> T* AfxWndAs(HWND hwnd);
CWnd* AfxWndAsClass(HWND hwnd, const CRuntimeClass* cls);
template <class T> T* AfxWndAs(HWND hwnd) {
    return static_cast<T*>(AfxWndAsClass(hwnd, T::GetThisClass()));
}
template <class T> T* CWnd::GetDlgItemAs(int id) const {
    return AfxWndAs<T>(::GetDlgItem(m_hWnd, id));
}
