/*
 * Runs the colour chooser and the picture box as a user would and checks what they leave behind. A
 * test first queues its user steps on the test desktop and then calls the built-in through its
 * table row. The call is modal, so the steps run inside it, and the last one has to close the
 * dialog or the call would not return. Results come back through the operand cells, through
 * variables the steps fill from the open window, and through the recorded message boxes.
 */
#include <gtest/gtest.h>

#include "forms/dialogs/verb_dialogs.h"
#include "runtime/interp/builtin_table.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/test_paths.h"

namespace {

constexpr DWORD STD_CHOOSE_COLOUR = 341, STD_SHOW_PICTURE = 420;

// Calls a built-in through its row of the table, as the interpreter does.
int call_builtin(DWORD standard, std::vector<ValueCell*> cells) {
    const BuiltinHandler* h = LookupBuiltinHandler(standard);
    EXPECT_NE(h, nullptr);
    EXPECT_NE(h, BUILTIN_NOT_BUILT);
    // The expectations above only record a failure and carry on, so this return is what keeps a
    // null or unbuilt handler from being called.
    if (!h || h == BUILTIN_NOT_BUILT) return -1;
    // The handler gets a bare array without a count, so the cells must match the row's operands in
    // number and order.
    std::vector<void*> operands(cells.begin(), cells.end());
    return h->call(operands.data());
}

// The services are given a pointer to dialogs_. They are declared after it and therefore destroyed
// before it, so the pointer does not outlive its target; keep this order.
class VerbDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { services_.VerbDialogs(&dialogs_); }
    DialogDesktop desk;
    AnsweredBoxes boxes_;
    std::vector<std::string>& boxes = boxes_.shown;
    CommonVerbDialogs dialogs_;
    ScopedServices services_;
};

} // namespace

TEST_F(VerbDialogsTest, ChooseColourRunsTheColourDialogOnTheCells) {
    struct Case {
        const char* mode;
        bool full; // opened fully
        bool ok;
        std::string r, g, b; // the cells afterwards
    };
    const Case cases[] = {
        {"0", true, true, "255", "0", "0"},
        {"1", false, true, "255", "0", "0"},
        {"1", false, false, "10", "20", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.ok ? " ok" : " cancelled"));
        // can_open starts as the opposite of what is expected, so the check also fails if the step
        // never ran.
        bool full = true, can_open = true;
        desk.script([&] {
            HWND dlg = common_dialog();
            full = IsWindowVisible(GetDlgItem(dlg, COLOR_RED));
            can_open = IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX));
            // The first basic colour of the second row: pure red.
            RECT r{};
            GetWindowRect(GetDlgItem(dlg, COLOR_BOX1), &r);
            // The rectangle comes in screen coordinates, while the click is given relative to the
            // dialog.
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
            // The box shows 8 columns and 6 rows of colours. One sixteenth of the width is the
            // middle of the first column, and 3/12 of the height is the middle of the second row.
            DialogDesktop::queue_click(dlg, r.left + (r.right - r.left) / 16,
                                       r.top + (r.bottom - r.top) * 3 / 12);
        });
        desk.script([&] { DialogDesktop::queue_key(c.ok ? VK_RETURN : VK_ESCAPE); });
        // The starting colour 10, 20, 30 differs from the clicked red in each part, so the
        // cancelled case shows that the click alone does not reach the cells.
        Cell mode(c.mode), red("10"), green("20"), blue("30");
        call_builtin(STD_CHOOSE_COLOUR, {mode, red, green, blue});
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(can_open, false); // open already, or never to be opened
        EXPECT_EQ(shown(red), c.r);
        EXPECT_EQ(shown(green), c.g);
        EXPECT_EQ(shown(blue), c.b);
    }
}

