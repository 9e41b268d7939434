#include "forms/runtime/form_grid_source.h"

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "forms/runtime/form_dialog.h"

FormGridSource::FormGridSource(CFormDialog* dialog, const ElementRecord& grid)
    : m_dialog(dialog), m_rows(int(GetElementIntProperty(&grid, 40))),
      m_columns(int(GetElementIntProperty(&grid, 41))),
      m_rowHeight(CConvert().DialogUnitsToPixelsY(dialog, int(GetElementIntProperty(&grid, 42)))),
      m_columnWidth(CConvert().DialogUnitsToPixelsX(dialog, int(GetElementIntProperty(&grid, 30)))) {}

bool FormGridSource::FormRunning() {
    return m_dialog && ::IsWindow(m_dialog->GetSafeHwnd());
}

int FormGridSource::ColumnWidth(int) {
    return m_columnWidth;
}

int FormGridSource::RowHeight(int) {
    return m_rowHeight;
}
