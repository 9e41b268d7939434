// Running verbs from the shell on a small vocab: the development environment hidden during a run and put back
// after it, the program ended with code 30 in run mode and in console mode (with the vocab's error when the
// vocab has no item of the name), the running title shown during a console run, and a program menu bar built
// from the menu table, chosen through the menus as a user would, and ended by its ending entry.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/exit_seam.h"
#include "platform/testing/driver.h"
#include "shell/app/app_pump.h"
#include "shell/app/startup.h"
#include "tests/forms/runtime/form_fixture.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

// What the note built-in does in these tests' verbs: the step of the test, given the note's text.
std::function<void(const std::string&)> g_step;
int run_step(ValueCell* text) {
    if (g_step) g_step(cell_text(text));
    return 0;
}

class RunVerbTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        services_.ProgramVocab(&vocab_);
        services_.InterpreterHost(&shell_interpreter_host());
        for (const char* name : {"PLAIN", "MENU"}) {
            VerbAssembler verb(name);
            note(verb, name);
            vocab_.Add(verb.Record());
        }
        trace().clear();
    }
    void TearDown() override {
        g_step = nullptr;
        services_.ProgramVocab(nullptr);
        ShellTest::TearDown();
    }

    // A frame as the development environment shows it.
    CMainFrame* MakeDevelopmentFrame() {
        CMainFrame* frame = MakeFrame();
        if (!frame) return nullptr;
        app_.RemoveAllMenus();
        app_.BuildMainMenu();
        app_.SetStatusText(IDLE_STATUS_TEXT);
        return frame;
    }

    // What the run looks like from inside it.
    std::string Inside() {
        CMainFrame* frame = app_.MainFrame();
        return "menus " + std::to_string(GetMenuItemCount(GetMenu(frame->m_hWnd))) + ", toolbars " +
               std::to_string(frame->m_wndToolBar.IsWindowVisible()) +
               std::to_string(frame->m_wndAlterBar.IsWindowVisible()) + ", status bar " +
               std::to_string(frame->m_wndStatusBar.IsWindowVisible()) + " \"" + app_.GetStatusText() +
               "\", running " + std::to_string(app_.m_bProgramRunning);
    }

    std::string Title() {
        char title[64] = {};
        GetWindowText(app_.m_pMainWnd->m_hWnd, title, sizeof title);
        return title;
    }

    MemoryVocab vocab_;
    ScopedBuiltinHandler step_{ROW_NOTE, builtin_handler<&run_step>};
};

// The program menu of the tests: two popups, items in position order, a separator, a grey item, a submenu
// with a checked item, an ending entry, and a row that names a slot beyond the forty.
std::vector<ProgramMenuRow> order_menu() {
    return {
        {"&File", 0, -1, PROGRAM_MENU_POPUP, 0, 1, 0, 0},
        {"&New", 0, 0, PROGRAM_MENU_ITEM, 0, 1, 0, 1001},
        {"&Open", 0, 1, PROGRAM_MENU_ITEM, 0, 1, 1, 1002},
        {"&Save", 0, 2, PROGRAM_MENU_ITEM, 0, 1, 0, 1003},
        {"separator", 0, 3, PROGRAM_MENU_SEPARATOR, 0, 0, 0, 0},
        {"E&xit", 0, 4, PROGRAM_MENU_ITEM, 0, 1, 0, 1004},
        {"&Edit", 1, -1, PROGRAM_MENU_POPUP, 0, 1, 0, 0},
        {"Cu&t", 1, 0, PROGRAM_MENU_ITEM, 0, 0, 0, 1005},
        {"&Colours", 1, 1, PROGRAM_MENU_SUBMENU, 2, 1, 0, 0},
        {"&Red", 2, 0, PROGRAM_MENU_ITEM, 0, 1, 1, 1006},
        {"&Far", 40, 0, PROGRAM_MENU_ITEM, 0, 1, 0, 1007},
        {"&Later", 3, -1, PROGRAM_MENU_POPUP, 0, 0, 0, 0},
    };
}

const char* const kOrderMenuDump = "\"&File\"\n"
                                   "  \"&New\" 1001\n"
                                   "  \"&Open\" 1002 checked\n"
                                   "  \"&Save\" 1003\n"
                                   "  -----\n"
                                   "  \"E&xit\" 1004\n"
                                   "\"&Edit\"\n"
                                   "  \"Cu&t\" 0 grayed\n"
                                   "  \"&Colours\"\n"
                                   "    \"&Red\" 1006 checked\n"
                                   "\"&Later\" grayed\n";

} // namespace

