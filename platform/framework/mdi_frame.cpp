/*
 * Runs a multiple-document window: a frame that holds an MDI client, and child frames living
 * inside that client. Activating, arranging and destroying children are messages to the client,
 * and the active child is asked for afresh each time instead of being cached. Commands and keys
 * that reach the frame are offered to that child before the frame's own handlers and accelerators.
 * A child finds its frame two parents up and asks it for a delayed title update when activated,
 * resized or destroyed. The client must exist before a child can be created.
 */
#include "platform/framework/mdi_frame.h"

#include "platform/framework/framework_state.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_WM_CREATE()
ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_MDIACTIVATE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- The frame.

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // The menu bar has to be on the window by now, since the client is told its window menu at
    // creation. Returning -1 makes the frame's creation fail.
    if (!CreateClient(cs, CMenu::FromHandle(GetWindowMenuPopup(::GetMenu(m_hWnd))))) return -1;
    // CreateClient makes the client 0 by 0, so it gets its real place from this layout.
    RecalcLayout();
    return 0;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* window_menu) {
    // The client numbers its children upward from this id, and OnCommand recognises their menu
    // entries by the id range.
    CLIENTCREATESTRUCT ccs{window_menu ? window_menu->m_hMenu : nullptr, AFX_IDM_FIRST_MDICHILD};
    // MDIS_ALLCHILDSTYLES lets children keep the styles they ask for; without it the client
    // imposes its default set.
    DWORD style = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES;
    // For a child window the menu argument carries the control id, here the one that marks the
    // client as the frame's pane.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, style, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU bar) {
    if (!bar) return nullptr;
    // From the right: the popup whose items include a window command.
    for (int i = ::GetMenuItemCount(bar) - 1; i >= 0; --i) {
        HMENU popup = ::GetSubMenu(bar, i);
        // A plain item on the bar has no popup to search.
        if (!popup) continue;
        for (int j = ::GetMenuItemCount(popup) - 1; j >= 0; --j) {
            UINT id = ::GetMenuItemID(popup, j);
            // An item that opens a nested popup reports id 0xFFFFFFFF, which is above the range
            // and so does not match.
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return popup;
        }
    }
    return nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    BOOL max = FALSE;
    HWND h = m_hWndMDIClient ? reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                                    reinterpret_cast<LPARAM>(&max)))
                             : nullptr;
    // The flag describes the client's active window, so it can be TRUE even when the result is
    // null because no CMDIChildWnd is attached to that window.
    if (maximized) *maximized = h ? max : FALSE;
    return DYNAMIC_DOWNCAST(CMDIChildWnd, FromHandlePermanent(h));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr),
                  0);
}
void CMDIFrameWnd::MDIMaximize(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr),
                  0);
}
void CMDIFrameWnd::MDIRestore(CWnd* child) {
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr),
                  0);
}
// Zero parameters mean starting from the active child and going forward.
void CMDIFrameWnd::MDINext() {
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}
void CMDIFrameWnd::MDICascade(int type) {
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(type), 0);
}
void CMDIFrameWnd::MDITile(int type) {
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(type), 0);
}
void CMDIFrameWnd::MDIIconArrange() {
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// Falls back to the frame itself, so the result is not null even with no child open.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    // The active child frame first, then the frame itself and the application.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handler_info);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Help gets the first look, before a child or handler can carry the command out.
    if (TakeCommandForHelp(wParam, lParam)) return TRUE;
    if (CMDIChildWnd* child = MDIGetActive();
        child && AfxCallWndProc(child, child->m_hWnd, WM_COMMAND, wParam, lParam) != 0)
        return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
    // The window menu's entries of the children and the system commands are the MDI client's.
    if (!lParam && (LOWORD(wParam) & 0xF000) == 0xF000) {
        // Ids 0xF000 to 0xFFFF without a control handle come here: 0xF120 passes the mask, 0xE120
        // does not. AFX_IDM_FIRST_MDICHILD must stay in that range, or picking a child from the
        // window menu would not reach DefFrameProc.
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->PreTranslateMessage(msg)) return TRUE;
    // Accelerators are made from key messages, so anything else is done here.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg)) return TRUE;
    // The client's built-in keys, such as Ctrl+F6, come last, so the accelerator tables can
    // override them.
    return (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_hWndMDIClient &&
           ::TranslateMDISysAccel(m_hWndMDIClient, msg);
}

// An MDI frame has to end in DefFrameProc with the client's handle; the ordinary default procedure
// would lose the window list and the handling of maximised children.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    // Clears the pending request, so the idle pass does not repeat this update.
    m_nIdleFlags &= ~idleTitle;
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = add_to_title ? MDIGetActive(&maximized) : nullptr;
    // A maximised child is left out because the window layer already adds its name; including it
    // here would show it twice.
    CString child_title = child && !maximized ? child->GetTitle() : CString();
    UpdateFrameTitleForDocument(child_title.IsEmpty() ? nullptr : static_cast<LPCSTR>(child_title));
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* ui) {
    ui->Enable(MDIGetActive() != nullptr);
}

