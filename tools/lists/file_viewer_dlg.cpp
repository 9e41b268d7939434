/*
 * Collects the choices for a data view and hands them to user_file_dialogs(). The file name
 * reaches m_fileName from the settings file, from a pick in the list or from the typed text when
 * the box loses the focus, and SelectFile then looks it up and sets the index list and the OK
 * button to match. OnOK copies m_fileName and the other controls into a UserFileView. The file and
 * path choices are written back when the dialog is cancelled, and the next opening starts from
 * them.
 */
#include "tools/lists/file_viewer_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "core/vocab/vocab.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/host/user_file_dialogs.h"
#include "tools/lists/user_file_box.h"
#include "tools/lists/vocab_lookup.h"
#include "tools/utilities/utility_texts.h"

namespace {

constexpr int kNameMax = 31;

} // namespace

BEGIN_MESSAGE_MAP(CFileViewerDlg, CDialog)
ON_CBN_DROPDOWN(IDC_VIEWER_FILE, OnDropDownFile)
ON_CBN_SELENDOK(IDC_VIEWER_FILE, OnSelEndOkFile)
ON_CBN_KILLFOCUS(IDC_VIEWER_FILE, OnKillFocusFile)
ON_CBN_EDITCHANGE(IDC_VIEWER_FILE, OnEditChangeFile)
ON_WM_CLOSE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CFileViewerDlg::CFileViewerDlg(CWnd* parent) : CDialog(IDD_FILE_VIEWER, parent) {}

BOOL CFileViewerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(utility_text(56501).c_str());
    const struct {
        int control;
        LONG message;
    } texts[] = {{IDC_VIEWER_FILE_LABEL, 56502},
                 {IDC_VIEWER_LIST_GROUP, 56503},
                 {IDC_VIEWER_FROM_LABEL, 56504},
                 {IDC_VIEWER_TO_LABEL, 56505},
                 {IDC_VIEWER_PATH_GROUP, 56506},
                 {IDC_VIEWER_INTERNAL, 56507},
                 {IDC_VIEWER_EXTERNAL, 56508},
                 {IDC_VIEWER_INDEX_COUNT, 56509},
                 {IDC_VIEWER_INDEX_LABEL, 56510},
                 {IDOK, 56511},
                 {IDCANCEL, 56512},
                 {IDC_VIEWER_PROPERTIES, 56513}};
    for (const auto& t : texts)
        SetDlgItemText(t.control, utility_text(t.message).c_str());
    SetDlgItemText(IDC_VIEWER_SHORT_NAME, "");
    GetDlgItem(IDC_VIEWER_PROPERTIES)->ShowWindow(SW_HIDE);
    CUtilities utilities;
    const std::string file = utilities.GetKeyValue(KEY_VIEWER_FILE, "", tool_host().SettingsPath());
    if (!file.empty()) {
        m_fileName = file;
        // SelectFile works from m_fileName and not from the box, so it can run before the box is
        // given its text.
        SelectFile();
    }
    SetDlgItemText(IDC_VIEWER_FILE, file.c_str());
    SendDlgItemMessage(IDC_VIEWER_FILE, CB_LIMITTEXT, kNameMax, 0);
    // Only "0" chooses the internal path, and it is also the default handed in; another value, "1"
    // or "7", chooses the external one.
    const bool internal = utilities.GetKeyValue(KEY_VIEWER_PATH, "0", tool_host().SettingsPath()) == "0";
    // CheckRadioButton clears the whole id range it is given, here 594 to 595, so the two radio
    // ids must stay next to each other.
    CheckRadioButton(IDC_VIEWER_INTERNAL, IDC_VIEWER_EXTERNAL,
                     internal ? IDC_VIEWER_INTERNAL : IDC_VIEWER_EXTERNAL);
    return TRUE;
}

void CFileViewerDlg::OnDropDownFile() {
    // The list is filled at the first drop-down and then kept, so files added to the vocab later
    // do not show while the flag stays set.
    if (m_listFilled) return;
    fill_user_file_box(GetDlgItem(IDC_VIEWER_FILE));
    m_listFilled = true;
}

