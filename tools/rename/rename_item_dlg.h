// CRenameItemDlg: the Rename Item dialog (template 116). In its rename mode, started by the shell's Rename
// command, it renames an item of the vocab when the user confirms (RenameVocabItem); in its ask mode it only
// hands the new name back to its caller (the item editor's copy, the form editor's renames). Items refer to
// each other by record position, so a rename changes nothing but the item's own record.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"

struct FileHandle;

constexpr UINT IDD_RENAME_ITEM = 116;
constexpr UINT IDB_RENAME_ITEM = 161;
constexpr int IDC_RENAME_NEW_MIXED = 200;
constexpr int IDC_RENAME_OLD_LABEL = 329;
constexpr int IDC_RENAME_NEW_UPPER = 330;
constexpr int IDC_RENAME_NEW_LABEL = 331;
constexpr int IDC_RENAME_OLD_UPPER = 332;
constexpr int IDC_RENAME_OLD_MIXED = 333;

// Modes of the dialog.
constexpr int RENAME_MODE_RENAME = 0;
constexpr int RENAME_MODE_ASK = 1;

// Messages of renaming.
constexpr LONG RENAME_MESSAGE_NOT_FOUND = 55156;
constexpr LONG RENAME_MESSAGE_NAME_TAKEN = 55157;
// The exit code of a vocab file that cannot be written.
constexpr int RENAME_EXIT_CODE = 21;

class CRenameItemDlg : public CDialog {
public:
    explicit CRenameItemDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaint();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnNewNameChange();
    void OnOldNameChange();

    int m_nUpperCase = 0;
    int m_nMode = RENAME_MODE_RENAME;
    std::string m_strPrompt;  // ask mode: the label above the old name (ANSI)
    std::string m_strOldName; // ANSI
    std::string m_strNewName; // ANSI, trimmed after OK
    CToolTipCtrl m_tips;

    DECLARE_MESSAGE_MAP()

private:
    int OldNameEdit() const;
    int NewNameEdit() const;
};

// Renames the item named by the dialog's old name to its new name in the open vocab: warning 55156 when there
// is no such item, 55157 when the new name is another item's; nothing when the new name is empty. Any other
// failure to write the record ends the program with exit code 21.
void RenameVocabItem(FileHandle* vocab, const CRenameItemDlg& dialog);
