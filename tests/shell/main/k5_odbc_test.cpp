// The real k5 runs a verb on a user file of mock flag 32, a table of a SQLite or PostgreSQL database reached
// through a DSN file and its ODBC driver: it names the table and the DSN file, reads a row chosen by a
// condition and the file's sort noun, changes it, appends a row and deletes one, and the database holds
// exactly that.
#include <gtest/gtest.h>

#include <string>

#include "tests/files/odbc/odbc_fixture.h"
#include "tests/shell/main/k5_run_fixture.h"

namespace {

// On the SQLite driver and on the PostgreSQL driver, a verb STARTUP on the user file STOCK of mock flag 32,
// whose nouns are the sort noun and the columns of the table items.
class K5OdbcTest : public K5RunModeTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        K5RunModeTest::SetUp();
        source_ = make_odbc_source(GetParam(), &why_);
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
    }
    // Runs STARTUP with `body` after the lines that name the table and the DSN file, the script answering OK
    // to `boxes` message boxes, and reopens the vocab for its nouns.
    void RunStockVerb(const std::string& body, int boxes, const std::string& table = "items") {
        const std::string file = "file=STOCK\r\nshortname=stock\r\nmock flag=32\r\npagesize=512\r\n"
                                 "SORT KEY\r\nITEM ID\r\nITEM NAME\r\nITEM QTY\r\n\r\n";
        const std::string verb = VerbBlock(
            "STARTUP", Line({"SET FILE ATTRIBUTE", "52", "\"STOCK", "\"" + table}) +
                           Line({"SET FILE ATTRIBUTE", "53", "\"STOCK", "\"" + source_->Dsn()}) + body);
        ASSERT_NO_FATAL_FAILURE(PrepareRun(file + verb, work_, "OSTRUN = STARTUP\r\nWRITE NOUNS = YES\r\n"));
        std::string script;
        for (int i = 0; i < boxes; ++i)
            script += "answer OK\n";
        std::string errors;
        EXPECT_EQ(run_k5(work_, script + "expect-exit 30\n", &errors), 0) << errors;
        ASSERT_NO_FATAL_FAILURE(ReopenVocab(work_));
    }

    ScopedEnv drivers_{"ODBCSYSINI", odbc_driver_folder()};
    std::string why_;
    std::unique_ptr<OdbcSource> source_;
    TempDir work_;
};

TEST_P(K5OdbcTest, AVerbReadsUpdatesAppendsAndDeletesRowsOfAnOdbcTable) {
    source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                  "INSERT INTO items VALUES (1, 'apple', 30)", "INSERT INTO items VALUES (2, 'pear', 10)",
                  "INSERT INTO items VALUES (3, 'plum', 50)", "INSERT INTO items VALUES (4, 'fig', 20)"});
    // The sort noun -2 sorts by the third column, quantity, descending: the condition leaves plum 50, apple
    // 30 and fig 20. Save 7 is refused with its message, which the script answers.
    ASSERT_NO_FATAL_FAILURE(RunStockVerb(
        Line({"COPY", "-2", "SORT KEY"}) + Line({"GET ODBC ROW", "2", "\"qty > 15", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "GOT STATUS"}) + Line({"COPY", "ITEM NAME", "GOT NAME"}) +
            Line({"COPY", "\"apple pie", "ITEM NAME"}) + Line({"SAVE ODBC ROW", "1", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "UPDATE STATUS"}) + Line({"COPY", "9", "ITEM ID"}) +
            Line({"COPY", "\"quince", "ITEM NAME"}) + Line({"COPY", "5", "ITEM QTY"}) +
            Line({"SAVE ODBC ROW", "0", "STOCK"}) + Line({"COPY", "FILE STATUS", "APPEND STATUS"}) +
            Line({"GET ODBC ROW", "4", "\"qty > 15", "STOCK"}) + Line({"DELETE ODBC ROW", "0", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "DELETE STATUS"}) + Line({"SAVE ODBC ROW", "7", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "REFUSED STATUS"}) + Line({"CLOSE ODBC FILE", "STOCK"}),
        1));
    EXPECT_EQ(Noun("GOT STATUS"), "0");
    EXPECT_EQ(Noun("GOT NAME"), "apple");
    EXPECT_EQ(Noun("UPDATE STATUS"), "0");
    EXPECT_EQ(Noun("APPEND STATUS"), "0");
    EXPECT_EQ(Noun("DELETE STATUS"), "0");
    EXPECT_EQ(Noun("REFUSED STATUS"), "16");
    // Plum, the first row by quantity, is gone; apple is renamed and quince appended.
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|apple pie|30", "2|pear|10", "4|fig|20", "9|quince|5"}));
}

