/*
 * Lets the user edit the number, names and prompts of a form's objects, applying each edit
 * directly to the form. A click on a list row loads that object into the edit fields, and leaving
 * a field sends its text through TakeObjectText to both the list and the form. A new count goes
 * through ChangeObjectCount. Row order equals object order throughout, and m_count is the number
 * of rows shown.
 */
#include "tools/graphed/objects_page.h"

#include <algorithm>

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/values/cell_pages.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/framework/message_map.h"
#include "tools/editor/verb_objects_dlg.h"
#include "tools/graphed/object_use.h"
#include "tools/host/tool_host.h"

namespace {

constexpr const char* kExplanation =
    "The number of objects this form uses is: \r\nEdit this number to add or "
    "delete objects. Then leave the focus of the edit field.";
constexpr const char* kInstruction = "Click on the number of the object to edit.  Use meaningful names!";

void set_cell(ValueCell* cell, const std::string& ansi) {
    value_set_text(cell, AnsiText(ansi));
}

} // namespace

BEGIN_MESSAGE_MAP(CObjectsPage, CPropertiesPage)
ON_NOTIFY(NM_CLICK, IDC_OBJECTS_PAGE_LIST, OnListClick)
ON_EN_CHANGE(IDC_OBJECTS_PAGE_NAME, OnNameChange)
ON_EN_KILLFOCUS(IDC_OBJECTS_PAGE_NAME, OnNameKillFocus)
ON_EN_KILLFOCUS(IDC_OBJECTS_PAGE_PROMPT, OnPromptKillFocus)
ON_EN_KILLFOCUS(IDC_OBJECTS_PAGE_COUNT, OnCountKillFocus)
END_MESSAGE_MAP()

CObjectsPage::CObjectsPage(PropertiesTarget& target) : CPropertiesPage(IDD_OBJECTS_PAGE, target) {}

void CObjectsPage::ReadProperties() {
    SetItemText(IDC_OBJECTS_PAGE_EXPLANATION, kExplanation);
    SetItemText(IDC_OBJECTS_PAGE_INSTRUCTION, kInstruction);
    const FormDefinition* form = Target().Form();
    // Without a form the count is 0, so the loop below never calls AddRow, which uses the form
    // unchecked.
    m_count = form ? static_cast<int>(std::min<DWORD>(form->objectCount, FORM_OBJECTS_MAX)) : 0;
    SetItemText(IDC_OBJECTS_PAGE_COUNT, std::to_string(m_count));
    m_list.SubclassDlgItem(IDC_OBJECTS_PAGE_LIST, this);
    m_list.InsertColumn(0, "#", LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, "Object Name", LVCFMT_LEFT, 183);
    m_list.InsertColumn(2, "Object Prompt", LVCFMT_LEFT, 182);
    for (int object = 0; object < m_count; ++object)
        AddRow(object);
    // TakeObjectText reads the object to change from this field, so the user must not be able to
    // type in it.
    if (CWnd* number = GetDlgItem(IDC_OBJECTS_PAGE_NUMBER)) number->EnableWindow(FALSE);
}

// Objects count from 0 but are shown from 1. The object's cells must already hold their text, and
// rows must be added in ascending order to keep row and object equal.
void CObjectsPage::AddRow(int object) {
    const FormDefinition* form = Target().Form();
    const int row = m_list.InsertItem(object, std::to_string(object + 1).c_str());
    m_list.SetItemText(row, 1, cell_ansi_text(&form->objectNames[object]).Bytes().c_str());
    m_list.SetItemText(row, 2, cell_ansi_text(&form->objectPrompts[object]).Bytes().c_str());
}

void CObjectsPage::OnListClick(NMHDR* header, LRESULT* result) {
    (void)header;
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // A click that leaves no row selected keeps the object being edited.
    if (row < 0) return;
    SetItemText(IDC_OBJECTS_PAGE_NUMBER, std::to_string(row + 1));
    // The row's text becomes the starting value that TakeObjectText later compares the field with.
    m_name.Read(static_cast<LPCSTR>(m_list.GetItemText(row, 1)));
    SetItemText(IDC_OBJECTS_PAGE_NAME, m_name.current);
    m_prompt.Read(static_cast<LPCSTR>(m_list.GetItemText(row, 2)));
    SetItemText(IDC_OBJECTS_PAGE_PROMPT, m_prompt.current);
}

