// The built-ins on a user file of mock flag 32, an ODBC table: get a row into the file's nouns, save the
// nouns as a new or changed row, delete the row the last get delivered, and close the file's connection.
// They report through the file-status cells: 0 done, 1 no such row, 16 refused or failed (with a message).
//
// The get verb's condition is SQL of the program's developer, put in parentheses after WHERE; it must be one
// expression, and a statement that may hold a second one is refused (statement_guard.h). Table and column
// names go into statements quoted as the data source quotes identifiers; values the verbs write go as
// parameters.
//
// Save with reference 1 and delete act only on the row the last successful get delivered: before any get,
// after a get that failed and after a save or delete they are refused with status 16.
#pragma once

struct FileHandle;
struct ValueCell;

// Reference 2 next, 3 previous, 4 first, 5 last, any other the current row again. The file's key-number noun
// chooses the sort column: k sorts by column |k|, descending when k < 0.
int verb_odbc_get(ValueCell* reference, ValueCell* condition, FileHandle* file);
// Reference 0 appends a row, 1 changes the row the last get delivered.
int verb_odbc_save(ValueCell* reference, FileHandle* file);
// Deletes the row the last get delivered; the nouns then show the row after it.
int verb_odbc_delete(ValueCell* reference, FileHandle* file);
int verb_odbc_close(FileHandle* file);
