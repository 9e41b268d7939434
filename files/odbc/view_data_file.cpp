// The data view's record-file mode: the records of a user file of the vocab, listed along one of its indexes
// through the file layer.
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/values/standard_cells.h"
#include "core/vocab/verb_code.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "files/dialogs/dialog_support.h"
#include "files/odbc/view_data_dlg.h"
#include "forms/elements/list_view_verbs.h"
#include "platform/base/codepage.h"
#include "platform/controls/list_view.h"
#include "runtime/walker/verb_code_walker.h"
#include "tools/host/tool_host.h"
#include "tools/utilities/vocab_items.h"
#include "tools/utilities/wait_cursor.h"

namespace {

// The first four are the refusals InitRecordFile gives before it adds a column or reads a record;
// the last one comes from ReadRows.
constexpr LONG kNoItemMessage = 55557;
constexpr LONG kNotAFileMessage = 55558;
constexpr LONG kNoDefinitionsMessage = 55559;
constexpr LONG kOdbcFileMessage = 56546;
constexpr LONG kListFullMessage = 51212;
// Records read with the first page and with each Next.
constexpr int kPageRows = 25;
// How far Next and All scroll the list down, in pixels.
constexpr int kNextScroll = 1000;
constexpr int kAllScroll = 1000000;

// A from or to key as typed: leading blanks removed, in the OEM code page.
std::string key_text(const std::string& ansiText) {
    // A text of blanks alone is tested for, since substr throws when it starts at npos; it becomes
    // the empty text, which leaves that end of the range open. Trailing blanks stay.
    const size_t first = ansiText.find_first_not_of(' ');
    return to_oem(AnsiText(first == std::string::npos ? std::string() : ansiText.substr(first))).Bytes();
}

} // namespace

// Each refusal returns before the reader is prepared, and the Prepared tests in OnNextRecords and
// OnAllRecords then turn those calls into no-ops.
void CViewDataDlg::InitRecordFile() {
    show_controls(this, {IDC_VIEW_DATA_FIRST, IDC_VIEW_DATA_PREVIOUS}, false);
    m_nRowCount = 0;
    // The flag is 1 for an open end, and the cell is then not used as a bound. A typed 42 gives
    // the number 42, while "42" in double quotes gives a text.
    m_bFromEmpty = user_file_key_bound(key_text(m_strFrom), &m_fromCell) ? 1 : 0;
    m_bToEmpty = user_file_key_bound(key_text(m_strTo), &m_toCell) ? 1 : 0;
    FileHandle* vocab = vocab_handle();
    CVocab accessor;
    if (!vocab || m_strFileName.empty() || !accessor.SearchItem(vocab, AnsiText(m_strFileName))) {
        CMessageFile().ShowWarning(kNoItemMessage);
        return;
    }
    if (item_kind(accessor.m_words[4]) != ITEM_USER_FILE) {
        CMessageFile().ShowWarning(kNotAFileMessage);
        return;
    }
    ScopedVocabItem item = read_vocab_item(vocab, accessor.m_words[1]);
    if (!item || item->file.operandCount == 0) {
        CMessageFile().ShowWarning(kNoDefinitionsMessage);
        return;
    }
    if (item->file.handle.fileMode > 16) {
        CMessageFile().ShowWarning(kOdbcFileMessage);
        return;
    }
    AddNounColumns(*item);
    ShowFirstPage(*item);
}

void CViewDataDlg::AddNounColumns(const VocabItem& item) {
    const HWND list = GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd;
    // Files of mock flag 0 and 16 name their key number with their first noun, which is no field.
    const BYTE locking = item.file.handle.fileMode & FILE_MODE_LOCKING_BITS;
    bool keyNumberNoun = locking != 1 && locking != 2;
    VerbCodeWalker walker;
    ValueCell name;
    value_init(&name);
    int column = 0;
    for (DWORD i = 0; i < item.file.operandCount; ++i) {
        const VerbInstruction& operand = item.file.operands[i];
        const DWORD kind = instruction_kind(operand);
        // This test comes before the key-number test, so a leading comment does not use up the one
        // skip: with a comment, noun A and noun B in a file of mock flag 0, A is passed over and B
        // becomes column 0.
        if (kind == KindComment || kind == KindLiteral) continue;
        if (keyNumberNoun) {
            keyNumberNoun = false;
            continue;
        }
        value_set_empty_text(&name);
        walker.FetchOperand(vocab_handle(), const_cast<VocabItem*>(&item), nullptr, operand.operand,
                            operand.kind, &name);
        std::string title = CConvert().ValueToAnsiText(&name).Bytes();
        LVCOLUMN entry{};
        entry.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        entry.fmt = LVCFMT_LEFT;
        entry.cx = m_nColumnWidth;
        entry.pszText = title.data();
        ::SendMessage(list, LVM_INSERTCOLUMN, WPARAM(column++), reinterpret_cast<LPARAM>(&entry));
    }
    value_free_buffer(&name);
}

