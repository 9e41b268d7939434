/*
 * Sets up the grid's font by mode, notes the cell or heading last pressed or edited, and in hex
 * mode sends finished edits to the tool host. The mode is looked at in OnSetup for the font and
 * again at each finished edit.
 */
#include "tools/grid/list_grid.h"

#include <cctype>
#include <cstring>

#include "platform/base/codepage.h"
#include "tools/host/tool_host.h"

namespace {

// A positive height, which GDI matches against the cell height of the font, not the character
// height.
constexpr int kFontHeight = 14;
constexpr int kListWeight = 550, kHexWeight = 400;

} // namespace

// Pads only a single character: "a" becomes "0A" and "1f" becomes "1F", while empty text stays
// empty.
std::string CListGrid::HexCellText(const std::string& edited) {
    const std::string text = ascii_upper(edited);
    return text.size() == 1 ? "0" + text : text;
}

void CListGrid::OnSetup() {
    if (m_mode == LIST_GRID_LIST || m_mode == LIST_GRID_LIST_WIDE || m_mode == LIST_GRID_HEX) {
        LOGFONT font{};
        font.lfHeight = kFontHeight;
        font.lfWeight = m_mode == LIST_GRID_HEX ? kHexWeight : kListWeight;
        font.lfCharSet = ANSI_CHARSET;
        std::strcpy(font.lfFaceName, "MS Sans Serif");
        m_gridFont = std::make_unique<CFont>();
        m_gridFont->CreateFontIndirect(&font);
    }
    if (m_gridFont && Grid()) Grid()->SetDefaultFont(*m_gridFont);
}

void CListGrid::OnCellClick(int col, int row, bool down, const RECT&, POINT, bool) {
    if (!down) return;
    m_currentColumn = col;
    m_currentRow = row;
}

void CListGrid::OnTopHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) {
    // Leaves the current cell alone when the column is -1 or less and the row is -2 or less;
    // column 0 with row -1 is taken.
    if (!down || !(col > -1 || row > -2)) return;
    m_currentColumn = col;
    m_currentRow = row;
}

void CListGrid::OnSideHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) {
    // The mirror of the top heading's test: column -2 with row -1 is passed over, column -1 with
    // row 0 is taken.
    if (!down || !(col > -2 || row > -1)) return;
    m_currentColumn = col;
    m_currentRow = row;
}

int CListGrid::OnCellTypeNotify(int, int, int, int, int) {
    return 0;
}

bool CListGrid::OnEditStart(int col, int row, HWND*) {
    m_currentColumn = col;
    m_currentRow = row;
    return true;
}

bool CListGrid::OnEditFinish(int, int, HWND, const std::string& text, bool cancelled) {
    // A cancelled edit sends nothing, and the host's answer does not affect the result.
    if (m_mode == LIST_GRID_HEX && !cancelled) tool_host().EditUnitViewerCell(HexCellText(text));
    return true;
}

bool CListGrid::OnEditContinue(int, int, int*, int*) {
    return true;
}

COLORREF CListGrid::OnDefaultBackColour(GridSection) {
    return RGB(255, 255, 255);
}
