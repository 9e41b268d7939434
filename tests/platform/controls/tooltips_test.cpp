#include "platform/controls/tooltips.h"

#include <cstring>

#include "tests/platform/control_host.h"

namespace {

// A message loop that hands the tooltip every mouse message first, as a dialog's message filter does.
void pump_relaying(HWND tip) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
            SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

void move_to(HWND tip, HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    input_mouse_move(p.x, p.y);
    pump_relaying(tip);
}

void click_at(HWND tip, HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    input_mouse_button(MouseButton::Left, true, p.x, p.y);
    input_mouse_button(MouseButton::Left, false, p.x, p.y);
    pump_relaying(tip);
}

bool up(HWND tip) {
    return IsWindowVisible(tip) != FALSE;
}

} // namespace

TEST(Tooltips, TipsShowAndGoOnTheClock) {
    DialogDesktop desk;
    ControlHost host;
    HWND button = host.add(WC_BUTTON, 1, "OK", 0, 10, 10, 80, 24);
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                              host.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(tip);
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = host.hwnd();
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = const_cast<LPSTR>("Press me");
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    TOOLINFO area{};
    area.cbSize = TTTOOLINFOA_V1_SIZE; // the older, shorter structure is taken too
    area.hwnd = host.hwnd();
    area.uId = 7;
    area.rect = RECT{200, 10, 300, 40};
    area.lpszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&area)));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    std::vector<std::string> log;
    host.on_notify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->hwndFrom != tip) return 0;
        if (hdr->code == TTN_NEEDTEXT) {
            std::strcpy(reinterpret_cast<NMTTDISPINFO*>(hdr)->szText, "Area tip");
            log.push_back("need " + std::to_string(hdr->idFrom));
        } else if (hdr->code == TTN_SHOW) {
            log.push_back("show");
        } else if (hdr->code == TTN_POP) {
            log.push_back("pop");
        }
        return 0;
    };

    // The text a tool would show is known without waiting.
    EXPECT_EQ(ui_tooltip_text(button), "Press me");
    EXPECT_EQ(ui_tooltip_text(host.hwnd(), 250, 20), "Area tip");
    EXPECT_EQ(ui_tooltip_text(host.hwnd(), 150, 20), "");
    log.clear();

    // The initial delay, then the tip; the pop-up delay, then it goes.
    move_to(tip, button, 40, 12);
    ui_advance(499);
    EXPECT_FALSE(up(tip));
    ui_advance(1);
    EXPECT_TRUE(up(tip));
    EXPECT_EQ(ui_shown_tooltip(), "Press me");
    ui_advance(4999);
    EXPECT_TRUE(up(tip));
    ui_advance(1);
    EXPECT_FALSE(up(tip));
    EXPECT_EQ(log, (std::vector<std::string>{"show", "pop"}));
    log.clear();

    // Just after a tip went, the next tool's comes after the short reshow delay, its text asked for.
    move_to(tip, host.hwnd(), 250, 20);
    ui_advance(99);
    EXPECT_FALSE(up(tip));
    ui_advance(1);
    EXPECT_TRUE(up(tip));
    EXPECT_EQ(ui_shown_tooltip(), "Area tip");
    EXPECT_EQ(log, (std::vector<std::string>{"need 7", "show"}));
    // A click puts it away, and it stays away while the mouse rests on the same tool.
    click_at(tip, host.hwnd(), 251, 21);
    EXPECT_FALSE(up(tip));
    move_to(tip, host.hwnd(), 252, 22);
    ui_advance(2000);
    EXPECT_FALSE(up(tip));
    // Leaving every tool puts the tip away at once.
    move_to(tip, button, 40, 12);
    ui_advance(500);
    EXPECT_TRUE(up(tip));
    move_to(tip, host.hwnd(), 150, 200);
    EXPECT_FALSE(up(tip));

    // An inactive control shows nothing; the delays can be set.
    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    move_to(tip, button, 41, 12);
    ui_advance(1000);
    EXPECT_FALSE(up(tip));
    SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1000);
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 1000);
    move_to(tip, host.hwnd(), 150, 200);
    ui_advance(1000);
    move_to(tip, button, 40, 12);
    ui_advance(999);
    EXPECT_FALSE(up(tip));
    ui_advance(1);
    EXPECT_TRUE(up(tip));

    // A tool taken away shows nothing more; texts can be changed.
    SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(up(tip));
    EXPECT_EQ(ui_tooltip_text(button), "");
    area.lpszText = const_cast<LPSTR>("Changed");
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&area));
    char buf[80] = {};
    area.lpszText = buf;
    SendMessage(tip, TTM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(&area));
    EXPECT_STREQ(buf, "Changed");
    DestroyWindow(tip);
}
