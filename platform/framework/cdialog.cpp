#include "platform/framework/cdialog.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"
#include "platform/resources/resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// Centres a modal (or unowned) popup dialog that its initialisation neither showed nor moved.
void centre_if_left_alone(CDialog* dlg, const RECT& before) {
    DWORD style = dlg->GetStyle();
    if (style & (WS_VISIBLE | WS_CHILD)) return;
    if (style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) return;
    CRect now;
    dlg->GetWindowRect(&now);
    if (now.left != before.left || now.top != before.top) return;
    HWND owner = ::GetWindow(dlg->m_hWnd, GW_OWNER);
    if (owner && ::IsWindowEnabled(owner)) return;
    dlg->CenterWindow();
}

} // namespace

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message of the dialog's own procedure: the object being created takes the window over.
    CWnd* wnd = afx_claim_window(hwnd, true);
    if (message != WM_INITDIALOG) return FALSE;
    auto* dlg = DYNAMIC_DOWNCAST(CDialog, wnd);
    if (!dlg) return TRUE;
    RECT before;
    ::GetWindowRect(hwnd, &before);
    // The initialisation runs as a message of the dialog: current message, temporary-object lock, exceptions.
    LRESULT r = FALSE;
    {
        AfxMessageScope scope(hwnd, message, wParam, lParam);
        try {
            r = dlg->OnInitDialog();
        } catch (CException* e) {
            r = afx_report_handler_exception(e, hwnd, message);
        }
    }
    if (::IsWindow(hwnd) && CWnd::FromHandlePermanent(hwnd) == dlg) centre_if_left_alone(dlg, before);
    return r;
}

CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(template_id)), m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR template_name, CWnd* parent)
    : m_lpszTemplateName(template_name), m_pParentWnd(parent) {}

LPCDLGTEMPLATE CDialog::FindTemplate() const {
    if (m_lpDialogTemplate) return m_lpDialogTemplate;
    if (!m_lpszTemplateName) return nullptr;
    HMODULE module = static_cast<HMODULE>(AfxGetResourceHandle());
    HRSRC res = ::FindResource(module, m_lpszTemplateName, RT_DIALOG);
    if (!res) return nullptr;
    return static_cast<LPCDLGTEMPLATE>(::LockResource(::LoadResource(module, res)));
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE tmpl, CWnd* parent) {
    if (!tmpl) return FALSE;
    AfxState& s = afx_state();
    CWnd* outer = s.window_init;
    s.window_init = this;
    HWND h = ::CreateDialogIndirectParam(AfxGetResourceHandle(), tmpl, parent ? parent->m_hWnd : nullptr,
                                         &AfxDlgProc, 0);
    s.window_init = outer;
    if (!h) {
        // The dialog manager may have made and destroyed the window; the object lets go of it.
        if (m_hWnd && !::IsWindow(m_hWnd)) Detach();
        return FALSE;
    }
    return m_hWnd == h;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    return Create(MAKEINTRESOURCE(template_id), parent);
}

BOOL CDialog::Create(LPCSTR template_name, CWnd* parent) {
    m_lpszTemplateName = template_name;
    if (IS_INTRESOURCE(template_name))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(template_name));
    if (!parent) parent = AfxGetMainWnd();
    m_pParentWnd = parent;
    return CreateFromTemplate(FindTemplate(), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent) {
    if (!parent) parent = AfxGetMainWnd();
    m_pParentWnd = parent;
    return CreateFromTemplate(tmpl, parent);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent) {
    m_lpDialogTemplate = tmpl;
    m_pParentWnd = parent;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    m_nModalResult = -1;
    LPCDLGTEMPLATE tmpl = FindTemplate();
    if (!tmpl) return -1;
    HWND top = nullptr;
    CWnd* owner = GetSafeOwner(m_pParentWnd, &top);
    HWND owner_h = owner ? owner->m_hWnd : nullptr;
    bool enable_owner = false;
    if (owner_h && ::IsWindowEnabled(owner_h)) {
        ::EnableWindow(owner_h, FALSE);
        enable_owner = true;
    }
    m_nFlags |= WF_CONTINUEMODAL;
    const bool created = CreateFromTemplate(tmpl, owner);
    if (created && (m_nFlags & WF_CONTINUEMODAL)) {
        DWORD flags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
        RunModalLoop(flags);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // The owner comes back before the dialog goes, so that it is the one activated: hiding the active dialog
    // while its owner is still disabled would leave no window active at all.
    const bool was_active = m_hWnd && ::GetActiveWindow() == m_hWnd;
    if (enable_owner && ::IsWindow(owner_h)) ::EnableWindow(owner_h, TRUE);
    if (top && ::IsWindow(top)) ::EnableWindow(top, TRUE);
    if (created && m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (owner_h && was_active && ::IsWindow(owner_h) && ::GetActiveWindow() != owner_h)
        ::SetActiveWindow(owner_h);
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// A modal dialog is hidden by DoModal once its loop has ended and its owner is enabled again (hidden here,
// while the owner is still disabled, it would leave no window active); a modeless one is hidden at once.
void CDialog::EndDialog(int result) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(result);
        return;
    }
    ::EndDialog(m_hWnd, result);
}

void CDialog::NextDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id);
}
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}
void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                 (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    return input && ::IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    if (CWnd::OnCmdMsg(id, code, extra, handler_info)) return TRUE;
    // Only commands (not control notifications or system commands) go on.
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || id == 0 || id >= 0xF000) return FALSE;
    if (CWnd* owner = FromHandlePermanent(::GetParent(m_hWnd));
        owner && owner->OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handler_info);
}

HBRUSH CDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl_color) {
    AfxState& s = afx_state();
    if (s.dialog_brush && (ctl_color == CTLCOLOR_DLG || ctl_color == CTLCOLOR_MSGBOX ||
                           ctl_color == CTLCOLOR_STATIC || ctl_color == CTLCOLOR_BTN)) {
        dc->SetBkColor(s.dialog_background);
        dc->SetTextColor(s.dialog_text);
        return s.dialog_brush;
    }
    return CWnd::OnCtlColor(dc, wnd, ctl_color);
}
