/*
 * Leads the user through a file definition with a single OK button: OnOK looks at m_nStep and runs
 * the method of that step. Such a method reads its controls, refuses bad input with a warning and
 * leaves the step as it is, or stores the values in members and calls Advance, which alone moves
 * m_nStep on. From the field step on, the list control itself holds the noun names and lengths,
 * and the edit boxes only write into it. The last step checks the list, puts the description and
 * the record file in place together and then imports the file item into the vocab.
 */
#include "files/dialogs/file_definition_dlg.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/base/message_box.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "files/definitions/des_text.h"
#include "files/definitions/file_replacement.h"
#include "files/definitions/record_file_creation.h"
#include "files/dialogs/dialog_support.h"
#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/base/trim.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr LONG kCaptionMessage = 56651;
constexpr LONG kLongNameLabelMessage = 56652;
constexpr LONG kShortNameLabelMessage = 56653;
constexpr LONG kLettersLabelMessage = 56654;
constexpr LONG kIndexCountLabelMessage = 56655;
constexpr LONG kRegularCountLabelMessage = 56656;
constexpr LONG kColumnMessages[3] = {56657, 56658, 56659};
constexpr int kColumnWidths[3] = {160, 220, 50};
constexpr LONG kFieldNameLabelMessage = 56660;
constexpr LONG kLongNamePrompt = 56661;
constexpr LONG kNextMessage = 56662;
constexpr LONG kNoLongName = 56663;
constexpr LONG kLongNameTaken = 56664;
constexpr LONG kShortNamePrompt = 56665;
constexpr LONG kNoShortName = 56666;
constexpr LONG kShortNameCut = 56667;
constexpr LONG kLettersPrompt = 56668;
constexpr LONG kCountsPrompt = 56669;
constexpr LONG kTooManyIndexes = 56670;
constexpr LONG kTooManyRegular = 56671;
constexpr LONG kTooFewIndexes = 56672;
constexpr LONG kTooFewRegular = 56673;
constexpr LONG kKeyRow = 56674;
constexpr LONG kNumberRow = 56675;
constexpr LONG kIndexRow = 56676;
constexpr LONG kDataRow = 56677;
constexpr LONG kFieldsPrompt = 56678;
constexpr LONG kDescriptionNotWritten = 56679;
constexpr LONG kCreated = 56680;
constexpr LONG kImportFailed = 56681;
constexpr LONG kNotComplete = 56682;
constexpr LONG kCreatingRecordFile = 56683;
constexpr LONG kImporting = 56684;
constexpr LONG kRecordFileRefused = 56685;
constexpr LONG kRecordFileExists = 56686;
constexpr const char* kFileExistsCaption = "File Exists";
constexpr UINT kCancelPicture = 257;
// Starting lengths, as list texts; the user can change them in the rows that take a length.
constexpr const char* kNumberLength = "5";
constexpr const char* kIndexLength = "30";
constexpr int kFirstLettersDefault = 3;
constexpr int kFirstLettersBlankMax = 5;

std::string text_of(LONG message) {
    return CMessageFile().LoadText(message);
}

bool blank_or_empty(const std::string& text) {
    return text.empty() || text == " ";
}

bool has_digit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

BEGIN_MESSAGE_MAP(CFileDefinitionDlg, CDialog)
ON_NOTIFY(NM_CLICK, IDC_DEFINITION_FIELDS, OnFieldListClick)
ON_EN_KILLFOCUS(IDC_DEFINITION_FIELD_NAME, OnFieldNameKillFocus)
ON_EN_KILLFOCUS(IDC_DEFINITION_FIELD_LENGTH, OnFieldLengthKillFocus)
ON_EN_CHANGE(IDC_DEFINITION_LONG_NAME, OnLongNameChange)
ON_EN_CHANGE(IDC_DEFINITION_LETTERS, OnFirstLettersChange)
ON_EN_CHANGE(IDC_DEFINITION_FIELD_NAME, OnFieldNameChange)
END_MESSAGE_MAP()

CFileDefinitionDlg::CFileDefinitionDlg(CWnd* parent) : CDialog(IDD_FILE_DEFINITION, parent) {}

void CFileDefinitionDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DEFINITION_FIELDS, m_fieldList);
}

