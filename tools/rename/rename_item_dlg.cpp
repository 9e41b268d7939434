/*
 * Asks for an old and a new item name and, in rename mode, writes the new name into the item's
 * vocab record. There are two pairs of edits, and the case setting read at the start decides which
 * pair is shown, filled and read back. OnOK first copies the edits into the members, because
 * RenameVocabItem takes both names from there. The members are ANSI, while the vocab is searched
 * and written in OEM, so the names are converted on the way.
 */
#include "tools/rename/rename_item_dlg.h"

#include <cstring>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/helper.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"
#include "platform/controls/control_base.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"

namespace {

constexpr LONG kCaption = 55151, kOk = 55152, kCancel = 55153, kToBe = 55154, kRename = 55155;
constexpr LONG kTipOld = 55161, kTipNew = 55162, kTipOk = 55163, kTipCancel = 55164;
constexpr int kNameLimit = 31;
constexpr DWORD kHelpContext = 1205;
const char* const kHelpFile = "ostmenu.chm";

} // namespace

BEGIN_MESSAGE_MAP(CRenameItemDlg, CDialog)
ON_WM_PAINT()
ON_WM_HELPINFO()
ON_EN_CHANGE(IDC_RENAME_NEW_UPPER, OnNewNameChange)
ON_EN_CHANGE(IDC_RENAME_OLD_UPPER, OnOldNameChange)
END_MESSAGE_MAP()

CRenameItemDlg::CRenameItemDlg(CWnd* parent) : CDialog(IDD_RENAME_ITEM, parent) {}

// Both edit choosers depend on m_nUpperCase, so they give the right control only after
// OnInitDialog has set it.
int CRenameItemDlg::OldNameEdit() const {
    return m_nUpperCase ? IDC_RENAME_OLD_UPPER : IDC_RENAME_OLD_MIXED;
}

int CRenameItemDlg::NewNameEdit() const {
    return m_nUpperCase ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW_MIXED;
}

BOOL CRenameItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nUpperCase = g_app_settings.lowerToUpper ? 1 : 0;
    CMessageFile messages;
    SetWindowText(messages.LoadText(kCaption).c_str());
    SetDlgItemText(IDOK, messages.LoadText(kOk).c_str());
    SetDlgItemText(IDCANCEL, messages.LoadText(kCancel).c_str());
    SetDlgItemText(IDC_RENAME_NEW_LABEL, messages.LoadText(kToBe).c_str());
    // Both new name edits get the limit, so it holds whichever pair is shown.
    SendDlgItemMessage(IDC_RENAME_NEW_MIXED, EM_LIMITTEXT, kNameLimit);
    SendDlgItemMessage(IDC_RENAME_NEW_UPPER, EM_LIMITTEXT, kNameLimit);
    if (m_nMode == RENAME_MODE_RENAME) {
        SetDlgItemText(IDC_RENAME_OLD_LABEL, messages.LoadText(kRename).c_str());
        // Rename mode starts from the shell's item and leaves the old name open to typing; ask
        // mode keeps the caller's name and locks the edit.
        m_strOldName = tool_host().AlterBarItem();
    } else {
        SetDlgItemText(IDC_RENAME_OLD_LABEL, m_strPrompt.c_str());
        if (CWnd* old = GetDlgItem(OldNameEdit())) old->EnableWindow(FALSE);
    }
    // The new name starts as a copy of the old one, to be edited rather than typed afresh.
    m_strNewName = m_strOldName;
    // One pair of edits is shown, by the "Lower To Upper Case" setting.
    const int shownOld = OldNameEdit(), shownNew = NewNameEdit();
    const int hiddenOld = m_nUpperCase ? IDC_RENAME_OLD_MIXED : IDC_RENAME_OLD_UPPER;
    const int hiddenNew = m_nUpperCase ? IDC_RENAME_NEW_MIXED : IDC_RENAME_NEW_UPPER;
    SetDlgItemText(shownOld, m_strOldName.c_str());
    SetDlgItemText(shownNew, m_strNewName.c_str());
    for (int id : {hiddenOld, hiddenNew})
        if (CWnd* hidden = GetDlgItem(id)) hidden->ShowWindow(SW_HIDE);
    for (int id : {shownOld, shownNew})
        if (CWnd* shown = GetDlgItem(id)) shown->ShowWindow(SW_SHOW);

    if (m_tips.Create(this)) {
        m_tips.AddTool(GetDlgItem(IDC_RENAME_OLD_MIXED), messages.LoadText(kTipOld).c_str());
        m_tips.AddTool(GetDlgItem(IDC_RENAME_OLD_UPPER), messages.LoadText(kTipOld).c_str());
        m_tips.AddTool(GetDlgItem(IDC_RENAME_NEW_MIXED), messages.LoadText(kTipNew).c_str());
        m_tips.AddTool(GetDlgItem(IDC_RENAME_NEW_UPPER), messages.LoadText(kTipNew).c_str());
        m_tips.AddTool(GetDlgItem(IDOK), messages.LoadText(kTipOk).c_str());
        m_tips.AddTool(GetDlgItem(IDCANCEL), messages.LoadText(kTipCancel).c_str());
        m_tips.Activate(TRUE);
    }

    // With no old name the old name is asked first; otherwise the whole new name is selected.
    CWnd* focus = GetDlgItem(m_strOldName.empty() ? shownOld : shownNew);
    if (focus) {
        GotoDlgCtrl(focus);
        // 0 to -1 selects the whole text, so the first key typed replaces it.
        if (!m_strOldName.empty()) focus->SendMessage(EM_SETSEL, 0, -1);
    }
    // FALSE tells Windows that the focus has been set here; TRUE would move it to the default
    // control.
    return FALSE;
}

