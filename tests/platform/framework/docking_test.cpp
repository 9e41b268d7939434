#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"
#include "tests/platform/framework/test_bars.h"

namespace {

const char* kResources = R"(
menu 2
    popup "&File"
        item "&Run" 100
    end
end
strings
    2 "Dock test"
end
)";

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("DockTest") {}
};

// A bar of a natural size: 100 x 20 lying, 20 x 100 standing.
class ShapeBar : public CControlBar {
public:
    int updates = 0;
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override {
        if (stretch && !m_pDockBar) return horizontal ? CSize(32767, 20) : CSize(20, 32767);
        return horizontal ? CSize(100, 20) : CSize(20, 100);
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override { ++updates; }
    BOOL Make(CWnd* frame, UINT id, LPCSTR title, DWORD sides = CBRS_ALIGN_ANY) {
        m_dwStyle = CBRS_TOP;
        if (!CreateEx(0, nullptr, title, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
            return FALSE;
        EnableDocking(sides);
        return TRUE;
    }
};

std::string text_of(const RECT& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

// Where a bar is: "floating at X,Y" (its small frame's corner on the screen), or its dock bar's id and its
// rectangle there.
std::string place(CControlBar& bar) {
    if (!bar.IsWindowVisible()) return "hidden";
    if (bar.IsFloating()) {
        CRect r;
        bar.GetParent()->GetParent()->GetWindowRect(&r);
        char buf[64];
        std::snprintf(buf, sizeof buf, "floating at %ld,%ld", static_cast<long>(r.left),
                      static_cast<long>(r.top));
        return buf;
    }
    CRect r;
    bar.GetWindowRect(&r);
    bar.GetParent()->ScreenToClient(&r);
    char id[16];
    std::snprintf(id, sizeof id, "%X ", static_cast<unsigned>(bar.GetParent()->GetDlgCtrlID()));
    return id + text_of(r);
}

CPoint client_to_screen(CWnd* w, int x, int y) {
    CPoint p(x, y);
    w->ClientToScreen(&p);
    return p;
}

// A point on the caption of a floating bar's small frame.
CPoint caption_of(CControlBar& bar) {
    CWnd* mini = bar.GetParent()->GetParent();
    CPoint p = client_to_screen(mini, 2, 0);
    p.y -= GetSystemMetrics(SM_CYSMCAPTION) / 2;
    return p;
}

std::vector<std::string> g_log;

class TestFrame : public CFrameWnd {
public:
    void OnRun() { g_log.push_back("frame 100"); }
    void OnOther() { g_log.push_back("frame 101"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(100, OnRun)
ON_COMMAND(101, OnOther)
END_MESSAGE_MAP()

struct Frame {
    TestApp app;
    CFrameWnd* frame = new TestFrame;
    HWND hwnd = nullptr;
    CWnd pane;
    int w = 0, h = 0;
    Frame() {
        app.SetRegistryKey("Brennik");
        EXPECT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app.m_pMainWnd = frame;
        hwnd = frame->m_hWnd;
        frame->MoveWindow(0, 0, 600, 400);
        EXPECT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST))));
        CRect client;
        frame->GetClientRect(&client);
        w = client.Width();
        h = client.Height();
    }
    // Made the main window, so that its bars are updated at idle time; it goes without ending the loop.
    ~Frame() {
        app.m_pMainWnd = nullptr;
        if (IsWindow(hwnd)) frame->DestroyWindow();
    }
    std::string pane_rect() {
        CRect r;
        pane.GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return text_of(r);
    }
};

} // namespace

TEST(Docking, BarsDockInRowsAlongEachSideAndThePaneTakesTheRest) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    Frame f;
    ShapeBar a, b, c, d;
    ASSERT_TRUE(a.Make(f.frame, 0xE810, "A"));
    ASSERT_TRUE(b.Make(f.frame, 0xE811, "B"));
    ASSERT_TRUE(c.Make(f.frame, 0xE812, "C", CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(d.Make(f.frame, 0xE813, "D"));
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&a);
    f.frame->DockControlBar(&b);
    f.frame->DockControlBar(&c); // the first side it allows: the left
    f.frame->DockControlBar(&d, AFX_IDW_DOCKBAR_BOTTOM);
    const int w = f.w, h = f.h;
    struct Case {
        const char* name;
        CControlBar* bar;
        std::string want;
    };
    auto check = [](const char* step, std::initializer_list<Case> cases) {
        SCOPED_TRACE(step);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(place(*c.bar), c.want);
        }
    };
    check("each in a row of its own", {{"a", &a, "E81B 0,0,100,20"},
                                       {"b", &b, "E81B 0,20,100,40"},
                                       {"c", &c, "E81C 0,0,20,100"},
                                       {"d", &d, "E81E 0,0,100,20"}});
    EXPECT_EQ(f.pane_rect(), text_of(CRect(20, 40, w, h - 20)));
    EXPECT_EQ(c.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);

    // Docked with a rectangle: the row it falls on, at its place; past the side's end it is pulled back.
    CDockBar* top = f.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(top, nullptr);
    CRect at(150, 2, 250, 22);
    top->ClientToScreen(&at);
    f.frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &at);
    CRect past(w - 30, 0, w + 70, 20);
    top->ClientToScreen(&past);
    f.frame->DockControlBar(&d, AFX_IDW_DOCKBAR_TOP, &past);
    check("one row", {{"a", &a, "E81B 0,0,100,20"},
                      {"b", &b, "E81B 150,0,250,20"},
                      {"d", &d, text_of(CRect(w - 100, 0, w, 20)).insert(0, "E81B ")}});
    EXPECT_EQ(f.pane_rect(), text_of(CRect(20, 20, w, h)));
    // Above the first row: a new first row.
    CRect above(10, -15, 110, 5);
    top->ClientToScreen(&above);
    f.frame->DockControlBar(&d, AFX_IDW_DOCKBAR_TOP, &above);
    check("a row above", {{"d", &d, "E81B 10,0,110,20"}, {"a", &a, "E81B 0,20,100,40"}});