BOOL CFileDefinitionDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_fieldList to its control; InsertColumn
    // below needs that.
    CDialog::OnInitDialog();
    SetWindowText(text_of(kCaptionMessage).c_str());
    set_button_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    set_message_text(this, IDC_DEFINITION_LONG_NAME_LABEL, kLongNameLabelMessage);
    set_message_text(this, IDC_DEFINITION_SHORT_NAME_LABEL, kShortNameLabelMessage);
    set_message_text(this, IDC_DEFINITION_LETTERS_LABEL, kLettersLabelMessage);
    set_message_text(this, IDC_DEFINITION_INDEX_COUNT_LABEL, kIndexCountLabelMessage);
    set_message_text(this, IDC_DEFINITION_REGULAR_COUNT_LABEL, kRegularCountLabelMessage);
    set_message_text(this, IDC_DEFINITION_FIELD_NAME_LABEL, kFieldNameLabelMessage);
    for (int i = 0; i < 3; ++i)
        m_fieldList.InsertColumn(i, text_of(kColumnMessages[i]).c_str(), LVCFMT_LEFT, kColumnWidths[i], i);
    limit_edit(this, IDC_DEFINITION_LONG_NAME, DEFINITION_LONG_NAME_LIMIT);
    GotoDlgCtrl(GetDlgItem(IDC_DEFINITION_LONG_NAME));
    // The controls of the later steps start hidden; Advance shows them group by group.
    show_controls(this,
                  {IDC_DEFINITION_SHORT_NAME_LABEL, IDC_DEFINITION_SHORT_NAME, IDC_DEFINITION_LETTERS_LABEL,
                   IDC_DEFINITION_LETTERS, IDC_DEFINITION_INDEX_COUNT_LABEL, IDC_DEFINITION_INDEX_COUNT,
                   IDC_DEFINITION_REGULAR_COUNT_LABEL, IDC_DEFINITION_REGULAR_COUNT, IDC_DEFINITION_FIELDS,
                   IDC_DEFINITION_FIELD_NAME_LABEL, IDC_DEFINITION_FIELD_NAME, IDC_DEFINITION_FIELD_LENGTH},
                  false);
    SetPrompt(kLongNamePrompt);
    set_message_text(this, IDOK, kNextMessage);
    m_strSavedStatus = tool_host().StatusText();
    tool_host().SetStatusText("");
    // FALSE tells the framework that the focus has been set here, so it does not move it to the
    // first control.
    return FALSE;
}

// Puts back the status text that OnInitDialog saved and cleared. OnOK does not close the dialog,
// so the restoring belongs here.
void CFileDefinitionDlg::OnCancel() {
    tool_host().SetStatusText(m_strSavedStatus);
    CDialog::OnCancel();
}

// Message 0 clears the prompt.
void CFileDefinitionDlg::SetPrompt(LONG message) {
    if (message)
        set_message_text(this, IDC_DEFINITION_PROMPT, message);
    else
        SetDlgItemText(IDC_DEFINITION_PROMPT, "");
}

// m_nStep is not touched, so the next OK runs the same step again on the corrected text. `empty`
// also wipes the rejected entry.
void CFileDefinitionDlg::Refuse(LONG message, int id, bool empty) {
    CMessageFile().ShowWarning(message);
    if (empty) SetDlgItemText(id, "");
    GotoDlgCtrl(GetDlgItem(id));
}

// The finished field is disabled, which keeps its stored value and the text on screen the same
// from here on. The focus goes to the first enabled control of `show`, the list excepted. Each id
// in `show` must exist in the dialog, as the loop uses the controls without a test.
void CFileDefinitionDlg::Advance(int doneId, std::initializer_list<int> show, LONG prompt, int step) {
    enable_control(this, doneId, false);
    show_controls(this, show, true);
    SetPrompt(prompt);
    m_nStep = step;
    for (int id : show)
        if (id != IDC_DEFINITION_FIELDS && GetDlgItem(id)->IsWindowEnabled()) {
            GotoDlgCtrl(GetDlgItem(id));
            break;
        }
}

void CFileDefinitionDlg::OnOK() {
    switch (m_nStep) {
    case DEFINITION_STEP_LONG_NAME:
        TakeLongName();
        return;
    case DEFINITION_STEP_SHORT_NAME:
        TakeShortName();
        return;
    case DEFINITION_STEP_FIRST_LETTERS:
        TakeFirstLetters();
        return;
    case DEFINITION_STEP_COUNTS:
        TakeCounts();
        return;
    case DEFINITION_STEP_FIELDS:
        CreateFromFields();
        return;
    default:
        return;
    }
}

