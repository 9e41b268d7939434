// The end of the program through the exit helper, the settings a plain start leaves in the application
// object, and the splash window's closing rules.
#include "core/base/exit_program.h"
#include "platform/base/clock.h"
#include "platform/window/input.h"
#include "runtime/print/printer.h"
#include "shell/app/main_frame.h"
#include "tests/shell/app/startup_fixture.h"
#include "tools/host/tool_host.h"

namespace shelltest {

// One row of the exit table. The rows are made before any test sets up its message file, so a row
// carries a message number as "#N" and the test looks the text up once the program has started;
// other closing texts stand as they are.
struct ExitCase {
    int code;
    std::string closing; // the closing text: "#N" the text of message N
    bool box;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside ExitCase; without it
// a failing row would be printed as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << "exit code " << c.code;
}

class StartupExitTest : public StartupTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(StartupExitTest, EndsWithItsClosingText) {
    const ExitCase& c = GetParam();
    // The tests here take -1 for a start that went through. It is an ASSERT because the steps
    // below use what the start made.
    ASSERT_EQ(Start(), -1);
    // Boxes shown while starting must not count in the exact comparison below.
    boxes_.clear();
    bool callerGoesOn = false;
    // The core's exit helper leads to the same end; nothing of its caller runs after it.
    const int code = run_guarded([&]() -> int {
        ExitProgramWithCode(c.code);
        callerGoesOn = true;
    });
    EXPECT_FALSE(callerGoesOn);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(last_exit_code(), c.code);
    // The process status differs from the program's code in one case: 30, a normal end, becomes 0,
    // while 33, for example, stays 33.
    EXPECT_EQ(exit_status_of(code), c.code == 30 ? 0 : c.code);
    // "#51163" loses its first character, and the remaining 51163 is the message to look up; the
    // literal texts in the table do not begin with "#".
    const std::string closing =
        c.closing[0] == '#' ? message_text(std::stol(c.closing.substr(1))) : c.closing;
    EXPECT_EQ(LogTail(), closing);
    // The whole list is compared, so an extra box fails the row, as does any box for codes 0 and
    // 30.
    EXPECT_EQ(boxes_, c.box ? std::vector<std::string>{closing} : std::vector<std::string>{});
    EXPECT_EQ(app_->m_nExitCode, c.code);
    // The end may leave a null pointer or an object whose window is gone. Both pass, and the null
    // test has to come first because the handle is read through the pointer.
    EXPECT_FALSE(app_->m_pMainWnd && IsWindow(app_->m_pMainWnd->m_hWnd));
}

// The nonzero codes with a message use 51150 plus the code, so 13 gives 51163; code 0 uses 51151.
// Codes 4 and 77 have fixed texts instead.
INSTANTIATE_TEST_SUITE_P(Codes, StartupExitTest,
                         ::testing::Values(ExitCase{0, "#51151", false}, ExitCase{30, "#51180", false},
                                           ExitCase{3, "#51153", true}, ExitCase{13, "#51163", true},
                                           ExitCase{21, "#51171", true}, ExitCase{22, "#51172", true},
                                           ExitCase{33, "#51183", true},
                                           ExitCase{4, "Terminated by operator, ABORTING", true},
                                           ExitCase{77, "Generic Error (startup return message)", true}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             // The suffix must be unique and hold only letters, digits or
                             // underscores, so two rows may not share a code.
                             return "code" + std::to_string(info.param.code);
                         });

TEST_F(StartupTest, APlainStartLeavesTheDefaultsOfEverySetting) {
    ASSERT_EQ(Start(), -1);
    const CK5App& app = *app_;
    EXPECT_EQ(std::string(app.m_strLongVersion), "Ostrel 5 version 5.42 build 45");
    EXPECT_EQ(std::string(app.m_strShortVersion), "5.42/45");
    EXPECT_EQ(std::string(app.m_strWorkingDir), work_.string() + "/");
    EXPECT_EQ(std::string(app.m_strProgramDir), prog_.string() + "/");
    EXPECT_EQ(std::string(app.m_strMessageDir), prog_.string() + "/");
    EXPECT_EQ(std::string(app.m_strSettingsPath), work_.string() + "/ostrel.des");
    EXPECT_EQ(std::string(app.m_strLogPath), work_.string() + "/ostrel.log");
    EXPECT_EQ(std::string(app.m_strHelpFileName), "OSTAPPL");
    EXPECT_EQ(app.m_nHelpKind, HELP_KIND_HTML);
    EXPECT_EQ(app.m_nListMaximum, 50000);
    EXPECT_EQ(app.m_nWrapMode, 1);
    EXPECT_EQ(app.m_bErrorBeep, 1);
    EXPECT_EQ(app.m_bUSNumbers, 1);
    EXPECT_EQ(app.m_bWriteNounsBack, 0);
    // In hexadecimal this is C0C0C0, that is 192 for each of the three colour parts.
    EXPECT_EQ(app.m_dialogBackground, 12632256u);
    const CPrinter& printer = app_printer();
    EXPECT_EQ(printer.leftMargin, 200);
    EXPECT_EQ(printer.storedPaperLength, 2790);
    EXPECT_EQ(printer.defaults.face, "Arial");
    EXPECT_EQ(printer.code.face, "Courier New");
    EXPECT_EQ(printer.header.face, "Arial");
    EXPECT_EQ(printer.codeColours[4], 16711680u);
    EXPECT_EQ(printer.current.face, "");
    EXPECT_EQ(printer.useStoredFont, 1);
    EXPECT_EQ(app.m_startColours[0], 0u);
    EXPECT_EQ(app.m_startColours[7], 16777215u);
    EXPECT_EQ(app.m_startHighText, 16777215u);  // index 7
    EXPECT_EQ(app.m_startHighBackground, 255u); // index 1
    EXPECT_EQ(app.m_nGridSize, 6);
    EXPECT_EQ(g_runtime_config.decimal_char, '.');
    EXPECT_EQ(receive_preceed_char.on, 1);
    EXPECT_EQ(receive_preceed_char.ch, 18);
    EXPECT_EQ(output_device_state().printPageLines, 60);
    // The system nouns.
    EXPECT_EQ(value_to_long(standard_noun_cell(40)), 0);
    EXPECT_EQ(value_to_long(standard_noun_cell(43)), 25);
    EXPECT_EQ(value_to_long(standard_noun_cell(44)), 80);
    EXPECT_EQ(value_to_long(standard_noun_cell(45)), 1);
    const ValueCell* version = standard_noun_cell(41);
    // The noun's text is taken by its stored length, so the comparison does not rely on a
    // terminating zero.
    EXPECT_EQ(std::string(version->buffer, version->length), std::string(app.m_strWindowsVersion));
    // The development window: its title and the menu bar built from the message texts.
    char title[128] = {};
    GetWindowText(app.m_pMainWnd->m_hWnd, title, sizeof title);
    EXPECT_EQ(std::string(title), "Ostrel 5");
    HMENU bar = GetMenu(app.m_pMainWnd->m_hWnd);
    // An ASSERT, since the text of item 0 is read next and would mean nothing on a missing or
    // short bar.
    ASSERT_EQ(GetMenuItemCount(bar), 8);
    char first[64] = {};
    GetMenuString(bar, 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_EQ(std::string(first), message_text(53010));
}

// The settings that the helpers below the shell read have one home: the application object's member is the
// core's field itself, so what the start-up or the options write there is what every helper reads.
TEST_F(StartupTest, TheApplicationObjectAndTheHelpersShareOneHomeOfEachSetting) {
    ASSERT_EQ(Start(), -1);
    CK5App& app = *app_;
    // Untyped pointers let members of different types share one table. Addresses are compared
    // rather than values, because two separate copies could hold equal values until one of them is
    // written.
    const struct {
        const char* name;
        const void* member;
        const void* store;
    } shared[] = {
        {"write nouns", &app.m_bWriteNounsBack, &g_app_settings.writeNounsBack},
        {"language", &app.m_nLanguage, &g_app_settings.language},
        {"message numbers", &app.m_bMessageNumbers, &g_app_settings.messageNumbers},
        {"decimal", &app.m_bUSNumbers, &g_app_settings.usNumberFormat},
        {"upper case", &app.m_bUpperCase, &g_app_settings.lowerToUpper},
        {"step through import", &app.m_bImportStepThrough, &g_app_settings.importStepThrough},
        {"settings file", &app.m_strSettingsPath, &g_app_settings.settingsPath},
        {"log file", &app.m_strLogPath, &g_app_settings.logPath},
        {"message folder", &app.m_strMessageDir, &g_app_settings.messageDir},
        {"program folder", &app.m_strProgramDir, &g_app_settings.programDir},
        {"station", &app.m_nStation, &g_app_settings.station},
        {"network locking", &app.m_bNetworkLocking, &g_app_settings.networkLocking},
        {"Vastorn host", &app.m_strVastornHost, &g_app_settings.vastornHost},
        {"Mirel host", &app.m_strMirelHost, &g_app_settings.mirelHost},
        {"the Vastorn link's host", &server_host(SERVER_VASTORN), &g_app_settings.vastornHost},
        {"the Mirel link's host", &server_host(SERVER_MIREL), &g_app_settings.mirelHost},
    };
    for (const auto& s : shared) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.member, s.store);
    }
    EXPECT_EQ(g_app_settings.settingsPath, work_.string() + "/ostrel.des");
    // Written through the member and read back through the tools' host, which shows the sharing at
    // work and not only in the addresses.
    app.m_bUpperCase = 1;
    EXPECT_TRUE(tool_host().LowerToUpperCase());
    // The record engine reads the station settings where the application object has them.
    app.m_nStation = 42;
    app.m_bNetworkLocking = 1;
    EXPECT_EQ(vdf_station(), 42u);
    EXPECT_EQ(vdf_network_locking(), 1);
}

