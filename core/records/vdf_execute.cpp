// The engine's one entry for record operations: finds the open file of a handle, prepares and
// restores key cells, and carries each operation code to its operation.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_handle.h"
#include "core/values/value_cell.h"

namespace {

// The name ends at the first zero byte within the cell's length, or takes the whole length when
// there is none, so the cell's text need not be terminated. A null cell or buffer gives an empty
// string.
std::string text_of(const ValueCell* cell) {
    if (!cell || !cell->buffer) return std::string();
    const char* end = static_cast<const char*>(std::memchr(cell->buffer, 0, cell->length));
    return std::string(cell->buffer, end ? size_t(end - cell->buffer) : cell->length);
}

// The block of an open handle, or nullptr when the handle is not in the open list.
VdfFileBlock* open_block(VdfHandle* handle) {
    if (!handle || !handle->engineBlock) return nullptr;
    // The block pointer is only compared here, not followed. Handle and block must match the same
    // entry.
    for (const VdfOpenEntry& e : vdf_state().openFiles)
        if (e.handle == handle && e.block == handle->engineBlock) return e.block;
    return nullptr;
}

// The length is set first because value_fit_buffer is given nothing but the cell. `bytes` must lie
// outside the cell's own buffer; the callers here pass local copies.
void put_cell_bytes(ValueCell* cell, const BYTE* bytes, DWORD length) {
    cell->length = length;
    value_fit_buffer(cell);
    if (length) std::memcpy(cell->buffer, bytes, length);
}

} // namespace

// Makes the cell's bytes the search key of an index of key length K: at least K bytes, zero
// filled; in a typed file preceded by the tag (0 text, 1 number in its stored form).
void VdfEngineCore::PrepareKey(ValueCell* cell, DWORD K, bool typed) {
    // Copied out first, since the key is written back into the same cell at the end.
    std::vector<BYTE> value(cell->buffer, cell->buffer + (cell->buffer ? cell->length : 0));
    // A value shorter than K is filled up to K, and one of K bytes or more grows by one byte, for
    // the tag or a closing zero. With K = 10, 4 bytes become 10 and 10 bytes become 11, so a typed
    // value is never cut to make room for its tag.
    const DWORD length = cell->length < K ? K : cell->length + 1;
    std::vector<BYTE> key(length, 0);
    if (typed) {
        key[0] = cell->type == VALUE_TEXT ? VDF_TAG_TEXT : VDF_TAG_NUMBER;
        if (!value.empty())
            std::memcpy(key.data() + 1, value.data(), std::min<size_t>(value.size(), length - 1));
    } else if (!value.empty()) {
        std::memcpy(key.data(), value.data(), std::min<size_t>(value.size(), length));
    }
    put_cell_bytes(cell, key.data(), length);
}

// Turns a cell holding key bytes back into a value: a text up to the first zero byte, or in a
// typed file with a number tag the stored number.
void VdfEngineCore::RestoreKey(ValueCell* cell, bool typed) {
    std::vector<BYTE> key(cell->buffer, cell->buffer + cell->length);
    size_t start = 0;
    if (typed && !key.empty()) {
        start = 1;
        // Every tag other than text is taken as a number. Up to 8 bytes after the tag are used,
        // and those a short key lacks stay zero.
        if (key[0] != VDF_TAG_TEXT) {
            BYTE number[8] = {};
            std::memcpy(number, key.data() + 1, std::min<size_t>(8, key.size() - 1));
            cell->type = VALUE_BCD;
            put_cell_bytes(cell, number, 8);
            return;
        }
    }
    // Typed key bytes 00 41 42 00 00 give start 1 and end 3, the text "AB". A text with a zero
    // byte inside comes back only as far as that byte.
    size_t end = start;
    while (end < key.size() && key[end] != 0)
        ++end;
    cell->type = VALUE_TEXT;
    put_cell_bytes(cell, key.data() + start, DWORD(end - start));
}

