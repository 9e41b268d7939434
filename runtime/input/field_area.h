// Where an input field stands on the terminal and how it is drawn. A field starts at the terminal cursor and
// runs on through the current window's rows; its cells are written as they stand (no escape sequences), so a
// field shows exactly its text. The field's first cell is kept as a cell index of the current window (row x
// columns + column) and taken again from where each drawing leaves the cursor, so that a field whose drawing
// scrolled the window keeps its place.
//
// Also here: the output device the editors force to the screen while they run.
#pragma once

#include <string>

class FieldArea {
public:
    // Anchors the field at the terminal cursor.
    FieldArea();

    // Writes `shown` from the field's first cell, then blanks up to `clearTo` cells in all.
    void Draw(const std::string& shown, int clearTo);
    // Puts the terminal cursor on a position of the field (0 = its first cell).
    void PlaceCursor(int position) const;
    // For a field that runs over several rows: when its text goes from `oldLength` to `newLength` cells and
    // needs more (fewer) rows, inserts (deletes) as many lines just below the row where the shorter one ends,
    // so that what follows the field moves with it.
    void MoveFollowingLines(int oldLength, int newLength) const;

    // The cells from the field's start to the end of the last row that `length` cells reach.
    int RoomInRows(int length) const;

private:
    int RowsFor(int length) const;

    int start_;   // cell index of the field's first cell in the current window
    int columns_; // columns of the current window
};

// Saves the output device and sends output to the screen while it lives; the device comes back at the end
// unless another one is chosen.
class ScreenOutputScope {
public:
    ScreenOutputScope();
    ~ScreenOutputScope();
    ScreenOutputScope(const ScreenOutputScope&) = delete;
    ScreenOutputScope& operator=(const ScreenOutputScope&) = delete;

    // The device in force after the input.
    void ChooseAfter(int device) { saved_ = device; }

private:
    int saved_;
};
