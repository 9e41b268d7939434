// The Alter toolbar: its buttons, its two boxes of recent names and their lists in the settings file.
#include "shell/app/alter_toolbar.h"

#include <climits>

#include "core/util/utilities.h"
#include "platform/base/paths.h"
#include "platform/controls/control_base.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

// Fourteen places: Trace, Alter, Recap, the recent-items box, List verbs, separator, Graphical form editor,
// the recent-forms box, List forms, separator, Run selected form, separator, Edit a form, separator. A box
// stands on a separator.
const UINT kButtons[] = {ID_TRACE,
                         ID_ALTER_ITEM,
                         ID_RECAP,
                         ID_SEPARATOR,
                         ID_LIST_VERBS,
                         ID_SEPARATOR,
                         ID_GRAPHICAL_FORM_EDITOR,
                         ID_SEPARATOR,
                         ID_LIST_FORMS,
                         ID_SEPARATOR,
                         ID_RUN_FORM,
                         ID_SEPARATOR,
                         ID_EDIT_FORM,
                         ID_SEPARATOR};
constexpr int kItemsBoxPlace = 3;
constexpr int kFormsBoxPlace = 7;
constexpr int kBoxWidth = 170;
constexpr int kDropDownHeight = 350;
constexpr int kBoxTextLimit = 31;

const char* const kItemsKey = "Alter Items";
const char* const kFormsKey = "Graphed Forms";

// Selects the entry equal to `name` (without regard to case): an entry that only begins with it is another
// name.
void select_entry(CComboBox& box, const std::string& name) {
    box.SetCurSel(box.FindStringExact(-1, name.c_str()));
}

// Fills `box` from a stored list: each text before a ";" in turn (text after the last ";" is not an entry),
// then selects the first entry. Returns the text of the selected entry ("" when the list is empty).
std::string load_list(CComboBox& box, std::string value) {
    for (size_t end; (end = value.find(';')) != std::string::npos; value.erase(0, end + 1))
        box.AddString(value.substr(0, end).c_str());
    if (box.GetCount() == 0) return "";
    box.SetCurSel(0);
    CString first;
    box.GetLBText(0, first);
    return std::string(first);
}

std::string stored_list(const CComboBox& box) {
    std::string value;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        value += std::string(entry) + ";";
    }
    return value;
}

// Deletes the entry equal to `name` (without regard to case; "AB" never takes "ABC" with it) and selects the
// first entry.
void remove_entry(CComboBox& box, const std::string& name) {
    int index = box.FindStringExact(-1, name.c_str());
    if (index != CB_ERR) box.DeleteString(static_cast<UINT>(index));
    box.SetCurSel(box.GetCount() > 0 ? 0 : -1);
}

// Makes room for one more entry at the top.
void drop_oldest(CComboBox& box) {
    if (box.GetCount() >= RECENT_LIST_MAXIMUM) box.DeleteString(RECENT_LIST_MAXIMUM - 1);
}

} // namespace

IMPLEMENT_DYNAMIC(CAlterToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CAlterToolBar, CToolBar)
ON_CBN_SELCHANGE(IDC_RECENT_FORMS, OnSelChangeForms)
ON_CBN_KILLFOCUS(IDC_RECENT_FORMS, OnKillFocusForms)
END_MESSAGE_MAP()

std::string CAlterToolBar::SettingsPath() {
    char folder[261] = {};
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) folder[0] = '\0';
    return std::string(folder) + "\\ostrel.des";
}

BOOL CAlterToolBar::CreateBox(CComboBox& box, int index, UINT id, DWORD style) {
    SetButtonInfo(index, id, TBBS_SEPARATOR, kBoxWidth);
    CRect rect;
    GetItemRect(index, &rect);
    rect.bottom = rect.top + kDropDownHeight;
    if (!box.Create(style, rect, this, id)) return FALSE;
    box.LimitText(kBoxTextLimit);
    box.SetFont(&m_font);
    return TRUE;
}

BOOL CAlterToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    m_settingsPath = SettingsPath();
    bool upper = CUtilities().GetRegistryInt("Initialization", "Lower To Upper Case", 0) != 0;
    if (!CToolBar::Create(parent, style, id)) return FALSE;

    if (!LoadBitmap(IDB_ALTER_TOOLBAR) || !SetButtons(kButtons, static_cast<int>(std::size(kButtons))))
        return FALSE;
    m_font.CreateFont(12, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, PROOF_QUALITY, 0, "MS SANS SERIF");
    DWORD box_style =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | (upper ? CBS_UPPERCASE : 0);
    if (!CreateBox(m_recentItems, kItemsBoxPlace, IDC_RECENT_ITEMS, box_style) ||
        !CreateBox(m_recentForms, kFormsBoxPlace, IDC_RECENT_FORMS, box_style))
        return FALSE;
    LoadRecentLists();
    return TRUE;
}

void CAlterToolBar::LoadRecentLists() {
    m_settingsPath = SettingsPath();
    CUtilities settings;
    load_list(m_recentItems, settings.GetKeyValue(kItemsKey, "", m_settingsPath));
    std::string form = load_list(m_recentForms, settings.GetKeyValue(kFormsKey, "", m_settingsPath));
    if (!form.empty())
        if (CK5App* app = K5App()) app->m_strCurrentForm = form.c_str();
}

void CAlterToolBar::SaveRecentLists() {
    CUtilities settings;
    settings.SetKeyValue(kItemsKey, stored_list(m_recentItems), "", m_settingsPath);
    settings.SetKeyValue(kFormsKey, stored_list(m_recentForms), "", m_settingsPath);
}

void CAlterToolBar::AddRecentItem(const std::string& name) {
    if (m_recentItems.FindStringExact(-1, name.c_str()) == CB_ERR) {
        drop_oldest(m_recentItems);
        m_recentItems.InsertString(0, name.c_str());
    }
    select_entry(m_recentItems, name);
}

std::string CAlterToolBar::GetCurrentItem() {
    return window_text(m_recentItems.m_hWnd);
}

void CAlterToolBar::RemoveItem(const std::string& name) {
    remove_entry(m_recentItems, name);
}

void CAlterToolBar::AddRecentForm(const std::string& name) {
    int listed = m_recentForms.FindStringExact(-1, name.c_str());
    if (listed != CB_ERR) m_recentForms.DeleteString(static_cast<UINT>(listed));
    drop_oldest(m_recentForms);
    m_recentForms.InsertString(0, name.c_str());
    m_recentForms.SetCurSel(0);
}

std::string CAlterToolBar::GetCurrentForm() {
    return window_text(m_recentForms.m_hWnd);
}

void CAlterToolBar::RemoveForm(const std::string& name) {
    remove_entry(m_recentForms, name);
}

void CAlterToolBar::OnSelChangeForms() {
    // The first entry is the current form already.
    int selected = m_recentForms.GetCurSel();
    if (selected <= 0) return;
    CString text;
    m_recentForms.GetLBText(selected, text);
    if (CK5App* app = K5App()) app->m_strCurrentForm = text;
}
