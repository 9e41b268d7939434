// The development environment's own services: the menu bar built from message texts (with and without the
// test flag), the commands routed to the application, the status line in both code pages, the bars hidden
// around a run and put back, and the application's message pump with its idle counts and the splash it waits
// for.
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/testing/driver.h"
#include "shell/app/app_pump.h"
#include "shell/app/splash_dlg.h"
#include "shell/app/startup.h"
#include "tests/shell/app/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The application with its idle work watched: every count it is called with, and a step that may run at a
// given count. It wants idle time up to count 2, as the framework's own work does.
class WatchedApp : public CK5App {
public:
    BOOL OnIdle(LONG count) override {
        counts.push_back(count);
        if (at_count && count == step_count) {
            auto step = std::move(at_count);
            at_count = nullptr;
            step();
        }
        const BOOL more = CK5App::OnIdle(count);
        return count < 2 || more;
    }
    std::vector<LONG> counts;
    LONG step_count = -1;
    std::function<void()> at_count;
};

using IdeMenusTest = ShellTestOf<WatchedApp>;

std::string fixture(const std::string& name) {
    return read_file(test_source_dir() + "/tests/shell/app/fixtures/" + name);
}

// A message posted to the thread that nothing handles, and a window procedure that counts what it is given.
constexpr UINT WM_PROBE = WM_USER + 17;

} // namespace

TEST_F(IdeMenusTest, TheDevelopmentMenuBarIsBuiltFromMessageTexts) {
    struct Case {
        BYTE testFlag;
        const char* dump;
    };
    for (const Case& c : {Case{0, "development_menu.txt"}, Case{1, "development_menu_test.txt"}}) {
        SCOPED_TRACE(c.dump);
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        app_.m_bTest = c.testFlag;
        // The placeholder menu's three popups go first.
        ASSERT_EQ(GetMenuItemCount(GetMenu(frame->m_hWnd)), 3);
        app_.RemoveAllMenus();
        EXPECT_EQ(GetMenuItemCount(GetMenu(frame->m_hWnd)), 0);
        app_.RemoveAllMenus();
        EXPECT_EQ(GetMenuItemCount(GetMenu(frame->m_hWnd)), 0) << "an empty bar stays empty";
        app_.BuildMainMenu();
        EXPECT_EQ(ui_menu_tree(GetMenu(frame->m_hWnd)), fixture(c.dump));
        frame->DestroyWindow();
    }
}

// Each item of a menu has a letter of its own, so that pressing it chooses the item instead of moving between
// the items that share it; the bar's popups too.
TEST_F(IdeMenusTest, EveryItemOfAMenuHasALetterOfItsOwn) {
    const auto letters_of = [](HMENU menu, const std::string& where) {
        std::map<char, std::string> seen;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[256] = {};
            GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const std::string item = text;
            const size_t amp = item.find('&');
            if (item.empty() || amp == std::string::npos || amp + 1 >= item.size()) continue;
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(item[amp + 1])));
            const auto [at, fresh] = seen.emplace(letter, item);
            EXPECT_TRUE(fresh) << where << ": \"" << item << "\" and \"" << at->second
                               << "\" share the letter " << letter;
        }
    };
    for (BYTE testFlag : {0, 1}) {
        SCOPED_TRACE(int(testFlag));
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        app_.m_bTest = testFlag;
        app_.RemoveAllMenus();
        app_.BuildMainMenu();
        HMENU bar = GetMenu(frame->m_hWnd);
        letters_of(bar, "the menu bar");
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            char title[256] = {};
            GetMenuString(bar, static_cast<UINT>(i), title, sizeof title, MF_BYPOSITION);
            if (HMENU popup = GetSubMenu(bar, i)) letters_of(popup, title);
        }
        frame->DestroyWindow();
    }
}

TEST_F(IdeMenusTest, TheAlterBarCommandFlipsTheBarAndItsCheckMark) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HMENU bar = GetMenu(frame->m_hWnd);
    // Built while the bar is hidden, the item is not checked.
    frame->ShowControlBar(&frame->m_wndAlterBar, FALSE, FALSE);
    app_.RemoveAllMenus();
    app_.BuildMainMenu();
    EXPECT_EQ(GetMenuState(bar, ID_TOGGLE_ALTER_BAR, MF_BYCOMMAND) & MF_CHECKED, 0u);
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        // The frame has no entry for the command: it reaches the application's map.
        ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, ID_TOGGLE_ALTER_BAR));
        EXPECT_EQ(frame->m_wndAlterBar.IsWindowVisible() != FALSE, shown);
        EXPECT_EQ((GetMenuState(bar, ID_TOGGLE_ALTER_BAR, MF_BYCOMMAND) & MF_CHECKED) != 0, shown);
    }
}

TEST_F(IdeMenusTest, StatusTextAndTitleAreShownInAnsiAndTheClipboardIsTheFrames) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // "Größe 5½" in the OEM code page of the vocab.
    const std::string oem = "Gr\x94\xE1"
                            "e 5\xAB";
    app_.SetStatusText(oem);
    EXPECT_EQ(std::string(frame->m_wndStatusBar.GetPaneText(0)), oem_to_ansi(oem));
    EXPECT_EQ(std::string(frame->m_wndStatusBar.GetPaneText(0)), "Gr\xF6\xDF"
                                                                 "e 5\xBD");
    EXPECT_EQ(app_.GetStatusText(), oem);
    // Writing pumps, so the text is painted even while a verb runs.
    EXPECT_FALSE(app_.counts.empty());
    app_.SetMainTitle("Men\x81");
    char title[32] = {};
    GetWindowText(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Men\xFC");
    // The clipboard opens with the main frame as its owner.
    ASSERT_TRUE(app_.OpenClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), frame->m_hWnd);
    CloseClipboard();
}

