// The server window on the headless desktop against a scripted server: its opening state, the
// command lists of the three kinds (each laid out whole), connecting and disconnecting, and what a command
// shows.
#include <string>

#include "platform/devices/help.h"
#include "platform/framework/winapp.h"
#include "runtime/net/server_window.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/layout_check.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/tools/runtime/net/server_verb_fixture.h"

namespace {

using nettest::AnonymousLogin;
using nettest::ScriptedServer;

class ServerWindowTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The OK button's picture is one of the button pictures.
        desk_.ProgramResources({"server_window.rct", "stock_pictures.rct"});
        savedStation_ = vdf_station();
        vdf_set_station(7);
    }
    void TearDown() override {
        vdf_set_station(savedStation_);
        NetTest::TearDown();
    }

    std::string Text(int id) const {
        char text[256] = {};
        GetDlgItemText(dlg_.m_hWnd, id, text, sizeof text);
        return text;
    }
    std::vector<std::string> Answer() const {
        std::vector<std::string> lines;
        const HWND list = GetDlgItem(dlg_.m_hWnd, IDC_SERVER_ANSWER);
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char line[256] = {};
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> entries;
        const HWND combo = GetDlgItem(dlg_.m_hWnd, IDC_SERVER_COMMAND);
        const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[256] = {};
            SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
            entries.push_back(entry + std::string("=") +
                              std::to_string(SendMessage(combo, CB_GETITEMDATA, i, 0)));
        }
        return entries;
    }
    // The window as a modal run shows it, but modeless, so that the test can click into it.
    bool Open() {
        if (!dlg_.Create(IDD_SERVER_WINDOW)) return false;
        dlg_.ShowWindow(SW_SHOW);
        desk_.pump(dlg_.m_hWnd);
        return true;
    }
    void Click(int id) { desk_.click(GetDlgItem(dlg_.m_hWnd, id), dlg_.m_hWnd); }
    // Chooses a command by its position and types the parameter, then sends.
    void Send(int entry, const char* parameter) {
        SendDlgItemMessage(dlg_.m_hWnd, IDC_SERVER_COMMAND, CB_SETCURSEL, entry, 0);
        SetDlgItemText(dlg_.m_hWnd, IDC_SERVER_PARAMETER, parameter);
        Click(IDC_SERVER_SEND);
    }

    DialogDesktop desk_;
    CWinApp app_{"Server window test"};
    CServerWindowDlg dlg_;
    DWORD savedStation_ = 0;
};

TEST_F(ServerWindowTest, OpensWithTheSystemCommands) {
    server_host(SERVER_VASTORN) = "vastorn.example";
    ASSERT_TRUE(Open());
    EXPECT_EQ(IsDlgButtonChecked(dlg_.m_hWnd, IDC_SERVER_SYSTEM), BST_CHECKED);
    EXPECT_EQ(dlg_.m_mode, SERVER_MODE_SYSTEM);
    EXPECT_EQ(Text(IDC_SERVER_STATE), "Ostrel is not connected to vastorn.example.");
    EXPECT_EQ(Text(IDC_SERVER_CONNECT), "Connect");
    EXPECT_NE(SendDlgItemMessage(dlg_.m_hWnd, IDOK, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    const std::vector<std::string> system = Commands();
    ASSERT_EQ(system.size(), 12u);
    EXPECT_EQ(system.front(), "001 Test=1");
    EXPECT_EQ(system[3], "006 Disconnect from Vaistorn=6");
    EXPECT_EQ(system.back(), "027 Connections available=27");
    EXPECT_EQ(SendDlgItemMessage(dlg_.m_hWnd, IDC_SERVER_COMMAND, CB_GETCURSEL, 0, 0), 0);
    // The window passes the layout check with each list of commands: each command shows whole.
    layout_check::expect_dialog_laid_out(dlg_.m_hWnd, IDD_SERVER_WINDOW);

    Click(IDC_SERVER_CUSTOM);
    EXPECT_EQ(dlg_.m_mode, SERVER_MODE_CUSTOM);
    EXPECT_EQ(Commands(), (std::vector<std::string>{
                              "001 Test custom controls=1", "002 Spawn program=2",
                              "003 Files in directory, parameter needed=3", "101 Winamp delete playlist=101",
                              "102 Winamp send to playlist=102", "103 Winamp start playing=103",
                              "104 Winamp files, parameter needed=104"}));
    layout_check::expect_dialog_laid_out(dlg_.m_hWnd, IDD_SERVER_WINDOW);
    Click(IDC_SERVER_FTP);
    EXPECT_EQ(dlg_.m_mode, SERVER_MODE_FTP);
    EXPECT_TRUE(Commands().empty());
    Click(IDC_SERVER_TEST);
    EXPECT_TRUE(Answer().empty());
    dlg_.DestroyWindow();
}

// F1 in the window opens the menu help at the window's topic.
TEST_F(ServerWindowTest, F1OpensTheMenuHelpAtTheWindowsTopic) {
    ASSERT_TRUE(Open());
    help_requests_clear();
    desk_.key(VK_F1, false, dlg_.m_hWnd);
    const std::vector<HelpRequest> asked = help_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].html);
    EXPECT_EQ(asked[0].file, "ostmenu.chm");
    EXPECT_EQ(asked[0].command, HH_HELP_CONTEXT);
    EXPECT_EQ(asked[0].context, 1501u);
    dlg_.DestroyWindow();
}

