// The unit viewer on the headless desktop over real record files: the vocab closed while it is open and
// opened again when it closes, a typed record's first page, the edit of one byte (taken, refused, dropped
// or saved through the save question) and the bounds of units.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/validation/program_vocab.h"
#include "files/viewer/vdf_unit_view.h"
#include "files/viewer/vdf_viewer_dlg.h"
#include "platform/framework/winapp.h"
#include "tests/files/validation/validator_fixtures.h"
#include "tests/support/dialog_boxes.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/host/tool_host.h"

using namespace validatortest;

namespace {

class VdfViewerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.ToolHost(&host_);
        desk_.ProgramResources("file_tools.rct");
        make_vocab_file(Path("olvocab.vdf"));
        ASSERT_TRUE(reopen_program_vocab());
        make_typed_file(Path("typed.vdf"), 60, 600);
        ASSERT_TRUE(dialog_.Create(IDD_VDF_VIEWER));
        dialog_.ShowWindow(SW_SHOW);
        desk_.pump(dialog_.m_hWnd);
    }
    void TearDown() override {
        if (dialog_.m_hWnd) dialog_.DestroyWindow();
        close_program_vocab();
    }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Click(int id) { desk_.click(GetDlgItem(dialog_.m_hWnd, id), dialog_.m_hWnd); }
    std::string Text(int id) const {
        char text[512] = {};
        GetDlgItemText(dialog_.m_hWnd, id, text, sizeof text);
        return text;
    }
    void Set(int id, const std::string& text) { SetDlgItemText(dialog_.m_hWnd, id, text.c_str()); }
    // Views unit `unit` of kind `kind` of the file.
    void View(const std::string& file, int kind, const std::string& unit) {
        Set(IDC_VIEWER_FILE, file);
        SendDlgItemMessage(dialog_.m_hWnd, IDC_VIEWER_KIND, CB_SETCURSEL, WPARAM(kind), 0);
        dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEWER_KIND, CBN_SELCHANGE),
                            LPARAM(GetDlgItem(dialog_.m_hWnd, IDC_VIEWER_KIND)));
        Set(IDC_VIEWER_UNIT, unit);
        Click(IDOK);
        desk_.pump(dialog_.m_hWnd);
    }
    std::string Cell(int col, int row) const {
        GridCell cell;
        dialog_.m_grid.Grid()->GetCell(col, row, &cell);
        return cell.text;
    }
    // Edits the byte at `offset` of the unit shown with `text`, as the grid hands it over.
    int Edit(int offset, const std::string& text) {
        dialog_.m_grid.m_currentRow = offset / 16;
        dialog_.m_grid.m_currentColumn = hex_column_of(offset % 16);
        const int answer = dialog_.EditCell(text);
        desk_.pump(dialog_.m_hWnd);
        return answer;
    }

    TempDir temp_;
    const std::string dir_ = temp_.path();
    ScopedWorkingFolder folder_{dir_};
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_};
    DialogDesktop desk_;
    CWinApp app_{"Unit viewer test"};
    ToolHost host_;
    AnsweredBoxes boxes_;
    CVdfViewerDlg dialog_;
    ScopedServices services_;
};

TEST_F(VdfViewerDialogTest, OpensOnTheVocabClosedAndOpensItAgainWhenItCloses) {
    EXPECT_EQ(vocab_handle(), nullptr);
    EXPECT_EQ(Text(IDC_VIEWER_FILE), "olvocab.vdf");
    EXPECT_EQ(Text(IDC_VIEWER_DECIMAL), "Dec");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_.m_hWnd, IDC_VIEWER_UNIT)));
    View("olvocab.vdf", VIEW_KIND_CONTROL, "0");
    EXPECT_EQ(Text(IDC_VIEWER_UNIT_SIZE), "Unit size: 256");
    EXPECT_EQ(Cell(1, -1), "00");
    EXPECT_EQ(Cell(19, -1), "0F");
    EXPECT_EQ(Cell(5, -1), " ");
    EXPECT_EQ(Cell(-1, 1), "  10");
    Click(IDCANCEL);
    EXPECT_NE(vocab_handle(), nullptr);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(VdfViewerDialogTest, ARecordsFirstPageShowsItsKeyAndLinks) {
    View(Path("typed.vdf"), VIEW_KIND_DATA, "0");
    // Data unit 0 becomes 1.
    EXPECT_EQ(Text(IDC_VIEWER_UNIT), "1");
    EXPECT_EQ(Text(IDC_VIEWER_UNIT_DEC), "Unit number (dec): 1");
    const FileLayout layout(Path("typed.vdf"));
    const std::vector<BYTE> page = read_bytes(Path("typed.vdf"), layout.PageOffset(1), 256);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%.2X", page[12]);
    EXPECT_EQ(Cell(hex_column_of(12), 0), expected);
    EXPECT_EQ(dialog_.m_nBytesShown, 256);
    EXPECT_EQ(dialog_.m_nLastRow, 15);
    // Unit numbers beyond the file are refused and unit 1 is shown instead.
    View(Path("typed.vdf"), VIEW_KIND_DATA, "100000");
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"The unit number is too big"});
    EXPECT_EQ(Text(IDC_VIEWER_UNIT), "1");
    boxes_.shown.clear();
    View(Path("typed.vdf"), VIEW_KIND_BITMAP, "1");
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"The unit number is too big"});
    EXPECT_EQ(Text(IDC_VIEWER_NEXT_LINK), "Next unit is: -");
    EXPECT_EQ(Text(IDC_VIEWER_PREVIOUS_LINK), "Prev unit is: -");
}

