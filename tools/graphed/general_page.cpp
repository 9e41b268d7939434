/*
 * Moves the position, size and general properties of an element or the form between the sheet's
 * target and the page's controls. ReadProperties loads the Edited values and fills the controls,
 * ending in ReadForm or ReadElement; WriteProperties takes the controls back into the same values
 * and hands them to WriteInt or WriteText. Which optional fields appear depends on the element
 * kind table, asked through the Shows functions. The kind is remembered while reading and used
 * again while writing, so a read has to come before a write.
 */
#include "tools/graphed/general_page.h"

#include "core/vocab/element_kinds.h"
#include "core/vocab/form_property_table.h"
#include "platform/controls/controls.h"
#include "tools/graphed/properties_pages.h"

namespace {

// The labels and the message each one shows.
struct Label {
    int id;
    LONG message;
};
// Ids 349 and 350 are the Enabled and Visible check boxes themselves: their captions are set like
// the labels' texts.
constexpr Label kLabels[] = {{337, 56001}, {339, 56002}, {340, 56003}, {342, 56004}, {345, 56005},
                             {347, 56008}, {349, 56006}, {350, 56007}, {430, 56009}, {736, 56011}};
// The labels that are hidden along with their fields; the ids must match the entries in kLabels.
constexpr int LABEL_TEXT = 345, LABEL_TAB_ORDER = 347, LABEL_TAG = 430, LABEL_TOOL_TIP = 736;
constexpr LONG kHighestTabOrder = 255;

// The General page's fields of a kind; a kind word without a row shows none of them.
ElementGeneralFields fields_of(LONG kind) {
    // The sign is tested before the cast, because -1 would otherwise be looked up as kind
    // 4294967295.
    const ElementKindInfo* info = kind < 0 ? nullptr : element_kind_info(DWORD(kind));
    return info ? info->general : ElementGeneralFields{};
}

} // namespace

CGeneralPage::CGeneralPage(PropertiesTarget& target) : CPropertiesPage(IDD_GENERAL_PAGE, target) {}

bool CGeneralPage::ShowsEnabled(LONG kind) {
    return fields_of(kind).enabled;
}
bool CGeneralPage::ShowsText(LONG kind) {
    return fields_of(kind).text;
}
bool CGeneralPage::ShowsTag(LONG kind) {
    return fields_of(kind).tag;
}
bool CGeneralPage::ShowsToolTip(LONG kind) {
    return fields_of(kind).toolTip;
}

void CGeneralPage::ReadProperties() {
    SetLabels();
    // Must be set before ReadElement runs, which picks the optional fields by it.
    m_kind = TargetKind();
    m_x.Read(ReadInt(PROPERTY_X));
    m_y.Read(ReadInt(PROPERTY_Y));
    m_width.Read(ReadInt(PROPERTY_WIDTH));
    m_height.Read(ReadInt(PROPERTY_HEIGHT));
    SetItemText(IDC_GENERAL_X, std::to_string(m_x.current));
    SetItemText(IDC_GENERAL_Y, std::to_string(m_y.current));
    SetItemText(IDC_GENERAL_WIDTH, std::to_string(m_width.current));
    SetItemText(IDC_GENERAL_HEIGHT, std::to_string(m_height.current));
    if (IsFormTarget())
        ReadForm();
    else
        ReadElement();
}

void CGeneralPage::SetLabels() {
    for (const Label& label : kLabels)
        SetItemMessage(label.id, label.message);
}

// A field that is not shown is not read either, so value keeps what it held before.
// WriteProperties still takes the tag and tool tip from their edits without asking the kind, so
// nothing may put text into a hidden edit.
void CGeneralPage::ReadOptionalText(bool shown, DWORD number, int edit, int label, EditedText& value) {
    if (shown) {
        value.Read(ReadText(number));
        SetItemText(edit, value.current);
    }
    ShowItem(edit, shown);
    ShowItem(label, shown);
}