// FALSE for an unknown id lets command routing go on to other handlers.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT id) {
    switch (id) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- Child frames.

BOOL CMDIChildWnd::Create(LPCSTR class_name, LPCSTR title, DWORD style, const RECT& rect,
                          CMDIFrameWnd* frame) {
    if (!frame) frame = DYNAMIC_DOWNCAST(CMDIFrameWnd, AfxGetMainWnd());
    if (!frame || !frame->m_hWndMDIClient) {
        // No window means no WM_NCDESTROY to lead here, so the object's final cleanup is called by
        // hand. It may delete the object, so nothing touches members afterwards.
        PostNcDestroy();
        return FALSE;
    }
    // Filled in the structure's order: height, width, y, x. A default left edge makes both extents
    // default; otherwise left 10 and right 210 give a width of 200. PreCreateWindow can change
    // these values before they are used.
    CREATESTRUCT cs{nullptr,
                    AfxGetInstanceHandle(),
                    nullptr,
                    frame->m_hWnd,
                    rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top,
                    rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left,
                    rect.top,
                    rect.left,
                    static_cast<LONG>(style),
                    title,
                    class_name,
                    0};
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Checked after PreCreateWindow, which may have supplied a class.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    m_strTitle = title;
    // The maximise and visible bits are held back here but stay in cs.style, which decides below
    // how the finished window is shown.
    MDICREATESTRUCT mcs{cs.lpszClass,
                        cs.lpszName,
                        cs.hInstance,
                        cs.x,
                        cs.y,
                        cs.cx,
                        cs.cy,
                        static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE),
                        0};
    AfxState& s = afx_state();
    // Window creation can nest, so the outer object waiting for its window is kept and put back
    // afterwards.
    CWnd* outer = s.window_init;
    s.window_init = this;
    HWND h = reinterpret_cast<HWND>(
        ::SendMessage(frame->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    // Must be read before the restore below. A changed value means a window was attached to this
    // object during creation, and its destruction then does the cleanup.
    bool claimed = s.window_init != this;
    s.window_init = outer;
    if (!h) {
        if (!claimed) PostNcDestroy(); // never had a window to take it away
        return FALSE;
    }
    // Made hidden; shown, on top and active as the style asks.
    if (cs.style & WS_VISIBLE) {
        ::BringWindowToTop(h);
        // Minimised wins when the style asks for both minimised and maximised.
        ShowWindow((cs.style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                   : (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                              : SW_SHOWNORMAL);
        frame->MDIActivate(this);
        ::SendMessage(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

// The direct parent is the client and the frame is the parent of that. The result is null if no
// CMDIFrameWnd is attached there, so callers test it.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND client = ::GetParent(m_hWnd);
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

// The client does the destroying, so that it can drop the child from its list and activate
// another.
void CMDIChildWnd::MDIDestroy() {
    HWND client = ::GetParent(m_hWnd);
    ::SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate() {
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIMaximize() {
    ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}
void CMDIChildWnd::MDIRestore() {
    ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Goes through the client instead of destroying the window directly. The object may be gone after
// MDIDestroy, so no member is read after it.
BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int cmd) {
    CMDIFrameWnd* frame = GetMDIFrame();
    BOOL maximized = FALSE;
    CMDIChildWnd* active = frame ? frame->MDIGetActive(&maximized) : nullptr;
    // A new child opens maximised when the active one is.
    if (cmd == -1 && maximized && active != this) cmd = SW_SHOWMAXIMIZED;
    // A cmd of -1 leaves the choice to this method: a visible child keeps its present state and a
    // hidden one is shown normally.
    if (cmd == -1) cmd = IsWindowVisible() ? -1 : SW_SHOWNORMAL;
    if (cmd != -1) ShowWindow(cmd);
    if (frame) frame->MDIActivate(this);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg) {
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    // A child's keys are translated for the frame, which has the menu.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    HACCEL accelerators = GetDefaultAccelerator();
    CMDIFrameWnd* frame = GetMDIFrame();
    // The command goes to the frame, whose OnCommand offers it back to the active child. Since the
    // frame calls this method before trying its own table, the child's keys win.
    return accelerators && frame && ::TranslateAccelerator(frame->m_hWnd, accelerators, msg);
}

// The client depends on DefMDIChildProc seeing a child's messages for activation, maximising and
// menu keys.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

// The title bar in question is the frame's, so the request is passed up.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL add_to_title) {
    m_nIdleFlags &= ~idleTitle;
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(add_to_title);
}

void CMDIChildWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {
    // Default handling runs first, so that the client's activation work is done before the title
    // is marked stale.
    Default();
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    // Maximising and restoring arrive as size changes, and they decide whether the frame's title
    // names this child.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnDestroy() {
    // Asked for while the window still has its parents, through which the frame is found.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
    CFrameWnd::OnDestroy();
}
