/*
 * Checks that a bulk record set hands out a query's rows one rowset at a time, and how a fetch
 * treats the driver's diagnostics. The fixture fills a table through the source's own connection,
 * then opens db_ from the DSN file. The paging test runs once for each driver and is skipped where
 * its source cannot be made. The diagnostics test calls a plain function and needs no driver.
 */
#include "files/odbc/bulk_recordset.h"

#include <gtest/gtest.h>

#include "tests/files/odbc/odbc_fixture.h"

namespace {

class BulkRecordsetTest : public OdbcTest, public ::testing::WithParamInterface<const char*> {
protected:
    BulkRecordsetTest() : source_(make_odbc_source(GetParam(), &why_)) {}
    void SetUp() override {
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
        // 30 rows; row 2 holds a NULL, row 3 a text of 45 characters.
        std::vector<std::string> statements = {"CREATE TABLE rows30 (id INTEGER PRIMARY KEY, body TEXT)"};
        for (int i = 1; i <= 30; ++i) {
            // NULL goes in without quotes, so row 2 holds an SQL null, while row 4 gets the quoted
            // text 'row4'.
            const std::string body = i == 2   ? "NULL"
                                     : i == 3 ? "'" + std::string(45, 'x') + "'"
                                              : "'row" + std::to_string(i) + "'";
            statements.push_back("INSERT INTO rows30 VALUES (" + std::to_string(i) + ", " + body + ")");
        }
        source_->Run(statements);
        ASSERT_TRUE(db_.OpenEx(DsnConnectOf(*source_)));
    }
    static std::string DsnConnectOf(const OdbcSource& source) {
        COdbcLink link;
        return link.BuildConnectString(source.Dsn());
    }
    // The body column of every row of the rowset.
    std::vector<std::string> Bodies(const CDynamicBulkSet& set) {
        std::vector<std::string> bodies;
        // Runs to the rowset's full size, not to the rows fetched, so a short last rowset shows
        // its unfilled places too.
        for (unsigned r = 0; r < CBulkRecordsetMod::ROWSET_SIZE; ++r)
            bodies.push_back(set.CellText(r, 1));
        return bodies;
    }

    // Declared before source_, because make_odbc_source writes the reason into it while source_ is
    // being initialised.
    std::string why_;
    std::unique_ptr<OdbcSource> source_;
    CDatabase db_;
};

INSTANTIATE_TEST_SUITE_P(Drivers, BulkRecordsetTest, ::testing::Values("SQLite", "PostgreSQL"));

TEST_P(BulkRecordsetTest, ThirtyRowsPageAsTwentyFiveThenFiveAndNoRows) {
    CDynamicBulkSet set(&db_);
    set.Open(CRecordset::SNAPSHOT, "SELECT * FROM rows30 ORDER BY id", CRecordset::READ_ONLY);
    ASSERT_FALSE(set.IsEOF());
    std::vector<std::string> first = Bodies(set);
    EXPECT_EQ(first[0], "row1");
    EXPECT_EQ(first[1], "<NULL>");
    // The 45 characters come back cut to 39, and row 4 after them shows that the fetch went on.
    EXPECT_EQ(first[2], std::string(39, 'x'));
    EXPECT_EQ(first[3], "row4");
    EXPECT_EQ(first[24], "row25");
    EXPECT_EQ(set.CellText(24, 0), "25");
    EXPECT_TRUE(set.CheckRowStatus(1, CBulkRecordsetMod::ROW_SUCCESS));
    EXPECT_FALSE(set.CheckRowStatus(1, CBulkRecordsetMod::ROW_DELETED));

    // MoveNext steps by a whole rowset: index 0 now holds row 26, and the five rows left fill
    // indexes 0 to 4.
    set.MoveNext();
    ASSERT_FALSE(set.IsEOF());
    std::vector<std::string> second = Bodies(set);
    EXPECT_EQ(second[0], "row26");
    EXPECT_EQ(second[4], "row30");
    for (unsigned r = 5; r < CBulkRecordsetMod::ROWSET_SIZE; ++r)
        EXPECT_EQ(second[r], "<NO ROW>") << r;

    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    set.MoveFirst();
    EXPECT_EQ(Bodies(set)[0], "row1");
    set.Close();
}

// 01S01 fails the fetch only when no 01004 stands in the same text, whichever comes first.
TEST(RowsetInformationTest, ACutValueGoesOnSilentlyAndARowErrorFailsTheFetch) {
    const struct {
        const char* diagnostics;
        OdbcReturn error;
    } cases[] = {
        {"String data, right truncated\nState:01004", 0},
        {"Error in row\nState:01S01", ROWSET_ROW_ERROR},
        {"String data, right truncated\nState:01004\nError in row\nState:01S01", 0},
        {"Error in row\nState:01S01\nString data, right truncated\nState:01004", 0},
        {"Option value changed\nState:01S02", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diagnostics);
        EXPECT_EQ(rowset_information_error(c.diagnostics), c.error);
    }
}

} // namespace
