/*
 * Converts a record file to a text file in two steps. Initialize looks the name up in the vocab,
 * settles target, bounds and separator, prepares m_reader and shows the record count; OnOK then
 * reads record by record through m_reader and writes the lines through m_target. m_bInitialized
 * joins the two steps: a change of index or output type, or leaving one of the edit fields,
 * withdraws it, and so does the end of a conversion, which therefore needs a new Initialize each
 * time. Text from the controls becomes OEM for the vocab and the keys, and OEM lines become ANSI
 * for display.
 */
#include "files/totext/file_to_text_dlg.h"

#include <cerrno>
#include <cstring>

#include "core/base/message_box.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/standard_cells.h"
#include "core/vocab/vocab_item.h"
#include "files/definitions/file_replacement.h"
#include "files/dialogs/dialog_support.h"
#include "files/reading/user_file_reader.h"
#include "files/totext/file_to_text.h"
#include "platform/base/codepage.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "runtime/host/interp_services.h"
#include "tools/host/tool_host.h"

namespace {

constexpr UINT kCancelPicture = 257;
constexpr const char* kRecordsLabel = "Number of records in the file: ";
constexpr const char* kIndexesLabel = "Number of indexes: ";
constexpr const char* kTargetLabel = "Name of the target file: ";
constexpr const char* kWrittenLabel = "Number of records written: ";
constexpr const char* kWaiting = "Enter a filename and hit the Initialize button";

} // namespace

BEGIN_MESSAGE_MAP(CFileToTextDlg, CDialog)
ON_BN_CLICKED(IDC_TO_TEXT_INITIALIZE, Initialize)
ON_EN_CHANGE(IDC_TO_TEXT_NAME, OnNameChange)
ON_CBN_SELCHANGE(IDC_TO_TEXT_INDEX, OnIndexChange)
ON_CBN_SELCHANGE(IDC_TO_TEXT_TYPE, OnTypeChange)
ON_EN_KILLFOCUS(IDC_TO_TEXT_NAME, RequireInitialize)
ON_EN_KILLFOCUS(IDC_TO_TEXT_FROM, RequireInitialize)
ON_EN_KILLFOCUS(IDC_TO_TEXT_TO, RequireInitialize)
END_MESSAGE_MAP()

CFileToTextDlg::CFileToTextDlg(CWnd* parent) : CDialog(IDD_FILE_TO_TEXT, parent) {
    for (ValueCell* cell : {&m_fromCell, &m_toCell})
        value_init(cell);
}

CFileToTextDlg::~CFileToTextDlg() {
    // A file prepared by Initialize is closed, also after a change asked for Initialize again.
    m_reader.Close();
    for (ValueCell* cell : {&m_fromCell, &m_toCell})
        value_free_buffer(cell);
}

BOOL CFileToTextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Convert a File to Text");
    set_button_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    const std::pair<int, const char*> texts[] = {
        {IDC_TO_TEXT_NAME_LABEL, "Filename (Ostrel filename)"},
        {IDC_TO_TEXT_TYPE_LABEL, "Output file type"},
        {IDC_TO_TEXT_RANGE, "Convert"},
        {IDC_TO_TEXT_FROM_LABEL, "From"},
        {IDC_TO_TEXT_TO_LABEL, "To"},
        {IDC_TO_TEXT_FROM, ""},
        {IDC_TO_TEXT_TO, ""},
        {IDC_TO_TEXT_TARGET, "Name of the target file: ?"},
        {IDC_TO_TEXT_COUNT, "Number of records in the file: ?"},
        {IDC_TO_TEXT_WRITTEN, "Number of records written: ?"},
        {IDC_TO_TEXT_PATH, "Filepath"},
        {IDC_TO_TEXT_INTERNAL, "Internal"},
        {IDC_TO_TEXT_EXTERNAL, "External"},
        {IDC_TO_TEXT_FIRST_LABEL, "The edit field will contain the first record, converted"},
        {IDC_TO_TEXT_INITIALIZE, "Initialize"},
        {IDOK, "Convert"},
    };
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, text);
    HWND type = ::GetDlgItem(m_hWnd, IDC_TO_TEXT_TYPE);
    // The order of the entries matters: the position chosen becomes m_nOutputType, where 1 selects
    // the tab in Initialize and any other value the semicolon.
    for (const char* entry :
         {"Textfile, with semicolon and carriage returns", "Textfile, with tab and carriage returns"})
        ::SendMessage(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    ::SendMessage(type, CB_SETCURSEL, 0, 0);
    FillIndexList(m_nDefaultIndexCount);
    ::CheckRadioButton(m_hWnd, IDC_TO_TEXT_INTERNAL, IDC_TO_TEXT_EXTERNAL, IDC_TO_TEXT_INTERNAL);
    enable_control(this, IDOK, false);
    tool_host().SetStatusText(kWaiting);
    return TRUE;
}