// Works in two stages: the first switch serves operations that need no open block or manage the
// open list themselves, the second those that work on the handle's block. The bits of `op` outside
// the code mask carry options such as VDF_READ_ONLY, which is why Create and Get receive the whole
// word.
int VdfEngineCore::Execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data,
                           DWORD* length, BYTE networkLocking) {
    networkLocking_ = networkLocking;
    BYTE* bytes = static_cast<BYTE*>(data);
    const DWORD code = op & VDF_OP_CODE_MASK;
    VdfOpenFileList& list = vdf_state().openFiles;

    switch (code) {
    case VDF_OP_CREATE:
        if (!keyCell || !bytes) return VDF_INVALID;
        return Create(text_of(keyCell).c_str(), bytes, op);
    case VDF_OP_DESCRIPTION:
        // *length is the size of the header buffer: a page size that does not fit it is refused.
        if (!keyCell || !bytes || !length) return VDF_INVALID;
        return ReadDescription(text_of(keyCell).c_str(), bytes, *length);
    case VDF_OP_OPEN:
    case VDF_OP_OPEN_UNCHECKED: {
        if (!handle || !keyCell) return VDF_INVALID;
        int status = VDF_OK;
        VdfFileBlock* block =
            Open(text_of(keyCell).c_str(), code == VDF_OP_OPEN, &status, (op & VDF_READ_ONLY) != 0);
        if (!block) return status;
        // The list entry and the handle's engineBlock are set together because open_block accepts
        // a handle only when both agree. A failed open has returned before this and changed
        // neither.
        list.push_back({handle, block});
        handle->engineBlock = block;
        handle->fileFlags |= FILE_SYSTEM_OWN;
        return VDF_OK;
    }
    case VDF_OP_CLOSE: {
        auto it = std::find_if(list.begin(), list.end(), [&](const VdfOpenEntry& e) {
            return handle && e.handle == handle && e.block == handle->engineBlock;
        });
        if (it == list.end()) return VDF_INVALID;
        // Saved before the erase, which invalidates `it`. The handle is detached before CloseBlock
        // runs, so it no longer leads to the block even if closing reports an error.
        VdfFileBlock* block = it->block;
        list.erase(it);
        handle->engineBlock = nullptr;
        handle->fileFlags &= FILE_FLAGS_KEEP;
        return CloseBlock(block);
    }
    case VDF_OP_RESET:
        while (!list.empty()) {
            // Copied because pop_back destroys the element. Files close from the last opened to
            // the first, and each entry leaves the list before its block is closed: after a
            // failure the remaining entries are still open, and another reset goes on with them.
            const VdfOpenEntry e = list.back();
            list.pop_back();
            // The handle is cleared only while it still points to this entry's block.
            if (e.handle->engineBlock == e.block) {
                e.handle->engineBlock = nullptr;
                e.handle->fileFlags &= FILE_FLAGS_KEEP;
            }
            if (CloseBlock(e.block) != VDF_OK) return VDF_INVALID;
        }
        return VDF_OK;
    default:
        break;
    }

    VdfFileBlock* block = open_block(handle);
    if (!block) return VDF_INVALID;
    // A file opened for reading only takes its header lock as without network locking.
    if (block->readOnly) networkLocking_ = 0;
    const VdfHeader& h = block->header;
    switch (code) {
    case VDF_OP_DELETE:
    case VDF_OP_GET_EQUAL:
    case VDF_OP_GET_GREATER:
    case VDF_OP_GET_GREATER_OR_EQUAL:
    case VDF_OP_GET_LAST:
    case VDF_OP_GET_LESS:
    case VDF_OP_GET_LESS_OR_EQUAL:
    case VDF_OP_GET_FIRST:
    case VDF_OP_FIND_ADDRESS: {
        if (!keyCell || keyNumber >= h.indexCount()) return VDF_INVALID;
        // Relies on the get codes being consecutive numbers. A get code added outside this range
        // would run into the FindAddress branch below.
        const bool isGet = code >= VDF_OP_GET_EQUAL && code <= VDF_OP_GET_FIRST;
        // A get may pass null data only with a length of zero, and FindAddress needs `length`
        // because its result goes there. Delete uses neither.
        if ((isGet && (!length || (!bytes && *length))) || (code == VDF_OP_FIND_ADDRESS && !length))
            return VDF_INVALID;
        // Kept for the whole operation, so that RestoreKey undoes the same key form that
        // PrepareKey built.
        const bool typed = h.typed();
        PrepareKey(keyCell, h.desc(keyNumber, VDF_D_KEY_LENGTH), typed);
        // Taken after PrepareKey, which refits the cell's buffer. The pointer must not be used
        // once the cell is written again.
        const BYTE* key = reinterpret_cast<const BYTE*>(keyCell->buffer);
        int status;
        if (isGet) {
            std::vector<BYTE> found;
            status = Get(block, op, keyNumber, key, bytes, length, &found);
            // The found key is handed out for VDF_TOO_LONG as well. After any other status the
            // cell still holds the search key.
            if (status == VDF_OK || status == VDF_TOO_LONG)
                put_cell_bytes(keyCell, found.data(), DWORD(found.size()));
        } else if (code == VDF_OP_DELETE) {
            status = Delete(block, keyNumber, key);
        } else {
            DWORD address = 0;
            status = FindAddress(block, keyNumber, key, &address);
            *length = address;
        }
        // Runs whatever the status, so the caller gets back a value and not padded key bytes: the
        // found key after a successful get, otherwise the one searched for.
        RestoreKey(keyCell, typed);
        return status;
    }
    case VDF_OP_INSERT:
        if (!length || (!bytes && *length)) return VDF_INVALID;
        return Insert(block, bytes, *length);
    case VDF_OP_UPDATE:
        if (!length || (!bytes && *length)) return VDF_INVALID;
        return Update(block, bytes, *length);
    // `data` must have room for VDF_PREFIX_SIZE bytes and the whole header unit, 532 bytes for a
    // unit of 512. The first 20 bytes are left untouched.
    case VDF_OP_STAT: {
        if (!bytes) return VDF_INVALID;
        VdfHeaderHold hold(this, block);
        // Any failure to take the hold is reported as VDF_LOCKED. The header is read again under
        // the hold, so the answer does not rest on the copy in memory.
        if (hold.Take() != VDF_OK) return VDF_LOCKED;
        ReadHeader(block);
        vdf_header_to_bytes(block->header, bytes + VDF_PREFIX_SIZE);
        return VDF_OK;
    }
    case VDF_OP_UNLOCK:
        if (!bytes) return VDF_INVALID;
        // The number comes from the first four data bytes, little-endian, the form in which
        // VDF_OP_POSITION writes the current record.
        return UnlockRecord(block, read_le32(bytes));
    case VDF_OP_POSITION:
        if (!bytes) return VDF_INVALID;
        write_le32(bytes, block->currentRecord);
        return VDF_OK;
    case VDF_OP_LOCK_HEADER:
        return LockHeader(block);
    case VDF_OP_UNLOCK_HEADER:
        UnlockHeader(block);
        return VDF_OK;
    case VDF_OP_RECORD_COUNT: {
        if (!bytes) return VDF_INVALID;
        VdfHeaderHold hold(this, block);
        if (hold.Take() != VDF_OK) return VDF_LOCKED;
        ReadHeader(block);
        write_le32(bytes, block->header.at(VDF_H_RECORD_COUNT));
        return VDF_OK;
    }
    default:
        return VDF_INVALID;
    }
}

