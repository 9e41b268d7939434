// Inside the grid control: what its files share (grid_window.cpp the window and the operations,
// grid_paint.cpp the layout, scrolling and drawing, grid_input.cpp the mouse, the keys and the in-cell edit).
// A notification may destroy the grid: the input code looks the grid up again after each one and stops when
// it is gone.
#pragma once

#include <optional>

#include "platform/grid/grid.h"

struct GridInput {
    // Mouse, keys, wheel, scroll bars and focus; nothing for other messages.
    static std::optional<LRESULT> Answer(GridControl& grid, UINT msg, WPARAM wp, LPARAM lp);
    // A key the in-cell editor hands over (Enter, Esc, Tab, up, down).
    static void EditorKey(GridControl& grid, UINT vk, bool shift);
    static void Scroll(GridControl& grid, bool vertical, WPARAM wp);
    static void Key(GridControl& grid, UINT vk);
};

// The mouse on the grid: presses, double clicks and releases on cells and headings, and the selection they
// make.
struct GridMouse {
    GridControl& grid;
    HWND self;
    bool Alive() const;
    void Press(POINT p, bool doubleClick, WPARAM keys);
    void Select(int col, int row, WPARAM keys, bool press);
    void Release(POINT p);
};

struct GridPainter {
    // The data area (below the top heading, right of the side heading) in client coordinates.
    static RECT DataArea(const GridControl& grid);
};
