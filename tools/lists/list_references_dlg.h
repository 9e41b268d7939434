// CListReferencesDlg (dialog 146): the references (record keys) of a user file's record file along one of its
// indexes between a From and a To key, numbered in a list grid, with the file's record count and number of
// indexes, and their printout. The file chosen last is kept in the settings file.
#pragma once

#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "platform/framework/cdialog.h"
#include "tools/grid/list_grid.h"

constexpr UINT IDD_LIST_REFERENCES = 146;
constexpr int IDC_REFERENCES_FILE_LABEL = 205;
constexpr int IDC_REFERENCES_FILE = 462;
constexpr int IDC_REFERENCES_SHORT_NAME = 589;
constexpr int IDC_REFERENCES_PATH_GROUP = 371;
constexpr int IDC_REFERENCES_INTERNAL = 369;
constexpr int IDC_REFERENCES_EXTERNAL = 370;
constexpr int IDC_REFERENCES_LIST_GROUP = 207;
constexpr int IDC_REFERENCES_FROM_LABEL = 196;
constexpr int IDC_REFERENCES_FROM = 193;
constexpr int IDC_REFERENCES_TO_LABEL = 197;
constexpr int IDC_REFERENCES_TO = 194;
constexpr int IDC_REFERENCES_INDEX_LABEL = 209;
constexpr int IDC_REFERENCES_INDEX = 210;
constexpr int IDC_REFERENCES_INDEX_COUNT = 372;
constexpr int IDC_REFERENCES_RECORD_COUNT = 368;
constexpr int IDC_REFERENCES_PRINT = 600;
// The settings-file key of the file chosen last.
constexpr const char* KEY_REFERENCES_FILE = "List Ref File";
// The rows the grid shows at least.
constexpr int REFERENCE_GRID_ROWS = 15;
// Messages.
constexpr LONG MESSAGE_REFERENCES_TITLE = 55551;
constexpr LONG MESSAGE_REFERENCES_RECORD_COUNT = 55555;
constexpr LONG MESSAGE_REFERENCES_INDEX_COUNT = 55556;
constexpr LONG MESSAGE_REFERENCES_NO_ITEM = 55557;
constexpr LONG MESSAGE_REFERENCES_NOT_A_FILE = 55558;
constexpr LONG MESSAGE_REFERENCES_NO_NOUNS = 55559;
constexpr LONG MESSAGE_REFERENCES_STATUS = 55563;
constexpr LONG MESSAGE_REFERENCES_LISTING = 55564;
constexpr LONG MESSAGE_REFERENCES_ODBC = 55575;

class CListReferencesDlg : public CDialog {
public:
    explicit CListReferencesDlg(CWnd* parent = nullptr);

    std::string m_fileName; // ANSI
    // The record count of the last listing as text, "?" when it was not had.
    std::string m_recordCount = "?";
    int m_chosenIndex = 0;
    bool m_upperCase = false;
    // 0 the internal file path, 1 the external one.
    int m_pathVariant = 0;
    bool m_fileBoxFilled = false;
    CListGrid m_grid;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPrint();
    void OnFileDropDown();
    void OnFileSelEndOk();
    void OnFileKillFocus();
    void OnFileEditChange();
    void OnIndexKillFocus();
    void OnFromKillFocus();
    void OnToKillFocus();
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

public:
    void LoadFile();
    void FillIndexBox(int count);
    void ClearGrid();
    void ShowFileStatus(const std::string& oemStatusText);

private:
    void CreateGrid();
    void SetTexts();
    // The file named in the file box as a user file that can be listed; empty (with its warning) otherwise.
    ScopedVocabItem ListableFile();
    void List(const VocabItem& file);
    void ShowRecordCount(const std::string& count);
    // The references listed are shown in runs: each change of the grid's row count or current row repaints
    // its scroll bar at once.
    void AddRow(const std::string& ansiReference);
    void ShowPendingRows();
    void CloseQuoteOf(int edit);
    std::string EditText(int id);

    std::string m_savedStatus;
    int m_shownRows = 0;
    std::vector<std::string> m_pendingRows;
};