// A save with reference 1 keeps the row it wrote current: a second save changes it again and a delete removes
// it, moving the nouns to the next row.
TEST_P(K5OdbcTest, ASavedRowStaysCurrentForTheNextSaveAndDelete) {
    source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                  "INSERT INTO items VALUES (1, 'apple', 30)", "INSERT INTO items VALUES (2, 'pear', 10)",
                  "INSERT INTO items VALUES (3, 'plum', 50)"});
    ASSERT_NO_FATAL_FAILURE(RunStockVerb(
        Line({"GET ODBC ROW", "4", "\"", "STOCK"}) + Line({"COPY", "\"apple pie", "ITEM NAME"}) +
            Line({"SAVE ODBC ROW", "1", "STOCK"}) + Line({"COPY", "FILE STATUS", "FIRST SAVE"}) +
            Line({"COPY", "31", "ITEM QTY"}) + Line({"SAVE ODBC ROW", "1", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "SECOND SAVE"}) + Line({"DELETE ODBC ROW", "0", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "DELETE STATUS"}) + Line({"COPY", "ITEM NAME", "NEXT NAME"}) +
            Line({"CLOSE ODBC FILE", "STOCK"}),
        0));
    EXPECT_EQ(Noun("FIRST SAVE"), "0");
    EXPECT_EQ(Noun("SECOND SAVE"), "0");
    EXPECT_EQ(Noun("DELETE STATUS"), "0");
    EXPECT_EQ(Noun("NEXT NAME"), "pear");
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"2|pear|10", "3|plum|50"}));
}

// After a get of row 1 by a condition and a save that renames it, a delete removes it and moves the nouns to
// the next row of the whole table, whatever the get's condition; a get that then passes the end keeps the
// row it last delivered, which a save changes.
TEST_P(K5OdbcTest, ADeleteMovesToTheNextRowOfTheTableAndAGetPastTheEndKeepsTheRow) {
    source_->Run({"CREATE TABLE orders (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                  "INSERT INTO orders VALUES (1, 'alpha', 2)", "INSERT INTO orders VALUES (2, 'beta', 9)",
                  "INSERT INTO orders VALUES (3, 'gamma', 4)", "INSERT INTO orders VALUES (4, 'delta', 7)"});
    ASSERT_NO_FATAL_FAILURE(RunStockVerb(
        Line({"CLOSE ODBC FILE", "STOCK"}) + Line({"GET ODBC ROW", "0", "\"id = '1'", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "GET STATUS"}) + Line({"COPY", "\"edited", "ITEM NAME"}) +
            Line({"SAVE ODBC ROW", "1", "STOCK"}) + Line({"COPY", "FILE STATUS", "SAVE STATUS"}) +
            Line({"DELETE ODBC ROW", "0", "STOCK"}) + Line({"COPY", "FILE STATUS", "DELETE STATUS"}) +
            Line({"COPY", "ITEM ID", "NEXT ID"}) + Line({"COPY", "ITEM NAME", "NEXT NAME"}) +
            Line({"COPY", "ITEM QTY", "NEXT QTY"}) + Line({"GET ODBC ROW", "5", "\"", "STOCK"}) +
            Line({"GET ODBC ROW", "2", "\"", "STOCK"}) + Line({"COPY", "FILE STATUS", "PAST STATUS"}) +
            Line({"COPY", "ITEM NAME", "PAST NAME"}) + Line({"COPY", "\"Z", "ITEM NAME"}) +
            Line({"SAVE ODBC ROW", "1", "STOCK"}) + Line({"COPY", "FILE STATUS", "LAST SAVE STATUS"}) +
            Line({"CLOSE ODBC FILE", "STOCK"}),
        0, "orders"));
    EXPECT_EQ(Noun("GET STATUS"), "0");
    EXPECT_EQ(Noun("SAVE STATUS"), "0");
    EXPECT_EQ(Noun("DELETE STATUS"), "0");
    EXPECT_EQ(Noun("NEXT ID") + "|" + Noun("NEXT NAME") + "|" + Noun("NEXT QTY"), "2|beta|9");
    EXPECT_EQ(Noun("PAST STATUS"), "1");
    EXPECT_EQ(Noun("PAST NAME"), "delta");
    EXPECT_EQ(Noun("LAST SAVE STATUS"), "0");
    EXPECT_EQ(source_->Rows("SELECT * FROM orders ORDER BY id"),
              (std::vector<std::string>{"2|beta|9", "3|gamma|4", "4|Z|7"}));
}

