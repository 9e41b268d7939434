/*
 * Drives the framework's context help mode through simulated keys, mouse input and menu choices,
 * and checks which help topic is asked for. HelpProgram builds an application and a main frame
 * from the text resources. The tests enter help mode by its command, let the user action end it,
 * then compare the recorded help requests with the commands the frame logged. The help request
 * list and g_log outlive a single action, so they have to be cleared before an action is judged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"
#include "tests/platform/framework/test_bars.h"

namespace {

// The menu, the accelerator table and the title string share id 2, which HelpProgram passes to
// LoadFrame and which comes back in the expected context HID_BASE_RESOURCE + 2. The Help item and
// Shift+F1 send the same command, so both tests enter help mode by one route.
const char* kResources = R"(
menu 2
    popup "&File"
        item "&Run\tCtrl+R" 100
    end
    popup "&Help"
        item "&Context Help\tShift+F1" 57669
    end
end
accelerators 2
    "R" 100 virtkey control
    VK_F1 57669 virtkey shift
end
strings
    2 "Help test"
end
)";

// Written by the frame's command handlers. An empty log after an action proves that help mode took
// the command instead of running it.
std::vector<std::string> g_log;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("HelpTest") {}
};

class HelpFrame : public CFrameWnd {
public:
    void OnRun() { g_log.push_back("run 100"); }
    void OnOther() { g_log.push_back("run 101"); }
    void OnDefaultHelp() { g_log.push_back("default help"); }
    DECLARE_MESSAGE_MAP()
};

// Command 101 has no menu item or accelerator here; the toolbar button sends it. ID_DEFAULT_HELP
// is mapped to a logging handler so that the fallback for a window without a help context can be
// seen.
BEGIN_MESSAGE_MAP(HelpFrame, CFrameWnd)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
ON_COMMAND(100, OnRun)
ON_COMMAND(101, OnOther)
ON_COMMAND(ID_DEFAULT_HELP, OnDefaultHelp)
END_MESSAGE_MAP()

void queue_click(POINT screen, MouseButton button = MouseButton::Left) {
    // The move goes first so that the pointer is already over the target when the button goes
    // down.
    input_mouse_move(screen.x, screen.y);
    input_mouse_button(button, true, screen.x, screen.y);
    input_mouse_button(button, false, screen.x, screen.y);
}

// The modifier is held around the whole key press: 'R' with VK_CONTROL gives control down, R down,
// R up, control up. A modifier of 0 sends the key alone.
void queue_key(UINT vk, UINT modifier = 0) {
    if (modifier) input_vk(modifier, true);
    input_vk(vk, true);
    input_vk(vk, false);
    if (modifier) input_vk(modifier, false);
}

// The rectangle is in the client coordinates of hwnd, while the mouse input takes screen
// coordinates, hence the conversion.
POINT centre_of(HWND hwnd, RECT r) {
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(hwnd, &p);
    return p;
}

// The help contexts asked for since the last clear.
std::vector<ULONG_PTR> contexts_asked() {
    std::vector<ULONG_PTR> asked;
    // Each request is also checked for its command and file. The K5.HLP expected here pairs with
    // the K5.EXE path that HelpProgram gives the application. A failed EXPECT does not stop the
    // loop, so the contexts are still returned for comparison.
    for (const HelpRequest& r : help_requests()) {
        EXPECT_EQ(r.command, static_cast<UINT>(HELP_CONTEXT));
        EXPECT_EQ(r.file, "/opt/ostrel/K5.HLP");
        asked.push_back(r.context);
    }
    return asked;
}

// The main frame of a program with a help file.
struct HelpProgram {
    // The application is declared before the frame because members are initialised in that order,
    // so it exists when the frame is made.
    TestApp app;
    HelpFrame* frame = new HelpFrame;
    HelpProgram() {
        app.SetCurrentHandles("/opt/ostrel/K5.EXE", "");
        EXPECT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 600, 400);
        // Drops whatever was recorded during start-up, so that a test sees only its own actions.
        help_requests_clear();
        g_log.clear();
    }
    ~HelpProgram() {
        // Cleared first, so that the application no longer points at the frame while its window is
        // being destroyed.
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
    }
};

} // namespace

// Each case presses Shift+F1, performs one action and pumps, then checks that help mode has ended
// with the expected requests and log. A following Ctrl+R must run command 100, which shows that
// input is no longer intercepted.
TEST(ContextHelp, ShiftF1ThenAClickOrAKeyAsksForTheHelpOfWhatItHit) {
    DialogDesktop desk;
    desk.resources(kResources);
    HelpProgram program;
    CWinApp& app = program.app;
    HelpFrame* frame = program.frame;
    ButtonBar bar;
    ASSERT_TRUE(bar.Make(frame, AFX_IDW_TOOLBAR));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    HWND pane =
        CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    // The pane is created 1 by 1 and gets its real size from this layout, so its rectangle must be
    // read afterwards.
    frame->RecalcLayout();
    // A window of the program that no framework object answers for.
    HWND stray = CreateWindowEx(0, "EDIT", "stray", WS_POPUP | WS_VISIBLE, 700, 500, 100, 50, nullptr,
                                nullptr, nullptr, nullptr);
    RECT pane_rect, stray_rect, frame_rect;
    GetClientRect(pane, &pane_rect);
    GetClientRect(stray, &stray_rect);
    GetWindowRect(frame->m_hWnd, &frame_rect);
    // Aims at the middle of the caption's height: below the sizing border, then half a caption
    // down. With a border of 4 and a caption of 18 that would be 13 below the frame's top.
    const POINT caption{frame_rect.left + 150,
                        frame_rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};

    struct Case {
        const char* name;
        std::function<void()> act; // what the user does in help mode
        std::vector<ULONG_PTR> contexts;
        std::vector<std::string> log;
    };
    // An expected context is a base for the kind of target plus its own number: 2 for the frame's
    // resource, 101 for the button's command, HTCAPTION for the caption. Where both lists are
    // empty, the action must leave help mode without asking for anything.
    const Case cases[] = {
        {"a click on the pane: the frame's resource",
         [&] { queue_click(centre_of(pane, pane_rect)); },
         {HID_BASE_RESOURCE + 2},
         {}},
        {"a click on a toolbar button: its command, which does not run",
         [&] { queue_click(centre_of(bar.m_hWnd, bar.ItemRect(2))); },
         {HID_BASE_COMMAND + 101},
         {}},
        {"a click on the caption: that part of the frame",
         [&] { queue_click(caption); },
         {HID_BASE_NCAREAS + HTCAPTION},
         {}},
        {"an accelerator: its command's help, not the command",
         [] { queue_key('R', VK_CONTROL); },
         {HID_BASE_COMMAND + 100},
         {}},
        {"another key: the help of the window with the focus",
         [] { queue_key('A'); },
         {HID_BASE_RESOURCE + 2},
         {}},
        {"a click on a window nobody answers for: the default help",
         [&] { queue_click(centre_of(stray, stray_rect)); },
         {},
         {"default help"}},
        {"Esc: no help", [] { queue_key(VK_ESCAPE); }, {}, {}},
        {"the right button: no help",
         [&] { queue_click(centre_of(pane, pane_rect), MouseButton::Right); },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help_requests_clear();
        g_log.clear();
        // The case with a plain key depends on the focus, since its help is that of the focused
        // window. A click in an earlier case may have moved it.
        SetFocus(pane);
        queue_key(VK_F1, VK_SHIFT);
        c.act();
        pump_through(app);
        EXPECT_FALSE(frame->InHelpMode());
        EXPECT_EQ(contexts_asked(), c.contexts);
        EXPECT_EQ(g_log, c.log);
        // Help mode is over: the keys and buttons work as before.
        g_log.clear();
        SetFocus(pane);
        DialogDesktop::queue_ctrl_key('R');
        pump_through(app);
        EXPECT_EQ(g_log, std::vector<std::string>{"run 100"});
    }
    DestroyWindow(stray);
}

TEST(ContextHelp, TheCursorAndTheStatusBarShowHelpModeAndTheMenusStillChooseACommandsHelp) {
    DialogDesktop desk;
    desk.resources(kResources);
    HelpProgram program;
    HelpFrame* frame = program.frame;
    CStatusBar status;
    const UINT panes[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.Create(frame) && status.SetIndicators(panes, 1));
    frame->RecalcLayout();
    // Sets the idle text first, so that there is a known message, "Ready", to come back when help
    // mode ends.
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);

    // Chosen from the Help menu; in help mode the mouse shows the help cursor, and File|Run from the menu bar
    // asks for the help of command 100 instead of running it.
    HCURSOR seen = nullptr;
    CString prompt;
    bool entered = false;
    ASSERT_TRUE(ui_choose_menu_later(frame->m_hWnd, "&Help|&Context Help", [&](bool ok) { entered = ok; }));
    // The steps are chained because each needs the one before to be fully handled: help mode must
    // be on before the mouse moves, and the move must be processed before the cursor and prompt
    // are read. All of it runs inside ui_pump below.
    ui_when_idle([&] {
        RECT r;
        GetClientRect(frame->m_hWnd, &r);
        POINT p = centre_of(frame->m_hWnd, r);
        input_mouse_move(p.x, p.y);
        ui_when_idle([&] {
            seen = GetCursor();
            prompt = status.GetPaneText(0);
            // This choice ends help mode, so the cursor and the prompt have to be captured before
            // it.
            ui_choose_menu_later(frame->m_hWnd, "&File|&Run", [](bool) {});
        });
    });
    ui_pump();
    EXPECT_TRUE(entered);
    EXPECT_EQ(seen, LoadCursor(nullptr, IDC_HELP));
    // The status bar says what help mode wants, and what it said before once help mode is over.
    EXPECT_EQ(prompt, CString("Click what you want help on (Esc leaves help)"));
    EXPECT_EQ(status.GetPaneText(0), CString("Ready"));
    EXPECT_FALSE(frame->InHelpMode());
    EXPECT_EQ(contexts_asked(), std::vector<ULONG_PTR>{HID_BASE_COMMAND + 100});
    EXPECT_TRUE(g_log.empty());
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_HELP));
}
