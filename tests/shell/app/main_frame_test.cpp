// The main frame on the headless desktop: its bars and title, its placement kept in the registry, the guards
// of the system menu's Close, F1, the shutdown's order, and a close that comes while a verb runs.
#include <functional>
#include <string>
#include <vector>

#include "core/base/exit_program.h"
#include "core/util/utilities.h"
#include "platform/base/exit_seam.h"
#include "platform/window/input.h"
#include "shell/app/app_pump.h"
#include "shell/app/startup.h"
#include "shell/app/system_host.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/shell/app/shell_fixture.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/test_paths.h"

namespace {

constexpr UINT SC_CLOSE_COMMAND = 0xF060;

std::string stored_placement() {
    return CUtilities().GetRegistryString("Initialization", "Window Position", "");
}

std::string window_text(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

} // namespace

using MainFrameTest = ShellTest;

TEST_F(MainFrameTest, ShowsTheTitleBothToolbarsAndTheStatusBar) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(window_text(frame->m_hWnd), "Ostrel 5");
    EXPECT_TRUE(frame->IsZoomed()) << "no stored placement: the frame opens maximised";

    const UINT main_buttons[] = {32769, 0, 32775, 0, 32768, 32781, 32783, 32782, 0, 32771};
    ASSERT_EQ(frame->m_wndToolBar.GetDlgCtrlID(), 59392);
    ASSERT_EQ(frame->m_wndToolBar.GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame->m_wndToolBar.GetItemID(i), main_buttons[i]);
    }
    EXPECT_TRUE(frame->m_wndToolBar.GetBarStyle() & CBRS_TOOLTIPS);

    const UINT alter_buttons[] = {32784, 32796, 32790, 470,   32827, 0,     32793,
                                  491,   32828, 0,     32794, 0,     32779, 0};
    CAlterToolBar& alter = frame->m_wndAlterBar;
    EXPECT_EQ(alter.GetDlgCtrlID(), 469);
    EXPECT_EQ(window_text(alter.m_hWnd), "Alter");
    ASSERT_EQ(alter.GetCount(), 14);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alter.GetItemID(i), alter_buttons[i]);
    }
    EXPECT_EQ(alter.GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY), CBRS_TOOLTIPS | CBRS_FLYBY);
    EXPECT_EQ(GetParent(alter.m_recentItems.m_hWnd), alter.m_hWnd);
    EXPECT_TRUE(alter.m_recentForms.IsWindowVisible());

    CStatusBar& status = frame->m_wndStatusBar;
    EXPECT_EQ(status.GetDlgCtrlID(), 59393);
    ASSERT_EQ(status.GetCount(), 4);
    const UINT panes[] = {0, 59137, 59138, 59139};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status.GetItemID(i), panes[i]);
    }
    EXPECT_EQ(std::string(status.GetPaneText(0)), "For Help, press F1");

    // The bars lie along the top and the bottom of the frame's client area.
    CRect client, bar, foot;
    frame->GetClientRect(&client);
    frame->m_wndToolBar.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    status.GetWindowRect(&foot);
    frame->ScreenToClient(&foot);
    EXPECT_EQ(bar.top, client.top);
    EXPECT_EQ(foot.bottom, client.bottom);
}

