// The process-wide state of the file layer, the carrying of one operation to a file system, and the
// reporting of its outcome.
#include <cstring>

#include "core/base/runtime_error.h"
#include "core/config/runtime_config.h"
#include "core/files/btrieve_binding.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "platform/btrieve/btrieve.h"

FileLayerState& file_layer_state() {
    static FileLayerState state;
    return state;
}

BYTE file_class_system(int fileClass) {
    return fileClass == FILE_CLASS_EXTERNAL ? g_runtime_config.external_file_manager
                                            : g_runtime_config.internal_file_manager;
}

namespace {

// The key cell's buffer is the key buffer of a keyed-file call. The interface writes the key of
// the record it reaches into it, so it is given room for the longest key there is, zero beyond
// the cell's value, and its real size goes with the call.
BYTE prepare_key_buffer(ValueCell* cell) {
    if (cell->capacity < FILE_KEY_BUFFER_SIZE || !cell->buffer)
        value_set_capacity(cell, FILE_KEY_BUFFER_SIZE);
    if (cell->length < cell->capacity)
        std::memset(cell->buffer + cell->length, 0, cell->capacity - cell->length);
    return static_cast<BYTE>(cell->capacity < FILE_KEY_BUFFER_SIZE ? cell->capacity : FILE_KEY_BUFFER_SIZE);
}

// Whether an interface call of record operation `code` stands the file on a record and gives its key.
bool stands_on_record(DWORD code) {
    return (code >= VDF_OP_GET_EQUAL && code <= VDF_OP_GET_FIRST) || code == VDF_OP_INSERT ||
           code == VDF_OP_UPDATE;
}

// After a call that stands the file on a record, or leaves it (a delete, a failed get), the file's block
// keeps the key the interface wrote into the key buffer, whole: the file layer cuts the key cell at its first
// zero.
void keep_whole_key(FileHandle* handle, DWORD code, int raw, const BYTE* key, BYTE keyLength) {
    if (!handle || !handle->engineBlock ||
        (handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) != FILE_SYSTEM_BTRIEVE ||
        (!stands_on_record(code) && code != VDF_OP_DELETE))
        return;
    KeyedFileBlock* block = static_cast<KeyedFileBlock*>(handle->engineBlock);
    BYTE length = 0;
    if (stands_on_record(code) && raw == BTR_OK) {
        length = keyLength;
        while (length > 0 && key[length - 1] == 0)
            --length;
        std::memcpy(block->lastKey, key, length);
    }
    block->lastKeyLength = length;
    block->lastKeyNumber = file_layer_state().keyNumber;
}

int execute_btrieve(FileHandle* handle, DWORD op, int* raw) {
    FileLayerState& s = file_layer_state();
    const WORD operation = btrieve_operation_of(op & VDF_OP_CODE_MASK);
    if (operation == BTRIEVE_NO_OPERATION) {
        *raw = BTR_INVALID_OPERATION;
        return btrieve_file_status(*raw);
    }
    void* block = handle && handle->engineBlock ? handle->engineBlock : s.positionBlock;
    void* key = s.keyBuffer;
    BYTE keyLength = FILE_KEY_BUFFER_SIZE;
    if (handle) {
        keyLength = prepare_key_buffer(&handle->keyCell);
        key = handle->keyCell.buffer;
    }
    // Only 16 bits of the length pass; a longer buffer is offered as 65535 bytes, not as its
    // length cut to 16 bits.
    WORD length = static_cast<WORD>(s.recordLength > 0xFFFF ? 0xFFFF : s.recordLength);
    *raw =
        btrieve_call(static_cast<WORD>(operation + BtrieveLockBias(op)), block,
                     g_runtime_config.record_buffer, &length, key, keyLength, static_cast<CHAR>(s.keyNumber));
    s.recordLength = length;
    keep_whole_key(handle, op & VDF_OP_CODE_MASK, *raw, static_cast<const BYTE*>(key), keyLength);
    return btrieve_file_status(*raw);
}

// The shared record buffer must hold what the engine writes into it for the operations that
// fill it with more than a record: a header image, or a 32-bit word.
bool record_buffer_fits(FileHandle* handle, DWORD code) {
    const DWORD size = g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
    switch (code) {
    case VDF_OP_STAT: {
        const VdfFileBlock* block = handle ? static_cast<const VdfFileBlock*>(handle->engineBlock) : nullptr;
        return block && size >= VDF_PREFIX_SIZE + vdf_block_header(block).unitSize();
    }
    case VDF_OP_CREATE:
        return size >= VDF_PREFIX_SIZE + 4;
    case VDF_OP_UNLOCK:
    case VDF_OP_POSITION:
    case VDF_OP_RECORD_COUNT:
        return size >= 4;
    default:
        return true;
    }
}

int execute_own(FileHandle* handle, DWORD op) {
    FileLayerState& s = file_layer_state();
    const DWORD code = op & VDF_OP_CODE_MASK;
    if (!record_buffer_fits(handle, code)) return FILE_STATUS_REFERENCE_TOO_LONG;
    DWORD length = s.recordLength;
    if (code >= VDF_OP_GET_EQUAL && code <= VDF_OP_GET_FIRST) {
        const DWORD size =
            g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
        if (length > size) length = size;
    }
    CVdfEngine engine;
    const int status = engine.Execute(handle, handle ? &handle->keyCell : nullptr, op, s.keyNumber,
                                      g_runtime_config.record_buffer, &length, vdf_network_locking());
    s.recordLength = length;
    return status;
}

} // namespace

