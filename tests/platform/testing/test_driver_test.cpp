/*
 * Checks the driver that other window tests rely on: the text dump of the window tree, the lookup
 * of windows, typed text and pointer moves. Each test opens a TestDesktop before it creates
 * windows, acts on them through the ui_ functions, and reads the result from a returned text,
 * recorded characters or the current cursor.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

TEST(TestDriver, TheWindowTreeListsClassIdTextRectangleAndState) {
    TestDesktop desk;
    MessageLog log({});
    HWND top = log.create("Main", WS_POPUP | WS_VISIBLE, 10, 20, 300, 200);
    log.create("OK", WS_CHILD | WS_VISIBLE, 5, 6, 80, 24, top, 1);
    log.create("Cancel", WS_CHILD | WS_DISABLED, 90, 6, 80, 24, top, 2);
    // Children are indented by two spaces and placed relative to their parent. "Cancel" was made
    // without WS_VISIBLE and with WS_DISABLED, hence "hidden disabled".
    EXPECT_EQ(ui_window_tree(), "Logged id=0 \"Main\" (10,20 300x200) visible enabled\n"
                                "  Logged id=1 \"OK\" (5,6 80x24) visible enabled\n"
                                "  Logged id=2 \"Cancel\" (90,6 80x24) hidden disabled\n");
    EXPECT_EQ(ui_find_window("Logged", "Cancel"), ui_find_child(top, 2));
    EXPECT_EQ(ui_find_windows("Logged", nullptr).size(), 3u);
    EXPECT_EQ(ui_find_window(nullptr, "Nothing"), nullptr);
}

TEST(TestDriver, TypedTextArrivesAsCharactersIncludingOnesOffTheKeyboard) {
    TestDesktop desk;
    MessageLog log({});
    HWND h = log.create("edit", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Static, so the handler can use it without a capture; it outlives the test and is therefore
    // cleared first.
    static std::string typed;
    typed.clear();
    log.on(h, WM_CHAR, [](HWND, WPARAM wp, LPARAM) -> LRESULT {
        typed += static_cast<char>(wp);
        return 0;
    });
    SetFocus(h);
    ui_type("Hello, World! 1+1=2 {x}~\xE4\xDF\x80");
    EXPECT_EQ(typed, "Hello, World! 1+1=2 {x}~\xE4\xDF\x80");
}

TEST(TestDriver, ThePointerShapeFollowsTheWindowUnderIt) {
    TestDesktop desk;
    MessageLog log({});
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = "Text";
    RegisterClass(&wc);
    HWND top = log.create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    CreateWindow("Text", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top, nullptr, nullptr, nullptr);
    struct Case {
        POINT at;
        LPCSTR cursor;
    };
    // The window is 300 x 200 at the origin, so column 299 and row 199 are its last and lie on the
    // border; the point on both is the corner.
    const Case cases[] = {
        {{50, 50}, IDC_IBEAM},    // the child's class cursor
        {{200, 150}, IDC_ARROW},  // the parent's
        {{299, 100}, IDC_SIZEWE}, // the sizing border
        {{150, 199}, IDC_SIZENS}, {{299, 199}, IDC_SIZENWSE},
    };
    for (const Case& c : cases) {
        ui_move_mouse_to(c.at);
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
    }
}
