// The debugger's two commands of the development menus open their dialogs: the noun values on their own and the
// debugger settings.
#include "platform/testing/driver.h"
#include "runtime/debugger/debugger_dialog.h"
#include "runtime/debugger/edit_noun_dialog.h"
#include "tests/shell/shell_fixture.h"

namespace {

using DebuggerCommandsTest = ShellTest;

TEST_F(DebuggerCommandsTest, TheMenuCommandsOpenTheDebuggerDialogs) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app_.BuildMainMenu();
    struct Case {
        UINT command;
        LONG caption;
    };
    for (const Case& c : {Case{ID_EDIT_NOUN_VALUES, 55726}, Case{ID_DEBUGGER_SETTINGS, 55738}}) {
        SCOPED_TRACE(c.command);
        bool seen = false;
        ui_when_idle([&] {
            HWND dialog = ui_find_window(nullptr, CMessageFile().LoadText(c.caption).c_str());
            seen = dialog != nullptr;
            if (dialog) PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, c.command));
        EXPECT_TRUE(seen);
        EXPECT_EQ(ui_idle_steps_left(), 0u);
    }
}

} // namespace
