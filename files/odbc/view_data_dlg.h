// CViewDataDlg: the rows of a table in a list view, with First, Previous, Next and Last.
//
// Its record-set mode shows an open bulk set that the ODBC viewer hands it, a rowset of 25 rows at a time;
// each cell holds at most 39 characters, and "<DELETED>", "<NO ROW>" and "<NULL>" mark a deleted row, a
// rowset place without a row and a NULL value.
//
// Its record-file mode lists the records of a user file of the vocab along one of its indexes, between an
// optional from and to key, 25 more with each Next and all of them (up to the list maximum) with All; the
// columns are the file's nouns. The file is read through the file layer with a control block of the
// dialog's own and closed when the dialog goes; an error of the file shows as a last row in the list's red.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "files/reading/user_file_reader.h"
#include "platform/framework/cdialog.h"

class CDynamicBulkSet;
class CRecordset;
struct VocabItem;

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
    ~CViewDataDlg() override;
    // The set the dialog shows; a null set gives a warning. The set stays the caller's.
    void SetRecordset(CDynamicBulkSet* set);

    int m_nMode = VIEW_DATA_MODE_RECORDSET;
    // The record-file mode's request: the index to read along, 1 for the file's external class (0 its
    // internal one), the from and to keys as typed and the file item's name (ANSI).
    int m_nIndexNumber = 0;
    BYTE m_bExternal = 0;
    std::string m_strFrom;
    std::string m_strTo;
    std::string m_strFileName;

protected:
    BOOL OnInitDialog() override;
    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Moves the set as `move` does; a database error (a row of the rowset that failed among them) shows its
    // text, and the dialog stays as it was. False after an error.
    bool MoveSet(void (CRecordset::*move)());
    // Fills the list with the rowset the set is on.
    void ShowRowset();
    bool SetIsOpen();
    void EnableButtons(bool firstAndPrevious, bool nextAndLast);

    // ---- the record-file mode (view_data_file.cpp)
    // How a reading of records ended.
    enum class FileReading { More, End, Error, ListFull };
    void InitRecordFile();
    // The file item's nouns as the list's columns.
    void AddNounColumns(const VocabItem& item);
    // Opens the file from the from key and lists the first 25 records.
    void ShowFirstPage(const VocabItem& item);
    // Lists up to `count` further records (all when negative), stopping at the end, the to key, an error or
    // the list maximum.
    FileReading ReadRows(int count);
    void AddRecordRow();
    // The file status as the list's last row, in red; the buttons are disabled.
    void ShowFileError();
    void OnNextRecords();
    void OnAllRecords();

    CDynamicBulkSet* m_pSet = nullptr;
    int m_nColumnWidth = 180;
    int m_nListMaximum = 0;
    int m_bFromEmpty = 0;
    int m_bToEmpty = 0;
    int m_nRowCount = 0;
    ValueCell m_fromCell{};
    ValueCell m_toCell{};
    UserFileReader m_reader;
};
