// The records a file holds locked: the held-key list of each file, and the unlocking of one
// record, of a file, of a class and of every user file.
#include <cstring>
#include <vector>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"

namespace {

// Key number of an unlock: the record whose address or position is in the record buffer.
constexpr BYTE kUnlockKeyNumber = 255;

// A copy of a key for comparing: a text ends at its first zero byte, as the keys of the list do.
void comparable_copy(ValueCell* key, ValueCell* copy) {
    // Trimming works on the copy, so the caller's key keeps its length. The copy has a buffer of
    // its own, which its holder must free.
    value_init(copy);
    value_copy(key, copy);
    if (copy->type == VALUE_TEXT) {
        DWORD n = 0;
        while (n < copy->length && copy->buffer[n] != 0)
            ++n;
        copy->length = n;
        value_fit_buffer(copy);
    }
}

// The list is ordered by index number first and by key value within one index, so "B" under index
// 1 comes before "A" under index 2. Search and insertion both depend on this order.
int compare_entry(FileHandle* handle, DWORD i, ValueCell* key, DWORD indexNumber) {
    if (handle->heldKeyNumbers[i] != indexNumber) return handle->heldKeyNumbers[i] < indexNumber ? -1 : 1;
    return value_compare(&handle->heldKeys[i], key);
}

// Counts are elements, not bytes. Shrinking to 0 frees the array and gives nullptr, which the next
// growth takes as the sign to allocate afresh.
template <typename T> T* resize_array(T* array, DWORD oldCount, DWORD newCount) {
    if (newCount == 0) {
        mem_free(array);
        return nullptr;
    }
    if (!array) return static_cast<T*>(mem_alloc(sizeof(T) * newCount));
    return static_cast<T*>(mem_resize(array, sizeof(T) * newCount, sizeof(T) * oldCount));
}

} // namespace

// Looks at the entries one by one, because the list is ordered by index and key and not by
// address. `position` is left untouched when nothing is found.
int key_list_find_by_number(FileHandle* handle, DWORD address, DWORD* position) {
    for (DWORD i = 0; handle && i < handle->heldKeyCount; ++i) {
        if (handle->heldAddresses[i] == address) {
            if (position) *position = i;
            return 1;
        }
    }
    return 0;
}

