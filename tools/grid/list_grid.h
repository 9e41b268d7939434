// CListGrid: the plain grid of the dialogs that show tables (the unit viewer and the list dialogs of the
// development tools). It draws in a fixed font, remembers the cell last clicked and, in mode 1 (the unit
// viewer), hands every finished in-cell edit to the unit viewer's hex editing.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/grid_ctrl.h"

// Modes: the list dialogs (0 and 2, a bold font) and the unit viewer (1, a regular font and hex editing).
constexpr int LIST_GRID_LIST = 0;
constexpr int LIST_GRID_HEX = 1;
constexpr int LIST_GRID_LIST_WIDE = 2;

class CListGrid : public CGridCtrl {
public:
    // The text a finished hex edit hands over: upper case, a single character after a "0".
    static std::string HexCellText(const std::string& edited);

    int m_currentRow = -1;
    int m_currentColumn = -1;
    int m_mode = LIST_GRID_LIST; // set before the window is made
    std::unique_ptr<CFont> m_gridFont;

protected:
    void OnSetup() override;
    void OnCellClick(int col, int row, bool down, const RECT& cell, POINT point, bool processed) override;
    void OnTopHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                           bool processed) override;
    void OnSideHeadingClick(int col, int row, bool down, const RECT& cell, POINT point,
                            bool processed) override;
    int OnCellTypeNotify(int typeId, int col, int row, int message, int param) override;
    bool OnEditStart(int col, int row, HWND* editor) override;
    bool OnEditFinish(int col, int row, HWND editor, const std::string& text, bool cancelled) override;
    bool OnEditContinue(int oldCol, int oldRow, int* newCol, int* newRow) override;
    COLORREF OnDefaultBackColour(GridSection section) override;
};
