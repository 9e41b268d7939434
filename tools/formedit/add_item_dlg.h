// CAddItemDlg: the Add dialog of the form editor (dialog 175). It asks what to add to the form being
// edited (a form, possibly a duplicate of the one held; an object; an element or a menu element of a kind)
// and under which name. The caller presets the kind to select and whether the kinds are those of a menu
// form; with no form held it offers Form only.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"

constexpr UINT IDD_ADD_ITEM = 175;
constexpr int IDC_ADD_FORM = 159;
constexpr int IDC_ADD_ELEMENT = 160;
constexpr int IDC_ADD_OBJECT = 161;
constexpr int IDC_ADD_NAME = 154;
constexpr int IDC_ADD_KINDS = 165;
constexpr int IDC_ADD_DUPLICATE = 166;
constexpr int IDC_ADD_NAME_UPPER = 167;
constexpr int IDC_ADD_MENU_ELEMENT = 171;

// What the dialog adds.
constexpr int ADD_FORM = 0;
constexpr int ADD_OBJECT = 1;
constexpr int ADD_ELEMENT = 2;

class CAddItemDlg : public CDialog {
public:
    explicit CAddItemDlg(CWnd* parent = nullptr);

    std::string m_name;
    std::string m_upperName;
    int m_duplicate = 0;
    int m_menuElements = 0;
    int m_upperCase = 0;
    int m_itemType = 0;
    int m_kind = 0;
    // Set by the caller: 0 when no form is held, so that only Form can be chosen.
    int m_formHeld = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnForm();
    void OnObject();
    void OnElement();
    void OnMenuElement();
    void FocusNameField();
    void FillKindList();
    DECLARE_MESSAGE_MAP()

private:
    void CheckType(int button);
};
