/*
 * Draws an input field as a run of cells that wraps across the window's rows. The column count is
 * taken once, at construction, and the start moves only in Draw; the cursor and row arithmetic
 * rests on both. A caller that shifts the lines below calls MoveFollowingLines before Draw, so
 * that longer text does not overwrite them. ScreenOutputScope works apart from this, on the shared
 * output selector.
 */
#include "runtime/input/field_area.h"

#include <algorithm>

#include "runtime/device/output_device.h"
#include "runtime/terminal/terminal.h"

namespace {

int window_columns() {
    int rows = 0, columns = 0;
    terminal_window_size(&rows, &columns);
    // At least one column, because the row arithmetic divides by this.
    return std::max(columns, 1);
}

int cursor_index(int columns) {
    int row = 0, column = 0;
    TerminalGetCursor(&row, &column);
    return row * columns + column;
}

} // namespace

FieldArea::FieldArea() : columns_(window_columns()) {
    start_ = cursor_index(columns_);
}

void FieldArea::Draw(const std::string& shown, int clearTo) {
    std::string cells = shown;
    if (static_cast<int>(cells.size()) < clearTo) cells.resize(static_cast<size_t>(clearTo), ' ');
    PlaceCursor(0);
    if (cells.empty()) return;
    TerminalBeginOutput(static_cast<int>(cells.size()));
    TerminalPutText(static_cast<int>(cells.size()), reinterpret_cast<const BYTE*>(cells.data()),
                    kTerminalThroughWindow);
    // In a window of 24 rows by 80 columns, 20 cells from index 1910 scroll one row and leave the
    // cursor at 1850, so the start becomes 1830.
    TerminalEndOutput();
    // Writing the window's last cell scrolls it: the field then starts that many rows higher.
    start_ = std::max(cursor_index(columns_) - static_cast<int>(cells.size()), 0);
}

void FieldArea::PlaceCursor(int position) const {
    const int index = start_ + std::max(position, 0);
    TerminalSetCursor(index / columns_, index % columns_);
}

int FieldArea::RowsFor(int length) const {
    // From column 70 of 80, 10 cells fit in one row and 11 need two; an empty text still counts as
    // one cell.
    return (start_ % columns_ + std::max(length, 1) - 1) / columns_ + 1;
}

int FieldArea::RoomInRows(int length) const {
    return RowsFor(length) * columns_ - start_ % columns_;
}

void FieldArea::MoveFollowingLines(int oldLength, int newLength) const {
    const int change = RowsFor(newLength) - RowsFor(oldLength);
    if (change == 0) return;
    int windowRows = 0, windowColumns = 0;
    terminal_window_size(&windowRows, &windowColumns);
    const int below = start_ / columns_ + RowsFor(std::min(oldLength, newLength));
    // Below the window's last row there is nothing to move; the drawing scrolls instead.
    if (below >= windowRows) return;
    TerminalSetCursor(below, 0);
    TerminalInsertDeleteLines(change);
}

ScreenOutputScope::ScreenOutputScope() : saved_(output_device_state().selector) {
    output_device_state().selector = OUTPUT_SCREEN;
}

ScreenOutputScope::~ScreenOutputScope() {
    output_device_state().selector = saved_;
}
