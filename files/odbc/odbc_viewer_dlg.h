// COdbcViewerDlg: the developer's test of a data source before files of mock flag 32 use it. A DSN file is
// chosen (Search...) or typed, Connect lists the tables of its data source, Properties... shows a record set
// on the table chosen (CRecordsetInfoDlg) and OK shows its rows (CViewDataDlg). The viewer keeps a connection
// of its own and remembers the last six DSN files under "ODBC View Items" in the settings file.
//
// New... opens the data-source dialog, where a DSN file can be made.
#pragma once

#include <string>

#include "files/odbc/odbc_database.h"
#include "platform/framework/cdialog.h"

class CRecordset;

constexpr UINT IDD_ODBC_VIEWER = 220;
constexpr int IDC_ODBC_SOURCE_LABEL = 542;
constexpr int IDC_ODBC_SOURCE = 543;
constexpr int IDC_ODBC_TABLE_LABEL = 544;
constexpr int IDC_ODBC_TABLE = 545;
constexpr int IDC_ODBC_NEW = 546;
constexpr int IDC_ODBC_PROPERTIES = 547;
constexpr int IDC_ODBC_SEARCH = 549;
constexpr int IDC_ODBC_CONNECT = 550;
constexpr const char* ODBC_VIEW_ITEMS_KEY = "ODBC View Items";
constexpr int ODBC_VIEW_ITEMS_MAX = 6;

constexpr UINT IDD_RECORDSET_INFO = 222;

class COdbcViewerDlg : public CDialog {
public:
    explicit COdbcViewerDlg(CWnd* parent = nullptr);

    void LoadViewItems();
    void SaveViewItems();
    void AddViewItem(const std::string& path);

protected:
    BOOL OnInitDialog() override;
    void OnSearch();
    void OnNew();
    void OnConnect();
    void OnProperties();
    void OnViewData();
    void OnCancel() override;
    void OnOK() override { OnViewData(); }
    // F1: the menu help file at the viewer's topic.
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // The table chosen, quoted for a statement; "" after a warning when there is none.
    std::string ChosenTable();

    CDatabase m_database;
};

// CRecordsetInfoDlg: the properties of a record set and its database.
class CRecordsetInfoDlg : public CDialog {
public:
    explicit CRecordsetInfoDlg(CWnd* parent = nullptr);
    // The set shown; a null set gives a warning. The set stays the caller's.
    void SetRecordset(CRecordset* set);

protected:
    BOOL OnInitDialog() override;

private:
    CRecordset* m_pSet = nullptr;
};
