// The terminal window under the main frame on the headless desktop: keys pressed as a user presses them
// become the system's key codes in the queue, Ctrl+Break raises the interrupt counter and its pause waits for
// Enter, the window sizes itself in whole cells and scrolls its view, and what it draws matches the screen
// engine's cells and colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/util/utilities.h"
#include "platform/devices/help.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"
#include "runtime/terminal/dos_window.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"
#include "shell/app/app_pump.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

// Boxes as the fixture records them, and the beeps too.
struct BeepingBoxes : ShownBoxes {
    void Beep(int forced, UINT sound) override { beeps.push_back({forced, sound}); }
    std::vector<std::pair<int, UINT>> beeps;
};

class DosWindowTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        services_.MessageBoxes(&beeping_).InterpreterHost(&shell_interpreter_host());
        frame_ = MakeFrame();
    }
    void TearDown() override {
        while (TerminalPopKey() >= 0) {
        }
        ShellTest::TearDown();
    }

    // The terminal window as the application shows it for a run: maximised in the frame, with the focus.
    CDOSWindow* OpenTerminal() {
        auto* window = static_cast<CDOSWindow*>(make_dos_window(frame_));
        if (!window) return nullptr;
        window->MDIActivate();
        window->MDIMaximize();
        window->ShowWindow(SW_SHOWMAXIMIZED);
        window->SetFocus();
        desk_.pump();
        return window;
    }

    std::vector<int> QueuedKeys() {
        std::vector<int> keys;
        for (int k; (k = TerminalPopKey()) >= 0;)
            keys.push_back(k);
        return keys;
    }

    void SetWindowSetting(const char* name, int value) {
        CUtilities().SetRegistryInt("START Window", name, value);
    }

    CMainFrame* frame_ = nullptr;
    BeepingBoxes beeping_;
};

TEST_F(DosWindowTest, KeysBecomeTheSystemsKeyCodes) {
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        UINT key;
        UINT modifiers;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN, 0, {24}},
        {"Shift+Enter", VK_RETURN, UI_SHIFT, {10}},
        {"Ctrl+Enter", VK_RETURN, UI_CTRL, {24}},
        {"Esc", VK_ESCAPE, 0, {3}},
        {"Backspace", VK_BACK, 0, {18}},
        {"Tab", VK_TAB, 0, {9}},
        {"Shift+Tab", VK_TAB, UI_SHIFT, {0x0F1F}},
        {"F1", VK_F1, 0, {0x3B1F}},
        {"Shift+F1", VK_F1, UI_SHIFT, {0x541F}},
        {"Ctrl+F1", VK_F1, UI_CTRL, {0x5E1F}},
        {"Ctrl+F2", VK_F2, UI_CTRL, {0x461F}},
        {"Ctrl+F3", VK_F3, UI_CTRL, {0x601F}},
        {"F9", VK_F9, 0, {0x431F}},
        {"Ctrl+F9", VK_F9, UI_CTRL, {0x661F}},
        {"F11", VK_F11, 0, {0x851F}},
        {"Shift+F12", VK_F12, UI_SHIFT, {0x881F}},
        {"Ctrl+F12", VK_F12, UI_CTRL, {0x8A1F}},
        {"Page Up", VK_PRIOR, 0, {0x491F}},
        {"Ctrl+Page Up", VK_PRIOR, UI_CTRL, {0x841F}},
        {"Page Down", VK_NEXT, 0, {12}},
        {"Ctrl+Page Down", VK_NEXT, UI_CTRL, {0x761F}},
        {"Home", VK_HOME, 0, {5}},
        {"Ctrl+Home", VK_HOME, UI_CTRL, {0x771F}},
        {"End", VK_END, 0, {6}},
        {"Shift+End", VK_END, UI_SHIFT, {6}},
        {"Ctrl+End", VK_END, UI_CTRL, {0x751F}},
        {"Left", VK_LEFT, 0, {8}},
        {"Ctrl+Left", VK_LEFT, UI_CTRL, {23}},
        {"Right", VK_RIGHT, 0, {21}},
        {"Ctrl+Right", VK_RIGHT, UI_CTRL, {25}},
        {"Up", VK_UP, 0, {26}},
        {"Down", VK_DOWN, 0, {10}},
        {"Insert", VK_INSERT, 0, {20}},
        {"Delete", VK_DELETE, 0, {17}},
        {"a letter", 'A', 0, {'a'}},
        {"a capital", 'A', UI_SHIFT, {'A'}},
        {"a digit", '7', 0, {'7'}},
        {"the main keyboard's full stop", VK_OEM_PERIOD, 0, {'.'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_press_key(c.key, c.modifiers);
        EXPECT_EQ(QueuedKeys(), c.codes);
    }
    EXPECT_EQ(InterruptCounter, 0);
}

