/*
 * Fills a list view with records of a user file, one page at a time. The first call empties the
 * control, builds a ListViewFill with its own file handle from the vocab item, opens the file at a
 * start key or at the first record and works out which fields go into which columns.
 * ListViewFillRows then reads forward and appends rows; the file position stays in the handle, so
 * a later call goes on where the last page stopped. The fill is handed to the form's run, where
 * the follow-up call looks it up by control id. Failures are reported through the file status,
 * while the verbs themselves return 0.
 */
#include "forms/elements/list_view_fill.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "forms/elements/element_access.h"
#include "forms/elements/list_view_verbs.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_resources.h"
#include "platform/base/codepage.h"
#include "platform/controls/list_view.h"
#include "runtime/host/interp_services.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

constexpr LONG MSG_NOT_FILLED = 52118;
// Bounds the column count, so the counting loop ends even if the control keeps answering yes.
constexpr int kMaxColumns = 256;

} // namespace

// One fill of one list view in one run of a form: the file it opened with its own handle and cells, the
// class, the lock setting of the file item, and the columns' field numbers.
struct ListViewFill : FormRunResource {
    // Links the fill to its control: the follow-up verb finds it again by this id within the
    // dialog's resources.
    UINT controlId = 0;
    BYTE variant = 0;
    // The item's file mode, set aside because the open runs with mode 0; ListViewFillRows puts it
    // back before it reads.
    BYTE lockSetting = 0;
    std::string columns; // field numbers, each followed by ","
    FileHandle handle{};
    // Held by pointer, so a cell keeps its address when the vector grows; fieldList and
    // handle.keyNumberCell point at these cells.
    std::vector<std::unique_ptr<ValueCell, void (*)(ValueCell*)>> cells; // the key number and the fields
    std::vector<ValueCell*> fieldList;                                   // what handle.fieldCells points at
    // Set once the open has succeeded; the destructor closes the file on this condition alone.
    bool open = false;

    ListViewFill() {
        value_init(&handle.keyCell);
        value_init(&handle.fileNameCell);
        value_init(&handle.itemNameCell);
    }
    // The close comes first because it works on the handle, whose cells must still hold their
    // buffers. The cells in the vector outlive this body, since members are destroyed after it.
    ~ListViewFill() override {
        if (open) file_operation(&handle, nullptr, FileRequest{VDF_OP_CLOSE, 0, 0, variant});
        value_free_buffer(&handle.keyCell);
        value_free_buffer(&handle.fileNameCell);
        value_free_buffer(&handle.itemNameCell);
    }
    // Not copyable: the handle points into this object's own fieldList, and a copy would also
    // close the same file a second time.
    ListViewFill(const ListViewFill&) = delete;
    ListViewFill& operator=(const ListViewFill&) = delete;

    // Makes a cell that the fill owns; the pointer returned stays good until the fill is
    // destroyed.
    ValueCell* NewCell() {
        cells.emplace_back(value_new(), value_delete);
        return cells.back().get();
    }
};

