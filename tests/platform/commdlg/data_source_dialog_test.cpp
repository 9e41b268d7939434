// The data-source dialog headless: the DSN files of a folder, a new DSN file made for a driver and its
// keywords, the machine data sources, and the refusals of names that are not there.
#include "platform/commdlg/data_source_dialog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/controls/tab_control.h"
#include "tests/support/commdlg_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets up a folder whose entries test the file list: two DSN files with the extension in different
// case, a text file, and a directory named like a DSN file. Message boxes are answered with OK and
// their texts kept in boxes, so a refusal does not stall the script and can be compared
// afterwards.
class DataSourceDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("shop.dsn", "[ODBC]\r\nDRIVER=SQLite3\r\n");
        folder.write("Stock.DSN", "[ODBC]\r\nDRIVER=SQLite3\r\n");
        folder.write("notes.txt", "no data source");
        folder.mkdir("old.dsn");
        input.folder = folder.path();
        input.drivers = {"SQLite3", "PostgreSQL"};
        input.machineSources = {{"Orders", "User", "SQLite3"}, {"Ledger", "System", "PostgreSQL"}};
        set_message_box_responder([this](const MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return IDOK;
        });
    }

    // Queues the steps before opening, as ChooseDataSource returns when the dialog closes. The
    // call fills choice, which the tests read after it.
    bool Run(std::vector<std::function<void()>> steps) {
        for (auto& s : steps)
            desk.script(s);
        const bool chosen = ChooseDataSource(nullptr, input, &choice);
        EXPECT_FALSE(desk.steps_left());
        return chosen;
    }
    // Setting the selection by message sends no TCN_SELCHANGE, so the notification that a user's
    // click would cause is sent by hand. Pages count from 0, and 1 is the machine page.
    void ShowPage(int page) {
        HWND tabs = GetDlgItem(common_dialog(), DSN_TABS);
        SendMessage(tabs, TCM_SETCURSEL, WPARAM(page), 0);
        NMHDR hdr{tabs, static_cast<UINT_PTR>(DSN_TABS), TCN_SELCHANGE};
        SendMessage(common_dialog(), WM_NOTIFY, DSN_TABS, reinterpret_cast<LPARAM>(&hdr));
    }

    TempDir folder;
    DialogDesktop desk;
    DataSourceDialogInput input;
    DataSourceChoice choice;
    std::vector<std::string> boxes;
};

TEST_F(DataSourceDialogTest, TheFilePageListsTheDsnFilesOfTheFolderAndTakesOne) {
    std::vector<std::string> files;
    std::string shownFolder;
    ASSERT_TRUE(Run({[&] {
                         files = list_lines(lst1);
                         shownFolder = item_text(edt1);
                         click_line(lst1, 0);
                     },
                     [&] { click_item(IDOK); }}));
    // The order ignores case: comparing bytes would put the capital S first. The text file and the
    // directory are left out.
    EXPECT_EQ(files, (std::vector<std::string>{"shop.dsn", "Stock.DSN"}));
    EXPECT_EQ(shownFolder, folder.path());
    EXPECT_TRUE(choice.file);
    EXPECT_EQ(choice.name, folder / "shop.dsn");
}

