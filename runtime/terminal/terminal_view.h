// What the screen engine needs of the window that shows the terminal. The terminal window implements it on
// the platform layer; tests use the headless implementation, whose cells show what was drawn.
#pragma once

#include "platform/base/types.h"

class TerminalView {
public:
    virtual ~TerminalView() = default;
    // Draws OEM text at the caret in the paint colours and moves the caret right by its length.
    virtual void TerminalDrawText(int length, const BYTE* bytes) = 0;
    virtual void SetPaintColour(COLORREF colour) = 0;
    virtual void SetPaintBackground(COLORREF colour) = 0;
    // Puts the caret on a screen cell (0-based).
    virtual void PlaceCaret(int row, int column) = 0;
    // Moves what is shown in a rectangle of screen cells up (rows > 0) or down (rows < 0); the strip that
    // comes free is repainted later from the screen's cells (the view asks the engine to repaint it).
    virtual void ScrollCells(int top, int left, int bottom, int right, int rows) = 0;
    // Lets the application handle pending window messages (a paint may run the engine's repaint).
    virtual void PumpMessages() = 0;
};
