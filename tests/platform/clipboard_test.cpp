/*
 * Exercises the clipboard calls in two settings: between two windows on a test desktop, and
 * through a display port that has a clipboard of its own. In both, text is placed by opening,
 * emptying, setting and closing, in that order. The two helpers move C strings into and out of
 * global memory blocks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/global_memory.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "window_log.h"

namespace {

// Allocates room for the terminator as well, so that the reader can treat the block as a C string.
// The tests pass the block on to SetClipboardData and do not free it themselves.
HGLOBAL text_block(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(s) + 1);
    std::memcpy(GlobalLock(h), s, std::strlen(s) + 1);
    GlobalUnlock(h);
    return h;
}

std::string read_text() {
    HGLOBAL h = GetClipboardData(CF_TEXT);
    if (!h) return "<none>";
    std::string s(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    return s;
}

} // namespace

TEST(Clipboard, TextGoesInAndComesBackOut) {
    TestDesktop desk;
    MessageLog log({WM_DESTROYCLIPBOARD});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = log.create("B", WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)); // one opener at a time
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(CF_TEXT, text_block("Caf\xE9 au lait")));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 1);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(read_text(), "Caf\xE9 au lait");
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    CloseClipboard();
    // Reading or writing needs the clipboard open.
    SetLastError(0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    // Another window taking the clipboard tells the old owner.
    OpenClipboard(b);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text_block("second"));
    CloseClipboard();
    // One entry, though EmptyClipboard succeeded twice: the first time there was no owner to tell.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"A:WM_DESTROYCLIPBOARD"}));
    EXPECT_EQ(GetClipboardOwner(), b);
}

namespace {

// A display that shares a clipboard but shows nothing.
class SharingPort : public DisplayPort {
public:
    std::string system_text;
    const char* name() const override { return "sharing"; }
    void poll() override {}
    bool wait(DWORD) override { return false; }
    void present() override {}
    bool clipboard_text(std::string* utf8) override {
        // With nothing to share, the output string is left as it was.
        if (system_text.empty()) return false;
        *utf8 = system_text;
        return true;
    }
    void set_clipboard_text(const std::string& utf8) override { system_text = utf8; }
};

} // namespace

TEST(Clipboard, TextIsSharedWithTheDisplaysClipboardAsUtf8) {
    SharingPort port;
    desktop_open(320, 200, &port);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text_block("na\xEFve"));
    CloseClipboard();
    // The ANSI byte EF becomes the two UTF-8 bytes C3 AF.
    EXPECT_EQ(port.system_text, "na\xC3\xAFve");
    // Text another program put there arrives as ANSI.
    port.system_text = "\xE2\x82\xAC" "5 \xC3\xA0 la carte";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    OpenClipboard(nullptr);
    // The three-byte euro sign comes back as the single byte 80, and C3 A0 as E0.
    EXPECT_EQ(read_text(), "\x80" "5 \xE0 la carte");
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    CloseClipboard();
    // The port is a local variable, so the desktop that was given it is closed before it goes.
    desktop_close();
}
