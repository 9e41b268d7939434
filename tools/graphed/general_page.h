// CGeneralPage (template 167): tab 0 of the Properties sheet and the page it opens with. For an element it
// edits position, size, visibility and tab order, and by kind the enabled state, the text, the tag and the
// tool tip; for the form its position, size and caption.
#pragma once

#include "tools/graphed/properties_page.h"

constexpr int IDC_GENERAL_X = 338;
constexpr int IDC_GENERAL_Y = 200;
constexpr int IDC_GENERAL_WIDTH = 341;
constexpr int IDC_GENERAL_HEIGHT = 343;
constexpr int IDC_GENERAL_TEXT = 346;
constexpr int IDC_GENERAL_TAB_ORDER = 348;
constexpr int IDC_GENERAL_ENABLED = 349;
constexpr int IDC_GENERAL_VISIBLE = 350;
constexpr int IDC_GENERAL_TAG = 431;
constexpr int IDC_GENERAL_TOOL_TIP = 737;
constexpr int IDC_GENERAL_FORM_NOTE = 178;
// The form's note on this page.
constexpr LONG MESSAGE_GENERAL_FORM_NOTE = 56010;

class CGeneralPage : public CPropertiesPage {
public:
    explicit CGeneralPage(PropertiesTarget& target);

    // Which optional fields an element kind shows.
    static bool ShowsEnabled(LONG kind);
    static bool ShowsText(LONG kind);
    static bool ShowsTag(LONG kind);
    static bool ShowsToolTip(LONG kind);

protected:
    void ReadProperties() override;
    void WriteProperties() override;

private:
    void SetLabels();
    void ReadElement();
    void ReadForm();
    // Shows a text property in its edit when the kind has it; hides the edit and its label otherwise.
    void ReadOptionalText(bool shown, DWORD number, int edit, int label, EditedText& value);

    LONG m_kind = 0;
    EditedInt m_x, m_y, m_width, m_height, m_tabOrder;
    EditedInt m_enabled{1, 1}, m_visible{1, 1};
    EditedText m_text, m_tag, m_toolTip;
};