void CFileViewerDlg::OnSelEndOkFile() {
    // At this notification the edit part of a combo box may still hold the former text, so the
    // name is taken from the selection.
    if (!selected_box_text(GetDlgItem(IDC_VIEWER_FILE), &m_fileName)) return;
    if (!m_fileName.empty()) SelectFile();
}

// Covers a name typed without using the list: by now the box's own text is current and can be read
// directly.
void CFileViewerDlg::OnKillFocusFile() {
    CString text;
    GetDlgItemText(IDC_VIEWER_FILE, text);
    m_fileName = static_cast<LPCSTR>(text);
    if (!m_fileName.empty()) SelectFile();
}

void CFileViewerDlg::OnEditChangeFile() {
    CHelper().UpperCaseComboBox(this, IDC_VIEWER_FILE);
}

void CFileViewerDlg::SelectFile() {
    const FoundItem found = find_vocab_item(m_fileName);
    if (!found.found) return;
    // An item of another kind turns OK off and puts the placeholder in the index list; the next
    // name that reads as a user file turns OK on again.
    if (found.kind != ITEM_USER_FILE) {
        CMessageFile().ShowWarning(MESSAGE_VIEWER_NOT_A_FILE);
        FillIndexList(INDEX_COUNT_PLACEHOLDER);
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(IDC_VIEWER_PROPERTIES)->EnableWindow(FALSE);
        return;
    }
    ScopedVocabItem item = read_found_item(found);
    if (!item) return;
    FillIndexList(int(item->file.indexLengthCount));
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    GetDlgItem(IDC_VIEWER_PROPERTIES)->EnableWindow(TRUE);
    // A short name of CUST is shown as CUST.VDF.
    SetDlgItemText(IDC_VIEWER_SHORT_NAME, (std::string(item->file.shortName) + ".VDF").c_str());
}

void CFileViewerDlg::FillIndexList(int count) {
    fill_index_box(GetDlgItem(IDC_VIEWER_INDEX), GetDlgItem(IDC_VIEWER_INDEX_COUNT),
                   MESSAGE_VIEWER_INDEX_COUNT, count);
}

// Neither path calls CDialog::OnOK, which would end the dialog.
void CFileViewerDlg::OnOK() {
    if (m_fileName.empty()) {
        CMessageFile().ShowWarning(MESSAGE_VIEWER_NO_FILE);
        return;
    }
    UserFileView view;
    view.fileName = m_fileName;
    CString text;
    GetDlgItemText(IDC_VIEWER_FROM, text);
    view.from = static_cast<LPCSTR>(text);
    GetDlgItemText(IDC_VIEWER_TO, text);
    view.to = static_cast<LPCSTR>(text);
    GetDlgItemText(IDC_VIEWER_INDEX, text);
    view.indexNumber = CConvert().TextToInt(static_cast<LPCSTR>(text));
    // The two radios are one choice, so external is simply internal not being checked.
    view.external = IsDlgButtonChecked(IDC_VIEWER_INTERNAL) != BST_CHECKED;
    // The file viewer stays open with its choices whatever the data view ends with.
    user_file_dialogs().ViewUserFile(view);
}

void CFileViewerDlg::SaveChoices() {
    CString text;
    // The box's text is saved, not m_fileName, so a cleared box is kept as empty and the next
    // opening then selects no file.
    GetDlgItemText(IDC_VIEWER_FILE, text);
    CUtilities utilities;
    utilities.SetKeyValue(KEY_VIEWER_FILE, static_cast<LPCSTR>(text), "", tool_host().SettingsPath());
    utilities.SetKeyValue(KEY_VIEWER_PATH, IsDlgButtonChecked(IDC_VIEWER_INTERNAL) == BST_CHECKED ? "0" : "1",
                          "0", tool_host().SettingsPath());
}

void CFileViewerDlg::OnCancel() {
    // The choices are read from the controls, so this must come before the base call, which ends
    // the dialog.
    SaveChoices();
    CDialog::OnCancel();
}

void CFileViewerDlg::OnClose() {
    // The framework's close cancels, which saves the choices.
    CDialog::OnClose();
}

BOOL CFileViewerDlg::OnHelpInfo(HELPINFO* info) {
    show_utility_help(m_hWnd, info, 1303);
    return CDialog::OnHelpInfo(info);
}
