// The tools' host as the program puts it in place: the application's editor flag, status line and the
// Alter toolbar's recent lists, and the stand-in a tool sees when no shell is around.
#include "shell/app/tool_host.h"

#include "shell/program/program_services.h"
#include "tests/shell/app/shell_fixture.h"

using ToolHostTest = ShellTest;

TEST_F(ToolHostTest, TheStandInKeepsTheEditorFlagAndStatusTextToItself) {
    services_.ToolHost(nullptr);
    ToolHost& host = tool_host();
    host.SetEditorActive(true);
    host.SetStatusText("Editing");
    EXPECT_TRUE(host.EditorActive());
    EXPECT_EQ(host.StatusText(), "Editing");
    EXPECT_EQ(host.ShowTerminal(), nullptr);
    EXPECT_EQ(host.AlterBarItem(), "");
    host.SetEditorActive(false);
    EXPECT_EQ(app_.m_bEditorActive, 0);
}

TEST_F(ToolHostTest, TheProgramsHostReachesTheApplicationAndItsAlterBar) {
    install_program_services();
    ToolHost& host = tool_host();
    ASSERT_EQ(&host, &shell_tool_host());
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(host.MainWindow(), frame);

    host.SetEditorActive(true);
    EXPECT_EQ(app_.m_bEditorActive, 1);
    EXPECT_TRUE(host.EditorActive());
    host.SetEditorActive(false);
    EXPECT_EQ(app_.m_bEditorActive, 0);

    host.SetStatusText("Edit CUSTOMER");
    EXPECT_EQ(host.StatusText(), "Edit CUSTOMER");

    host.AddRecentItem("ORDERS");
    EXPECT_EQ(host.AlterBarItem(), "ORDERS");
    host.RemoveRecentItem("ORDERS");
    EXPECT_NE(host.AlterBarItem(), "ORDERS");
    host.AddRecentForm("MAINFORM");
    EXPECT_EQ(host.CurrentForm(), "MAINFORM");
}

// What the vocab list, run and recap dialogs hand the application: the current item, its kind and the name of
// each kind, the list limit, and the recap window's flag and pointer.
TEST_F(ToolHostTest, TheProgramsHostKeepsTheListsCurrentItemAndTheRecapsState) {
    ToolHost& host = shell_tool_host();
    EXPECT_EQ(host.ListMaximum(), 50000);
    app_.m_nListMaximum = 120;
    EXPECT_EQ(host.ListMaximum(), 120);
    // The references list starts on the internal path unless the START window cleared the switch.
    EXPECT_TRUE(host.InternalPathSwitch());
    app_.m_bInternalPath = 0;
    EXPECT_FALSE(host.InternalPathSwitch());
    app_.m_bInternalPath = 1;

    host.SetCurrentItemKind(13);
    EXPECT_EQ(app_.m_nCurrentItemKind, 13);
    host.SetCurrentItem("CUSTOMERS");
    EXPECT_EQ(std::string(app_.m_strCurrentItem), "CUSTOMERS");
    EXPECT_EQ(host.CurrentItemName(), "CUSTOMERS");
    const struct {
        int kind;
        CString CK5App::*member;
    } names[] = {{24, &CK5App::m_strCurrentForm},
                 {11, &CK5App::m_strCurrentVerb},
                 {13, &CK5App::m_strCurrentFile},
                 {12, &CK5App::m_strCurrentNoun}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.kind);
        const std::string name = "NAME" + std::to_string(n.kind);
        host.SetCurrentName(n.kind, name);
        EXPECT_EQ(std::string(app_.*n.member), name);
    }

    app_.m_bRecapOpen = 1;
    CDialog recap;
    app_.m_pRecapWnd = &recap;
    host.RecapClosed();
    EXPECT_EQ(app_.m_bRecapOpen, 0);
    host.RecapDeleted();
    EXPECT_EQ(app_.m_pRecapWnd, nullptr);
}
