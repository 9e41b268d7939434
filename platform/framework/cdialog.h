// CDialog: a dialog over a template of the program's resources (by number or name) or one built in memory,
// run modally (DoModal) or created modeless (Create, CreateIndirect), through the dialog manager of the
// layer.
//
// DoModal disables the owner (the parent given, else the main window's last active popup, and its top-level
// window), creates the dialog and runs the framework's modal loop until EndDialog; it returns the result
// given to EndDialog, or -1 when the template cannot be found or read. The message loop of the framework runs
// the application's PreTranslateMessage for every message, so accelerators and modeless dialogs keep working.
// EndDialog on a modeless dialog hides it; the object and window remain until destroyed.
//
// OnInitDialog exchanges data into the controls (UpdateData(FALSE)); OnOK exchanges it back and ends the
// dialog with IDOK only when every check passed, so a refused value keeps the dialog open with the focus on
// its field. A popup dialog that OnInitDialog neither shows nor moves, and whose owner is disabled (a modal
// run) or absent, is centred over its owner.
#pragma once

#include "platform/dialog/dialog.h"
#include "platform/framework/cwnd.h"

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR template_name, CWnd* parent = nullptr);

    // Modeless.
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCSTR template_name, CWnd* parent = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent = nullptr);
    // Modal: the template in memory for the next DoModal (the caller keeps it alive).
    BOOL InitModalIndirect(LPCDLGTEMPLATE tmpl, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    // The dialog, then its owner, then the application.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl_color);
    // The template's bytes (from the resources or memory), or null.
    LPCDLGTEMPLATE FindTemplate() const;
    // Creates the window from `tmpl` with the framework's dialog procedure; FALSE when the dialog manager
    // refuses.
    BOOL CreateFromTemplate(LPCDLGTEMPLATE tmpl, CWnd* parent);

    DECLARE_MESSAGE_MAP()
};
