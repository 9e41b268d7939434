// The catalogue set on both drivers: the tables of a data source by name pattern and type, with their owner,
// read only, as the viewer's table list and the catalogue checks of the verbs use it.
#include "files/odbc/table_catalog_set.h"

#include <gtest/gtest.h>

#include "tests/files/odbc/odbc_fixture.h"

namespace {

class TableCatalogSetTest : public OdbcTest, public ::testing::WithParamInterface<const char*> {
protected:
    TableCatalogSetTest() : source_(make_odbc_source(GetParam(), &why_)) {}
    void SetUp() override {
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
        source_->Run({"CREATE TABLE alpha (id INTEGER PRIMARY KEY, body TEXT)", "CREATE TABLE beta (x TEXT)",
                      "CREATE VIEW gamma AS SELECT body FROM alpha"});
        COdbcLink link;
        ASSERT_TRUE(db_.OpenEx(link.BuildConnectString(source_->Dsn())));
        // SQLite has no owners; PostgreSQL keeps the tables in the schema public.
        owner_ = std::string(GetParam()) == "PostgreSQL" ? "public" : "";
    }

    std::string why_;
    std::unique_ptr<OdbcSource> source_;
    CDatabase db_;
    std::string owner_;
};

INSTANTIATE_TEST_SUITE_P(Drivers, TableCatalogSetTest, ::testing::Values("SQLite", "PostgreSQL"));

TEST_P(TableCatalogSetTest, ListsTheTablesByNameAndTypeWithTheirOwners) {
    struct Case {
        const char* name;
        const char* type;
        std::vector<std::string> tables; // name and type
    } cases[] = {
        {nullptr, "TABLE", {"alpha TABLE", "beta TABLE"}},
        {"be%", "TABLE", {"beta TABLE"}},
        {"gamma", "VIEW", {"gamma VIEW"}},
        {"gamma", "TABLE", {}},
        {"nosuch", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(all)") + " " + (c.type ? c.type : "(any)"));
        CTableCatalogSet catalogue(&db_);
        ASSERT_TRUE(catalogue.OpenTables(nullptr, nullptr, c.name, c.type, CRecordset::FORWARD_ONLY));
        EXPECT_EQ(catalogue.GetODBCFieldCount(), 5);
        EXPECT_FALSE(catalogue.CanUpdate());
        EXPECT_FALSE(catalogue.CanScroll());
        std::vector<std::string> tables;
        for (; !catalogue.IsEOF(); catalogue.MoveNext()) {
            tables.push_back(catalogue.m_strTableName + " " + catalogue.m_strTableType);
            EXPECT_EQ(catalogue.m_strTableOwner, owner_);
        }
        EXPECT_EQ(tables, c.tables);
    }
}

TEST_P(TableCatalogSetTest, TheDatabaseListsItsTablesThroughTheCatalogue) {
    std::vector<std::string> tables;
    for (const OdbcTableName& table : db_.Tables())
        tables.push_back(table.owner + "." + table.name);
    EXPECT_EQ(tables, (std::vector<std::string>{owner_ + ".alpha", owner_ + ".beta"}));
    EXPECT_TRUE(db_.HasTable("beta"));
    EXPECT_FALSE(db_.HasTable("gamma"));
    EXPECT_FALSE(db_.HasTable("BETA"));
    // A closed database lists nothing, without an error.
    db_.Close();
    CTableCatalogSet catalogue(&db_);
    EXPECT_FALSE(catalogue.OpenTables(nullptr, nullptr, nullptr, "TABLE", CRecordset::FORWARD_ONLY));
    EXPECT_FALSE(catalogue.IsOpen());
}

} // namespace
