/*
 * Lays out one dialog for several kinds of element and carries their style values between the
 * properties and the controls. ReadProperties hides the controls, notes the target's kind in
 * m_kind and shows and fills those the kind uses. The message handlers then copy what the user
 * enters into the `current` values of the edited members, and WriteProperties passes on the
 * members that belong to the kind. The handlers and the write go by m_kind, so a read has to come
 * first.
 */
#include "tools/graphed/style_page.h"

#include <cstdlib>

#include "core/vocab/element_kinds.h"
#include "core/vocab/form_property_table.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/properties_pages.h"

namespace {

// The kinds whose rows name this page (core/vocab/element_kinds.h), as the page holds its target's kind.
constexpr LONG KIND_RADIO_BUTTON = LONG(ELEMENT_RADIO_BUTTON), KIND_LIST_BOX = LONG(ELEMENT_LIST_BOX),
               KIND_COMBO_BOX = LONG(ELEMENT_COMBO_BOX), KIND_TAB_CONTROL = LONG(ELEMENT_TAB_CONTROL),
               KIND_DATE_TIME_PICKER = LONG(ELEMENT_DATE_TIME),
               KIND_MONTH_CALENDAR = LONG(ELEMENT_MONTH_CALENDAR);
// The list box style that shows the column width.
constexpr LONG kMultiColumn = 2;
// Month calendar styles 10 to 13 stand at positions 4 to 7.
constexpr LONG kWeekNumberStyles = 10, kWeekNumberOffset = 6;
const char* const kNote = "The changes ....";

} // namespace

// The two text fields are taken over when they lose the focus, not at each keystroke, so a
// half-typed number or format never reaches the members. The lists are taken over both on a new
// selection and on leaving them.
BEGIN_MESSAGE_MAP(CStylePage, CPropertiesPage)
ON_CBN_SELCHANGE(IDC_STYLE_LIST, OnStyleChange)
ON_CBN_KILLFOCUS(IDC_STYLE_LIST, OnStyleKillFocus)
ON_CBN_SELCHANGE(IDC_STYLE_CHOICE, OnChoiceChange)
ON_CBN_KILLFOCUS(IDC_STYLE_CHOICE, OnChoiceChange)
ON_EN_KILLFOCUS(IDC_STYLE_VALUE, OnValueKillFocus)
ON_EN_KILLFOCUS(IDC_STYLE_THIRD, OnThirdKillFocus)
END_MESSAGE_MAP()

CStylePage::CStylePage(PropertiesTarget& target) : CPropertiesPage(IDD_STYLE_PAGE, target) {}

// The lists are static, so the reference given back stays valid after the call. ReadProperties
// also uses an empty result as the sign that a kind has no style list, which is why a kind without
// one gets an empty list here. The order of the items matters as well as their values: ReadStyle
// adds them in this order and selects by position.
const std::vector<StyleChoice>& CStylePage::StyleChoices(LONG kind) {
    static const std::vector<StyleChoice> none;
    static const std::vector<StyleChoice> listBox = {{0, "Single selection only allowed"},
                                                     {1, "Multiple selection allowed"},
                                                     {2, "Multicolumn, single selection"}};
    static const std::vector<StyleChoice> comboBox = {
        {0, "Dropdown combo"}, {1, "Dropdown list"}, {2, "Simple"}};
    static const std::vector<StyleChoice> tabControl = {{0, "Single line of tabs, variable width"},
                                                        {1, "Single line of tabs, fixed width"},
                                                        {2, "Multiple rows of tabs, variable width"},
                                                        {3, "Multiple rows of tabs, fixed width"}};
    static const std::vector<StyleChoice> dateTimePicker = {{0, "Long date format, calendar available"},
                                                            {1, "Short date format, calendar available"},
                                                            {2, "Short time format"},
                                                            {3, "Short date format"}};
    // The only list here whose values are not its positions: they jump from 3 to 10. An item added
    // or moved here also needs the offset in ReadStyle to be looked at.
    static const std::vector<StyleChoice> monthCalendar = {
        {0, "Today date displayed, circled date"},      {1, "No Today date displayed"},
        {2, "Today date displayed, no circled date"},   {3, "No Today date, no circled date"},
        {10, "Today date, circled date, week numbers"}, {11, "No Today date, week numbers"},
        {12, "Today, no circled date, week numbers"},   {13, "No Today, no circled date, week numbers"}};
    switch (kind) {
    case KIND_LIST_BOX:
        return listBox;
    case KIND_COMBO_BOX:
        return comboBox;
    case KIND_TAB_CONTROL:
        return tabControl;
    case KIND_DATE_TIME_PICKER:
        return dateTimePicker;
    case KIND_MONTH_CALENDAR:
        return monthCalendar;
    default:
        return none;
    }
}