// Has to run after each change of m_strShortName, or the paths name the earlier choice. The parts
// are joined as they are, so m_strClassPath must bring its own separator.
void CFileDefinitionDlg::FormPaths() {
    m_strDescriptionPath = m_strClassPath + m_strShortName + DES_FILE_EXTENSION;
    m_strRecordPath = m_strClassPath + m_strShortName + RECORD_FILE_EXTENSION;
}

void CFileDefinitionDlg::TakeLongName() {
    const std::string name = control_text(this, IDC_DEFINITION_LONG_NAME);
    if (blank_or_empty(name)) {
        Refuse(kNoLongName, IDC_DEFINITION_LONG_NAME, false);
        return;
    }
    CVocab vocab;
    // The search takes OEM bytes while the control gives ANSI text, hence the conversion. The
    // search runs only when there is a vocab handle.
    if (vocab_handle() && vocab.SearchItem(vocab_handle(), to_oem(AnsiText(name)).Bytes())) {
        Refuse(kLongNameTaken, IDC_DEFINITION_LONG_NAME, true);
        return;
    }
    m_strLongName = name;
    // Proposes a short name that the user can still edit in the next step: lower case, blanks
    // turned into hyphens, cut to 8 characters. "ORDER ITEMS" becomes "order-items" and then
    // "order-it".
    m_strShortName = ascii_lower(name);
    std::replace(m_strShortName.begin(), m_strShortName.end(), ' ', '-');
    m_strShortName = m_strShortName.substr(0, DEFINITION_SHORT_NAME_MAX);
    FormPaths();
    // The proposed noun prefix is the first word when it has at most 5 letters, otherwise the
    // first 3 characters. "ORDER ITEMS" has its blank at position 5 and gives "ORDER"; "CUSTOMER
    // LIST" has it at 8 and gives "CUS", as does "CUSTOMER" with no blank at all.
    const size_t blank = name.find(' ');
    const size_t letters = blank != std::string::npos && blank <= size_t(kFirstLettersBlankMax)
                               ? blank
                               : size_t(kFirstLettersDefault);
    m_strFirstLetters = name.substr(0, letters);
    SetDlgItemText(IDC_DEFINITION_SHORT_NAME, m_strShortName.c_str());
    Advance(IDC_DEFINITION_LONG_NAME, {IDC_DEFINITION_SHORT_NAME_LABEL, IDC_DEFINITION_SHORT_NAME},
            kShortNamePrompt, DEFINITION_STEP_SHORT_NAME);
}

void CFileDefinitionDlg::TakeShortName() {
    std::string name = control_text(this, IDC_DEFINITION_SHORT_NAME);
    if (blank_or_empty(name)) {
        Refuse(kNoShortName, IDC_DEFINITION_SHORT_NAME, false);
        return;
    }
    // A typed path is reduced to its bare name: the folder goes first, then everything from the
    // first dot on, then blanks become hyphens. "data\my file.dat" ends as "my-file". An entry
    // such as ".dat" leaves nothing, so emptiness is tested a second time below.
    const size_t backslash = name.rfind('\\');
    if (backslash != std::string::npos) name = name.substr(backslash + 1);
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), ' ', '-');
    if (name.empty()) {
        Refuse(kNoShortName, IDC_DEFINITION_SHORT_NAME, true);
        return;
    }
    // The file manager opens only plain names in the class folder.
    if (!file_short_name_is_plain(name)) {
        CMessageFile().ShowWarning(0, short_name_refused_text(name));
        SetDlgItemText(IDC_DEFINITION_SHORT_NAME, "");
        GotoDlgCtrl(GetDlgItem(IDC_DEFINITION_SHORT_NAME));
        return;
    }
    // A name that is too long is not refused: the user is warned and the step goes on with the
    // first 8 characters, "customers1" as "customer".
    if (name.size() > DEFINITION_SHORT_NAME_MAX) {
        name = name.substr(0, DEFINITION_SHORT_NAME_MAX);
        CMessageFile().ShowWarning(kShortNameCut);
    }
    m_strShortName = name;
    FormPaths();
    // The box now shows the full record path, so the question below is asked with the file in
    // view.
    SetDlgItemText(IDC_DEFINITION_SHORT_NAME, m_strRecordPath.c_str());
    // Cancel is the default button, so a hasty Enter does not agree to the replacement. OK changes
    // nothing on disk yet; the existing file is replaced only in MakeDesFileAndItem.
    if (file_exists(m_strRecordPath.c_str()) &&
        message_box_service().Show(kFileExistsCaption, text_of(kRecordFileExists),
                                   BOX_ICON_QUESTION | BOX_OK_CANCEL | BOX_DEFAULT_BUTTON2) !=
            BOX_RESULT_OK) {
        SetDlgItemText(IDC_DEFINITION_SHORT_NAME, "");
        GotoDlgCtrl(GetDlgItem(IDC_DEFINITION_SHORT_NAME));
        return;
    }
    SetDlgItemText(IDC_DEFINITION_LETTERS, m_strFirstLetters.c_str());
    Advance(IDC_DEFINITION_SHORT_NAME, {IDC_DEFINITION_LETTERS_LABEL, IDC_DEFINITION_LETTERS}, kLettersPrompt,
            DEFINITION_STEP_FIRST_LETTERS);
}

