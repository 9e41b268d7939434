/*
 * Runs a top-level frame window from its resources to its end: it creates the window, shares its
 * client area among the control bars and the remaining pane, and keeps title, menus and bars up to
 * date. Layout and title changes can be marked in m_nIdleFlags and are then carried out at the
 * next idle update. Commands go to the frame first and to the application after it. Frames are
 * deleted in PostNcDestroy, so they must be made with new and not used after their window is
 * destroyed.
 */
#include "platform/framework/frame.h"

#include <algorithm>

#include "platform/framework/bar_messages.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"
#include "platform/window/images.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_WM_MENUSELECT()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The window itself is not considered. For a popup GetParent answers the owner, so the search also
// leads from a bar in a floating small frame to the main frame.
CFrameWnd* AfxGetParentFrame(const CWnd* wnd) {
    if (!wnd) return nullptr;
    for (HWND h = ::GetParent(wnd->m_hWnd); h; h = ::GetParent(h))
        if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(h))) return frame;
    return nullptr;
}

// ---- Frames.

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR class_name, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent,
                       LPCSTR menu_name, DWORD ex_style) {
    HMENU menu = nullptr;
    if (menu_name && !(menu = ::LoadMenu(AfxGetResourceHandle(), menu_name))) {
        // No window exists yet to trigger the deletion, so it is done by hand; the object is thus
        // gone after this failure too, and the caller has nothing to free.
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = title;
    // The default rectangle leaves the place and the size to the window layer.
    bool by_default = rect.left == CW_USEDEFAULT;
    int width = by_default ? CW_USEDEFAULT : rect.right - rect.left;
    int height = by_default ? CW_USEDEFAULT : rect.bottom - rect.top;
    if (!CreateEx(ex_style, class_name, title, style, rect.left, rect.top, width, height,
                  parent ? parent->m_hWnd : nullptr, menu)) {
        // The object may be gone with its window (PostNcDestroy); only the menu is ours to free.
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// One id names the title string, the icon, the accelerators and the menu.
BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent) {
    m_nIDHelp = id;
    CString title;
    title.LoadString(id);
    int line_end = title.Find('\n');
    // Only the first line of the string is the title: "Editor\nText" gives "Editor".
    if (line_end >= 0) title = title.Left(line_end);
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), icon);
    HACCEL accelerators = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    // Stored before Create, because the object may no longer exist when Create fails.
    m_hAccelTable = accelerators;
    if (!Create(cls, title, style, rectDefault, parent, MAKEINTRESOURCE(id), 0))
        return FALSE; // gone if it failed
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    RecalcLayout();
    // The status bar, made once the frame is, starts with the idle message.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

// Each bar in the id range gets WM_SIZEPARENT in turn with the same layout record and takes its
// strip from the rectangle; the pane gets what remains. A query returns that remainder without
// moving the pane.
void CFrameWnd::RepositionBars(UINT first_id, UINT last_id, UINT left_over_id, BOOL query, LPRECT rect) {
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = TRUE;
    layout.bQuery = query;
    GetClientRect(&layout.rect);
    HWND left_over = nullptr;
    // The bars in z-order, which for child windows is the order they were made: the oldest takes the
    // outermost strip of its edge.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(c));
        // Tested before the range, since RecalcLayout passes 0 to 0xFFFF, which includes the
        // pane's own id; it would otherwise be treated as a bar.
        if (id == left_over_id)
            left_over = c;
        else if (id >= first_id && id <= last_id && FromHandlePermanent(c))
            ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (query) {
        if (rect) *rect = layout.rect;
        return;
    }
    if (left_over) {
        CRect r(layout.rect);
        // The pane's border belongs inside the space it is given.
        ::MoveWindow(left_over, r.left, r.top, std::max(0, static_cast<int>(r.Width())),
                     std::max(0, static_cast<int>(r.Height())), TRUE);
    }
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Cleared first, so a layout asked for in the meantime is not repeated at idle.
    m_nIdleFlags &= ~idleLayout;
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no useful client area, so the bars and the pane keep their sizes until
    // it is restored.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::ActivateFrame(int cmd) {
    // -1 lets the frame choose: a hidden frame is shown, a minimized one restored, and otherwise
    // its state is left alone.
    if (cmd == -1) {
        if (!IsWindowVisible())
            cmd = SW_SHOWNORMAL;
        else if (IsIconic())
            cmd = SW_RESTORE;
    }
    BringWindowToTop();
    if (cmd != -1) ShowWindow(cmd);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR document) {
    // Without FWS_ADDTOTITLE the title is left to its owner. For document "a.txt" and title
    // "Editor", FWS_PREFIXTITLE gives "a.txt - Editor", and its absence "Editor - a.txt".
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CString text;
    if (!document || !*document)
        text = m_strTitle;
    else if (GetStyle() & FWS_PREFIXTITLE)
        text = CString(document) + " - " + m_strTitle;
    else
        text = m_strTitle + " - " + document;
    CString now;
    GetWindowText(now);
    // An unchanged title is not set again, which spares the caption a needless repaint.
    if (now != text) SetWindowText(text);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    m_nIdleFlags &= ~idleTitle;
    UpdateFrameTitleForDocument(nullptr);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Pending layout goes first, so the title and the bars are updated on a finished arrangement.
    if (m_nIdleFlags & idleLayout) RecalcLayout();
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    // The floating bars are in windows of their own, outside the frame.
    for (CControlBar* bar : GetControlBars())
        if (bar->IsFloating() && !bar->IsDockBar()) bar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
    return 0;
}

// ---- Closing.

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    // Only the application's main frame asks about unsaved work and closes the documents; another
    // frame is simply destroyed.
    if (app && app->m_pMainWnd == this) {
        // The application may refuse; then it hides its windows and the frame goes.
        if (!app->SaveAllModified()) return;
        app->HideApplication();
        app->CloseAllDocuments(FALSE);
        // The application is asked, not this object, because closing the documents may already
        // have taken the frame away. In that case only the message loop is left to end.
        if (app->m_pMainWnd == nullptr) {
            ::PostQuitMessage(0);
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    delete this;
}

// ---- Commands, menus and keys.

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    // The frame's own handlers come first, so they take precedence over the application's for the
    // same id.
    if (CWnd::OnCmdMsg(id, code, extra, handler_info)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handler_info);
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
    return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // The base class sees the message before the accelerators do, and only key messages are tried
    // against the table.
    if (CWnd::PreTranslateMessage(msg)) return TRUE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    HACCEL accelerators = GetDefaultAccelerator();
    return accelerators && ::TranslateAccelerator(m_hWnd, accelerators, msg);
}

// Brings each item's state up to date just before the menu opens, by sending a CCmdUI through the
// command routing. The system menu is left out.
void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu) {
    if (system_menu || !popup) return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup item stands for its first command; its own state is left as it is.
            state.m_pSubMenu = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Automatic disabling of items without a handler is asked for only below 0xF000 and
            // only while m_bAutoMenuEnable is set.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have added or removed items.
        UINT count = popup->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // Steps back by the number of items removed: at index 3 of 5, two removals give index
            // 1. At index 0 the unsigned value wraps, and the loop's increment brings it back to
            // 0.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count &&
                   popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

// ---- Control bars of the frame.

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        // With no such bar in this frame, another handler further along the route may still set
        // the item's state.
        ui->ContinueRouting();
        return;
    }
    // The bar's own style bit is used, so the check mark does not depend on whether the frame
    // itself is visible.
    ui->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT id) {
    CControlBar* bar = GetControlBar(id);
    // FALSE passes the command on to other handlers; otherwise the bar's visibility is reversed
    // and the layout follows at once.
    if (!bar) return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}