void CFileToTextDlg::FillIndexList(int count) {
    HWND list = ::GetDlgItem(m_hWnd, IDC_TO_TEXT_INDEX);
    ::SendMessage(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    ::SendMessage(list, CB_SETCURSEL, 0, 0);
    SetDlgItemText(
        IDC_TO_TEXT_INDEX_LABEL,
        (kIndexesLabel + (count == m_nDefaultIndexCount ? std::string("?") : std::to_string(count))).c_str());
}

// Only the go-ahead for OnOK is withdrawn here. The reader stays prepared until the next
// Initialize, Cancel or the destructor closes it.
void CFileToTextDlg::RequireInitialize() {
    m_bInitialized = 0;
    enable_control(this, IDOK, false);
}

void CFileToTextDlg::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_TO_TEXT_NAME);
}

void CFileToTextDlg::OnIndexChange() {
    const LRESULT at = ::SendMessage(::GetDlgItem(m_hWnd, IDC_TO_TEXT_INDEX), CB_GETCURSEL, 0, 0);
    // The position in the list is taken as the index number, as FillIndexList adds the numbers
    // from 0 upwards; no selection counts as index 0.
    m_nIndexNumber = at == CB_ERR ? 0 : int(at);
    RequireInitialize();
}

void CFileToTextDlg::OnTypeChange() {
    const LRESULT at = ::SendMessage(::GetDlgItem(m_hWnd, IDC_TO_TEXT_TYPE), CB_GETCURSEL, 0, 0);
    m_nOutputType = at == CB_ERR ? 0 : int(at);
    RequireInitialize();
}

void CFileToTextDlg::ResetIndexes() {
    FillIndexList(m_nDefaultIndexCount);
}

// Reads one end of the range into the cell. Callers take true to mean that the field gave no
// bound.
bool CFileToTextDlg::ReadBound(int id, ValueCell* cell) {
    std::string text = control_text(this, id);
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased; "AB  " gives 1 + 1 = 2 and keeps "AB".
    text.erase(text.find_last_not_of(' ') + 1);
    return user_file_key_bound(to_oem(AnsiText(text)).Bytes(), cell);
}