void CFileDefinitionDlg::TakeFirstLetters() {
    const std::string letters = trimmed(control_text(this, IDC_DEFINITION_LETTERS));
    // The added blank separates the prefix from the noun: "ORD" gives "ORD KEY" in FillFieldList.
    // An empty prefix stays empty, so those names do not start with a blank.
    m_strFirstLetters = letters.empty() ? letters : letters + " ";
    Advance(IDC_DEFINITION_LETTERS,
            {IDC_DEFINITION_INDEX_COUNT_LABEL, IDC_DEFINITION_INDEX_COUNT, IDC_DEFINITION_REGULAR_COUNT_LABEL,
             IDC_DEFINITION_REGULAR_COUNT},
            kCountsPrompt, DEFINITION_STEP_COUNTS);
}

// A value out of range is corrected both in `*count` and in the box, yet the result is false, so
// the user sees the corrected number and has to press OK again to accept it. 25 becomes 20; an
// empty box reads as 0 and becomes 1.
bool CFileDefinitionDlg::TakeCount(int id, int* count, LONG tooMany, LONG tooFew) {
    *count = control_int(this, id);
    if (*count >= 1 && *count <= DEFINITION_FIELDS_MAX) return true;
    const bool many = *count > DEFINITION_FIELDS_MAX;
    CMessageFile().ShowWarning(many ? tooMany : tooFew);
    *count = many ? DEFINITION_FIELDS_MAX : 1;
    SetDlgItemText(id, std::to_string(*count).c_str());
    SetPrompt(kCountsPrompt);
    return false;
}

void CFileDefinitionDlg::TakeCounts() {
    if (!TakeCount(IDC_DEFINITION_INDEX_COUNT, &m_nIndexCount, kTooManyIndexes, kTooFewIndexes)) return;
    if (!TakeCount(IDC_DEFINITION_REGULAR_COUNT, &m_nRegularCount, kTooManyRegular, kTooFewRegular)) return;
    // Advance disables just one control, the regular count, so the other box of this step is
    // disabled here. This waits until both counts are accepted, which keeps the index count
    // editable while the regular count is refused.
    enable_control(this, IDC_DEFINITION_INDEX_COUNT, false);
    FillFieldList();
    Advance(IDC_DEFINITION_REGULAR_COUNT,
            {IDC_DEFINITION_FIELDS, IDC_DEFINITION_FIELD_NAME_LABEL, IDC_DEFINITION_FIELD_NAME,
             IDC_DEFINITION_FIELD_LENGTH},
            kFieldsPrompt, DEFINITION_STEP_FIELDS);
}