TEST_F(RunVerbTest, ARunHidesTheDevelopmentEnvironmentAndPutsItBack) {
    CMainFrame* frame = MakeDevelopmentFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* item;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {{"PLAIN", {}}, {"NOWHERE", {CMessageFile().LoadText(MESSAGE_NO_SUCH_ITEM)}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        boxes_.boxes.clear();
        std::vector<std::string> seen;
        g_step = [&](const std::string&) { seen.push_back(Inside()); };
        EXPECT_TRUE(app_.RunVerb(AnsiText(c.item)));
        if (c.boxes.empty()) {
            EXPECT_EQ(seen, std::vector<std::string>{"menus 0, toolbars 00, status bar 1 \"\", running 1"});
        }
        EXPECT_EQ(box_texts(), c.boxes);
        EXPECT_EQ(Inside(), "menus 8, toolbars 11, status bar 1 \"For Help, press F1\", running 0");
        EXPECT_EQ(Title(), "Ostrel 5");
        EXPECT_EQ(std::string(app_.m_strRunItem), c.item);
    }
}

TEST_F(RunVerbTest, RunModeEndsWithCode30AfterItsRun) {
    struct Case {
        const char* item;
        int startMode;
        int code; // the program's exit code: a normal end, or the vocab's error for a name it does not hold
    };
    for (const Case& c :
         {Case{"PLAIN", START_MODE_RUN, EXIT_RUN_ENDED}, Case{"NOWHERE", START_MODE_RUN, EXIT_VOCAB},
          Case{"NOWHERE", START_MODE_CONSOLE, EXIT_VOCAB}, Case{"PLAIN", START_MODE_CONSOLE, EXIT_RUN_ENDED},
          Case{"MENU", START_MODE_CONSOLE, EXIT_RUN_ENDED}}) {
        SCOPED_TRACE(std::string(c.item) + " in mode " + std::to_string(c.startMode));
        ASSERT_TRUE(OpenMessages());
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HWND hwnd = frame->m_hWnd;
        app_.RemoveAllMenus();
        app_.SetStatusText("");
        app_.m_bProgramRunning = 0;
        app_.m_nStartMode = c.startMode;
        // The terminal window: a plain child of the frame stands for it.
        CWnd terminal;
        app_.m_makeDosWindow = [&](CWnd* parent) {
            terminal.CreateEx(0, "Static", "terminal", WS_CHILD, 0, 0, 10, 10, parent->m_hWnd, nullptr);
            return &terminal;
        };
        app_.m_strRunningTitle = "Accounts 2026";
        std::vector<std::string> seen, titles;
        g_step = [&](const std::string& name) {
            seen.push_back(Inside() + (terminal.m_hWnd && terminal.IsWindowVisible() ? ", terminal" : ""));
            titles.push_back(Title());
            // A menu form leaves its menu bar up: mode 2 ends all the same.
            if (name == "MENU") interpreter_host().SetRunContinues();
        };
        const int code = run_guarded([&] {
            if (c.startMode == START_MODE_CONSOLE)
                app_.RunConsoleProgram(AnsiText(c.item));
            else
                app_.RunVerb(AnsiText(c.item));
            ADD_FAILURE() << "the program went on after its run";
            return 0;
        });
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(IsWindow(hwnd));
        if (std::string(c.item) != "NOWHERE") {
            const std::string terminalShown = c.startMode == START_MODE_CONSOLE ? ", terminal" : "";
            EXPECT_EQ(seen, std::vector<std::string>{"menus 0, toolbars 00, status bar 1 \"\", running " +
                                                     std::string(c.startMode == START_MODE_RUN ? "1" : "0") +
                                                     terminalShown});
            // A console run shows the running title; a run of mode 1 the development title until a menu
            // form puts up its own.
            EXPECT_EQ(titles, std::vector<std::string>{c.startMode == START_MODE_CONSOLE ? "Accounts 2026"
                                                                                         : "Ostrel 5"});
        }
        EXPECT_EQ(app_.m_pDosWindow != nullptr, c.startMode == START_MODE_CONSOLE);
        app_.m_pDosWindow = nullptr;
        app_.m_bDosCreated = 0;
        app_.m_bRunContinues = 0;
    }
}

TEST_F(RunVerbTest, AProgramMenuBarIsBuiltFromItsTableAndChosenThroughTheMenus) {
    CMainFrame* frame = MakeDevelopmentFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    // The stand-in of a menu form: it runs the chosen entry's verb, then fills the table (once) and has the
    // shell build the bar, which keeps the program alive after the run.
    std::vector<std::string> done;
    g_step = [&](const std::string&) {
        InterpreterHost& host = interpreter_host();
        if (host.ChosenMenuEntry() != -1) done.push_back("entry " + std::to_string(host.ChosenMenuEntry()));
        host.SetProgramMenu(order_menu(), {1004}, "Orders");
        host.BuildUserMenuBar();
        host.SetRunContinues();
        host.ClearChosenMenuEntry();
    };

    EXPECT_TRUE(app_.RunVerb(AnsiText("MENU")));
    EXPECT_EQ(ui_menu_tree(GetMenu(hwnd)), kOrderMenuDump);
    EXPECT_EQ(Title(), "Orders");
    EXPECT_EQ(app_.m_bProgramRunning, 1);
    // The row beyond the forty menus was left out, and said so.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_NE(boxes_.boxes[0].text.find("\"&Far\" names menu 40"), std::string::npos) << boxes_.boxes[0].text;

    // An entry that does not end the run: the menu form runs its verb and the same bar comes back.
    ASSERT_TRUE(ui_choose_menu(hwnd, "&File|&Save"));
    EXPECT_EQ(done, std::vector<std::string>{"entry 3"});
    EXPECT_EQ(ui_menu_tree(GetMenu(hwnd)), kOrderMenuDump);
    EXPECT_EQ(Title(), "Orders");
    // The grey item cannot be chosen; the submenu's item can.
    EXPECT_FALSE(ui_choose_menu(hwnd, "&Edit|Cu&t"));
    ASSERT_TRUE(ui_choose_menu(hwnd, "&Edit|&Colours|&Red"));
    EXPECT_EQ(done, (std::vector<std::string>{"entry 3", "entry 6"}));

    // The ending entry (after the menu form's termination verb) brings the development environment back.
    ASSERT_TRUE(ui_choose_menu(hwnd, "&File|E&xit"));
    EXPECT_EQ(done.size(), 2u);
    EXPECT_EQ(Inside(), "menus 8, toolbars 11, status bar 1 \"For Help, press F1\", running 0");
    EXPECT_EQ(Title(), "Ostrel 5");
    EXPECT_EQ(app_.m_bRunContinues, 0);
    EXPECT_EQ(app_.m_nChosenEntry, -1);
}

TEST_F(RunVerbTest, AnEndingEntryEndsTheProgramInRunMode) {
    ASSERT_TRUE(OpenMessages());
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    app_.m_nStartMode = START_MODE_RUN;
    g_step = [&](const std::string&) {
        InterpreterHost& host = interpreter_host();
        host.SetProgramMenu({{"&File", 0, -1, PROGRAM_MENU_POPUP, 0, 1, 0, 0},
                             {"E&xit", 0, 0, PROGRAM_MENU_ITEM, 0, 1, 0, 1001}},
                            {1001}, "Orders");
        host.BuildUserMenuBar();
        host.SetRunContinues();
    };
    // The run leaves its bar up: the program waits for its commands.
    EXPECT_TRUE(app_.RunVerb(AnsiText("MENU")));
    ASSERT_TRUE(IsWindow(hwnd));
    const int code = run_guarded([&] {
        app_.OnUserMenuCommand(1001);
        ADD_FAILURE() << "the program went on after its ending entry";
        return 0;
    });
    EXPECT_EQ(code, EXIT_RUN_ENDED);
    EXPECT_FALSE(IsWindow(hwnd));
}

// The ending entry runs the menu form's termination verb, finding the form by the run's name as the settings
// gave it (the window code page) in the vocab (OEM), as the run itself found it.
TEST_F(RunVerbTest, AnEndingEntryRunsTheMenuFormsTerminationVerb) {
    CMainFrame* frame = MakeDevelopmentFrame();
    ASSERT_NE(frame, nullptr);
    VerbAssembler closing("CLOSING");
    note(closing, "closing");
    const DWORD closingKey = vocab_.Add(closing.Record());
    for (const char* oemName : {"ORDERS", "M\x9aLLER"}) {
        const std::string name = oem_to_ansi(oemName);
        SCOPED_TRACE(name);
        FormItem form(oemName);
        form.Set(FORM_STYLE_PROPERTY, FORM_STYLE_MENU);
        form.form()->terminationEvent.verb = closingKey;
        vocab_.Add(form.Record());
        std::vector<std::string> notes;
        g_step = [&](const std::string& text) { notes.push_back(text); };
        // The state a menu form's run leaves behind.
        app_.m_strRunItem = name.c_str();
        app_.m_endingCommands = {1001};
        app_.m_bRunContinues = 1;
        app_.m_bProgramRunning = 1;
        app_.OnUserMenuCommand(1001);
        EXPECT_EQ(notes, std::vector<std::string>{"closing"});
        EXPECT_EQ(app_.m_bRunContinues, 0);
        EXPECT_EQ(app_.m_bProgramRunning, 0);
    }
}

TEST_F(RunVerbTest, ExitIsRefusedInsideARunAndTakenUnderAProgramMenuBar) {
    ASSERT_TRUE(OpenMessages());
    CMainFrame* frame = MakeDevelopmentFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    // Inside the run the Exit command (served by the pump, as from a window of the program) is refused; the
    // run then leaves a program menu bar up.
    g_step = [&](const std::string&) {
        SendMessage(hwnd, WM_COMMAND, ID_APP_EXIT_COMMAND, 0);
        EXPECT_TRUE(IsWindow(hwnd));
        InterpreterHost& host = interpreter_host();
        host.SetProgramMenu({{"&File", 0, -1, PROGRAM_MENU_POPUP, 0, 1, 0, 0}}, {}, "Orders");
        host.BuildUserMenuBar();
        host.SetRunContinues();
    };
    EXPECT_TRUE(app_.RunVerb(AnsiText("MENU")));
    EXPECT_EQ(box_texts(), std::vector<std::string>{CLOSE_DURING_RUN_TEXT});
    // Waiting under its menu bar, the program has no verb on the stack: Exit closes it.
    SendMessage(hwnd, WM_COMMAND, ID_APP_EXIT_COMMAND, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}
