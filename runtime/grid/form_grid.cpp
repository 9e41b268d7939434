/*
 * Connects the grid control's callbacks with the running form. The control calls the On...
 * overrides; they record the cell concerned and, for double clicks, heading clicks and edits, pass
 * a code to `NotifyForm`, which calls the form directly. `m_editEnded` ties them together: a
 * finished edit sets it, and the next double click or heading click is then swallowed and clears
 * it. Separately, the attribute fields are collected in the object and reach a cell only through
 * `ApplyAttributes`.
 */
#include "runtime/grid/form_grid.h"

#include "platform/controls/common_controls.h"
#include "runtime/system/system_host.h"
#include "runtime/verbs/value_mask.h"

CFormGrid::CFormGrid() {
    // Needed because the colour members have no initial value in the class.
    ResetAttributes();
}

CFormGrid::~CFormGrid() {
    // Cells may show these until the window goes with the form.
    if (m_hWnd) DestroyWindow();
    for (HBITMAP bitmap : m_bitmaps)
        DeleteObject(bitmap);
}

// The grid takes ownership and deletes each handle in its destructor, so a bitmap must be handed
// over only once and not be deleted by the caller. `m_picture` holds just the latest; earlier ones
// stay listed since cells may still show them.
void CFormGrid::KeepBitmap(HBITMAP bitmap) {
    m_picture = bitmap;
    m_bitmaps.push_back(bitmap);
}

void CFormGrid::ResetAttributes() {
    // While this is 1 `ApplyAttributes` does nothing, so the values below take effect only after
    // it is set to 0. The grid font, the edit-on-click setting and the current cell are not reset.
    m_defaults = 1;
    m_noBackground = 0;
    m_border = FORM_GRID_LINES;
    m_readOnly = 0;
    m_alignment = GRID_ALIGN_LEFT | GRID_ALIGN_TOP;
    m_textColour = GetSysColor(COLOR_WINDOWTEXT);
    m_cellColour = GetSysColor(COLOR_WINDOW);
    m_headingColour = GetSysColor(COLOR_3DFACE);
    m_borderColour = GetSysColor(COLOR_3DFACE);
    m_cellFont.reset();
}

void CFormGrid::ApplyAttributes(int col, int row, GridCell* cell) {
    if (m_defaults != 0) return;
    cell->SetAlignment(m_alignment);
    GridControl* grid = Grid();
    // The two line settings act on the whole grid, even though a single cell is being written;
    // only a real border style goes to the cell itself.
    if (m_border == FORM_GRID_NO_LINES) {
        if (grid) grid->SetStandardLines(false);
    } else if (m_border == FORM_GRID_LINES) {
        if (grid) grid->SetStandardLines(true);
    } else {
        cell->SetBorderColour(m_borderColour);
        cell->SetBorder(m_border);
    }
    cell->SetTextColour(m_textColour);
    if (m_noBackground == 0) cell->SetBackColour(row == -1 || col == -1 ? m_headingColour : m_cellColour);
    cell->SetReadOnly(m_readOnly != 0);
    // The cell may carry a font from an earlier write, so without a font attribute the property is
    // removed.
    if (m_cellFont && m_cellFont->GetSafeHandle())
        cell->SetFont(HFONT(m_cellFont->GetSafeHandle()));
    else
        cell->ClearProperty(GRID_PROP_FONT);
}

void CFormGrid::OnSetup() {
    GridControl* grid = Grid();
    if (!grid) return;
    if (m_gridFont && m_gridFont->GetSafeHandle()) grid->SetDefaultFont(HFONT(m_gridFont->GetSafeHandle()));
    m_maskedEdit = grid->CreateMaskedEdit(FORM_GRID_MASKED_EDIT_ID, ApplyEditMask);
}

void CFormGrid::SetCurrentCell(int col, int row) {
    m_currentColumn = col;
    m_currentRow = row;
}

void CFormGrid::OnCellClick(int col, int row, bool down, const RECT&, POINT, bool) {
    if (!down) return;
    // Fails only when both are -1 or less: a click on the corner keeps the current cell and
    // `m_editEnded`, yet can still start an edit.
    if (col > -1 || row > -1) {
        SetCurrentCell(col, row);
        m_editEnded = 0;
    }
    if (m_editOnClick == 1)
        if (GridControl* grid = Grid()) grid->StartEdit();
}

void CFormGrid::OnCellDoubleClick(int col, int row, const RECT&, POINT, bool) {
    if (m_elementId <= -1) return;
    SetCurrentCell(col, row);
    if (m_editEnded != 0) {
        m_editEnded = 0;
        return;
    }
    NotifyForm(NM_DBLCLK);
}

// The current cell moves even when the click is swallowed. After an edit the first heading click
// only clears the flag, and the second one reaches the form.
void CFormGrid::HeadingClick(int col, int row) {
    SetCurrentCell(col, row);
    if (m_editEnded != 0) {
        m_editEnded = 0;
        return;
    }
    NotifyForm(NM_CLICK);
}

void CFormGrid::OnTopHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) {
    // Column -1 with row -1 passes, as -1 is above -2; only a column below 0 together with a row
    // below -1 is ignored.
    if (down && (col > -1 || row > -2)) HeadingClick(col, row);
}

void CFormGrid::OnSideHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) {
    if (down && (col > -2 || row > -1)) HeadingClick(col, row);
}

int CFormGrid::OnCellTypeNotify(int, int, int, int, int) {
    return 0;
}

bool CFormGrid::OnEditStart(int col, int row, HWND* editor) {
    GridCell cell;
    // Only a cell with a mask gets the masked edit; otherwise `editor` is left as the grid passed
    // it.
    if (GridControl* grid = Grid();
        grid && grid->GetCell(col, row, &cell) && !cell.mask.empty() && m_maskedEdit)
        *editor = m_maskedEdit;
    SetCurrentCell(col, row);
    NotifyForm(NM_SETFOCUS);
    return true;
}

bool CFormGrid::OnEditFinish(int col, int row, HWND editor, const std::string& text, bool) {
    SetCurrentCell(col, row);
    (void)editor;
    // The cell, the text and the flag are stored before notifying, because the form's handler runs
    // inside `NotifyForm` and may read them.
    m_editText = text;
    m_editEnded = 1;
    NotifyForm(NM_KILLFOCUS);
    return true;
}

COLORREF CFormGrid::OnDefaultBackColour(GridSection) {
    return RGB(255, 255, 255);
}

void CFormGrid::NotifyForm(UINT code) {
    CWnd* form = system_host().CurrentFormWindow();
    if (!form || !form->GetSafeHwnd()) return;
    NMHDR header{};
    // The header may live on the stack because OnNotify is called directly and returns before it
    // goes away. The id sent is the form element's, not the window's control id, and the handler's
    // result is not used.
    header.hwndFrom = m_hWnd;
    header.idFrom = UINT_PTR(m_elementId);
    header.code = code;
    LRESULT result = 0;
    form->OnNotify(WPARAM(m_elementId), reinterpret_cast<LPARAM>(&header), &result);
}
