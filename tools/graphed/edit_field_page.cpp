/*
 * Drives the controls of an edit field's property page. ReadProperties loads each property into an
 * edited value and fills the lists from it, the handlers copy what the user picks or types into
 * the current values, and WriteProperties hands those values back. The line style governs the
 * rest: it decides which scroll-bar and input-style items are offered and whether alignment can be
 * changed. List positions and stored values differ in places, so the position functions map values
 * to rows, while ChosenValue takes the value of the chosen row.
 */
#include "tools/graphed/edit_field_page.h"

#include <cstdlib>

#include "core/vocab/form_property_table.h"
#include "platform/framework/message_map.h"

namespace {

// Stored values of the line style, which are also the positions of its two list items.
constexpr LONG SINGLE_LINE = 0, MULTI_LINE = 1;
// Stored values, not list positions: 9 is row 5 of the multi-line scroll bars but row 1 of the
// single-line ones.
constexpr LONG NO_SCROLLING = 9, PASSWORD = 9, DIGITS_ONLY = 4;

// The second number of each pair is the stored value. In the line-style, alignment and border
// lists it equals the row, so their handlers may store a position directly; reordering these items
// would break that.
const std::vector<PageChoice> kLineStyles = {{56022, 0}, {56023, 1}};
const std::vector<PageChoice> kAlignments = {{56025, 0}, {56026, 1}, {56027, 2}};
const std::vector<PageChoice> kBorders = {{56029, 0}, {56030, 1}};
// Value and row part here: row 1 stands for 9.
const std::vector<PageChoice> kSingleScrollBars = {{56032, 0}, {56037, 9}};
const std::vector<PageChoice> kMultiScrollBars = {{56032, 0}, {56033, 1}, {56034, 2},
                                                  {56035, 3}, {56036, 4}, {56037, 9}};
// Row 4 stands for 5 and row 5 for 9. InputStylePosition has these rows written in as numbers, so
// the two must change together.
const std::vector<PageChoice> kSingleInputStyles = {{56041, 0}, {56042, 1}, {56043, 2},
                                                    {56044, 3}, {56045, 5}, {56047, 9}};
const std::vector<PageChoice> kMultiInputStyles = {{56041, 0}, {56042, 1}, {56043, 2},
                                                   {56044, 3}, {56046, 4}, {56045, 5}};
const std::vector<PageChoice> kNone;

// Turns a row outside the list into -1. For an empty list that is every row.
int within(int position, size_t count) {
    return position >= 0 && static_cast<size_t>(position) < count ? position : -1;
}

} // namespace

// Returns a reference to a list that lives as long as the program, so a caller may hold on to it
// while it fills the controls.
const std::vector<PageChoice>& ScrollBarChoices(LONG lineStyle) {
    return lineStyle == SINGLE_LINE ? kSingleScrollBars : lineStyle == MULTI_LINE ? kMultiScrollBars : kNone;
}

const std::vector<PageChoice>& InputStyleChoices(LONG lineStyle) {
    return lineStyle == SINGLE_LINE  ? kSingleInputStyles
           : lineStyle == MULTI_LINE ? kMultiInputStyles
                                     : kNone;
}

// For a single line, 9 gives row 1 and every other value row 0, so a 3 left from a multi-line
// field shows as the first item. For several lines, 9 gives row 5 and other values are taken as
// their own row: 2 gives 2, 7 gives -1.
int ScrollBarPosition(LONG lineStyle, LONG value) {
    int position = static_cast<int>(value);
    if (lineStyle == SINGLE_LINE)
        position = value == NO_SCROLLING ? 1 : 0;
    else if (lineStyle == MULTI_LINE && value == NO_SCROLLING)
        position = 5;
    return within(position, ScrollBarChoices(lineStyle).size());
}

int InputStylePosition(LONG lineStyle, LONG value) {
    int position = static_cast<int>(value);
    if (lineStyle == SINGLE_LINE) {
        if (value == DIGITS_ONLY)
            position = 0;
        else if (value == INPUT_STYLE_MASKED)
            position = 4;
        else if (value == PASSWORD)
            position = 5;
    } else if (lineStyle == MULTI_LINE && value == PASSWORD) {
        position = 0;
    }
    return within(position, InputStyleChoices(lineStyle).size());
}

