// COptionsServerPage (template 258): how the system reaches its two servers: the hosts of the Vastorn and
// Mirel servers (user registry, "Vastorn"; the application's server links take a new host at once), their
// ports (machine registry, read at each connection) and whether Vastorn opens Mirel connections when it
// starts (machine registry, only stored). It shows no status-bar hint.
#pragma once

#include <string>

#include "shell/options/options_page.h"

constexpr UINT IDD_OPTIONS_SERVER = 258;
constexpr int IDC_SERVER_VASTORN_HOST = 634;
constexpr int IDC_SERVER_COMMAND_PORT = 724;
constexpr int IDC_SERVER_MIREL_HOST = 876;
constexpr int IDC_SERVER_MIREL_PORT = 877;
constexpr int IDC_SERVER_OPEN_MIREL = 879;

class COptionsServerPage : public COptionsPage {
public:
    explicit COptionsServerPage(CWnd* parent = nullptr);

    CButton m_openMirel;
    int m_nStoredCommandPort = 0, m_nCommandPort = 0;
    int m_nStoredMirelPort = 0, m_nMirelPort = 0;
    int m_nStoredOpenMirel = 0, m_nOpenMirel = 0;
    std::string m_strVastornHost, m_strMirelHost;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void ReadSettings() override;
    void CheckFields() override;
    void SaveChanges() override;
    void OnHostKillFocus();
    void OnCommandPortKillFocus();
    void OnMirelPortKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    // A port out of 1 to 9999 goes back to its stored value with a warning.
    void CheckPort(int control, int stored);
    // Writes a host that differs from the application's setting, which takes it at once: the link
    // connects to it from then on.
    void SaveHost(int control, std::string& setting, const char* name);
};
