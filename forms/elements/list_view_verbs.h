// The built-ins that fill and read the list views of the running form: cell texts, rows, columns,
// selections, row data, and the fill from a user file page by page (list_view_fill.h). Rows and columns
// count from 1.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

struct ValueCell;

int verb_listview_put_text(ElementRecord* element, ValueCell* text, ValueCell* row, ValueCell* column);
int verb_listview_insert_row(ElementRecord* element, ValueCell* position, ValueCell* text);
int verb_listview_delete_row(ElementRecord* element, ValueCell* row);
int verb_listview_clear(ElementRecord* element);
int verb_listview_count(ElementRecord* element, ValueCell* result);
int verb_listview_set_column(ElementRecord* element, ValueCell* column, ValueCell* heading,
                             ValueCell* alignment, ValueCell* width);
int verb_listview_select(ElementRecord* element, ValueCell* row);
int verb_listview_get_selection(ElementRecord* element, ValueCell* result);
int verb_listview_show_row(ElementRecord* element, ValueCell* row);
int verb_listview_find(ElementRecord* element, ValueCell* text, ValueCell* result);
int verb_listview_get_text(ElementRecord* element, ValueCell* row, ValueCell* column, ValueCell* result);
int verb_listview_set_item_data(ElementRecord* element, ValueCell* row, ValueCell* value);
int verb_listview_get_item_data(ElementRecord* element, ValueCell* row, ValueCell* result);

// Rows of a list view control: their number, a new row with a first-column text at an index, and a cell
// text written or read.
int list_view_row_count(HWND control);
int list_view_insert_row(HWND control, int index, const std::string& ansiText);
void list_view_set_cell(HWND control, int row, int column, const std::string& ansiText);
std::string list_view_cell(HWND control, int row, int column);
