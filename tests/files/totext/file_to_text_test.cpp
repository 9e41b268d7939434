// Files to text: the target's name (a plain name in the working folder), the text of fields, the temporary
// file renamed over the target, and the dialog over user files of a real vocab with their record files:
// golden texts for both separators, mock files without their key field, from and to references, an empty
// file, and Convert disabled by a change of the index.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/convert.h"
#include "core/values/scoped_cell.h"
#include "files/totext/file_to_text.h"
#include "files/totext/file_to_text_dlg.h"
#include "tests/files/reading/user_file_fixture.h"

namespace {

// The expected names show the rule: at most eight characters of the item name are kept, in lower
// case, then ".txt" is added, so "CUSTOMERFILE" gives "customer.txt". Separators and colons become
// underscores, and so do the dots of "..", while the single dot in "A.B" stays. "../etc/pw" has
// nine characters, so its last one is lost and the name is "___etc_p.txt". An empty name still
// gives a file name, "_.txt".
TEST(FileToText, TheTargetIsAPlainNameInTheWorkingFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"CUSTOMERFILE", "customer.txt"},
        {"ORD", "ord.txt"},
        {"..\\..\\X", "______x.txt"},
        {"../etc/pw", "___etc_p.txt"},
        {"C:AUTO", "c_auto.txt"},
        {"A.B", "a.b.txt"},
        {"..", "__.txt"},
        {"", "_.txt"},
    };
    for (const auto& [name, target] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(file_to_text_target(name), target);
    }
}

// The same cell is reused for all three sorts of value. The last step changes only its type and
// leaves the 42 in place, so the fixed wording must follow from the type and not from the
// contents.
TEST(FileToText, BinaryFieldsAreWrittenAsBinaryData) {
    ScopedCell cell;
    value_set_text(cell.get(), std::string("Smith"));
    EXPECT_EQ(file_to_text_field(cell.get()), "Smith");
    value_set_int(cell.get(), 42);
    EXPECT_EQ(file_to_text_field(cell.get()), CConvert().ValueToText(cell.get()));
    cell.get()->type = VALUE_BINARY;
    EXPECT_EQ(file_to_text_field(cell.get()), "Binary data");
}

TEST(FileToText, TheTargetIsReplacedOnlyWhenTheTextIsComplete) {
    TempDir dir;
    const std::string target = dir.path() + "/out.txt";
    dir.write("out.txt", "old text");
    {
        // The inner block ends this object's life without a Commit, which is what abandons the
        // text. The checks on the folder have to come after the block.
        TextTarget text;
        ASSERT_TRUE(text.Begin(target));
        ASSERT_TRUE(text.Append("half"));
        // Abandoned (a conversion that stopped): the target stays as it was, and nothing is left beside it.
    }
    EXPECT_EQ(read_file(target), "old text");
    // Counts the entries of the folder. One entry means that only out.txt is left and the
    // temporary file is gone.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1);
    TextTarget text;
    ASSERT_TRUE(text.Begin(target));
    ASSERT_TRUE(text.Append("a;b\r\n"));
    ASSERT_TRUE(text.Append("c;d\r\n"));
    // Both lines are appended by now, yet a reader of the target still gets the old text. Only
    // Commit, which returns 0 on success, puts the new text in its place.
    EXPECT_EQ(read_file(target), "old text");
    ASSERT_EQ(text.Commit(), 0);
    EXPECT_EQ(read_file(target), "a;b\r\nc;d\r\n");
    // Begin itself reports a folder that does not exist, so a caller learns of it before appending
    // anything.
    EXPECT_FALSE(TextTarget().Begin(dir.path() + "/no/such/folder/out.txt"));
}

// Drives the dialog through window messages, as a user would. A test calls Prepare, reads what
// Initialize put into the controls, then calls Convert. Prepare leaves the window open, so each
// test destroys it at its end.
class FileToTextDialogTest : public UserFileTest {
protected:
    void SetUp() override {
        UserFileTest::SetUp();
        desk_.ProgramResources("file_tools.rct");
    }

