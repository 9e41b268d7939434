// CServerWindowDlg (dialog 251): the developer's window for the link to server 1 (Vastorn). It opens
// and closes the link and sends coded commands by hand, showing the answer or the failure as lines
// of a list. Three kinds of command: "Ostrel system" (header "D5OV"), "Custom" (header "R5UV")
// and "FTP", which offers none. It works on server 1's link only (server_link.h).
//
// The window offers no command that starts programs on the server.
#pragma once

#include <functional>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_SERVER_WINDOW = 251;
// F1 in the window: the menu help file at the window's topic.
constexpr const char* SERVER_WINDOW_HELP_FILE = "ostmenu.chm";
constexpr DWORD SERVER_WINDOW_HELP_CONTEXT = 1501;
constexpr UINT IDB_SERVER_OK = 257;

// Controls.
constexpr int IDC_SERVER_STATE = 557;
constexpr int IDC_SERVER_CONNECT = 550;
constexpr int IDC_SERVER_FTP = 621;
constexpr int IDC_SERVER_SYSTEM = 622;
constexpr int IDC_SERVER_CUSTOM = 638;
constexpr int IDC_SERVER_COMMAND = 623;
constexpr int IDC_SERVER_PARAMETER = 626;
constexpr int IDC_SERVER_SEND = 627;
constexpr int IDC_SERVER_ANSWER = 628;
constexpr int IDC_SERVER_TEST = 639;

// Kinds of command.
constexpr int SERVER_MODE_SYSTEM = 1;
constexpr int SERVER_MODE_FTP = 2;
constexpr int SERVER_MODE_CUSTOM = 3;

class CServerWindowDlg : public CDialog {
public:
    explicit CServerWindowDlg(CWnd* parent = nullptr);

    // The kind of command, and the code text of the last command sent.
    int m_mode = SERVER_MODE_SYSTEM;
    CString m_codeText;
    // Bound by data exchange.
    CString m_parameter;
    CStatic m_state;
    CButton m_ok;
    CComboBox m_command;
    CListBox m_answer;
    CButton m_connect;
    CButton m_ftp;
    CButton m_system;
    CButton m_custom;
    CButton m_test;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnConnect();
    void OnSend();
    void OnFtp();
    void OnSystem();
    void OnCustom();
    void OnTest();
    BOOL OnHelpInfo(HELPINFO* info);
    // Escape or closing gives up a command that waits on the server; otherwise it closes the window.
    void OnCancel() override;

private:
    // Fills the command list of the mode and selects its first entry.
    void FillCommands();
    // The state text and the connect button's text after the link's connected flag.
    void UpdateStateText();
    void ShowOutcome(const CString& parameter);
    // Runs `command` (a connect or a send) while the window stays drawn and answering: the application's
    // pump runs between the slices of each wait on the server, and Escape gives the wait up. A command
    // chosen while one runs is not started.
    void RunPumping(const std::function<void()>& command);
    void Connect();
    void Send();

    bool m_waiting = false;   // a command waits on the server
    bool m_cancelled = false; // and the user gave it up

    CBitmap m_okBitmap;

    DECLARE_MESSAGE_MAP()
};
