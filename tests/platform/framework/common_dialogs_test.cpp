/*
 * Runs the wrappers for the file, colour and font dialogs and checks what they report once DoModal
 * returns. Input is queued as steps beforehand, because DoModal holds the test until the dialog
 * ends. The file tests see a temporary folder as drive E, so paths and listings are known in
 * advance.
 */
#include <cstring>

#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "tests/platform/framework/framework_harness.h"
#include "tests/support/commdlg_harness.h"

namespace {

class CommonDialogWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("one.vdf", "1");
        dir.write("two.vdf", "2");
        dir.write("note.txt", "n");
        set_drive_root('E', dir.path().c_str());
    }
    // This runs before the members are destroyed, so the drive stops pointing at the folder before
    // the folder goes away.
    void TearDown() override { set_drive_root('E', nullptr); }
    void steps(std::vector<std::function<void()>> list) {
        for (auto& s : list)
            desk.script(s);
    }
    TempDir dir;
    DialogDesktop desk;
};

} // namespace

TEST_F(CommonDialogWrappers, FileDialogTakesTheFrameworkFilterAndSplitsThePath) {
    // The filter holds pairs of label and pattern separated by bars, with a double bar at the end.
    // The first pair is active, so note.txt is not listed.
    CFileDialog dlg(TRUE, "vdf", nullptr, OFN_HIDEREADONLY, "Record files (*.vdf)|*.vdf|All files|*.*||");
    dlg.m_ofn.lpstrInitialDir = "E:\\";
    std::vector<std::string> filters, files;
    steps({[&] {
        filters = list_lines(cmb1);
        files = list_lines(lst1);
        // The name is typed without an extension; the result below is "two.vdf".
        type_into(edt1, "two", true);
    }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(filters, (std::vector<std::string>{"Record files (*.vdf)", "All files"}));
    EXPECT_EQ(files, (std::vector<std::string>{"one.vdf", "two.vdf"}));
    EXPECT_STREQ(dlg.GetPathName(), "E:\\two.vdf");
    EXPECT_STREQ(dlg.GetFileName(), "two.vdf");
    EXPECT_STREQ(dlg.GetFileExt(), "vdf");
    EXPECT_STREQ(dlg.GetFileTitle(), "two");
    POSITION pos = dlg.GetStartPosition();
    EXPECT_STREQ(dlg.GetNextPathName(pos), "E:\\two.vdf");
    EXPECT_EQ(pos, nullptr);
}

TEST_F(CommonDialogWrappers, SeveralFilesAreWalkedByPosition) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "All files|*.*||");
    dlg.m_ofn.lpstrInitialDir = "E:\\";
    // With several names, each is put in quotes, and the walk returns them in the order typed.
    steps({[] { type_into(edt1, "\"one.vdf\" \"note.txt\"", true); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    std::vector<std::string> paths;
    for (POSITION pos = dlg.GetStartPosition(); pos;)
        paths.push_back(dlg.GetNextPathName(pos).str());
    EXPECT_EQ(paths, (std::vector<std::string>{"E:\\one.vdf", "E:\\note.txt"}));
    // Cancelled.
    CFileDialog save(FALSE);
    steps({[] { DialogDesktop::queue_key(VK_ESCAPE); }});
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_FALSE(desk.steps_left());
}

TEST_F(CommonDialogWrappers, ColourDialogKeepsTheProgramsCustomColours) {
    CColorDialog dlg(RGB(1, 2, 3), CC_FULLOPEN);
    // Just the red part is replaced, so RGB(1, 2, 3) becomes RGB(200, 2, 3). Adding it stores it
    // in the first custom slot.
    steps({[] { type_into(COLOR_RED, "200"); }, [] { click_item(COLOR_ADD); }, [] { click_item(IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 2, 3));
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(200, 2, 3));
    CColorDialog again;
    COLORREF first = 0;
    steps({[&] {
               RECT r{};
               HWND d = common_dialog();
               GetWindowRect(GetDlgItem(d, COLOR_CUSTOM1), &r);
               MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&r), 2);
               // The custom colours form 8 columns and 2 rows, so a sixteenth of the width and a
               // quarter of the height is the centre of the first cell.
               DialogDesktop::queue_click(d, r.left + (r.right - r.left) / 16,
                                          r.top + (r.bottom - r.top) / 4);
           },
           [] { click_item(IDOK); }});
    ASSERT_EQ(again.DoModal(), IDOK);
    first = again.GetColor();
    EXPECT_EQ(first, RGB(200, 2, 3));
    // The custom colours are shared between dialogs, so the slot is set to white for whatever runs
    // next.
    CColorDialog::GetSavedCustomColors()[0] = RGB(255, 255, 255);
}

TEST_F(CommonDialogWrappers, FontDialogReportsTheChosenFont) {
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = -16;
    CFontDialog dlg(&lf);
    steps({[] { type_into(cmb2, "Bold Italic"); }, [] { type_into(cmb3, "14"); }, [] { click_item(chx1); },
           [] { click_item(IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetFaceName(), "Arial");
    // The size is in tenths of a point, so 14 points read as 140.
    EXPECT_EQ(dlg.GetSize(), 140);
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_TRUE(dlg.IsItalic());
    EXPECT_TRUE(dlg.IsStrikeOut());
    EXPECT_FALSE(dlg.IsUnderline());
    LOGFONT got{};
    dlg.GetCurrentFont(&got);
    // A negative height means character height in pixels: 14 * 96 / 72 is 18.67, rounded to 19, so
    // -19 is expected.
    EXPECT_EQ(got.lfHeight, -MulDiv(14, 96, 72));
}