    // A hidden bar gives up its place; the others of its row stay where they are.
    f.frame->ShowControlBar(&d, FALSE, FALSE);
    f.frame->ShowControlBar(&a, FALSE, FALSE);
    check("hidden", {{"b", &b, "E81B 150,0,250,20"}, {"a", &a, "hidden"}});
    EXPECT_EQ(f.pane_rect(), text_of(CRect(20, 20, w, h)));
    // Idle time asks the docked bars about their items.
    f.app.OnIdle(0);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(a.updates, 0);
    EXPECT_EQ(f.frame->GetControlBar(0xE812), &c);
}

TEST(Docking, ABarIsDraggedToFloatAndBackAndDoubleClicksToggleIt) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    Frame f;
    ShapeBar a;
    ASSERT_TRUE(a.Make(f.frame, 0xE810, "Tools"));
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&a);
    ASSERT_EQ(place(a), "E81B 0,0,100,20");

    // Pressed on the bar and dropped in the middle of the frame: it floats there, held where it was pressed,
    // in a small frame of the bar's size with the bar's title, owned by the frame; the pane takes the top
    // back.
    CPoint drop = client_to_screen(f.frame, 300, 200);
    ui_drag_at(client_to_screen(&a, 50, 10), drop);
    ASSERT_TRUE(a.IsFloating());
    CWnd* mini = a.GetParent()->GetParent();
    HWND mini_h = mini->m_hWnd;
    const std::string floated =
        "floating at " + std::to_string(drop.x - 50) + "," + std::to_string(drop.y - 10);
    EXPECT_EQ(place(a), floated);
    CString title;
    mini->GetWindowText(title);
    EXPECT_EQ(title, CString("Tools"));
    EXPECT_EQ(GetWindow(mini_h, GW_OWNER), f.hwnd);
    CRect inside;
    mini->GetClientRect(&inside);
    EXPECT_EQ(inside.Size(), CSize(100, 20));
    EXPECT_EQ(f.pane_rect(), text_of(CRect(0, 0, f.w, f.h)));
    // Outside the frame, it is still asked about its items at idle time.
    a.updates = 0;
    f.app.OnIdle(0);
    EXPECT_EQ(a.updates, 1);

    // Its caption dragged to the frame's left edge: docked there, standing, and the small frame goes.
    ui_drag_at(caption_of(a), client_to_screen(f.frame, 4, 150));
    EXPECT_FALSE(IsWindow(mini_h));
    ASSERT_FALSE(a.IsFloating());
    EXPECT_EQ(a.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_LEFT));
    CRect standing;
    a.GetWindowRect(&standing);
    EXPECT_EQ(standing.Size(), CSize(20, 100));
    EXPECT_EQ(a.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);

    // A double click on the docked bar floats it where it floated last; on the caption it docks it back.
    ui_double_click(a.m_hWnd, 10, 50);
    EXPECT_EQ(place(a), floated);
    ui_double_click_at(caption_of(a));
    EXPECT_EQ(a.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_LEFT));

    // Ctrl held keeps it from docking: dropped on the top edge, it floats.
    input_vk(VK_CONTROL, true);
    ui_drag_at(client_to_screen(&a, 10, 50), client_to_screen(f.frame, 200, 5));
    input_vk(VK_CONTROL, false);
    ui_pump();
    ASSERT_TRUE(a.IsFloating());

    // Esc during a drag, and a press without a move, change nothing.
    const std::string before = place(a);
    CPoint from = caption_of(a), to = client_to_screen(f.frame, 4, 150);
    input_mouse_move(from.x, from.y);
    input_mouse_button(MouseButton::Left, true, from.x, from.y);
    input_mouse_move(to.x, to.y);
    input_vk(VK_ESCAPE, true);
    input_vk(VK_ESCAPE, false);
    input_mouse_button(MouseButton::Left, false, to.x, to.y);
    ui_pump();
    EXPECT_EQ(place(a), before);
    ui_click_at(caption_of(a));
    EXPECT_EQ(place(a), before);

    // Closing the small frame hides the bar; showing the bar shows it again.
    mini = a.GetParent()->GetParent();
    mini_h = mini->m_hWnd;
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(a.IsWindowVisible());
    EXPECT_FALSE(IsWindowVisible(mini_h));
    f.frame->ShowControlBar(&a, TRUE, FALSE);
    EXPECT_TRUE(IsWindowVisible(mini_h));
    // A floating bar whose window goes takes its small frame with it.
    ShapeBar gone;
    ASSERT_TRUE(gone.Make(f.frame, 0xE811, "Gone"));
    f.frame->FloatControlBar(&gone, CPoint(100, 100));
    HWND gone_frame = gone.GetParent()->GetParent()->m_hWnd;
    gone.DestroyWindow();
    ui_pump();
    EXPECT_FALSE(IsWindow(gone_frame));
    // The frame takes the small frame with it.
    f.app.m_pMainWnd = nullptr;
    f.frame->DestroyWindow();
    EXPECT_FALSE(IsWindow(mini_h));
}

