/*
 * Asks for the type, kind and name of an item to add and leaves the answers in public members for
 * the caller. OnInitDialog loads the texts, picks one of two name fields and enters the starting
 * type through the same handlers that the radio buttons use. Those handlers keep the kind list,
 * the duplicate box and m_itemType in step. OnOK then copies the remaining choices from the
 * controls.
 */
#include "tools/formedit/add_item_dlg.h"

#include "core/messages/message_file.h"
#include "core/vocab/vocab_item.h"
#include "platform/controls/controls.h"
#include "platform/framework/message_map.h"
#include "tools/formedit/form_edit_lists.h"
#include "tools/formedit/form_lists.h"
#include "tools/host/tool_host.h"

namespace {

// Each row pairs a control with its message, and OnInitDialog walks the whole table, so another
// translated control needs only a row here.
constexpr struct {
    int id;
    LONG message;
} kTexts[] = {
    {162, 55072},
    {IDC_ADD_FORM, 55073},
    {IDC_ADD_DUPLICATE, 55077},
    {IDC_ADD_OBJECT, 55074},
    {IDC_ADD_ELEMENT, 55075},
    {IDC_ADD_MENU_ELEMENT, 55076},
    {IDOK, 55078},
    {IDCANCEL, 55079},
};
constexpr LONG kCaptionMessage = 55071;

} // namespace

BEGIN_MESSAGE_MAP(CAddItemDlg, CDialog)
ON_BN_CLICKED(IDC_ADD_FORM, OnForm)
ON_BN_CLICKED(IDC_ADD_OBJECT, OnObject)
ON_BN_CLICKED(IDC_ADD_ELEMENT, OnElement)
ON_BN_CLICKED(IDC_ADD_MENU_ELEMENT, OnMenuElement)
ON_LBN_SELCHANGE(IDC_ADD_KINDS, FocusNameField)
ON_BN_CLICKED(IDC_ADD_DUPLICATE, FocusNameField)
END_MESSAGE_MAP()

CAddItemDlg::CAddItemDlg(CWnd* parent) : CDialog(IDD_ADD_ITEM, parent) {}

BOOL CAddItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMessageFile messages;
    SetWindowText(messages.LoadText(kCaptionMessage).c_str());
    for (const auto& text : kTexts)
        SetDlgItemText(text.id, messages.LoadText(text.message).c_str());
    CheckDlgButton(IDC_ADD_DUPLICATE, BST_UNCHECKED);
    // Set before any handler runs, because FocusNameField and OnOK use it to choose the name
    // field. The field not in use is hidden.
    m_upperCase = tool_host().LowerToUpperCase() ? 1 : 0;
    GetDlgItem(m_upperCase ? IDC_ADD_NAME : IDC_ADD_NAME_UPPER)->ShowWindow(SW_HIDE);
    SendDlgItemMessage(m_upperCase ? IDC_ADD_NAME_UPPER : IDC_ADD_NAME, EM_LIMITTEXT, ITEM_NAME_SIZE - 1, 0);
    if (!m_formHeld) {
        // Objects and elements need a form to go into.
        for (int id : {IDC_ADD_OBJECT, IDC_ADD_ELEMENT, IDC_ADD_MENU_ELEMENT})
            GetDlgItem(id)->EnableWindow(FALSE);
        // No click has checked a button yet, so it is done here; on the other path FillKindList
        // does it.
        CheckType(IDC_ADD_FORM);
        OnForm();
    } else {
        OnElement();
    }
    // FALSE tells Windows to keep the focus that FocusNameField has set instead of moving it to
    // the first control.
    return FALSE;
}

// CheckDlgButton changes one button only, so the other three must be cleared explicitly.
void CAddItemDlg::CheckType(int button) {
    for (int id : {IDC_ADD_FORM, IDC_ADD_OBJECT, IDC_ADD_ELEMENT, IDC_ADD_MENU_ELEMENT})
        CheckDlgButton(id, id == button ? BST_CHECKED : BST_UNCHECKED);
}

void CAddItemDlg::OnForm() {
    SendDlgItemMessage(IDC_ADD_KINDS, LB_RESETCONTENT, 0, 0);
    GetDlgItem(IDC_ADD_KINDS)->EnableWindow(FALSE);
    // A duplicate needs a form to copy, so the box is available only when one is held.
    GetDlgItem(IDC_ADD_DUPLICATE)->EnableWindow(m_formHeld ? TRUE : FALSE);
    m_itemType = ADD_FORM;
    FocusNameField();
}

void CAddItemDlg::OnObject() {
    SendDlgItemMessage(IDC_ADD_KINDS, LB_RESETCONTENT, 0, 0);
    GetDlgItem(IDC_ADD_KINDS)->EnableWindow(FALSE);
    CheckDlgButton(IDC_ADD_DUPLICATE, BST_UNCHECKED);
    GetDlgItem(IDC_ADD_DUPLICATE)->EnableWindow(FALSE);
    m_itemType = ADD_OBJECT;
    FocusNameField();
}

void CAddItemDlg::OnElement() {
    FillKindList();
    GetDlgItem(IDC_ADD_KINDS)->EnableWindow(TRUE);
    CheckDlgButton(IDC_ADD_DUPLICATE, BST_UNCHECKED);
    GetDlgItem(IDC_ADD_DUPLICATE)->EnableWindow(FALSE);
    m_itemType = ADD_ELEMENT;
    FocusNameField();
}

void CAddItemDlg::OnMenuElement() {
    // Set before OnElement because FillKindList reads it to choose the rows and the button left
    // enabled.
    m_menuElements = 1;
    OnElement();
}

void CAddItemDlg::FillKindList() {
    SendDlgItemMessage(IDC_ADD_KINDS, LB_RESETCONTENT, 0, 0);
    const bool menu = m_menuElements == 1;
    GetDlgItem(menu ? IDC_ADD_ELEMENT : IDC_ADD_MENU_ELEMENT)->EnableWindow(FALSE);
    GetDlgItem(menu ? IDC_ADD_MENU_ELEMENT : IDC_ADD_ELEMENT)->EnableWindow(TRUE);
    CheckType(menu ? IDC_ADD_MENU_ELEMENT : IDC_ADD_ELEMENT);
    CMessageFile messages;
    for (const ListRow& row : AddKindRows(menu))
        list_add(this, IDC_ADD_KINDS, messages.LoadText(row.message), row.value);
    // The preset kind is found by the data of its row, not by position, so the order of the list
    // does not matter.
    SendDlgItemMessage(IDC_ADD_KINDS, LB_SETCURSEL, list_find_data(this, IDC_ADD_KINDS, m_kind), 0);
}

void CAddItemDlg::FocusNameField() {
    focus_and_select(this, m_upperCase ? IDC_ADD_NAME_UPPER : IDC_ADD_NAME);
}

void CAddItemDlg::OnOK() {
    const LRESULT row = SendDlgItemMessage(IDC_ADD_KINDS, LB_GETCURSEL, 0, 0);
    // Forms and objects leave the kind list empty, so no row is selected and the kind becomes -1.
    m_kind = row == LB_ERR ? -1 : static_cast<int>(SendDlgItemMessage(IDC_ADD_KINDS, LB_GETITEMDATA, row, 0));
    m_upperName = dialog_text(this, IDC_ADD_NAME_UPPER);
    m_name = m_upperCase ? m_upperName : dialog_text(this, IDC_ADD_NAME);
    m_duplicate = IsDlgButtonChecked(IDC_ADD_DUPLICATE) == BST_CHECKED ? 1 : 0;
    EndDialog(IDOK);
}
