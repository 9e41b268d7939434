// CViewDataDlg: the rows of a table in a list view, a rowset of 25 rows at a time, with First, Previous, Next
// and Last. Its record-set mode shows an open bulk set that the ODBC viewer hands it; each cell holds at most
// 39 characters, and "<DELETED>", "<NO ROW>" and "<NULL>" mark a deleted row, a rowset place without a row
// and a NULL value.
#pragma once

#include "platform/framework/cdialog.h"

class CDynamicBulkSet;

constexpr UINT IDD_VIEW_DATA = 221;
constexpr int IDC_VIEW_DATA_LIST = 548;
constexpr int IDC_VIEW_DATA_NEXT = 552;
constexpr int IDC_VIEW_DATA_PREVIOUS = 553;
constexpr int IDC_VIEW_DATA_FIRST = 554;
constexpr int IDC_VIEW_DATA_LAST = 555;
constexpr int VIEW_DATA_MODE_RECORDSET = 1;
constexpr int VIEW_DATA_MODE_RECORD_FILE = 2;

class CViewDataDlg : public CDialog {
public:
    explicit CViewDataDlg(CWnd* parent = nullptr);
    // The set the dialog shows; a null set gives a warning. The set stays the caller's.
    void SetRecordset(CDynamicBulkSet* set);

    int m_nMode = VIEW_DATA_MODE_RECORDSET;

protected:
    BOOL OnInitDialog() override;
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    DECLARE_MESSAGE_MAP()

private:
    // Fills the list with the rowset the set is on.
    void ShowRowset();
    bool SetIsOpen();
    void EnableButtons(bool firstAndPrevious, bool nextAndLast);

    CDynamicBulkSet* m_pSet = nullptr;
    int m_nColumnWidth = 180;
};
