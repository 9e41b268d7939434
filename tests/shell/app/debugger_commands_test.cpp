// The debugger's two commands of the development menus open their dialogs, the noun values on their own and
// the debugger settings, and the server command opens the server window.
#include "platform/testing/driver.h"
#include "runtime/debugger/debugger_dialog.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

using DebuggerCommandsTest = ShellTest;

TEST_F(DebuggerCommandsTest, TheMenuCommandsOpenTheDebuggerDialogs) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app_.BuildMainMenu();
    struct Case {
        UINT command;
        std::string caption;
    };
    const Case cases[] = {{ID_EDIT_NOUN_VALUES, CMessageFile().LoadText(55726)},
                          {ID_DEBUGGER_SETTINGS, CMessageFile().LoadText(55738)},
                          {ID_SERVER_WINDOW, "Vastorn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool seen = false;
        ui_when_idle([&] {
            HWND dialog = ui_find_window(nullptr, c.caption.c_str());
            seen = dialog != nullptr;
            if (dialog) PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, c.command));
        EXPECT_TRUE(seen);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
    }
}

} // namespace