int file_execute(FileHandle* handle, DWORD op, BYTE variant) {
    FileLayerState& s = file_layer_state();
    const BYTE system = file_class_system(variant & FILE_VARIANT_EXTERNAL);
    if (system == FILE_MANAGER_BTRIEVE) {
        int raw = 0;
        s.status = execute_btrieve(handle, op, &raw);
        s.rawStatus = raw;
    } else if (system == FILE_MANAGER_VDF) {
        s.status = execute_own(handle, op);
        s.rawStatus = s.status;
    } else {
        s.status = FILE_STATUS_INTERNAL_ERROR;
        s.rawStatus = s.status;
    }
    return s.status;
}

bool keyed_file_current_key(const FileHandle* handle, DWORD keyNumber, std::string* key) {
    if ((handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) != FILE_SYSTEM_BTRIEVE || !handle->engineBlock)
        return false;
    const KeyedFileBlock* block = static_cast<const KeyedFileBlock*>(handle->engineBlock);
    if (block->lastKeyLength == 0 || block->lastKeyNumber != keyNumber) return false;
    key->assign(reinterpret_cast<const char*>(block->lastKey), block->lastKeyLength);
    return true;
}

void file_status_text() {
    const FileLayerState& s = file_layer_state();
    const int status = s.status >= 0 && s.status < FILE_STATUS_COUNT ? s.status : FILE_STATUS_INTERNAL_ERROR;
    const std::string& text = g_runtime_config.file_status_texts[status];
    value_set_text(file_status_text_cell, text.data(), static_cast<DWORD>(text.size()));
    value_set_int(file_status_cell, status == FILE_STATUS_INTERNAL_ERROR ? s.rawStatus : s.status);
}

void file_report_status(FileHandle* handle, ValueCell*, BYTE variant) {
    const FileLayerState& s = file_layer_state();
    if ((variant & (FILE_VARIANT_EXTERNAL | FILE_VARIANT_STATUS_ONLY)) ||
        (handle && (handle->fileMode & FILE_MODE_LOCKING_MASK) == 0)) {
        file_status_text();
        return;
    }
    if (s.status == FILE_STATUS_OK) return;
    if (s.status == FILE_STATUS_NOT_FOUND && !(variant & FILE_VARIANT_NOT_FOUND_ERROR)) return;
    runtime_error_raise_file(RUNTIME_ERROR_FILE, handle);
}
