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

// Where the file stands after a failure, the report, the operation counter.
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

// The length of the record buffer (0 without one).
DWORD record_buffer_length() {
    return g_runtime_config.record_buffer ? static_cast<DWORD>(g_runtime_config.record_size) : 0;
}

void free_engine_block(FileHandle* handle) {
    mem_free(handle->engineBlock);
    handle->engineBlock = nullptr;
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

// The first operation of a file opens it (or, for a create, makes it).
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
            s.recordLength = record_buffer_length();
            s.keyNumber = 0;
        } else {
            if (g_runtime_config.record_buffer && g_runtime_config.record_size > 0)
                g_runtime_config.record_buffer[0] = 0;
            s.recordLength = 0;
            s.keyNumber = handle->openMode;
            handle->engineBlock = mem_alloc(sizeof(KeyedFileBlock));
            std::memset(handle->engineBlock, 0, sizeof(KeyedFileBlock));
        }
    }
    DWORD op = VDF_OP_OPEN;
    if (create) op = VDF_OP_CREATE | ((handle->fileMode & FILE_MODE_LOCKING_MASK) == 1 ? VDF_WAIT : 0);
    const int status = file_execute(handle, op, variant);
    value_set_empty_text(&handle->keyCell);
    if (status != FILE_STATUS_OK || create) {
        if (system == FILE_MANAGER_BTRIEVE && !create) free_engine_block(handle);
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
    const DWORD size = record_buffer_length();
    return size >= at + 4 ? read_le32(g_runtime_config.record_buffer + at) : 0;
}

// One operation as the file manager carries it out.
struct Operation {
    FileHandle* handle; // nullptr for the calls that concern a whole class
    ValueCell* keyCell;
    const FileRequest& request;
    DWORD op; // the request's, with the lock bits settled
    BYTE variant;
    int fileClass;
    BYTE system;
    DWORD code; // the operation without its lock bits
};

// A file's first operation opens it (a create makes it, and that is all the operation does). False when the
// operation ends here.
bool open_for_operation(const Operation& o) {
    if ((o.handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) == FILE_SYSTEM_NONE)
        return open_on_first_use(o.handle, o.code, o.system, o.variant) == FILE_STATUS_OK &&
               o.code != VDF_OP_CREATE;
    if (o.code == VDF_OP_CREATE) {
        // The key cell of an open file holds a key, not the file's path: nothing to create.
        set_status(FILE_STATUS_INTERNAL_ERROR);
        return false;
    }
    return true;
}

// The lock bits of the operation: those the variant asks for, or else the automatic locking of the file's
// class. False when the operation ends here.
bool settle_lock_bits(Operation& o) {
    DWORD lockBits = lock_bits_of_variant(o.variant);
    const BYTE locking = o.handle->fileMode & FILE_MODE_LOCKING_MASK;
    const BYTE classLocking = o.fileClass == FILE_CLASS_EXTERNAL ? g_runtime_config.external_record_locking
                                                                 : g_runtime_config.internal_record_locking;
    if (!lockBits) {
        // Automatic locking: a get of a file that asks for it keeps the record it reads, and
        // every other call of the class (any file) lets the pending locks go first.
        if (locking != 0 && classLocking && o.code >= VDF_OP_GET_EQUAL && o.code <= VDF_OP_GET_FIRST)
            lockBits = locking == 1 ? VDF_LOCK_WAIT_KEEP : VDF_LOCK_KEEP;
        if (o.code != VDF_OP_DELETE && o.code != VDF_OP_UPDATE) {
            if (release_pending(o.fileClass, o.variant) != FILE_STATUS_OK || o.code == VDF_OP_UNLOCK)
                return false;
        }
    }
    o.op |= lockBits;
    return true;
}

