// The print engine's grid hook: the running form's grid printed as a ruled table, row by row, breaking pages
// between rows.
#include <algorithm>
#include <vector>

#include "core/messages/message_file.h"
#include "runtime/print/printer.h"
#include "runtime/services/runtime_services.h"

namespace {

// Which alignment words draw their text how, and how far inside the cell the text box starts (tenths of a
// millimetre).
struct CellPlacement {
    UINT format;
    int inset;
    bool draw;
};
// Words 1 to 36 without a case of their own draw no text: 11 leaves the cell empty, while 0 or 40
// lies outside that range and is drawn left-aligned.
CellPlacement placement_of(int word) {
    switch (word) {
    case 12:
    case 20:
    case 36:
        return {DT_CENTER, 10, true};
    case 10:
    case 18:
    case 34:
        return {DT_RIGHT, 0, true};
    case 9:
    case 17:
    case 33:
        return {DT_LEFT, 20, true};
    default:
        return {DT_LEFT, 20, word < 1 || word > 36};
    }
}

} // namespace

PrintGridSource* print_grid_source() {
    return runtime_services().printGrid;
}

// Returns 1 after the error box for a missing grid or form, and 0 otherwise, also when no room is
// left beside x and nothing is printed.
int CPrinter::PrintGrid(const std::string&, int xOffset, int lineStyle, float scale) {
    const MarginsInForce m = PlaceAt(xOffset);
    if (pageWidth - x - m.right < 0) return 0;
    PrintGridSource* grid = print_grid_source();
    if (!grid || !grid->FormRunning()) {
        CMessageFile().ShowPrintError(51213);
        return 1;
    }
    bool colours = true;
    // A style above 8 means no cell colours: 11 becomes 1, dotted inner lines. A style that does
    // not end as 0, 1 or 2 (9 becomes -1) prints the texts without any lines.
    if (lineStyle > 8) {
        colours = false;
        lineStyle -= 10;
    }
    int frameWidth = 1, innerStyle = PS_SOLID;
    if (lineStyle == 1) innerStyle = PS_DOT;
    if (lineStyle == 2) frameWidth = 5;
    const bool known = lineStyle >= 0 && lineStyle <= 2;
    CPen framePen(PS_SOLID, frameWidth, 0), innerPen(innerStyle, 1, 0);

    const int rows = grid->Rows(), columns = grid->Columns();
    // The side-heading column and the top-heading row are printed only when they carry text.
    bool sideHeading = false, topHeading = false;
    // The search for heading text stops after six cells. Text in cell (0, 0) alone turns on both
    // the heading row and the heading column.
    for (int r = 0; r < std::min(rows, 6) && !sideHeading; ++r)
        sideHeading = columns > 0 && !grid->CellText(r, 0).empty();
    for (int c = 0; c < std::min(columns, 6) && !topHeading; ++c)
        topHeading = rows > 0 && !grid->CellText(0, c).empty();
    const int firstRow = topHeading ? 0 : 1, firstColumn = sideHeading ? 0 : 1;

    // Indexed by the grid's own column number; skipped and hidden columns keep width 0 and so add
    // nothing to tableWidth.
    std::vector<int> widths(size_t(std::max(columns, 0)), 0);
    int tableWidth = 0;
    for (int c = firstColumn; c < columns; ++c) {
        const int w = grid->ColumnWidth(c);
        // The cap is applied while the product is still a float, so a huge width cannot overflow
        // the int. A width of 50 at scale 0.4 gives 20, plus 2, so 22 goes to print_tenths.
        if (w > 0) widths[size_t(c)] = print_tenths(int(std::min(float(w) * scale, float(PRINT_MAX_MM))) + 2);
        tableWidth += widths[size_t(c)];
    }
    // Line heights of the two styles.
    SelectGridHeadingFont();
    // MeasureBlock works with the font in force, so each style is selected just before its line
    // height is taken.
    const int headingLine = MeasureBlock("Hello World", 2000);
    SelectGridCellFont();
    const int cellLine = MeasureBlock("Hello World", 2000);

    auto line = [&](CPen& p, int x0, int y0, int x1, int y1) {
        if (!known) return;
        CPen* old = SelectObject(&p);
        const RECT a = ToDeviceRect(x0, y0, x1 - x0, y1 - y0);
        ::MoveToEx(m_hDC, a.left, a.top, nullptr);
        ::LineTo(m_hDC, a.right, a.bottom);
        // The pens are locals of PrintGrid, so none may stay selected when they are destroyed.
        SelectObject(old);
    };
    // Kept apart from x because starting a page puts x back to the left margin; rows after a break
    // must line up with those before it.
    const int tableLeft = x;
    for (int r = firstRow; r < rows; ++r) {
        const bool headingRow = r == 0;
        const int rowHeight =
            print_tenths(int(std::min(float(grid->RowHeight(r)) * scale, float(PRINT_MAX_MM))));
        const int lineHeight = headingRow ? headingLine : cellLine;
        // Captures y by reference, so after a page break the line is drawn at the new row
        // position.
        auto topLine = [&] {
            if (headingRow || r == firstRow || r == 1) {
                line(framePen, tableLeft, y, tableLeft + tableWidth, y);
            } else {
                const int side = sideHeading ? widths[0] : 0;
                line(framePen, tableLeft, y, tableLeft + side, y);
                line(innerPen, tableLeft + side, y, tableLeft + tableWidth, y);
            }
        };
        // y grows down the page, and a row that would cross the bottom margin moves whole to the
        // next page.
        if (y + rowHeight > pageLength - m.bottom) {
            BreakPageIfNeeded(rowHeight, m.top, m.bottom);
        }
        topLine();
        int cellLeft = tableLeft;
        for (int c = firstColumn; c < columns; ++c) {
            const int w = widths[size_t(c)];
            if (w <= 0) continue;
            const bool frame = headingRow || c == 0 || c == 1;
            line(frame ? framePen : innerPen, cellLeft, y, cellLeft, y + rowHeight);
            if (headingRow || c == 0)
                SelectGridHeadingFont();
            else
                SelectGridCellFont();
            // Must follow the font selection, which sets the style's own colour; with colours off
            // that colour stays.
            if (colours) SetTextColor(grid->CellTextColour(r, c));
            const CellPlacement place = placement_of(grid->CellAlignment(r, c));
            if (place.draw) {
                const std::string text = grid->CellText(r, c);
                RECT box = ToDeviceRect(cellLeft + place.inset, y + (rowHeight - lineHeight) / 2, w - 20,
                                        lineHeight);
                ::DrawText(m_hDC, text.c_str(), int(text.size()), &box,
                           place.format | DT_SINGLELINE | DT_NOPREFIX);
            }
            cellLeft += w;
        }
        // The cell loop draws left edges, so the table's right edge is added once per row.
        line(framePen, tableLeft + tableWidth, y, tableLeft + tableWidth, y + rowHeight);
        y += rowHeight;
    }
    line(framePen, tableLeft, y, tableLeft + tableWidth, y);
    x = m.left;
    pendingX = pendingY = 0;
    return 0;
}
