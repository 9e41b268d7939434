// The built-ins on a user file of mock flag 32, an ODBC table: get a row into the file's nouns, save the
// nouns as a new or changed row, delete the current row, and close the file's connection.
// They report through the file-status cells: 0 done, 1 no such row, 16 refused or failed (with a message).
//
// The get verb's condition is SQL of the program's developer, put in parentheses after WHERE; it must be one
// expression, and a statement that may hold a second one is refused (statement_guard.h). Table and column
// names go into statements quoted as the data source quotes identifiers; values the verbs write go as
// parameters.
//
// Save with reference 1 and delete act only on the current row, which the connection knows by its values: the
// row the last successful get delivered (a get that finds no row, status 1, keeps it), the row a save with
// reference 1 wrote, or the row a delete moved to. Before any get, after a get that failed and after the
// delete of the table's last row there is none, and they are refused with status 16; so is a row whose values
// match several rows of the table.
#pragma once

struct FileHandle;
struct ValueCell;

// Reference 2 next, 3 previous, 4 first, 5 last, any other the current row again. The file's key-number noun
// chooses the sort column: k sorts by column |k|, descending when k < 0.
int verb_odbc_get(ValueCell* reference, ValueCell* condition, FileHandle* file);
// Reference 0 appends a row and leaves the current row as it was; 1 changes the current row, which stays
// current with the values written.
int verb_odbc_save(ValueCell* reference, FileHandle* file);
// Deletes the current row; the row after it in the whole table (no condition, in the order of the table's key
// columns) becomes current and fills the nouns, and the current-row number stays. After the table's last row
// the nouns keep the deleted row's values and no row is current.
int verb_odbc_delete(ValueCell* reference, FileHandle* file);
int verb_odbc_close(FileHandle* file);