TEST(Docking, AFloatingBarDoubleClickedDocksBackIntoTheRowAndPlaceItLeft) {
    struct Case {
        const char* name;
        bool shares_row; // B lies beside A in the first row; otherwise B has the second row
    };
    for (const Case& k : {Case{"beside another bar", true}, Case{"alone in its row", false}}) {
        SCOPED_TRACE(k.name);
        DialogDesktop desk;
        desk.resources(kResources);
        ScratchRegistry registry;
        Frame f;
        ShapeBar a, b, c;
        ASSERT_TRUE(a.Make(f.frame, 0xE810, "A"));
        ASSERT_TRUE(b.Make(f.frame, 0xE811, "B"));
        ASSERT_TRUE(c.Make(f.frame, 0xE812, "C"));
        f.frame->EnableDocking(CBRS_ALIGN_ANY);
        f.frame->DockControlBar(&a);
        CRect beside;
        a.GetWindowRect(&beside);
        beside.OffsetRect(k.shares_row ? 150 : 0, k.shares_row ? 0 : beside.Height());
        f.frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &beside);
        f.frame->DockControlBar(&c);
        const std::string was_a = place(a), was_b = place(b), was_c = place(c);
        ASSERT_EQ(was_a, "E81B 0,0,100,20");
        ASSERT_EQ(was_b, k.shares_row ? "E81B 150,0,250,20" : "E81B 0,20,100,40");

        ui_double_click(a.m_hWnd, 50, 10);
        ASSERT_TRUE(a.IsFloating());
        ui_double_click_at(caption_of(a));
        ASSERT_FALSE(a.IsFloating());
        EXPECT_EQ(place(a), was_a);
        EXPECT_EQ(place(b), was_b);
        EXPECT_EQ(place(c), was_c);
    }
}

