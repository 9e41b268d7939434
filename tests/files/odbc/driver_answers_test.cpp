// What the real drivers answer about themselves and about a result: whether they run batches of statements,
// and whether rows can be added through a record set.
#include <gtest/gtest.h>

#include "files/odbc/dynamic_sets.h"
#include "tests/files/odbc/odbc_fixture.h"

namespace {

// Gives each test two small tables on a fresh source and an open connection to it, once for each
// driver.
class DriverAnswersTest : public OdbcTest, public ::testing::WithParamInterface<const char*> {
protected:
    DriverAnswersTest() : source_(make_odbc_source(GetParam(), &why_)) {}
    void SetUp() override {
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
        source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)",
                      "CREATE TABLE prices (id INTEGER, price INTEGER)",
                      "INSERT INTO items VALUES (1, 'apple')"});
        COdbcLink link;
        ASSERT_TRUE(db_.OpenEx(link.BuildConnectString(source_->Dsn())));
    }
    // Wrapped in a std::string so that the texts are compared, not the pointers.
    bool Postgres() const { return std::string(GetParam()) == "PostgreSQL"; }

    // Must stay ahead of source_, whose initialiser fills it.
    std::string why_;
    std::unique_ptr<OdbcSource> source_;
    CDatabase db_;
};

INSTANTIATE_TEST_SUITE_P(Drivers, DriverAnswersTest, ::testing::Values("SQLite", "PostgreSQL"));

TEST_P(DriverAnswersTest, PostgreSqlsDriverRunsBatchesAndSqlitesDoesNot) {
    EXPECT_EQ(db_.RunsBatches(), Postgres());
}

// The query that finds no rows can still append, so the answer rests on the columns, not on the
// data. A read-only set, a column of no table and a join of two tables cannot.
TEST_P(DriverAnswersTest, ASetCanAppendWhenTheDriverTellsItsColumnsAreOneWritableTable) {
    const struct {
        const char* sql;
        uint32_t options;
        bool canAppend;
    } cases[] = {
        {"SELECT * FROM items", CRecordset::NO_OPTIONS, true},
        {"SELECT * FROM items WHERE 1 = 0", CRecordset::NO_OPTIONS, true},
        {"SELECT * FROM items", CRecordset::READ_ONLY, false},
        {"SELECT 1 AS one", CRecordset::NO_OPTIONS, false},
        {"SELECT items.name, prices.price FROM items JOIN prices ON items.id = prices.id",
         CRecordset::NO_OPTIONS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // A new set for each case, so nothing of the last result carries over.
        CDynamicSaveSet set(&db_);
        set.Open(CRecordset::DYNASET, c.sql, c.options);
        EXPECT_EQ(set.CanAppend(), c.canAppend);
        EXPECT_EQ(set.CanUpdate(), c.canAppend);
    }
}

TEST_P(DriverAnswersTest, ASetWithoutAnUpdateTableAddsToTheTableTheDriverNames) {
    CDynamicSaveSet set(&db_);
    set.m_nFields = 2;
    set.ClearValues();
    // The columns are added in the query's order, so index 0 below is id and index 1 is name. No
    // table is named anywhere but in the query.
    set.AddColumn("id");
    set.AddColumn("name");
    set.Open(CRecordset::DYNASET, "SELECT * FROM items");
    ASSERT_TRUE(set.CanAppend());
    // AddNew starts the record, the values fill it and Update writes it; the order matters.
    set.AddNew();
    set.SetValue(0, "2");
    set.SetValue(1, "pear");
    EXPECT_TRUE(set.Update());
    // Rows reads over a connection of its own, so the new row is seen in the database itself, not
    // just in the set.
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|apple", "2|pear"}));
}

} // namespace