// Line style and input style react at once to a new selection because other controls depend on
// them; the remaining fields are taken over when they lose the focus.
BEGIN_MESSAGE_MAP(CEditFieldPage, CPropertiesPage)
ON_CBN_SELCHANGE(IDC_EDIT_FIELD_LINE_STYLE, OnLineStyleChosen)
ON_CBN_KILLFOCUS(IDC_EDIT_FIELD_ALIGNMENT, OnAlignmentKillFocus)
ON_CBN_KILLFOCUS(IDC_EDIT_FIELD_BORDER, OnBorderKillFocus)
ON_CBN_KILLFOCUS(IDC_EDIT_FIELD_SCROLL_BARS, OnScrollBarsKillFocus)
ON_EN_KILLFOCUS(IDC_EDIT_FIELD_LENGTH, OnLengthKillFocus)
ON_CBN_SELCHANGE(IDC_EDIT_FIELD_INPUT_STYLE, OnInputStyleChosen)
ON_EN_KILLFOCUS(IDC_EDIT_FIELD_MASK, OnMaskKillFocus)
END_MESSAGE_MAP()

CEditFieldPage::CEditFieldPage(PropertiesTarget& target) : CPropertiesPage(IDD_EDIT_FIELD_PAGE, target) {}

// The order matters: FillStyleLists needs the line style, scroll bars and input style already
// read, and ShowMask needs the input style and the mask.
void CEditFieldPage::ReadProperties() {
    SetItemMessage(IDC_EDIT_FIELD_NOTE, 56049);
    SetItemMessage(416, 56021);
    SetItemMessage(IDC_EDIT_FIELD_ALIGNMENT_LABEL, 56024);
    SetItemMessage(420, 56028);
    SetItemMessage(422, 56031);
    SetItemMessage(424, 56038);
    SetItemMessage(426, 56040);
    SetItemMessage(IDC_EDIT_FIELD_MASK_LABEL, 56048);
    m_lineStyle.Read(ReadInt(PROPERTY_STYLE));
    FillChoices(IDC_EDIT_FIELD_LINE_STYLE, kLineStyles);
    SelectChoice(IDC_EDIT_FIELD_LINE_STYLE, m_lineStyle.current);
    if (m_lineStyle.current == SINGLE_LINE) EnableAlignment(false);
    if (CWnd* list = GetDlgItem(IDC_EDIT_FIELD_LINE_STYLE)) GotoDlgCtrl(list);
    m_alignment.Read(ReadInt(PROPERTY_ALIGNMENT));
    FillChoices(IDC_EDIT_FIELD_ALIGNMENT, kAlignments);
    SelectChoice(IDC_EDIT_FIELD_ALIGNMENT, m_alignment.current);
    // A stored alignment that matches no row is marked as not listed, so that WriteProperties
    // doesn't replace it when the line style changes.
    m_listedAlignment =
        m_alignment.current >= 0 && m_alignment.current < 3 ? m_alignment.current : NOTHING_LISTED;
    m_border.Read(ReadInt(PROPERTY_BORDER));
    FillChoices(IDC_EDIT_FIELD_BORDER, kBorders);
    SelectChoice(IDC_EDIT_FIELD_BORDER, m_border.current);
    m_scrollBars.Read(ReadInt(PROPERTY_SCROLL_BARS));
    m_length.Read(ReadInt(PROPERTY_TEXT_LENGTH));
    ShowLength(m_length.current);
    m_inputStyle.Read(ReadInt(PROPERTY_INPUT_STYLE));
    FillStyleLists();
    m_mask.Read(ReadText(PROPERTY_FORMAT));
    ShowMask();
}

// Doesn't touch the edited scroll-bar and input-style values; it just shows the nearest row for
// them. The scroll-bar value of that row is remembered for WriteProperties: with 3 stored, a
// change to single line lists row 0 and remembers 0.
void CEditFieldPage::FillStyleLists() {
    const std::vector<PageChoice>& scrollBars = ScrollBarChoices(m_lineStyle.current);
    FillChoices(IDC_EDIT_FIELD_SCROLL_BARS, scrollBars);
    const int shown = ScrollBarPosition(m_lineStyle.current, m_scrollBars.current);
    SelectChoice(IDC_EDIT_FIELD_SCROLL_BARS, shown);
    m_listedScrollBars = shown < 0 ? NOTHING_LISTED : scrollBars[shown].value;
    FillChoices(IDC_EDIT_FIELD_INPUT_STYLE, InputStyleChoices(m_lineStyle.current));
    SelectChoice(IDC_EDIT_FIELD_INPUT_STYLE, InputStylePosition(m_lineStyle.current, m_inputStyle.current));
}