// Alt combinations arrive as system keys, which the window leaves to default processing: their codes are
// those of the table, which other parts of the program compare against.
TEST(TerminalKeyTable, AltAndModifierOrder) {
    struct Case {
        const char* name;
        UINT key;
        int modifiers;
        int code;
        bool swallows;
    };
    const Case cases[] = {
        {"Alt+F1", VK_F1, kTerminalAlt, 0x681F, false},
        {"Alt+F10", VK_F10, kTerminalAlt, 0x711F, false},
        {"Alt+F11", VK_F11, kTerminalAlt, 0x8B1F, false},
        {"Alt+F12", VK_F12, kTerminalAlt, 0x8C1F, false},
        {"Alt before Ctrl and Shift on F5", VK_F5, kTerminalAlt | kTerminalCtrl | kTerminalShift, 0x6C1F,
         false},
        {"Ctrl before Shift on F2", VK_F2, kTerminalCtrl | kTerminalShift, 0x461F, false},
        {"F10", VK_F10, 0, 0x441F, false},
        {"Shift+F10", VK_F10, kTerminalShift, 0x5D1F, false},
        {"Ctrl+F10", VK_F10, kTerminalCtrl, 0x671F, false},
        {"Alt+Enter", VK_RETURN, kTerminalAlt, 24, true},
        {"Alt+Left", VK_LEFT, kTerminalAlt, 8, false},
        {"Ctrl+Break", VK_CANCEL, kTerminalCtrl, 27, true},
        {"Ctrl+Shift+Tab", VK_TAB, kTerminalCtrl | kTerminalShift, 0x0F1F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalKeyCode got{};
        ASSERT_TRUE(terminal_translate_key(c.key, c.modifiers, &got));
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.swallowsChar, c.swallows);
    }
    TerminalKeyCode none{};
    EXPECT_FALSE(terminal_translate_key('A', 0, &none));
}

