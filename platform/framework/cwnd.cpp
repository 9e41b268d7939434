/*
 * Ties window handles to CWnd objects and carries every message for such a window through its
 * message map, with default processing as the fallback. A message enters at AfxWndProc, which
 * finds or claims the object; AfxCallWndProc then records the message in the shared AfxState and
 * runs WindowProc, where a handler can replay it with Default(). Creation parks the object in
 * window_init so that the create hook can bind it before the first message, and OnNcDestroy undoes
 * the binding. The modal loop works through flags in m_nFlags, which EndModalLoop or the window's
 * destruction clears.
 */
#include "platform/framework/cwnd.h"

#include <string>

#include "platform/devices/help.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/app_calls.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/framework_state.h"
#include "platform/window/desktop.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// A CCmdUI that only records whether the update handler left the command enabled.
class TestCmdUI : public CCmdUI {
public:
    // Update handlers report through this call alone; the other setters do nothing because no user
    // interface stands behind the object.
    void Enable(BOOL on) override {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
    // Starts TRUE, so a command without an update handler counts as enabled and still runs.
    BOOL m_bEnabled = TRUE;
};

} // namespace

// ---- The window procedure.

AfxMessageScope::AfxMessageScope(HWND h, UINT m, WPARAM w, LPARAM l) : saved_(afx_state().current) {
    AfxState& s = afx_state();
    // Time and cursor position are filled with zeros; Default() needs just the message and its two
    // parameters.
    s.current = MSG{h, m, w, l, 0, {0, 0}};
    // A count rather than a flag, because messages nest: a handler may run a modal loop whose idle
    // processing calls DeleteTempMap, and the temporary objects that the outer handler holds must
    // survive it.
    ++s.temp_lock;
}

AfxMessageScope::~AfxMessageScope() {
    AfxState& s = afx_state();
    --s.temp_lock;
    // Putting the outer message back lets a handler send other messages and still have Default()
    // replay its own.
    s.current = saved_;
}

// The return value stands in for the handler's result. WM_CREATE gives -1 so that creation fails,
// and WM_PAINT validates the window, since an area left invalid would bring the same message, and
// the same exception, again and again.
LRESULT afx_report_handler_exception(CException* e, HWND h, UINT message) {
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION, 0);
    // The exception is caught by pointer, so the handler that ends it has to release it.
    e->Delete();
    if (message == WM_CREATE) return -1;
    if (message == WM_PAINT) ::ValidateRect(h, nullptr);
    return 0;
}

