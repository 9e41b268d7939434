// Operations that move from where a file stands: from its first or last record, or one step
// forward or backward.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/files/file_layer.h"
#include "core/files/file_records.h"
#include "core/records/vdf_engine.h"
#include "core/values/scoped_cell.h"

namespace {

constexpr DWORD kNowhere = 0xFFFFFFFF;

// The get that moves one step, by where the file stands.
constexpr DWORD kForward[5] = {kNowhere, VDF_OP_GET_FIRST, VDF_OP_GET_GREATER_OR_EQUAL, VDF_OP_GET_GREATER,
                               kNowhere};
constexpr DWORD kBackward[5] = {kNowhere, kNowhere, VDF_OP_GET_LESS, VDF_OP_GET_EQUAL, VDF_OP_GET_LAST};

// The request's get `get` alone, with the key switch as asked and nothing else.
FileRequest bare_get(const FileRequest& request, DWORD get, BYTE switches) {
    return FileRequest{get, switches, request.positionState, request.variant};
}

// Runs `first` (get first or get last) unless the operation is that get or an open, then the operation.
int from_end(DWORD first, FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    const DWORD code = request.op & VDF_OP_CODE_MASK;
    if (code != first && code != VDF_OP_OPEN) {
        const int status = file_manager_operation(handle, keyCell, bare_get(request, first, 0));
        if (status != FILE_STATUS_OK) return status;
    }
    return file_manager_operation(handle, keyCell, request);
}

// The whole key, in index `keyNumber`, of the record the file stands on: the record a get read, or one an
// insert or update has written since. The own engine keeps the key of its current record and the keys of the
// record it wrote last (its current record stays the one read); the keyed-file block keeps the key the
// interface gave with either.
bool current_whole_key(const FileHandle* handle, DWORD keyNumber, std::string* key) {
    switch (handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) {
    case FILE_SYSTEM_OWN:
        return vdf_current_text_key(handle, keyNumber, key);
    case FILE_SYSTEM_BTRIEVE:
        return keyed_file_current_key(handle, keyNumber, key);
    default:
        return false;
    }
}

// A get gives the key of the record it read back as a text up to its first zero byte. In an index over fixed
// byte positions a key field shorter than its segment leaves the bytes after it in the index key (the next
// field's tag and length, zero bytes among them), so that the text sorts below the record's own key: a step
// by it would find the same record again (forward), or none (backward). An insert or update leaves the key of
// the record it wrote there, cut the same way. A step from the record the file stands on goes by its whole
// key, as long as the key cell still holds the text that get, insert or update left. True when `whole` holds
// that key.
bool whole_key_of_current_record(FileHandle* handle, const ValueCell* keyCell, ValueCell* whole) {
    if (!keyCell || keyCell->type != VALUE_TEXT || handle->positionState != FILE_POSITION_ON_KEY)
        return false;
    std::string key;
    if (!current_whole_key(handle, file_key_number(handle), &key)) return false;
    const size_t cut = std::min(key.find('\0'), key.size());
    const DWORD length = keyCell->buffer ? keyCell->length : 0;
    if (cut == key.size() || length != cut || (cut && std::memcmp(keyCell->buffer, key.data(), cut) != 0))
        return false;
    value_set_bytes(whole, VALUE_TEXT, reinterpret_cast<const BYTE*>(key.data()), DWORD(key.size()));
    return true;
}

int step(const DWORD* table, FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    const BYTE state = handle ? handle->positionState : FILE_POSITION_NOWHERE;
    const DWORD get = state <= FILE_POSITION_AFTER_LAST ? table[state] : kNowhere;
    if (get == kNowhere) {
        FileLayerState& s = file_layer_state();
        if (handle) handle->positionState = FILE_POSITION_NOWHERE;
        s.status = s.rawStatus = FILE_STATUS_NOT_FOUND;
        file_report_status(handle, keyCell, request.variant);
        return s.status;
    }
    ScopedCell whole;
    if (whole_key_of_current_record(handle, keyCell, whole.get())) keyCell = whole.get();
    FileRequest moved = request;
    const DWORD code = request.op & VDF_OP_CODE_MASK;
    if (code == VDF_OP_GET_EQUAL || code == VDF_OP_OPEN) {
        moved.op = (request.op & ~VDF_OP_CODE_MASK) | get;
    } else {
        const int status = file_manager_operation(handle, keyCell, bare_get(request, get, FILE_SWITCH_KEY));
        if (status != FILE_STATUS_OK) return status;
    }
    return file_manager_operation(handle, keyCell, moved);
}

} // namespace

int file_operation_from_first(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    return from_end(VDF_OP_GET_FIRST, handle, keyCell, request);
}

int file_operation_from_last(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    return from_end(VDF_OP_GET_LAST, handle, keyCell, request);
}

int file_operation_forward(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    return step(kForward, handle, keyCell, request);
}

int file_operation_backward(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    return step(kBackward, handle, keyCell, request);
}
