// The built-ins on a user file of mock flag 32, an ODBC table: get a row into the file's nouns, save the
// nouns as a new or changed row, delete the row the last get delivered, and close the file's connection.
// They report through the file-status cells: 0 done, 1 no such row, 16 refused or failed (with a message).
//
// The get verb's condition is SQL of the program's developer, put in parentheses after WHERE; it must be one
// expression (a ";" outside quotes refuses it). Table and column names go into statements quoted as the data
// source quotes identifiers; values the verbs write go as parameters.
#pragma once

struct FileHandle;
struct ValueCell;

// Reference 2 next, 3 previous, 4 first, 5 last, any other the current row again. The file's key-number noun
// chooses the sort column: k sorts by column |k|, descending when k < 0.
int verb_odbc_get(ValueCell* reference, ValueCell* condition, FileHandle* file);
// Reference 0 appends a row, 1 changes the row the last get delivered (the first row before any get).
int verb_odbc_save(ValueCell* reference, FileHandle* file);
// Deletes the row the last get delivered and delivers the row after it.
int verb_odbc_delete(ValueCell* reference, FileHandle* file);
int verb_odbc_close(FileHandle* file);
