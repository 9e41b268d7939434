// The file layer: every record operation of a user file goes through `file_manager_operation`,
// which opens the file on first use, builds the typed record from the file's nouns and takes it
// apart again, turns lock variants into lock bits, keeps the keys of the records the file holds
// locked, remembers where the file stands, and reports the outcome as a file status, a status text
// and, where the file asks for it, runtime error 5. `file_execute` carries one operation to the
// file system of the call's class: the system's own record engine or the keyed-file interface.
//
// One thread. All state below is process-wide and shared with the interpreter.
#pragma once

#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/values/value_cell.h"
#include "platform/base/types.h"

// Outcomes of record operations, as the runtime sees them.
enum FileStatus : int {
    FILE_STATUS_OK = 0,
    FILE_STATUS_NOT_FOUND = 1,
    FILE_STATUS_DUPLICATE = 2,
    FILE_STATUS_CONFLICT = 3,
    FILE_STATUS_FILE_LOCKED = 4,
    FILE_STATUS_QUEUE_EMPTY = 5,
    FILE_STATUS_QUEUE_LOCKED = 6,
    FILE_STATUS_PREPARE_TO_STOP = 7,
    FILE_STATUS_NO_SUCH_FILE = 8,
    FILE_STATUS_REFERENCE_TOO_LONG = 9,
    FILE_STATUS_MORE_NOUNS = 10,
    FILE_STATUS_FEWER_NOUNS = 11,
    FILE_STATUS_NO_SUCH_QUEUE = 12,
    FILE_STATUS_NO_RESPONSE = 13,
    FILE_STATUS_DISC_FULL = 14,
    FILE_STATUS_TRANSMISSION_ERROR = 15,
    FILE_STATUS_INTERNAL_ERROR = 16,
    FILE_STATUS_UNKNOWN_ECHO = 17,
};
constexpr int FILE_STATUS_COUNT = 18;

// Variant flags of a file-manager call.
constexpr BYTE FILE_VARIANT_EXTERNAL = 0x01;        // external class (else internal)
constexpr BYTE FILE_VARIANT_STATUS_ONLY = 0x02;     // report by status only, never a runtime error
constexpr BYTE FILE_VARIANT_WAIT = 0x04;            // wait for a locked record (lock bit 0x800)
constexpr BYTE FILE_VARIANT_NO_WAIT = 0x08;         // do not wait (lock bit 0x1000)
constexpr BYTE FILE_VARIANT_NOT_FOUND_ERROR = 0x10; // "record not found" counts as an error
constexpr BYTE FILE_VARIANT_LOCK_WAIT = 0x20;       // lock and keep the record, waiting (0x200)
constexpr BYTE FILE_VARIANT_LOCK_NO_WAIT = 0x40;    // lock and keep the record, not waiting (0x400)

// Operations that the file layer carries out itself, beside the engine's (FileOp).
constexpr DWORD FILE_OP_UNLOCK_HELD_KEY = 22; // unlock the held record of the key
constexpr DWORD FILE_OP_UNLOCK_FILE = 23;     // unlock every held record of the file
constexpr DWORD FILE_OP_UNLOCK_CLASS = 24;    // unlock every held record of the class's files

// Classes of user files.
constexpr int FILE_CLASS_INTERNAL = 0;
constexpr int FILE_CLASS_EXTERNAL = 1;

// Where a file stands (`positionState`).
constexpr BYTE FILE_POSITION_NOWHERE = 0;
constexpr BYTE FILE_POSITION_BEFORE_FIRST = 1;
constexpr BYTE FILE_POSITION_BEFORE_KEY = 2;
constexpr BYTE FILE_POSITION_ON_KEY = 3;
constexpr BYTE FILE_POSITION_AFTER_LAST = 4;