void CGeneralPage::ReadElement() {
    m_visible.Read(ReadInt(PROPERTY_VISIBLE));
    m_tabOrder.Read(ReadInt(PROPERTY_TAB_STOP));
    CheckDlgButton(IDC_GENERAL_VISIBLE, m_visible.current ? BST_CHECKED : BST_UNCHECKED);
    SetItemText(IDC_GENERAL_TAB_ORDER, std::to_string(m_tabOrder.current));
    if (ShowsEnabled(m_kind)) {
        m_enabled.Read(ReadInt(PROPERTY_ENABLED));
        CheckDlgButton(IDC_GENERAL_ENABLED, m_enabled.current ? BST_CHECKED : BST_UNCHECKED);
    } else {
        ShowItem(IDC_GENERAL_ENABLED, false);
    }
    ReadOptionalText(ShowsText(m_kind), PROPERTY_TEXT, IDC_GENERAL_TEXT, LABEL_TEXT, m_text);
    ReadOptionalText(ShowsTag(m_kind), PROPERTY_TAG, IDC_GENERAL_TAG, LABEL_TAG, m_tag);
    ReadOptionalText(ShowsToolTip(m_kind), PROPERTY_TOOLTIP, IDC_GENERAL_TOOL_TIP, LABEL_TOOL_TIP, m_toolTip);
    ShowItem(IDC_GENERAL_FORM_NOTE, false);
}

// The caption goes through the same edit and m_text as an element's text, so the text label stays
// visible. The two check boxes carry their own captions and need no label hidden with them.
void CGeneralPage::ReadForm() {
    m_text.Read(ReadText(PROPERTY_TEXT));
    SetItemText(IDC_GENERAL_TEXT, m_text.current);
    SetItemMessage(IDC_GENERAL_FORM_NOTE, MESSAGE_GENERAL_FORM_NOTE);
    for (int id : {IDC_GENERAL_VISIBLE, IDC_GENERAL_ENABLED, IDC_GENERAL_TAB_ORDER, LABEL_TAB_ORDER,
                   IDC_GENERAL_TAG, LABEL_TAG, IDC_GENERAL_TOOL_TIP, LABEL_TOOL_TIP})
        ShowItem(id, false);
}

void CGeneralPage::WriteProperties() {
    m_x.current = ItemNumber(IDC_GENERAL_X);
    m_y.current = ItemNumber(IDC_GENERAL_Y);
    m_width.current = ItemNumber(IDC_GENERAL_WIDTH);
    m_height.current = ItemNumber(IDC_GENERAL_HEIGHT);
    WriteInt(PROPERTY_X, m_x);
    WriteInt(PROPERTY_Y, m_y);
    WriteInt(PROPERTY_WIDTH, m_width);
    WriteInt(PROPERTY_HEIGHT, m_height);
    // The form stops after its caption: ReadForm never loaded the visibility, tab order, tag or
    // tool tip, so their values must not be written to it.
    if (IsFormTarget()) {
        m_text.current = ItemText(IDC_GENERAL_TEXT);
        WriteText(PROPERTY_TEXT, m_text);
        return;
    }
    m_visible.current = IsDlgButtonChecked(IDC_GENERAL_VISIBLE) == BST_CHECKED ? 1 : 0;
    WriteInt(PROPERTY_VISIBLE, m_visible);
    const LONG tabOrder = ItemNumber(IDC_GENERAL_TAB_ORDER);
    // A number outside 0 to 255 becomes 0 and is not cut to the nearest limit: 255 stays 255,
    // while 256 and -1 both give 0.
    m_tabOrder.current = tabOrder < 0 || tabOrder > kHighestTabOrder ? 0 : tabOrder;
    WriteInt(PROPERTY_TAB_STOP, m_tabOrder);
    if (ShowsEnabled(m_kind)) {
        m_enabled.current = IsDlgButtonChecked(IDC_GENERAL_ENABLED) == BST_CHECKED ? 1 : 0;
        WriteInt(PROPERTY_ENABLED, m_enabled);
    }
    // The pushbutton's text is on its own page; hidden edits hold the empty initial text.
    if (m_kind != LONG(ELEMENT_PUSHBUTTON)) {
        m_text.current = ItemText(IDC_GENERAL_TEXT);
        WriteText(PROPERTY_TEXT, m_text);
    }
    m_tag.current = ItemText(IDC_GENERAL_TAG);
    WriteText(PROPERTY_TAG, m_tag);
    m_toolTip.current = ItemText(IDC_GENERAL_TOOL_TIP);
    WriteText(PROPERTY_TOOLTIP, m_toolTip);
}
