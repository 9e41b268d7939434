// CFileDefinitionDlg: a new user file defined from scratch, one step at a time: its long name (the item's
// name), its short name (the record file's name), the first letters of its noun names, the number of index
// and other fields, then the names and lengths of the fields in a list. The last step writes the file's
// description, creates the empty record file and imports the file item with its nouns into the vocab.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_FILE_DEFINITION = 316;

// Controls.
constexpr int IDC_DEFINITION_PROMPT = 178;
constexpr int IDC_DEFINITION_SHORT_NAME = 200;
constexpr int IDC_DEFINITION_LONG_NAME_LABEL = 778;
constexpr int IDC_DEFINITION_LONG_NAME = 779;
constexpr int IDC_DEFINITION_SHORT_NAME_LABEL = 780;
constexpr int IDC_DEFINITION_LETTERS_LABEL = 781;
constexpr int IDC_DEFINITION_LETTERS = 782;
constexpr int IDC_DEFINITION_INDEX_COUNT = 783;
constexpr int IDC_DEFINITION_INDEX_COUNT_LABEL = 785;
constexpr int IDC_DEFINITION_REGULAR_COUNT_LABEL = 786;
constexpr int IDC_DEFINITION_REGULAR_COUNT = 787;
constexpr int IDC_DEFINITION_FIELDS = 788;
constexpr int IDC_DEFINITION_FIELD_NAME = 789;
constexpr int IDC_DEFINITION_FIELD_LENGTH = 790;
constexpr int IDC_DEFINITION_FIELD_NAME_LABEL = 791;

// The steps.
constexpr int DEFINITION_STEP_LONG_NAME = 0;
constexpr int DEFINITION_STEP_SHORT_NAME = 1;
constexpr int DEFINITION_STEP_FIRST_LETTERS = 2;
constexpr int DEFINITION_STEP_COUNTS = 3;
constexpr int DEFINITION_STEP_FIELDS = 5;

// Limits of the definition.
constexpr int DEFINITION_FIELDS_MAX = 20;
constexpr size_t DEFINITION_SHORT_NAME_MAX = 8;
constexpr int DEFINITION_LONG_NAME_LIMIT = 31;

class CFileDefinitionDlg : public CDialog {
public:
    explicit CFileDefinitionDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Performs the current step; never closes the dialog.
    void OnOK() override;
    void OnCancel() override;
    // Writes the description, creates the record file and imports the file item: true when all three
    // were made.
    bool CreateDesAndFile();

    // Set by the caller: the class path the two files are made in (empty or ending in a separator).
    std::string m_strClassPath;

    int m_nStep = DEFINITION_STEP_LONG_NAME;
    int m_nIndexCount = 0;
    int m_nRegularCount = 0;
    int m_nSelectedRow = -1;
    std::string m_strLongName;
    std::string m_strShortName;
    std::string m_strRecordPath;
    std::string m_strDescriptionPath;
    std::string m_strFirstLetters;
    std::string m_strLineEnd = "\r\n";
    std::string m_strSavedStatus;
    CListCtrl m_fieldList;
    // The picture on Cancel.
    CBitmap m_cancelPicture;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnFieldListClick(NMHDR* header, LRESULT* result);
    void OnFieldNameKillFocus();
    void OnFieldLengthKillFocus();
    void OnLongNameChange();
    void OnFirstLettersChange();
    void OnFieldNameChange();
    DECLARE_MESSAGE_MAP()

private:
    void TakeLongName();
    void TakeShortName();
    void TakeFirstLetters();
    void TakeCounts();
    void CreateFromFields();
    // Reads a count field: corrected into 1 to 20 with a warning; true when it was in range.
    bool TakeCount(int id, int* count, LONG tooMany, LONG tooFew);
    void FillFieldList();
    // The paths of the two files from the short name and the class path.
    void FormPaths();
    // Moves on: the field `id` of the step done is disabled, the next step's label and field shown.
    void Advance(int doneId, std::initializer_list<int> show, LONG prompt, int step);
    // The names and lengths a definition needs: false after a warning when a name is empty or an index
    // field's length is no number above 0.
    bool FieldsAreComplete();
    std::string VocabTextBlock(DWORD pageSize) const;
    // The steps of CreateDesAndFile, under its wait cursor.
    bool MakeDesFileAndItem();
    void SetPrompt(LONG message);
    void Refuse(LONG message, int id, bool empty);
};