void CEditFieldPage::EnableAlignment(bool enable) {
    for (int id : {IDC_EDIT_FIELD_ALIGNMENT, IDC_EDIT_FIELD_ALIGNMENT_LABEL})
        if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CEditFieldPage::ShowLength(LONG length) {
    if (length == 0)
        SetItemMessage(IDC_EDIT_FIELD_LENGTH, MESSAGE_NO_LENGTH_LIMIT);
    else
        SetItemText(IDC_EDIT_FIELD_LENGTH, std::to_string(length));
}

// Outside input style 5 the field is emptied and disabled, but m_mask keeps its text, so going
// back to style 5 brings the mask back.
void CEditFieldPage::ShowMask() {
    const bool masked = m_inputStyle.current == INPUT_STYLE_MASKED;
    for (int id : {IDC_EDIT_FIELD_MASK_LABEL, IDC_EDIT_FIELD_MASK})
        if (CWnd* item = GetDlgItem(id)) item->EnableWindow(masked ? TRUE : FALSE);
    SetItemText(IDC_EDIT_FIELD_MASK, masked ? m_mask.current : std::string());
}

// A single line forces the alignment list to its first row and locks it. The new alignment goes to
// m_listedAlignment alone; m_alignment takes it over in WriteProperties if the line style still
// differs from the one read.
void CEditFieldPage::OnLineStyleChosen() {
    m_lineStyle.current = ChosenPosition(IDC_EDIT_FIELD_LINE_STYLE, m_lineStyle.current);
    FillStyleLists();
    const bool single = m_lineStyle.current == SINGLE_LINE;
    if (single) {
        SelectChoice(IDC_EDIT_FIELD_ALIGNMENT, 0);
        m_listedAlignment = 0;
    }
    EnableAlignment(!single);
}

// Without a selection each of the two keeps its own earlier value, since they may differ after a
// change of line style.
void CEditFieldPage::OnAlignmentKillFocus() {
    m_alignment.current = ChosenPosition(IDC_EDIT_FIELD_ALIGNMENT, m_alignment.current);
    m_listedAlignment = ChosenPosition(IDC_EDIT_FIELD_ALIGNMENT, m_listedAlignment);
}

void CEditFieldPage::OnBorderKillFocus() {
    m_border.current = ChosenPosition(IDC_EDIT_FIELD_BORDER, m_border.current);
}

// Needs the value of the row, not its position: row 1 of the single-line list must be stored as 9.
void CEditFieldPage::OnScrollBarsKillFocus() {
    m_scrollBars.current = ChosenValue(IDC_EDIT_FIELD_SCROLL_BARS, m_scrollBars.current);
    m_listedScrollBars = ChosenValue(IDC_EDIT_FIELD_SCROLL_BARS, m_listedScrollBars);
}

// The sign is dropped, so -40 is kept as 40. A zero puts the no-limit message into the field.
void CEditFieldPage::OnLengthKillFocus() {
    m_length.current = std::abs(ItemNumber(IDC_EDIT_FIELD_LENGTH));
    if (m_length.current == 0) ShowLength(0);
}

// The value must be current before ShowMask runs, as that decides by it whether the mask field is
// open.
void CEditFieldPage::OnInputStyleChosen() {
    m_inputStyle.current = ChosenValue(IDC_EDIT_FIELD_INPUT_STYLE, m_inputStyle.current);
    ShowMask();
}

void CEditFieldPage::OnMaskKillFocus() {
    m_mask.current = ItemText(IDC_EDIT_FIELD_MASK);
}

void CEditFieldPage::WriteProperties() {
    // A new line style takes the alignment and scroll bars its lists show.
    if (m_lineStyle.Changed()) {
        // These lists may never have had the focus, in which case no kill-focus handler copied
        // what they show. This has to come before the writes below, which compare the current
        // values with those read.
        if (m_listedAlignment != NOTHING_LISTED) m_alignment.current = m_listedAlignment;
        if (m_listedScrollBars != NOTHING_LISTED) m_scrollBars.current = m_listedScrollBars;
    }
    WriteInt(PROPERTY_STYLE, m_lineStyle);
    WriteInt(PROPERTY_ALIGNMENT, m_alignment);
    WriteInt(PROPERTY_BORDER, m_border);
    WriteInt(PROPERTY_SCROLL_BARS, m_scrollBars);
    WriteInt(PROPERTY_TEXT_LENGTH, m_length);
    WriteInt(PROPERTY_INPUT_STYLE, m_inputStyle);
    WriteText(PROPERTY_FORMAT, m_mask);
}
