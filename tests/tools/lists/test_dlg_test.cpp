// The test dialog: its opening texts, the grid test writing a picture and the row number into each of the
// first 100 rows of a grid that shows, and the key press box.
#include "tools/lists/test_dlg.h"

#include "tests/tools/lists/list_dialog_session.h"

namespace {

class TestDlgTest : public ListDialogTest {};

TEST_F(TestDlgTest, OkWritesTheGridTestIntoAGridThatShows) {
    CTestDlg dialog;
    Run(dialog, "Test", [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_TEST_BUTTON), "Hello");
        EXPECT_EQ(Text(d, IDC_TEST_RICH_EDIT), "World");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_TEST_LIST)));
        GridControl* grid = dialog.m_grid.Grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(IsWindowVisible(grid->Window()));
        Click(d, IDOK);
        // OK leaves the dialog open.
        EXPECT_TRUE(IsWindow(d));
        ASSERT_EQ(grid->GetNumberRows(), TEST_GRID_ROWS);
        for (int row : {0, 42, TEST_GRID_ROWS - 1}) {
            SCOPED_TRACE(row);
            EXPECT_EQ(grid->Effective(1, row).text, std::to_string(row));
            EXPECT_NE(grid->Effective(0, row).bitmap, nullptr);
        }
        SendMessage(d, WM_KEYDOWN, 'A', 0);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"key down"});
    });
}

} // namespace
