// The running form's grid as the print engine reads it: its rows and columns (headings included), their
// sizes in pixels and its cells. The form's grid keeps no cell texts yet, so its cells print empty.
#pragma once

#include "core/vocab/vocab_item.h"
#include "runtime/print/printer.h"

class CFormDialog;

class FormGridSource : public PrintGridSource {
public:
    FormGridSource(CFormDialog* dialog, const ElementRecord& grid);
    bool FormRunning() override;
    int Rows() override { return m_rows + 1; }
    int Columns() override { return m_columns + 1; }
    int ColumnWidth(int column) override;
    int RowHeight(int row) override;
    std::string CellText(int, int) override { return std::string(); }
    int CellAlignment(int, int) override { return 0; }
    COLORREF CellTextColour(int, int) override { return 0; }

private:
    CFormDialog* m_dialog;
    int m_rows, m_columns;
    int m_rowHeight, m_columnWidth; // pixels
};
