// The frame's context-help mode (see platform/framework/frame.h).
#include "platform/framework/bar_messages.h"
#include "platform/framework/frame.h"
#include "platform/framework/winapp.h"

namespace {

// The status text of help mode, when the program's strings have none.
constexpr const char* kHelpModeText = "Click what you want help on (Esc leaves help)";

// The context the windows from `hwnd` up through their parents and owners give for a screen point: the first
// framework window that answers WM_HELPHITTEST; 0 when none does.
DWORD context_at(HWND hwnd, POINT screen) {
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (!w) continue;
        POINT p = screen;
        ::ScreenToClient(h, &p);
        if (DWORD context = static_cast<DWORD>(w->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(p.x, p.y))))
            return context;
    }
    return 0;
}

bool is_mouse_press(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

bool is_mouse_other(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

} // namespace

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM) {
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

void CFrameWnd::ExitHelpMode() {
    if (!m_bHelpMode) return;
    m_bHelpMode = FALSE;
    // Wakes the loop if it waits.
    PostMessage(WM_NULL);
}

BOOL CFrameWnd::TakeCommandForHelp(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (!m_bHelpMode || lParam != 0 || id == 0) return FALSE;
    m_dwHelpContext = HID_BASE_COMMAND + id;
    ExitHelpMode();
    return TRUE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (TakeCommandForHelp(wParam, lParam)) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::HelpModeMessage(MSG& m) {
    const HCURSOR help_cursor = ::LoadCursor(nullptr, IDC_HELP);
    const bool nonclient = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK;
    if (is_mouse_press(m.message)) {
        POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        if (!nonclient) ::ClientToScreen(m.hwnd, &screen);
        UINT hit = nonclient ? static_cast<UINT>(m.wParam) : HTCLIENT;
        if (hit == HTMENU || hit == HTSYSMENU) {
            // The menus stay usable: a command chosen from them asks for its help (OnCommand).
            ::DispatchMessage(&m);
            return;
        }
        if (!m.hwnd || m.hwnd == ::GetDesktopWindow()) {
            ExitHelpMode(); // outside the program
            return;
        }
        DWORD context = hit == HTCLIENT ? context_at(m.hwnd, screen) : HID_BASE_NCAREAS + hit;
        m_dwHelpContext = context ? context : static_cast<DWORD>(-1);
        ExitHelpMode();
        return;
    }
    if (m.message == WM_RBUTTONDOWN || m.message == WM_NCRBUTTONDOWN) {
        ExitHelpMode();
        return;
    }
    if (is_mouse_other(m.message)) {
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) ::SetCursor(help_cursor);
        return;
    }
    switch (m.message) {
    case WM_KEYDOWN: {
        UINT key = static_cast<UINT>(m.wParam);
        if (key == VK_ESCAPE) {
            ExitHelpMode();
            return;
        }
        if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
        // An accelerator's command asks for its own help (OnCommand); any other key for the focus window's.
        HACCEL accelerators = GetDefaultAccelerator();
        if (accelerators && ::TranslateAccelerator(m_hWnd, accelerators, &m)) return;
        HWND focus = ::GetFocus();
        if (!focus) focus = m_hWnd;
        RECT r;
        ::GetWindowRect(focus, &r);
        DWORD context = context_at(focus, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        m_dwHelpContext = context ? context : static_cast<DWORD>(-1);
        ExitHelpMode();
        return;
    }
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return;
    default:
        // The rest (Alt for the menus, painting, timers, posted messages) as usual.
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
}

void CFrameWnd::OnContextHelp() {
    if (m_bHelpMode || !m_hWnd) return;
    CWinApp* app = AfxGetApp();
    const HWND frame = m_hWnd;
    m_bHelpMode = TRUE;
    m_dwHelpContext = 0;
    HCURSOR old_cursor = ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
    CString prompt;
    if (!prompt.LoadString(AFX_IDS_HELPMODEMESSAGE)) prompt = kHelpModeText;
    const WPARAM last_message = static_cast<WPARAM>(
        SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(prompt))));
    bool idle = true;
    LONG idle_count = 0;
    // The frame may go while its messages are handled: then nothing of it is touched again.
    while (::IsWindow(frame) && m_bHelpMode) {
        MSG m;
        while (app && idle && !::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE))
            if (!app->OnIdle(idle_count++)) idle = false;
        if (!::GetMessage(&m, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            if (::IsWindow(frame)) m_bHelpMode = FALSE;
            break;
        }
        if (!app || app->IsIdleMessage(&m)) {
            idle = true;
            idle_count = 0;
        }
        HelpModeMessage(m);
    }
    ::SetCursor(old_cursor);
    if (!::IsWindow(frame)) return;
    m_bHelpMode = FALSE;
    SendMessage(WM_SETMESSAGESTRING, last_message ? last_message : AFX_IDS_IDLEMESSAGE);
    DWORD context = m_dwHelpContext;
    m_dwHelpContext = 0;
    if (context == static_cast<DWORD>(-1))
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
    else if (context && app)
        app->WinHelp(context, HELP_CONTEXT);
}
