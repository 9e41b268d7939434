// The application splash a menu form asks for: a picture file placed in the main window's client area by its
// rectangle, kept for its seconds on the virtual clock, and the boxes of a picture that cannot be shown or
// painted.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/app/splash_dlg.h"
#include "tests/shell/app/shell_fixture.h"

namespace {

// A BMP file of `width` x `height` pixels: 8 bits with a grey colour table, or 24 bits without a table.
std::string bmp_file(int width, int height, int bits) {
    const int colours = bits == 8 ? 256 : 0;
    const int stride = ((width * bits / 8) + 3) & ~3;
    const uint32_t offset = 14 + 40 + 4 * colours;
    const uint32_t size = offset + static_cast<uint32_t>(stride * height);
    std::string f;
    auto put16 = [&](uint16_t v) { f.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { f.append(reinterpret_cast<const char*>(&v), 4); };
    f += "BM";
    put32(size);
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<uint32_t>(width));
    put32(static_cast<uint32_t>(height));
    put16(1);
    put16(static_cast<uint16_t>(bits));
    for (int i = 0; i < 6; ++i)
        put32(0);
    for (int i = 0; i < colours; ++i)
        put32(static_cast<uint32_t>(i * 0x010101));
    f.append(static_cast<size_t>(stride * height), '\x40');
    return f;
}

class SplashTest : public ShellTest {
protected:
    // An application splash of the picture `file` at `left`, `top` (40 x 30), for `seconds`.
    HWND ShowApplicationSplash(const std::string& file, LONG left, LONG top, DWORD seconds) {
        app_.m_bSplashActive = 1;
        app_.m_splash.mode = SPLASH_PICTURE_FILE;
        app_.m_splash.pictureFile = file;
        app_.m_splash.rect = RECT{left, top, left + 40, top + 30};
        app_.m_splash.displaySeconds = seconds;
        app_.ShowSplash();
        return app_.m_splash.window ? app_.m_splash.window->m_hWnd : nullptr;
    }
};

} // namespace

TEST_F(SplashTest, AnApplicationSplashStandsWhereItsRectangleSays) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    dir_.write("logo.bmp", bmp_file(40, 30, 8));
    RECT client;
    GetClientRect(frame->m_hWnd, &client);
    struct Case {
        LONG left, top;
        LONG x, y; // the splash's corner in the client area
    };
    const Case cases[] = {
        {-1, -1, 0, 0},
        {0, 0, (client.right - 40) / 2, (client.bottom - 30) / 2},
        {100, 50, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        HWND splash = ShowApplicationSplash(dir_ / "logo.bmp", c.left, c.top, 3600);
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(IsWindowVisible(splash));
        RECT r;
        GetWindowRect(splash, &r);
        POINT corner{r.left, r.top};
        ScreenToClient(frame->m_hWnd, &corner);
        EXPECT_EQ(corner.x, c.x);
        EXPECT_EQ(corner.y, c.y);
        EXPECT_EQ(r.right - r.left, 40);
        EXPECT_EQ(r.bottom - r.top, 30);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(splash, IDC_SPLASH_VERSION)));
        EXPECT_TRUE(app_.m_splash.pictureFile.empty());
        EXPECT_EQ(app_.m_splash.displayTime, 3600u * 1000u);
    }
    // An hour: still up a second before it, gone after it.
    desk_.clock().advance(3599 * 1000);
    app_.OnIdle(0);
    ASSERT_NE(app_.m_splash.window, nullptr);
    desk_.clock().advance(1001);
    app_.OnIdle(0);
    EXPECT_EQ(app_.m_splash.window, nullptr);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(SplashTest, APictureThatCannotBeShownOrPaintedSaysSo) {
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* name;
        std::string file; // "" for none
        std::vector<std::string> boxes;
        bool shown;
    };
    const Case cases[] = {
        {"no such file", "", {SPLASH_OPEN_ERROR_TEXT}, false},
        {"not a bitmap",
         "BX not a bitmap at all, but long enough to be read as one if nothing checked it",
         {"The BMP file does not have a valid header.  Cannot continue.", SPLASH_READ_ERROR_TEXT},
         false},
        // Every paint of a picture without a colour table says so.
        {"no colour table", bmp_file(40, 30, 24), {SPLASH_NO_PALETTE_TEXT, SPLASH_NO_PALETTE_TEXT}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.boxes.clear();
        if (!c.file.empty()) dir_.write("picture.bmp", c.file);
        HWND splash = ShowApplicationSplash(dir_ / (c.file.empty() ? "missing.bmp" : "picture.bmp"), 0, 0, 5);
        ASSERT_NE(splash, nullptr) << "the window is made even when it cannot be shown";
        EXPECT_EQ(IsWindowVisible(splash) != FALSE, c.shown);
        if (c.shown) {
            desk_.pump();
            InvalidateRect(splash, nullptr, TRUE);
            UpdateWindow(splash);
        }
        EXPECT_EQ(box_texts(), c.boxes);
        app_.CloseSplash();
    }
}