void CFileToTextDlg::Initialize() {
    // A file left from an earlier Initialize is closed first. That also turns Convert off, so the
    // early returns below leave it off.
    if (m_reader.Prepared()) CloseRecordFile();
    const std::string name = control_text(this, IDC_TO_TEXT_NAME);
    VocabContext* vocab = program_vocab_context();
    DWORD key = 0, kindWord = 0;
    if (!vocab || name.empty() || !vocab->SearchItem(to_oem(AnsiText(name)), &key, &kindWord)) {
        owned_message_box(m_hWnd, "This item does not exist in the vocab", nullptr,
                          MB_OK | MB_ICONEXCLAMATION);
        ResetIndexes();
        return;
    }
    if (item_kind(kindWord) != ITEM_USER_FILE) {
        owned_message_box(m_hWnd, "This item is not a file", nullptr, MB_OK | MB_ICONEXCLAMATION);
        ResetIndexes();
        return;
    }
    // Only the first 8 characters of the name count, so CUSTOMERS and CUSTOMERX both give
    // customer.txt; the question below is what keeps one conversion from silently replacing the
    // text of another.
    m_strTarget = file_to_text_target(name);
    SetDlgItemText(IDC_TO_TEXT_TARGET, (kTargetLabel + m_strTarget).c_str());
    if (CHelper().FileExists(m_strTarget) &&
        owned_message_box(
            m_hWnd,
            "The target file already exists and will be overwritten. OK to overwrite, Cancel to abort",
            "File already present", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
        return;
    ScopedVocabItem item = vocab->ReadItem(key);
    if (!item || item->file.operandCount == 0) {
        owned_message_box(m_hWnd, "The file does not have any records", nullptr, MB_OK);
        ResetIndexes();
        return;
    }
    HWND list = ::GetDlgItem(m_hWnd, IDC_TO_TEXT_INDEX);
    // FillIndexList empties the list and selects 0, so the user's choice is read before the refill
    // and put back after it.
    const LRESULT remembered = ::SendMessage(list, CB_GETCURSEL, 0, 0);
    FillIndexList(int(item->file.indexLengthCount));
    ::SendMessage(list, CB_SETCURSEL, WPARAM(remembered == CB_ERR ? 0 : remembered), 0);
    m_nExternal = ::IsDlgButtonChecked(m_hWnd, IDC_TO_TEXT_INTERNAL) == BST_CHECKED ? 0 : 1;
    m_bFromEmpty = ReadBound(IDC_TO_TEXT_FROM, &m_fromCell) ? 1 : 0;
    m_bToEmpty = ReadBound(IDC_TO_TEXT_TO, &m_toCell) ? 1 : 0;
    m_reader.Prepare(*item, m_nIndexNumber, m_nExternal);
    // No record locking while the dialog counts: the mock flag is put back for the conversion.
    FileHandle& h = m_reader.Handle();
    h.fileMode = 0;
    const int status =
        file_operation(&h, &h.keyCell, FileRequest{VDF_OP_RECORD_COUNT, 0, 0, m_reader.Variant()});
    // The mode is put back whether or not the count succeeded. A failed count only shows "?" and
    // does not stop Initialize.
    h.fileMode = m_reader.MockFlag();
    SetDlgItemText(
        IDC_TO_TEXT_COUNT,
        (kRecordsLabel + (status == FILE_STATUS_OK ? CConvert().ValueToText(&h.keyCell) : "?")).c_str());
    // The key cell was borrowed to receive the record count, so it is emptied before the handle
    // goes on to the conversion.
    value_set_empty_text(&h.keyCell);
    // The separator is fixed here for the whole conversion; OnTypeChange asks for a new
    // Initialize, so it cannot fall out of step with the list.
    m_strSeparator = m_nOutputType == 1 ? "\t" : ";";
    SetDlgItemText(IDC_TO_TEXT_WRITTEN, (std::string(kWrittenLabel) + "?").c_str());
    SetDlgItemText(IDC_TO_TEXT_FIRST, " ");
    // Set last, when the reader, the target and the bounds are all in place, because OnOK relies
    // on them without testing them again.
    m_bInitialized = 1;
    enable_control(this, IDOK, true);
}

void CFileToTextDlg::ShowFileError() {
    const FileLayerState& s = file_layer_state();
    // A status outside the table of texts is shown as the internal error, which keeps the index
    // below within the table.
    const int status = s.status >= 0 && s.status < FILE_STATUS_COUNT ? s.status : FILE_STATUS_INTERNAL_ERROR;
    owned_message_box(m_hWnd, to_ansi(OemText(g_runtime_config.file_status_texts[status])).Bytes().c_str(),
                      nullptr, MB_OK);
}

// Empties the buffer even when the write failed. Nothing is lost unnoticed by that: the target
// remembers the failure and the caller gets false.
bool CFileToTextDlg::Flush(std::string* buffer) {
    const bool written = m_target->Append(*buffer);
    buffer->clear();
    return written;
}

void CFileToTextDlg::OnOK() {
    if (!m_bInitialized) return;
    BeginWaitCursor();
    tool_host().SetStatusText("Hit any key to pause the listing");
    m_target = std::make_unique<TextTarget>();
    // When the scratch file cannot be made, the loop below is skipped and the end of the method
    // reports the text file as not written.
    bool writable = m_target->Begin(m_strTarget);
    // The number of the record to come, not of those done: after three records it is 4, and
    // m_nWritten becomes 4 - 1 = 3.
    DWORD record = 1;
    std::string buffer;
    int status = m_reader.Open(m_bFromEmpty ? nullptr : &m_fromCell);
    // An empty file (or none from the from reference on) is no error: it gives no lines.
    if (status != FILE_STATUS_OK && status != FILE_STATUS_NOT_FOUND) ShowFileError();
    CHelper helper;
    DWORD lastAddress = 0;
    while (status == FILE_STATUS_OK && writable) {
        // Asked before each read. Leaving the loop here, or by any other break, keeps the lines
        // gathered so far: they are still flushed and committed below.
        if (helper.AskAbortProcedure()) break;
        status = m_reader.ReadNext();
        if (status == FILE_STATUS_NOT_FOUND) break;
        if (status != FILE_STATUS_OK) {
            ShowFileError();
            break;
        }
        // The file layer steps from a record by its whole key, so a step does not land on the record read
        // just before; should it ever, the conversion ends rather than write that record for ever.
        const DWORD address = m_reader.CurrentRecord();
        // Address 0 is never taken for a repeat, which also lets the first record pass, as
        // lastAddress starts at 0.
        if (address != 0 && address == lastAddress) {
            owned_message_box(m_hWnd, "The file gives the same record again: the conversion ends here.",
                              nullptr, MB_OK);
            break;
        }
        lastAddress = address;
        // The to bound is included: with a bound of 20, the keys 10 and 20 are written and 30 ends
        // the loop. The test must follow ReadNext, since it looks at the key the file layer holds
        // last.
        if (!m_bToEmpty && value_compare(&file_layer_state().lastKeyCell, &m_toCell) > 0) break;
        std::string line;
        const int fields = m_reader.FieldCount();
        // FieldCount is the end position, not the number of data fields: with a first data field
        // of 1 and a count of 4, fields 1 to 3 give "a;b;c" and the line end.
        for (int field = m_reader.FirstDataField(); field < fields; ++field) {
            line += file_to_text_field(m_reader.Field(field));
            line += field + 1 < fields ? m_strSeparator : FILE_TO_TEXT_LINE_END;
        }
        buffer += line;
        // Only whole lines are flushed, and only above the threshold: 9,990 characters and a line
        // of 20 go out together as 10,010, while exactly 10,000 wait. A failure here ends the loop
        // at its next test.
        if (buffer.size() > FILE_TO_TEXT_WRITE_THRESHOLD) writable = Flush(&buffer);
        if (record == 1) SetDlgItemText(IDC_TO_TEXT_FIRST, to_ansi(OemText(line)).Bytes().c_str());
        ++record;
    }
    // The rest of the buffer must be written before Commit. If any write failed, Commit is not
    // called, EIO stands for the failure and the target stays as it was.
    const int placed = writable && Flush(&buffer) ? m_target->Commit() : EIO;
    if (placed == EBUSY) {
        owned_message_box(m_hWnd, ("The text file " + replacement_refused_text(m_strTarget, placed)).c_str(),
                          nullptr, MB_OK);
    } else if (placed != 0) {
        m_target->Abandon();
        owned_message_box(m_hWnd, ("The text file " + m_strTarget + " could not be written.").c_str(),
                          nullptr, MB_OK);
    }
    m_target.reset();
    m_nWritten = record - 1;
    SetDlgItemText(IDC_TO_TEXT_WRITTEN, (kWrittenLabel + std::to_string(m_nWritten)).c_str());
    // Closing the file also withdraws m_bInitialized, so the same settings cannot be converted
    // again without a new look at the file and its target.
    CloseRecordFile();
    // Convert is disabled now: the focus goes back to the name for the next Initialize.
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_TO_TEXT_NAME));
    EndWaitCursor();
}

void CFileToTextDlg::CloseRecordFile() {
    m_reader.Close();
    tool_host().SetStatusText(kWaiting);
    RequireInitialize();
}

void CFileToTextDlg::OnCancel() {
    // The record file is closed while the dialog still exists, because CloseRecordFile also
    // changes the Convert button.
    if (m_reader.Prepared()) CloseRecordFile();
    CDialog::OnCancel();
}