// The key and the record the engine gets, as the switches ask. False when the operation ends here.
bool prepare_key_and_record(const Operation& o) {
    FileLayerState& s = file_layer_state();
    s.keyNumber = file_key_number(o.handle);
    if ((o.request.switches & FILE_SWITCH_KEY) &&
        set_status(file_prepare_key(o.handle, o.keyCell, o.system)) != FILE_STATUS_OK)
        return false;
    if (o.request.switches & FILE_SWITCH_RECORD)
        return set_status(file_build_record(o.handle, o.system)) == FILE_STATUS_OK;
    s.recordLength = record_buffer_length();
    return true;
}

// The unlock operations: of the class, of the file, of one held key, of the class's pending locks. True when
// the operation is one of them (it is done then).
bool run_unlock_operation(const Operation& o) {
    FileLayerState& s = file_layer_state();
    switch (o.code) {
    case FILE_OP_UNLOCK_CLASS:
        class_unlock_all_records(o.variant);
        return true;
    case FILE_OP_UNLOCK_FILE:
        if (!o.handle)
            set_status(FILE_STATUS_INTERNAL_ERROR);
        else
            file_unlock_all_records(o.handle, o.variant);
        return true;
    case FILE_OP_UNLOCK_HELD_KEY: {
        DWORD position = 0;
        if (!o.handle)
            set_status(FILE_STATUS_INTERNAL_ERROR);
        else if (key_list_search(o.handle, &o.handle->keyCell, s.keyNumber, &position))
            file_unlock_held_record(o.handle, position, o.variant);
        else
            set_status(FILE_STATUS_NOT_FOUND);
        return true;
    }
    case VDF_OP_UNLOCK:
        release_pending(o.fileClass, o.variant);
        return true;
    default:
        return false;
    }
}

// The engine's part: a close lets the file's held records go first; an open has been done already. False
// when the operation ends here (it failed, or it concerns no one file).
bool execute_operation(const Operation& o) {
    FileHandle* handle = o.handle;
    if (o.code == VDF_OP_CLOSE && handle) file_unlock_all_records(handle, o.variant);
    if (o.code == VDF_OP_OPEN && handle) {
        // The file is open by now (it may have been opened for this operation).
        set_status(FILE_STATUS_OK);
        return true;
    }
    const DWORD executed =
        o.code == VDF_OP_RECORD_COUNT && o.system == FILE_MANAGER_BTRIEVE ? VDF_OP_STAT : o.op;
    const int status = file_execute(handle, executed, o.variant);
    if (o.code == VDF_OP_CLOSE && handle && (handle->fileFlags & FILE_FLAGS_SYSTEM_MASK) == FILE_SYSTEM_NONE)
        leave_open_list(handle); // the engine has let the file go, whatever the status
    return status == FILE_STATUS_OK && handle;
}

// After a delete or an update the record's lock goes, and with automatic locking the class's pending locks
// too; the status stays the operation's unless a release failed.
void release_after_change(const Operation& o, BYTE locking) {
    FileLayerState& s = file_layer_state();
    const int status = s.status;
    if (locking != 0) {
        if (o.handle->heldKeyCount > 0) release_changed(o.handle, 0, o.code, o.system, o.variant);
        release_pending(o.fileClass, o.variant);
    } else {
        DWORD position = 0;
        if (key_list_search(o.handle, &o.handle->keyCell, s.keyNumber, &position))
            release_changed(o.handle, position, o.code, o.system, o.variant);
    }
    if (s.status == FILE_STATUS_OK) set_status(status);
}

// The record count goes into the key cell.
void answer_record_count(const Operation& o) {
    const DWORD count = record_word(o.system == FILE_MANAGER_BTRIEVE ? 6 : 0);
    value_set_int(&o.handle->keyCell, static_cast<LONG>(count));
}

void forget_closed_file(const Operation& o) {
    if (o.system == FILE_MANAGER_BTRIEVE) free_engine_block(o.handle);
    o.handle->fileFlags &= FILE_FLAGS_KEEP;
    leave_open_list(o.handle);
}