int vdf_execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data, DWORD* length) {
    // The engine object lives for one call, and so does its networkLocking_; open files persist in
    // vdf_state().
    VdfEngineCore engine;
    return engine.Execute(handle, keyCell, op, keyNumber, data, length, vdf_network_locking());
}

// Gives the text key of the current record in one index without reading the file. On false `*key`
// is left unchanged.
bool vdf_current_text_key(const VdfHandle* handle, DWORD keyNumber, std::string* key) {
    const VdfFileBlock* block = open_block(const_cast<VdfHandle*>(handle));
    if (!block || keyNumber >= block->header.indexCount()) return false;
    const std::vector<BYTE>* entry = nullptr;
    // Once a record has been written, only its own keys count, with no falling back to currentKey.
    // Otherwise currentKey serves only if it belongs to the current record and to the index asked
    // for.
    if (block->writtenRecord != 0) {
        if (keyNumber < block->writtenKeys.size()) entry = &block->writtenKeys[keyNumber];
    } else if (block->currentRecord != 0 && block->currentKeyRecord == block->currentRecord &&
               block->currentKeyIndex == keyNumber) {
        entry = &block->currentKey;
    }
    if (!entry || entry->empty()) return false;
    const bool typed = block->header.typed();
    if (typed && (*entry)[0] != VDF_TAG_TEXT) return false;
    // A key built from a record may run on past the index's key length, in zero bytes.
    size_t end = std::min<size_t>(entry->size(), block->header.desc(keyNumber, VDF_D_KEY_LENGTH));
    // Only trailing zeros go, so a zero inside the key stays, unlike in RestoreKey. Typed bytes 00
    // 41 42 00 give end 3 and "AB".
    while (end > 0 && (*entry)[end - 1] == 0)
        --end;
    const size_t start = typed ? 1 : 0;
    // In a typed file an empty text is all zeros, tag included, so `end` falls to 0, below
    // `start`; the test then gives an empty key and still returns true.
    key->assign(reinterpret_cast<const char*>(entry->data()) + start, end > start ? end - start : 0);
    return true;
}