TEST_F(DosWindowTest, KeypadDecimalFollowsTheDecimalConvention) {
    ASSERT_NE(OpenTerminal(), nullptr);
    struct Case {
        const char* name;
        int us;
        UINT key;
        int code;
    };
    const Case cases[] = {
        {"keypad, decimal comma", 0, VK_DECIMAL, ','},
        {"main keyboard, decimal comma", 0, VK_OEM_PERIOD, '.'},
        {"keypad, US", 1, VK_DECIMAL, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_app_settings.usNumberFormat = c.us;
        ui_press_key(c.key);
        EXPECT_EQ(QueuedKeys(), std::vector<int>{c.code});
    }
}

TEST_F(DosWindowTest, CharactersAreQueuedInTheOemCodePage) {
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    // e acute is 0xE9 in the ANSI code page and 0x82 in the OEM one; a character typed as an Alt+keypad code
    // is taken as it comes.
    window->SendMessage(WM_CHAR, 0xE9, MAKELPARAM(1, 0x12));
    window->SendMessage(WM_CHAR, 0xE9, MAKELPARAM(1, kTerminalAltKeypadFlags));
    // A repeated key is queued as often as it repeated.
    window->SendMessage(WM_CHAR, 'z', MAKELPARAM(3, 0x2C));
    EXPECT_EQ(QueuedKeys(), (std::vector<int>{0x82, 0xE9, 'z', 'z', 'z'}));
}

// Keys typed before anyone reads them stay queued in order; one that finds the queue full is dropped with a
// beep and the others are kept.
TEST_F(DosWindowTest, TypedAheadKeysAndAFullQueue) {
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    ui_type("ab");
    ui_press_key(VK_RETURN);
    EXPECT_EQ(TerminalPollKey(), 'a');
    EXPECT_EQ(window->KeyCount(), 2);
    QueuedKeys();

    for (int i = 0; i < kTerminalKeyQueueLimit; i++)
        window->QueueKey('0' + i % 10, 1, 0);
    EXPECT_TRUE(beeping_.beeps.empty());
    window->QueueKey('x', 2, 0);
    EXPECT_EQ(beeping_.beeps.size(), 2u);
    std::vector<int> keys = QueuedKeys();
    ASSERT_EQ(keys.size(), static_cast<size_t>(kTerminalKeyQueueLimit));
    EXPECT_EQ(keys.front(), '0');
    EXPECT_EQ(keys.back(), '0' + (kTerminalKeyQueueLimit - 1) % 10);
    EXPECT_EQ(TerminalPollKey(), -1);
}

TEST_F(DosWindowTest, CtrlBreakCountsAndItsPauseWaitsForEnter) {
    ASSERT_NE(OpenTerminal(), nullptr);
    ui_press_key(VK_CANCEL, UI_CTRL);
    EXPECT_EQ(InterruptCounter, 1);
    EXPECT_TRUE(QueuedKeys().empty());
    ui_press_key(VK_CANCEL, UI_CTRL);
    ui_press_key(VK_CANCEL, UI_CTRL);
    EXPECT_EQ(InterruptCounter, 2); // never above 2
    EXPECT_EQ(TerminalCheckInterrupt(), 1);
    EXPECT_EQ(InterruptCounter, 0);

    // A pause: every check waits for a key, and only Enter lets the run go on. The keys are pressed while the
    // check waits, as the user would.
    ui_press_key(VK_CANCEL, UI_CTRL);
    EXPECT_EQ(InterruptCounter, 1);
    ui_when_idle([] { ui_press_key('X'); });
    EXPECT_FALSE(TerminalWaitingForKey());
    EXPECT_EQ(TerminalCheckInterrupt(), 0);
    EXPECT_EQ(InterruptCounter, 1);
    ui_when_idle([] {
        EXPECT_TRUE(TerminalWaitingForKey());
        ui_press_key(VK_RETURN);
    });
    EXPECT_EQ(TerminalCheckInterrupt(), 0);
    EXPECT_EQ(InterruptCounter, 0);
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    EXPECT_TRUE(QueuedKeys().empty()); // both keys were consumed by the pause

    // A second Ctrl+Break while the pause waits ends the wait, and the run is interrupted.
    ui_press_key(VK_CANCEL, UI_CTRL);
    ui_when_idle([] {
        EXPECT_TRUE(TerminalWaitingForKey());
        ui_press_key(VK_CANCEL, UI_CTRL);
    });
    EXPECT_EQ(TerminalCheckInterrupt(), 1);
    EXPECT_EQ(InterruptCounter, 0);
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    EXPECT_TRUE(QueuedKeys().empty());
}

TEST_F(DosWindowTest, SizesInWholeCellsAndScrollsItsView) {
    SetWindowSetting("Window Rows", 200);
    SetWindowSetting("Window Columns", 0);
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    RECT client{};
    window->GetClientRect(&client);
    EXPECT_EQ(window->CellWidth(), 10);
    EXPECT_EQ(window->CellHeight(), 12);
    // Columns 0: as many as the client area held at the first resize (made before it was maximised); the
    // screen has that many.
    EXPECT_GT(window->Columns(), 0);
    EXPECT_LT(window->Columns(), (client.right + 9) / 10);
    EXPECT_EQ(window->VisibleColumns(), window->Columns());
    EXPECT_EQ(TerminalGetState()->screen->columns, window->Columns());
    EXPECT_EQ(window->Rows(), 200);
    int visible = window->VisibleRows();
    EXPECT_EQ(visible, (client.bottom + 11) / 12); // a row cut by the edge counts
    ASSERT_LT(2 * visible, 200);
    int low = -1, high = -1;
    window->GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(high, 200 - visible);

    struct Step {
        UINT code;
        int first;
    };
    const Step steps[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + visible},
        {SB_BOTTOM, 200 - visible},
        {SB_LINEDOWN, 200 - visible}, // the last position stays
        {SB_PAGEUP, 200 - 2 * visible},
        {SB_LINEUP, 199 - 2 * visible},
        {SB_THUMBTRACK, 199 - 2 * visible}, // the thumb is not followed
        {SB_PAGEDOWN, 199 - visible},
        {SB_PAGEDOWN, 200 - visible}, // less than a page left: to the end
        {SB_TOP, 0},
        {SB_LINEUP, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        window->SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
        EXPECT_EQ(window->FirstRow(), s.first);
    }
}

// F1 queues its code for the run and asks the terminal's help topic; a left click warns when the setting says
// so; a right double-click asks for the verb stack when the debugger's stop is enabled.
TEST_F(DosWindowTest, HelpAndMouse) {
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    help_requests_clear();
    ui_press_key(VK_F1);
    EXPECT_EQ(QueuedKeys(), std::vector<int>{0x3B1F});
    std::vector<HelpRequest> asked = help_requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked[0].html);
    EXPECT_EQ(asked[0].file, "ostmenu.chm");
    EXPECT_EQ(asked[0].command, HH_HELP_CONTEXT);
    EXPECT_EQ(asked[0].context, 1006u);

    struct Case {
        const char* name;
        int setting; // "Left button click error", -1 unset
        size_t boxes;
    };
    const Case cases[] = {{"unset: on", -1, 1}, {"on", 1, 1}, {"off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting >= 0) SetWindowSetting("Left button click error", c.setting);
        beeping_.boxes.clear();
        ui_click(window->GetSafeHwnd(), 20, 20);
        ASSERT_EQ(beeping_.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(beeping_.boxes[0].text, CMessageFile().LoadText(51110));
        }
    }

    run_interrupt_state().breakRequest = 0;
    window->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(run_interrupt_state().breakRequest, 0);
    CUtilities().SetRegistryInt("Debugger", "Enable Stop", 1);
    window->SendMessage(WM_RBUTTONDBLCLK, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(run_interrupt_state().breakRequest, 1);
    run_interrupt_state().breakRequest = 0;
}

// Every shown cell's background pixel (its top-left corner, which no glyph covers) has the palette colour of
// the background the screen engine holds for it, and text cells show their foreground somewhere.
void ExpectDrawnAsTheScreen(CDOSWindow* window) {
    TerminalWindow* screen = TerminalGetState()->screen;
    HDC dc = ::GetDC(window->GetSafeHwnd());
    RECT client{};
    window->GetClientRect(&client);
    // Whole cells only: the last row and column may be cut by the client area's edge.
    int rows = std::min<int>(window->VisibleRows(), client.bottom / window->CellHeight());
    int columns = std::min<int>(window->VisibleColumns(), client.right / window->CellWidth());
    int mismatches = 0;
    for (int r = 0; r < rows && mismatches < 5; r++) {
        for (int c = 0; c < columns && mismatches < 5; c++) {
            int row = r + window->FirstRow(), column = c + window->FirstColumn();
            int ring = terminal_ring_index(screen, row, column);
            BYTE attribute = terminal_cell_attribute(screen, ring);
            COLORREF background = TerminalPalette[kTerminalColourMap[(attribute >> 4) & 7]];
            COLORREF foreground = TerminalPalette[kTerminalColourMap[attribute & 7]];
            int x = c * window->CellWidth(), y = r * window->CellHeight();
            COLORREF corner = ::GetPixel(dc, x, y);
            if (corner != background) {
                ADD_FAILURE() << "cell " << row << "," << column << ": background " << std::hex << corner
                              << " instead of " << background;
                mismatches++;
            }
            BYTE ch = terminal_cell_char(screen, ring);
            if (ch == ' ' || ch == 0 || foreground == background) continue;
            bool inked = false;
            for (int dy = 0; dy < window->CellHeight() && !inked; dy++)
                for (int dx = 0; dx < window->CellWidth() && !inked; dx++)
                    inked = ::GetPixel(dc, x + dx, y + dy) == foreground;
            if (!inked) {
                ADD_FAILURE() << "cell " << row << "," << column << " ('" << ch << "') shows no foreground";
                mismatches++;
            }
        }
    }
    ::ReleaseDC(window->GetSafeHwnd(), dc);
}

// Beside the last column the window shows its background, not what was on the screen there before.
TEST_F(DosWindowTest, TheRoomBesideTheCellsIsErasedToTheWindowColour) {
    SetWindowSetting("Window Columns", 40);
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    CRect client;
    window->GetClientRect(&client);
    const int beside = 40 * window->CellWidth() + 5;
    ASSERT_LT(beside, client.right);
    HDC dc = ::GetDC(window->GetSafeHwnd());
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FillRect(dc, &client, black); // what another window left there
    window->InvalidateRect(nullptr, TRUE);
    window->UpdateWindow();
    EXPECT_EQ(::GetPixel(dc, beside, 5), ::GetSysColor(COLOR_WINDOW));
    ::ReleaseDC(window->GetSafeHwnd(), dc);
}

TEST_F(DosWindowTest, DrawsTheScreensCellsInTheirColoursAndWindows) {
    // Fewer rows than the view holds: every row shows.
    SetWindowSetting("Window Rows", 40);
    SetWindowSetting("Start Foreground Color", 9); // outside the palette: taken as white
    CDOSWindow* window = OpenTerminal();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PaintColour(), TerminalPalette[7]);
    std::string text =
        "Plain text on the start colours\r\n\x1b[31;44mred on blue\x1b[32;40m green on black\r\n";
    for (int i = 0; i < 70; i++)
        text += "line " + std::to_string(i) + "\r\n";
    // Written near the top while the scrolled rows are not shown yet, then more rows scroll.
    text += "\x1b[4;1H\x1b[33;41mwritten near the top\x1b[40;1H\x1b[32;40mlast\r\n\r\n";
    TerminalWrite(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()));
    int row = 0, column = 0;
    TerminalGetCursor(&row, &column);
    // A framed window of the screen engine over the text, with text of its own in other colours.
    TerminalOpenWindow(kTerminalVerbWindowId, row - 12, 10, row - 4, 50, 2);
    terminal_set_foreground(3);
    terminal_set_background(5);
    TerminalClearScreen();
    std::string inside = "Inside the window\r\n\x1b[36mcyan";
    TerminalWrite(static_cast<int>(inside.size()), reinterpret_cast<const BYTE*>(inside.data()));
    desk_.pump();
    // The writing scrolled the screen; what the view shows is right by the time the program waits for a key.
    ui_when_idle([window] {
        SCOPED_TRACE("as the program waits for a key");
        ExpectDrawnAsTheScreen(window);
        ui_press_key('A');
    });
    EXPECT_EQ(TerminalWaitKey(), 'a');
    // Moving the view (it has nowhere to go) repaints it from the screen's cells.
    window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    desk_.pump();
    {
        SCOPED_TRACE("repainted after the view's scroll ended");
        ExpectDrawnAsTheScreen(window);
    }
    ui_screenshot((::testing::TempDir() + "terminal_window.png").c_str(), window->GetSafeHwnd());

    // A repaint of everything comes from the engine's cells, the same picture.
    TerminalCloseAllWindows(kTerminalVerbWindowId);
    window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    desk_.pump();
    SCOPED_TRACE("window closed, repainted");
    ExpectDrawnAsTheScreen(window);
}

} // namespace
