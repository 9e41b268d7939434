// CMarkingDlg: what the merge, selective save and remove names dialogs share. The item list (434) shows the
// listed vocab's items in name order with a mark text per line, filtered by the list-kind radios (440 to
// 444); Initialize resets the marks, Mark Vocab marks the selected items with everything they use, and the
// three labels count the items, the unmarked and the marked ones. The marks live in the vocab records.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

struct FileHandle;
struct ListedItem;

constexpr int IDC_MARK_LIST = 434;
constexpr int IDC_MARK_PROGRESS = 435;
constexpr int IDC_MARK_MARKED = 436;
constexpr int IDC_MARK_UNMARKED = 437;
constexpr int IDC_MARK_INITIALIZE = 438;
constexpr int IDC_MARK_LIST_GROUP = 439;
constexpr int IDC_MARK_FORMS = 440;
constexpr int IDC_MARK_ALL = 444;
constexpr int IDC_MARK_TOTAL = 445;
constexpr int IDC_MARK_VOCAB = 446;
constexpr int MARK_LIST_ALL = -1;

class CMarkingDlg : public CDialog {
public:
    CMarkingDlg(UINT templateId, CWnd* parent);

    // Rebuilds the list, the counters and the labels from the marks in the vocab file.
    void RefreshList();
    void OnMarkVocab();
    void OnListKindChanged(int kind);

    int m_listKind = 24;
    int m_previousKind = 24;
    DWORD m_total = 0;
    DWORD m_unmarked = 0;
    DWORD m_marked = 0;

protected:
    // The vocab listed and marked.
    virtual FileHandle* ListedVocab() = 0;
    // The texts and states every marking dialog starts with; saves the status text and shows `status`.
    void InitMarkingControls(LONG status);
    // The shared Initialize steps: every item's marks set to `marks`, each line with the mark text of its
    // marks (`markTexts`) or a blank. False when the listing repeated a position (warning 55830).
    bool InitializeList(DWORD marks, bool markTexts);
    void WriteLabels();
    void EnableListKinds(BOOL enable);
    // The refusal while an editor holds items: true after the box.
    static bool RefusedWhileEditing();
    void RestoreStatus();

    void OnForms();
    void OnVerbs();
    void OnFiles();
    void OnNouns();
    void OnAll();
    DECLARE_MESSAGE_MAP()

    // The caption of the list-kind question (55838 merge, 55853 selective save).
    LONG m_questionCaption = 55853;
    std::string m_savedStatus;

private:
    void AddLine(const ListedItem& item, const std::string& markText);
    std::string m_labelTexts[3];
};