// Fixes the row layout the other methods rely on: row 0 is the key, rows 1 to m_nIndexCount are
// the index fields with the number field first, and the data fields follow. With 3 index and 2
// regular fields, row 1 is NUMBER, rows 2 and 3 are INDEX NOUN 2 and 3, and rows 4 and 5 are DATA
// NOUN 1 and 2. Rows must be added in ascending order, since each is inserted at its final index.
void CFileDefinitionDlg::FillFieldList() {
    m_fieldList.DeleteAllItems();
    auto row = [this](int index, const std::string& what, const std::string& name, const char* length) {
        m_fieldList.InsertItem(index, what.c_str());
        m_fieldList.SetItemText(index, 1, (m_strFirstLetters + name).c_str());
        m_fieldList.SetItemText(index, 2, length);
    };
    row(0, text_of(kKeyRow), "KEY", "");
    row(1, text_of(kNumberRow), "NUMBER", kNumberLength);
    for (int i = 2; i <= m_nIndexCount; ++i)
        row(i, text_of(kIndexRow) + std::to_string(i), "INDEX NOUN " + std::to_string(i), kIndexLength);
    for (int j = 1; j <= m_nRegularCount; ++j)
        row(m_nIndexCount + j, text_of(kDataRow) + std::to_string(j), "DATA NOUN " + std::to_string(j), "");
    // No row is selected yet; OnFieldListClick enables the length when an index row is clicked.
    enable_control(this, IDC_DEFINITION_FIELD_LENGTH, false);
}

void CFileDefinitionDlg::OnFieldListClick(NMHDR*, LRESULT* result) {
    *result = 0;
    const int row = m_fieldList.GetNextItem(-1, LVNI_SELECTED);
    // A click beside the rows selects nothing; the boxes then stay with the earlier row.
    if (row < 0) return;
    // An edit box that had the focus lost it before this click was reported, so its text has
    // already gone to the row selected until now. From here on the boxes belong to the new row.
    m_nSelectedRow = row;
    SetDlgItemText(IDC_DEFINITION_FIELD_NAME, static_cast<LPCSTR>(m_fieldList.GetItemText(row, 1)));
    SetDlgItemText(IDC_DEFINITION_FIELD_LENGTH, static_cast<LPCSTR>(m_fieldList.GetItemText(row, 2)));
    // Only the index rows take a length; the key and data rows are left without one.
    enable_control(this, IDC_DEFINITION_FIELD_LENGTH, row >= 1 && row <= m_nIndexCount);
}

// Writes the box back to the list, where FieldsAreComplete and VocabTextBlock read the names.
// Until a first row is clicked m_nSelectedRow is -1 and there is no row to write to.
void CFileDefinitionDlg::OnFieldNameKillFocus() {
    if (m_nSelectedRow < 0) return;
    m_fieldList.SetItemText(m_nSelectedRow, 1,
                            trimmed(control_text(this, IDC_DEFINITION_FIELD_NAME)).c_str());
}

void CFileDefinitionDlg::OnFieldLengthKillFocus() {
    if (m_nSelectedRow < 0) return;
    m_fieldList.SetItemText(m_nSelectedRow, 2,
                            trimmed(control_text(this, IDC_DEFINITION_FIELD_LENGTH)).c_str());
}

void CFileDefinitionDlg::OnLongNameChange() {
    CHelper().UpperCaseEdit(this, IDC_DEFINITION_LONG_NAME);
}
void CFileDefinitionDlg::OnFirstLettersChange() {
    CHelper().UpperCaseEdit(this, IDC_DEFINITION_LETTERS);
}
// EN_CHANGE is also sent when SetDlgItemText fills the box, so a name brought in by
// OnFieldListClick passes through here as well.
void CFileDefinitionDlg::OnFieldNameChange() {
    CHelper().UpperCaseEdit(this, IDC_DEFINITION_FIELD_NAME);
}

// Runs before anything is written, so an incomplete definition leaves the disk and the vocab
// untouched. It stops at the first bad row and names it by the text of column 0. Lengths are
// checked in the index rows only.
bool CFileDefinitionDlg::FieldsAreComplete() {
    const int rows = m_fieldList.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        const std::string what = static_cast<LPCSTR>(m_fieldList.GetItemText(row, 0));
        if (trimmed(static_cast<LPCSTR>(m_fieldList.GetItemText(row, 1))).empty()) {
            CMessageFile().ShowWarning(0, "The field \"" + what + "\" has no noun name.  Name it first.");
            return false;
        }
        const std::string length = static_cast<LPCSTR>(m_fieldList.GetItemText(row, 2));
        if (row >= 1 && row <= m_nIndexCount && (!has_digit(length) || text_to_int(length) <= 0)) {
            CMessageFile().ShowWarning(0, "The index field \"" + what +
                                              "\" needs a length of 1 or more.  Give it one first.");
            return false;
        }
    }
    return true;
}

