/*
 * Checks the clipboard with text, with a display that has a clipboard of its own, and with
 * pictures that are offered both as a bitmap and as a DIB. Each exchange keeps the same order:
 * open, empty, set the data, close, then open again to read. Blocks given to SetClipboardData
 * belong to the clipboard from then on, so the tests do not free them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "tests/platform/window_log.h"

namespace {

// The size includes the terminating null, which read_text needs to find the end. The block is
// unlocked before it is returned, ready to be handed over.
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
    // Emptying makes the window that opened the clipboard its owner, which is why A is still the
    // owner after the close.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(CF_TEXT, text_block("Caf\xE9 au lait")));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), a);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 1);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(read_text(), "Caf\xE9 au lait");
    // Enumeration starts from 0 and gives 0 after the last format.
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
    // Only B's EmptyClipboard sends this notice. Opening the clipboard with no window just to
    // read, as above, left A the owner.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"A:WM_DESTROYCLIPBOARD"}));
    EXPECT_EQ(GetClipboardOwner(), b);
}

namespace {

// A display that shares a clipboard but shows nothing.
class SharingPort : public DisplayPort {
public:
    // Plays the part of the system's clipboard; the test reads and changes it directly, as another
    // program would.
    std::string system_text;
    const char* name() const override { return "sharing"; }
    void poll() override {}
    bool wait(DWORD) override { return false; }
    void present() override {}
    bool clipboard_text(std::string* utf8) override {
        // Empty text counts as no text to offer.
        if (system_text.empty()) return false;
        *utf8 = system_text;
        return true;
    }
    void set_clipboard_text(const std::string& utf8) override { system_text = utf8; }
};

} // namespace

TEST(Clipboard, TextIsSharedWithTheDisplaysClipboardAsUtf8) {
    SharingPort port;
    // The desktop is opened by hand to pass in the port, so the test must also close it, while the
    // port still exists.
    desktop_open(320, 200, &port);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text_block("na\xEFve"));
    CloseClipboard();
    EXPECT_EQ(port.system_text, "na\xC3\xAFve");
    // Text another program put there arrives as ANSI.
    port.system_text = "\xE2\x82\xAC"
                       "5 \xC3\xA0 la carte";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    OpenClipboard(nullptr);
    // The euro sign is E2 82 AC in UTF-8 and the single byte 80 in the ANSI code page. The literal
    // is split because the 5 would otherwise be read as part of the hex escape.
    EXPECT_EQ(read_text(), "\x80"
                           "5 \xE0 la carte");
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    CloseClipboard();
    desktop_close();
}

namespace {

// A bitmap of `w` x `h` pixels: red, with a blue pixel at (1, 0).
HBITMAP test_bitmap(int w, int h) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give
    // one without colour.
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(mem, x, y, x == 1 && y == 0 ? RGB(0, 0, 255) : RGB(255, 0, 0));
    // The bitmap is taken out of the DC before the DC goes, so the caller can select it or hand it
    // over.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bmp;
}

// A bitmap can be selected into one DC at a time, so it must not be in use elsewhere during this
// call.
COLORREF pixel_of(HBITMAP bmp, int x, int y) {
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    COLORREF c = GetPixel(mem, x, y);
    SelectObject(mem, old);
    DeleteDC(mem);
    return c;
}

} // namespace

TEST(Clipboard, BitmapsAreOfferedAsDibsAndTheOtherWayRound) {
    TestDesktop desk;
    // A bitmap in, a packed DIB out.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text_block("caption"));
    SetClipboardData(CF_BITMAP, test_bitmap(3, 2));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    // Two formats were set and the third, CF_DIB, is derived from the bitmap; it is listed after
    // the ones that were set.
    EXPECT_EQ(CountClipboardFormats(), 3);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), CF_BITMAP);
    EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), CF_DIB);
    EXPECT_EQ(EnumClipboardFormats(CF_DIB), 0u);
    HANDLE dib = GetClipboardData(CF_DIB);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(GetClipboardData(CF_DIB), dib); // made once
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
    EXPECT_EQ(info->bmiHeader.biWidth, 3);
    EXPECT_EQ(info->bmiHeader.biHeight, 2);
    EXPECT_EQ(info->bmiHeader.biBitCount, 24);
    // Bottom-up rows of 12 bytes (9 and padding), blue-green-red: the top row is the second one.
    const BYTE* bits = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(bits[0] | bits[1] << 8 | bits[2] << 16, 0xFF0000);    // red, bottom-left
    // The second row starts at byte 12 and a pixel takes 3 bytes, so x = 1 is at 12 + 3 = 15. Blue
    // is the first byte of a pixel and gives 0000FF.
    EXPECT_EQ(bits[15] | bits[16] << 8 | bits[17] << 16, 0x0000FF); // blue, top row, x = 1
    // The bytes are copied while the block is locked, because EmptyClipboard below discards the
    // clipboard's own block.
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(info),
                           reinterpret_cast<const BYTE*>(info) + GlobalSize(dib));
    GlobalUnlock(dib);
    CloseClipboard();

    // The DIB in, a bitmap out, with the same pixels.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, copy.size());
    std::memcpy(GlobalLock(block), copy.data(), copy.size());
    GlobalUnlock(block);
    SetClipboardData(CF_DIB, block);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)); // a picture only: nothing to paste as text
    HBITMAP bmp = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(pixel_of(bmp, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixel_of(bmp, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(pixel_of(bmp, 2, 1), RGB(255, 0, 0));

    // A damaged DIB gives no bitmap.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 10);
    std::memset(GlobalLock(junk), 0x7F, 10);
    GlobalUnlock(junk);
    // Set without emptying first, so it replaces the good DIB. The bitmap made from that one must
    // not be handed out again, and 10 bytes are too few even for the 40-byte header.
    SetClipboardData(CF_DIB, junk);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    CloseClipboard();
}