void CViewDataDlg::ShowFirstPage(const VocabItem& item) {
    m_reader.Prepare(item, m_nIndexNumber, m_bExternal);
    if (m_reader.Open(m_bFromEmpty ? nullptr : &m_fromCell) != FILE_STATUS_OK) {
        ShowFileError();
        return;
    }
    // On an error ShowFileError has already disabled the buttons. A file of exactly 25 records
    // gives More, because only a 26th read would meet the end; Next then stays enabled, adds no
    // row and is disabled.
    switch (ReadRows(kPageRows)) {
    case FileReading::More:
        enable_control(this, IDC_VIEW_DATA_NEXT, true);
        break;
    case FileReading::Error:
        break;
    case FileReading::End:
    case FileReading::ListFull:
        enable_control(this, IDC_VIEW_DATA_NEXT, false);
        enable_control(this, IDC_VIEW_DATA_LAST, false);
        break;
    }
}

CViewDataDlg::FileReading CViewDataDlg::ReadRows(int count) {
    // With a negative count only the returns inside end the loop. The maximum is tested before the
    // read, so no record is read and then left out for want of room: with a maximum of 30, the
    // first page lists 25 rows and Next lists 5 before the warning.
    for (int read = 0; count < 0 || read < count; ++read) {
        // The list holds at most the list maximum of rows.
        if (m_nRowCount >= m_nListMaximum) {
            CMessageFile().ShowWarning(kListFullMessage);
            return FileReading::ListFull;
        }
        const int status = m_reader.ReadNext();
        if (status == FILE_STATUS_NOT_FOUND) return FileReading::End;
        if (status != FILE_STATUS_OK) {
            ShowFileError();
            return FileReading::Error;
        }
        // The last-key cell is shared state of the file layer and holds the key of the record just
        // read, so it is compared before the next read. A key equal to the to key is still listed;
        // the first greater one ends the reading without a row.
        if (!m_bToEmpty && value_compare(&file_layer_state().lastKeyCell, &m_toCell) > 0)
            return FileReading::End;
        AddRecordRow();
    }
    return FileReading::More;
}

void CViewDataDlg::AddRecordRow() {
    const HWND list = GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd;
    const int first = m_reader.FirstDataField();
    // Columns count from the first data field: with first 1 and four fields, fields 1, 2 and 3 go
    // to columns 0, 1 and 2. The first of them inserts the row that the others fill.
    for (int field = first; field < m_reader.FieldCount(); ++field) {
        const std::string text = to_ansi(OemText(user_file_field_text(m_reader.Field(field)))).Bytes();
        if (field == first)
            list_view_insert_row(list, m_nRowCount, text);
        else
            list_view_set_cell(list, m_nRowCount, field - first, text);
    }
    // The count is both the index of the next row and the number ReadRows holds against the list
    // maximum, so it moves on once per record, after the cells are set.
    ++m_nRowCount;
}

void CViewDataDlg::ShowFileError() {
    const HWND list = GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd;
    const std::string text = CConvert().ValueToAnsiText(file_status_text_cell).Bytes();
    ::SendMessage(list, LVM_SETTEXTBKCOLOR, 0, LPARAM(tool_host().RedColour()));
    // The row count is not raised, as this row is no record.
    list_view_insert_row(list, m_nRowCount, text);
    EnableButtons(false, false);
}

void CViewDataDlg::OnNextRecords() {
    if (!m_reader.Prepared()) return;
    const FileReading reading = ReadRows(kPageRows);
    // Going on would set the Next button again after ShowFileError has disabled it.
    if (reading == FileReading::Error) return;
    enable_control(this, IDC_VIEW_DATA_NEXT, reading == FileReading::More);
    if (reading == FileReading::ListFull) enable_control(this, IDC_VIEW_DATA_LAST, false);
    ::SendMessage(GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd, LVM_SCROLL, 0, kNextScroll);
}

void CViewDataDlg::OnAllRecords() {
    if (!m_reader.Prepared()) return;
    ScopedWaitCursor wait;
    // Without a count, ReadRows can only end at the end of the range, at a full list or with an
    // error, so after the first two nothing is left for the buttons to fetch.
    if (ReadRows(-1) == FileReading::Error) return;
    EnableButtons(false, false);
    ::SendMessage(GetDlgItem(IDC_VIEW_DATA_LIST)->m_hWnd, LVM_SCROLL, 0, kAllScroll);
}
