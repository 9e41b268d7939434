// The system and window built-ins against the application object and the main frame: the status line,
// the title, the help file and help context, program menu entries and the settings they read.
#include "shell/app/system_host.h"

#include "platform/devices/help.h"
#include "platform/devices/sound.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/system_verbs.h"
#include "runtime/system/window_verbs.h"
#include "shell/app/app_pump.h"
#include "tests/runtime/system/cell_pool.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

class SystemHostTest : public ShellTest {
protected:
    // Clearing the recorders here lets the tests count from zero, as with the one help request and
    // the one beep they expect.
    void SetUp() override {
        ShellTest::SetUp();
        services_.SystemHost(&shell_system_host()).InterpreterHost(&shell_interpreter_host());
        help_requests_clear();
        sound_events_clear();
    }
    ValueCell* text(const std::string& value) { return cells_.text(value); }
    ValueCell* number(LONG value) { return cells_.number(value); }
    CellPool cells_;
};

TEST_F(SystemHostTest, StatusLineTitleAndHelpFile) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // Verbs take OEM text and windows show ANSI: \x84 and \xe4 are the same letter, a with two
    // dots, in the two code pages.
    verb_set_status_text(text("Lese Kunden \x84"));
    EXPECT_STREQ(static_cast<LPCSTR>(frame->m_wndStatusBar.GetPaneText(0)), "Lese Kunden \xe4");

    verb_set_app_text(number(10), text("Lager \x94"));
    char title[64] = {};
    GetWindowText(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Lager \xf6");
    // The application's own copy stays in OEM, so \x94 is kept here while the window shows \xf6.
    EXPECT_STREQ(static_cast<LPCSTR>(app_.m_strRunningTitle), "Lager \x94");

    app_.m_strSettingsPath = (dir_ / "ostrel.des").c_str();
    g_app_settings.settingsPath = dir_ / "ostrel.des";
    verb_set_app_text(number(102), text("KUNDEN.CHM"));
    // The extension is dropped on storing; the next test sees .CHM added again for the HTML help
    // kind.
    EXPECT_STREQ(static_cast<LPCSTR>(app_.m_strHelpFileName), "KUNDEN");
}

TEST_F(SystemHostTest, HelpContextShowsWhileAProgramRunsElseWaits) {
    app_.m_strHelpFileName = "KUNDEN";
    app_.m_nHelpKind = HELP_KIND_HTML;
    // No program is running yet, so the number is only stored.
    verb_show_help_context(number(12));
    EXPECT_TRUE(help_requests().empty());
    EXPECT_EQ(app_.m_nHelpContext, 12u); // for the next help request

    app_.m_bProgramRunning = 1;
    // The request carries this call's 34, not the stored 12, and the stored context ends at 0.
    verb_system_operation(number(10), number(34), number(0), number(0), number(0), number(0));
    const std::vector<HelpRequest> requests = help_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, "KUNDEN.CHM");
    EXPECT_EQ(requests[0].context, 34u);
    EXPECT_EQ(app_.m_nHelpContext, 0u);
}

TEST_F(SystemHostTest, MenuEntriesChangeTheApplicationsTable) {
    ProgramMenuRow popup, item;
    popup.text = "Datei", popup.kind = PROGRAM_MENU_POPUP, popup.position = -1;
    item.text = "Neu", item.kind = PROGRAM_MENU_ITEM, item.enabled = 1;
    app_.m_programMenu = {popup, item};
    // Entry 1 of popup 1 is row 1 of the table, so the popup's own row must stay as it was. The
    // literal is split because a hex escape would take the following e as another digit; \xe1 in
    // OEM is \xdf in ANSI.
    verb_set_menu_entry(number(1), number(1), number(8),
                        text("Schlie\xe1"
                             "en"));
    // The item started out enabled, so a 0 here shows that the call changed it.
    verb_set_menu_entry(number(1), number(1), number(15), number(0));
    EXPECT_EQ(app_.m_programMenu[0].text, "Datei");
    EXPECT_EQ(app_.m_programMenu[1].text, "Schlie\xdf"
                                          "en");
    EXPECT_EQ(app_.m_programMenu[1].enabled, 0u);
}

TEST_F(SystemHostTest, SettingsOfTheApplication) {
    app_.m_strWorkingDir = "C:\\KUNDEN\\";
    app_.m_strShortVersion = "5.42/45";
    // The cell starts as a number and the verb turns it into text.
    ValueCell* working = number(0);
    verb_system_info(number(103), working);
    EXPECT_EQ(CellPool::text_of(working), "C:\\KUNDEN\\");
    ValueCell* version = number(0);
    verb_system_info(number(101), version);
    EXPECT_EQ(CellPool::text_of(version), "5.42/45");

    app_.m_bErrorBeep = 0;
    EXPECT_EQ(BeepOnError(0, 0x10), 0);
    app_.m_bErrorBeep = 1;
    app_.m_bBeepWithSound = 0;
    EXPECT_EQ(BeepOnError(0, 0x10), 1);
    // One event after two calls proves that the first call, with the beep switched off, made no
    // sound. The simple beep replaces the 0x10 passed in.
    ASSERT_EQ(sound_events().size(), 1u);
    EXPECT_EQ(sound_events()[0].beep, MB_SIMPLE_BEEP);
}

} // namespace
