// The running form's grid as the print engine reads it: its rows and columns (headings included, as row and
// column 0), their sizes in pixels, and its cells' texts, alignment words and text colours.
#pragma once

#include "core/vocab/vocab_item.h"
#include "runtime/print/printer.h"

class CFormGrid;
class CWnd;

class FormGridSource : public PrintGridSource {
public:
    // `dialog` is the running form's dialog, the window the grid lies in.
    FormGridSource(CWnd* dialog, CFormGrid* grid);
    bool FormRunning() override;
    int Rows() override;
    int Columns() override;
    int ColumnWidth(int column) override;
    int RowHeight(int row) override;
    std::string CellText(int row, int column) override;
    int CellAlignment(int row, int column) override;
    COLORREF CellTextColour(int row, int column) override;

private:
    CWnd* m_dialog;
    CFormGrid* m_grid;
};