void CStylePage::ReadProperties() {
    // With everything hidden first, the branches below only have to show what their kind uses. A
    // kind without a branch leaves the page blank.
    for (int id : {IDC_STYLE_NOTE, IDC_STYLE_LABEL, IDC_STYLE_LIST, IDC_STYLE_CHOICE_LABEL, IDC_STYLE_CHOICE,
                   IDC_STYLE_VALUE_LABEL, IDC_STYLE_VALUE, IDC_STYLE_THIRD_LABEL, IDC_STYLE_THIRD})
        ShowItem(id, false);
    SetItemText(IDC_STYLE_LABEL, "Style");
    m_kind = TargetKind();
    // The radio button has to be asked for by kind, since StyleChoices gives it an empty list.
    if (m_kind == KIND_RADIO_BUTTON)
        ReadRadioButton();
    else if (!StyleChoices(m_kind).empty())
        ReadStyle();
    if (m_kind == KIND_LIST_BOX || m_kind == KIND_COMBO_BOX || m_kind == KIND_DATE_TIME_PICKER) {
        SetItemText(IDC_STYLE_NOTE, kNote);
        ShowItem(IDC_STYLE_NOTE, true);
    }
}

// Uses the second list, not the style list, for the group start. Its positions 0 and 1 are also
// the values, so the value read selects the line directly and OnChoiceChange can take the position
// back as the value.
void CStylePage::ReadRadioButton() {
    ShowItem(IDC_STYLE_CHOICE_LABEL, true);
    ShowItem(IDC_STYLE_CHOICE, true);
    SetItemText(IDC_STYLE_CHOICE_LABEL, "Beginning of group");
    m_groupStart.Read(ReadInt(PROPERTY_GROUP));
    AddChoice(IDC_STYLE_CHOICE, 0, "False");
    AddChoice(IDC_STYLE_CHOICE, 1, "True");
    SelectChoice(IDC_STYLE_CHOICE, m_groupStart.current);
}

// Fills the style list for the kinds that have one, then the further fields of list boxes and
// date-time pickers. Combo boxes, tab controls and month calendars need the list alone.
void CStylePage::ReadStyle() {
    ShowItem(IDC_STYLE_LABEL, true);
    ShowItem(IDC_STYLE_LIST, true);
    m_style.Read(ReadInt(PROPERTY_STYLE));
    // The items differ from kind to kind, and adding appends, so lines left from an earlier read
    // would shift the positions selected below.
    SendDlgItemMessage(IDC_STYLE_LIST, CB_RESETCONTENT, 0, 0);
    for (const StyleChoice& choice : StyleChoices(m_kind))
        AddChoice(IDC_STYLE_LIST, choice.value, choice.text);
    // m_style keeps the stored value; only this local copy is turned into a list position. For a
    // month calendar style 10 becomes position 4 and style 13 position 7, while styles 0 to 3
    // stand at their own positions.
    LONG position = m_style.current;
    if (m_kind == KIND_MONTH_CALENDAR && position >= kWeekNumberStyles) position -= kWeekNumberOffset;
    SelectChoice(IDC_STYLE_LIST, position);
    if (m_kind == KIND_LIST_BOX) {
        SetItemText(IDC_STYLE_VALUE_LABEL, "Column width");
        // The width is read only for style 2, the one style under which its field is shown.
        if (m_style.current == kMultiColumn) {
            m_columnWidth.Read(ReadInt(PROPERTY_COLUMN_WIDTH));
            SetItemText(IDC_STYLE_VALUE, std::to_string(m_columnWidth.current));
        }
        ShowColumnWidth(m_style.current == kMultiColumn);
        SetItemText(IDC_STYLE_THIRD_LABEL, "Tab positions");
        m_tabPositions.Read(ReadText(PROPERTY_TAB_POSITIONS));
        SetItemText(IDC_STYLE_THIRD, m_tabPositions.current);
        ShowItem(IDC_STYLE_THIRD_LABEL, true);
        ShowItem(IDC_STYLE_THIRD, true);
    } else if (m_kind == KIND_DATE_TIME_PICKER) {
        // The date-time picker shares the value field with the list box's column width, so
        // OnValueKillFocus has to ask for the kind before it takes the text.
        SetItemText(IDC_STYLE_VALUE_LABEL, "Format string for edit field");
        m_mask.Read(ReadText(PROPERTY_FORMAT));
        SetItemText(IDC_STYLE_VALUE, m_mask.current);
        ShowItem(IDC_STYLE_VALUE_LABEL, true);
        ShowItem(IDC_STYLE_VALUE, true);
    }
}

