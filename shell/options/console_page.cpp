/*
 * Shows four console settings on an options page and writes back the ones that changed. Three are
 * whole numbers in the machine registry; the fourth, the start verb, is text read and written by
 * key. ReadSettings keeps two copies of each value, one as read and one as edited, and SaveChanges
 * compares the pair. The row and column copies are renewed by the kill-focus handlers and not by
 * SaveChanges, so CheckFields has to run first to catch an edit in a box that still has the focus.
 */
#include "shell/options/console_page.h"

#include "core/util/utilities.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"

namespace {

constexpr const char* kSection = "Console";
// Both ends are allowed values. The lists and the focus checks share these limits, and the first
// one is also the fallback.
constexpr int ROWS_FIRST = 25, ROWS_LAST = 60;
constexpr int COLUMNS_FIRST = 80, COLUMNS_LAST = 200;

} // namespace

BEGIN_MESSAGE_MAP(COptionsConsolePage, COptionsPage)
ON_CBN_KILLFOCUS(IDC_CONSOLE_ROWS, OnRowsKillFocus)
ON_CBN_KILLFOCUS(IDC_CONSOLE_COLUMNS, OnColumnsKillFocus)
END_MESSAGE_MAP()

COptionsConsolePage::COptionsConsolePage(CWnd* parent) : COptionsPage(IDD_OPTIONS_CONSOLE, parent, 54240) {}

void COptionsConsolePage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CONSOLE_ROWS, m_rowsBox);
    DDX_Control(dx, IDC_CONSOLE_COLUMNS, m_columnsBox);
}

void COptionsConsolePage::ReadSettings() {
    LoadTexts({{IDOK, 54452},
               {IDCANCEL, 54453},
               {711, 54451},
               {712, 54454},
               {714, 54455},
               {715, 54456},
               {519, 54457},
               {516, 54458},
               {718, 54459}});
    CUtilities utilities;
    m_nStoredDelay = m_nDelay = utilities.GetMachineRegistryInt(kSection, "Keyboard Delay", 200);
    ShowNumber(IDC_CONSOLE_DELAY, m_nDelay);
    m_nStoredRows = m_nRows = utilities.GetMachineRegistryInt(kSection, "Window Rows", 25);
    FillNumbers(m_rowsBox, ROWS_FIRST, ROWS_LAST, 1, "% 2u");
    SelectData(m_rowsBox, m_nRows);
    m_nStoredColumns = m_nColumns = utilities.GetMachineRegistryInt(kSection, "Window Columns", 80);
    FillNumbers(m_columnsBox, COLUMNS_FIRST, COLUMNS_LAST, 1, "% 2u");
    SelectData(m_columnsBox, m_nColumns);
    m_strStartVerbRead = m_strStartVerb = ReadKey("CONSOLE STARTVERB", "");
    SetDlgItemText(IDC_CONSOLE_START_VERB, m_strStartVerb.c_str());
}

// A number out of its range falls back to the lowest; no warning.
void COptionsConsolePage::OnRowsKillFocus() {
    m_nRows = NumberIn(IDC_CONSOLE_ROWS);
    // With 70 typed, 70 is above 60, so both the member and the box go back to 25; 60 itself is
    // kept.
    if (m_nRows < ROWS_FIRST || m_nRows > ROWS_LAST) {
        m_nRows = ROWS_FIRST;
        ShowNumber(IDC_CONSOLE_ROWS, m_nRows);
    }
}

void COptionsConsolePage::OnColumnsKillFocus() {
    m_nColumns = NumberIn(IDC_CONSOLE_COLUMNS);
    if (m_nColumns < COLUMNS_FIRST || m_nColumns > COLUMNS_LAST) {
        m_nColumns = COLUMNS_FIRST;
        ShowNumber(IDC_CONSOLE_COLUMNS, m_nColumns);
    }
}

void COptionsConsolePage::CheckFields() {
    if (Edited(IDC_CONSOLE_ROWS)) OnRowsKillFocus();
    if (Edited(IDC_CONSOLE_COLUMNS)) OnColumnsKillFocus();
}

void COptionsConsolePage::SaveChanges() {
    // The delay and the verb have no focus handler, so they are taken from their controls here. A
    // delay read as 200 and left alone equals its stored copy, and nothing is written.
    m_nDelay = NumberIn(IDC_CONSOLE_DELAY);
    if (m_nDelay != m_nStoredDelay) WriteMachineInt(kSection, "Keyboard Delay", m_nDelay);
    m_strStartVerb = TextIn(IDC_CONSOLE_START_VERB);
    if (m_strStartVerb != m_strStartVerbRead) WriteKey("CONSOLE STARTVERB", m_strStartVerb, "AUTOEXEC");
    if (m_nColumns != m_nStoredColumns) WriteMachineInt(kSection, "Window Columns", m_nColumns);
    if (m_nRows != m_nStoredRows) WriteMachineInt(kSection, "Window Rows", m_nRows);
}
