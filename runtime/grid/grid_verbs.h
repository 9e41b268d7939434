// The grid verbs: they shape and fill the grid of the running form (RuntimeServices::formGrid), and do
// nothing when no form with a grid runs. Rows and columns count from 1 in the verbs, 0 naming the heading;
// the grid element argument is accepted and not read. Texts go into the grid in the window's code page and
// come back out in the vocab's.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/grid/grid_cell.h"

struct ElementRecord;
class CFormGrid;

// The grid of the running form, or null.
CFormGrid* running_form_grid();
// 1 when -1 <= row < rows and -1 <= column < columns (0-based, -1 the heading); otherwise the runtime
// error box of the first failing check (52104 row too small, 52106 row too large, 52105 column too small,
// 52107 column too large) and 0.
int GridCheckCell(int row, int column);
// Applies the grid's attributes to a cell just read at (column, row).
void GridApplyAttributes(int column, int row, GridCell* cell);
// Writes a cell text (1-based row and column) with a display style: the common body of the three put-text
// verbs. A binary value is refused with 52103.
int GridPutCellText(ValueCell* row, ValueCell* column, ValueCell* value, int style);

int verb_grid_set_rows(ElementRecord* grid, ValueCell* count);
int verb_grid_set_columns(ElementRecord* grid, ValueCell* count);
int verb_grid_get_rows(ElementRecord* grid, ValueCell* result);
int verb_grid_get_columns(ElementRecord* grid, ValueCell* result);
int verb_grid_insert_row(ElementRecord* grid, ValueCell* position);
int verb_grid_insert_column(ElementRecord* grid, ValueCell* position);
int verb_grid_delete_row(ElementRecord* grid, ValueCell* row);
int verb_grid_delete_column(ElementRecord* grid, ValueCell* column);
int verb_grid_row_height(ElementRecord* grid, ValueCell* row, ValueCell* height);
int verb_grid_column_width(ElementRecord* grid, ValueCell* column, ValueCell* width);
int verb_grid_put_text(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* value);
int verb_grid_put_text_wrapped(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* value);
int verb_grid_put_text_cut(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* value);
int verb_grid_text_colour(ElementRecord* grid, ValueCell* selector, ValueCell* red, ValueCell* green,
                          ValueCell* blue);
int verb_grid_colour(ElementRecord* grid, ValueCell* target, ValueCell* red, ValueCell* green,
                     ValueCell* blue);
int verb_grid_font(ElementRecord* grid, ValueCell* face, ValueCell* size, ValueCell* weight,
                   ValueCell* style);
int verb_grid_put_picture(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* picture);
int verb_grid_alignment(ElementRecord* grid, ValueCell* position);
int verb_grid_current_cell(ElementRecord* grid, ValueCell* row, ValueCell* column);
int verb_grid_get_text(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* result);
int verb_grid_go_to(ElementRecord* grid, ValueCell* row, ValueCell* column);
int verb_grid_get_column_width(ElementRecord* grid, ValueCell* column, ValueCell* result);
int verb_grid_reset_attributes(ElementRecord* grid);
int verb_grid_multi_select(ElementRecord* grid, ValueCell* mode);
int verb_grid_select_range(ElementRecord* grid, ValueCell* row1, ValueCell* column1, ValueCell* row2,
                           ValueCell* column2);
int verb_grid_clear_selection(ElementRecord* grid);
int verb_grid_edit_on_click(ElementRecord* grid, ValueCell* mode);
int verb_grid_cell_mask(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* mask);
int verb_grid_get_text_colour(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* red,
                              ValueCell* green, ValueCell* blue);
int verb_grid_get_back_colour(ElementRecord* grid, ValueCell* row, ValueCell* column, ValueCell* red,
                              ValueCell* green, ValueCell* blue);
int verb_grid_border(ElementRecord* grid, ValueCell* border);
int verb_grid_read_only(ElementRecord* grid, ValueCell* mode);
int verb_grid_clear(ElementRecord* grid);
int verb_grid_join(ElementRecord* grid, ValueCell* row1, ValueCell* column1, ValueCell* row2,
                   ValueCell* column2);
int verb_grid_unjoin(ElementRecord* grid, ValueCell* row, ValueCell* column);