TEST_F(VerbDialogsTest, ShowPictureSizesTheBoxByItsModeOrReportsAMissingFile) {
    const std::string bmp = test_source_dir() + "/tests/platform/fixtures/bmp/sixteen_info_24.bmp"; // 13 x 7
    // Mode 0 (and a mode out of range) fits the window to the picture, 5 pixels wider and 32 higher; the
    // others take the size given. The box is centred over its owner, here the screen.
    struct Case {
        const char* mode;
        int width, height;
    };
    // The picture of 13 x 7 gives 13 + 5 = 18 and 7 + 32 = 39 for modes 0 and 7; the other two
    // keep the 200 x 120 of the cells.
    const Case cases[] = {{"0", 18, 39}, {"1", 200, 120}, {"2", 200, 120}, {"7", 18, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RECT window{};
        std::string caption;
        bool buttons = true;
        desk.script([&] {
            HWND dlg = GetActiveWindow();
            GetWindowRect(dlg, &window);
            char buf[64];
            GetWindowText(dlg, buf, sizeof buf);
            caption = buf;
            buttons = IsWindowVisible(GetDlgItem(dlg, IDOK)) || IsWindowVisible(GetDlgItem(dlg, IDCANCEL));
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        Cell file(bmp.c_str()), mode(c.mode), height("120"), width("200"), title("Caf\x82");
        // The height comes before the width in the operands. The title is in the OEM code page,
        // where 0x82 is the e with acute accent; the caption must show it as 0xE9 of the Windows
        // code page.
        call_builtin(STD_SHOW_PICTURE, {file, mode, height, width, title});
        EXPECT_FALSE(desk.steps_left());
        EXPECT_EQ(caption, "Caf\xe9");
        EXPECT_FALSE(buttons);
        EXPECT_EQ(window.right - window.left, c.width);
        EXPECT_EQ(window.bottom - window.top, c.height);
        // The desktop is 1024 x 768, so a window of 18 x 39 starts at (1024 - 18) / 2 = 503 and,
        // rounded down, at 364.
        EXPECT_EQ(window.left, (1024 - c.width) / 2);
        EXPECT_EQ(window.top, (768 - c.height) / 2);
    }
    EXPECT_EQ(boxes, std::vector<std::string>{});
    boxes.clear();
    // No step is queued for the missing file: the call has to return by itself, with the message
    // as its only effect.
    Cell file("/no/such/picture.bmp"), mode("0"), height("1"), width("1"), title("t");
    call_builtin(STD_SHOW_PICTURE, {file, mode, height, width, title});
    EXPECT_EQ(boxes, (std::vector<std::string>{"/no/such/picture.bmp does not exist"}));
}

TEST_F(VerbDialogsTest, ShowPictureShowsJpegAndPngPictures) {
    for (const char* name : {"picture.jpg", "picture.png", "picture.gif"}) {
        SCOPED_TRACE(name);
        const std::string file = test_source_dir() + "/tests/platform/fixtures/pictures/" + name; // 20 x 10
        RECT window{};
        COLORREF left = 0, right = 0;
        desk.script([&] {
            HWND dlg = GetActiveWindow();
            GetWindowRect(dlg, &window);
            // This forces the pending paint, without which the pixels could be read before the
            // picture is drawn.
            UpdateWindow(dlg);
            HDC dc = GetDC(dlg);
            // The points lie in row 5 of 10, well inside the left and right halves of a picture 20
            // wide, so neither touches the border between the colours.
            left = GetPixel(dc, 3, 5);
            right = GetPixel(dc, 16, 5);
            ReleaseDC(dlg, dc);
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        Cell path(file.c_str()), mode("0"), height("0"), width("0"), title("Picture");
        call_builtin(STD_SHOW_PICTURE, {path, mode, height, width, title});
        EXPECT_FALSE(desk.steps_left());
        // The window is the picture's size, 5 pixels wider and 32 higher; the frame takes its share of both.
        EXPECT_EQ(window.right - window.left, 25);
        EXPECT_EQ(window.bottom - window.top, 42);
        // The limits leave room for JPEG, whose lossy coding need not give back pure red and blue.
        EXPECT_TRUE(GetRValue(left) > 240 && GetBValue(left) < 16) << std::hex << left;
        EXPECT_TRUE(GetBValue(right) > 240 && GetRValue(right) < 16) << std::hex << right;
    }
    EXPECT_EQ(boxes, std::vector<std::string>{});
}