    // Opens the dialog, names the file, chooses the output type and the bounds, and initializes.
    void Prepare(CFileToTextDlg& dialog, const std::string& item, int outputType, const std::string& from,
                 const std::string& to) {
        ASSERT_TRUE(dialog.Create(IDD_FILE_TO_TEXT));
        dialog.ShowWindow(SW_SHOW);
        desk_.pump(dialog.m_hWnd);
        SetDlgItemText(dialog.m_hWnd, IDC_TO_TEXT_NAME, item.c_str());
        SendDlgItemMessage(dialog.m_hWnd, IDC_TO_TEXT_TYPE, CB_SETCURSEL, WPARAM(outputType), 0);
        // CB_SETCURSEL does not notify the parent window, so the selection change is sent by hand.
        // Without it the dialog would not be told of the new output type.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TO_TEXT_TYPE, CBN_SELCHANGE),
                           LPARAM(GetDlgItem(dialog.m_hWnd, IDC_TO_TEXT_TYPE)));
        SetDlgItemText(dialog.m_hWnd, IDC_TO_TEXT_FROM, from.c_str());
        SetDlgItemText(dialog.m_hWnd, IDC_TO_TEXT_TO, to.c_str());
        // Initialize is clicked last, when the name, type and both bounds are already in place.
        desk_.click(GetDlgItem(dialog.m_hWnd, IDC_TO_TEXT_INITIALIZE), dialog.m_hWnd);
    }
    void Convert(CFileToTextDlg& dialog) { desk_.click(GetDlgItem(dialog.m_hWnd, IDOK), dialog.m_hWnd); }
};

// The records are deliberately out of key order: K2, K1, K3, A0 must come out as A0, K1, K2, K3,
// which shows that the text follows the index and not the order of writing.
const std::vector<std::vector<std::string>> kCustomers = {
    {"K2", "Jones", "Leeds"}, {"K1", "Smith", "York"}, {"K3", "Brown", "Hull"}, {"A0", "Able", "Ayr"}};

TEST_F(FileToTextDialogTest, GoldenTextsOfEachKindOfFileAndRange) {
    // Output type 0 expects semicolons and 1 expects tabs. An empty bound leaves that end of the
    // range open, and both bounds are inclusive: "K1  " to "K2" gives two records, the trailing
    // spaces making no difference.
    struct Case {
        const char* what;
        int mock;
        int outputType;
        const char* from;
        const char* to;
        std::string text;
        const char* written;
        bool shortKeys = false;
    } cases[] = {
        {"mock 1 leaves the key out", 1, 0, "", "",
         "i;A0;Able;Ayr\r\ni;K1;Smith;York\r\ni;K2;Jones;Leeds\r\ni;K3;Brown;Hull\r\n",
         "Number of records written: 4"},
        {"mock 2 leaves the key out", 2, 1, "#K3", "", "i\tK3\tBrown\tHull\r\n",
         "Number of records written: 1"},
        // Every record once, in key order, though each index key holds bytes of the fields after the key.
        {"mock 1 with keys shorter than the index", 1, 0, "", "",
         "i;A0;Able;Ayr\r\ni;K1;Smith;York\r\ni;K2;Jones;Leeds\r\ni;K3;Brown;Hull\r\n",
         "Number of records written: 4", true},
        {"semicolons", 16, 0, "", "", "A0;Able;Ayr\r\nK1;Smith;York\r\nK2;Jones;Leeds\r\nK3;Brown;Hull\r\n",
         "Number of records written: 4"},
        {"tabs", 16, 1, "", "", "A0\tAble\tAyr\r\nK1\tSmith\tYork\r\nK2\tJones\tLeeds\r\nK3\tBrown\tHull\r\n",
         "Number of records written: 4"},
        {"from K1 to K2", 16, 0, "K1  ", "K2", "K1;Smith;York\r\nK2;Jones;Leeds\r\n",
         "Number of records written: 2"},
        {"from \"A0\" in quotes to \"A0\"", 16, 0, "\"A0\"", "A0", "A0;Able;Ayr\r\n",
         "Number of records written: 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case its own item; all of them write customer.txt.
        const auto [item, shortName] = CaseFileNames(n++);
        // The target left by the case before must go first. Otherwise Initialize would ask about
        // overwriting it, and the check for no message boxes below would fail.
        std::filesystem::remove(path("customer.txt"));
        ASSERT_NO_FATAL_FAILURE(MakeFile(item, shortName, c.mock, kCustomers, c.shortKeys));
        CFileToTextDlg dialog;
        Prepare(dialog, item, c.outputType, c.from, c.to);
        EXPECT_EQ(Text(dialog, IDC_TO_TEXT_TARGET), "Name of the target file: customer.txt");
        // The count covers the whole file whatever the bounds are: the case from K1 to K2 shows 4
        // here and writes 2.
        EXPECT_EQ(Text(dialog, IDC_TO_TEXT_COUNT), "Number of records in the file: 4");
        EXPECT_EQ(Text(dialog, IDC_TO_TEXT_INDEX_LABEL), "Number of indexes: 1");
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDOK)));
        Convert(dialog);
        EXPECT_EQ(read_file(path("customer.txt")), c.text);
        EXPECT_EQ(Text(dialog, IDC_TO_TEXT_WRITTEN), c.written);
        // The first line is shown with its line end, hence the 2 added. For "A0;Able;Ayr" the line
        // end is found at 11, so 13 characters are compared.
        EXPECT_EQ(Text(dialog, IDC_TO_TEXT_FIRST), c.text.substr(0, c.text.find("\r\n") + 2));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDOK)));
        // The streamed shown[0] is evaluated only when the check fails, and then the list has at
        // least one entry.
        EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown[0];
        dialog.DestroyWindow();
    }
}

