#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "tests/platform/framework/framework_harness.h"

namespace {

constexpr UINT RUN = 100, TOGGLE = 101, NEVER = 102, NOBODY = 103, RECENT = 470;

// Commands: 100 the application's, 101 checked by the frame while its option is on, 102 greyed by the frame's
// update handler, 103 nobody's. A command's string holds its status text, then its tool tip.
const char* kResources = R"(
menu 2
    popup "&File"
        item "&Run" 100
        item "&Toggle" 101
        separator
        item "N&obody" 103
    end
end
strings
    2 "Bars"
    100 "Runs the program\nRun"
    101 "Turns the option on or off\nToggle"
    102 "Never now\nNever"
    103 "Nobody's command"
    57345 "For Help, press F1"
end
bitmap 201 "strip.bmp"
)";

// A 24-bit bitmap strip of `images` images of 16 x 15, each a square of its own colour on grey.
std::string strip_bmp(int images) {
    const int width = 16 * images, height = 15, row = (width * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < width; ++x) {
            int image = x / 16, ix = x % 16;
            bool inside = ix >= 3 && ix < 13 && y >= 3 && y < 12;
            BYTE b = inside ? static_cast<BYTE>(60 * image) : 192, g = inside ? 0 : 192,
                 r = inside ? 128 : 192;
            line += static_cast<char>(b);
            line += static_cast<char>(g);
            line += static_cast<char>(r);
        }
        line.resize(static_cast<size_t>(row), '\0');
        pixels += line;
    }
    auto le32 = [](DWORD v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    };
    std::string info = le32(40) + le32(static_cast<DWORD>(width)) + le32(height) +
                       std::string("\1\0\x18\0", 4) + le32(0) + le32(static_cast<DWORD>(pixels.size())) +
                       le32(0) + le32(0) + le32(0) + le32(0);
    return "BM" + le32(static_cast<DWORD>(14 + info.size() + pixels.size())) + le32(0) + le32(54) + info +
           pixels;
}

std::vector<std::string> g_log;

class BarsApp : public CWinApp {
public:
    BarsApp() : CWinApp("BarsTest") {}
    void OnRun() { g_log.push_back("run"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarsApp, CWinApp)
ON_COMMAND(RUN, OnRun)
END_MESSAGE_MAP()

class BarsFrame : public CFrameWnd {
public:
    int option = 0;
    void OnToggle() { option = !option; }
    void OnUpdateToggle(CCmdUI* ui) { ui->SetCheck(option); }
    void OnNever() {}
    void OnUpdateNever(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarsFrame, CFrameWnd)
ON_COMMAND(TOGGLE, OnToggle)
ON_UPDATE_COMMAND_UI(TOGGLE, OnUpdateToggle)
ON_COMMAND(NEVER, OnNever)
ON_UPDATE_COMMAND_UI(NEVER, OnUpdateNever)
END_MESSAGE_MAP()

// A tool bar with a combo box over its last separator, as a program's second bar has.
class ComboBar : public CToolBar {
public:
    CComboBox recent;
    void OnSelChange() {
        CString text;
        recent.GetLBText(recent.GetCurSel(), text);
        g_log.push_back("selected " + std::string(static_cast<LPCSTR>(text)));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ComboBar, CToolBar)
ON_CBN_SELCHANGE(RECENT, OnSelChange)
END_MESSAGE_MAP()

const UINT kButtons[] = {RUN, ID_SEPARATOR, TOGGLE, NEVER, NOBODY, ID_SEPARATOR};

// A bar that makes its own buttons while it is created, as a program's bar class does (or refuses to be
// made).
class SelfMadeBar : public CToolBar {
public:
    bool refuse = false;
    int OnCreate(LPCREATESTRUCT cs) {
        if (CToolBar::OnCreate(cs) == -1) return -1;
        g_log.push_back("bar created");
        if (refuse) return -1;
        return LoadBitmap(201) && SetButtons(kButtons, 5) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfMadeBar, CToolBar)
ON_WM_CREATE()
END_MESSAGE_MAP()
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// A frame of 600 x 400 with the tool bar (buttons and the combo box) along the top and the status bar below.
struct BarsFixture {
    DialogDesktop desk;
    TempDir dir;
    BarsApp app;
    BarsFrame* frame = nullptr;
    ComboBar bar;
    CStatusBar status;

    explicit BarsFixture(DWORD bar_style = CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) {
        dir.write("strip.bmp", strip_bmp(4));
        desk.resources(kResources, dir.path());
        g_log.clear();
        frame = new BarsFrame;
        EXPECT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 600, 400);
        EXPECT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | bar_style));
        EXPECT_TRUE(bar.LoadBitmap(201));
        EXPECT_TRUE(bar.SetButtons(kButtons, 6));
        bar.SetButtonInfo(5, RECENT, TBBS_SEPARATOR, 170);
        CRect r;
        bar.GetItemRect(5, &r);
        r.bottom = r.top + 350;
        EXPECT_TRUE(
            bar.recent.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, r, &bar, RECENT));
        for (const char* item : {"Beta", "Alpha", "Gamma"})
            bar.recent.AddString(item);
        EXPECT_TRUE(status.Create(frame));
        EXPECT_TRUE(status.SetIndicators(kIndicators, 4));
        frame->RecalcLayout();
        ui_pump();
    }
    ~BarsFixture() {
        if (IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    }
    BarsFixture(const BarsFixture&) = delete;
    BarsFixture& operator=(const BarsFixture&) = delete;

    // The centre of a button, in the bar's client area.
    CPoint centre_of(int index) {
        CRect r;
        bar.GetItemRect(index, &r);
        return r.CenterPoint();
    }
    void move_to(CWnd* w, CPoint p) {
        w->ClientToScreen(&p);
        ui_move_mouse_to(p);
    }
    // The text the status bar shows in a pane (a disabled pane shows none).
    std::string shown(int pane) {
        char text[256] = {};
        status.SendMessage(SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text));
        return text;
    }
};

} // namespace

