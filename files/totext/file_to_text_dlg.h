// CFileToTextDlg (dialog 326): writes the records of a user file into a text file, one line per record,
// the fields separated by ";" or a tab, read along an index between an optional from and to reference
// through the file layer with a handle of the dialog's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/values/value_cell.h"
#include "files/reading/user_file_reader.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

class TextTarget;

constexpr UINT IDD_FILE_TO_TEXT = 326;

// Controls.
constexpr int IDC_TO_TEXT_NAME_LABEL = 205;
constexpr int IDC_TO_TEXT_NAME = 206;
constexpr int IDC_TO_TEXT_TYPE_LABEL = 845;
constexpr int IDC_TO_TEXT_TYPE = 847;
constexpr int IDC_TO_TEXT_RANGE = 848;
constexpr int IDC_TO_TEXT_FROM_LABEL = 196;
constexpr int IDC_TO_TEXT_FROM = 193;
constexpr int IDC_TO_TEXT_TO_LABEL = 197;
constexpr int IDC_TO_TEXT_TO = 194;
constexpr int IDC_TO_TEXT_INDEX_LABEL = 850;
constexpr int IDC_TO_TEXT_INDEX = 851;
constexpr int IDC_TO_TEXT_TARGET = 852;
constexpr int IDC_TO_TEXT_COUNT = 368;
constexpr int IDC_TO_TEXT_WRITTEN = 856;
constexpr int IDC_TO_TEXT_PATH = 593;
constexpr int IDC_TO_TEXT_INTERNAL = 594;
constexpr int IDC_TO_TEXT_EXTERNAL = 595;
constexpr int IDC_TO_TEXT_FIRST_LABEL = 853;
constexpr int IDC_TO_TEXT_FIRST = 854;
constexpr int IDC_TO_TEXT_INITIALIZE = 438;

class CFileToTextDlg : public CDialog {
public:
    explicit CFileToTextDlg(CWnd* parent = nullptr);
    ~CFileToTextDlg() override;

    void Initialize();
    void FillIndexList(int count);
    void RequireInitialize();
    void CloseRecordFile();
    void ShowFileError();

    BYTE m_bInitialized = 0;
    int m_nIndexNumber = 0;
    int m_nDefaultIndexCount = 30;
    int m_nExternal = 0;
    int m_bFromEmpty = 1;
    int m_bToEmpty = 1;
    int m_nOutputType = 0;
    std::string m_strTarget;
    std::string m_strSeparator = ";";
    DWORD m_nWritten = 0; // records written by the last conversion

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNameChange();
    void OnIndexChange();
    void OnTypeChange();

private:
    // Reads the from or to field into its cell; true when it is empty.
    bool ReadBound(int id, ValueCell* cell);
    // Appends the buffer to the target; false (after a box) when it could not be written.
    bool Flush(std::string* buffer);
    void ResetIndexes();

    // The file's records, with a control block and cells of the dialog's own.
    UserFileReader m_reader;
    ValueCell m_fromCell{};
    ValueCell m_toCell{};
    std::unique_ptr<TextTarget> m_target;
    CBitmap m_cancelPicture;

    DECLARE_MESSAGE_MAP()
};