// The record read: taken apart into the file's fields and its key into the key cell as text, as the switches
// ask.
void take_record(const Operation& o) {
    if (o.request.switches & FILE_SWITCH_UNPACK)
        file_take_record_apart(o.handle, file_layer_state().recordLength);
    file_key_to_text(o.handle, o.system);
    if (o.request.switches & FILE_SWITCH_COPY)
        value_copy(&o.handle->keyCell, &file_layer_state().lastKeyCell);
}

// A record read with a lock kept goes into the file's list of held keys, and with automatic locking the file
// becomes the class's pending-lock file; a record the engine locked without keeping it, and that the list
// does not hold, is let go again.
void hold_record_lock(const Operation& o, BYTE locking) {
    FileLayerState& s = file_layer_state();
    FileHandle* handle = o.handle;
    const DWORD lockBits = o.op & VDF_LOCK_BITS;
    const bool keep = (lockBits & (VDF_LOCK_WAIT_KEEP | VDF_LOCK_KEEP)) != 0;
    if (o.system == FILE_MANAGER_BTRIEVE && lockBits) {
        s.recordLength = record_buffer_length();
        if (file_execute(handle, VDF_OP_POSITION, o.variant) != FILE_STATUS_OK) return;
        const DWORD position = record_word(0);
        DWORD at = 0;
        if (keep) {
            if (key_list_find_by_number(handle, position, &at)) {
                set_status(FILE_STATUS_DUPLICATE);
                return;
            }
            key_list_search(handle, &handle->keyCell, s.keyNumber, &at);
            key_list_insert(handle, &handle->keyCell, s.keyNumber, position, at);
            if (locking != 0) s.pendingLockFile[o.fileClass] = handle;
        } else if (!key_list_find_by_number(handle, position, &at)) {
            file_unlock_buffer_record(handle, o.variant);
        }
    } else if (o.system == FILE_MANAGER_VDF && keep) {
        if (locking != 0) s.pendingLockFile[o.fileClass] = handle;
        if (file_execute(handle, VDF_OP_POSITION, o.variant) != FILE_STATUS_OK) return;
        DWORD at = 0;
        if (!key_list_search(handle, &handle->keyCell, s.keyNumber, &at))
            key_list_insert(handle, &handle->keyCell, s.keyNumber, record_word(0), at);
    }
}

// The operation up to its report: each step may end it early.
void run_operation(Operation& o) {
    if (o.system != FILE_MANAGER_VDF && o.system != FILE_MANAGER_BTRIEVE) return;
    if (o.handle && (!open_for_operation(o) || !settle_lock_bits(o) || !prepare_key_and_record(o))) return;
    if (run_unlock_operation(o) || !execute_operation(o)) return;
    const BYTE locking = o.handle->fileMode & FILE_MODE_LOCKING_MASK;
    if (o.code == VDF_OP_DELETE || o.code == VDF_OP_UPDATE) release_after_change(o, locking);
    o.handle->positionState = o.request.positionState;
    if (o.code == VDF_OP_RECORD_COUNT) {
        answer_record_count(o);
    } else if (o.code == VDF_OP_CLOSE) {
        forget_closed_file(o);
    } else {
        take_record(o);
        hold_record_lock(o, locking);
    }
}

} // namespace

bool file_short_name_is_plain(const std::string& name) {
    if (name.empty() || name == "..") return false;
    for (char c : name)
        if (is_separator(c) || c == ':' || c == '\0') return false;
    return true;
}

int file_manager_operation(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    const int fileClass = request.variant & FILE_VARIANT_EXTERNAL;
    file_layer_state().classUsed[fileClass] = 1;
    const BYTE system = file_class_system(fileClass);
    const DWORD code = request.op & VDF_OP_CODE_MASK;
    Operation o{handle, keyCell, request, request.op, request.variant, fileClass, system, code};
    run_operation(o);
    return finish(handle, keyCell, request.variant);
}
