/*
 * Drives one file handle through the file layer: Prepare fills it from a file item and allocates
 * its cells, Open positions it, ReadNext advances it, and Close releases what Prepare made. The
 * handle points at memory the reader holds, so the field array, the key number cell and the handle
 * have to change together. variant_ goes into each request, while mockFlag_ keeps the file mode so
 * that it can be put back after a step that ran with mode 0.
 */
#include "files/reading/user_file_reader.h"

#include <cstring>

#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/value_cell.h"
#include "core/vocab/vocab_item.h"

std::string user_file_field_text(ValueCell* cell) {
    if (!cell) return std::string();
    if (cell->type == VALUE_BINARY) return "Binary data";
    return CConvert().ValueToText(cell);
}

bool user_file_key_bound(const std::string& oemText, ValueCell* cell) {
    if (oemText.empty()) {
        value_set_empty_text(cell);
        return true;
    }
    // Zero stands for "no number", so a typed 0 takes the text branch: 12 is stored as an integer,
    // 0 as the text "0".
    const int number = CConvert().TextToInt(oemText);
    if (number != 0)
        value_set_int(cell, number);
    else
        value_set_text(cell, CHelper().StripQuotes(oemText));
    return false;
}

UserFileReader::UserFileReader() {
    value_init(&handle_.keyCell);
    value_init(&handle_.fileNameCell);
    value_init(&handle_.itemNameCell);
}

// Close goes first because its close request still uses keyCell. The three cells are part of the
// handle, so just their buffers are freed.
UserFileReader::~UserFileReader() {
    Close();
    for (ValueCell* cell : {&handle_.keyCell, &handle_.fileNameCell, &handle_.itemNameCell})
        value_free_buffer(cell);
}

void UserFileReader::Prepare(const VocabItem& item, int index, int external) {
    Close();
    const FileHandleImage& image = item.file.handle;
    FileHandle& h = handle_;
    h.openMode = image.openMode;
    h.fileMode = image.fileMode;
    h.positionState = FILE_POSITION_NOWHERE;
    h.minimumKeyLength = image.minimumKeyLength;
    h.fieldCount = image.fieldCount;
    value_set_text(&h.fileNameCell, std::string(item.file.shortName));
    // The length is bounded because a name may fill all ITEM_NAME_SIZE bytes without a terminating
    // zero.
    value_set_text(&h.itemNameCell,
                   std::string(reinterpret_cast<const char*>(item.name),
                               strnlen(reinterpret_cast<const char*>(item.name), ITEM_NAME_SIZE)));
    value_set_empty_text(&h.keyCell);
    keyNumber_ = value_new();
    value_set_int(keyNumber_, index);
    h.keyNumberCell = keyNumber_;
    mockFlag_ = image.fileMode;
    variant_ = BYTE(external & FILE_VARIANT_EXTERNAL) | FILE_VARIANT_STATUS_ONLY;
    // With automatic locking (mock flags 1 and 2) the file's own key cell is its first field.
    const BYTE locking = image.fileMode & FILE_MODE_LOCKING_BITS;
    firstDataField_ = (locking == 1 || locking == 2) && h.fieldCount > 0 ? 1 : 0;
    // The extra entry stays null and keeps the vector non-empty, so Prepared() holds even for a
    // file without fields.
    fieldCells_.assign(size_t(h.fieldCount) + 1, nullptr);
    for (DWORD i = 0; i < h.fieldCount; ++i) {
        if (i == 0 && firstDataField_ == 1) {
            fieldCells_[0] = &h.keyCell;
            continue;
        }
        fieldCells_[i] = value_new();
        value_set_empty_text(fieldCells_[i]);
    }
    // Taken once the vector has its final size; a later resize would leave the handle with a stale
    // pointer.
    h.fieldCells = fieldCells_.data();
}

int UserFileReader::Open(const ValueCell* from) {
    FileHandle& h = handle_;
    // No record locking while the file opens.
    h.fileMode = 0;
    int status;
    if (from) {
        value_copy(from, &h.keyCell);
        status = file_operation(
            &h, &h.keyCell, FileRequest{VDF_OP_OPEN, FILE_SWITCH_KEY, FILE_POSITION_BEFORE_KEY, variant_});
        // Puts the start key back for the first ReadNext, whatever the open left in the cell.
        value_copy(from, &h.keyCell);
        h.positionState = FILE_POSITION_BEFORE_KEY;
    } else {
        status = file_operation_from_first(&h, &h.keyCell,
                                           FileRequest{VDF_OP_OPEN, 0, FILE_POSITION_BEFORE_FIRST, variant_});
        h.positionState = FILE_POSITION_BEFORE_FIRST;
    }
    h.fileMode = mockFlag_;
    return status;
}

int UserFileReader::ReadNext() {
    const FileRequest next{VDF_OP_GET_EQUAL, FILE_SWITCH_KEY | FILE_SWITCH_COPY | FILE_SWITCH_UNPACK,
                           FILE_POSITION_ON_KEY, variant_};
    return file_operation_forward(&handle_, &handle_.keyCell, next);
}

DWORD UserFileReader::CurrentRecord() const {
    // The block is cast to VdfFileBlock, which holds for own-format files alone, so the system
    // bits are tested first.
    if ((handle_.fileFlags & FILE_FLAGS_SYSTEM_MASK) != FILE_SYSTEM_OWN || !handle_.engineBlock) return 0;
    return vdf_block_current_record(static_cast<const VdfFileBlock*>(handle_.engineBlock));
}

void UserFileReader::Close() {
    if (!Prepared()) return;
    FileHandle& h = handle_;
    h.fileMode = 0;
    // This request names no handle, just the variant, so it is sent even when the file was never
    // opened.
    file_operation(nullptr, nullptr, FileRequest{VDF_OP_UNLOCK, 0, 0, variant_});
    if (h.fileFlags & FILE_FLAGS_SYSTEM_MASK)
        file_operation(&h, &h.keyCell, FileRequest{VDF_OP_CLOSE, 0, 0, variant_});
    h.fileMode = mockFlag_;
    for (ValueCell*& cell : fieldCells_)
        if (cell && cell != &h.keyCell) value_delete(cell);
    fieldCells_.clear();
    h.fieldCells = nullptr;
    if (keyNumber_) value_delete(keyNumber_);
    keyNumber_ = nullptr;
    h.keyNumberCell = nullptr;
}