TEST_F(FileToTextDialogTest, AnEmptyFileWritesNoLinesAndAnExistingTargetStaysUntilConvert) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("CUSTOMERFILE", "CUST", 16, {}));
    temp_.write("customer.txt", "kept");
    CFileToTextDlg dialog;
    // The answer is set before Prepare because the overwrite question comes up during its
    // Initialize click.
    boxes_.answers = {IDOK};
    Prepare(dialog, "CUSTOMERFILE", 0, "", "");
    EXPECT_EQ(
        boxes_.shown,
        std::vector<std::string>{
            "The target file already exists and will be overwritten. OK to overwrite, Cancel to abort"});
    // Agreeing to overwrite does not touch the target yet; the old text stays until Convert runs.
    EXPECT_EQ(read_file(path("customer.txt")), "kept");
    // A change of the index asks for Initialize again.
    SendDlgItemMessage(dialog.m_hWnd, IDC_TO_TEXT_INDEX, CB_SETCURSEL, 0, 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TO_TEXT_INDEX, CBN_SELCHANGE),
                       LPARAM(GetDlgItem(dialog.m_hWnd, IDC_TO_TEXT_INDEX)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDOK)));
    boxes_.shown.clear();
    desk_.click(GetDlgItem(dialog.m_hWnd, IDC_TO_TEXT_INITIALIZE), dialog.m_hWnd);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDOK)));
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    // With no records the old text "kept" is still replaced, so the target ends up existing and
    // empty.
    EXPECT_EQ(read_file(path("customer.txt")), "");
    EXPECT_EQ(Text(dialog, IDC_TO_TEXT_WRITTEN), "Number of records written: 0");
    dialog.DestroyWindow();
}

TEST_F(FileToTextDialogTest, NamesThatAreNoFilesAreRefused) {
    // Import returns false when it succeeds, and result_ explains a failure. FILL becomes a verb,
    // a name the vocab has but which is no file.
    ASSERT_FALSE(Import(VerbBlock("FILL", Line({"COPY", "\"x", "STATE"})))) << result_;
    CFileToTextDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_FILE_TO_TEXT));
    dialog.ShowWindow(SW_SHOW);
    desk_.pump(dialog.m_hWnd);
    // Before a file is initialized the number of indexes is unknown, so the label shows "?" and
    // the list offers 30 entries.
    EXPECT_EQ(Text(dialog, IDC_TO_TEXT_INDEX_LABEL), "Number of indexes: ?");
    EXPECT_EQ(SendDlgItemMessage(dialog.m_hWnd, IDC_TO_TEXT_INDEX, CB_GETCOUNT, 0, 0), 30);
    for (const char* name : {"NOSUCHITEM", "FILL"}) {
        SetDlgItemText(dialog.m_hWnd, IDC_TO_TEXT_NAME, name);
        desk_.click(GetDlgItem(dialog.m_hWnd, IDC_TO_TEXT_INITIALIZE), dialog.m_hWnd);
    }
    // One box for each name, in the order of the loop: the missing item first, then the verb.
    EXPECT_EQ(boxes_.shown,
              (std::vector<std::string>{"This item does not exist in the vocab", "This item is not a file"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, IDOK)));
    // By the naming rule FILL would have given fill.txt, so its absence shows that the refusal
    // came before any output.
    EXPECT_FALSE(std::filesystem::exists(path("fill.txt")));
    dialog.DestroyWindow();
}

} // namespace