namespace {

void set_status(int status) {
    CMessageFile().SetFileStatus(status);
}

// The column specification for a list view of `count` columns: the numbers 1 to count when none is given,
// else the given one ending in "," and cut to `count` entries.
std::string column_spec(std::string text, int count) {
    // An empty text, "0" and a single space all stand for the default. With three columns that
    // gives "1,2,3,".
    if (text.empty() || text == "0" || text == " ") {
        text.clear();
        for (int c = 1; c <= count; ++c)
            text += std::to_string(c) + ",";
        return text;
    }
    if (text.back() != ',') text += ',';
    // Steps over one entry at a time. With "4,2,7" and count 2 the text is first "4,2,7,"; at
    // moves to 2, then to 4, and the result is "4,2,".
    size_t at = 0;
    for (int entry = 0; entry < count && at < text.size(); ++entry) {
        const size_t comma = text.find(',', at);
        at = comma == std::string::npos ? text.size() : comma + 1;
    }
    return text.substr(0, at);
}

// Counts the columns by asking for column 0, 1, 2 and so on until the control answers that there
// is none. The format is requested merely because the message needs some field to fetch.
int list_view_columns(HWND control) {
    int count = 0;
    LVCOLUMNA column{};
    column.mask = LVCF_FMT;
    while (count < kMaxColumns &&
           ::SendMessage(control, LVM_GETCOLUMN, WPARAM(count), reinterpret_cast<LPARAM>(&column)))
        ++count;
    return count;
}

// The file item of that name in the vocab of the run, prepared with a handle of the fill's own. The file
// status when it cannot be had.
int prepare(ListViewFill& fill, const std::string& oemName, ValueCell* keyNumber) {
    VocabContext* vocab = interpreter_state().runContext;
    DWORD key = 0, kindWord = 0;
    // The vocab is searched by OEM name, so the caller passes the text without converting it to
    // ANSI.
    if (!vocab || !vocab->SearchItem(OemText(oemName), &key, &kindWord)) return FILL_STATUS_NO_ITEM;
    if (item_kind(kindWord) != ITEM_USER_FILE) return FILL_STATUS_NOT_A_FILE;
    ScopedVocabItem item = vocab->ReadItem(key);
    if (!item) return FILL_STATUS_NOT_A_FILE;
    const FileHandleImage& image = item->file.handle;
    if (item->file.operandCount == 0) return FILL_STATUS_NO_DEFINITION;
    // Refused before anything is copied, so the handle never carries a mode above 16.
    if (image.fileMode > 16) return FILL_STATUS_BAD_LOCKING;
    FileHandle& h = fill.handle;
    h.openMode = image.openMode;
    h.fileMode = image.fileMode;
    h.minimumKeyLength = image.minimumKeyLength;
    h.fieldCount = image.fieldCount;
    value_set_text(&h.fileNameCell, std::string(item->file.shortName));
    // The name field may be filled to its last byte without a terminating zero, so its length is
    // bounded by ITEM_NAME_SIZE.
    value_set_text(&h.itemNameCell,
                   std::string(reinterpret_cast<const char*>(item->name),
                               strnlen(reinterpret_cast<const char*>(item->name), ITEM_NAME_SIZE)));
    value_set_empty_text(&h.keyCell);
    h.keyNumberCell = fill.NewCell();
    value_copy(keyNumber, h.keyNumberCell);
    // One entry more than there are fields; the last one stays null. The vector must not be
    // resized after its data pointer goes into the handle below.
    fill.fieldList.assign(size_t(h.fieldCount) + 1, nullptr);
    for (DWORD i = 0; i < h.fieldCount; ++i) {
        ValueCell* cell = fill.NewCell();
        value_set_empty_text(cell);
        fill.fieldList[i] = cell;
    }
    // With automatic locking the file's own key cell is its first field.
    if ((h.fileMode & FILE_MODE_LOCKING_BITS) != 0 && h.fieldCount > 0) fill.fieldList[0] = &h.keyCell;
    h.fieldCells = fill.fieldList.data();
    return FILE_STATUS_OK;
}

// The text of a field for a list view cell (ANSI).
std::string field_text(ValueCell* cell) {
    if (!cell) return std::string();
    // Binary content has no readable form for a cell, so a fixed text stands in its place.
    if (cell->type == VALUE_BINARY) return "Binary data";
    return oem_to_ansi(CConvert().ValueToText(cell));
}

// Walks the whole list and keeps the last match, because a list view filled several times in one
// run has several fills there. Resources of other kinds drop out through the cast. Null when the
// control has no fill.
ListViewFill* last_fill_of(const CFormDialog* dialog, UINT controlId) {
    ListViewFill* last = nullptr;
    for (FormRunResource* resource : form_run_resources(dialog))
        if (auto* fill = dynamic_cast<ListViewFill*>(resource); fill && fill->controlId == controlId)
            last = fill;
    return last;
}

} // namespace

