/*
 * Shows the settings of a grid element, keeps the user's edits in members and hands them back for
 * storing. ReadProperties fills both controls and members, the notification handlers carry edits
 * into the members, and WriteProperties works from the members alone without looking at the
 * controls. The colour list, the two colour buttons and the swatch are tied together by
 * m_selected, the index of the colour they act on or show.
 */
#include "tools/graphed/grid_page.h"

#include "core/util/convert.h"
#include "core/vocab/form_property_table.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/page_colours.h"

namespace {

// Indexed by colour number, so the order must match the values in kColours, the entries of
// m_colours and the cases in DefaultColour.
constexpr DWORD PROPERTY_COLOURS[GRID_COLOUR_COUNT] = {47, 48, 49};

const std::vector<PageChoice> kStyles = {{56095, 0}};
// GridBorderPosition returns positions in this list, so adding or moving an item means changing
// its numbers too.
const std::vector<PageChoice> kBorders = {{56096, -1},   {56097, 0},    {56098, 15},   {56099, 240},
                                          {56100, 3840}, {56101, 4096}, {56102, 8192}, {56103, 0}};
const std::vector<PageChoice> kColours = {{56104, 0}, {56105, 1}, {56106, 2}};

} // namespace

// Goes from the stored value to a list position, the reverse of the item values in kBorders: 240
// gives 3, the fourth item. A value without a case of its own selects the last item, 7.
int GridBorderPosition(LONG stored) {
    switch (stored) {
    case 65535:
        return 0;
    case 0:
        return 1;
    case 15:
        return 2;
    case 240:
        return 3;
    case 3840:
        return 4;
    case 4096:
        return 5;
    case 8192:
        return 6;
    default:
        return 7;
    }
}

// The units digit holds italic and the tens digit the two line effects, so italic, underlined and
// struck out together give 2 + 10 + 20 = 32.
LONG FontStyleCode(bool italic, bool underline, bool strikeOut) {
    return (italic ? 2 : 1) + (underline ? 10 : 0) + (strikeOut ? 20 : 0);
}

// Splits the code by decimal digit: 31 has units 1 and tens 3, which means underlined and struck
// out but not italic. A code FontStyleCode cannot produce, such as 0 or 13, clears all three
// flags.
void FontStyleOfCode(LONG code, BYTE* italic, BYTE* underline, BYTE* strikeOut) {
    const bool known = code >= 1 && code <= 32 && code % 10 >= 1 && code % 10 <= 2;
    *italic = known && code % 10 == 2;
    *underline = known && (code / 10 == 1 || code / 10 == 3);
    *strikeOut = known && code / 10 >= 2;
}

// Both lists report a new selection and the loss of focus to the same handler, so those handlers
// must give the same result when run twice for one choice.
BEGIN_MESSAGE_MAP(CGridPage, CPropertiesPage)
ON_EN_KILLFOCUS(IDC_GRID_PAGE_COLUMNS, OnColumnsKillFocus)
ON_EN_KILLFOCUS(IDC_GRID_PAGE_COLUMN_WIDTH, OnColumnWidthKillFocus)
ON_EN_KILLFOCUS(IDC_GRID_PAGE_ROWS, OnRowsKillFocus)
ON_EN_KILLFOCUS(IDC_GRID_PAGE_ROW_HEIGHT, OnRowHeightKillFocus)
ON_CBN_SELCHANGE(IDC_GRID_PAGE_BORDER, OnBorderChosen)
ON_CBN_KILLFOCUS(IDC_GRID_PAGE_BORDER, OnBorderChosen)
ON_CBN_SELCHANGE(IDC_GRID_PAGE_COLOUR_OF, OnColourOfChosen)
ON_CBN_KILLFOCUS(IDC_GRID_PAGE_COLOUR_OF, OnColourOfChosen)
ON_BN_CLICKED(IDC_GRID_PAGE_NEW_COLOUR, OnNewColour)
ON_BN_CLICKED(IDC_GRID_PAGE_DEFAULT_COLOUR, OnDefaultColour)
ON_BN_CLICKED(IDC_GRID_PAGE_FONT, OnFont)
ON_WM_PAINT()
END_MESSAGE_MAP()

CGridPage::CGridPage(PropertiesTarget& target) : CPropertiesPage(IDD_GRID_PAGE, target) {}

COLORREF CGridPage::DefaultColour(int which) {
    return GetSysColor(which == 0 ? COLOR_WINDOW : COLOR_BTNFACE);
}

