// COptionsEditorPage (template 176): three settings of text editing in the terminal window (user registry,
// "Initialization"): the text-mode editor's wrap mode, what a right click in the terminal window does, and
// whether typed lower-case letters become upper case. The page shows and updates the application's copies, so
// a change holds at once.
#pragma once

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_EDITOR = 176;
constexpr int IDC_EDITOR_WRAP = 379;
constexpr int IDC_EDITOR_RIGHT_CLICK = 385;
constexpr int IDC_EDITOR_UPPER_CASE = 380;

class COptionsEditorPage : public COptionsPage {
public:
    explicit COptionsEditorPage(CWnd* parent = nullptr);

    CComboBox m_wrapBox;
    CComboBox m_rightClickBox;
    CButton m_upperCase;
    int m_nWrapMode = 0;
    int m_nRightClick = 0;
    int m_nUpperCase = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnWrapKillFocus();
    void OnRightClickKillFocus();
    DECLARE_MESSAGE_MAP()
};
