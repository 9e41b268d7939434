// CWnd's members that call the window functions for its window.
#include "platform/controls/control_base.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/frame.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/menu_wrapper.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"

// CWnd's own message map (the dispatch that reads it is in cwnd.cpp).
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

DWORD CWnd::GetStyle() const {
    // The cast matters because LONG is signed: WS_POPUP is 0x80000000 and would otherwise come
    // back as a negative number.
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

namespace {

// The remove bits are cleared before the add bits are set, so a bit named in both ends up set:
// style 0x3 with remove 0x1 and add 0x5 gives 0x7. TRUE means that the bits differed, not that the
// window accepted them.
BOOL modify_style(HWND h, int index, DWORD remove, DWORD add, UINT swp_flags) {
    DWORD style = static_cast<DWORD>(::GetWindowLong(h, index));
    DWORD changed = (style & ~remove) | add;
    // An unchanged style skips SetWindowPos as well, so swp_flags alone cannot force a frame
    // update through this helper.
    if (style == changed) return FALSE;
    ::SetWindowLong(h, index, static_cast<LONG>(changed));
    // The window manager caches frame data, so changed border or caption bits take effect only
    // after a SetWindowPos with SWP_FRAMECHANGED, which the caller passes in swp_flags. The fixed
    // flags keep place, size, order and activation, which is why the zeros do no harm.
    if (swp_flags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swp_flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swp_flags) {
    return modify_style(m_hWnd, GWL_STYLE, remove, add, swp_flags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags) {
    return modify_style(m_hWnd, GWL_EXSTYLE, remove, add, swp_flags);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int id) {
    // SetWindowLong hands back the value it replaced, so the result is the previous id, or 0 on
    // failure.
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, id));
}

void CWnd::SetWindowText(LPCSTR text) {
    ::SetWindowText(m_hWnd, text);
}
// The terminating null counts towards max, so a buffer of 10 receives at most 9 characters and
// longer text is cut.
int CWnd::GetWindowText(LPSTR text, int max) const {
    return ::GetWindowText(m_hWnd, text, max);
}
void CWnd::GetWindowText(CString& text) const {
    text = AfxGetWindowText(m_hWnd);
}

CString AfxGetWindowText(HWND hwnd) {
    // Whatever window_text returns lives until the end of the full expression, so the view stays
    // valid while the CString is built from it.
    return CString(std::string_view(window_text(hwnd)));
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null font makes the control fall back to the system font. The control does not take
    // ownership of the handle, so the font object must outlive the control's use of it.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    // Turns edges into a size: a rect of 10, 20, 110, 70 places the window at 10, 20 with width
    // 100 and height 50.
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
    // HWND_TOP is the null handle, so a null insert_after raises the window to the top of the Z
    // order unless flags holds SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}
// A RECT is laid out as two POINTs, left/top and right/bottom, so one call with a count of 2 maps
// both corners. The other RECT overloads rely on the same layout. A null window handle stands for
// screen coordinates.
void CWnd::ClientToScreen(LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(LPRECT rect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    // The call checks length and fails if it is not set, so callers may pass an uninitialised
    // structure.
    placement->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, placement);
}
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
    // The structure is const, so length must already be set by the caller; one filled by
    // GetWindowPlacement has it.
    return ::SetWindowPlacement(m_hWnd, placement);
}

// Picks a rectangle to centre over (target) and one to stay inside (area), both in the coordinates
// that SetWindowPos expects: screen for a top-level window, the parent's client area for a child.
void CWnd::CenterWindow(CWnd* alternate) {
    DWORD style = GetStyle();
    HWND center = alternate ? alternate->m_hWnd : nullptr;
    // Without an alternate, a child centres on its parent and a top-level window on its owner,
    // which may be null.
    if (!center) center = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect window, area, target;
    GetWindowRect(&window);
    if (!(style & WS_CHILD)) {
        // Over a visible, not minimised owner, else over the screen.
        if (center) {
            DWORD cs = static_cast<DWORD>(::GetWindowLong(center, GWL_STYLE));
            if (!(cs & WS_VISIBLE) || (cs & WS_MINIMIZE)) center = nullptr;
        }
        // These metrics describe the primary screen, so the result is kept inside it even when the
        // window is centred over an owner.
        area = CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        if (center)
            ::GetWindowRect(center, &target);
        else
            target = area;
    } else {
        // A child is positioned relative to its parent's client area, so the centre window's
        // rectangle is mapped there. The alternate may therefore be a window other than the
        // parent.
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        if (!center) center = parent;
        ::GetClientRect(center, &target);
        ::MapWindowPoints(center, parent, reinterpret_cast<LPPOINT>(&target), 2);
    }
    // For a target from 0 to 1920 and a window 400 wide, x is 960 - 200 = 760.
    int x = (target.left + target.right) / 2 - window.Width() / 2;
    int y = (target.top + target.bottom) / 2 - window.Height() / 2;
    // The right and bottom limits are applied before the left and top ones. A window larger than
    // the area thus ends at the left and top edges, which keeps its caption reachable.
    if (x + window.Width() > area.right) x = area.right - window.Width();
    if (x < area.left) x = area.left;
    if (y + window.Height() > area.bottom) y = area.bottom - window.Height();
    if (y < area.top) y = area.top;
    SetWindowPos(nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::ShowWindow(int cmd) {
    return ::ShowWindow(m_hWnd, cmd);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// The result tells the earlier state: nonzero if the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::ValidateRect(LPCRECT rect) {
    ::ValidateRect(m_hWnd, rect);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}
// Pair each GetDC or GetWindowDC with a ReleaseDC on the same window, because the release passes
// this window's handle along with the DC.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

// For a popup, the system call returns the owner instead of a parent; GetOwner asks for the owner
// alone and gets null for a child window.
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* new_parent) {
    // A null new_parent makes the desktop the parent. The call leaves WS_CHILD and WS_POPUP alone,
    // so the caller changes them with ModifyStyle where needed.
    return FromHandle(::SetParent(m_hWnd, new_parent ? new_parent->m_hWnd : nullptr));
}
CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}
CWnd* CWnd::GetTopLevelParent() const {
    HWND top = m_hWnd;
    // GetParent steps from a popup to its owner, so the walk goes past dialogs to the window that
    // owns them.
    for (HWND h = m_hWnd; h; h = ::GetParent(h))
        top = h;
    return FromHandle(top);
}
CWnd* CWnd::GetWindow(UINT cmd) const {
    return FromHandle(::GetWindow(m_hWnd, cmd));
}
CWnd* CWnd::GetTopWindow() const {
    return FromHandle(::GetTopWindow(m_hWnd));
}
CWnd* CWnd::GetLastActivePopup() const {
    return FromHandle(::GetLastActivePopup(m_hWnd));
}
// True for descendants at any depth, but not for the window itself; a null wnd gives FALSE.
BOOL CWnd::IsChild(const CWnd* wnd) const {
    return wnd && ::IsChild(m_hWnd, wnd->m_hWnd);
}

// Finds a window fit to own a modal popup, starting from parent or, if that has no window, from
// the main window. The result may be null if neither exists.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* top) {
    HWND h = parent ? parent->m_hWnd : nullptr;
    if (!h) {
        CWnd* main = AfxGetMainWnd();
        h = main ? main->m_hWnd : nullptr;
    }
    // A popup cannot be owned by a child window.
    while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    // From here h is the owner candidate and root the last window up its chain of parents and
    // owners. For a dialog D owned by main window M, h is D and root is M.
    HWND root = h;
    for (HWND t = h; t; t = ::GetParent(t))
        root = t;
    // Only without a parent argument does the active popup replace h, so a new box opens above a
    // dialog that is already showing. An explicit parent is kept as chosen.
    if (!parent && h) h = ::GetLastActivePopup(h);
    if (top) {
        // The top-level window is disabled too while the caller runs modal; the caller enables it again.
        if (root && ::IsWindowEnabled(root) && root != h) {
            *top = root;
            ::EnableWindow(root, FALSE);
        } else {
            *top = nullptr;
        }
    }
    return FromHandle(h);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
void CWnd::GetDlgItem(int id, HWND* out) const {
    *out = ::GetDlgItem(m_hWnd, id);
}
void CWnd::SetDlgItemText(int id, LPCSTR text) {
    ::SetDlgItemText(m_hWnd, id, text);
}
int CWnd::GetDlgItemText(int id, LPSTR text, int max) const {
    return static_cast<int>(::GetDlgItemText(m_hWnd, id, text, max));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing control gives an empty string and a length of 0, the same as an empty control.
    text = item ? AfxGetWindowText(item) : CString();
    return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) {
    ::SetDlgItemInt(m_hWnd, id, value, is_signed);
}
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL is_signed) const {
    // A result of 0 is ambiguous unless translated is passed, since it means either a typed 0 or
    // text that is no number.
    return ::GetDlgItemInt(m_hWnd, id, translated, is_signed);
}
void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}
UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}
void CWnd::CheckRadioButton(int first, int last, int check) {
    ::CheckRadioButton(m_hWnd, first, last, check);
}
int CWnd::GetCheckedRadioButton(int first, int last) {
    // Tests the ids in ascending order, both ends included, so the ids of a group must be
    // consecutive. 0 means that none is checked.
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id)) return id;
    return 0;
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}
// Returns before the message is handled, so pointers in wParam or lParam must stay valid until
// then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    // Reusing an id on the same window replaces that timer. With a null proc the ticks arrive as
    // WM_TIMER messages.
    return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}
