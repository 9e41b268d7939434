// CRenameItemDlg: asks for the new name of a vocab item, or (in the caller's mode) of something the caller
// renames itself. In that mode the dialog shows a label and the old name, starts the new-name field with
// the old name and hands the new name back trimmed of blanks, touching nothing.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

constexpr UINT IDD_RENAME_ITEM = 116;
constexpr int IDC_RENAME_LABEL = 117;
constexpr int IDC_RENAME_OLD = 118;
constexpr int IDC_RENAME_NEW = 120;
constexpr int IDC_RENAME_NEW_UPPER = 121;
// The mode in which the caller renames.
constexpr int RENAME_BY_CALLER = 1;

class CRenameItemDlg : public CDialog {
public:
    explicit CRenameItemDlg(CWnd* parent = nullptr);

    int m_mode = RENAME_BY_CALLER;
    std::string m_label;
    std::string m_oldName;
    std::string m_newName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The new-name field shown: the upper-case one when names are typed in upper case.
    int NameField() const;
};