TEST(Docking, AFloatingBarsSmallFrameIsDrawnActiveWhileItsFrameIsActive) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    Frame f;
    ShapeBar a;
    ASSERT_TRUE(a.Make(f.frame, 0xE810, "Tools"));
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    SetActiveWindow(f.hwnd);
    ui_pump();
    auto caption_colour = [&] {
        HDC screen = GetDC(nullptr);
        CPoint p = caption_of(a);
        COLORREF c = GetPixel(screen, p.x + 40, p.y);
        ReleaseDC(nullptr, screen);
        return c;
    };
    // Made while the frame is active, the small frame shows active from the start.
    f.frame->FloatControlBar(&a, client_to_screen(f.frame, 300, 200));
    ui_pump();
    EXPECT_EQ(caption_colour(), GetSysColor(COLOR_ACTIVECAPTION)) << "a new small frame";
    HWND other = CreateWindow("#32770", "Other", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 300, 100, 60, nullptr,
                              nullptr, nullptr, nullptr);
    ui_pump();
    struct Step {
        const char* name;
        HWND activate;
        COLORREF frame_caption;
    };
    CWnd* mini = a.GetParent()->GetParent();
    const Step steps[] = {
        {"the frame active", f.hwnd, GetSysColor(COLOR_ACTIVECAPTION)},
        {"another window active", other, GetSysColor(COLOR_INACTIVECAPTION)},
        {"the small frame itself active", mini->m_hWnd, GetSysColor(COLOR_ACTIVECAPTION)},
        {"the frame active again", f.hwnd, GetSysColor(COLOR_ACTIVECAPTION)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetActiveWindow(s.activate);
        ui_pump();
        EXPECT_EQ(caption_colour(), s.frame_caption);
        // The frame keeps its active look while its small frame is the active window.
        HDC frame_dc = GetWindowDC(f.hwnd);
        EXPECT_EQ(GetPixel(frame_dc, 100, GetSystemMetrics(SM_CYFRAME) + 2), s.frame_caption);
        ReleaseDC(f.hwnd, frame_dc);
    }
    DestroyWindow(other);
}

TEST(Docking, AToolbarsButtonsAreItsOwnAndItsCommandsReachTheFrameDockedOrFloating) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    Frame f;
    ButtonBar bar;
    ASSERT_TRUE(bar.Make(f.frame, AFX_IDW_TOOLBAR));
    f.frame->EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&bar);
    g_log.clear();
    CRect first = bar.ItemRect(0), separator = bar.ItemRect(1), second = bar.ItemRect(2);
    ui_click(bar.m_hWnd, first.CenterPoint().x, first.CenterPoint().y);
    EXPECT_EQ(g_log, std::vector<std::string>{"frame 100"});
    EXPECT_FALSE(bar.IsFloating());
    // Standing at a side, the bar has a button a row; lying again, one row.
    f.frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(bar.ItemRect(2).left, bar.ItemRect(0).left);
    EXPECT_GT(bar.ItemRect(2).top, bar.ItemRect(1).top);
    EXPECT_GT(bar.ItemRect(1).top, bar.ItemRect(0).top);
    f.frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(bar.ItemRect(2).top, bar.ItemRect(0).top);
    EXPECT_EQ(bar.ItemRect(1), separator);
    // A press on the separator drags the bar; its buttons still reach the frame while it floats.
    ui_drag_at(client_to_screen(&bar, separator.CenterPoint().x, 5), client_to_screen(f.frame, 300, 200));
    ASSERT_TRUE(bar.IsFloating());
    ui_click(bar.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame 100", "frame 101"}));
}