// A save with reference 1 after a get that found no row is refused and leaves the table as it was, and a get
// condition that hides a second statement behind a quote in comments is refused: both tables stay.
TEST_P(K5OdbcTest, ASaveWithoutARowGotAndAConditionWithASecondStatementAreRefused) {
    source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                  "INSERT INTO items VALUES (1, 'alpha', 5)", "INSERT INTO items VALUES (2, 'beta', 9)",
                  "CREATE TABLE u (a INTEGER)"});
    // The refused save and the refused condition each show their message, which the script answers.
    ASSERT_NO_FATAL_FAILURE(RunStockVerb(
        Line({"GET ODBC ROW", "2", "\"qty > 1000", "STOCK"}) + Line({"COPY", "FILE STATUS", "MISS STATUS"}) +
            Line({"COPY", "3", "ITEM ID"}) + Line({"COPY", "\"edited", "ITEM NAME"}) +
            Line({"COPY", "5", "ITEM QTY"}) + Line({"SAVE ODBC ROW", "1", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "SAVE STATUS"}) +
            Line({"GET ODBC ROW", "4",
                  "\"/* ' */ 1=1) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1 /* ' */", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "GUARD STATUS"}) + Line({"CLOSE ODBC FILE", "STOCK"}),
        2));
    EXPECT_EQ(Noun("MISS STATUS"), "1");
    EXPECT_EQ(Noun("SAVE STATUS"), "16");
    EXPECT_EQ(Noun("GUARD STATUS"), "16");
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|alpha|5", "2|beta|9"}));
    EXPECT_EQ(source_->Rows("SELECT COUNT(*) FROM u"), std::vector<std::string>{"0"});
}

// Command 32816: the viewer connects through a SQLite DSN file, lists the tables, shows the properties of one
// (it can append to the table) and pages its rows; the DSN file is remembered in the settings file.
TEST_F(K5RunModeTest, TheOdbcViewerConnectsListsTheTablesAndPagesOne) {
    ScopedEnv drivers("ODBCSYSINI", odbc_driver_folder());
    SqliteSource source;
    std::vector<std::string> statements = {"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)"};
    for (int i = 1; i <= 30; ++i)
        statements.push_back("INSERT INTO items VALUES (" + std::to_string(i) + ", 'item" +
                             std::to_string(i) + "')");
    source.Run(statements);
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("UNUSED", Line({"COPY", "1", "N"})), work, ""));
    const std::string script = "advance 4000\n"
                               "menu id=32816\n"
                               "expect-window text=\"ODBC Viewer\"\n"
                               "click id=543 in=\"ODBC Viewer\"\n"
                               "type \"" +
                               source.Dsn() +
                               "\"\n"
                               "click id=550 in=\"ODBC Viewer\"\n"
                               "expect-text id=545 in=\"ODBC Viewer\" \"\\\"items\\\"\"\n"
                               "click id=547 in=\"ODBC Viewer\"\n"
                               "expect-text id=559 in=\"Table Properties\" \"2\"\n"
                               "expect-text id=564 in=\"Table Properties\" \"Yes\"\n"
                               "click id=1 in=\"Table Properties\"\n"
                               "click id=1 in=\"ODBC Viewer\"\n"
                               "expect-window id=548 in=\"View Data\"\n"
                               "click id=552 in=\"View Data\"\n"
                               "click id=555 in=\"View Data\"\n"
                               "click id=554 in=\"View Data\"\n"
                               "click id=2 in=\"View Data\"\n"
                               "expect-gone text=\"View Data\"\n"
                               "click id=2 in=\"ODBC Viewer\"\n"
                               "expect-gone text=\"ODBC Viewer\"\n"
                               "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    EXPECT_NE(read_file(work / "ostrel.des").find("ODBC View Items = " + source.Dsn() + ";"),
              std::string::npos)
        << read_file(work / "ostrel.des");
}

