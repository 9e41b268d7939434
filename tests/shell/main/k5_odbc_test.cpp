// The real k5 runs a verb on a user file of mock flag 32, a table of a SQLite or PostgreSQL database reached
// through a DSN file and its ODBC driver: it names the table and the DSN file, reads a row chosen by a
// condition and the file's sort noun, changes it, appends a row and deletes one, and the database holds
// exactly that.
#include <gtest/gtest.h>

#include <string>

#include "tests/files/odbc/odbc_fixture.h"
#include "tests/shell/main/k5_run_fixture.h"

namespace {

// On the SQLite driver and on the PostgreSQL driver.
class K5OdbcTest : public K5RunModeTest, public ::testing::WithParamInterface<const char*> {
protected:
    ScopedEnv drivers_{"ODBCSYSINI", odbc_driver_folder()};
};

TEST_P(K5OdbcTest, AVerbReadsUpdatesAppendsAndDeletesRowsOfAnOdbcTable) {
    std::string why;
    std::unique_ptr<OdbcSource> made = make_odbc_source(GetParam(), &why);
    if (!made) GTEST_SKIP() << GetParam() << " cannot run here: " << why;
    OdbcSource& source = *made;
    source.Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                "INSERT INTO items VALUES (1, 'apple', 30)", "INSERT INTO items VALUES (2, 'pear', 10)",
                "INSERT INTO items VALUES (3, 'plum', 50)", "INSERT INTO items VALUES (4, 'fig', 20)"});
    const std::string file = "file=STOCK\r\nshortname=stock\r\nmock flag=32\r\npagesize=512\r\n"
                             "SORT KEY\r\nITEM ID\r\nITEM NAME\r\nITEM QTY\r\n\r\n";
    // The sort noun -2 sorts by the third column, quantity, descending: the condition leaves plum 50, apple
    // 30 and fig 20.
    const std::string verb = VerbBlock(
        "STARTUP",
        Line({"SET FILE ATTRIBUTE", "52", "\"STOCK", "\"items"}) +
            Line({"SET FILE ATTRIBUTE", "53", "\"STOCK", "\"" + source.Dsn()}) +
            Line({"COPY", "-2", "SORT KEY"}) + Line({"GET ODBC ROW", "2", "\"qty > 15", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "GOT STATUS"}) + Line({"COPY", "ITEM NAME", "GOT NAME"}) +
            Line({"COPY", "\"apple pie", "ITEM NAME"}) + Line({"SAVE ODBC ROW", "1", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "UPDATE STATUS"}) + Line({"COPY", "9", "ITEM ID"}) +
            Line({"COPY", "\"quince", "ITEM NAME"}) + Line({"COPY", "5", "ITEM QTY"}) +
            Line({"SAVE ODBC ROW", "0", "STOCK"}) + Line({"COPY", "FILE STATUS", "APPEND STATUS"}) +
            Line({"GET ODBC ROW", "4", "\"qty > 15", "STOCK"}) + Line({"DELETE ODBC ROW", "0", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "DELETE STATUS"}) + Line({"SAVE ODBC ROW", "7", "STOCK"}) +
            Line({"COPY", "FILE STATUS", "REFUSED STATUS"}) + Line({"CLOSE ODBC FILE", "STOCK"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(file + verb, work, "OSTRUN = STARTUP\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    // Save 7 is refused with its message, which the script answers.
    EXPECT_EQ(run_k5(work, "answer OK\nexpect-exit 30\n", &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("GOT STATUS"), "0");
    EXPECT_EQ(Noun("GOT NAME"), "apple");
    EXPECT_EQ(Noun("UPDATE STATUS"), "0");
    EXPECT_EQ(Noun("APPEND STATUS"), "0");
    EXPECT_EQ(Noun("DELETE STATUS"), "0");
    EXPECT_EQ(Noun("REFUSED STATUS"), "16");
    // Plum, the first row by quantity, is gone; apple is renamed and quince appended.
    EXPECT_EQ(source.Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|apple pie|30", "2|pear|10", "4|fig|20", "9|quince|5"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, K5OdbcTest, ::testing::Values("SQLite", "PostgreSQL"));

} // namespace
