/*
 * Edits two integer properties through two drop-down lists. ReadProperties fills the lists and
 * loads the values, the change handlers copy each choice into the edited value, and
 * WriteProperties passes both on to WriteInt.
 */
#include "tools/graphed/alignment_page.h"

#include "core/messages/message_file.h"
#include "core/vocab/form_property_table.h"
#include "platform/framework/message_map.h"
#include "tools/graphed/properties_pages.h"

namespace {

// The texts of the page and of the list items (item data = position).
constexpr LONG MESSAGE_NOTE = 56111, MESSAGE_ALIGNMENT = 56112, MESSAGE_BORDER = 56117;
// The order matters: a text's position is the property value it stands for, so 56113 is 0 and
// 56116 is 3. Inserting a text in the middle would shift the meaning of stored values.
constexpr LONG kAlignmentItems[] = {56113, 56114, 56115, 56116};
constexpr LONG kBorderItems[] = {56118, 56119};

} // namespace

BEGIN_MESSAGE_MAP(CAlignmentPage, CPropertiesPage)
ON_CBN_SELCHANGE(IDC_ALIGNMENT_LIST, OnAlignmentChange)
ON_CBN_SELCHANGE(IDC_BORDER_LIST, OnBorderChange)
END_MESSAGE_MAP()

CAlignmentPage::CAlignmentPage(PropertiesTarget& target) : CPropertiesPage(IDD_ALIGNMENT_PAGE, target) {}

void CAlignmentPage::ReadProperties() {
    SetItemMessage(IDC_ALIGNMENT_NOTE, MESSAGE_NOTE);
    SetItemMessage(IDC_ALIGNMENT_LABEL, MESSAGE_ALIGNMENT);
    SetItemMessage(IDC_BORDER_LABEL, MESSAGE_BORDER);
    CMessageFile messages;
    LONG value = 0;
    for (LONG message : kAlignmentItems)
        AddChoice(IDC_ALIGNMENT_LIST, value++, messages.LoadText(message));
    value = 0;
    for (LONG message : kBorderItems)
        AddChoice(IDC_BORDER_LIST, value++, messages.LoadText(message));
    // Read after the lists are filled, so that SelectChoice below finds the item carrying the
    // value.
    m_alignment.Read(ReadInt(PROPERTY_ALIGNMENT));
    m_border.Read(ReadInt(PROPERTY_BORDER));
    SelectChoice(IDC_ALIGNMENT_LIST, m_alignment.current);
    SelectChoice(IDC_BORDER_LIST, m_border.current);
    if (CWnd* list = GetDlgItem(IDC_ALIGNMENT_LIST)) list->SetFocus();
}

void CAlignmentPage::OnAlignmentChange() {
    // The present value is the fallback, so a list without a choice leaves it unchanged.
    m_alignment.current = ChosenValue(IDC_ALIGNMENT_LIST, m_alignment.current);
}

void CAlignmentPage::OnBorderChange() {
    m_border.current = ChosenValue(IDC_BORDER_LIST, m_border.current);
}

void CAlignmentPage::WriteProperties() {
    WriteInt(PROPERTY_ALIGNMENT, m_alignment);
    WriteInt(PROPERTY_BORDER, m_border);
}
