// CStylePage (template 297): tab 1 of the Properties sheet for radio buttons, list boxes, combo boxes, tab
// controls, date-time pickers and month calendars. It offers the kind's style selectors (property 28) and the
// kind's second values: a radio button's group start, a list box's column width and tab positions, a
// date-time picker's format string.
#pragma once

#include <string>
#include <vector>

#include "tools/graphed/properties_page.h"

constexpr int IDC_STYLE_LABEL = 416;
constexpr int IDC_STYLE_LIST = 417;
constexpr int IDC_STYLE_CHOICE_LABEL = 685;
constexpr int IDC_STYLE_CHOICE = 740;
constexpr int IDC_STYLE_VALUE_LABEL = 687;
constexpr int IDC_STYLE_VALUE = 742;
constexpr int IDC_STYLE_THIRD_LABEL = 689;
constexpr int IDC_STYLE_THIRD = 200;
constexpr int IDC_STYLE_NOTE = 178;

// One item of a style list: the value stored and its text.
struct StyleChoice {
    LONG value;
    const char* text;
};

class CStylePage : public CPropertiesPage {
public:
    explicit CStylePage(PropertiesTarget& target);

    // The items of the style list (property 28) of a kind, empty for kinds without one.
    static const std::vector<StyleChoice>& StyleChoices(LONG kind);

protected:
    void ReadProperties() override;
    void WriteProperties() override;
    void OnStyleChange();
    void OnStyleKillFocus();
    void OnChoiceChange();
    void OnValueKillFocus();
    void OnThirdKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ReadRadioButton();
    void ReadStyle();
    // A list box shows its column width only while its style is "Multicolumn, single selection".
    void ShowColumnWidth(bool shown);
    std::string TrimmedText(int id) const;

    LONG m_kind = 0;
    EditedInt m_style, m_groupStart, m_columnWidth;
    EditedText m_mask, m_tabPositions;
};
