// CVocabListDlg (dialog 101): lists the items of one item type in name order between a From and a To name,
// with the file short name, item id and line count when asked; finds undefined items; prints the list; and
// makes the name chosen in the list the shell's current item. One instance lives on as a modeless window
// (hidden by Cancel, shown again by the next List Items); the others run modally for one command.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/control_wrappers.h"
#include "tools/utilities/vocab_listing.h"

constexpr UINT IDD_VOCAB_LIST = 101;
constexpr int IDC_LIST_LIST = 109;
constexpr int IDC_LIST_FORMS = 116;
constexpr int IDC_LIST_VERBS = 117;
constexpr int IDC_LIST_FILES = 106;
constexpr int IDC_LIST_NOUNS = 107;
constexpr int IDC_LIST_UNDEFINED = 108;
constexpr int IDC_LIST_ALL = 119;
constexpr int IDC_LIST_TYPE_GROUP = 104;
constexpr int IDC_LIST_RANGE_GROUP = 111;
constexpr int IDC_LIST_FROM_LABEL = 196;
constexpr int IDC_LIST_FROM = 193;
constexpr int IDC_LIST_TO_LABEL = 197;
constexpr int IDC_LIST_TO = 194;
constexpr int IDC_LIST_SHOW_ID = 744;
constexpr int IDC_LIST_SHOW_LINES = 810;
constexpr int IDC_LIST_PRINT = 600;
constexpr int IDC_LIST_COUNT = 173;
constexpr int IDC_LIST_ITEMS = 434;
constexpr UINT IDB_VOCAB_LIST = 140;
constexpr DWORD VOCAB_LIST_HELP_CONTEXT = 1101;
// Settings-file keys.
constexpr const char* KEY_VOCAB_LIST_TYPE = "Vocab List Type";
constexpr const char* KEY_VOCAB_LIST_FROM = "Vocab List From";
constexpr const char* KEY_VOCAB_LIST_TO = "Vocab List To";

class CVocabListDlg : public CDialog {
public:
    // With `modeless` the list type comes from the settings file and the window is made at once, without a
    // parent; otherwise the caller sets m_listType and runs DoModal.
    explicit CVocabListDlg(bool modeless, CWnd* parent = nullptr);

    // The line count of the item at `position` (vocab_item_line_count).
    static DWORD CountLines(DWORD kindWord, DWORD position);

    int m_listType = VOCAB_LIST_FORMS;
    // What the last listing was made with, and what it gave.
    int m_listedKind = 0;
    bool m_showId = false;
    bool m_showLines = false;
    std::string m_fromText;
    std::string m_toText;
    int m_listedCount = 0;
    DWORD m_totalLines = 0;
    int m_listLimit = 50000;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnList();
    void OnPrint();
    void OnForms();
    void OnVerbs();
    void OnFiles();
    void OnNouns();
    void OnUndefined();
    void OnAll();
    void OnListKillFocus(NMHDR* header, LRESULT* result);
    void OnListDoubleClick(NMHDR* header, LRESULT* result);
    void OnFromChange();
    void OnToChange();
    void OnClose();
    void OnPaint();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    void ChooseType(int listType);
    void SetColumnWidths();
    void ShowCount();
    // The selected row's name, "" when none is selected.
    std::string SelectedName() const;

    bool m_modeless;
    CListCtrl m_items;
    CButton m_print;

    DECLARE_MESSAGE_MAP()
};