void CGridPage::ReadProperties() {
    SetItemMessage(516, 56081);
    SetItemMessage(518, 56082);
    SetItemMessage(519, 56083);
    SetItemMessage(521, 56084);
    SetItemMessage(416, 56085);
    SetItemMessage(536, 56086);
    SetItemMessage(525, 56087);
    SetItemMessage(IDC_GRID_PAGE_NEW_COLOUR, 56088);
    SetItemMessage(IDC_GRID_PAGE_DEFAULT_COLOUR, 56089);
    SetItemMessage(287, 56090);
    SetItemMessage(530, 56091);
    SetItemMessage(532, 56092);
    SetItemMessage(300, 56093);
    SetItemMessage(IDC_GRID_PAGE_FONT, 56094);
    // Each row ties a member to the property it is read from and the edit field that shows it, so
    // the loop below can treat the four numbers alike.
    const struct {
        EditedInt* value;
        DWORD property;
        int control;
    } numbers[] = {{&m_columns, PROPERTY_COLUMNS, IDC_GRID_PAGE_COLUMNS},
                   {&m_columnWidth, PROPERTY_COLUMN_WIDTH, IDC_GRID_PAGE_COLUMN_WIDTH},
                   {&m_rows, PROPERTY_ROWS, IDC_GRID_PAGE_ROWS},
                   {&m_rowHeight, PROPERTY_ROW_HEIGHT, IDC_GRID_PAGE_ROW_HEIGHT}};
    for (const auto& number : numbers) {
        number.value->Read(ReadInt(number.property));
        SetItemText(number.control, std::to_string(number.value->current));
    }
    FillChoices(m_hWnd, IDC_GRID_PAGE_STYLE, kStyles);
    SelectChoice(IDC_GRID_PAGE_STYLE, ReadInt(PROPERTY_STYLE));
    m_border.Read(ReadInt(PROPERTY_BORDER));
    FillChoices(m_hWnd, IDC_GRID_PAGE_BORDER, kBorders);
    SelectChoice(IDC_GRID_PAGE_BORDER, GridBorderPosition(m_border.current));
    // A colour property that is empty or cannot be parsed is shown in its default system colour.
    for (int which = 0; which < GRID_COLOUR_COUNT; ++which)
        m_colours[which].Read(ColourFromText(ReadText(PROPERTY_COLOURS[which]), DefaultColour(which)));
    FillChoices(m_hWnd, IDC_GRID_PAGE_COLOUR_OF, kColours);
    // The first item goes with the initial m_selected of 0; list and swatch would disagree if only
    // one of them started elsewhere.
    SelectChoice(IDC_GRID_PAGE_COLOUR_OF, 0);
    m_fontName.Read(ReadText(PROPERTY_FONT_NAME));
    m_fontSize.Read(ReadInt(PROPERTY_FONT_SIZE));
    m_fontStyle.Read(ReadInt(PROPERTY_FONT_STYLE));
    m_fontWeight.Read(ReadInt(PROPERTY_FONT_WEIGHT));
    ShowFont();
}

// Used both after reading and after the font dialog, so the four fields always follow the members.
// The style code is turned into words by OptionCodeText.
void CGridPage::ShowFont() {
    SetItemText(IDC_GRID_PAGE_FONT_NAME, m_fontName.current);
    SetItemText(IDC_GRID_PAGE_FONT_SIZE, std::to_string(m_fontSize.current));
    SetItemText(IDC_GRID_PAGE_FONT_STYLE, CConvert().OptionCodeText(m_fontStyle.current));
    SetItemText(IDC_GRID_PAGE_FONT_WEIGHT, std::to_string(m_fontWeight.current));
}

void CGridPage::RedrawSwatch() {
    const RECT swatch = SwatchBeside(*this, IDC_GRID_PAGE_DEFAULT_COLOUR, GRID_PAGE_SWATCH_GAP);
    // The background need not be erased, because DrawSwatch fills the whole rectangle. The
    // rectangle must be worked out exactly as in OnPaint, or part of the old colour would stay on
    // screen.
    InvalidateRect(&swatch, FALSE);
}

void CGridPage::OnPaint() {
    // Constructing CPaintDC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    DrawSwatch(dc, SwatchBeside(*this, IDC_GRID_PAGE_DEFAULT_COLOUR, GRID_PAGE_SWATCH_GAP),
               m_colours[m_selected].current);
}