TEST_F(ServerWindowTest, ConnectSendAndDisconnect) {
    ScriptedServer first;
    AnonymousLogin(first);
    first.Answer("200-\r\nOK.welcome\r\n200 \r\n");
    first.Answer("200-\r\nOK.5.42\r\nbuild 45\r\n200 \r\n");
    first.Answer("200-\r\nOK.started\r\n200 \r\n");
    first.Answer("200-\r\nunknown\r\n200 \r\n");
    first.Hold();
    first.Start();
    UseServer(SERVER_VASTORN, first.port());
    ASSERT_TRUE(Open());

    // Not connected: nothing is sent.
    Send(1, "v  ");
    EXPECT_EQ(Answer(), (std::vector<std::string>{"002 v", "You are not connected to the host machine."}));

    Click(IDC_SERVER_CONNECT);
    EXPECT_EQ(Answer(), std::vector<std::string>{"You connected successfully"});
    EXPECT_EQ(Text(IDC_SERVER_STATE), "Ostrel is connected to Vastorn on 127.0.0.1.");
    EXPECT_EQ(Text(IDC_SERVER_CONNECT), "Disconnect");

    Send(1, "v  ");
    EXPECT_EQ(Answer(), (std::vector<std::string>{"5.42", "build 45"}));
    // FTP sends nothing and shows the last outcome again.
    Click(IDC_SERVER_FTP);
    Click(IDC_SERVER_SEND);
    EXPECT_EQ(Answer(), (std::vector<std::string>{"5.42", "build 45"}));
    // The custom command that asks the server to start a program sends its code and the program's name.
    Click(IDC_SERVER_CUSTOM);
    Send(1, "report.exe ");
    EXPECT_EQ(Answer(), std::vector<std::string>{"started"});
    // A custom command the server does not know.
    Send(2, "C:\\DATA");
    EXPECT_EQ(Answer(), (std::vector<std::string>{"003 C:\\DATA", "unknown"}));

    // Disconnecting logs in afresh (here on another server) and sends the close command.
    ScriptedServer second;
    AnonymousLogin(second);
    second.Answer("200-\r\nOK.bye\r\n200 \r\n").Hold();
    second.Start();
    UseServer(SERVER_VASTORN, second.port());
    Click(IDC_SERVER_CONNECT);
    EXPECT_EQ(Answer(), std::vector<std::string>{"The connection was terminated"});
    EXPECT_EQ(Text(IDC_SERVER_CONNECT), "Connect");
    EXPECT_EQ(server_link(SERVER_VASTORN).connected, 0);
    dlg_.DestroyWindow();
    server_links_reset();
    first.Join();
    second.Join();
    const std::vector<std::string> sent = first.Lines();
    ASSERT_EQ(sent.size(), nettest::kLoginLines.size() + 4);
    EXPECT_EQ(sent[sent.size() - 3], "D5OV002007v");
    EXPECT_EQ(sent[sent.size() - 2], "R5UV002007report.exe");
    EXPECT_EQ(sent.back(), "R5UV003007C:\\DATA");
    EXPECT_EQ(second.Lines().back(), "D5OV013007");
}

