// The file manager: one record operation of a user file, from opening the file on first use to
// reporting the outcome.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/files/file_records.h"
#include "core/records/vdf_engine.h"

namespace {

// Short names are at most this long (the short-name field of a file item).
constexpr DWORD kShortNameMax = 16;

int set_status(int status) {
    FileLayerState& s = file_layer_state();
    s.status = status;
    s.rawStatus = status;
    return status;
}

// Step 13: where the file stands after a failure, the report, the operation counter.
int finish(FileHandle* handle, ValueCell* keyCell, BYTE variant) {
    FileLayerState& s = file_layer_state();
    if (handle && s.status != FILE_STATUS_OK && s.status != FILE_STATUS_CONFLICT)
        handle->positionState = FILE_POSITION_NOWHERE;
    file_report_status(handle, keyCell, variant);
    ++s.operationCounter;
    return s.status;
}

std::string short_name_of(const FileHandle* handle) {
    const ValueCell& cell = handle->fileNameCell;
    if (!cell.buffer) return std::string();
    const DWORD room = std::min<DWORD>(cell.length ? cell.length : cell.capacity, kShortNameMax);
    DWORD n = 0;
    while (n < room && cell.buffer[n] != 0)
        ++n;
    return std::string(cell.buffer, n);
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// A class path is a folder that may not climb out through "..".
bool path_stays_in_folder(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

void forget_pending(FileHandle* handle) {
    for (FileHandle*& pending : file_layer_state().pendingLockFile)
        if (pending == handle) pending = nullptr;
}

void leave_open_list(FileHandle* handle) {
    std::vector<FileHandle*>& list = file_layer_state().openFiles;
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    forget_pending(handle);
}

// Step 3: the first operation of a file opens it (or, for a create, makes it).
int open_on_first_use(FileHandle* handle, DWORD code, BYTE system, BYTE variant) {
    FileLayerState& s = file_layer_state();
    const int fileClass = variant & FILE_VARIANT_EXTERNAL;
    const std::string& folder = fileClass == FILE_CLASS_EXTERNAL ? g_runtime_config.external_file_path
                                                                 : g_runtime_config.internal_file_path;
    const std::string name = short_name_of(handle);
    if (!file_short_name_is_plain(name) || !path_stays_in_folder(folder))
        return set_status(FILE_STATUS_INTERNAL_ERROR);
    value_set_text(&handle->keyCell, folder + name + (system == FILE_MANAGER_BTRIEVE ? ".BTR" : ".VDF"));

    const bool create = code == VDF_OP_CREATE;
    if (system == FILE_MANAGER_BTRIEVE) {
        if (create) {
            s.recordLength =
                g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
            s.keyNumber = 0;
        } else {
            if (g_runtime_config.record_buffer && g_runtime_config.record_size > 0)
                g_runtime_config.record_buffer[0] = 0;
            s.recordLength = 0;
            s.keyNumber = handle->openMode;
            handle->engineBlock = mem_alloc(FILE_POSITION_BLOCK_SIZE);
            std::memset(handle->engineBlock, 0, FILE_POSITION_BLOCK_SIZE);
        }
    }
    DWORD op = VDF_OP_OPEN;
    if (create) op = VDF_OP_CREATE | ((handle->fileMode & FILE_MODE_LOCKING_MASK) == 1 ? VDF_WAIT : 0);
    const int status = file_execute(handle, op, variant);
    value_set_empty_text(&handle->keyCell);
    if (status != FILE_STATUS_OK || create) {
        if (system == FILE_MANAGER_BTRIEVE && !create) {
            mem_free(handle->engineBlock);
            handle->engineBlock = nullptr;
        }
        return status;
    }
    handle->fileFlags = static_cast<BYTE>((handle->fileFlags & FILE_FLAGS_KEEP) | system);
    std::vector<FileHandle*>& list = s.openFiles;
    if (std::find(list.begin(), list.end(), handle) == list.end()) list.push_back(handle);
    return FILE_STATUS_OK;
}

// Lock bits that the variant asks for.
DWORD lock_bits_of_variant(BYTE variant) {
    if (variant & FILE_VARIANT_LOCK_WAIT) return VDF_LOCK_WAIT_KEEP;
    if (variant & FILE_VARIANT_LOCK_NO_WAIT) return VDF_LOCK_KEEP;
    if (variant & FILE_VARIANT_WAIT) return VDF_WAIT;
    if (variant & FILE_VARIANT_NO_WAIT) return VDF_NO_WAIT;
    return 0;
}

// Unlocks every held record of the class's pending-lock file and forgets it; 0 when none is pending.
int release_pending(int fileClass, BYTE variant) {
    FileLayerState& s = file_layer_state();
    FileHandle* pending = s.pendingLockFile[fileClass];
    s.pendingLockFile[fileClass] = nullptr;
    if (!pending) return set_status(FILE_STATUS_OK);
    return file_unlock_all_records(pending, variant);
}

// A held record after its update or delete: a keyed-interface update keeps its lock, which is
// released here; the engine and a delete have released it already.
void release_changed(FileHandle* handle, DWORD position, DWORD code, BYTE system, BYTE variant) {
    if (system == FILE_MANAGER_BTRIEVE && code == VDF_OP_UPDATE)
        file_unlock_held_record(handle, position, variant);
    else
        key_list_remove(handle, position);
}

DWORD record_word(DWORD at) {
    const DWORD size = g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
    return size >= at + 4 ? vdf_get32(g_runtime_config.record_buffer + at) : 0;
}

void put_hook_in_place() {
    static bool done = false;
    if (done) return;
    done = true;
    set_close_user_files_hook(close_all_files);
}

} // namespace

bool file_short_name_is_plain(const std::string& name) {
    if (name.empty() || name == "..") return false;
    for (char c : name)
        if (is_separator(c) || c == ':' || c == '\0') return false;
    return true;
}

int file_manager_operation(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    put_hook_in_place();
    DWORD op = request.op;
    const BYTE variant = request.variant;
    FileLayerState& s = file_layer_state();
    const int fileClass = variant & FILE_VARIANT_EXTERNAL;
    s.classUsed[fileClass] = 1;
    const BYTE system = file_class_system(fileClass);
    const DWORD code = op & VDF_OP_CODE_MASK;
    if (system != FILE_MANAGER_VDF && system != FILE_MANAGER_BTRIEVE) return finish(handle, keyCell, variant);

    if (handle) {
        if ((handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) == FILE_SYSTEM_NONE) {
            if (open_on_first_use(handle, code, system, variant) != FILE_STATUS_OK || code == VDF_OP_CREATE)
                return finish(handle, keyCell, variant);
        } else if (code == VDF_OP_CREATE) {
            // The key cell of an open file holds a key, not the file's path: nothing to create.
            set_status(FILE_STATUS_INTERNAL_ERROR);
            return finish(handle, keyCell, variant);
        }

        DWORD lockBits = lock_bits_of_variant(variant);
        const BYTE locking = handle->fileMode & FILE_MODE_LOCKING_MASK;
        const BYTE classLocking = fileClass == FILE_CLASS_EXTERNAL ? g_runtime_config.external_record_locking
                                                                   : g_runtime_config.internal_record_locking;
        if (!lockBits) {
            // Automatic locking: a get of a file that asks for it keeps the record it reads, and
            // every other call of the class (any file) lets the pending locks go first.
            if (locking != 0 && classLocking && code >= VDF_OP_GET_EQUAL && code <= VDF_OP_GET_FIRST)
                lockBits = locking == 1 ? VDF_LOCK_WAIT_KEEP : VDF_LOCK_KEEP;
            if (code != VDF_OP_DELETE && code != VDF_OP_UPDATE) {
                if (release_pending(fileClass, variant) != FILE_STATUS_OK || code == VDF_OP_UNLOCK)
                    return finish(handle, keyCell, variant);
            }
        }
        op |= lockBits;

        s.keyNumber = file_key_number(handle);
        if ((request.switches & FILE_SWITCH_KEY) &&
            set_status(file_prepare_key(handle, keyCell, system)) != FILE_STATUS_OK)
            return finish(handle, keyCell, variant);
        if (request.switches & FILE_SWITCH_RECORD) {
            if (set_status(file_build_record(handle, system)) != FILE_STATUS_OK)
                return finish(handle, keyCell, variant);
        } else {
            s.recordLength =
                g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
        }
    }

    switch (code) {
    case FILE_OP_UNLOCK_CLASS:
        class_unlock_all_records(variant);
        return finish(handle, keyCell, variant);
    case FILE_OP_UNLOCK_FILE:
        if (!handle)
            set_status(FILE_STATUS_INTERNAL_ERROR);
        else
            file_unlock_all_records(handle, variant);
        return finish(handle, keyCell, variant);
    case FILE_OP_UNLOCK_HELD_KEY: {
        DWORD position = 0;
        if (!handle)
            set_status(FILE_STATUS_INTERNAL_ERROR);
        else if (key_list_search(handle, &handle->keyCell, s.keyNumber, &position))
            file_unlock_held_record(handle, position, variant);
        else
            set_status(FILE_STATUS_NOT_FOUND);
        return finish(handle, keyCell, variant);
    }
    case VDF_OP_UNLOCK:
        release_pending(fileClass, variant);
        return finish(handle, keyCell, variant);
    default:
        break;
    }
    if (code == VDF_OP_CLOSE && handle) file_unlock_all_records(handle, variant);

    if (code == VDF_OP_OPEN && handle) {
        // The file is open by now (it may have been opened just above).
        set_status(FILE_STATUS_OK);
    } else {
        const DWORD executed =
            code == VDF_OP_RECORD_COUNT && system == FILE_MANAGER_BTRIEVE ? VDF_OP_STAT : op;
        const int status = file_execute(handle, executed, variant);
        if (code == VDF_OP_CLOSE && handle &&
            (handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) == FILE_SYSTEM_NONE)
            leave_open_list(handle); // the engine has let the file go, whatever the status
        if (status != FILE_STATUS_OK || !handle) return finish(handle, keyCell, variant);
    }

    const BYTE locking = handle->fileMode & FILE_MODE_LOCKING_MASK;
    if (code == VDF_OP_DELETE || code == VDF_OP_UPDATE) {
        const int status = s.status;
        if (locking != 0) {
            if (handle->heldKeyCount > 0) release_changed(handle, 0, code, system, variant);
            release_pending(fileClass, variant);
        } else {
            DWORD position = 0;
            if (key_list_search(handle, &handle->keyCell, s.keyNumber, &position))
                release_changed(handle, position, code, system, variant);
        }
        if (s.status == FILE_STATUS_OK) set_status(status);
    }

    handle->positionState = request.positionState;
    if (code == VDF_OP_RECORD_COUNT) {
        const DWORD count = record_word(system == FILE_MANAGER_BTRIEVE ? 6 : 0);
        value_set_int(&handle->keyCell, static_cast<LONG>(count));
        return finish(handle, keyCell, variant);
    }
    if (code == VDF_OP_CLOSE) {
        if (system == FILE_MANAGER_BTRIEVE) {
            mem_free(handle->engineBlock);
            handle->engineBlock = nullptr;
        }
        handle->fileFlags &= FILE_FLAGS_KEEP;
        leave_open_list(handle);
        return finish(handle, keyCell, variant);
    }

    if (request.switches & FILE_SWITCH_UNPACK) file_take_record_apart(handle, s.recordLength);
    file_key_to_text(handle, system);
    if (request.switches & FILE_SWITCH_COPY) value_copy(&handle->keyCell, &g_last_key_cell);

    const DWORD lockBits = op & VDF_LOCK_BITS;
    const bool keep = (lockBits & (VDF_LOCK_WAIT_KEEP | VDF_LOCK_KEEP)) != 0;
    if (system == FILE_MANAGER_BTRIEVE && lockBits) {
        s.recordLength =
            g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
        if (file_execute(handle, VDF_OP_POSITION, variant) != FILE_STATUS_OK)
            return finish(handle, keyCell, variant);
        const DWORD position = record_word(0);
        DWORD at = 0;
        if (keep) {
            if (key_list_find_by_number(handle, position, &at)) {
                set_status(FILE_STATUS_DUPLICATE);
                return finish(handle, keyCell, variant);
            }
            key_list_search(handle, &handle->keyCell, s.keyNumber, &at);
            key_list_insert(handle, &handle->keyCell, s.keyNumber, position, at);
            if (locking != 0) s.pendingLockFile[fileClass] = handle;
        } else if (!key_list_find_by_number(handle, position, &at)) {
            file_unlock_buffer_record(handle, variant);
        }
    } else if (system == FILE_MANAGER_VDF && keep) {
        if (locking != 0) s.pendingLockFile[fileClass] = handle;
        if (file_execute(handle, VDF_OP_POSITION, variant) != FILE_STATUS_OK)
            return finish(handle, keyCell, variant);
        DWORD at = 0;
        if (!key_list_search(handle, &handle->keyCell, s.keyNumber, &at))
            key_list_insert(handle, &handle->keyCell, s.keyNumber, record_word(0), at);
    }
    return finish(handle, keyCell, variant);
}
