// CFormGrid: the grid element of a running form. The form dialog sets it up from the element's properties
// and makes its window when the form opens; the grid verbs (grid_verbs.h) read and change it while the form
// runs. Its mouse and editing notifications become NM_CLICK, NM_DBLCLK, NM_SETFOCUS and NM_KILLFOCUS, sent
// to the running form dialog's notify handler (not to the grid's parent), where they become the grid
// element's events; it also holds the attributes the grid verbs give every cell they write and the text of
// the last in-cell edit.
//
// Rows and columns count from 0 here, -1 naming the heading. The current row and column are the cell the
// grid last reported (a click, a double click, a heading click or an edit), not the grid's own cursor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/grid_ctrl.h"

// The control id of the grid window and of its masked edit.
constexpr UINT FORM_GRID_WINDOW_ID = 1234;
constexpr int FORM_GRID_MASKED_EDIT_ID = 1234;
// The border attribute's meanings beside a border style: no standard lines, standard lines.
constexpr int FORM_GRID_NO_LINES = -1;
constexpr int FORM_GRID_LINES = 0;

class CFormGrid : public CGridCtrl {
public:
    CFormGrid();
    ~CFormGrid() override;

    // The attributes back to the defaults of a new grid (the reset verb).
    void ResetAttributes();
    // Applies the attributes to a cell just read at (col, row); nothing while the defaults flag is set.
    void ApplyAttributes(int col, int row, GridCell* cell);
    // A new border pen: solid, one pixel wide, in this colour.
    void SetBorderColour(COLORREF colour) { m_borderColour = colour; }
    // Makes a cell's bitmap the picture handle and keeps it as long as the grid (the form) lives.
    void KeepBitmap(HBITMAP bitmap);

    int m_currentRow = -1;
    int m_currentColumn = -1;
    std::string m_editText; // ANSI
    int m_elementId = 0;
    int m_defaults = 1;
    int m_editOnClick = 0;
    int m_editEnded = 0;
    int m_noBackground = 0;
    int m_alignment = GRID_ALIGN_LEFT | GRID_ALIGN_TOP;
    int m_border = FORM_GRID_LINES;
    int m_readOnly = 0;
    COLORREF m_textColour, m_cellColour, m_headingColour;
    COLORREF m_borderColour;
    std::unique_ptr<CFont> m_cellFont;
    std::unique_ptr<CFont> m_gridFont;
    HBITMAP m_picture = nullptr;
    HWND m_maskedEdit = nullptr;

protected:
    void OnSetup() override;
    void OnCellClick(int col, int row, bool down, const RECT& cell, POINT point, bool processed) override;
    void OnCellDoubleClick(int col, int row, const RECT& cell, POINT point, bool processed) override;
    void OnTopHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                           bool processed) override;
    void OnSideHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                            bool processed) override;
    int OnCellTypeNotify(int typeId, int col, int row, int message, int param) override;
    bool OnEditStart(int col, int row, HWND* editor) override;
    bool OnEditFinish(int col, int row, HWND editor, const std::string& text, bool cancelled) override;
    COLORREF OnDefaultBackColour(GridSection section) override;

private:
    void SetCurrentCell(int col, int row);
    // A heading click, told as NM_CLICK unless it ends the swallowing after an edit.
    void HeadingClick(int col, int row);
    // Sends a notification to the running form dialog; nothing when none runs.
    void NotifyForm(UINT code);

    std::vector<HBITMAP> m_bitmaps;
};
