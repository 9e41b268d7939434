/*
 * Runs the dialog in which a user picks a coded command and sends it to server 1. The kind of
 * command chosen sets m_mode, which decides the list's contents and the header sent. Connect and
 * Send go through RunPumping, which keeps messages flowing while the server is awaited and turns
 * away a second command. The outcome is read from the shared link, whose connected flag also
 * drives the state text and the Connect button.
 */
#include "runtime/net/server_window.h"

#include <cstdio>

#include "platform/controls/controls.h"
#include "platform/devices/help.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"
#include "runtime/host/interp_services.h"
#include "runtime/net/server_link.h"
#include "runtime/net/socket_base.h"

namespace {

struct CommandEntry {
    const char* text;
    int code;
};

// The commands of the two kinds that have any. "002 Spawn program" asks the server to start the program
// the parameter names there: the client only sends the code to the server the user connected to, and the
// server decides whether to run it.
const CommandEntry kSystemCommands[] = {
    {"001 Test", 1},
    {"002 Vastorn version number", 2},
    {"005 Connect to Vastorn", 5},
    {"006 Disconnect from Vaistorn", 6},
    {"020 Security Logon list", 20},
    {"021 Security Connections left", 21},
    {"022 Security Connections used", 22},
    {"023 Security Connections available", 23},
    {"024 Logon list", 24},
    {"025 Connections left", 25},
    {"026 Connections used", 26},
    {"027 Connections available", 27},
};
// Codes 1 and 2 stand in both tables, so a code has a meaning only together with m_mode, from
// which Send picks the header.
const CommandEntry kCustomCommands[] = {
    {"001 Test custom controls", 1},
    {"002 Spawn program", 2},
    {"003 Files in directory, parameter needed", 3},
    {"101 Winamp delete playlist", 101},
    {"102 Winamp send to playlist", 102},
    {"103 Winamp start playing", 103},
    {"104 Winamp files, parameter needed", 104},
};

ServerLink& vastorn() {
    return server_link(SERVER_VASTORN);
}

} // namespace

BEGIN_MESSAGE_MAP(CServerWindowDlg, CDialog)
ON_BN_CLICKED(IDC_SERVER_CONNECT, OnConnect)
ON_BN_CLICKED(IDC_SERVER_SEND, OnSend)
ON_BN_CLICKED(IDC_SERVER_FTP, OnFtp)
ON_BN_CLICKED(IDC_SERVER_SYSTEM, OnSystem)
ON_BN_CLICKED(IDC_SERVER_CUSTOM, OnCustom)
ON_BN_CLICKED(IDC_SERVER_TEST, OnTest)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CServerWindowDlg::CServerWindowDlg(CWnd* parent) : CDialog(IDD_SERVER_WINDOW, parent) {}

void CServerWindowDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SERVER_PARAMETER, m_parameter);
    DDX_Control(dx, IDC_SERVER_STATE, m_state);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDC_SERVER_COMMAND, m_command);
    DDX_Control(dx, IDC_SERVER_ANSWER, m_answer);
    DDX_Control(dx, IDC_SERVER_CONNECT, m_connect);
    DDX_Control(dx, IDC_SERVER_FTP, m_ftp);
    DDX_Control(dx, IDC_SERVER_SYSTEM, m_system);
    DDX_Control(dx, IDC_SERVER_CUSTOM, m_custom);
    DDX_Control(dx, IDC_SERVER_TEST, m_test);
}

BOOL CServerWindowDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_okBitmap.LoadBitmap(IDB_SERVER_OK)) m_ok.SetBitmap(m_okBitmap);
    m_system.SetCheck(BST_CHECKED);
    // m_mode has to agree with the button checked above, as FillCommands goes by it.
    m_mode = SERVER_MODE_SYSTEM;
    FillCommands();
    UpdateStateText();
    return TRUE;
}

// In FTP mode first stays null and count 0, so the list is left empty, nothing can be selected and
// Send takes code 0.
void CServerWindowDlg::FillCommands() {
    m_command.ResetContent();
    const CommandEntry* first = nullptr;
    size_t count = 0;
    if (m_mode == SERVER_MODE_SYSTEM) first = kSystemCommands, count = std::size(kSystemCommands);
    if (m_mode == SERVER_MODE_CUSTOM) first = kCustomCommands, count = std::size(kCustomCommands);
    for (size_t i = 0; i < count; ++i) {
        const int at = m_command.AddString(first[i].text);
        // The code is stored at the index AddString returned, which differs from i if the list
        // sorts; Send reads it back from there instead of parsing the text.
        m_command.SetItemData(at, static_cast<DWORD_PTR>(first[i].code));
    }
    // The box's width is fixed by the Send button beside it: the list it drops shows each command whole.
    combo_fit_dropped_width(m_command.m_hWnd);
    m_command.SetCurSel(0);
}

