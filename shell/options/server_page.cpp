/*
 * Loads, checks and saves the hosts and ports of two servers and one start-up switch. ReadSettings
 * keeps each machine value twice, as a stored baseline and a current value; the baseline is both
 * the fallback for a refused port and the reference that SaveChanges compares against. Hosts are
 * compared with the application's own strings instead, which a save updates directly.
 */
#include "shell/options/server_page.h"

#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/utilities.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "shell/app/k5_app.h"

namespace {

constexpr const char* kSection = "Vastorn";
constexpr int PORT_LAST = 9999;

} // namespace

BEGIN_MESSAGE_MAP(COptionsServerPage, COptionsPage)
ON_EN_KILLFOCUS(IDC_SERVER_VASTORN_HOST, OnHostKillFocus)
ON_EN_KILLFOCUS(IDC_SERVER_MIREL_HOST, OnHostKillFocus)
ON_EN_KILLFOCUS(IDC_SERVER_COMMAND_PORT, OnCommandPortKillFocus)
ON_EN_KILLFOCUS(IDC_SERVER_MIREL_PORT, OnMirelPortKillFocus)
END_MESSAGE_MAP()

COptionsServerPage::COptionsServerPage(CWnd* parent) : COptionsPage(IDD_OPTIONS_SERVER, parent, 0) {}

// ReadSettings calls SetCheck on m_openMirel, so this binding has to be made before it runs.
void COptionsServerPage::DoDataExchange(CDataExchange* dx) {
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SERVER_OPEN_MIREL, m_openMirel);
}

void COptionsServerPage::ReadSettings() {
    LoadTexts({{IDOK, 54201},
               {IDCANCEL, 54202},
               {635, 54401},
               {723, 54403},
               {874, 54405},
               {878, 54406},
               {IDC_SERVER_OPEN_MIREL, 54407}});
    CK5App* app = K5App();
    m_strVastornHost = app->m_strVastornHost;
    m_strMirelHost = app->m_strMirelHost;
    SetDlgItemText(IDC_SERVER_VASTORN_HOST, m_strVastornHost.c_str());
    SetDlgItemText(IDC_SERVER_MIREL_HOST, m_strMirelHost.c_str());
    CUtilities utilities;
    m_nStoredCommandPort = m_nCommandPort = utilities.GetMachineRegistryInt(kSection, "Command Port", 21);
    ShowNumber(IDC_SERVER_COMMAND_PORT, m_nCommandPort);
    m_nStoredMirelPort = m_nMirelPort = utilities.GetMachineRegistryInt(kSection, "Mirel Port", 21);
    ShowNumber(IDC_SERVER_MIREL_PORT, m_nMirelPort);
    m_nStoredOpenMirel = m_nOpenMirel =
        utilities.GetMachineRegistryInt(kSection, "Open Mirel Connections", 0);
    // Only 1 ticks the box. A stored 2 shows as clear, and saving then writes 0, because 0 differs
    // from the stored 2.
    m_openMirel.SetCheck(m_nOpenMirel == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// A server needs a station number: say so each time a host field is left while there is none.
void COptionsServerPage::OnHostKillFocus() {
    if (vdf_station() == 0) CMessageFile().ShowWarning(54402);
}

// Accepts 1 and 9999, refuses 0 and 10000. The field is restored before the warning appears, so it
// already holds the stored port when the user reads the message.
void COptionsServerPage::CheckPort(int control, int stored) {
    const int port = NumberIn(control);
    if (port < 1 || port > PORT_LAST) {
        ShowNumber(control, stored);
        CMessageFile().ShowWarning(54404);
    }
}

void COptionsServerPage::OnCommandPortKillFocus() {
    CheckPort(IDC_SERVER_COMMAND_PORT, m_nStoredCommandPort);
}

void COptionsServerPage::OnMirelPortKillFocus() {
    CheckPort(IDC_SERVER_MIREL_PORT, m_nStoredMirelPort);
}

// Repeats the focus-loss checks for ports that were edited, which covers a field whose focus
// handler has not run.
void COptionsServerPage::CheckFields() {
    if (Edited(IDC_SERVER_COMMAND_PORT)) OnCommandPortKillFocus();
    if (Edited(IDC_SERVER_MIREL_PORT)) OnMirelPortKillFocus();
}

// The setting is a reference into the application object, so the assignment changes the live value
// as well as serving the comparison.
void COptionsServerPage::SaveHost(int control, std::string& setting, const char* name) {
    const std::string host = TextIn(control);
    if (host == setting) return;
    setting = host;
    WriteUserString(kSection, name, host);
}

// Ports are read afresh from the fields, since the focus handlers check the text without updating
// the members.
void COptionsServerPage::SaveChanges() {
    CK5App* app = K5App();
    SaveHost(IDC_SERVER_VASTORN_HOST, app->m_strVastornHost, "FTPHost");
    m_nCommandPort = NumberIn(IDC_SERVER_COMMAND_PORT);
    if (m_nCommandPort != m_nStoredCommandPort) WriteMachineInt(kSection, "Command Port", m_nCommandPort);
    SaveHost(IDC_SERVER_MIREL_HOST, app->m_strMirelHost, "MIRLHost");
    m_nMirelPort = NumberIn(IDC_SERVER_MIREL_PORT);
    if (m_nMirelPort != m_nStoredMirelPort) WriteMachineInt(kSection, "Mirel Port", m_nMirelPort);
    m_nOpenMirel = m_openMirel.GetCheck() == BST_CHECKED ? 1 : 0;
    if (m_nOpenMirel != m_nStoredOpenMirel) WriteMachineInt(kSection, "Open Mirel Connections", m_nOpenMirel);
}