void CFileDefinitionDlg::CreateFromFields() {
    if (!FieldsAreComplete()) return;
    // The result is not used: warnings and the prompt have told the user the outcome, and OK is
    // disabled in either case.
    CreateDesAndFile();
    // A definition is made once a visit: what is left is to close the dialog.
    enable_control(this, IDOK, false);
    // OK had its turn and is now disabled, so the focus moves to the one button still of use.
    GotoDlgCtrl(GetDlgItem(IDCANCEL));
}

// Builds the text for CVocabText::Import: the settings of the file as name=value lines, then one
// noun name a line in list order, then two empty lines. The field lengths are not in it; they go
// into the description, from which the page size here also comes.
std::string CFileDefinitionDlg::VocabTextBlock(DWORD pageSize) const {
    const std::string& end = m_strLineEnd;
    std::string block = "file=" + m_strLongName + end + "shortname=" + m_strShortName + end + "mock flag=0" +
                        end + "pagesize=" + std::to_string(pageSize) + end + "btrieve open mode=0" + end;
    const int rows = m_fieldList.GetItemCount();
    for (int row = 0; row < rows; ++row)
        block += std::string(static_cast<LPCSTR>(m_fieldList.GetItemText(row, 1))) + end;
    return block + end + end;
}

// The work sits in a method of its own so that each of its early returns still passes
// EndWaitCursor.
bool CFileDefinitionDlg::CreateDesAndFile() {
    BeginWaitCursor();
    const bool made = MakeDesFileAndItem();
    EndWaitCursor();
    return made;
}

// The order matters: the description is written first because the record file is created from its
// header, and the vocab import comes last, so a failure with either file means no item is
// imported.
bool CFileDefinitionDlg::MakeDesFileAndItem() {
    SetPrompt(0);
    std::vector<DWORD> lengths;
    // Collects the lengths of the index rows only; 3 index fields with untouched defaults give 5,
    // 30 and 30. The lower bound of 0 keeps a negative number from turning into a huge DWORD, as
    // CreateDesAndFile is public and can be called without FieldsAreComplete.
    for (int row = 1; row <= m_nIndexCount; ++row)
        lengths.push_back(
            DWORD(std::max(0, text_to_int(static_cast<LPCSTR>(m_fieldList.GetItemText(row, 2))))));
    const DefinitionDescription description = definition_des_text(lengths);

    ReplacementFile des(m_strDescriptionPath);
    if (!des.Reserve() || !des.Write(description.text)) {
        CMessageFile().ShowWarning(kDescriptionNotWritten);
        return false;
    }
    SetPrompt(kCreatingRecordFile);
    std::vector<BYTE> block(DES_HEADER_BLOCK_SIZE);
    ReplacementFile record(m_strRecordPath);
    // Preset to the record file, the one meant when the test for another user of the file gives
    // EBUSY; replace_files gets a pointer to it for its own failures.
    std::string failed = m_strRecordPath;
    // Each stage runs only when the one before it succeeded, and the first failure sets the code.
    // The header is read from des.Path(), where the new description was written, and fills the
    // block that the record file is created from. Both files are handed to replace_files in one
    // call, after both are complete.
    const int err = read_des_header(des.Path(), &block) != 0       ? EINVAL
                    : record_file_open_by_another(m_strRecordPath) ? EBUSY
                    : create_reserved_record_file(&block, &record) != 0
                        ? EINVAL
                        : replace_files({&des, &record}, &failed);
    // A file in use gets a message with its path, since the user can close it; other failures
    // share one general warning.
    if (err == EBUSY) {
        CMessageFile().ShowWarning(0, replacement_refused_text(failed, err));
        return false;
    }
    if (err != 0) {
        CMessageFile().ShowWarning(kRecordFileRefused);
        return false;
    }
    SetPrompt(kImporting);
    // Import returns true on failure. Both files are already in place by then and stay there; only
    // the vocab item is lacking, which the "not complete" prompt reports.
    if (CVocabText().Import(VocabTextBlock(description.pageSize))) {
        CMessageFile().ShowWarning(0, text_of(kImportFailed) + m_strLongName);
        SetPrompt(kNotComplete);
        return false;
    }
    SetPrompt(kCreated);
    return true;
}
