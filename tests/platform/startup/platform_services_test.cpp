// What the platform's start puts on every desktop: the classes of the layers above the window layer, each
// known by the name dialog templates and programs give it, and the sound device behind the window layer's
// own beeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/devices/sound.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"

namespace {

LRESULT plain_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProc(h, msg, wp, lp);
}

HWND make_plain_window(DWORD style, int x, int y, HWND owner) {
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "PlainTestWindow";
    RegisterClass(&wc);
    return CreateWindowEx(0, "PlainTestWindow", "plain", style, x, y, 200, 150, owner, nullptr, nullptr,
                          nullptr);
}

// Makes a window of each class on the desktop open now and expects it made, of that class.
void expect_every_class_known() {
    struct Case {
        const char* name;
        bool child; // made inside a window; otherwise on its own (a dialog, a tooltip)
    } cases[] = {
        {"#32770", false},           {"Button", true},          {"Static", true},
        {"Edit", true},              {"ListBox", true},         {"ComboLBox", true},
        {"ComboBox", true},          {"ScrollBar", true},       {"SysTabControl32", true},
        {"msctls_updown32", true},   {"msctls_progress32", true}, {"SysListView32", true},
        {"tooltips_class32", false}, {"ToolbarWindow32", true}, {"msctls_statusbar32", true},
        {"SysMonthCal32", true},     {"SysDateTimePick32", true}, {"RICHEDIT", true},
        {"RichEdit20A", true},       {"OstrelGrid", true},
    };
    HWND parent = make_plain_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, nullptr);
    ASSERT_NE(parent, nullptr);
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A child's menu handle is its number.
        HMENU menu = c.child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)) : nullptr;
        HWND h = CreateWindowEx(0, c.name, "", c.child ? WS_CHILD | WS_VISIBLE : WS_POPUP, 0, 0, 120, 80,
                                c.child ? parent : nullptr, menu, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        char name[64] = {};
        GetClassName(h, name, sizeof name);
        EXPECT_STREQ(name, c.name);
        DestroyWindow(h);
    }
    DestroyWindow(parent);
}

} // namespace

TEST(PlatformServices, EveryDesktopKnowsTheClassesOfTheLayersAboveTheWindowLayer) {
    {
        TestDesktop desk;
        expect_every_class_known();
    }
    // A desktop opened after one closed gets them again.
    TestDesktop desk;
    expect_every_class_known();
}

// The window layer's own beeps are recorded and sounded by the sound device as MessageBeep's are.
TEST(PlatformServices, TheWindowLayersBeepsGoThroughTheSoundDevice) {
    TestDesktop desk;
    HWND bare = make_plain_window(WS_POPUP | WS_VISIBLE, 0, 0, nullptr);
    HWND framed = make_plain_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 250, 0, nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(framed, nullptr);
    struct Case {
        const char* what;
        HWND window;
        void (*act)(HWND window);
    } cases[] = {
        {"a menu key on a window with no menu at all", bare,
         [](HWND window) {
             SetActiveWindow(window);
             ui_press_key('X', UI_ALT);
         }},
        {"a menu key on a window with only its system menu", framed,
         [](HWND window) {
             SetActiveWindow(window);
             ui_press_key('X', UI_ALT);
         }},
        {"a click where the hit test finds no part of the window", framed,
         [](HWND window) {
             SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                         MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_events_clear();
        const int beeps = desktop_beep_count();
        c.act(c.window);
        const std::vector<SoundEvent> events = sound_events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, SoundEvent::Kind::Beep);
        EXPECT_EQ(events[0].beep, MB_OK);
        EXPECT_EQ(desktop_beep_count(), beeps + 1);
    }
    sound_events_clear();
}