TEST_F(IdeMenusTest, BarsHiddenForARunComeBackAsToolbarOneWas) {
    struct Case {
        const char* name;
        bool status, tool, alter; // visible before the run
    };
    const Case cases[] = {
        {"all shown", true, true, true},
        {"status bar hidden stays shown after", false, true, true},
        {"toolbar hidden: neither toolbar comes back", true, false, true},
        {"Alter bar hidden comes back with toolbar 1", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        frame->ShowControlBar(&frame->m_wndStatusBar, c.status, FALSE);
        frame->ShowControlBar(&frame->m_wndToolBar, c.tool, FALSE);
        frame->ShowControlBar(&frame->m_wndAlterBar, c.alter, FALSE);
        app_.HideFrameBars();
        EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
        EXPECT_FALSE(frame->m_wndToolBar.IsWindowVisible());
        EXPECT_FALSE(frame->m_wndAlterBar.IsWindowVisible());
        app_.RestoreFrameBars();
        EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
        EXPECT_EQ(frame->m_wndToolBar.IsWindowVisible() != FALSE, c.tool);
        EXPECT_EQ(frame->m_wndAlterBar.IsWindowVisible() != FALSE, c.tool);
        frame->DestroyWindow();
    }
}

TEST_F(IdeMenusTest, ThePumpCountsIdleCallsAndRestartsThemForEachMessage) {
    // Idle work already declined and nothing waiting: back at once.
    app_.m_bIdle = 0;
    PumpAppMessages();
    EXPECT_TRUE(app_.counts.empty());

    // After a message the idle work runs with counts 0, 1, 2 until it wants no more.
    PostMessage(nullptr, WM_PROBE, 0, 0);
    PumpAppMessages();
    EXPECT_EQ(app_.counts, (std::vector<LONG>{0, 1, 2}));
    EXPECT_EQ(app_.m_bIdle, 0);

    // A message posted during the idle work is served first and the count starts again.
    app_.counts.clear();
    app_.step_count = 1;
    app_.at_count = [] { PostMessage(nullptr, WM_PROBE, 0, 0); };
    PostMessage(nullptr, WM_PROBE, 0, 0);
    PumpAppMessages();
    EXPECT_EQ(app_.counts, (std::vector<LONG>{0, 1, 0, 1, 2}));
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "the queue is empty";
}

TEST_F(IdeMenusTest, TheSplashClosesFromItsTimerOnTheVirtualClock) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app_.m_strLongVersion = LONG_VERSION_TEXT;
    app_.m_bSplashActive = 1;
    app_.m_splash.mode = SPLASH_BUILT_IN;
    const DWORD start = GetTickCount();
    app_.ShowSplash();
    ASSERT_NE(app_.m_splash.window, nullptr);
    HWND splash = app_.m_splash.window->m_hWnd;
    ASSERT_TRUE(IsWindowVisible(splash));
    EXPECT_EQ(app_.m_splash.displayTime, SPLASH_BUILT_IN_TIME);
    char version[64] = {};
    GetDlgItemText(splash, IDC_SPLASH_VERSION, version, sizeof version);
    EXPECT_STREQ(version, LONG_VERSION_TEXT);
    for (int id : {IDOK, IDCANCEL, static_cast<int>(IDC_SPLASH_TEXT)}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash, id)));
    }
    // Centred over the main window.
    RECT s, f;
    GetWindowRect(splash, &s);
    GetWindowRect(frame->m_hWnd, &f);
    EXPECT_LE(std::abs((s.left + s.right) - (f.left + f.right)), 1);
    EXPECT_LE(std::abs((s.top + s.bottom) - (f.top + f.bottom)), 1);

    // A verb writing the status line goes on only once the splash has closed: the pump sleeps until the
    // splash's timer comes due, twice a second, and the idle work closes it after its four seconds.
    app_.counts.clear();
    app_.SetStatusText("working");
    EXPECT_EQ(app_.m_splash.window, nullptr);
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(app_.m_bSplashActive, 0);
    const DWORD waited = GetTickCount() - start;
    EXPECT_GT(waited, SPLASH_BUILT_IN_TIME);
    EXPECT_LE(waited, SPLASH_BUILT_IN_TIME + SPLASH_TIMER_PERIOD);
    // The wait was asleep: a few idle calls for each of the timer's eight or nine wake-ups, not a busy loop.
    EXPECT_LE(app_.counts.size(), 40u);
}

TEST_F(IdeMenusTest, TheOptionsCommandOpensTheOptionsSheet) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    app_.RemoveAllMenus();
    app_.BuildMainMenu();
    bool shown = false;
    // While the sheet's modal loop waits, the user looks at it and cancels it.
    desk_.script([&] {
        HWND sheet = ui_find_window(nullptr, "Options");
        shown = sheet && IsWindowVisible(sheet);
        ui_press_key(VK_ESCAPE);
    });
    ASSERT_TRUE(ui_choose_menu_command(frame->m_hWnd, ID_OPTIONS_COMMAND));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui_find_window(nullptr, "Options"), nullptr);
}