TEST_F(DataSourceDialogTest, NewMakesADsnFileForTheDriverAndItsKeywords) {
    std::vector<std::string> drivers;
    // psh1 opens the form for a new file, where lst1 lists drivers and edt2 takes keyword lines.
    // The first OK makes the file, the second accepts it as the choice.
    ASSERT_TRUE(Run({[&] { click_item(psh1); },
                     [&] {
                         drivers = list_lines(lst1);
                         click_line(lst1, 1);
                     },
                     [&] { type_into(edt1, "warehouse"); },
                     [&] { type_into(edt2, "Database=/data/warehouse.db\r\n Timeout = 1000 \r\n"); },
                     [&] { click_item(IDOK); }, [&] { click_item(IDOK); }}));
    EXPECT_EQ(drivers, (std::vector<std::string>{"PostgreSQL", "SQLite3"}));
    EXPECT_TRUE(choice.file);
    EXPECT_EQ(choice.name, folder / "warehouse.dsn");
    // Blanks around key and value are trimmed: " Timeout = 1000 " becomes "Timeout=1000".
    EXPECT_EQ(read_file(folder / "warehouse.dsn"),
              "[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=/data/warehouse.db\r\nTimeout=1000\r\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DataSourceDialogTest, ADsnFileThatGivesAPasswordIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(
        Run({[&] { click_item(psh1); }, [&] { click_line(lst1, 0); }, [&] { type_into(edt1, "ledger"); },
             [&] { type_into(edt2, "Servername=localhost\r\nUID=clerk\r\npwd=secret\r\n"); },
             [&] { click_item(IDOK); }, [&] { click_item(IDOK); }}));
    struct stat st {};
    ASSERT_EQ(::stat((folder / "ledger.dsn").c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DataSourceDialogTest, TheMachinePageTakesADataSourceByName) {
    std::vector<std::string> sources;
    ASSERT_TRUE(Run({[&] {
                         ShowPage(1);
                         sources = list_lines(lst2);
                         click_line(lst2, 1);
                     },
                     [&] { click_item(IDOK); }}));
    EXPECT_EQ(sources, (std::vector<std::string>{"Orders\tUser\tSQLite3", "Ledger\tSystem\tPostgreSQL"}));
    EXPECT_FALSE(choice.file);
    EXPECT_EQ(choice.name, "Ledger");
}

TEST_F(DataSourceDialogTest, NamesThatAreNotThereAreRefusedAndCancelChoosesNothing) {
    // edt2 is the name box on the file page but the keyword box in the form for a new file. A
    // refusal keeps its dialog open, so the script goes on from there and needs two cancels at the
    // end, one for the form and one for the dialog.
    ASSERT_FALSE(
        Run({[&] { click_item(IDOK); }, [&] { type_into(edt2, "missing"); }, [&] { click_item(IDOK); },
             [&] { type_into(edt2, "old"); }, [&] { click_item(IDOK); }, [&] { click_item(psh1); },
             [&] { click_line(lst1, 0); }, [&] { type_into(edt1, "shop"); }, [&] { click_item(IDOK); },
             [&] { type_into(edt2, "no equals sign"); }, [&] { click_item(IDOK); },
             [&] { click_item(IDCANCEL); }, [&] { click_item(IDCANCEL); }}));
    // The last text comes while the typed name is still shop, which shows that keyword lines are
    // checked before the file's existence.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Choose a file data source or type its name.",
                         "The file data source " + (folder / "missing.dsn") + " does not exist.",
                         "The file data source " + (folder / "old.dsn") + " does not exist.",
                         "The file data source " + (folder / "shop.dsn") + " exists already.",
                         "\"no equals sign\" is not a keyword line: write KEY=value.",
                     }));
    EXPECT_EQ(read_file(folder / "shop.dsn"), "[ODBC]\r\nDRIVER=SQLite3\r\n");
}

TEST(DsnFileText, KeywordLinesAreCheckedAndWrittenAfterTheDriver) {
    // The text is compared only for rows that are made. An empty value is accepted but an empty
    // key is not. A key with a semicolon or braces is refused, and so is a driver keyword, whose
    // line already comes from the first argument.
    const struct {
        const char* keywords;
        bool made;
        const char* text;
    } cases[] = {
        {"", true, "[ODBC]\r\nDRIVER=D\r\n"},
        {"A=1\nB = two words \n\n", true, "[ODBC]\r\nDRIVER=D\r\nA=1\r\nB=two words\r\n"},
        {"Empty=", true, "[ODBC]\r\nDRIVER=D\r\nEmpty=\r\n"},
        {"=value", false, ""},
        {"K;X=1", false, ""},
        {"{K}=1", false, ""},
        {"driver=Other", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keywords);
        std::string text, why;
        EXPECT_EQ(dsn_file_text("D", c.keywords, &text, &why), c.made);
        if (c.made) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
}

} // namespace