// Bits 0-3 of `fileMode`: 0 no automatic locking, failures only set the status; 1 automatic
// locking that waits; other values automatic locking that does not wait. Bit 4: keys of own-format
// files are not lengthened to `minimumKeyLength`.
constexpr BYTE FILE_MODE_LOCKING_MASK = 0x0F;
constexpr BYTE FILE_MODE_NO_KEY_LENGTHENING = 0x10;

// Tags and lengths of the fields of a typed record.
constexpr BYTE FILE_TAG_TEXT = 0;
constexpr BYTE FILE_TAG_NUMBER = 1;
constexpr BYTE FILE_TAG_BINARY = 4;

// Size of the position block of a keyed-file call, and of the key buffer of calls without a file.
constexpr DWORD FILE_POSITION_BLOCK_SIZE = 128;
constexpr DWORD FILE_KEY_BUFFER_SIZE = 255;

// The engine block of a file open through the keyed-file interface: the interface's position block, then the
// key the interface gave with the record a call last stood the file on, whole (up to its last nonzero byte;
// the key cell keeps it only up to its first zero byte), and the index it stood on it by. `lastKeyLength` is
// 0 while no call stands the file on a record.
struct KeyedFileBlock {
    BYTE positionBlock[FILE_POSITION_BLOCK_SIZE];
    BYTE lastKey[FILE_KEY_BUFFER_SIZE];
    BYTE lastKeyLength;
    BYTE lastKeyNumber;
};

// The whole key by which a call through the keyed-file interface last stood `handle`'s file on a record
// through index `keyNumber`; false when no call did, or through another index.
bool keyed_file_current_key(const FileHandle* handle, DWORD keyNumber, std::string* key);

struct FileLayerState {
    // Record length of the current operation in the shared record buffer (in and out; only 16 bits
    // survive a keyed-file call), and its key number.
    DWORD recordLength = 0;
    BYTE keyNumber = 0;
    // The FileStatus of the last operation, and the status of the file system itself.
    int status = 0;
    int rawStatus = 0;
    // Counts every file-manager call, 0 to 255.
    BYTE operationCounter = 0;
    // Per class: the file whose records were last locked automatically, and whether the class
    // has been used since the files were last closed.
    FileHandle* pendingLockFile[2] = {nullptr, nullptr};
    BYTE classUsed[2] = {0, 0};
    // User files opened through the file manager, in opening order.
    std::vector<FileHandle*> openFiles;
    // Position block and key buffer of keyed-file calls without a file.
    BYTE positionBlock[FILE_POSITION_BLOCK_SIZE] = {};
    BYTE keyBuffer[FILE_KEY_BUFFER_SIZE] = {};
    // The cell that receives a copy of a file's key after the operations that ask for it: the key of
    // the record read last.
    ValueCell lastKeyCell = {};
};

FileLayerState& file_layer_state();

// Whether a short name names a file in its class folder: not empty, not "..", and without a path
// separator, ":" or a zero byte.
bool file_short_name_is_plain(const std::string& name);

// The file system that serves a class (FILE_MANAGER_VDF, FILE_MANAGER_BTRIEVE or 0 for none).
BYTE file_class_system(int fileClass);

// Switches of a file-manager call: what it does with the key, the record and the field nouns.
constexpr BYTE FILE_SWITCH_KEY = 0x01;    // the key cell becomes the file's key (prepared)
constexpr BYTE FILE_SWITCH_RECORD = 0x02; // the record is built from the field cells
constexpr BYTE FILE_SWITCH_COPY = 0x04;   // the file's key is copied into the last-key cell
constexpr BYTE FILE_SWITCH_UNPACK = 0x08; // the record read is taken apart into the field cells

// What one file-manager call is asked to do.
struct FileRequest {
    DWORD op;           // FileOp word: the operation code and any lock bits
    BYTE switches;      // FILE_SWITCH_... bits
    BYTE positionState; // where the file stands after success
    BYTE variant;       // FILE_VARIANT_... flags, the class bit included
};

