/*
 * Checks the messages that simulated key presses produce, down to the bits of their lParam.
 * key_window() makes a focused window whose procedure, key_proc, turns key and character messages
 * into text lines in the shared g_keys, and take() returns those lines and empties the list for
 * the next step. The ui_ functions supply the input and their results are compared as whole
 * sequences, so order matters as much as content. The Alt+F4 test uses a MessageLog instead, since
 * it needs default handling of system keys.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

namespace {

// Records key and character messages as "MESSAGE wParam lParam" in hex.
std::vector<std::string> g_keys;

// Records the message and then hands it to DefWindowProc, except for system key messages, which
// end here. Default handling would act on those, for instance by entering menu mode on Alt or F10,
// and disturb the sequences the tests compare.
LRESULT key_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if ((m >= WM_KEYFIRST && m <= WM_KEYLAST)) {
        char line[64];
        // The lParam is cut to its low 32 bits, which hold the key data, because LPARAM is wider
        // on 64-bit builds and %08X expects an unsigned int.
        std::snprintf(line, sizeof line, "%s %02X %08X", message_name(m), static_cast<unsigned>(w),
                      static_cast<unsigned>(l & 0xFFFFFFFF));
        g_keys.push_back(line);
        if (m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_SYSCHAR) return 0;
    }
    return DefWindowProc(h, m, w, l);
}

// Call after the TestDesktop exists. Clearing g_keys last drops lines left over from an earlier
// test or from the creation, since the list is shared by the tests in this file.
HWND key_window() {
    WNDCLASS wc{};
    wc.lpfnWndProc = key_proc;
    wc.lpszClassName = "Keys";
    RegisterClass(&wc);
    HWND h = CreateWindow("Keys", "keys", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                          nullptr);
    SetFocus(h);
    g_keys.clear();
    return h;
}

std::vector<std::string> take() {
    std::vector<std::string> out;
    // Swapping with an empty vector returns the lines and resets the list in one step, so a second
    // call returns just what came later.
    out.swap(g_keys);
    return out;
}

using V = std::vector<std::string>;

} // namespace

TEST(WindowKeyboard, KeyMessagesCarryTheScanCodeAndStateBitsAndTranslateToCharacters) {
    TestDesktop desk;
    key_window();
    struct Case {
        const char* what;
        UINT vk, mods;
        V messages;
    };
    // In the lParam the low word is the repeat count, the next byte the scan code, and bit 24
    // marks an extended key (01530001). Bit 29 says Alt is held (20210001), and bits 30 and 31
    // give the previous state and the release. So C01E0001 is the release of the key with scan
    // code 1E. Modifiers go down before the key and come up after it.
    const Case cases[] = {
        {"letter", 'A', 0, {"WM_KEYDOWN 41 001E0001", "WM_CHAR 61 001E0001", "WM_KEYUP 41 C01E0001"}},
        {"shifted letter",
         'A',
         UI_SHIFT,
         {"WM_KEYDOWN 10 002A0001", "WM_KEYDOWN 41 001E0001", "WM_CHAR 41 001E0001", "WM_KEYUP 41 C01E0001",
          "WM_KEYUP 10 C02A0001"}},
        {"enter", VK_RETURN, 0, {"WM_KEYDOWN 0D 001C0001", "WM_CHAR 0D 001C0001", "WM_KEYUP 0D C01C0001"}},
        {"ctrl enter",
         VK_RETURN,
         UI_CTRL,
         {"WM_KEYDOWN 11 001D0001", "WM_KEYDOWN 0D 001C0001", "WM_CHAR 0A 001C0001", "WM_KEYUP 0D C01C0001",
          "WM_KEYUP 11 C01D0001"}},
        {"escape", VK_ESCAPE, 0, {"WM_KEYDOWN 1B 00010001", "WM_CHAR 1B 00010001", "WM_KEYUP 1B C0010001"}},
        {"delete is an extended key", VK_DELETE, 0, {"WM_KEYDOWN 2E 01530001", "WM_KEYUP 2E C1530001"}},
        {"keypad decimal",
         VK_DECIMAL,
         0,
         {"WM_KEYDOWN 6E 00530001", "WM_CHAR 2E 00530001", "WM_KEYUP 6E C0530001"}},
        {"function key", VK_F1, 0, {"WM_KEYDOWN 70 003B0001", "WM_KEYUP 70 C03B0001"}},
        {"ctrl letter",
         'C',
         UI_CTRL,
         {"WM_KEYDOWN 11 001D0001", "WM_KEYDOWN 43 002E0001", "WM_CHAR 03 002E0001", "WM_KEYUP 43 C02E0001",
          "WM_KEYUP 11 C01D0001"}},
        {"ctrl break",
         VK_CANCEL,
         0,
         {"WM_KEYDOWN 03 01460001", "WM_CHAR 03 01460001", "WM_KEYUP 03 C1460001"}},
        {"alt letter is a system key",
         'F',
         UI_ALT,
         {"WM_SYSKEYDOWN 12 20380001", "WM_SYSKEYDOWN 46 20210001", "WM_SYSCHAR 66 20210001",
          "WM_SYSKEYUP 46 E0210001", "WM_SYSKEYUP 12 C0380001"}},
        {"f10 is a system key", VK_F10, 0, {"WM_SYSKEYDOWN 79 00440001", "WM_SYSKEYUP 79 C0440001"}},
    };
    for (const Case& c : cases) {
        ui_press_key(c.vk, c.mods);
        EXPECT_EQ(take(), c.messages) << c.what;
    }
}

TEST(WindowKeyboard, AHeldKeyRepeatsWithThePreviousStateBitSet) {
    TestDesktop desk;
    key_window();
    ui_key_down('X');
    ui_key_down('X');
    // The high bit of the SHORT result means the key is down, so a held key reads as negative.
    EXPECT_LT(GetKeyState('X'), 0);
    ui_key_up('X');
    EXPECT_GE(GetKeyState('X'), 0);
    // The repeat arrives as a message of its own with count 1; bit 30 turns 002D0001 into 402D0001
    // for both the key and its character.
    EXPECT_EQ(take(), (V{"WM_KEYDOWN 58 002D0001", "WM_CHAR 78 002D0001", "WM_KEYDOWN 58 402D0001",
                         "WM_CHAR 78 402D0001", "WM_KEYUP 58 C02D0001"}));
}

TEST(WindowKeyboard, CharactersOffTheKeyboardComeAsTheKeyOfAnotherLayoutTypesThem) {
    TestDesktop desk;
    key_window();
    // A character of the US layout comes with its key; one without a key there comes as a keyboard whose
    // layout has it types it: its key goes down, the character follows with no flags of Alt, the key comes
    // up.
    ui_type("a\xE9");
    // The key standing in for the other layout has scan code 00, and its character carries the
    // flags of the key going down.
    EXPECT_EQ(take(), (V{"WM_KEYDOWN 41 001E0001", "WM_CHAR 61 001E0001", "WM_KEYUP 41 C01E0001",
                         "WM_KEYDOWN E7 00000001", "WM_CHAR E9 00000001", "WM_KEYUP E7 C0000001"}));
}

TEST(WindowKeyboard, AltKeypadCodesTypeTheCharacterOfTheirCode) {
    TestDesktop desk;
    key_window();
    struct Case {
        const char* digits;
        const char* chars;
    };
    // With a leading zero the code is an ANSI one; without it an OEM one: 130 is e-acute there. The character
    // comes with the flags of the Alt key's release.
    for (const Case& c : {Case{"0233", "WM_CHAR E9 C0380001"}, Case{"130", "WM_CHAR E9 C0380001"}}) {
        SCOPED_TRACE(c.digits);
        ui_alt_code(c.digits);
        V chars;
        // The Alt and digit keys leave lines of their own; just the WM_CHAR lines are kept for the
        // comparison.
        for (const std::string& m : take())
            if (m.rfind("WM_CHAR", 0) == 0) chars.push_back(m);
        EXPECT_EQ(chars, V{c.chars});
    }
}

TEST(WindowKeyboard, WithoutAFocusWindowKeysGoToTheActiveWindowAsSystemKeys) {
    TestDesktop desk;
    key_window();
    SetFocus(nullptr);
    ui_press_key('Q');
    // Bit 29 stays clear in these system messages, which tells them apart from a key pressed with
    // Alt: 00100001 here, against 20210001 for Alt+F above.
    EXPECT_EQ(take(), (V{"WM_SYSKEYDOWN 51 00100001", "WM_SYSCHAR 71 00100001", "WM_SYSKEYUP 51 C0100001"}));
}

TEST(WindowKeyboard, AltF4ClosesTheTopLevelWindow) {
    TestDesktop desk;
    MessageLog log({WM_CLOSE, WM_DESTROY});
    HWND top = log.create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = log.create("child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    // The focus sits on the child, so the test shows that the close request goes to the top-level
    // window and not to the window receiving the keys.
    SetFocus(child);
    ui_press_key(VK_F4, UI_ALT);
    // Default handling of WM_CLOSE destroys the window, and the parent hears WM_DESTROY before its
    // child.
    EXPECT_EQ(log.take(), (V{"top:WM_CLOSE", "top:WM_DESTROY", "child:WM_DESTROY"}));
}
