/*
 * Drives frame windows, MDI children and control bars with window messages on a test desktop, and
 * checks command routing, menu updating, layout, titles and closing. Each test sets up the desktop
 * and its resources first, then the application object, then a frame made with new whose address
 * it stores in m_pMainWnd. Handlers and destructors of the test classes write to one shared log,
 * so comparing it shows who acted and in what order. The log outlives a test, so it is cleared
 * before the steps whose entries are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

// Frame 2: commands 100 (the application's), 101 (the frame's), 102 (both), 103 (nobody's), 104 (checked by
// the frame's update handler) and 300 (an MDI child's); the view and window commands of the framework.
const char* kResources = R"(
menu 2
    popup "&File"
        item "&Run\tCtrl+R" 100
        item "&Frame" 101
        item "&Both" 102
        item "&Nobody" 103
        item "&Checked" 104
        item "C&hild" 300
    end
    popup "&View"
        item "&Toolbar" 59392
        item "&Status Bar" 59393
    end
    popup "&Window"
        item "&Cascade" 57650
        item "Tile &Horizontally" 57651
    end
end
accelerators 2
    "R" 100 virtkey control
    "H" 300 virtkey control
end
strings
    2 "Main title\nDocument\nDoc"
end
)";

// Compared as a whole vector, so an unexpected extra handler call fails a test just as a missing
// one does.
std::vector<std::string> g_log;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("FrameTest") {}
    // The answer SaveAllModified gives; FALSE makes a WM_CLOSE leave the main frame open.
    BOOL may_end = TRUE;
    void OnRun() { g_log.push_back("app 100"); }
    void OnBoth() { g_log.push_back("app 102"); }
    BOOL SaveAllModified() override {
        g_log.push_back("app asked");
        return may_end;
    }
    // Logs without calling the base class, so the entry only marks the point in the closing
    // sequence.
    void CloseAllDocuments(BOOL) override { g_log.push_back("app closes"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(100, OnRun)
ON_COMMAND(102, OnBoth)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
public:
    // The tests never delete a frame themselves, so this entry proves that destroying the window
    // also deleted its object.
    ~TestFrame() override { g_log.push_back("frame deleted"); }
    void OnFrame() { g_log.push_back("frame 101"); }
    void OnBoth() { g_log.push_back("frame 102"); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
    // Does nothing when chosen, but gives 104 a command handler, unlike 103, which is expected to
    // be greyed for want of one.
    void OnChecked() {}
    DECLARE_MESSAGE_MAP()
};

// OnHelpFinder is inherited: the class declares no such handler, and the map entry alone connects
// the help command to it.
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(101, OnFrame)
ON_COMMAND(102, OnBoth)
ON_COMMAND(104, OnChecked)
ON_UPDATE_COMMAND_UI(104, OnUpdateChecked)
ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
END_MESSAGE_MAP()

class TestMdiFrame : public CMDIFrameWnd {
public:
    // There is no logging destructor here, so deletions logged in the MDI tests come from children
    // only.
    void OnFrame() { g_log.push_back("frame 101"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestMdiFrame, CMDIFrameWnd)
ON_COMMAND(101, OnFrame)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
public:
    // The name tells the children apart in the log, since the same handler for 300 runs in
    // whichever child gets the command.
    explicit TestChild(std::string name) : name_(std::move(name)) {}
    ~TestChild() override { g_log.push_back(name_ + " deleted"); }
    void OnChild() { g_log.push_back(name_ + " 300"); }
    DECLARE_MESSAGE_MAP()

private:
    std::string name_;
};

BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
ON_COMMAND(300, OnChild)
END_MESSAGE_MAP()

// A bar of a fixed depth along its edge.
class TestBar : public CControlBar {
public:
    explicit TestBar(int depth) : depth_(depth) {}
    // Counts the update calls; a bar that is hidden at idle time should keep its old count.
    int updates = 0;
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override {
        // 32767 asks for the whole length of the edge, and the frame cuts it down: a top bar of
        // depth 20 ends up w wide and 20 high.
        return horizontal ? CSize(32767, depth_) : CSize(depth_, 32767);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++updates; }
    // The bar style goes into m_dwStyle before the window exists, so the edge is known by the time
    // a layout looks for it. For a child window the HMENU argument carries the control id, by
    // which the frame knows the bar.
    BOOL Make(CWnd* frame, UINT id, DWORD bar_style) {
        m_dwStyle = bar_style;
        return CreateEx(0, nullptr, "bar", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
    }

private:
    int depth_;
};

// The window's rectangle in its parent's client area, as text.
std::string rect_in_parent(CWnd* w) {
    CRect r;
    // These are screen coordinates; converting them to the parent's client area makes the result
    // independent of where the frame stands.
    w->GetWindowRect(&r);
    w->GetParent()->ScreenToClient(&r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string rect_text(int left, int top, int right, int bottom) {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
}

// The popup at `index` of the window's bar after the frame has updated its items, as the menu loop does.
std::string updated_popup(CWnd* frame, int index) {
    // The index counts popups from zero: 0 is File, 1 View and 2 Window.
    HMENU popup = GetSubMenu(GetMenu(frame->m_hWnd), index);
    // SendMessage returns only after the frame has updated the items, so the text read next shows
    // the new state. The high word of the last argument stays zero, which marks the popup as not
    // being the system menu.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), static_cast<LPARAM>(index));
    return ui_menu_tree(popup);
}

std::string window_text(CWnd* w) {
    CString t;
    w->GetWindowText(t);
    return static_cast<LPCSTR>(t);
}

} // namespace

TEST(CFrameWnd, LoadFrameTakesTheResourcesAndRoutesCommandsFrameFirstThenTheApplication) {
    DialogDesktop desk;
    // Must come before LoadFrame(2), which takes the menu, the accelerators and the title string
    // from the resources with that id.
    desk.resources(kResources);
    TestApp app;
    g_log.clear();
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->LoadFrame(2));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    EXPECT_EQ(window_text(frame), "Main title"); // the string's first line
    EXPECT_EQ(frame->GetTitle(), CString("Main title"));
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_EQ(GetMenu(frame->m_hWnd), frame->m_hMenuDefault);

    // An item nobody handles is greyed when its popup opens; an update handler checks its item.
    EXPECT_EQ(updated_popup(frame, 0), "\"&Run\\tCtrl+R\" 100\n"
                                       "\"&Frame\" 101\n"
                                       "\"&Both\" 102\n"
                                       "\"&Nobody\" 103 grayed disabled\n"
                                       "\"&Checked\" 104 checked\n"
                                       "\"C&hild\" 300 grayed disabled\n");

    // Chosen from the menu, by accelerator through the application's PreTranslateMessage, and sent.
    ASSERT_TRUE(ui_choose_menu(frame->m_hWnd, "&File|&Frame"));
    // Key messages go to the window with the focus, so without this Ctrl+R might not reach the
    // frame's accelerators.
    frame->SetFocus();
    DialogDesktop::queue_ctrl_key('R');
    pump_through(app);
    frame->SendMessage(WM_COMMAND, 102);
    frame->SendMessage(WM_COMMAND, 103);
    // Four commands give three entries: 102 stops at the frame although the application handles it
    // too, and 103 leaves no trace.
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame 101", "app 100", "frame 102"}));

    // The framework's help commands ask for the application's help file.
    app.SetCurrentHandles("/opt/ostrel/K5.EXE", "");
    // Drops earlier requests, so that the count of one below belongs to this command.
    help_requests_clear();
    frame->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    ASSERT_EQ(help_requests().size(), 1u);
    // The help file is the program's path with its extension changed to HLP.
    EXPECT_EQ(help_requests()[0].file, "/opt/ostrel/K5.HLP");
    EXPECT_EQ(help_requests()[0].command, static_cast<UINT>(HELP_FINDER));

    // Without automatic greying an item nobody handles is left as it is.
    g_log.clear();
    frame->m_bAutoMenuEnable = FALSE;
    // The first popup update left both items greyed. They are enabled by hand here, or the check
    // below would see that old state.
    for (UINT id : {103u, 300u})
        EnableMenuItem(GetMenu(frame->m_hWnd), id, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_EQ(updated_popup(frame, 0).find("grayed"), std::string::npos);
    frame->DestroyWindow(); // deletes the frame, ends the loop
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame deleted"}));
}

TEST(CFrameWnd, BarsTakeTheirEdgesInOrderAndThePaneTheRest) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    TestApp app;
    // Set before any profile access, so that the bar state is written to and read from the
    // registry under this key and not an INI file.
    app.SetRegistryKey("Brennik");
    g_log.clear();
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 600, 400);
    // These bars and the pane are locals, not heap objects like the frame, so their windows are
    // destroyed explicitly at the end of the test.
    TestBar toolbar(20), status(16), second(10);
    ASSERT_TRUE(toolbar.Make(frame, AFX_IDW_TOOLBAR, CBRS_TOP));
    ASSERT_TRUE(status.Make(frame, AFX_IDW_STATUS_BAR, CBRS_BOTTOM));
    // Made after the toolbar on the same edge, so it lies below it, from 20 to 30.
    ASSERT_TRUE(second.Make(frame, AFX_IDW_CONTROLBAR_FIRST + 5, CBRS_ALIGN_TOP));
    CWnd pane;
    // The pane id is what earns this window the space the bars leave. It starts at 1 by 1, so its
    // later size can only come from the layout.
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST))));
    frame->RecalcLayout();
    CRect client;
    frame->GetClientRect(&client);
    int w = client.Width(), h = client.Height();
    struct Case {
        const char* name;
        CWnd* wnd;
        std::string want;
    };
    // The two top bars take 20 + 10 = 30 and the status bar 16, which leaves the pane 30 to h -
    // 16.
    const Case laid_out[] = {
        {"toolbar", &toolbar, rect_text(0, 0, w, 20)},
        {"second top bar", &second, rect_text(0, 20, w, 30)},
        {"status bar", &status, rect_text(0, h - 16, w, h)},
        {"pane", &pane, rect_text(0, 30, w, h - 16)},
    };
    for (const Case& c : laid_out) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rect_in_parent(c.wnd), c.want);
    }

    // The view commands hide and show the bars, check their items, and the layout follows at once.
    EXPECT_NE(updated_popup(frame, 1).find("\"&Toolbar\" 59392 checked"), std::string::npos);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(toolbar.IsWindowVisible());
    // With the toolbar's 20 gone the second bar moves up to 0, and the pane starts at 10.
    EXPECT_EQ(rect_in_parent(&pane), rect_text(0, 10, w, h - 16));
    EXPECT_EQ(updated_popup(frame, 1), "\"&Toolbar\" 59392\n\"&Status Bar\" 59393 checked\n");

    // Idle time asks the visible bars about their items.
    app.OnIdle(0);
    EXPECT_EQ(toolbar.updates, 0);
    EXPECT_EQ(status.updates, 1);

    // The bars' visibility goes to the profile and comes back from it.
    frame->SaveBarState("BarSettings");
    frame->ShowControlBar(&toolbar, TRUE, FALSE);
    // TRUE delays the change: the pane's bottom stays at h - 16 until OnIdle, then becomes h.
    frame->ShowControlBar(&status, FALSE, TRUE); // at the next idle time
    EXPECT_EQ(rect_in_parent(&pane), rect_text(0, 30, w, h - 16));
    app.OnIdle(0);
    EXPECT_EQ(rect_in_parent(&pane), rect_text(0, 30, w, h));
    frame->LoadBarState("BarSettings");
    EXPECT_FALSE(toolbar.IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(rect_in_parent(&pane), rect_text(0, 10, w, h - 16));
    // The count includes the hidden toolbar: toolbar, status bar and second bar.
    EXPECT_EQ(app.GetProfileInt("BarSettings-Summary", "Bars", 0), 3u);

    pane.DestroyWindow();
    toolbar.DestroyWindow();
    status.DestroyWindow();
    second.DestroyWindow();
    frame->DestroyWindow();
}

TEST(CFrameWnd, ClosingTheMainFrameAsksTheApplicationThenEndsTheLoop) {
    DialogDesktop desk;
    desk.resources(kResources);
    TestApp app;
    g_log.clear();
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = frame;
    // Kept apart because closing deletes the frame object, after which its m_hWnd must not be
    // read.
    HWND h = frame->m_hWnd;

    app.may_end = FALSE;
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(IsWindowVisible(h));
    // A refusal stops the sequence at the question: no documents are closed and nothing is
    // deleted.
    EXPECT_EQ(g_log, (std::vector<std::string>{"app asked"}));

    g_log.clear();
    app.may_end = TRUE;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(g_log, (std::vector<std::string>{"app asked", "app closes", "frame deleted"}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG m;
    // GetMessage returns zero only for WM_QUIT, whose wParam is the exit code.
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.wParam, 0u);
}

TEST(CMDIFrameWnd, TheActiveChildComesFirstForCommandsKeysAndTheTitle) {
    DialogDesktop desk;
    desk.resources(kResources);
    TestApp app;
    g_log.clear();
    auto* frame = new TestMdiFrame;
    ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE));
    app.m_pMainWnd = frame;
    ASSERT_NE(frame->m_hWndMDIClient, nullptr);
    // The MDI client is a bare window without a CWnd object of its own, yet it carries the pane id
    // and so fills the space left by the bars.
    EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST)), nullptr);
    EXPECT_EQ(GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST), frame->m_hWndMDIClient);
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    // Without children the window commands are grey.
    EXPECT_EQ(updated_popup(frame, 2),
              "\"&Cascade\" 57650 grayed disabled\n\"Tile &Horizontally\" 57651 grayed disabled\n");

    auto* a = new TestChild("A");
    ASSERT_TRUE(a->Create(nullptr, "Alpha"));
    auto* b = new TestChild("B");
    ASSERT_TRUE(b->Create(nullptr, "Beta"));
    // The child created last is the active one.
    EXPECT_EQ(frame->MDIGetActive(), b);
    EXPECT_EQ(b->GetMDIFrame(), frame);
    EXPECT_EQ(b->GetParentFrame(), frame);
    EXPECT_EQ(frame->GetActiveFrame(), b);
    // The window menu lists the children.
    std::string window_menu = updated_popup(frame, 2);
    // The line break straight after the id proves that no "grayed" follows it.
    EXPECT_NE(window_menu.find("\"&Cascade\" 57650\n"), std::string::npos) << window_menu;
    EXPECT_NE(window_menu.find("Alpha"), std::string::npos) << window_menu;
    EXPECT_NE(window_menu.find("Beta"), std::string::npos) << window_menu;

    // Commands: the active child, then the frame and the application.
    frame->SendMessage(WM_COMMAND, 300);
    frame->SendMessage(WM_COMMAND, 101);
    frame->SendMessage(WM_COMMAND, 100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B 300", "frame 101", "app 100"}));
    // The active child now handles 300, so the item that was grey in the plain frame stays
    // enabled.
    EXPECT_EQ(updated_popup(frame, 0).find("300 grayed"), std::string::npos);

    // The frame's keys work while the focus is in a child.
    g_log.clear();
    a->MDIActivate();
    EXPECT_EQ(frame->MDIGetActive(), a);
    a->SetFocus();
    DialogDesktop::queue_ctrl_key('H');
    DialogDesktop::queue_ctrl_key('R');
    pump_through(app);
    // Both keys are in the frame's table: 300 goes to the active child A, while 100 passes child
    // and frame and ends at the application.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A 300", "app 100"}));

    // The title names the active child at idle time; a maximised child is shown by the window layer.
    app.OnIdle(0);
    EXPECT_EQ(window_text(frame), "Main title - Alpha");
    a->MDIMaximize();
    app.OnIdle(0);
    EXPECT_EQ(window_text(frame), "Main title - [Alpha]");
    a->MDIRestore();
    app.OnIdle(0);
    EXPECT_EQ(window_text(frame), "Main title - Alpha");

    // Ctrl+F4 closes the active child, which deletes its object; the other becomes active.
    g_log.clear();
    // This key is not in the resource's accelerator table; it is a standard MDI key, so the
    // message pump must also offer messages to the MDI client's own key handling.
    DialogDesktop::queue_ctrl_key(VK_F4);
    pump_through(app);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A deleted"}));
    EXPECT_EQ(frame->MDIGetActive(), b);
    app.OnIdle(0);
    EXPECT_EQ(window_text(frame), "Main title - Beta");
    b->DestroyWindow();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    app.OnIdle(0);
    EXPECT_EQ(window_text(frame), "Main title");
    frame->DestroyWindow();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A deleted", "B deleted"}));
}

TEST(CMDIChildWnd, ANewChildOpensMaximisedWhenTheActiveOneIs) {
    DialogDesktop desk;
    desk.resources(kResources);
    TestApp app;
    auto* frame = new TestMdiFrame;
    ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = frame;
    auto* a = new TestChild("A");
    ASSERT_TRUE(a->Create(nullptr, "Alpha", WS_CHILD | WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(a->IsWindowVisible()); // made hidden without WS_VISIBLE
    // Shows the hidden child and makes it active, which the next child's opening state depends on.
    a->ActivateFrame();
    EXPECT_TRUE(a->IsWindowVisible());
    a->MDIMaximize();
    auto* b = new TestChild("B");
    ASSERT_TRUE(b->Create(nullptr, "Beta", WS_CHILD | WS_OVERLAPPEDWINDOW));
    b->ActivateFrame();
    // Starts as FALSE, so a TRUE below must have been written by MDIGetActive. Nothing maximised b
    // directly; it took the state over from a.
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), b);
    EXPECT_TRUE(maximized);
    EXPECT_TRUE(b->IsZoomed());
    // A child without a frame to go in is refused and its object goes.
    app.m_pMainWnd = nullptr;
    g_log.clear();
    auto* orphan = new TestChild("C");
    // Create finds its MDI frame through the application's main window, which is null here though
    // the frame still exists. The failed call has already deleted the object, so the pointer must
    // not be used afterwards.
    EXPECT_FALSE(orphan->Create(nullptr, "Gamma"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"C deleted"}));
    frame->DestroyWindow();
}