// One record operation of `handle` (nullptr for the calls that concern a whole class) with the key
// in `keyCell`. The outcome is left in the process-wide status; the result is that status.
int file_manager_operation(FileHandle* handle, ValueCell* keyCell, const FileRequest& request);
inline int file_operation(FileHandle* handle, ValueCell* keyCell, const FileRequest& request) {
    return file_manager_operation(handle, keyCell, request);
}

// Positioned operations: from the first record, from the last, and one step forward or backward
// from where the file stands.
int file_operation_from_first(FileHandle* handle, ValueCell* keyCell, const FileRequest& request);
int file_operation_from_last(FileHandle* handle, ValueCell* keyCell, const FileRequest& request);
int file_operation_forward(FileHandle* handle, ValueCell* keyCell, const FileRequest& request);
int file_operation_backward(FileHandle* handle, ValueCell* keyCell, const FileRequest& request);

// One operation on the class's file system with the shared record buffer, record length and key
// number. Sets the status and the raw status and returns the status.
int file_execute(FileHandle* handle, DWORD op, BYTE variant);

// The held-key list of a file, sorted by index number and then key value.
int key_list_find_by_number(FileHandle* handle, DWORD address, DWORD* position);
int key_list_search(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD* position);
void key_list_insert(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD address, DWORD position);
void key_list_remove(FileHandle* handle, DWORD position);

// Unlocks the record whose address or position stands in the first four bytes of the record
// buffer (little-endian).
int file_unlock_buffer_record(FileHandle* handle, BYTE variant);
// Removes held entry `position` and unlocks its record.
int file_unlock_held_record(FileHandle* handle, DWORD position, BYTE variant);
// Unlocks every held record of the file, the last first; the status of the first failure, else 0.
int file_unlock_all_records(FileHandle* handle, BYTE variant);
// The same for every open file of the class's file system.
int class_unlock_all_records(BYTE variant);
// Closes the files of the open list, the last first.
void file_close_every_open();
// Releases every lock and closes every user file (end of a run, shutdown, a change of file path).
void close_all_files();

// Reports the status of the last operation: by the file-status cells, or by runtime error 5 for
// files that ask for it.
void file_report_status(FileHandle* handle, ValueCell* keyCell, BYTE variant);
// The file-status text and number cells take the current status.
void file_status_text();

// The same entry points under the names the built-in table and the older callers use.
inline void file_report_status_c(FileHandle* handle, ValueCell* keyCell, BYTE variant) {
    file_report_status(handle, keyCell, variant);
}
inline void file_status_text_c() {
    file_status_text();
}
inline int file_execute_c(FileHandle* handle, DWORD op, BYTE variant) {
    return file_execute(handle, op, variant);
}
inline int file_unlock_all_records_c(FileHandle* handle, BYTE variant) {
    return file_unlock_all_records(handle, variant);
}
inline int class_unlock_all_records_c(BYTE variant) {
    return class_unlock_all_records(variant);
}
inline int file_unlock_held_record_c(FileHandle* handle, DWORD position, BYTE variant) {
    return file_unlock_held_record(handle, position, variant);
}
inline int file_unlock_buffer_record_c(FileHandle* handle, BYTE variant) {
    return file_unlock_buffer_record(handle, variant);
}
inline void key_list_insert_c(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD address,
                              DWORD position) {
    key_list_insert(handle, key, indexNumber, address, position);
}
inline int key_list_find_by_number_c(FileHandle* handle, DWORD address, DWORD* position) {
    return key_list_find_by_number(handle, address, position);
}
inline int key_list_search_c(FileHandle* handle, ValueCell* key, DWORD indexNumber, DWORD* position) {
    return key_list_search(handle, key, indexNumber, position);
}
inline void key_list_remove_c(FileHandle* handle, DWORD position) {
    key_list_remove(handle, position);
}
// Built-in verb: closes every user file. Returns 0.
inline int close_all_files_c() {
    close_all_files();
    return 0;
}