// Like the three handlers after it, this takes the number over only when the field loses focus;
// until then the member keeps its earlier value.
void CGridPage::OnColumnsKillFocus() {
    m_columns.current = ItemNumber(IDC_GRID_PAGE_COLUMNS);
}

void CGridPage::OnColumnWidthKillFocus() {
    m_columnWidth.current = ItemNumber(IDC_GRID_PAGE_COLUMN_WIDTH);
}

void CGridPage::OnRowsKillFocus() {
    m_rows.current = ItemNumber(IDC_GRID_PAGE_ROWS);
}

void CGridPage::OnRowHeightKillFocus() {
    m_rowHeight.current = ItemNumber(IDC_GRID_PAGE_ROW_HEIGHT);
}

void CGridPage::OnBorderChosen() {
    // A stored -1 reads as 65535: the first item, whose value is -1, is that same border and no change.
    const LONG chosen = ChosenValue(IDC_GRID_PAGE_BORDER, m_border.current);
    // When the low 16 bits agree the member is left as it was read, so 65535 is not replaced by -1
    // and does not count as an edit. Going from 240 to 15 differs and is taken.
    if ((chosen & 0xFFFF) != (m_border.current & 0xFFFF)) m_border.current = chosen;
}

void CGridPage::OnColourOfChosen() {
    const LONG which = ChosenValue(IDC_GRID_PAGE_COLOUR_OF, m_selected);
    // The range check keeps m_selected a valid index into m_colours for the buttons and OnPaint,
    // which use it unchecked.
    if (which >= 0 && which < GRID_COLOUR_COUNT) m_selected = static_cast<int>(which);
    RedrawSwatch();
}

void CGridPage::OnNewColour() {
    // The result can be ignored, since a cancelled dialog leaves the colour untouched and the
    // redraw then shows the same one.
    ChoosePageColour(&m_colours[m_selected].current);
    RedrawSwatch();
}

void CGridPage::OnDefaultColour() {
    // This stores the system colour of the moment as an ordinary value, so a changed colour is
    // written out as numbers and does not follow later changes of the system colours.
    m_colours[m_selected].current = DefaultColour(m_selected);
    RedrawSwatch();
}

void CGridPage::OnFont() {
    LOGFONT font = PageLogFont(m_fontName.current, m_fontSize.current);
    font.lfWeight = m_fontWeight.current;
    // The dialog starts from the current style only because the code is unpacked into the font
    // first; CF_EFFECTS below makes it offer underline and strikeout.
    FontStyleOfCode(m_fontStyle.current, &font.lfItalic, &font.lfUnderline, &font.lfStrikeOut);
    font.lfCharSet = 0;
    INT tenths = 0;
    // Cancelling returns before any member is touched, so the four font values change together or
    // not at all.
    if (!ChoosePageFont(&font, CF_EFFECTS, &tenths)) return;
    m_fontName.current = font.lfFaceName;
    // The dialog reports tenths of a point and the division drops the fraction: 120 becomes 12,
    // and 105 becomes 10.
    m_fontSize.current = tenths / 10;
    m_fontStyle.current = FontStyleCode(font.lfItalic != 0, font.lfUnderline != 0, font.lfStrikeOut != 0);
    m_fontWeight.current = font.lfWeight;
    ShowFont();
}

void CGridPage::WriteProperties() {
    WriteInt(PROPERTY_COLUMNS, m_columns);
    WriteInt(PROPERTY_COLUMN_WIDTH, m_columnWidth);
    WriteInt(PROPERTY_ROWS, m_rows);
    WriteInt(PROPERTY_ROW_HEIGHT, m_rowHeight);
    WriteInt(PROPERTY_BORDER, m_border);
    WriteText(PROPERTY_FONT_NAME, m_fontName);
    WriteInt(PROPERTY_FONT_SIZE, m_fontSize);
    WriteInt(PROPERTY_FONT_STYLE, m_fontStyle);
    WriteInt(PROPERTY_FONT_WEIGHT, m_fontWeight);
    CConvert convert;
    // Colours are compared as numbers before being turned into text. A property that was empty and
    // shown in its default colour is therefore not filled in unless the user picked another
    // colour.
    for (int which = 0; which < GRID_COLOUR_COUNT; ++which)
        if (m_colours[which].Changed())
            WriteText(PROPERTY_COLOURS[which], EditedText{convert.ColorToText(m_colours[which].initial),
                                                          convert.ColorToText(m_colours[which].current)});
}
