// CMergeDlg: copies marked items of another vocab (the source) into the current vocab. Initialize opens the
// source beside the current vocab and resets the marks of both; the items to copy are marked as in the
// other marking dialogs; OK runs the merge, asking CMergeDuplicatesDlg how a clash is settled where the
// duplicate handling mode leaves it to the developer. The current vocab is refused as its own source.
#pragma once

#include <string>

#include "tools/vocabmark/marking_dlg.h"
#include "tools/vocabmark/vocab_merge.h"

constexpr UINT IDD_MERGE = 185;
constexpr UINT IDD_MERGE_DUPLICATES = 186;
constexpr int IDC_MERGE_SOURCE = 206;
constexpr int IDC_MERGE_BROWSE = 597;
constexpr int IDC_MERGE_MARK_ALL = 447;
constexpr int IDC_MERGE_MODE_GROUP = 450;
constexpr int IDC_MERGE_RENAMING = 451;
constexpr int IDC_MERGE_MANUAL = 452;
constexpr int IDC_MERGE_SUBSTITUTION = 453;
constexpr int IDC_MERGE_DUPLICATE_TEXT = 454;
constexpr int IDC_DUPLICATE_TEXT = 178;
constexpr int IDC_DUPLICATE_RENAME = 455;
constexpr int IDC_DUPLICATE_SKIP = 457;
constexpr int IDC_DUPLICATE_OVERWRITE = 458;
constexpr int IDC_DUPLICATE_RENAME_TO = 459;
constexpr int IDC_DUPLICATE_NAME = 460;
constexpr int IDC_DUPLICATE_UPPER_NAME = 461;

class CMergeDuplicatesDlg : public CDialog, public MergeDuplicatesPrompt {
public:
    explicit CMergeDuplicatesDlg(CWnd* parent = nullptr);

    // Shows the dialog for one clash: the choice it ends with; the typed name goes to *workingName.
    int Ask(const std::string& duplicateText, bool same, std::string* workingName) override;

    int m_choice = DUPLICATE_RENAME_AUTOMATICALLY;
    bool m_same = false;
    std::string m_duplicateText;
    std::string m_workingName; // OEM

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAutoRename();
    void OnSkip();
    void OnOverwrite();
    void OnRenameTo();
    DECLARE_MESSAGE_MAP()

private:
    void Choose(int choice);
    int m_nameEdit = IDC_DUPLICATE_NAME;
};

class CMergeDlg : public CMarkingDlg {
public:
    explicit CMergeDlg(CWnd* parent = nullptr);
    ~CMergeDlg() override;

    // Closes the source vocab when the dialog holds one.
    void CloseSourceVocab();

    int m_mode = MERGE_AUTOMATIC_RENAMING;
    std::string m_sourcePath;

protected:
    FileHandle* ListedVocab() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse();
    void OnInitialize();
    void OnAutomaticRenaming();
    void OnManualHandling();
    void OnAutomaticSubstitution();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    void EnableModes(BOOL enable);
    FileHandle* m_source = nullptr;
};

// Whether two paths name the same file (same device and inode).
bool SameFile(const std::string& first, const std::string& second);