void CServerWindowDlg::UpdateStateText() {
    const ServerLink& link = vastorn();
    const std::string& host = server_host(SERVER_VASTORN);
    if (link.connected) {
        m_state.SetWindowText(("Ostrel is connected to Vastorn on " + host + ".").c_str());
        m_connect.SetWindowText("Disconnect");
    } else {
        m_state.SetWindowText(("Ostrel is not connected to " + host + ".").c_str());
        m_connect.SetWindowText("Connect");
    }
}

void CServerWindowDlg::RunPumping(const std::function<void()>& command) {
    // Pumped messages can bring another click here while the first command is still on the stack;
    // it is dropped, not queued.
    if (m_waiting) return;
    m_waiting = true;
    // Cleared for each run, or an Escape from an earlier command would give up this one as well.
    m_cancelled = false;
    {
        // The pump lets the user press Escape in the middle of the command. Returning false gives
        // the wait up, and the inner block removes the pump before m_waiting is cleared.
        ScopedNetWaitPump pump([this] {
            interpreter_host().PumpAppMessages();
            return !m_cancelled;
        });
        command();
    }
    m_waiting = false;
}

void CServerWindowDlg::OnCancel() {
    if (m_waiting) {
        // Closing now would take the window away under Connect or Send, which still write to its
        // controls once the wait ends. So the request is only noted, and a later one closes the
        // window.
        m_cancelled = true;
        return;
    }
    CDialog::OnCancel();
}

void CServerWindowDlg::OnConnect() {
    RunPumping([this] { Connect(); });
}

void CServerWindowDlg::Connect() {
    ServerLink& link = vastorn();
    m_answer.ResetContent();
    if (link.connected) {
        const bool closed = link.client.CloseServer1() == 0;
        m_answer.AddString(closed ? "The connection was terminated" : "Unable to disconnect");
        link.connected = closed ? 0 : 1;
    } else {
        const bool opened = link.client.OpenServer1() == 0;
        m_answer.AddString(opened ? "You connected successfully" : "Your connection attempt failed");
        // ConnectServer sets the flag as soon as the login succeeds, so an open command that the
        // server then refuses has to clear it here.
        link.connected = opened ? 1 : 0;
    }
    UpdateStateText();
}

void CServerWindowDlg::OnSend() {
    RunPumping([this] { Send(); });
}

void CServerWindowDlg::Send() {
    ServerLink& link = vastorn();
    UpdateData(TRUE);
    CString parameter = m_parameter;
    parameter.TrimRight();
    const int selected = m_command.GetCurSel();
    const int code = selected >= 0 ? static_cast<int>(m_command.GetItemData(selected)) : 0;
    char codeText[16];
    std::snprintf(codeText, sizeof codeText, "%03i", code);
    m_codeText = codeText;

    // Opening and closing log in themselves, so they are tried before the test for a connected
    // link that the other commands need.
    if (m_mode == SERVER_MODE_SYSTEM && code == SERVER_VERB_OPEN) {
        link.client.OpenServer1();
        UpdateStateText();
    } else if (m_mode == SERVER_MODE_SYSTEM && code == SERVER_VERB_CLOSE) {
        link.client.CloseServer1();
        UpdateStateText();
    } else if (link.connected) {
        if (m_mode == SERVER_MODE_SYSTEM)
            link.client.SendServerCommand(SERVER_HEADER_SYSTEM, codeText, parameter, SERVER_VASTORN);
        else if (m_mode == SERVER_MODE_CUSTOM)
            link.client.SendServerCommand(SERVER_HEADER_CUSTOM, codeText, parameter, SERVER_VASTORN);
    } else {
        // Nothing is sent; the status and text are set so that ShowOutcome reports this like a
        // server failure.
        link.status = SERVER_STATUS_NOT_CONNECTED;
        link.statusText = "You are not connected to the host machine.";
    }
    ShowOutcome(parameter);
}

// After a failure the list shows the command, such as "002 abc", and the status text; after a
// success it shows the answer lines, from which SendServerCommand has taken the "OK.".
void CServerWindowDlg::ShowOutcome(const CString& parameter) {
    const ServerLink& link = vastorn();
    m_answer.ResetContent();
    if (link.status != SERVER_STATUS_OK) {
        m_answer.AddString((m_codeText.str() + " " + parameter.str()).c_str());
        m_answer.AddString(link.statusText.c_str());
        return;
    }
    for (const std::string& line : link.answerLines)
        m_answer.AddString(line.c_str());
}

void CServerWindowDlg::OnFtp() {
    m_mode = SERVER_MODE_FTP;
    FillCommands();
}

void CServerWindowDlg::OnSystem() {
    m_mode = SERVER_MODE_SYSTEM;
    FillCommands();
}

void CServerWindowDlg::OnCustom() {
    m_mode = SERVER_MODE_CUSTOM;
    FillCommands();
}

void CServerWindowDlg::OnTest() {}

BOOL CServerWindowDlg::OnHelpInfo(HELPINFO* info) {
    // Help asked for from a menu has another context type and goes to the base class alone.
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, SERVER_WINDOW_HELP_FILE, HH_HELP_CONTEXT, SERVER_WINDOW_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}
