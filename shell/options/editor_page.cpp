/*
 * Edits three values that live in the application object and are also written to the user
 * registry. ReadSettings copies them into the page, the two combo boxes renew their page copies
 * when they lose the focus, and SaveChanges updates both places for each value that differs. The
 * application object itself serves as the record of the old value, so the page keeps no separate
 * stored copy, and nothing there changes until SaveChanges runs.
 */
#include "shell/options/editor_page.h"

#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* kSection = "Initialization";

} // namespace

BEGIN_MESSAGE_MAP(COptionsEditorPage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_EDITOR_WRAP, OnWrapKillFocus)
ON_CBN_KILLFOCUS(IDC_EDITOR_RIGHT_CLICK, OnRightClickKillFocus)
END_MESSAGE_MAP()

COptionsEditorPage::COptionsEditorPage(CWnd* parent) : COptionsPage(IDD_OPTIONS_EDITOR, parent, 54303) {}

void COptionsEditorPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_EDITOR_WRAP, m_wrapBox);
    DDX_Control(dx, IDC_EDITOR_RIGHT_CLICK, m_rightClickBox);
    DDX_Control(dx, IDC_EDITOR_UPPER_CASE, m_upperCase);
}

void COptionsEditorPage::ReadSettings() {
    LoadTexts({{IDOK, 54301}, {IDCANCEL, 54302}, {378, 54304}, {384, 54320}, {IDC_EDITOR_UPPER_CASE, 54310}});
    CK5App* app = K5App();
    m_nWrapMode = app->m_nWrapMode;
    m_nRightClick = app->m_nEditorRightClick;
    // Only 1 counts as on; 0 and 2 would both leave the box unticked.
    m_nUpperCase = app->m_bUpperCase == 1 ? 1 : 0;
    FillMessages(m_wrapBox, 54305, 3);
    SelectData(m_wrapBox, m_nWrapMode);
    FillMessages(m_rightClickBox, 54321, 4);
    SelectData(m_rightClickBox, m_nRightClick);
    m_upperCase.SetCheck(m_nUpperCase ? BST_CHECKED : BST_UNCHECKED);
}

void COptionsEditorPage::OnWrapKillFocus() {
    m_nWrapMode = SelectedData(m_wrapBox, m_nWrapMode);
}

void COptionsEditorPage::OnRightClickKillFocus() {
    m_nRightClick = SelectedData(m_rightClickBox, m_nRightClick);
}

void COptionsEditorPage::CheckFields() {
    // A box that still has the focus has not run its handler yet, so its pick is fetched here,
    // before SaveChanges compares.
    if (Edited(IDC_EDITOR_WRAP)) OnWrapKillFocus();
    if (Edited(IDC_EDITOR_RIGHT_CLICK)) OnRightClickKillFocus();
}

void COptionsEditorPage::SaveChanges() {
    CK5App* app = K5App();
    if (m_nWrapMode != app->m_nWrapMode) {
        app->m_nWrapMode = m_nWrapMode;
        WriteUserInt(kSection, "Wrap Mode", m_nWrapMode);
    }
    if (m_nRightClick != app->m_nEditorRightClick) {
        app->m_nEditorRightClick = m_nRightClick;
        WriteUserInt(kSection, "Editor Right Click", m_nRightClick);
    }
    // The tick has no handler of its own; it is read here, as 1 or 0, the same form ReadSettings
    // gave it.
    m_nUpperCase = m_upperCase.GetCheck() == BST_CHECKED ? 1 : 0;
    if (m_nUpperCase != app->m_bUpperCase) {
        app->m_bUpperCase = m_nUpperCase;
        WriteUserInt(kSection, "Lower To Upper Case", m_nUpperCase);
    }
}
