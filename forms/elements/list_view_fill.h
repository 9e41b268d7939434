// Filling a list view of the running form page by page from a user file: the fill opens the file anew
// with a handle of its own, lists up to 100 records a page, and keeps what it needs for the next page in a
// fill record of the form's run and the list view. A form's fill records, with their files and cells, are
// closed when its dialog goes.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

class CFormDialog;
struct ListViewFill;
struct ValueCell;

// Rows a fill lists at a time.
constexpr int LIST_VIEW_FILL_PAGE = 100;
// File statuses of a fill whose file cannot be listed.
constexpr int FILL_STATUS_NO_ITEM = 18;
constexpr int FILL_STATUS_NOT_A_FILE = 19;
constexpr int FILL_STATUS_NO_DEFINITION = 20;
constexpr int FILL_STATUS_BAD_LOCKING = 21;
// A column specification entry below field 1.
constexpr int FILL_STATUS_BAD_FIELD = 16;

int verb_listview_fill_from_file(ElementRecord* element, ValueCell* file, ValueCell* keyNumber,
                                 ValueCell* fileClass, ValueCell* startKey, ValueCell* columns);
int verb_listview_fill_more(ElementRecord* element, ValueCell* count);

// Appends up to `maximum` rows to the list view from where the fill's file stands, one row per record.
void ListViewFillRows(ListViewFill& fill, HWND listView, int maximum);