BOOL CRenameItemDlg::PreTranslateMessage(MSG* msg) {
    // The tooltip control sees the mouse only through the messages relayed to it; before it is
    // created there is no window to relay to.
    if (m_tips.m_hWnd) m_tips.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void CRenameItemDlg::OnPaint() {
    CDialog::OnPaint();
    CHelper().DrawBitmap(this, 20, 45, 50, 50, IDB_RENAME_ITEM);
}

BOOL CRenameItemDlg::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, kHelpFile, HH_HELP_CONTEXT, kHelpContext);
    return CDialog::OnHelpInfo(info);
}

// The change handlers are tied to the upper case edits alone, so text in the mixed case pair stays
// as typed.
void CRenameItemDlg::OnNewNameChange() {
    CHelper().UpperCaseEdit(this, IDC_RENAME_NEW_UPPER);
}

void CRenameItemDlg::OnOldNameChange() {
    CHelper().UpperCaseEdit(this, IDC_RENAME_OLD_UPPER);
}

void CRenameItemDlg::OnOK() {
    // The old name is read back because it can be edited in rename mode. It is taken as typed,
    // while the new name is trimmed.
    m_strOldName = dialog_item_text(m_hWnd, OldNameEdit());
    m_strNewName = trimmed(dialog_item_text(m_hWnd, NewNameEdit()));
    if (m_nMode == RENAME_MODE_RENAME) RenameVocabItem(vocab_handle(), *this);
    // The dialog closes with IDOK even when the rename ended in a warning; in ask mode this is the
    // whole effect of OK.
    EndDialog(IDOK);
}

// Works by search, read, unpack, change, pack and rewrite at the same record address. The steps up
// to the rewrite work on a copy in memory, so leaving early does not alter the vocab.
void RenameVocabItem(FileHandle* vocab, const CRenameItemDlg& dialog) {
    CMessageFile messages;
    const std::string oldName = to_oem(AnsiText(dialog.m_strOldName)).Bytes();
    ScopedCell key;
    value_set_text(key.get(), oldName.data(), DWORD(oldName.size()));
    DWORD address = 0, kindWord = 0;
    // The tests run from left to right, so the search is made only with an open vocab and a name
    // of 1 to ITEM_NAME_SIZE bytes. A name outside that range gets the same warning as an unknown
    // one.
    if (!vocab || oldName.empty() || oldName.size() > ITEM_NAME_SIZE ||
        !SearchItemUnit(vocab, key.get(), &address, &kindWord)) {
        messages.ShowWarning(RENAME_MESSAGE_NOT_FOUND);
        return;
    }
    const std::string newName = to_oem(AnsiText(dialog.m_strNewName)).Bytes();
    // Tested after the search, so an unknown old name is reported even when the new name is empty.
    if (newName.empty()) return;
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, address, &length);
    VocabItem* item = record ? UnpackVocabItem(record, length) : nullptr;
    if (!item) return;
    item_set_name(item->name, newName.data(), newName.size());
    // A user file keeps the length of its name beside it.
    if (item_kind(item->kind) == ITEM_USER_FILE)
        item->file.handle.itemNameCell.length = DWORD(newName.size());
    record = PackVocabItem(item, &length);
    // A record that could not be packed takes the status VDF_NOT_FOUND and so ends the program
    // below, like a failed write.
    const int status = record ? RewriteItemRecordStatus(vocab, address, record, length) : VDF_NOT_FOUND;
    mem_free(record);
    // A taken name is the user's to correct, so it must be sorted out before the test that ends
    // the program.
    if (status == VDF_DUPLICATE) {
        messages.ShowWarning(RENAME_MESSAGE_NAME_TAKEN);
        return;
    }
    if (status != VDF_OK) ExitProgramWithCode(RENAME_EXIT_CODE);
    // Reached only after a successful write; the shell's recent list is given the old name in
    // ANSI, as the dialog holds it.
    tool_host().RemoveRecentItem(dialog.m_strOldName);
}
