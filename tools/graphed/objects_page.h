// CObjectsPage: tab 3 of the Properties sheet, for the form only (page 302): the form's objects (the values a
// verb passes when it calls the form), their number, names and prompts. Unlike the other pages it changes the
// form at once, as the user leaves a field, and writes nothing when it closes. The number of objects cannot
// go below what an event verb of the form uses (warning 393).
#pragma once

#include <string>

#include "platform/framework/common_control_wrappers.h"
#include "tools/graphed/properties_page.h"

constexpr UINT IDD_OBJECTS_PAGE = 302;
constexpr int IDC_OBJECTS_PAGE_EXPLANATION = 755;
constexpr int IDC_OBJECTS_PAGE_COUNT = 756;
constexpr int IDC_OBJECTS_PAGE_LIST = 757;
constexpr int IDC_OBJECTS_PAGE_INSTRUCTION = 178;
constexpr int IDC_OBJECTS_PAGE_NUMBER = 761;
constexpr int IDC_OBJECTS_PAGE_NAME = 758;
constexpr int IDC_OBJECTS_PAGE_PROMPT = 759;
// The most objects a form has, and the warning that refuses to remove objects still in use.
constexpr int FORM_OBJECTS_MAX = 19;
constexpr LONG MESSAGE_OBJECTS_IN_USE = 393;

class CObjectsPage : public CPropertiesPage {
public:
    explicit CObjectsPage(PropertiesTarget& target);

protected:
    void ReadProperties() override;
    void WriteProperties() override {}

    void OnListClick(NMHDR* header, LRESULT* result);
    void OnNameChange();
    void OnNameKillFocus();
    void OnPromptKillFocus();
    void OnCountKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(int object);
    // Takes the text of a name or prompt field into list column `column` and into the form's cell of the
    // object being edited, when it changed.
    void TakeObjectText(int field, int column, EditedText& value, bool prompt);
    // Changes the number of objects to `count` (0 to 19), unless an event verb uses an object to go.
    void ChangeObjectCount(int count);

    int m_count = 0;
    EditedText m_name;
    EditedText m_prompt;
    CListCtrl m_list;
};