TEST_F(VdfViewerDialogTest, ByteEditsAreTakenRefusedDroppedOrSaved) {
    const std::string file = Path("typed.vdf");
    const FileLayout layout(file);
    const uint64_t at = layout.PageOffset(1);
    const std::vector<BYTE> before = read_bytes(file, at, 256);
    View(file, VIEW_KIND_DATA, "1");
    // Edit on a cell that holds no byte.
    dialog_.m_grid.m_currentRow = 0;
    dialog_.m_grid.m_currentColumn = 5;
    Click(IDC_VIEWER_EDIT);
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"The selected cell cannot be edited"});
    boxes_.shown.clear();

    const int offset = 20;
    EXPECT_EQ(Edit(offset, "04"), 1);
    EXPECT_EQ(dialog_.m_editBuffer[offset], 4);
    EXPECT_EQ(Cell(hex_column_of(offset % 16), 1), "04");
    EXPECT_EQ(dialog_.m_bModified, 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_.m_hWnd, IDC_VIEWER_SAVE_EDIT)));
    EXPECT_EQ(Edit(offset, "100"), 0);
    EXPECT_EQ(boxes_.shown,
              std::vector<std::string>{"You must enter a valid hex number not greater than FF"});
    EXPECT_EQ(dialog_.m_editBuffer[offset], 4);
    EXPECT_EQ(Cell(hex_column_of(offset % 16), 1), "04");
    boxes_.shown.clear();

    // Cancel keeps the change and the unit; No drops it; nothing reached the file.
    boxes_.answers = {IDCANCEL};
    View(file, VIEW_KIND_DATA, "2");
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"Save changes to the current unit?"});
    EXPECT_EQ(dialog_.m_bModified, 1);
    EXPECT_EQ(Text(IDC_VIEWER_UNIT_DEC), "Unit number (dec): 1");
    boxes_.answers = {IDNO};
    View(file, VIEW_KIND_DATA, "2");
    EXPECT_EQ(dialog_.m_bModified, 0);
    EXPECT_EQ(Text(IDC_VIEWER_UNIT_DEC), "Unit number (dec): 2");
    EXPECT_EQ(read_bytes(file, at, 256), before);

    // Yes writes the unit, and Save Edit writes it too.
    boxes_.shown.clear();
    View(file, VIEW_KIND_DATA, "1");
    EXPECT_EQ(Edit(offset, "4A"), 1);
    boxes_.answers = {IDYES};
    View(file, VIEW_KIND_DATA, "2");
    std::vector<BYTE> after = before;
    after[offset] = 0x4A;
    EXPECT_EQ(read_bytes(file, at, 256), after);
    View(file, VIEW_KIND_DATA, "1");
    EXPECT_EQ(Edit(offset + 1, "0F"), 1);
    Click(IDC_VIEWER_SAVE_EDIT);
    after[offset + 1] = 0x0F;
    EXPECT_EQ(read_bytes(file, at, 256), after);
    EXPECT_EQ(Cell(hex_column_of((offset + 1) % 16), 1), "0F");
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"Save changes to the current unit?"});
}

} // namespace

// Every label of the dialog is in sight: the grid, which the dialog places itself, lies over none of them.
TEST_F(VdfViewerDialogTest, TheGridCoversNoLabel) {
    RECT grid;
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog_.m_hWnd, IDC_VIEWER_GRID), &grid));
    for (int id : {IDC_VIEWER_FILE_LABEL, IDC_VIEWER_KIND_LABEL, IDC_VIEWER_UNIT_LABEL, IDC_VIEWER_ITEM_NAME,
                   IDC_VIEWER_ITEM_TYPE, IDC_VIEWER_UNIT_DEC, IDC_VIEWER_UNIT_SIZE, IDC_VIEWER_PREVIOUS_LINK,
                   IDC_VIEWER_NEXT_LINK}) {
        SCOPED_TRACE(id);
        RECT label, both;
        ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog_.m_hWnd, id), &label));
        EXPECT_FALSE(IntersectRect(&both, &grid, &label));
    }
    // The grid keeps its size.
    EXPECT_EQ(grid.right - grid.left, 601);
    EXPECT_EQ(grid.bottom - grid.top, 286);
}
