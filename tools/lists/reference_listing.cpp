/*
 * Walks a user file's record file along one index and hands the keys between From and To to the
 * caller as text. Run turns the range texts into key cells, opens the file through a ListingFile
 * and places it, then reads forward until the To key is passed, the file ends, the limit is met, a
 * read fails or the caller aborts. The callbacks come in a fixed order: counted, then started once
 * the file is placed, then abort before a read and row after it. The control block and its cells
 * belong to the ListingFile, whose destructor closes the file on all these ways out.
 */
#include "tools/lists/reference_listing.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/standard_cells.h"

namespace {

struct CellDeleter {
    void operator()(ValueCell* cell) const { value_delete(cell); }
};
using CellPtr = std::unique_ptr<ValueCell, CellDeleter>;

CellPtr new_cell() {
    return CellPtr(value_new());
}

// The record file of a user file item under a control block of the listing's own: the block as a verb's
// first use of the file makes it. Every way out lets the record locks go and closes the file; the locking
// byte is cleared meanwhile so that these calls lock nothing themselves.
class ListingFile {
public:
    // Copies the layout from the item's stored handle image and gives the block cells of its own,
    // so the listing does not work on the item's handle.
    ListingFile(const VocabItem& item, int index, BYTE variant) : variant_(variant) {
        value_init(&h_.keyCell);
        value_init(&h_.fileNameCell);
        value_init(&h_.itemNameCell);
        const FileHandleImage& image = item.file.handle;
        h_.openMode = image.openMode;
        h_.fileMode = image.fileMode;
        h_.minimumKeyLength = image.minimumKeyLength;
        h_.fieldCount = image.fieldCount;
        value_set_empty_text(&h_.keyCell);
        value_set_text(&h_.fileNameCell, std::string(item.file.shortName));
        // The name is measured within ITEM_NAME_SIZE, so a name that fills the whole array without
        // a terminator is not read beyond its end.
        value_set_text(&h_.itemNameCell,
                       std::string(reinterpret_cast<const char*>(item.name),
                                   strnlen(reinterpret_cast<const char*>(item.name), ITEM_NAME_SIZE)));
        keyNumber_ = new_cell();
        value_set_int(keyNumber_.get(), index);
        h_.keyNumberCell = keyNumber_.get();
        // One place more than there are fields, which leaves a null pointer at the end. With three
        // fields and locking bits set the list is the key cell, two new cells and null; without
        // them it is three new cells and null.
        fieldList_.assign(size_t(h_.fieldCount) + 1, nullptr);
        // With automatic locking the key cell itself is the first field.
        DWORD field = 0;
        if ((h_.fileMode & FILE_MODE_LOCKING_BITS) != 0 && h_.fieldCount > 0)
            fieldList_[field++] = &h_.keyCell;
        for (; field < h_.fieldCount; ++field) {
            fields_.push_back(new_cell());
            value_set_empty_text(fields_.back().get());
            fieldList_[field] = fields_.back().get();
        }
        h_.fieldCells = fieldList_.data();
    }
    ~ListingFile() {
        const BYTE locking = h_.fileMode;
        h_.fileMode = 0;
        // Locks are released before the file is closed, and neither is tried when the open did not
        // succeed. The field cells are members and are freed after this body, so the block's
        // pointers still hold during both calls.
        if (IsOpen()) {
            Operation(nullptr, FileRequest{VDF_OP_UNLOCK, 0, FILE_POSITION_NOWHERE, variant_});
            Operation(nullptr, FileRequest{VDF_OP_CLOSE, 0, FILE_POSITION_NOWHERE, variant_});
        }
        h_.fileMode = locking;
        value_free_buffer(&h_.keyCell);
        value_free_buffer(&h_.fileNameCell);
        value_free_buffer(&h_.itemNameCell);
    }
    ListingFile(const ListingFile&) = delete;
    ListingFile& operator=(const ListingFile&) = delete;

