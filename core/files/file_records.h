// The parts of a file-manager call that turn values into a key and a record and back: key
// preparation, building the typed record from the field cells, and taking a record apart.
#pragma once

#include "core/files/file_handle.h"
#include "core/values/value_cell.h"

// The index number a file's key-number cell names.
BYTE file_key_number(const FileHandle* handle);

// Makes `key` the file's key for an operation of file system `system`. 0, or 16 for a binary key.
int file_prepare_key(FileHandle* handle, ValueCell* key, BYTE system);

// Builds the typed record of the file's field cells in the record buffer and sets the record
// length. 0; 16 for a binary field of a keyed-interface file; 9 when the record would not fit.
int file_build_record(FileHandle* handle, BYTE system);

// Takes the record of `length` bytes in the record buffer apart into the file's field cells.
void file_take_record_apart(FileHandle* handle, DWORD length);

// The key cell as a text up to its first zero byte (a number key stays a number).
void file_key_to_text(FileHandle* handle, BYTE system);