// The viewer's New... opens the data-source dialog, whose New... makes a DSN file for the SQLite driver with
// the database as its keyword; the viewer then connects through that file and lists its tables. A DSN file
// that is missing opens the dialog too: choosing the new file there connects, and Cancel gives "No
// connection".
TEST_F(K5RunModeTest, ADsnFileMadeWithTheDataSourceDialogConnectsAndListsTheTables) {
    ScopedEnv drivers("ODBCSYSINI", odbc_driver_folder());
    SqliteSource source;
    source.Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)", "CREATE TABLE notes (body TEXT)"});
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("UNUSED", Line({"COPY", "1", "N"})), work, ""));
    const std::string database = source.Folder() / "shop.db";
    const auto connect = [](const std::string& dsn) {
        return "click id=543 in=\"ODBC Viewer\"\nkey Ctrl+A\ntype \"" + dsn +
               "\"\nclick id=550 in=\"ODBC Viewer\"\n";
    };
    const std::string script =
        "advance 4000\n"
        "menu id=32816\n"
        "expect-window text=\"ODBC Viewer\"\n"
        "click id=546 in=\"ODBC Viewer\"\n"
        "expect-window text=\"Select Data Source\"\n"
        "click id=1024 in=\"Select Data Source\"\n"
        "expect-window text=\"Create New Data Source\"\n"
        // The drivers in order of name: PostgreSQL, SQLite3.
        "click id=1120 at=5,5 in=\"Create New Data Source\"\n"
        "key End\n"
        "click id=1152 in=\"Create New Data Source\"\n"
        "type \"made\"\n"
        "click id=1153 in=\"Create New Data Source\"\n"
        "type \"Database=" +
        database +
        "\"\n"
        "click id=1 in=\"Create New Data Source\"\n"
        "expect-gone text=\"Create New Data Source\"\n"
        "expect-text id=1153 in=\"Select Data Source\" \"made.dsn\"\n"
        "click id=1 in=\"Select Data Source\"\n"
        "expect-gone text=\"Select Data Source\"\n" +
        connect(work / "made.dsn") + "expect-text id=545 in=\"ODBC Viewer\" \"\\\"items\\\"\"\n" +
        // A missing DSN file: its message, then the dialog, where the file just made is chosen.
        connect(work / "missing.dsn") +
        "answer OK\n"
        "expect-window text=\"Select Data Source\"\n"
        "click id=1120 at=5,5 in=\"Select Data Source\"\n"
        "click id=1 in=\"Select Data Source\"\n"
        "expect-gone text=\"Select Data Source\"\n"
        "expect-text id=545 in=\"ODBC Viewer\" \"\\\"items\\\"\"\n" +
        // Cancelled, the dialog leaves no connection.
        connect(work / "missing.dsn") +
        "answer OK\n"
        "expect-window text=\"Select Data Source\"\n"
        "click id=2 in=\"Select Data Source\"\n"
        "answer OK\n"
        "expect-gone text=\"Select Data Source\"\n"
        "click id=2 in=\"ODBC Viewer\"\n"
        "expect-gone text=\"ODBC Viewer\"\n"
        "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    EXPECT_EQ(read_file(work / "made.dsn"), "[ODBC]\r\nDRIVER=SQLite3\r\nDatabase=" + database + "\r\n");
}

// A verb whose file names a missing DSN file: after the file's message the data-source dialog lets the user
// choose a DSN file of the working folder, and the verb reads through it; cancelled, the verb gets status 16
// after "No connection".
TEST_F(K5RunModeTest, AVerbWhoseDsnFileIsMissingAsksForTheDataSource) {
    ScopedEnv drivers("ODBCSYSINI", odbc_driver_folder());
    SqliteSource source;
    source.Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                "INSERT INTO items VALUES (1, 'apple', 30)"});
    TempDir work;
    work.write("stock.dsn", read_file(source.Dsn()));
    const std::string file = "file=STOCK\r\nshortname=stock\r\nmock flag=32\r\npagesize=512\r\n"
                             "SORT KEY\r\nITEM ID\r\nITEM NAME\r\nITEM QTY\r\n\r\n";
    const std::string get = Line({"GET ODBC ROW", "4", "\"", "STOCK"});
    const std::string verb = VerbBlock(
        "STARTUP", Line({"SET FILE ATTRIBUTE", "52", "\"STOCK", "\"items"}) +
                       Line({"SET FILE ATTRIBUTE", "53", "\"STOCK", "\"" + (work / "missing.dsn")}) + get +
                       Line({"COPY", "FILE STATUS", "CHOSEN STATUS"}) +
                       Line({"COPY", "ITEM NAME", "GOT NAME"}) + Line({"CLOSE ODBC FILE", "STOCK"}) + get +
                       Line({"COPY", "FILE STATUS", "CANCELLED STATUS"}));
    ASSERT_NO_FATAL_FAILURE(PrepareRun(file + verb, work, "OSTRUN = STARTUP\r\nWRITE NOUNS = YES\r\n"));
    const std::string script = "answer OK\n"
                               "expect-window text=\"Select Data Source\"\n"
                               "click id=1153 in=\"Select Data Source\"\n"
                               "type \"stock\"\n"
                               "click id=1 in=\"Select Data Source\"\n"
                               "expect-gone text=\"Select Data Source\"\n"
                               "answer OK\n"
                               "expect-window text=\"Select Data Source\"\n"
                               "click id=2 in=\"Select Data Source\"\n"
                               // "No connection", then the verb's own message.
                               "answer OK\n"
                               "answer OK\n"
                               "expect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("CHOSEN STATUS"), "0");
    EXPECT_EQ(Noun("GOT NAME"), "apple");
    EXPECT_EQ(Noun("CANCELLED STATUS"), "16");
}

INSTANTIATE_TEST_SUITE_P(Drivers, K5OdbcTest, ::testing::Values("SQLite", "PostgreSQL"));

} // namespace
