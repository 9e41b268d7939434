// CListStandardsDlg (dialog 178): the standard words of the language (or English) with their
// abbreviations, sorted by name or by abbreviation; a prefix search, help on a word, and the printout.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

constexpr UINT IDD_LIST_STANDARDS = 178;
constexpr int IDC_STANDARDS_LIST = 386;
constexpr int IDC_STANDARDS_GROUP = 387;
constexpr int IDC_STANDARDS_BY_NAME = 388;
constexpr int IDC_STANDARDS_BY_ABBREVIATION = 389;
constexpr int IDC_STANDARDS_ENGLISH = 390;
constexpr int IDC_STANDARDS_COUNT = 391;
constexpr int IDC_STANDARDS_HELP = 392;
constexpr int IDC_STANDARDS_SEARCH_LABEL = 394;
constexpr int IDC_STANDARDS_SEARCH_UPPER = 395;
constexpr int IDC_STANDARDS_SEARCH = 396;
constexpr int IDC_STANDARDS_PRINT = 600;
constexpr UINT IDB_LIST_STANDARDS = 179;
// The reference help file, its topics numbered by the English numbers of the standards.
constexpr const char* STANDARDS_HELP_FILE = "ostref.chm";
// Messages.
constexpr LONG MESSAGE_STANDARDS_COUNT = 55510;
constexpr LONG MESSAGE_STANDARDS_STATUS = 55511;
constexpr LONG MESSAGE_STANDARDS_CHOOSE = 55512;

class CListStandardsDlg : public CDialog {
public:
    explicit CListStandardsDlg(CWnd* parent = nullptr);

    int m_language = 0;
    // 1 by name, 0 by abbreviation.
    int m_listingOrder = 1;
    bool m_upperCase = false;
    int m_count = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnByName();
    void OnByAbbreviation();
    void OnSearchChange();
    void OnShowHelp();
    void OnPrint();
    void OnPaint();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    void Search(int edit);
    std::string m_savedStatus;
};
