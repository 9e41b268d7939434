// The sequential file verbs: plain files of the operating system beside the record files. One input file and
// one output file are open at a time, read and written as byte streams that the serial line's terminator
// characters split; besides them, whole files are read and written and files are copied, renamed, deleted and
// tested, and folders made and removed.
//
// Nothing here raises a runtime error: every verb leaves its outcome as a status of the file-system class in
// the error nouns (0 "OK", 2 "FILE NOT FOUND", 9 "INVALID HANDLE", -1 "END OF FILE", or for folders the
// system's own error code), and verbs test those nouns afterwards. File names are the texts of the cells, up
// to a NUL, taken as the program's Windows-style paths.
#pragma once

#include "core/values/value_cell.h"

// Statuses of the sequential file verbs.
constexpr int SEQUENTIAL_OK = 0;
constexpr int SEQUENTIAL_NOT_FOUND = 2;
constexpr int SEQUENTIAL_INVALID_HANDLE = 9;
constexpr int SEQUENTIAL_END_OF_FILE = -1;

// The two open files, -1 when closed.
struct SequentialFiles {
    int input = -1;
    int output = -1;
};

SequentialFiles& sequential_files();

// Leaves a status of the file-system class in the error nouns; returns 0.
int sequential_status(int status);

// (name): opens the input file for reading; 9 while one is open (it stays open).
int verb_open_input_file(ValueCell* name);
// (name): opens the output file for appending, created when missing; 9 while one is open.
int verb_open_output_file(ValueCell* name);
// (name): the same, and the file is emptied.
int verb_create_output_file(ValueCell* name);
// Close the input or output file: 0, or 9 when none was open or closing failed.
int verb_close_input_file();
int verb_close_output_file();

// (result): the input file's next text: up to 2048 bytes, the end of the file, a NUL or the receive
// terminator (when it is on), the last two consumed and not kept. Read as ANSI and kept as OEM unless the
// registry says otherwise. -1 when nothing at all was left; `length_cell` gets the text's length.
int verb_read_file(ValueCell* result);
// (count, result): the same with at most `count` bytes (2048 when not positive).
int verb_read_file_counted(ValueCell* count, ValueCell* result);
// (value): the value's text, then the send terminator when it is on, written as ANSI to the output file.
int verb_write_file(ValueCell* value);
// (format width.decimals, value): the value cut or padded to the width, or a number formatted, then as above.
int verb_write_file_formatted(ValueCell* format, ValueCell* value);

// (text "source destination"): copies the file's contents; 2 when either cannot be opened, the text names no
// second file, or both name the same file; 9 when reading, writing or closing fails.
int verb_copy_file(ValueCell* names);
// (text "old new"): renames the file; 0 or 2.
int verb_rename_file(ValueCell* names);
int verb_delete_file(ValueCell* name);
// 0 when the file exists, else 2.
int verb_file_exists(ValueCell* name);
// (name, mode): makes the folder (mode 0) or removes it (mode 1); 0 or the system's error code.
int verb_make_directory(ValueCell* name, ValueCell* mode);
// (name, result): the whole file as binary data, `length_cell` its size; 2 when it cannot be read whole (the
// result is then empty binary data), 9 when closing fails.
int verb_read_entire_file(ValueCell* name, ValueCell* result);
// (name, value): the value's bytes as the whole file; 2 when it cannot be written whole, 9 when closing
// fails.
int verb_write_entire_file(ValueCell* name, ValueCell* value);
// Status 0.
int verb_reset_file_status();
// A box that says the verb is not needed.
int verb_get_ipc_status();