void CObjectsPage::OnNameChange() {
    CHelper().UpperCaseEdit(this, IDC_OBJECTS_PAGE_NAME);
}

void CObjectsPage::OnNameKillFocus() {
    TakeObjectText(IDC_OBJECTS_PAGE_NAME, 1, m_name, false);
}

void CObjectsPage::OnPromptKillFocus() {
    TakeObjectText(IDC_OBJECTS_PAGE_PROMPT, 2, m_prompt, true);
}

void CObjectsPage::TakeObjectText(int field, int column, EditedText& value, bool prompt) {
    const std::string number = ItemText(IDC_OBJECTS_PAGE_NUMBER);
    const LONG k = number.empty() ? 0 : ItemNumber(IDC_OBJECTS_PAGE_NUMBER);
    FormDefinition* form = Target().Form();
    // The number field is empty until a row is clicked, which gives 0 and ends here. It can also
    // still show an object that has since been removed, such as 5 after the count fell to 3.
    if (!form || k < 1 || k > m_count || static_cast<DWORD>(k) > form->objectCount) return;
    value.current = ItemText(field);
    if (!value.Changed()) return;
    // The accepted text becomes the new starting value, so leaving the field again without an edit
    // does not mark the form as changed.
    value.initial = value.current;
    m_list.SetItemText(k - 1, column, value.current.c_str());
    set_cell(prompt ? &form->objectPrompts[k - 1] : &form->objectNames[k - 1], value.current);
    tool_host().SetPropertiesChanged(true);
}

void CObjectsPage::OnCountKillFocus() {
    if (ItemText(IDC_OBJECTS_PAGE_COUNT).empty()) return;
    const LONG typed = ItemNumber(IDC_OBJECTS_PAGE_COUNT);
    if (typed == m_count) return;
    // A count beyond the limit is corrected and not refused: 25 becomes 19, and the field is
    // rewritten to show it.
    const int count = static_cast<int>(std::clamp<LONG>(typed, 0, FORM_OBJECTS_MAX));
    SetItemText(IDC_OBJECTS_PAGE_COUNT, std::to_string(count));
    if (count != m_count) ChangeObjectCount(count);
}

void CObjectsPage::ChangeObjectCount(int count) {
    FormDefinition* form = Target().Form();
    if (!form) return;
    // Only a reduction can take away objects in use. Going from 5 to 3 asks about argument numbers
    // 3 and up, the fourth and fifth objects.
    if (count < m_count && FormUsesObjectsFrom(vocab_handle(), *form, static_cast<DWORD>(count))) {
        CMessageFile().ShowWarning(MESSAGE_OBJECTS_IN_USE);
        SetItemText(IDC_OBJECTS_PAGE_COUNT, std::to_string(m_count));
        return;
    }
    // Deleting from the bottom up keeps the indices of the rows still to be deleted valid.
    for (int row = m_count - 1; row >= count; --row)
        m_list.DeleteItem(row);
    // This needs the old objectCount, so the form's count is updated only afterwards. The arrays
    // are passed by address and may be replaced; do not keep pointers to cells across the call.
    ResizeObjectCells(&form->objectNames, &form->objectPrompts, form->objectCount, static_cast<DWORD>(count));
    form->objectCount = static_cast<DWORD>(count);
    tool_host().SetPropertiesChanged(true);
    // Runs only when the number grows: from 2 to 4 it sets up objects 2 and 3, named with the
    // numbers 3 and 4. The cells are filled first because AddRow reads them.
    for (int object = std::min(m_count, count); object < count; ++object) {
        set_cell(&form->objectNames[object], NewObjectName(object + 1));
        set_cell(&form->objectPrompts[object], NewObjectPrompt(object + 1));
        AddRow(object);
    }
    m_count = count;
}