TEST(CToolBar, ButtonsFollowTheUpdateHandlersAtIdleTime) {
    BarsFixture f;
    f.app.OnIdle(0);
    struct Case {
        int index;
        UINT id;
        UINT style;
    };
    const Case idle[] = {
        {0, RUN, TBBS_BUTTON}, // the application handles it
        {1, ID_SEPARATOR, TBBS_SEPARATOR},
        {2, TOGGLE, TBBS_CHECKBOX},               // checked off by its update handler
        {3, NEVER, TBBS_BUTTON | TBBS_DISABLED},  // greyed by its update handler
        {4, NOBODY, TBBS_BUTTON | TBBS_DISABLED}, // nobody handles it
        {5, RECENT, TBBS_SEPARATOR},
    };
    for (const Case& c : idle) {
        SCOPED_TRACE(c.index);
        UINT id = 0, style = 0;
        int image = -1;
        f.bar.GetButtonInfo(c.index, id, style, image);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(f.bar.GetItemID(c.index), c.id);
    }
    EXPECT_EQ(f.bar.CommandToIndex(NOBODY), 4);

    // The frame's state decides, whatever the click did to the button.
    f.frame->option = 1;
    f.app.OnIdle(0);
    EXPECT_EQ(f.bar.GetButtonStyle(2), TBBS_CHECKBOX | TBBS_CHECKED);
    ui_click(f.bar.m_hWnd, f.centre_of(2).x, f.centre_of(2).y);
    EXPECT_EQ(f.frame->option, 0);
    f.app.OnIdle(0);
    EXPECT_EQ(f.bar.GetButtonStyle(2), TBBS_CHECKBOX);

    // A click on a button goes to the application; greyed buttons send nothing.
    for (int index : {0, 3, 4})
        ui_click(f.bar.m_hWnd, f.centre_of(index).x, f.centre_of(index).y);
    EXPECT_EQ(g_log, (std::vector<std::string>{"run"}));
    // Once a handler exists nothing is greyed any more.
    f.bar.SetButtonStyle(4, TBBS_BUTTON);
    EXPECT_EQ(f.bar.GetButtonStyle(4), TBBS_BUTTON);
}

TEST(CToolBar, ADerivedBarSeesItsOwnCreation) {
    BarsFixture f;
    struct Case {
        bool refuse;
        BOOL made;
        int buttons;
    };
    for (const Case& c : {Case{false, TRUE, 5}, Case{true, FALSE, 0}}) {
        SCOPED_TRACE(c.refuse);
        g_log.clear();
        SelfMadeBar bar;
        bar.refuse = c.refuse;
        EXPECT_EQ(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 600), c.made);
        EXPECT_EQ(g_log, (std::vector<std::string>{"bar created"}));
        EXPECT_EQ(bar.m_hWnd != nullptr, c.made != FALSE);
        if (c.made) {
            EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), c.buttons);
        }
    }
}

