#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/window/mdi.h"
#include "platform/window/menu.h"

namespace {

using V = std::vector<std::string>;

// A frame with an MDI client, a menu bar whose second popup is the window menu, and children that record
// WM_MDIACTIVATE (losing, gaining) and the commands the frame gets.
struct MdiFrame {
    static MdiFrame* current;
    HWND frame = nullptr, client = nullptr;
    HMENU bar = nullptr, window_menu = nullptr;
    V log;

    explicit MdiFrame(DWORD client_style = 0) {
        current = this;
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "MdiTestFrame";
        RegisterClass(&wc);
        wc.lpfnWndProc = child_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "MdiTestChild";
        RegisterClass(&wc);
        bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 100, "&New");
        window_menu = CreatePopupMenu();
        AppendMenu(window_menu, MF_STRING, 200, "&Cascade");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window_menu), "&Window");
        frame = CreateWindow("MdiTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                             nullptr, bar, nullptr, nullptr);
        CLIENTCREATESTRUCT cc{window_menu, 1000};
        client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | client_style, 0, 0, 100, 100, frame,
                                reinterpret_cast<HMENU>(1), nullptr, &cc);
        RECT r;
        GetClientRect(frame, &r);
        MoveWindow(client, 0, 0, r.right, r.bottom, TRUE);
    }
    ~MdiFrame() { current = nullptr; }

    HWND child(const char* title, DWORD style = WS_VISIBLE, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
               int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT) {
        MDICREATESTRUCT mc{"MdiTestChild", title, nullptr, x, y, cx, cy, style, 0};
        return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    }
    HWND active(BOOL* maximised = nullptr) {
        return reinterpret_cast<HWND>(
            SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
    }
    V take() {
        V out;
        out.swap(log);
        return out;
    }
    static std::string title(LPARAM h) {
        if (!h) return "0";
        char t[64];
        GetWindowText(reinterpret_cast<HWND>(h), t, sizeof t);
        return t;
    }

    static LRESULT frame_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        MdiFrame* f = current;
        if (msg == WM_COMMAND && f) f->log.push_back("command " + std::to_string(LOWORD(wp)));
        return DefFrameProc(h, f ? f->client : nullptr, msg, wp, lp);
    }
    static LRESULT child_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        MdiFrame* f = current;
        if (msg == WM_MDIACTIVATE && f)
            f->log.push_back(title(reinterpret_cast<LPARAM>(h)) + ": " + title(static_cast<LPARAM>(wp)) +
                             " -> " + title(lp));
        return DefMDIChildProc(h, msg, wp, lp);
    }
};

MdiFrame* MdiFrame::current = nullptr;

RECT screen_rect(HWND h, bool client) {
    RECT r;
    if (client) {
        GetClientRect(h, &r);
        MapWindowPoints(h, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
    } else {
        GetWindowRect(h, &r);
    }
    return r;
}

} // namespace