TEST_F(StartupTest, SettingsFileValuesReachTheirPlaces) {
    // The file and the registry values have to be in place before Start, which is what reads them.
    write_file(work_ / "ostrel.des",
               "DECIMAL = EUROPE\r\nHELP FILE NAME = MYHELP.CHM\r\nHELP SYSTEM = WINHELP\r\n"
               "DISPLAY DEBUG = TRUE\r\nPRINT ZERO = YES\r\nPRINT LINES = 72\r\n"
               "RECEIVE TERM CHAR = _M\r\nWRITE NOUNS = YES\r\nPRINT _Y = _A_B\r\n"
               "PRINT _N = ABCDEFGHIJ\r\n");
    SetRegistryInt("Print", "Enable dinosaurs", 1);
    SetRegistryInt("START Window", "Start High Foreground Color", 9);
    SetRegistryInt("Initialization", "Dialog Box Color", 255);
    SetRegistryInt("Print", "Default Left Margin", 30);
    ASSERT_EQ(Start(), -1);
    // The one DECIMAL line changes three things: the decimal character, the thousands character
    // and the number format flag.
    EXPECT_EQ(g_runtime_config.decimal_char, ',');
    EXPECT_EQ(g_runtime_config.thousands_char, '.');
    EXPECT_EQ(app_->m_bUSNumbers, 0);
    EXPECT_EQ(app_->m_dialogBackground, 255u);
    // The member holds ten times the registry's number: 30 becomes 300.
    EXPECT_EQ(app_printer().leftMargin, 300);
    // The extension is dropped from the name, and the kind of help follows HELP SYSTEM even though
    // the file given was a .CHM.
    EXPECT_EQ(std::string(app_->m_strHelpFileName), "MYHELP");
    EXPECT_EQ(app_->m_nHelpKind, HELP_KIND_WINHELP);
    EXPECT_EQ(app_->m_bTest, 1);
    EXPECT_EQ(app_->m_bWriteNounsBack, 1);
    EXPECT_EQ(output_device_state().printZero, 1);
    EXPECT_EQ(output_device_state().printPageLines, 72);
    EXPECT_EQ(receive_term_char.on, 1);
    // An underscore before a letter makes a control character numbered by the letter's place in
    // the alphabet: _M is 13, and _A_B below gives 1 and 2.
    EXPECT_EQ(receive_term_char.ch, 13);
    // A highlight index outside the table gives black.
    EXPECT_EQ(app_->m_startHighText, 0u);
    const BYTE* y = output_device_state().printerControls[0];
    EXPECT_EQ(y[0], 1);
    EXPECT_EQ(y[1], 2);
    // Ten characters were given for this control; the first seven are compared, with the length
    // passed explicitly.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(output_device_state().printerControls[7]), 7),
              "ABCDEFG");
    // The Test command joins the third menu.
    HMENU third = GetSubMenu(GetMenu(app_->m_pMainWnd->m_hWnd), 2);
    // GetMenuState returns -1 for a command the menu does not have. The lookup is by command
    // number, so the item's position is free.
    EXPECT_NE(GetMenuState(third, 32786, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(StartupTest, TheSplashClosesOnInputOrItsTimeUnlessItsTimeIsZero) {
    ASSERT_EQ(Start(), -1);
    struct SplashCase {
        const char* name;
        DWORD displayTime;
        bool key;     // a key is pressed
        DWORD waited; // milliseconds that pass before the idle work
        bool closed;
    };
    // The two middle rows fix the limit: after exactly 4000 milliseconds the splash stays, and at
    // 4001 it goes. The key row waits 0, so only the key can have closed it.
    const SplashCase cases[] = {
        {"a key closes it", 4000, true, 0, true},
        {"its time closes it", 4000, false, 4001, true},
        {"before its time it stays", 4000, false, 4000, false},
        {"a time of 0 keeps it through keys", 0, true, 100000, false},
    };
    for (const SplashCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row whose splash stays leaves it up, so each round begins by closing what was there
        // before.
        app_->CloseSplash();
        // A window of its own stands for the splash dialog.
        auto* splash = new CDialog;
        ASSERT_TRUE(
            splash->CreateEx(0, "Static", "splash", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
        app_->m_splash.window = splash;
        app_->m_bSplashActive = 1;
        app_->m_splash.displayTime = c.displayTime;
        // Taken just before the clock is moved, so the time elapsed at the idle work is the row's
        // waited value.
        app_->m_splash.startTick = GetTickCount();
        if (c.key) {
            MSG key{};
            // The key is addressed to the main window, not to the splash, and still has to close
            // it.
            key.hwnd = app_->m_pMainWnd->m_hWnd;
            key.message = WM_KEYDOWN;
            key.wParam = 'A';
            app_->PreTranslateMessage(&key);
        }
        desk_.clock().advance(c.waited);
        // The display time is tested by the idle work, so it must run after the clock has moved.
        app_->OnIdle(0);
        EXPECT_EQ(app_->m_splash.window == nullptr, c.closed);
        // The window pointer and the active flag have to change together; a splash that stays
        // keeps both.
        EXPECT_EQ(app_->m_bSplashActive == 0, c.closed);
    }
}

} // namespace shelltest