// Binary search; `position` receives the match or, failing that, the place where the key would
// have to be inserted. With "A", "C", "E" under one index, a search for "D" gives 0 and position
// 2. A null handle behaves as an empty list.
int key_list_search(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD* position) {
    ValueCell wanted;
    comparable_copy(key, &wanted);
    DWORD low = 0, high = handle ? handle->heldKeyCount : 0;
    int found = 0;
    while (low < high) {
        const DWORD mid = low + (high - low) / 2;
        const int c = compare_entry(handle, mid, &wanted, indexNumber);
        // Among entries with equal index and key, the one met first by the halving is returned,
        // which need not be the first in the list.
        if (c == 0) {
            low = mid;
            found = 1;
            break;
        }
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    value_free_buffer(&wanted);
    if (position) *position = low;
    return found;
}

// `position` should come from key_list_search for the same key and index, since nothing here
// checks the order. One beyond the end is taken as the end. The three arrays run in parallel, so
// each change has to be made to all of them.
void key_list_insert(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD address, DWORD position) {
    const DWORD n = handle->heldKeyCount;
    if (position > n) position = n;
    handle->heldAddresses = resize_array(handle->heldAddresses, n, n + 1);
    handle->heldKeyNumbers = resize_array(handle->heldKeyNumbers, n, n + 1);
    handle->heldKeys = resize_array(handle->heldKeys, n, n + 1);
    const DWORD after = n - position;
    std::memmove(handle->heldAddresses + position + 1, handle->heldAddresses + position,
                 after * sizeof(DWORD));
    std::memmove(handle->heldKeyNumbers + position + 1, handle->heldKeyNumbers + position,
                 after * sizeof(DWORD));
    // The cells are moved as raw bytes, so each key's buffer goes along to its new slot without
    // being copied or freed.
    std::memmove(static_cast<void*>(handle->heldKeys + position + 1), handle->heldKeys + position,
                 after * sizeof(ValueCell));
    handle->heldAddresses[position] = address;
    handle->heldKeyNumbers[position] = indexNumber;
    // After the move this slot still holds the bytes of the entry now one place further on. It
    // must be initialized afresh and not freed, or that entry would lose its buffer.
    comparable_copy(key, &handle->heldKeys[position]);
    handle->heldKeyCount = n + 1;
}

// A position past the end is ignored.
void key_list_remove(FileHandle* handle, DWORD position) {
    const DWORD n = handle->heldKeyCount;
    if (position >= n) return;
    // The key's buffer has to go first, because the move below overwrites the only pointer to it.
    value_free_buffer(&handle->heldKeys[position]);
    const DWORD after = n - position - 1;
    std::memmove(handle->heldAddresses + position, handle->heldAddresses + position + 1,
                 after * sizeof(DWORD));
    std::memmove(handle->heldKeyNumbers + position, handle->heldKeyNumbers + position + 1,
                 after * sizeof(DWORD));
    std::memmove(static_cast<void*>(handle->heldKeys + position), handle->heldKeys + position + 1,
                 after * sizeof(ValueCell));
    // Shrinking comes after the move, since it cuts off the last slot. Removing the only entry
    // leaves all three arrays null.
    handle->heldAddresses = resize_array(handle->heldAddresses, n, n - 1);
    handle->heldKeyNumbers = resize_array(handle->heldKeyNumbers, n, n - 1);
    handle->heldKeys = resize_array(handle->heldKeys, n, n - 1);
    handle->heldKeyCount = n - 1;
}

// The caller must already have put the 4-byte address at the start of the record buffer; only the
// length and key number are set here.
int file_unlock_buffer_record(FileHandle* handle, BYTE variant) {
    FileLayerState& s = file_layer_state();
    s.recordLength = 4;
    s.keyNumber = kUnlockKeyNumber;
    return file_execute(handle, VDF_OP_UNLOCK, variant);
}

// The entry leaves the list before the unlock is tried and stays out even if that fails.
// file_unlock_all_records relies on this: its loop ends because each call shortens the list.
int file_unlock_held_record(FileHandle* handle, DWORD position, BYTE variant) {
    FileLayerState& s = file_layer_state();
    if (!handle || position >= handle->heldKeyCount) {
        s.status = s.rawStatus = FILE_STATUS_NOT_FOUND;
        return s.status;
    }
    const DWORD address = handle->heldAddresses[position];
    key_list_remove(handle, position);
    if (!g_runtime_config.record_buffer || g_runtime_config.record_size < 4) {
        s.status = s.rawStatus = FILE_STATUS_REFERENCE_TOO_LONG;
        return s.status;
    }
    write_le32(g_runtime_config.record_buffer, address);
    return file_unlock_buffer_record(handle, variant);
}

// Works from the end of the list, so no entries have to be moved up. A failure does not stop the
// loop, and the first one is what the caller gets.
int file_unlock_all_records(FileHandle* handle, BYTE variant) {
    FileLayerState& s = file_layer_state();
    int first = FILE_STATUS_OK;
    int firstRaw = FILE_STATUS_OK;
    while (handle && handle->heldKeyCount > 0) {
        if (file_unlock_held_record(handle, handle->heldKeyCount - 1, variant) != FILE_STATUS_OK &&
            first == FILE_STATUS_OK) {
            first = s.status;
            firstRaw = s.rawStatus;
        }
    }
    // Each unlock overwrites the shared status, so the first failure, or OK, is put back at the
    // end.
    s.status = first;
    s.rawStatus = firstRaw;
    return first;
}

int class_unlock_all_records(BYTE variant) {
    FileLayerState& s = file_layer_state();
    const BYTE system = file_class_system(variant & FILE_VARIANT_EXTERNAL);
    int first = FILE_STATUS_OK;
    int firstRaw = FILE_STATUS_OK;
    // The loop runs over a copy, so a change to openFiles during the unlocks cannot upset the
    // iteration.
    const std::vector<FileHandle*> files = s.openFiles;
    for (FileHandle* handle : files) {
        if ((handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) != system) continue;
        if (file_unlock_all_records(handle, variant) != FILE_STATUS_OK && first == FILE_STATUS_OK) {
            first = s.status;
            firstRaw = s.rawStatus;
        }
    }
    s.status = first;
    s.rawStatus = firstRaw;
    return first;
}

// Closes from the back of the list. The loop relies on the last file leaving the list each time,
// either through the close operation or by the removal below.
void file_close_every_open() {
    FileLayerState& s = file_layer_state();
    const BYTE internal = file_class_system(FILE_CLASS_INTERNAL);
    while (!s.openFiles.empty()) {
        FileHandle* handle = s.openFiles.back();
        const BYTE system = handle->fileFlags & FILE_FLAGS_SYSTEM_MASK;
        const BYTE variant = system != internal ? FILE_VARIANT_EXTERNAL : 0;
        file_manager_operation(handle, &handle->keyCell,
                               FileRequest{VDF_OP_CLOSE, 0, FILE_POSITION_NOWHERE, variant});
        // A file whose close failed has been reported; it is let go, not tried again.
        if (!s.openFiles.empty() && s.openFiles.back() == handle) {
            s.openFiles.pop_back();
            // Only a file of this system has its engine block freed here, and the pointer is
            // cleared so that it cannot be freed again.
            if (system == FILE_SYSTEM_BTRIEVE) {
                mem_free(handle->engineBlock);
                handle->engineBlock = nullptr;
            }
            handle->fileFlags &= FILE_FLAGS_KEEP;
            // A pending-lock slot must not go on naming a file that is no longer open.
            for (FileHandle*& pending : s.pendingLockFile)
                if (pending == handle) pending = nullptr;
        }
    }
}

// Locks are released class by class before any file is closed. The flags of used classes are reset
// last.
void close_all_files() {
    FileLayerState& s = file_layer_state();
    // Taken before the operations run, so that what they do to classUsed cannot change which
    // classes are handled.
    const BYTE used[2] = {s.classUsed[0], s.classUsed[1]};
    for (int c = FILE_CLASS_INTERNAL; c <= FILE_CLASS_EXTERNAL; ++c) {
        if (!used[c]) continue;
        const BYTE classBit = c == FILE_CLASS_EXTERNAL ? FILE_VARIANT_EXTERNAL : 0;
        // With a null handle the request is for the class chosen by the variant bit and not for
        // one file.
        file_manager_operation(nullptr, nullptr,
                               FileRequest{VDF_OP_UNLOCK, 0, FILE_POSITION_NOWHERE, classBit});
        if (file_class_system(c) != FILE_MANAGER_VASTORN) {
            const BYTE variant = c == FILE_CLASS_EXTERNAL ? FILE_VARIANT_EXTERNAL : FILE_VARIANT_STATUS_ONLY;
            file_manager_operation(nullptr, nullptr,
                                   FileRequest{FILE_OP_UNLOCK_CLASS, 0, FILE_POSITION_NOWHERE, variant});
        }
    }
    file_close_every_open();
    s.classUsed[0] = s.classUsed[1] = 0;
}