int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
    // A null caption would make the system call show its own default title, so the application's
    // name is used instead.
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* menu) {
    // A null menu removes the current one. The replaced menu is not destroyed by the call and
    // stays with whoever holds it.
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}
void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}
// With revert set, the system menu is reset to its default and the call returns a null handle.
CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
CFrameWnd* CWnd::GetParentFrame() const {
    return AfxGetParentFrame(this);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}
int CWnd::GetScrollPos(int bar) const {
    return ::GetScrollPos(m_hWnd, bar);
}
void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) {
    ::SetScrollRange(m_hWnd, bar, min, max, redraw);
}
void CWnd::GetScrollRange(int bar, LPINT min, LPINT max) const {
    ::GetScrollRange(m_hWnd, bar, min, max);
}
// The caller chooses the fields through fMask; only cbSize is filled here. The system call returns
// the scroll position, not a success flag, so that value is not passed on.
BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}
BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
    info->cbSize = sizeof(SCROLLINFO);
    // Overwrites the caller's fMask, so the mask argument alone decides which fields are filled.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}
void CWnd::ShowScrollBar(UINT bar, BOOL show) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

// A null bitmap gives a solid caret. It starts hidden, so ShowCaret must follow, and each
// HideCaret needs a ShowCaret to undo it.
void CWnd::CreateSolidCaret(int width, int height) {
    ::CreateCaret(m_hWnd, nullptr, width, height);
}
void CWnd::HideCaret() {
    ::HideCaret(m_hWnd);
}
void CWnd::ShowCaret() {
    ::ShowCaret(m_hWnd);
}
void CWnd::SetCaretPos(POINT point) {
    ::SetCaretPos(point.x, point.y);
}
// Fails while another window has the clipboard open. After success the caller must call
// CloseClipboard, or other programs stay locked out.
BOOL CWnd::OpenClipboard() {
    return ::OpenClipboard(m_hWnd);
}
