// The keyed search by operator: which record operation an operator text asks for, and whether the
// search counts as true for the file status it ended with.
#pragma once

#include "core/values/value_cell.h"

struct FileHandle;

// Record operation codes of the searches.
enum FileSearchOperation {
    FILE_SEARCH_NONE = 0,
    FILE_SEARCH_GET_EQUAL = 3,
    FILE_SEARCH_GET_GREATER = 4,
    FILE_SEARCH_GET_LESS = 7,
};

// The operation of an operator text, from its first two bytes: "<" get-less-than, "=", "^" and
// "<>" get-equal, ">" get-greater (each of "<", "=" and ">" alone or followed by a blank). Any
// other operator (such as "<=") gives FILE_SEARCH_NONE: no search is made and the test is false.
int file_search_operation(const ValueCell* op);

// The truth value of a search that ended with file status `status`: for "=" a record was found
// (status 0); for "<", ">", "^" and "<>" the status is not 0.
int file_search_result(const ValueCell* op, int status);

// (key, operator, user file): the search itself. The file's own key is kept; the result is the
// truth value of the search, 0 for an operator that makes no search.
int file_search_by_operator(ValueCell* key, ValueCell* op, FileHandle* file);
