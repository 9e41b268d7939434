// One cell of the grid control: the properties a cell may carry of its own. A property not set on the cell
// falls back to the grid's data-cell fill (border, pen, background), then to its default cell, then to the
// grid's own defaults (grid_model.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

// Alignment flags of a cell: one horizontal and one vertical flag (left, top = 9).
constexpr int GRID_ALIGN_LEFT = 1;
constexpr int GRID_ALIGN_RIGHT = 2;
constexpr int GRID_ALIGN_CENTER = 4;
constexpr int GRID_ALIGN_TOP = 8;
constexpr int GRID_ALIGN_BOTTOM = 16;
constexpr int GRID_ALIGN_VCENTER = 32;

// Border style bits: thin, medium and thick lines on the left, top, right and bottom sides, and the two
// three-dimensional looks.
constexpr int GRID_BORDER_THIN_LEFT = 1, GRID_BORDER_THIN_TOP = 2, GRID_BORDER_THIN_RIGHT = 4,
              GRID_BORDER_THIN_BOTTOM = 8;
constexpr int GRID_BORDER_MEDIUM_LEFT = 16, GRID_BORDER_THICK_LEFT = 256;
constexpr int GRID_BORDER_RECESSED = 4096, GRID_BORDER_RAISED = 8192;

// Display styles of the normal cell type: one line, word-wrapped, one line cut with "..." when too wide.
constexpr int GRID_STYLE_SINGLE_LINE = 1;
constexpr int GRID_STYLE_WRAP = 2;
constexpr int GRID_STYLE_ELLIPSIS = 4;

// Which properties a cell carries (GridCell::set).
enum GridProperty : uint32_t {
    GRID_PROP_TEXT = 1u << 0,
    GRID_PROP_MASK = 1u << 1,
    GRID_PROP_STYLE = 1u << 2,
    GRID_PROP_TEXT_COLOUR = 1u << 3,
    GRID_PROP_BACK_COLOUR = 1u << 4,
    GRID_PROP_ALIGNMENT = 1u << 5,
    GRID_PROP_BORDER = 1u << 6,
    GRID_PROP_BORDER_COLOUR = 1u << 7,
    GRID_PROP_FONT = 1u << 8,
    GRID_PROP_BITMAP = 1u << 9,
    GRID_PROP_READ_ONLY = 1u << 10,
};
// The properties the data-cell fill sets (GridModel::FillDataCells).
constexpr uint32_t GRID_FILL_PROPERTIES = GRID_PROP_BORDER | GRID_PROP_BORDER_COLOUR | GRID_PROP_BACK_COLOUR;

class GridCell {
public:
    bool IsSet(uint32_t property) const { return (set & property) != 0; }
    void Clear() { *this = GridCell(); }
    void ClearProperty(uint32_t property);

    void SetText(std::string t) { text = std::move(t), set |= GRID_PROP_TEXT; }
    void SetMask(std::string m) { mask = std::move(m), set |= GRID_PROP_MASK; }
    void SetStyle(int s) { style = s, set |= GRID_PROP_STYLE; }
    void SetTextColour(COLORREF c) { textColour = c, set |= GRID_PROP_TEXT_COLOUR; }
    void SetBackColour(COLORREF c) { backColour = c, set |= GRID_PROP_BACK_COLOUR; }
    void SetAlignment(int a) { alignment = a, set |= GRID_PROP_ALIGNMENT; }
    void SetBorder(int b) { border = b, set |= GRID_PROP_BORDER; }
    // The border lines' pen: solid, one pixel wide, in this colour.
    void SetBorderColour(COLORREF c) { borderColour = c, set |= GRID_PROP_BORDER_COLOUR; }
    // The grid keeps its own copy of the font (the caller may delete its handle).
    void SetFont(HFONT f) { font = f, set |= GRID_PROP_FONT; }
    // The caller keeps the bitmap alive while the cell shows it.
    void SetBitmap(HBITMAP b) { bitmap = b, set |= GRID_PROP_BITMAP; }
    void SetReadOnly(bool r) { readOnly = r, set |= GRID_PROP_READ_ONLY; }

    std::string text;
    std::string mask;
    uint32_t set = 0;
    int style = GRID_STYLE_SINGLE_LINE;
    int alignment = GRID_ALIGN_LEFT | GRID_ALIGN_TOP;
    int border = 0;
    COLORREF textColour = 0, backColour = 0, borderColour = 0;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    bool readOnly = false;
};