// The application's pump as the program runs it while a verb or a command waits: the window's dialog keys
// and every other message are delivered.
struct PumpingHost : InterpreterHost {
    HWND dialog = nullptr;
    int pumped = 0;
    void PumpAppMessages() override {
        ++pumped;
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(dialog, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    }
};

// While a command waits on a server that does not answer, the window goes on answering: its pump runs and
// Escape gives the wait up, so the command ends as one that got no answer and the window stays open. (Only
// the Escape can end this wait: the waits are ten minutes and the server holds until the client goes.)
TEST_F(ServerWindowTest, AWaitOnASilentServerKeepsTheWindowAnsweringAndEscapeGivesItUp) {
    ScriptedServer silent;
    AnonymousLogin(silent);
    silent.Answer("200-\r\nOK.welcome\r\n200 \r\n");
    silent.Expect().HoldUntilClosed();
    silent.Start();
    // The links made afresh take the waits in force.
    ScopedNetWaits tenMinutes(NetWaits{600000, 600000, 600000});
    server_links_reset();
    UseServer(SERVER_VASTORN, silent.port());
    ASSERT_TRUE(Open());
    Click(IDC_SERVER_CONNECT);
    ASSERT_EQ(Answer(), std::vector<std::string>{"You connected successfully"});

    PumpingHost host;
    host.dialog = dlg_.m_hWnd;
    ScopedServices services;
    services.InterpreterHost(&host);
    SendDlgItemMessage(dlg_.m_hWnd, IDC_SERVER_COMMAND, CB_SETCURSEL, 1, 0);
    SetDlgItemText(dlg_.m_hWnd, IDC_SERVER_PARAMETER, "v");
    DialogDesktop::queue_click(GetDlgItem(dlg_.m_hWnd, IDC_SERVER_SEND));
    DialogDesktop::queue_key(VK_ESCAPE);
    desk_.pump(dlg_.m_hWnd);
    EXPECT_GT(host.pumped, 0);
    EXPECT_TRUE(IsWindow(dlg_.m_hWnd)) << "Escape during the wait closed the window";
    const std::vector<std::string> answer = Answer();
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0], "002 v");
    EXPECT_NE(server_link(SERVER_VASTORN).status, SERVER_STATUS_OK);
    // Escape with nothing waiting closes the window as before.
    desk_.key(VK_ESCAPE, false, dlg_.m_hWnd);
    EXPECT_FALSE(IsWindowVisible(dlg_.m_hWnd));
    dlg_.DestroyWindow();
    server_links_reset();
    silent.Join();
}

TEST_F(ServerWindowTest, ConnectingToNoServerFails) {
    int closedPort = 0;
    ::close(nettest::listen_on("127.0.0.1", &closedPort));
    UseServer(SERVER_VASTORN, closedPort);
    ASSERT_TRUE(Open());
    Click(IDC_SERVER_CONNECT);
    EXPECT_EQ(Answer(), std::vector<std::string>{"Your connection attempt failed"});
    EXPECT_EQ(Text(IDC_SERVER_CONNECT), "Connect");
    // Code 5 of the system commands opens the link too, and shows why it failed.
    Send(2, "");
    EXPECT_EQ(Answer(), (std::vector<std::string>{"005 ", "Unable to connect to Vastorn"}));
    dlg_.DestroyWindow();
}

} // namespace