TEST(WindowPlacementText, ReadsTenNumbersAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {"2,3,-1,-1,-8,-8,10,20,610,420", true},
        {"0,1,0,0,0,0,0,0,0,0", true},
        {"", false},
        {"0,1,-1,-1,-1,-1,10,20,610", false},             // nine numbers
        {"0,1,-1,-1,-1,-1,10,20,610,", false},            // the tenth missing
        {"0,1,-1,-1,-1,-1,10,x,610,420", false},          // not a number
        {"-1,1,-1,-1,-1,-1,10,20,610,420", false},        // flags are unsigned
        {"0,1,-1,-1,-1,-1,10,20,99999999999,420", false}, // beyond 32 bits
        {"0;1;-1;-1;-1;-1;10;20;610;420", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WINDOWPLACEMENT wp{};
        EXPECT_EQ(placement_from_text(c.text, &wp), c.read);
        if (c.read) {
            EXPECT_EQ(placement_text(wp), c.text);
        }
    }
    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(placement_from_text("2,3,-1,-1,-8,-8,10,20,610,420", &wp));
    EXPECT_EQ(wp.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(wp.rcNormalPosition.right, 610);
    EXPECT_EQ(wp.ptMaxPosition.x, -8);
}

TEST_F(MainFrameTest, PlacementRoundTripsThroughTheRegistry) {
    struct Case {
        const char* name;
        int show;           // how the window is when it closes
        const char* stored; // what closing stores
        bool opens_zoomed;  // how the next start shows it
        bool normal_kept;   // the next start's normal rectangle is the stored one
    };
    const Case cases[] = {
        {"normal", SW_SHOWNORMAL, "0,1,-1,-1,-1,-1,10,20,610,420", false, true},
        {"maximised", SW_SHOWMAXIMIZED, "2,3,-1,-1,-1,-1,10,20,610,420", true, true},
        {"minimised", SW_SHOWMINIMIZED, "0,2,-1,-1,-1,-1,10,20,610,420", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = MakeFrame(SW_SHOWNORMAL);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(10, 20, 600, 400);
        frame->ShowWindow(c.show);
        frame->SendMessage(WM_CLOSE);
        EXPECT_EQ(app_.MainFrame(), nullptr) << "the close destroyed the frame";
        EXPECT_EQ(stored_placement(), c.stored);

        ASSERT_TRUE(OpenMessages());
        frame = MakeFrame(SW_SHOWMAXIMIZED);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(bool(frame->IsZoomed()), c.opens_zoomed);
        EXPECT_FALSE(frame->IsIconic());
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        ASSERT_TRUE(frame->GetWindowPlacement(&wp));
        bool kept = CRect(wp.rcNormalPosition) == CRect(10, 20, 610, 420);
        EXPECT_EQ(kept, c.normal_kept);
        frame->DestroyWindow();
        desk_.pump();
    }
}

TEST_F(MainFrameTest, AnUnreadablePlacementOpensMaximised) {
    CUtilities().SetRegistryString("Initialization", "Window Position", "0,1,10,20");
    CMainFrame* frame = MakeFrame(SW_SHOWMAXIMIZED);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(MainFrameTest, SystemMenuCloseIsGuarded) {
    struct Case {
        const char* name;
        int disabled;       // "Flag Disable Sys Menu Exit"
        BYTE editor_active; // the text-mode editor runs
        bool by_keys;       // Alt+F4 instead of the system command
        const char* box;    // the warning shown, or null when the frame closes
    };
    const std::string disabled_text = CMessageFile().LoadText(51014);
    const std::string editor_text = CMessageFile().LoadText(51015);
    const Case cases[] = {
        {"disabled, system menu", 1, 0, false, disabled_text.c_str()},
        {"disabled, Alt+F4", 1, 0, true, disabled_text.c_str()},
        {"disabled while editing", 1, 1, false, disabled_text.c_str()},
        {"editor active", 0, 1, false, editor_text.c_str()},
        {"editor active, Alt+F4", 0, 1, true, editor_text.c_str()},
        {"free to close", 0, 0, false, nullptr},
        {"free to close, Alt+F4", 0, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenMessages());
        CUtilities().SetRegistryInt("Initialization", "Flag Disable Sys Menu Exit", c.disabled);
        app_.m_bEditorActive = c.editor_active;
        boxes_.boxes.clear();
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HWND hwnd = frame->m_hWnd;
        if (c.by_keys) {
            SetActiveWindow(hwnd);
            SetFocus(hwnd);
            input_vk(VK_MENU, true);
            input_vk(VK_F4, true);
            input_vk(VK_F4, false);
            input_vk(VK_MENU, false);
            desk_.pump();
        } else {
            frame->SendMessage(WM_SYSCOMMAND, SC_CLOSE_COMMAND);
        }
        if (c.box) {
            EXPECT_EQ(box_texts(), std::vector<std::string>{c.box});
            EXPECT_EQ(boxes_.boxes.at(0).title, CMessageFile().LoadText(51202));
            ASSERT_TRUE(IsWindow(hwnd));
            frame->DestroyWindow();
        } else {
            EXPECT_TRUE(boxes_.boxes.empty());
            EXPECT_FALSE(IsWindow(hwnd));
        }
        desk_.pump();
        app_.m_bEditorActive = 0;
    }
}

TEST_F(MainFrameTest, F1GoesToTheApplicationsHelpCommand) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    // A running program's pending help context is taken by the application's help command.
    app_.m_bProgramRunning = 1;
    app_.m_strHelpFileName = "OSTAPPL";
    const std::pair<const char*, HWND> focus[] = {
        {"the frame (which hands the focus to its MDI client)", frame->m_hWnd},
        {"the recent-items box", GetWindow(frame->m_wndAlterBar.m_recentItems.m_hWnd, GW_CHILD)},
    };
    for (const auto& [name, hwnd] : focus) {
        SCOPED_TRACE(name);
        app_.m_nHelpContext = 77;
        SetActiveWindow(frame->m_hWnd);
        SetFocus(hwnd);
        DialogDesktop::queue_key(VK_F1);
        PumpThroughApp();
        EXPECT_EQ(app_.m_nHelpContext, 0u);
    }
    app_.m_bProgramRunning = 0;
}

TEST_F(MainFrameTest, ShiftF1EntersContextHelpUntilEsc) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    SetActiveWindow(frame->m_hWnd);
    SetFocus(frame->m_hWnd);
    bool in_help = false;
    desk_.script([&] {
        in_help = frame->InHelpMode();
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    DialogDesktop::queue_key(VK_F1, true);
    PumpThroughApp();
    EXPECT_TRUE(in_help);
    EXPECT_FALSE(frame->InHelpMode());
}

namespace {

// A modeless window of the shell that says when it is cancelled and deleted.
class LoggedDialog : public CDialog {
public:
    LoggedDialog(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    ~LoggedDialog() override { log_->push_back(name_ + " deleted"); }
    void OnCancel() override {
        log_->push_back(name_ + " cancelled" + (CMessageFile::IsOpen() ? " (messages open)" : ""));
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// A verb that never ends by itself, the program's vocab for the shell's interpreter: a comment and a jump
// back to it (every 50th jump serves the messages). Returns the verb's key.
DWORD endless_verb_in(MemoryVocab& vocab, ScopedServices& services) {
    services.ProgramVocab(&vocab).InterpreterHost(&shell_interpreter_host());
    VerbAssembler loop("LOOP");
    loop.Statement(KindComment, 0);
    loop.Jump(0);
    return vocab.Add(loop.Record());
}

} // namespace

TEST_F(MainFrameTest, ShutDownReleasesInOrder) {
    struct Case {
        int code;
        bool box;
    };
    const Case cases[] = {{0, false}, {30, false}, {21, true}, {14, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(OpenMessages());
        const std::string closing = CMessageFile().ExitCodeText(c.code);
        ASSERT_FALSE(closing.empty());
        dir_.write("ostrel.log", "");
        g_app_settings.settingsPath = dir_ / "absent.des";
        ASSERT_EQ(settings_load_runtime(), 1);
        ASSERT_NE(g_runtime_config.record_buffer, nullptr);

        std::vector<std::string> log;
        boxes_.boxes.clear();
        boxes_.on_box = [&](const ShownBoxes::Box& b) {
            log.push_back("box " + b.text + (CMessageFile::IsOpen() ? " (messages open)" : "") +
                          (read_file(log_path()).find(closing) != std::string::npos ? " (logged)" : ""));
        };
        CMainFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        HWND hwnd = frame->m_hWnd;
        auto* list = new LoggedDialog("list", &log);
        auto* graph = new LoggedDialog("graphical editor", &log);
        auto* form = new LoggedDialog("form editor", &log);
        for (LoggedDialog* d : {list, graph, form})
            ASSERT_TRUE(d->Create(251, nullptr));
        app_.m_pListWnd = list;
        app_.m_bListOpen = 1;
        app_.m_pGraphEditor = graph;
        app_.m_bGraphEditorOpen = 1;
        app_.m_pFormEditor = form;
        app_.m_bFormEditorOpen = 0; // made but closed: destroyed without its cancel
        app_.m_nExitCode = c.code;

        frame->OnClose();

        std::vector<std::string> expected;
        if (c.box) expected.push_back("box " + closing + " (messages open) (logged)");
        // The editors go while the message file is open (the graphical editor's cancel may ask to save).
        expected.insert(expected.end(), {"graphical editor cancelled (messages open)",
                                         "graphical editor deleted", "form editor deleted", "list deleted"});
        EXPECT_EQ(log, expected);
        EXPECT_NE(read_file(log_path()).find(closing), std::string::npos);
        EXPECT_FALSE(CMessageFile::IsOpen());
        EXPECT_EQ(g_runtime_config.record_buffer, nullptr);
        EXPECT_EQ(app_.m_pListWnd, nullptr);
        EXPECT_EQ(app_.m_pGraphEditor, nullptr);
        EXPECT_EQ(app_.m_pFormEditor, nullptr);
        EXPECT_EQ(app_.m_pszRegistryKey, nullptr) << "nothing more is written under the program's key";
        EXPECT_FALSE(IsWindow(hwnd));
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
        EXPECT_EQ(m.wParam, 0u);
        boxes_.on_box = nullptr;
        app_.m_nExitCode = 0;
    }
}

TEST_F(MainFrameTest, ACloseWhileAVerbRunsIsRefusedUntilTheRunEnds) {
    MemoryVocab vocab;
    DWORD key = endless_verb_in(vocab, services_);

    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    // The system menu's Close and a plain close message both arrive while the verb runs; the user, told to
    // end the run first, presses Ctrl+Break twice.
    frame->PostMessage(WM_SYSCOMMAND, SC_CLOSE_COMMAND);
    frame->PostMessage(WM_CLOSE);
    int refused = 0;
    boxes_.on_box = [&](const ShownBoxes::Box& b) {
        EXPECT_EQ(b.text, CLOSE_DURING_RUN_TEXT);
        EXPECT_TRUE(IsWindow(hwnd));
        EXPECT_FALSE(interpreter_state().frames.empty()) << "the run is still on the stack";
        if (++refused == 2) InterruptCounter = 2;
    };
    CVerbInterpreter in;
    CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
    in.InitFrameStack(starter.get());
    EXPECT_EQ(in.Run(&vocab), RUN_INTERRUPTED);
    in.Reset();
    EXPECT_EQ(refused, 2);
    ASSERT_TRUE(IsWindow(hwnd));

    // With the run over the same close goes through.
    boxes_.on_box = nullptr;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd));
    services_.ProgramVocab(nullptr);
}

TEST_F(MainFrameTest, ThePumpPassesAQuitOnAndEndsTheRun) {
    MemoryVocab vocab;
    DWORD key = endless_verb_in(vocab, services_);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);

    // The quit that the pump takes inside the run ends the run as an end-run statement would (nobody
    // interrupted it) and reaches the loop outside afterwards.
    PostQuitMessage(7);
    CVerbInterpreter in;
    CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
    in.InitFrameStack(starter.get());
    EXPECT_EQ(in.Run(&vocab), RUN_ENDED);
    in.Reset();
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(IsWindow(frame->m_hWnd)) << "a quit does not close the frame";
    services_.ProgramVocab(nullptr);
}

namespace {

int g_exit_calls = 0;
// A built-in that ends the program with exit code 14, as the record engine does on a damaged file.
int exit_in_run(ValueCell*) {
    ++g_exit_calls;
    ExitProgramWithCode(14);
}

} // namespace

TEST_F(MainFrameTest, TheExitHelperInsideARunShutsDownAndNothingOfTheRunGoesOn) {
    g_app_settings.programDir = test_data_dir();
    ASSERT_TRUE(CStandardLookup().OpenStandardsFile());
    // The program's message service, system host and exit, with the fixture's boxes.
    MessageFileBoxes boxes(boxes_);
    services_.MessageBoxes(&boxes).SystemHost(&shell_system_host()).ExitProgram(exit_through_startup);
    ScopedBuiltinHandler exits{ROW_NOTE, builtin_handler<&exit_in_run>};
    MemoryVocab vocab;
    services_.ProgramVocab(&vocab);
    VerbAssembler verb("ENDS");
    note(verb, "first");
    note(verb, "never");
    DWORD key = vocab.Add(verb.Record());
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    const std::string closing = CMessageFile().ExitCodeText(14);

    g_exit_calls = 0;
    int code = run_guarded([&] {
        CVerbInterpreter in;
        CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
        in.InitFrameStack(starter.get());
        in.Run(&vocab);
        ADD_FAILURE() << "the run went on after the exit";
        return 0;
    });
    EXPECT_EQ(code, 14);
    EXPECT_EQ(g_exit_calls, 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{closing});
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(interpreter_state().frames.empty());
    services_.ExitProgram(nullptr).ProgramVocab(nullptr).MessageBoxes(&boxes_);
    CStandardLookup::CloseStandardsFile();
}

// While the Alter bar is dragged its buttons and boxes stay drawn where it is; only the drag's outline moves
// with the mouse until the bar is dropped. So docked, taken by a separator, and floating, taken by its small
// frame's caption.
TEST_F(MainFrameTest, TheAlterBarKeepsItsButtonsWhileItIsDragged) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    CAlterToolBar& bar = frame->m_wndAlterBar;
    ASSERT_TRUE(bar.IsWindowVisible());
    ui_pump();
    // Presses at `from`, moves to `to`, and there, while the drag goes on, compares the bar's pixels with
    // those before the press; then lets go.
    auto drag_keeps_the_bar = [&](CPoint from, CPoint to) {
        CRect r;
        bar.GetWindowRect(&r);
        auto pixels = [&] {
            std::vector<COLORREF> px;
            HDC dc = GetDC(nullptr);
            for (int y = r.top + 1; y < r.bottom - 1; ++y)
                for (int x = r.left + 1; x < r.right - 1; ++x)
                    px.push_back(GetPixel(dc, x, y));
            ReleaseDC(nullptr, dc);
            return px;
        };
        const std::vector<COLORREF> before = pixels();
        std::vector<COLORREF> during;
        bool dragging = false;
        ui_when_idle([&] {
            dragging = GetCapture() == bar.m_hWnd;
            during = pixels();
            input_mouse_button(MouseButton::Left, false, to.x, to.y);
        });
        input_mouse_move(from.x, from.y);
        input_mouse_button(MouseButton::Left, true, from.x, from.y);
        input_mouse_move(to.x, to.y);
        ui_pump();
        EXPECT_TRUE(dragging);
        EXPECT_TRUE(during == before) << "the bar's picture changed while it was dragged";
    };
    CRect r, separator;
    bar.GetWindowRect(&r);
    bar.GetItemRect(5, &separator);
    ASSERT_EQ(bar.GetItemID(5), 0u);
    const CPoint grip(r.left + separator.CenterPoint().x, r.top + separator.CenterPoint().y);
    {
        SCOPED_TRACE("docked");
        drag_keeps_the_bar(grip, grip + CPoint(200, 300));
        EXPECT_TRUE(bar.IsFloating());
    }
    {
        SCOPED_TRACE("floating");
        CRect small;
        bar.GetParent()->GetParent()->GetWindowRect(&small);
        const CPoint caption(small.left + 10, small.top + 5);
        drag_keeps_the_bar(caption, caption + CPoint(-150, 100));
        EXPECT_TRUE(bar.IsFloating());
    }
}
