/*
 * Keeps the drawn cells in a row-major grid, where text lands at the caret in the current paint
 * colours. Scrolling copies rows and marks the freed ones invalid. Drawing and caret placement end
 * in a message pump, which has the engine repaint the invalid rectangle through the same drawing
 * calls. A flag keeps those calls from starting a second repaint inside the first.
 */
#include "runtime/terminal/headless_terminal_view.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/terminal/terminal.h"

HeadlessTerminalView::HeadlessTerminalView(int rows, int columns)
    : rows_(std::max(rows, 1)), columns_(std::max(columns, 1)),
      cells_(static_cast<size_t>(rows_) * static_cast<size_t>(columns_)) {}

// In 80 columns, row 2 and column 5 give cell 165. The caller must keep both inside the grid, as
// nothing is checked here.
const HeadlessCell& HeadlessTerminalView::Cell(int row, int column) const {
    return cells_[static_cast<size_t>(row * columns_ + column)];
}

// The text is always columns_ long; cells never drawn give zero characters.
std::string HeadlessTerminalView::RowText(int row) const {
    std::string text;
    for (int c = 0; c < columns_; c++)
        text += static_cast<char>(Cell(row, c).character);
    return text;
}

void HeadlessTerminalView::TerminalDrawText(int length, const BYTE* bytes) {
    if (length <= 0) return;
    drawCalls_++;
    if (caretRow_ >= 0 && caretRow_ < rows_) {
        for (int i = 0; i < length; i++) {
            int column = caretColumn_ + i;
            // Cells outside the grid are skipped, yet the caret below still advances by the full
            // length.
            if (column < 0 || column >= columns_) continue;
            HeadlessCell& cell = cells_[static_cast<size_t>(caretRow_ * columns_ + column)];
            cell.character = bytes[i];
            cell.foreground = paintColour_;
            cell.background = paintBackground_;
        }
    }
    caretColumn_ += length;
    PumpMessages();
}

void HeadlessTerminalView::PlaceCaret(int row, int column) {
    caretRow_ = row;
    caretColumn_ = column;
    PumpMessages();
}

void HeadlessTerminalView::ScrollCells(int top, int left, int bottom, int right, int rows) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, columns_ - 1);
    if (top > bottom || left > right || rows == 0) return;
    int height = bottom - top + 1;
    // No row would survive the move, so nothing is copied.
    if (std::abs(rows) >= height) {
        Invalidate(top, left, bottom, right);
        return;
    }
    auto move_row = [&](int from, int to) {
        for (int c = left; c <= right; c++)
            cells_[static_cast<size_t>(to * columns_ + c)] = cells_[static_cast<size_t>(from * columns_ + c)];
    };
    // Rows are copied in the order that reads each one before it is overwritten. In rows 0 to 4,
    // two up copies 2, 3, 4 to 0, 1, 2 and frees 3 and 4; two down starts at the bottom instead.
    if (rows > 0) {
        for (int r = top; r + rows <= bottom; r++)
            move_row(r + rows, r);
        Invalidate(bottom - rows + 1, left, bottom, right);
    } else {
        int n = -rows;
        for (int r = bottom; r - n >= top; r--)
            move_row(r - n, r);
        Invalidate(top, left, top + n - 1, right);
    }
}

// One bounding rectangle is kept, so cells lying between two separate areas are repainted too.
void HeadlessTerminalView::Invalidate(int top, int left, int bottom, int right) {
    if (!invalid_) {
        invalidRect_ = RECT{left, top, right, bottom};
        invalid_ = true;
        return;
    }
    invalidRect_.left = std::min<LONG>(invalidRect_.left, left);
    invalidRect_.top = std::min<LONG>(invalidRect_.top, top);
    invalidRect_.right = std::max<LONG>(invalidRect_.right, right);
    invalidRect_.bottom = std::max<LONG>(invalidRect_.bottom, bottom);
}

void HeadlessTerminalView::PumpMessages() {
    if (invalid_ && !painting_) Paint();
}

// As the terminal window's paint handler: one output level around the repaint of the invalid cells.
void HeadlessTerminalView::Paint() {
    RECT r = invalidRect_;
    // Cleared before the engine draws, so that an area marked during the repaint is kept for a
    // later pump.
    invalid_ = false;
    painting_ = true;
    TerminalBeginOutput(0);
    TerminalRepaintRegion(r.top, r.left, r.bottom, r.right);
    TerminalFlush();
    TerminalEndOutput();
    painting_ = false;
}