TEST(CToolBar, AnUprightBarStandsItsButtonsOneAboveTheOther) {
    BarsFixture f;
    SelfMadeBar bar;
    ASSERT_TRUE(bar.Create(f.frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 601));
    CSize upright = bar.CalcFixedLayout(FALSE, FALSE);
    CRect last;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CRect r;
        bar.GetItemRect(i, &r);
        EXPECT_EQ(r.left, 0);
        if (i > 0) {
            EXPECT_EQ(r.top, last.bottom);
        }
        last = r;
    }
    EXPECT_EQ(upright, CSize(23 + 4, last.bottom + 4));
    // Lying down again, the buttons share one row.
    CSize lying = bar.CalcFixedLayout(FALSE, TRUE);
    CRect first;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(4, &last);
    EXPECT_EQ(last.top, first.top);
    EXPECT_EQ(lying, CSize(last.right + 4, first.bottom + 4));
}

TEST(CToolBar, TheBarsTakeTheirEdgesAndTheComboSitsOverItsSeparator) {
    BarsFixture f;
    CRect client, bar, status, combo, place;
    f.frame->GetClientRect(&client);
    f.bar.GetWindowRect(&bar);
    f.frame->ScreenToClient(&bar);
    f.status.GetWindowRect(&status);
    f.frame->ScreenToClient(&status);
    CSize depth = f.bar.CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(bar, CRect(0, 0, client.right, depth.cy));
    EXPECT_GE(depth.cy, 22);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());
    EXPECT_EQ(status.Height(), f.status.CalcFixedLayout(TRUE, TRUE).cy);
    f.bar.GetItemRect(5, &place);
    EXPECT_EQ(place.Width(), 170);
    f.bar.recent.GetWindowRect(&combo);
    f.bar.ScreenToClient(&combo);
    EXPECT_EQ(combo.left, place.left);
    EXPECT_EQ(combo.top, place.top);
    EXPECT_EQ(combo.Width(), 170);
}

TEST(CToolBar, TheComboTakesTheFocusAndItsSelectionReachesTheBar) {
    BarsFixture f;
    f.frame->SetFocus();
    HWND edit = GetWindow(f.bar.recent.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ui_click(edit);
    EXPECT_EQ(GetFocus(), edit);
    ui_press_key(VK_DOWN); // the first item of the sorted list
    ui_press_key(VK_DOWN);
    EXPECT_EQ(g_log, (std::vector<std::string>{"selected Alpha", "selected Beta"}));
    // A button's command leaves the focus in the box.
    ui_click(f.bar.m_hWnd, f.centre_of(0).x, f.centre_of(0).y);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(g_log.back(), "run");
    EXPECT_EQ(AfxGetWindowText(f.bar.recent.m_hWnd), CString("Beta"));
}

TEST(CToolBar, TipsAndFlyByTextsComeFromTheCommandsStrings) {
    BarsFixture f;
    f.app.OnIdle(0);
    // The message pane starts with the idle message.
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("For Help, press F1"));
    struct Case {
        int index;
        const char* status;
        const char* tip;
    };
    const Case cases[] = {
        {0, "Runs the program", "Run"},
        {3, "Never now", "Never"},     // a grey button has its texts too
        {4, "Nobody's command", ""},   // a string of one line has no tip
        {1, "For Help, press F1", ""}, // over a separator: the idle message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CPoint p = f.centre_of(c.index);
        f.move_to(&f.bar, p);
        EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString(c.status));
        EXPECT_EQ(ui_tooltip_text(f.bar.m_hWnd, p.x, p.y), c.tip);
    }
    // The tip itself comes after the initial delay on the clock.
    f.move_to(&f.bar, f.centre_of(0));
    ui_advance(499);
    EXPECT_EQ(ui_shown_tooltip(), "");
    ui_advance(1);
    EXPECT_EQ(ui_shown_tooltip(), "Run");
    // Leaving the bar puts the tip away and brings the idle message back at the next look.
    f.move_to(f.frame, CPoint(300, 200));
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("Runs the program"));
    ui_advance(200);
    EXPECT_EQ(ui_shown_tooltip(), "");
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("For Help, press F1"));

    // Without the bar styles there are neither tips nor fly-by texts.
    f.bar.SetBarStyle(f.bar.GetBarStyle() & ~(CBRS_TOOLTIPS | CBRS_FLYBY));
    f.move_to(&f.bar, f.centre_of(0));
    ui_advance(1000);
    EXPECT_EQ(ui_shown_tooltip(), "");
    EXPECT_EQ(ui_tooltip_text(f.bar.m_hWnd, f.centre_of(0).x, f.centre_of(0).y), "");
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("For Help, press F1"));
}

