// CSelectiveSaveDlg: reduces the current vocab to the marked items and everything they use; OK, after a
// question naming how many items go, deletes every other item. CRemoveNamesDlg: strips the names and texts
// of the marked items of the current vocab; box 463 keeps files and the nouns of their noun lists named.
#pragma once

#include "tools/vocabmark/marking_dlg.h"

constexpr UINT IDD_SELECTIVE_SAVE = 187;
constexpr UINT IDD_REMOVE_NAMES = 191;
constexpr int IDC_REMOVE_NAMES_KEEP_FILES = 463;

class CSelectiveSaveDlg : public CMarkingDlg {
public:
    explicit CSelectiveSaveDlg(CWnd* parent = nullptr);

protected:
    FileHandle* ListedVocab() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnInitialize();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};

class CRemoveNamesDlg : public CMarkingDlg {
public:
    explicit CRemoveNamesDlg(CWnd* parent = nullptr);

protected:
    FileHandle* ListedVocab() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnInitialize();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
