// The tools' host as the program puts it in place: the application's editor flag, status line and the
// Alter toolbar's recent lists, and the stand-in a tool sees when no shell is around.
#include "shell/app/tool_host.h"

#include "shell/app/program_services.h"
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
    EXPECT_EQ(host.CurrentItem(), "");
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
    EXPECT_EQ(host.CurrentItem(), "ORDERS");
    host.RemoveRecentItem("ORDERS");
    EXPECT_NE(host.CurrentItem(), "ORDERS");
    host.AddRecentForm("MAINFORM");
    EXPECT_EQ(host.CurrentForm(), "MAINFORM");
}
