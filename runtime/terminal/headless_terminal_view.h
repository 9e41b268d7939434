// A terminal view without a window: a grid of drawn cells. It draws exactly what the engine asks for, so its
// cells show what a real terminal window would show; a scroll leaves the freed strip to be repainted from the
// engine at the next message pump, as the window's paint handler does.
#pragma once

#include <string>
#include <vector>

#include "runtime/terminal/terminal_view.h"

struct HeadlessCell {
    BYTE character = 0;
    COLORREF foreground = 0xFFFFFFFF; // never drawn
    COLORREF background = 0xFFFFFFFF;
};

class HeadlessTerminalView : public TerminalView {
public:
    HeadlessTerminalView(int rows, int columns);

    void TerminalDrawText(int length, const BYTE* bytes) override;
    void SetPaintColour(COLORREF colour) override { paintColour_ = colour; }
    void SetPaintBackground(COLORREF colour) override { paintBackground_ = colour; }
    void PlaceCaret(int row, int column) override;
    void ScrollCells(int top, int left, int bottom, int right, int rows) override;
    void PumpMessages() override;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    const HeadlessCell& Cell(int row, int column) const;
    // The characters of one row.
    std::string RowText(int row) const;
    int CaretRow() const { return caretRow_; }
    int CaretColumn() const { return caretColumn_; }
    // Number of text-drawing calls so far.
    int DrawCalls() const { return drawCalls_; }
    // Marks a rectangle of cells as needing a repaint (as an exposed window area would).
    void Invalidate(int top, int left, int bottom, int right);

private:
    void Paint();

    int rows_;
    int columns_;
    std::vector<HeadlessCell> cells_;
    COLORREF paintColour_ = 0;
    COLORREF paintBackground_ = 0;
    int caretRow_ = 0;
    int caretColumn_ = 0;
    int drawCalls_ = 0;
    bool invalid_ = false;
    RECT invalidRect_{};
    bool painting_ = false;
};
