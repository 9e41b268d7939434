// CGridPage: tab 1 of the Properties sheet for a grid element (page 206): its columns (property 41), column
// width (30), rows (40), row height (42), border style (16), the colours of its cells, headings and border
// lines (47, 48, 49, "r,g,b") and its font: name (20), size in points (21), style code (23) and weight (22).
// The grid style (28) is shown only.
#pragma once

#include "platform/gdi/gdi.h"
#include "tools/graphed/page_choices.h"
#include "tools/graphed/properties_page.h"

constexpr UINT IDD_GRID_PAGE = 206;
constexpr int IDC_GRID_PAGE_COLUMNS = 517;
constexpr int IDC_GRID_PAGE_COLUMN_WIDTH = 200;
constexpr int IDC_GRID_PAGE_ROWS = 520;
constexpr int IDC_GRID_PAGE_ROW_HEIGHT = 522;
constexpr int IDC_GRID_PAGE_STYLE = 417;
constexpr int IDC_GRID_PAGE_BORDER = 421;
constexpr int IDC_GRID_PAGE_COLOUR_OF = 526;
constexpr int IDC_GRID_PAGE_NEW_COLOUR = 527;
constexpr int IDC_GRID_PAGE_DEFAULT_COLOUR = 261;
constexpr int IDC_GRID_PAGE_FONT_NAME = 298;
constexpr int IDC_GRID_PAGE_FONT_SIZE = 531;
constexpr int IDC_GRID_PAGE_FONT_STYLE = 533;
constexpr int IDC_GRID_PAGE_FONT_WEIGHT = 534;
constexpr int IDC_GRID_PAGE_FONT = 292;
// How far left of the Default colour button the swatch ends, in pixels.
constexpr int GRID_PAGE_SWATCH_GAP = 7;
constexpr int GRID_COLOUR_COUNT = 3;

// The position a stored border style selects in the border list (a stored -1 reads as 65535).
int GridBorderPosition(LONG stored);
// The font style code: 1, or 2 for italic, plus 10 when underlined and 20 when struck out; and back.
LONG FontStyleCode(bool italic, bool underline, bool strikeOut);
void FontStyleOfCode(LONG code, BYTE* italic, BYTE* underline, BYTE* strikeOut);

class CGridPage : public CPropertiesPage {
public:
    explicit CGridPage(PropertiesTarget& target);

    // The current value of colour 0 (cells), 1 (headings) or 2 (border lines), and which the buttons act on.
    COLORREF CurrentColour(int which) const { return m_colours[which].current; }
    int SelectedColour() const { return m_selected; }

protected:
    void ReadProperties() override;
    void WriteProperties() override;

    void OnColumnsKillFocus();
    void OnColumnWidthKillFocus();
    void OnRowsKillFocus();
    void OnRowHeightKillFocus();
    void OnBorderChosen();
    void OnColourOfChosen();
    void OnNewColour();
    void OnDefaultColour();
    void OnFont();
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowFont();
    void RedrawSwatch();
    static COLORREF DefaultColour(int which);

    EditedInt m_columns;
    EditedInt m_columnWidth;
    EditedInt m_rows;
    EditedInt m_rowHeight;
    EditedInt m_border;
    EditedInt m_fontSize;
    EditedInt m_fontWeight;
    EditedInt m_fontStyle;
    EditedText m_fontName;
    EditedValue<COLORREF> m_colours[GRID_COLOUR_COUNT];
    int m_selected = 0;
};