TEST(CStatusBar, PanesIndicatorsAndTheMessagePane) {
    BarsFixture f;
    // Indicators are as wide as their texts (the framework's, where the program has none); the message pane
    // takes the rest.
    CRect client, pane;
    f.status.GetClientRect(&client);
    int right = client.right;
    for (int i = 3; i >= 1; --i) {
        SCOPED_TRACE(i);
        UINT id = 0, style = 0;
        int width = 0;
        f.status.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, kIndicators[i]);
        EXPECT_EQ(style, SBPS_NORMAL);
        EXPECT_GT(width, 10);
        f.status.GetItemRect(i, &pane);
        EXPECT_EQ(pane.right, right);
        EXPECT_EQ(pane.Width(), width + 8);
        right = pane.left - 2;
    }
    EXPECT_EQ(f.status.GetPaneText(1), CString("CAP"));
    EXPECT_EQ(f.status.GetPaneText(3), CString("SCRL"));
    f.status.GetItemRect(0, &pane);
    EXPECT_EQ(pane.left, 0);
    EXPECT_EQ(pane.right, right);
    EXPECT_EQ(f.status.GetPaneStyle(0), SBPS_NOBORDERS | SBPS_STRETCH);
    EXPECT_EQ(f.status.CommandToIndex(ID_INDICATOR_NUM), 2);

    // Each indicator shows while its key is toggled on: Num Lock is on when the desktop starts.
    struct Case {
        const char* name;
        UINT key; // pressed before the idle update; 0 none
        const char* caps;
        const char* num;
        const char* scroll;
    };
    const Case steps[] = {
        {"start", 0, "", "NUM", ""},
        {"caps on", VK_CAPITAL, "CAP", "NUM", ""},
        {"num off", VK_NUMLOCK, "CAP", "", ""},
        {"scroll on", VK_SCROLL, "CAP", "", "SCRL"},
        {"caps off", VK_CAPITAL, "", "", "SCRL"},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.name);
        if (c.key) ui_press_key(c.key);
        f.app.OnIdle(0);
        EXPECT_EQ(f.shown(1), c.caps);
        EXPECT_EQ(f.shown(2), c.num);
        EXPECT_EQ(f.shown(3), c.scroll);
    }
    EXPECT_EQ(f.status.GetPaneStyle(2), SBPS_DISABLED); // the text is kept
    EXPECT_EQ(f.status.GetPaneText(2), CString("NUM"));

    // A pane's text is drawn at once, unless the caller leaves that for later.
    f.status.SetPaneText(0, "Working", FALSE);
    CRect dirty;
    EXPECT_TRUE(GetUpdateRect(f.status.m_hWnd, &dirty, FALSE));
    f.status.SetPaneText(0, "Done");
    EXPECT_FALSE(GetUpdateRect(f.status.m_hWnd, &dirty, FALSE));
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("Done"));
    // The window text is the message pane's; the frame writes it by string or as a text.
    f.status.SetWindowText("Typed");
    EXPECT_EQ(f.status.GetPaneText(0), CString("Typed"));
    f.frame->SetMessageText(TOGGLE);
    EXPECT_EQ(f.shown(0), "Turns the option on or off");
    f.frame->SetMessageText("Plain text");
    EXPECT_EQ(f.shown(0), "Plain text");
}

TEST(CFrameWnd, MenuItemsShowTheirStatusTextsWhileTheMenuIsTracked) {
    BarsFixture f;
    f.frame->SetMessageText("Before");
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(static_cast<LPCSTR>(AfxGetWindowText(f.status.m_hWnd))); };
    // Alt+F opens the File menu on its first item; Down moves on (over the separator); Esc closes the popup,
    // then the bar.
    f.desk.script([&] {
        look();
        DialogDesktop::queue_key(VK_DOWN);
    });
    f.desk.script([&] {
        look();
        DialogDesktop::queue_key(VK_DOWN);
    });
    f.desk.script([&] {
        look();
        DialogDesktop::queue_key(VK_ESCAPE);
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    f.frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'f');
    EXPECT_FALSE(f.desk.steps_left());
    EXPECT_EQ(seen, (std::vector<std::string>{"Runs the program", "Turns the option on or off",
                                              "Nobody's command"}));
    EXPECT_EQ(AfxGetWindowText(f.status.m_hWnd), CString("For Help, press F1"));
}
