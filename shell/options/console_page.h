// COptionsConsolePage (template 286): the settings of the console program that runs outside the system: its
// keyboard delay and window size (machine registry, "Console") and the verb it runs first (settings file,
// "CONSOLE STARTVERB"). Nothing in the running system reads them.
#pragma once

#include <string>

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_CONSOLE = 286;
constexpr int IDC_CONSOLE_DELAY = 713;
constexpr int IDC_CONSOLE_ROWS = 716;
constexpr int IDC_CONSOLE_COLUMNS = 717;
constexpr int IDC_CONSOLE_START_VERB = 719;

class COptionsConsolePage : public COptionsPage {
public:
    explicit COptionsConsolePage(CWnd* parent = nullptr);

    CComboBox m_rowsBox;
    CComboBox m_columnsBox;
    int m_nStoredDelay = 0, m_nDelay = 0;
    int m_nStoredRows = 0, m_nRows = 0;
    int m_nStoredColumns = 0, m_nColumns = 0;
    std::string m_strStartVerbRead, m_strStartVerb;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnRowsKillFocus();
    void OnColumnsKillFocus();
    DECLARE_MESSAGE_MAP()
};