    FileHandle& Handle() { return h_; }
    BYTE Variant() const { return variant_; }
    bool IsOpen() const { return (h_.fileFlags & FILE_FLAGS_SYSTEM_MASK) != FILE_SYSTEM_NONE; }
    int Operation(ValueCell* key, const FileRequest& request) { return file_operation(&h_, key, request); }

private:
    FileHandle h_{};
    BYTE variant_;
    CellPtr keyNumber_;
    std::vector<CellPtr> fields_;
    std::vector<ValueCell*> fieldList_;
};

// The locking byte cleared for the calls that open and position the file, and put back after them.
class LockingCleared {
public:
    explicit LockingCleared(FileHandle& h) : h_(h), saved_(h.fileMode) { h.fileMode = 0; }
    ~LockingCleared() { h_.fileMode = saved_; }
    LockingCleared(const LockingCleared&) = delete;
    LockingCleared& operator=(const LockingCleared&) = delete;

private:
    FileHandle& h_;
    BYTE saved_;
};

// Takes the status text at the failure itself, before the ListingFile's destructor runs further
// file operations.
void note_failure(ReferenceListingResult& result, int status) {
    result.status = status;
    result.statusText = CConvert().ValueToText(file_status_text_cell);
}

// The record count and the file placed before its first record or before the From key; false (with the
// failure noted) when the file cannot be opened or placed.
bool open_and_place(ListingFile& file, ValueCell* from, ReferenceListingResult& result,
                    const std::function<void(const std::string&)>& counted) {
    FileHandle& h = file.Handle();
    LockingCleared cleared(h);
    const BYTE variant = file.Variant();
    // The count is returned in the block's key cell and is copied out at once, as the placing
    // below uses that cell too. A count that cannot be had does not stop the listing; the callback
    // is still made, and an empty text then tells the caller so.
    if (file.Operation(nullptr, FileRequest{VDF_OP_RECORD_COUNT, 0, FILE_POSITION_NOWHERE, variant}) ==
        FILE_STATUS_OK)
        result.recordCount = CConvert().ValueToText(&h.keyCell);
    if (counted) counted(result.recordCount);
    // The file is placed before the key, not on it, so the first step forward in Run reaches the
    // From key itself when it exists.
    const int status =
        from ? file.Operation(from,
                              FileRequest{VDF_OP_OPEN, FILE_SWITCH_KEY, FILE_POSITION_BEFORE_KEY, variant})
             : file_operation_from_first(&h, &h.keyCell,
                                         FileRequest{VDF_OP_OPEN, 0, FILE_POSITION_BEFORE_FIRST, variant});
    if (status == FILE_STATUS_OK) return true;
    note_failure(result, status);
    return false;
}

} // namespace

// Turns a typed key into a cell; false means no bound, and the cell is then left as it was. Text
// that atoi reads as a number other than 0 becomes an integer, so 125 is the number 125. In quotes
// it begins with the quote, atoi gives 0, and it becomes the text 125 without them.
bool reference_key(const std::string& oemText, ValueCell* key) {
    std::string text = oemText;
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the whole text
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) return false;
    const int number = std::atoi(text.c_str());
    if (number != 0)
        value_set_int(key, number);
    else
        value_set_text(key, CHelper().StripQuotes(text));
    return true;
}

std::string reference_text(ValueCell* reference) {
    if (reference->type != VALUE_TEXT) return CConvert().ValueToText(reference);
    CellPtr shown = new_cell();
    // Quoting and escaping change the cell they work on, and the reference is the file layer's own
    // last key, so a copy is changed instead.
    value_copy(reference, shown.get());
    value_add_quote(shown.get());
    value_escape_control_chars(shown.get());
    return CConvert().ValueToText(shown.get());
}

ReferenceListingResult ReferenceListing::Run(const VocabItem& item, const ReferenceRange& range) {
    ReferenceListingResult result;
    const BYTE variant = BYTE((range.external ? FILE_VARIANT_EXTERNAL : 0) | FILE_VARIANT_STATUS_ONLY);
    CellPtr from = new_cell(), to = new_cell();
    const bool hasFrom = reference_key(range.from, from.get());
    const bool hasTo = reference_key(range.to, to.get());
    ListingFile file(item, range.index, variant);
    // The failure is already noted in the result, and started is not called, so the caller's
    // earlier rows are left alone.
    if (!open_and_place(file, hasFrom ? from.get() : nullptr, result, counted)) return result;
    if (started) started();
    FileHandle& h = file.Handle();
    CellPtr greater = new_cell();
    value_set_text(greater.get(), "> ");
    const FileRequest next{VDF_OP_GET_EQUAL, FILE_SWITCH_KEY | FILE_SWITCH_COPY, FILE_POSITION_ON_KEY,
                           variant};
    for (;;) {
        if (abort && abort()) {
            result.aborted = true;
            break;
        }
        const int status = file_operation_forward(&h, &h.keyCell, next);
        // Running out of records is the normal end and leaves the result's status untouched.
        if (status == FILE_STATUS_NOT_FOUND) break;
        if (status != FILE_STATUS_OK) {
            note_failure(result, status);
            break;
        }
        // Points into the shared state of the file layer, so the reference is used up before the
        // next file operation.
        ValueCell* reference = &file_layer_state().lastKeyCell;
        // Stops at the first key greater than To, so To itself is listed: with keys 10, 20, 30 and
        // To 20 the rows are 10 and 20. This relies on the index giving the keys in ascending
        // order.
        if (hasTo && value_compare_op(reference, greater.get(), to.get()) != 0) break;
        // Tested when a further reference within the range is already in hand. With a limit of 100
        // and exactly 100 matching keys limitReached stays false; a 101st sets it and is not
        // listed.
        if (result.listed == limit) {
            result.limitReached = true;
            break;
        }
        ++result.listed;
        if (row) row(result.listed, reference_text(reference));
    }
    return result;
}
