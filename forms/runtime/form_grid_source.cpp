/*
 * Answers the print engine from the live grid, taking one off each index because headings are row
 * and column 0 in print but -1 in the grid; without a grid, numbers come back as 0 and texts as
 * empty.
 */
#include "forms/runtime/form_grid_source.h"

#include "platform/framework/cwnd.h"
#include "runtime/grid/form_grid.h"

FormGridSource::FormGridSource(CWnd* dialog, CFormGrid* grid) : m_dialog(dialog), m_grid(grid) {}

bool FormGridSource::FormRunning() {
    return m_dialog && ::IsWindow(m_dialog->GetSafeHwnd()) && m_grid->Grid();
}

// A grid of 10 rows gives 11: print rows 0 to 10 are grid rows -1 to 9.
int FormGridSource::Rows() {
    return m_grid->Grid() ? m_grid->Grid()->GetNumberRows() + 1 : 0;
}

int FormGridSource::Columns() {
    return m_grid->Grid() ? m_grid->Grid()->GetNumberCols() + 1 : 0;
}

int FormGridSource::ColumnWidth(int column) {
    return m_grid->Grid() ? m_grid->Grid()->Model().ColumnWidth(column - 1) : 0;
}

int FormGridSource::RowHeight(int row) {
    return m_grid->Grid() ? m_grid->Grid()->Model().RowHeight(row - 1) : 0;
}

std::string FormGridSource::CellText(int row, int column) {
    GridCell cell;
    // The grid takes the column first: print row 2, column 3 is GetCell(2, 1).
    if (!m_grid->Grid() || !m_grid->Grid()->GetCell(column - 1, row - 1, &cell)) return std::string();
    return cell.text;
}

int FormGridSource::CellAlignment(int row, int column) {
    return m_grid->Grid() ? m_grid->Grid()->Effective(column - 1, row - 1).alignment : 0;
}

COLORREF FormGridSource::CellTextColour(int row, int column) {
    return m_grid->Grid() ? m_grid->Grid()->Effective(column - 1, row - 1).textColour : 0;
}