namespace {

// The bars of one run of the program: made, docked as the program does at start, then laid out from the
// profile.
struct BarsRun {
    Frame f;
    ShapeBar a, b, c, d, e, s;
    BarsRun() {
        EXPECT_TRUE(a.Make(f.frame, 0xE810, "A"));
        EXPECT_TRUE(b.Make(f.frame, 0xE811, "B"));
        EXPECT_TRUE(c.Make(f.frame, 0xE812, "C"));
        EXPECT_TRUE(d.Make(f.frame, 0xE813, "D"));
        EXPECT_TRUE(e.Make(f.frame, 0xE814, "E"));
        // A bar that does not dock, along the bottom.
        EXPECT_TRUE(s.CreateEx(0, nullptr, "S", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, f.frame->m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_STATUS_BAR))));
        s.m_dwStyle = CBRS_BOTTOM;
        f.frame->EnableDocking(CBRS_ALIGN_ANY);
        for (ShapeBar* bar : {&a, &b, &c, &d, &e})
            f.frame->DockControlBar(bar);
    }
    std::vector<std::string> places() {
        std::vector<std::string> all;
        for (ShapeBar* bar : {&a, &b, &c, &d, &e, &s})
            all.push_back(place(*bar));
        return all;
    }
    // The profile section of the bar with `id`.
    std::string section_of(UINT id) {
        for (int i = 0; i < 64; ++i) {
            std::string section = "BarSettings-Bar" + std::to_string(i);
            if (f.app.GetProfileInt(section.c_str(), "BarID", 0) == id) return section;
        }
        return "";
    }
};

} // namespace

TEST(BarState, DockingFloatingAndVisibilityComeBackInTheNextRun) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    std::vector<std::string> saved;
    {
        BarsRun run;
        CDockBar* top = run.f.frame->GetDockBar(AFX_IDW_DOCKBAR_TOP);
        CRect beside(150, 0, 250, 20);
        top->ClientToScreen(&beside);
        run.f.frame->DockControlBar(&run.b, AFX_IDW_DOCKBAR_TOP, &beside);
        run.f.frame->DockControlBar(&run.c, AFX_IDW_DOCKBAR_LEFT);
        run.f.frame->FloatControlBar(&run.d, CPoint(400, 300), CBRS_ALIGN_LEFT);
        run.f.frame->DockControlBar(&run.e, AFX_IDW_DOCKBAR_BOTTOM);
        run.f.frame->ShowControlBar(&run.e, FALSE, FALSE);
        run.f.frame->ShowControlBar(&run.s, FALSE, FALSE);
        saved = run.places();
        EXPECT_EQ(saved, (std::vector<std::string>{"E81B 0,0,100,20", "E81B 150,0,250,20", "E81C 0,0,20,100",
                                                   "floating at 400,300", "hidden", "hidden"}));
        run.f.frame->SaveBarState("BarSettings");
    }
    BarsRun next;
    EXPECT_NE(next.places(), saved);
    next.f.frame->LoadBarState("BarSettings");
    EXPECT_EQ(next.places(), saved);
    EXPECT_TRUE(next.d.IsFloating());
    EXPECT_EQ(next.d.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT); // floats standing, as it did
    EXPECT_EQ(next.f.pane_rect(), text_of(CRect(20, 20, next.f.w, next.f.h)));
    // Shown again, the hidden bar is where it was docked.
    next.f.frame->ShowControlBar(&next.e, TRUE, FALSE);
    EXPECT_EQ(place(next.e), "E81E 0,0,100,20");
    // A double click on its caption docks the floating bar where the profile says it came from.
    ui_double_click_at(caption_of(next.d));
    EXPECT_EQ(next.d.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
}

