/*
 * Sends a table of boxes through the platform's implementation and compares what arrives at the
 * message-box seam. A responder plays the user: it records each box and returns the answer the
 * current case has set. The recorded box checks the way out, and the returned value checks the way
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/platform_message_boxes.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/framework.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_services.h"

// The program's boxes reach the platform's message box with the title, text, buttons, icon and owner they
// were asked with, and answer with the button pressed; a window's own box names the program when it gives
// no title, and the plain box is the application's.
TEST(PlatformMessageBoxes, BoxesReachTheScreenAsTheyWereAsked) {
    DialogDesktop desk;
    // This title is the caption expected from the boxes that are given none.
    CWinApp app("Seam test");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr));
    app.m_pMainWnd = &owner;
    // The active window and the main window are made different on purpose, so a box that takes the
    // wrong one as its owner fails its case.
    other.SetActiveWindow();
    PlatformMessageBoxes platform;
    // Declared after `platform`, so the service setting ends before the object it points to.
    ScopedCoreServices services;
    services.MessageBoxes(&platform);
    std::vector<MessageBoxInfo> seen;
    int answer = IDOK;
    set_message_box_responder([&](const MessageBoxInfo& box) {
        seen.push_back(box);
        return answer;
    });
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the owner comes in as
        // an argument.
        int (*show)(HWND owner);
        int answer;
        HWND owner;
        const char* caption;
        const char* text;
        UINT type;
    };
    const Case cases[] = {
        {"a box of the active window",
         [](HWND) { return message_box_service().Show("Title", "Text", MB_YESNO | MB_ICONQUESTION); }, IDNO,
         other.m_hWnd, "Title", "Text", MB_YESNO | MB_ICONQUESTION},
        {"a window's own box",
         [](HWND w) { return owned_message_box(w, "Mine", "Caption", MB_OKCANCEL | MB_SYSTEMMODAL); },
         IDCANCEL, owner.m_hWnd, "Caption", "Mine", MB_OKCANCEL | MB_SYSTEMMODAL},
        {"a window's own box without a title",
         [](HWND w) { return owned_message_box(w, "Untitled", nullptr, MB_OK); }, IDOK, owner.m_hWnd,
         "Seam test", "Untitled", MB_OK},
        {"the plain box, owned by the main window", [](HWND) { return plain_message_box("Plain"); }, IDOK,
         owner.m_hWnd, "Seam test", "Plain", MB_OK | MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        answer = c.answer;
        EXPECT_EQ(c.show(owner.m_hWnd), c.answer);
        // An assertion that stops the test, since the checks below read the first element.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].owner, c.owner);
        EXPECT_EQ(seen[0].caption, c.caption);
        EXPECT_EQ(seen[0].text, c.text);
        EXPECT_EQ(seen[0].type, c.type);
    }
    // `owner` is destroyed before `app`, so the pointer is cleared while both still exist.
    app.m_pMainWnd = nullptr;
}