void ListViewFillRows(ListViewFill& fill, HWND listView, int maximum) {
    FileHandle& h = fill.handle;
    // The open ran with mode 0; from here on the reads use the locking that the file item asks
    // for.
    h.fileMode = fill.lockSetting;
    const FileRequest next{VDF_OP_GET_EQUAL, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK,
                           FILE_POSITION_ON_KEY, fill.variant};
    for (int added = 0; added < maximum; ++added) {
        // The key cell carries the position from one read to the next, and from one page to the
        // next, so nothing else may change it between calls.
        const int status = file_operation_forward(&h, &h.keyCell, next);
        // The end of the records is a normal end of the fill, so no status is set for it.
        if (status == FILE_STATUS_NOT_FOUND) return;
        if (status != FILE_STATUS_OK) {
            set_status(status);
            return;
        }
        // Taken anew for each record, so rows are appended even if the list already holds earlier
        // pages.
        const int row = list_view_row_count(listView);
        size_t at = 0;
        // Stops at the end of the specification or after as many columns as the file has fields,
        // whichever comes first.
        for (DWORD column = 0; column < h.fieldCount && at < fill.columns.size(); ++column) {
            const size_t comma = fill.columns.find(',', at);
            const long field = std::strtol(fill.columns.c_str() + at, nullptr, 10);
            // An entry below field 1 names no field: the fill ends there.
            if (field < 1) {
                set_status(FILL_STATUS_BAD_FIELD);
                return;
            }
            // A number past the last field shows the last field: with 5 fields, entry 9 becomes 5
            // and reads fieldCells[4].
            const DWORD number = std::min<DWORD>(DWORD(field), h.fieldCount);
            const std::string text = field_text(h.fieldCells[number - 1]);
            if (column == 0)
                list_view_insert_row(listView, row, text);
            else
                list_view_set_cell(listView, row, int(column), text);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
}

int verb_listview_fill_from_file(ElementRecord* element, ValueCell* file, ValueCell* keyNumber,
                                 ValueCell* fileClass, ValueCell* startKey, ValueCell* columns) {
    CFormDialog* dialog = running_dialog();
    HWND control = element_control(element);
    if (!dialog || !control) return 0;
    ::SendMessage(control, LVM_DELETEALLITEMS, 0, 0);
    // The control has been emptied by now, so a fill that fails below leaves an empty list. Until
    // the hand-over at the end this pointer owns the fill, and an early return frees it.
    auto fill = std::make_unique<ListViewFill>();
    fill->controlId = element_control_id(element);
    fill->variant = BYTE(value_int(fileClass) & FILE_VARIANT_EXTERNAL);
    if (const int status = prepare(*fill, file ? CConvert().ValueToText(file) : std::string(), keyNumber)) {
        set_status(status);
        return 0;
    }
    FileHandle& h = fill->handle;
    // Saved before the mode is cleared for the open; in the other order the setting would be lost.
    fill->lockSetting = h.fileMode;
    h.fileMode = 0;
    std::string start = startKey ? CConvert().ValueToText(startKey) : std::string();
    // Strips leading spaces. For a text of spaces alone the search gives npos, the minimum turns
    // that into the length, and the start key becomes empty, which selects the first record.
    start.erase(0, std::min(start.find_first_not_of(' '), start.size()));
    int status = 0;
    if (!start.empty()) {
        value_set_text(&h.keyCell, start);
        status = file_operation(
            &h, &h.keyCell,
            FileRequest{VDF_OP_OPEN, FILE_SWITCH_KEY, FILE_POSITION_BEFORE_KEY, fill->variant});
        // The key is set again after the open, so that the first read starts from the requested
        // key whatever the open left in the cell.
        value_set_text(&h.keyCell, start);
        h.positionState = FILE_POSITION_BEFORE_KEY;
    } else {
        status = file_operation_from_first(
            &h, &h.keyCell, FileRequest{VDF_OP_OPEN, 0, FILE_POSITION_BEFORE_FIRST, fill->variant});
        h.positionState = FILE_POSITION_BEFORE_FIRST;
    }
    // Must be set before the return below, since the destructor relies on it to decide whether
    // there is a file to close.
    fill->open = status == FILE_STATUS_OK;
    if (status != FILE_STATUS_OK) {
        set_status(status);
        return 0;
    }
    fill->columns =
        column_spec(columns ? CConvert().ValueToText(columns) : std::string(), list_view_columns(control));
    ListViewFillRows(*fill, control, LIST_VIEW_FILL_PAGE);
    // Ownership passes to the form's run, so the file stays open for further pages.
    keep_for_form_run(dialog, std::move(fill));
    return 0;
}

// Lists the next page with the handle, columns and position kept by the first fill. The page is
// LIST_VIEW_FILL_PAGE rows whatever the second argument holds.
int verb_listview_fill_more(ElementRecord* element, ValueCell*) {
    CFormDialog* dialog = running_dialog();
    HWND control = element_control(element);
    if (!dialog || !control) return 0;
    ListViewFill* fill = last_fill_of(dialog, element_control_id(element));
    if (!fill) {
        CMessageFile().ShowRuntimeError(MSG_NOT_FILLED);
        return 0;
    }
    ListViewFillRows(*fill, control, LIST_VIEW_FILL_PAGE);
    return 0;
}