TEST(BarState, ADamagedProfileLeavesEveryBarSomewhereSound) {
    DialogDesktop desk;
    desk.resources(kResources);
    ScratchRegistry registry;
    {
        BarsRun save;
        save.f.frame->FloatControlBar(&save.d, CPoint(400, 300));
        save.f.frame->SaveBarState("BarSettings");
    }
    // Values written over the saved state, each in the section of the bar with that id (0: the summary).
    struct Write {
        UINT id;
        const char* entry;
        int value;
    };
    struct Damage {
        const char* name;
        std::vector<Write> writes;
        std::function<void(BarsRun&)> check;
    };
    const Damage cases[] = {
        {"a huge count of bars", {{0, "Bars", 1000000}}, [](BarsRun& r) { EXPECT_TRUE(r.d.IsFloating()); }},
        {"unknown ids, the bar that does not dock, a dock bar and a bar twice in a dock bar's rows",
         {{AFX_IDW_DOCKBAR_TOP, "Bars", 6},
          {AFX_IDW_DOCKBAR_TOP, "Bar#0", 0x1234},
          {AFX_IDW_DOCKBAR_TOP, "Bar#1", static_cast<int>(AFX_IDW_STATUS_BAR)},
          {AFX_IDW_DOCKBAR_TOP, "Bar#2", 0xE810},
          {AFX_IDW_DOCKBAR_TOP, "Bar#3", 0xE810},
          {AFX_IDW_DOCKBAR_TOP, "Bar#4", 0},
          {AFX_IDW_DOCKBAR_TOP, "Bar#5", static_cast<int>(AFX_IDW_DOCKBAR_LEFT)}},
         [](BarsRun& r) {
             // The bars the rows lost stay docked, in rows after it.
             EXPECT_EQ(place(r.a), "E81B 0,0,100,20");
             EXPECT_EQ(place(r.b), "E81B 0,20,100,40");
             EXPECT_EQ(r.s.GetParent()->m_hWnd, r.f.hwnd);
         }},
        {"a floating bar far off the screen",
         {{0xE813, "XPos", -5000}, {0xE813, "YPos", 99999}},
         [](BarsRun& r) {
             EXPECT_EQ(place(r.d), "floating at 0," + std::to_string(GetSystemMetrics(SM_CYSCREEN) - 32));
         }},
        {"a bar in two dock bars",
         {{AFX_IDW_DOCKBAR_LEFT, "Bars", 2},
          {AFX_IDW_DOCKBAR_LEFT, "Bar#0", 0xE810},
          {AFX_IDW_DOCKBAR_LEFT, "Bar#1", 0}},
         [](BarsRun& r) {
             int in = 0;
             for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT}) {
                 CDockBar* dock = r.f.frame->GetDockBar(id);
                 in += static_cast<int>(std::count(dock->m_arrBars.begin(), dock->m_arrBars.end(), &r.a));
             }
             EXPECT_EQ(in, 1);
         }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        BarsRun r;
        // The damage, and what to put back afterwards.
        std::vector<std::pair<std::string, Write>> undo;
        for (const Write& w : c.writes) {
            std::string section = w.id ? r.section_of(w.id) : "BarSettings-Summary";
            ASSERT_FALSE(section.empty());
            undo.push_back(
                {section,
                 {w.id, w.entry, static_cast<int>(r.f.app.GetProfileInt(section.c_str(), w.entry, 0))}});
            r.f.app.WriteProfileInt(section.c_str(), w.entry, w.value);
        }
        r.f.frame->LoadBarState("BarSettings");
        c.check(r);
        for (ShapeBar* bar : {&r.a, &r.b, &r.c, &r.d, &r.e})
            EXPECT_TRUE(bar->m_pDockBar && bar->GetParent() == bar->m_pDockBar) << place(*bar);
        for (const auto& [section, w] : undo)
            r.f.app.WriteProfileInt(section.c_str(), w.entry, w.value);
    }
}
