// CAlterToolBar: the main window's second toolbar (window text "Alter"): buttons for the editing commands and
// two drop-down boxes in place of two widened separators, the recent items (verbs and files last altered) and
// the recent forms (forms last opened in the form editors). Both lists are kept in the settings file of the
// folder that is current when the bar is made, as "Alter Items" and "Graphed Forms": each entry followed by
// ";", at most 20 entries. The selection of the forms box is the application's current form name.
#pragma once

#include <string>

#include "platform/framework/control_wrappers.h"
#include "platform/framework/ctoolbar.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDW_ALTER_TOOLBAR = 469;
constexpr UINT IDB_ALTER_TOOLBAR = 469;
constexpr UINT IDC_RECENT_ITEMS = 470;
constexpr UINT IDC_RECENT_FORMS = 491;
// The most entries a recent list keeps.
constexpr int RECENT_LIST_MAXIMUM = 20;

class CAlterToolBar : public CToolBar {
    DECLARE_DYNAMIC(CAlterToolBar)
public:
    CAlterToolBar() = default;

    // Makes the bar (the base's creation, which also sets the bar's sizes), then its buttons and boxes, and
    // loads the lists.
    BOOL Create(CWnd* parent, DWORD style, UINT id);

    void LoadRecentLists();
    void SaveRecentLists();
    // The recent items: added at the top unless listed (then only selected); the text shown; removed.
    void AddRecentItem(const std::string& name);
    std::string GetCurrentItem();
    void RemoveItem(const std::string& name);
    // The recent forms: an entry already listed moves to the top.
    void AddRecentForm(const std::string& name);
    std::string GetCurrentForm();
    void RemoveForm(const std::string& name);

    CComboBox m_recentItems;
    CComboBox m_recentForms;

protected:
    void OnSelChangeForms();
    void OnKillFocusForms() {}
    DECLARE_MESSAGE_MAP()

private:
    // `settings path`: ostrel.des in the current folder.
    static std::string SettingsPath();
    // Makes one of the boxes over the separator at `index`.
    BOOL CreateBox(CComboBox& box, int index, UINT id, DWORD style);

    std::string m_settingsPath;
    CFont m_font;
};