// Catches CException pointers and nothing else; any other exception passes through to the caller,
// with the scope object still restoring the state.
LRESULT AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    AfxMessageScope scope(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = wnd->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        result = afx_report_handler_exception(e, hwnd, message);
    }
    // A class that handles WM_NCDESTROY itself and forgot the framework's part still lets go of the window.
    if (message == WM_NCDESTROY && afx_state().windows.LookupPermanent(hwnd) == wnd) {
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

// Returns the permanent object of the window, or gives the window to the object waiting in
// window_init. With `subclass` the window's procedure is replaced too; AfxWndProc passes false
// because the message has already arrived through it.
CWnd* afx_claim_window(HWND hwnd, bool subclass) {
    AfxState& s = afx_state();
    CWnd* wnd = s.windows.LookupPermanent(hwnd);
    if (!wnd && s.window_init) {
        wnd = s.window_init;
        // Cleared before attaching, so that a further window created while this one handles its
        // first messages is not claimed by the same object.
        s.window_init = nullptr;
        if (subclass)
            wnd->SubclassWindow(hwnd);
        else
            wnd->Attach(hwnd);
    }
    return wnd;
}

// The window CreateEx is making, as the window layer reports it: the object waiting for it subclasses it.
static void afx_claim_created_window(HWND hwnd) {
    if (afx_state().window_init) afx_claim_window(hwnd, true);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = afx_claim_window(hwnd, false);
    // Reached by windows of a framework class that have no object, for instance after Detach,
    // which leaves the procedure in place.
    if (!wnd) return ::DefWindowProc(hwnd, message, wParam, lParam);
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LPCSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::vector<std::string> names; // the texts handed out stay valid
    char name[96];
    // The name is built from the four values, so equal requests meet in one class and different
    // ones never share it.
    std::snprintf(name, sizeof name, "AfxWnd:%x:%p:%p:%p", class_style, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    WNDCLASS wc{};
    // A class registered by an earlier call is used as it is; just the stored copy of its name has
    // to be found again below.
    if (!::GetClassInfo(nullptr, name, &wc)) {
        wc.style = class_style;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        if (!::RegisterClass(&wc)) return nullptr;
    }
    for (const std::string& n : names)
        if (n == name) return n.c_str();
    names.emplace_back(name);
    return names.back().c_str();
}

CWnd* AfxWndAsClass(HWND hwnd, const CRuntimeClass* cls) {
    return afx_state().windows.FromHandle(hwnd, cls);
}

// ---- Objects and handles.

CWnd::~CWnd() {
    // A temporary object is not in the permanent map and leaves its window alone. By now the
    // derived part is gone, so virtual calls made during the destruction reach CWnd's own
    // versions: a class that needs its overrides to run must destroy the window in its own
    // destructor.
    if (m_hWnd && afx_state().windows.LookupPermanent(m_hWnd) == this) DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    return afx_state().windows.FromHandle(hwnd, RUNTIME_CLASS(CWnd));
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return afx_state().windows.LookupPermanent(hwnd);
}

void CWnd::DeleteTempMap() {
    if (afx_state().temp_lock == 0) afx_state().windows.DeleteTemp();
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return FALSE;
    CWnd* other = FromHandlePermanent(hwnd);
    // One window has at most one permanent object; attaching the same object again is harmless and
    // succeeds.
    if (other && other != this) return FALSE;
    m_hWnd = hwnd;
    afx_state().windows.SetPermanent(hwnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    // The entry goes only if it is this object's, so a temporary object for the same handle cannot
    // remove the permanent one.
    if (h && FromHandlePermanent(h) == this) afx_state().windows.RemoveHandle(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd)) return FALSE;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // AfxWndProc is never stored as the previous procedure: DefWindowProc would call it, it would
    // dispatch to this object again, and the recursion would not end.
    if (old != &AfxWndProc) m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd && m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- Creation and destruction.

BOOL CWnd::Create(LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* param) {
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    // Turns the rectangle's corners into a size: left 10, top 20, right 110, bottom 70 becomes
    // position 10, 20 and size 100 by 50.
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU id_or_menu, LPVOID param) {
    // The initialisers follow the member order of CREATESTRUCT, which has height before width and
    // y before x.
    CREATESTRUCT cs{param, AfxGetInstanceHandle(),   id_or_menu,  parent,     height,  width, y,
                    x,     static_cast<LONG>(style), window_name, class_name, ex_style};
    if (!PreCreateWindow(cs)) {
        // Lets an object that deletes itself in PostNcDestroy do so although no window was ever
        // made; a caller must not touch such an object after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // Chosen after PreCreateWindow, so an override may supply the class name itself.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    AfxState& s = afx_state();
    // Creations can nest, for example when a WM_CREATE handler makes child windows. The waiting
    // object and the hook of the outer creation are therefore kept and put back afterwards, also
    // when this one fails.
    CWnd* outer = s.window_init;
    s.window_init = this;
    // The object takes the new window over before its first message, so that its map sees the creation even
    // when the window's class has a procedure of its own (a control).
    WindowCreateHook outer_hook = desktop_set_create_hook(afx_claim_created_window);
    HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                              cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    desktop_set_create_hook(outer_hook);
    s.window_init = outer;
    if (!h) return FALSE;
    // Covers a window that was not claimed during its creation; normally the hook has already set
    // m_hWnd to it.
    if (m_hWnd != h) return SubclassWindow(h);
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // OnNcDestroy runs inside this call and may end in PostNcDestroy deleting the object, so no
    // member may be used after it.
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
    afx_main_window_gone(this);
    // A modal loop whose window goes away ends instead of waiting for ever.
    m_nFlags &= ~WF_CONTINUEMODAL;
    // Must come before Detach, because the default processing needs m_hWnd and m_pfnSuper.
    Default();
    // The old procedure returns only if AfxWndProc is still the installed one; otherwise somebody
    // has subclassed the window since, and that procedure would be cut off.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    Detach();
    // Last, since an override may delete the object.
    PostNcDestroy();
}

// ---- Dispatch.

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A message that OnWndMsg takes without setting a result answers 0.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        // FALSE means that no one took the command, and WindowProc goes on to the default
        // processing.
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        return header && header->hwndFrom && OnNotify(wParam, lParam, result);
    }
    UINT lookup = message;
    // The whole range of control colour messages shares one map entry: WM_CTLCOLOREDIT, for
    // example, is looked up as WM_CTLCOLOR. The call record below keeps the original message
    // number.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) lookup = WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), lookup, 0, 0);
    if (!entry) return FALSE;
    AfxMsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    call.result = result;
    *result = entry->pfn(this, call);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Replays the recorded message, not the arguments a handler received, so it is meaningful only
    // while this object's own message is being handled.
    const MSG& m = afx_state().current;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // A menu item or an accelerator: a command whose update handler disables it does not run.
        if (id == 0) return FALSE;
        TestCmdUI state;
        state.m_nID = id;
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE marks the disabled command as dealt with, so neither a handler nor the default
        // processing sees it.
        if (!state.m_bEnabled) return TRUE;
        // Menus send 0 and accelerators 1 in the high word; both become CN_COMMAND, so one map
        // entry serves both. With wParam 0x00010064, id is 100 and the code 1 is replaced.
        code = CN_COMMAND;
    } else if (afx_state().lockout_notify == m_hWnd) {
        return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// Carries the place for the result and the notification header through the single extra pointer of
// OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (afx_state().lockout_notify == m_hWnd) return TRUE;
    AFX_NOTIFY notify{result, header};
    // WM_NOTIFY in the high word keeps these codes apart from WM_COMMAND's, which leave it zero.
    // NM_CLICK, -2, has the low word 0xFFFE and gives 0x004EFFFE.
    int code = MAKELONG(static_cast<WORD>(header->code), static_cast<WORD>(WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), code, &notify, nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
        // Tested after the offer, so `stop` itself gets its turn; a null `stop`, or one that is
        // not on the path, lets the walk run to the top.
        if (h == stop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL only_permanent) {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!only_permanent)
            ::SendMessage(child, message, wParam, lParam);
        else if (CWnd* w = FromHandlePermanent(child))
            AfxCallWndProc(w, child, message, wParam, lParam);
        // The message may have made the child destroy itself.
        if (deep && ::IsWindow(child)) {
            CWnd temp;
            // The handle is set directly, without Attach, so that the permanent map keeps the
            // child's real object; it is cleared again before `temp` is destroyed.
            temp.m_hWnd = child;
            temp.SendMessageToDescendants(message, wParam, lParam, deep, only_permanent);
            temp.m_hWnd = nullptr;
        }
    }
}

// ---- Modal loops.

int CWnd::RunModalLoop(DWORD flags) {
    BOOL idle = TRUE;
    LONG idle_count = 0;
    BOOL show_when_idle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG peek;
    for (;;) {
        while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (show_when_idle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_when_idle = FALSE;
            }
            if (!(flags & MLF_NOIDLEMSG) && parent && idle_count == 0)
                ::SendMessage(parent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, reinterpret_cast<LPARAM>(m_hWnd));
            // Idle work goes on while WM_KICKIDLE answers nonzero. If it answers 1 to count 0 and
            // 0 to count 1, two calls are made and the loop turns to pumping.
            if ((flags & MLF_NOKICKIDLE) || !::IsWindow(m_hWnd) ||
                !SendMessage(WM_KICKIDLE, 0, static_cast<LPARAM>(idle_count++)))
                idle = FALSE;
        }
        do {
            // Checked before pumping, because idle work may already have ended the loop and the
            // pump could then wait for a message that never comes.
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            if (!AfxPumpMessage()) {
                // The quit request goes on to the loop outside, with the code it carried.
                ::PostQuitMessage(afx_quit_status());
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (show_when_idle && ::IsWindow(m_hWnd)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                show_when_idle = FALSE;
            }
            // Checked again at once, so that a message that ends the loop is the last one it
            // handles.
            if (!ContinueModal()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return m_nModalResult;
            }
            if (afx_last_message_restarts_idle()) {
                idle = TRUE;
                idle_count = 0;
            }
        } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int result) {
    // Stored even when no loop is running; the flag test below limits the wake-up to a loop not
    // yet told to end.
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessage(m_hWnd, WM_NULL, 0, 0); // wakes the loop
    }
}

// ---- Data exchange.

void CWnd::DoDataExchange(CDataExchange*) {}

// ---- The default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) {
    // This handler and those below ignore their arguments, since Default() replays the recorded
    // message. Changing an argument before calling the base handler therefore has no effect; to
    // alter what the default processing sees, call DefWindowProc with new values.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    // The default processing gets the specific WM_CTLCOLOR* message that was sent, not the shared
    // number used for the map lookup.
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
HCURSOR CWnd::OnQueryDragIcon() {
    return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
void CWnd::OnEnterIdle(UINT, CWnd*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {
    Default();
}

void CWnd::OnHelp() {
    afx_application_help(HELP_CONTENTS);
}
void CWnd::OnHelpFinder() {
    afx_application_help(HELP_FINDER);
}
void CWnd::OnHelpIndex() {
    afx_application_help(HELP_INDEX);
}
void CWnd::OnHelpUsing() {
    afx_application_help(HELP_HELPONHELP);
}

// Help on a top-level window without a handler of its own asks the main window for the application's help
// command; a child leaves the request to its parent (the default processing passes it up).
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    if (!(GetStyle() & WS_CHILD)) {
        CWnd* main = AfxGetMainWnd();
        // GetKeyState is negative while a key is down, so the request goes to the main window only
        // when Shift, Ctrl and Alt are all up.
        if (main && main->m_hWnd && ::GetKeyState(VK_SHIFT) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
            ::GetKeyState(VK_MENU) >= 0) {
            // With lParam 0 this counts as a menu command in OnCommand, so an update handler that
            // disables ID_HELP also stops it here.
            main->SendMessage(WM_COMMAND, ID_HELP);
            return TRUE;
        }
    }
    return static_cast<BOOL>(Default());
}