TEST(Mdi, ChildrenActivateInOrderAndAreListedInTheWindowMenu) {
    TestDesktop desk;
    MdiFrame f;
    HWND a = f.child("A"), b = f.child("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(GetDlgCtrlID(a), 1000);
    EXPECT_EQ(GetDlgCtrlID(b), 1001);
    // The child losing the activation hears first, then the one gaining it; both are told both.
    EXPECT_EQ(f.take(), (V{"A: 0 -> A", "A: A -> B", "B: A -> B"}));
    EXPECT_EQ(f.active(), b);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(ui_menu_tree(f.window_menu), "\"&Cascade\" 200\n-----\n\"&1 A\" 1000\n\"&2 B\" 1001 checked\n");
    // A click in a child activates it; so does its entry in the window menu, and Ctrl+F6 through the
    // client's keys.
    ui_click(a, 5, 5);
    EXPECT_EQ(f.take(), (V{"B: B -> A", "A: B -> A"}));
    EXPECT_TRUE(ui_choose_menu(f.frame, "&Window|&2 B"));
    EXPECT_EQ(f.take(), (V{"command 1001", "A: A -> B", "B: A -> B"}));
    MSG m{b, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    input_vk(VK_CONTROL, true);
    ui_pump();
    EXPECT_TRUE(TranslateMDISysAccel(f.client, &m));
    input_vk(VK_CONTROL, false);
    ui_pump();
    EXPECT_EQ(f.active(), a);
    f.take();
    // A hidden child leaves the list and hands the activation on; a destroyed one renumbers those after it.
    HWND c = f.child("C");
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(ui_menu_tree(f.window_menu), "\"&Cascade\" 200\n-----\n\"&1 A\" 1000\n\"&2 C\" 1002 checked\n");
    SendMessage(f.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(GetDlgCtrlID(b), 1000);
    EXPECT_EQ(GetDlgCtrlID(c), 1001);
    EXPECT_EQ(f.active(), c);
    // Closing the last visible child leaves none active.
    SendMessage(c, WM_CLOSE, 0, 0);
    EXPECT_EQ(f.active(), nullptr);
    EXPECT_EQ(ui_menu_tree(f.window_menu), "\"&Cascade\" 200\n");
}

TEST(Mdi, AMaximisedChildMergesIntoTheFrameAndPassesItOn) {
    TestDesktop desk;
    MdiFrame f;
    HWND a = f.child("A"), b = f.child("B");
    SendMessage(f.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    BOOL max = FALSE;
    EXPECT_EQ(f.active(&max), b);
    EXPECT_TRUE(max);
    // The child's client area fills the MDI client; its caption is out of view.
    RECT cr = screen_rect(b, true), mr = screen_rect(f.client, true);
    EXPECT_TRUE(EqualRect(&cr, &mr));
    char title[64];
    GetWindowText(f.frame, title, sizeof title);
    EXPECT_STREQ(title, "Frame - [B]");
    EXPECT_EQ(ui_menu_tree(f.bar), "[bitmap]\n"
                                   "  \"&Restore\" 61728\n"
                                   "  \"&Move\" 61456\n"
                                   "  \"&Size\" 61440\n"
                                   "  \"Mi&nimize\" 61472\n"
                                   "  \"Ma&ximize\" 61488\n"
                                   "  -----\n"
                                   "  \"&Close\\tCtrl+F4\" 61536 default\n"
                                   "  -----\n"
                                   "  \"Nex&t\\tCtrl+F6\" 61504\n"
                                   "\"&File\"\n"
                                   "  \"&New\" 100\n"
                                   "\"&Window\"\n"
                                   "  \"&Cascade\" 200\n"
                                   "  -----\n"
                                   "  \"&1 A\" 1000\n"
                                   "  \"&2 B\" 1001 checked\n"
                                   "[bitmap] 61472 right\n"
                                   "[bitmap] 61728 right\n"
                                   "[bitmap] 61536 right\n");
    // Renaming the frame keeps the child's part; activating another child maximises that one instead.
    SetWindowText(f.frame, "Main");
    GetWindowText(f.frame, title, sizeof title);
    EXPECT_STREQ(title, "Main - [B]");
    SendMessage(f.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    GetWindowText(f.frame, title, sizeof title);
    EXPECT_STREQ(title, "Main - [A]");
    EXPECT_EQ(GetMenuItemCount(f.bar), 6);
    // The restore button in the bar restores the child and takes the merge back.
    int restore = GetMenuItemCount(f.bar) - 2;
    RECT button;
    ASSERT_TRUE(GetMenuItemRect(f.frame, f.bar, static_cast<UINT>(restore), &button));
    ui_click_at(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    EXPECT_FALSE(IsZoomed(a));
    EXPECT_EQ(GetMenuItemCount(f.bar), 2);
    GetWindowText(f.frame, title, sizeof title);
    EXPECT_STREQ(title, "Main");
    // Destroying a maximised child maximises the one that becomes active.
    SendMessage(f.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    SendMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(f.active(&max), b);
    EXPECT_TRUE(max);
    GetWindowText(f.frame, title, sizeof title);
    EXPECT_STREQ(title, "Main - [B]");
}

TEST(Mdi, CascadeAndTileArrangeTheVisibleChildren) {
    TestDesktop desk;
    MdiFrame f;
    HWND a = f.child("A"), b = f.child("B"), c = f.child("C");
    RECT client;
    GetClientRect(f.client, &client);
    auto in_client = [&](HWND h) {
        RECT r = screen_rect(h, false);
        MapWindowPoints(nullptr, f.client, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    };
    SendMessage(f.client, WM_MDITILE, MDITILE_VERTICAL, 0);
    int third = client.right / 3;
    for (HWND h : {a, b, c}) {
        RECT r = in_client(h);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, client.bottom);
        EXPECT_NEAR(r.right - r.left, third, 1);
    }
    SendMessage(f.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    for (HWND h : {a, b, c}) {
        RECT r = in_client(h);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, client.right);
    }
    SendMessage(f.client, WM_MDICASCADE, 0, 0);
    // The active child ends on top, furthest down the stair.
    RECT ra = in_client(a), rc = in_client(c);
    EXPECT_EQ(ra.left, 0);
    EXPECT_GT(rc.left, ra.left);
    EXPECT_EQ(GetWindow(f.client, GW_CHILD), c);
    EXPECT_EQ(f.active(), c);
}

TEST(Mdi, AScrollableClientShowsABarOnlyWhileAChildLiesOutsideAndScrollingMovesTheChildren) {
    TestDesktop desk;
    MdiFrame f(WS_HSCROLL | WS_VSCROLL);
    auto bars = [&] {
        const DWORD style = static_cast<DWORD>(GetWindowLong(f.client, GWL_STYLE));
        return std::string(style & WS_HSCROLL ? "h" : "-") + (style & WS_VSCROLL ? "v" : "-");
    };
    auto left_of = [&](HWND h) {
        RECT r = screen_rect(h, false);
        MapWindowPoints(nullptr, f.client, reinterpret_cast<LPPOINT>(&r), 2);
        return r.left;
    };
    EXPECT_EQ(bars(), "--");
    HWND a = f.child("A", WS_VISIBLE, 10, 10, 100, 80);
    EXPECT_EQ(bars(), "--");
    RECT client;
    GetClientRect(f.client, &client);
    // Half of the child beyond the right edge: the horizontal bar only.
    SetWindowPos(a, nullptr, client.right - 50, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(bars(), "h-");
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(f.client, SB_HORZ, &si));
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(si.nMax + 1 - static_cast<int>(si.nPage), 50);
    // To the far end: the child moves left by what lay outside and, all of it in view, the bar goes.
    const int was = left_of(a);
    SendMessage(f.client, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(left_of(a), was - 50);
    EXPECT_EQ(bars(), "--");
    // Partly beyond the left edge: the client's edge lies 30 into the range, and the start brings it back.
    SetWindowPos(a, nullptr, -30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(bars(), "h-");
    ASSERT_TRUE(GetScrollInfo(f.client, SB_HORZ, &si));
    EXPECT_EQ(si.nPos, 30);
    SendMessage(f.client, WM_HSCROLL, SB_LINEDOWN, 0); // further right: the range ends there
    EXPECT_EQ(left_of(a), -30);
    SendMessage(f.client, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(left_of(a), 0);
    EXPECT_EQ(bars(), "--");
    // Below the bottom edge, then maximised (nothing to scroll to), then closed.
    SetWindowPos(a, nullptr, 10, client.bottom - 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(bars(), "-v");
    SendMessage(f.client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(bars(), "--");
    SendMessage(f.client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(bars(), "-v");
    SendMessage(f.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(bars(), "--");
}

TEST(Mdi, AClientMadeWithoutScrollStylesNeverShowsBars) {
    TestDesktop desk;
    MdiFrame f;
    HWND a = f.child("A", WS_VISIBLE, 10, 10, 100, 80);
    SetWindowPos(a, nullptr, 2000, 2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindowLong(f.client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}
