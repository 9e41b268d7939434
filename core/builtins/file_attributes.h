// The file-attribute built-ins: facts of a record file, a keyed file or any file read by name,
// and the names of a user file item in the program's vocab. Texts of the vocab stay in the OEM
// code page they are kept in.
#pragma once

#include "core/values/value_cell.h"

// Selectors of the file-attribute built-ins.
constexpr int FILE_ATTRIBUTE_RECORD_COUNT = 1;
constexpr int FILE_ATTRIBUTE_INDEX_COUNT = 2;
constexpr int FILE_ATTRIBUTE_UNIT_SIZE = 3;
constexpr int FILE_ATTRIBUTE_SHORT_NAME = 51;
constexpr int FILE_ATTRIBUTE_SQL_TABLE = 52;
constexpr int FILE_ATTRIBUTE_SQL_DSN_FILE = 53;
constexpr int FILE_ATTRIBUTE_KEYED_RECORD_COUNT = 101;
constexpr int FILE_ATTRIBUTE_KEYED_KEY_COUNT = 102;
constexpr int FILE_ATTRIBUTE_KEYED_PAGE_SIZE = 103;
constexpr int FILE_ATTRIBUTE_SIZE = 201;
constexpr int FILE_ATTRIBUTE_TIME = 202;

// (selector, file name, result): the result takes the attribute of the named file, a number or a
// text; selectors it does not know give an empty text.
int verb_get_file_attributes(ValueCell* selector, ValueCell* name, ValueCell* result);

// (selector, item name, new value): changes the short name (51, cut to 16 characters), the SQL
// table name (52) or the SQL DSN file name (53, both only for ODBC tables) of a user file item and
// rewrites its vocab record. Other selectors change nothing.
int verb_set_file_attributes(ValueCell* selector, ValueCell* itemName, ValueCell* value);
