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
    HWND parent = make_plain_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, nullptr);
    ASSERT_NE(parent, nullptr);
    // The controls, each made inside the window with its number, and the dialog and the tooltip on their own.
    const char* const children[] = {"Button",
                                    "Static",
                                    "Edit",
                                    "ListBox",
                                    "ComboLBox",
                                    "ComboBox",
                                    "ScrollBar",
                                    "SysTabControl32",
                                    "msctls_updown32",
                                    "msctls_progress32",
                                    "SysListView32",
                                    "ToolbarWindow32",
                                    "msctls_statusbar32",
                                    "SysMonthCal32",
                                    "SysDateTimePick32",
                                    "RICHEDIT",
                                    "RichEdit20A",
                                    "OstrelGrid"};
    const char* const tops[] = {"#32770", "tooltips_class32"};
    auto expect_made = [](const char* name, DWORD style, HWND in, HMENU menu) {
        SCOPED_TRACE(name);
        HWND h = CreateWindowEx(0, name, "", style, 0, 0, 120, 80, in, menu, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        char made[64] = {};
        GetClassName(h, made, sizeof made);
        EXPECT_STREQ(made, name);
        DestroyWindow(h);
    };
    INT_PTR id = 100;
    for (const char* name : children)
        expect_made(name, WS_CHILD | WS_VISIBLE, parent, reinterpret_cast<HMENU>(id++));
    for (const char* name : tops)
        expect_made(name, WS_POPUP, nullptr, nullptr);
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