void CStylePage::ShowColumnWidth(bool shown) {
    ShowItem(IDC_STYLE_VALUE_LABEL, shown);
    ShowItem(IDC_STYLE_VALUE, shown);
}

void CStylePage::OnStyleChange() {
    m_style.current = ChosenValue(IDC_STYLE_LIST, m_style.current);
    // Only a list box may hide the value field here: for a date-time picker the same field holds
    // the format string and must stay whatever the style.
    if (m_kind == KIND_LIST_BOX) ShowColumnWidth(m_style.current == kMultiColumn);
}

void CStylePage::OnStyleKillFocus() {
    m_style.current = ChosenValue(IDC_STYLE_LIST, m_style.current);
}

void CStylePage::OnChoiceChange() {
    m_groupStart.current = ChosenPosition(IDC_STYLE_CHOICE, m_groupStart.current);
}

// Cuts blanks and tabs at both ends and leaves those inside. With "  12 " the first kept character
// is at 2 and the last at 3, so 2 characters are taken, "12".
std::string CStylePage::TrimmedText(int id) const {
    const std::string text = ItemText(id);
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone, or none, has to leave here: substr would throw for a start at npos.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The field's meaning follows the kind. As a width the text goes through atoi, so an empty field
// gives 0 and "12x" gives 12; as a format it is kept as trimmed text.
void CStylePage::OnValueKillFocus() {
    if (m_kind == KIND_LIST_BOX)
        m_columnWidth.current = std::atoi(TrimmedText(IDC_STYLE_VALUE).c_str());
    else if (m_kind == KIND_DATE_TIME_PICKER)
        m_mask.current = TrimmedText(IDC_STYLE_VALUE);
}

// No kind is asked for, because ReadStyle shows this field for list boxes alone. The positions
// stay one text and are not parsed here.
void CStylePage::OnThirdKillFocus() {
    m_tabPositions.current = TrimmedText(IDC_STYLE_THIRD);
}

// Each kind passes on only properties that its read branch deals with, so a new field needs its
// line both there and here. A kind without a case writes nothing.
void CStylePage::WriteProperties() {
    switch (m_kind) {
    case KIND_RADIO_BUTTON:
        WriteInt(PROPERTY_GROUP, m_groupStart);
        break;
    case KIND_LIST_BOX:
        WriteInt(PROPERTY_STYLE, m_style);
        WriteText(PROPERTY_TAB_POSITIONS, m_tabPositions);
        WriteInt(PROPERTY_COLUMN_WIDTH, m_columnWidth);
        break;
    case KIND_COMBO_BOX:
    case KIND_TAB_CONTROL:
    case KIND_MONTH_CALENDAR:
        WriteInt(PROPERTY_STYLE, m_style);
        break;
    case KIND_DATE_TIME_PICKER:
        WriteInt(PROPERTY_STYLE, m_style);
        WriteText(PROPERTY_FORMAT, m_mask);
        break;
    default:
        break;
    }
}
