#include "files/odbc/odbc_verbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/values/scoped_cell.h"

#include "tests/files/odbc/odbc_fixture.h"

namespace {

// Each case runs on the SQLite driver and on the PostgreSQL driver.
class OdbcVerbsTest : public OdbcTest, public ::testing::WithParamInterface<const char*> {
protected:
    OdbcVerbsTest() : source_(make_odbc_source(GetParam(), &why_)) {}
    void SetUp() override {
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
        source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                      "INSERT INTO items VALUES (1, 'apple', 30)", "INSERT INTO items VALUES (2, 'pear', 10)",
                      "INSERT INTO items VALUES (3, 'plum', 50)", "INSERT INTO items VALUES (4, 'fig', 20)",
                      "INSERT INTO items VALUES (5, 'kiwi', 40)"});
    }
    int Get(OdbcFile& file, LONG reference, const std::string& condition = "") {
        ScopedCell ref, cond;
        value_set_int(ref.get(), reference);
        value_set_text(cond.get(), condition);
        verb_odbc_get(ref.get(), cond.get(), &file.handle);
        return odbc_file_status();
    }
    int Save(OdbcFile& file, LONG reference) {
        ScopedCell ref;
        value_set_int(ref.get(), reference);
        verb_odbc_save(ref.get(), &file.handle);
        return odbc_file_status();
    }
    int Delete(OdbcFile& file) {
        ScopedCell ref;
        value_set_int(ref.get(), 0);
        verb_odbc_delete(ref.get(), &file.handle);
        return odbc_file_status();
    }
    LONG RowNumber() const { return odbc_connections().empty() ? 0 : odbc_connections()[0].row; }

    std::string why_;
    std::unique_ptr<OdbcSource> source_;
};

INSTANTIATE_TEST_SUITE_P(Drivers, OdbcVerbsTest, ::testing::Values("SQLite", "PostgreSQL"));

TEST_P(OdbcVerbsTest, GetsMoveThroughTheRowsAndKeepTheRowNumber) {
    struct Step {
        LONG reference;
        int status;
        const char* fields;
        LONG row;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the first get 2 gives row 2", {{2, 0, "2|pear|10", 2}}},
        {"the first get 0 gives row 1", {{0, 0, "1|apple|30", 1}}},
        {"5 then 2 then 3", {{5, 0, "5|kiwi|40", -1}, {2, 1, "5|kiwi|40", -1}, {3, 0, "4|fig|20", -2}}},
        {"4 then 3 passes the first row", {{4, 0, "1|apple|30", 1}, {3, 1, "1|apple|30", 1}}},
        {"next, next, current", {{2, 0, "2|pear|10", 2}, {2, 0, "3|plum|50", 3}, {9, 0, "3|plum|50", 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseOdbcConnections();
        OdbcFile file("items", source_->Dsn(), 3);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.reference);
            EXPECT_EQ(Get(file, step.reference), step.status);
            EXPECT_EQ(file.Fields(), step.fields);
            EXPECT_EQ(RowNumber(), step.row);
        }
    }
    EXPECT_TRUE(boxes_.texts.empty());
}

TEST_P(OdbcVerbsTest, TheKeyNumberChoosesTheSortColumn) {
    const struct {
        LONG key;
        const char* first;
    } cases[] = {{-2, "3|plum|50"}, {2, "2|pear|10"},  {1, "1|apple|30"}, {-1, "3|plum|50"},
                 {0, "1|apple|30"}, {3, "1|apple|30"}, {-7, "1|apple|30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        CloseOdbcConnections();
        OdbcFile file("items", source_->Dsn(), 3);
        file.SetKeyNumber(c.key);
        EXPECT_EQ(Get(file, 4), 0);
        EXPECT_EQ(file.Fields(), c.first);
    }
}

TEST_P(OdbcVerbsTest, AGetWithConditionAndSortThenSaveAndDeleteChangeOnlyThatRow) {
    OdbcFile file("items", source_->Dsn(), 3);
    file.SetKeyNumber(-2);
    // qty > 15 sorted by qty descending: plum 50, kiwi 40, apple 30, fig 20; the second is kiwi.
    EXPECT_EQ(Get(file, 2, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "5|kiwi|40");
    file.SetField(1, "kiwi gold");
    file.SetField(2, "41");
    EXPECT_EQ(Save(file, 1), 0);
    EXPECT_EQ(
        source_->Rows("SELECT * FROM items ORDER BY id"),
        (std::vector<std::string>{"1|apple|30", "2|pear|10", "3|plum|50", "4|fig|20", "5|kiwi gold|41"}));
    // A second save goes to the same row.
    file.SetField(2, "42");
    EXPECT_EQ(Save(file, 1), 0);
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|apple|30", "2|pear|10", "3|plum|50", "4|fig|20"}));
    EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
}

TEST_P(OdbcVerbsTest, SaveAppendsWithTheValuesAsTheyAre) {
    OdbcFile file("items", source_->Dsn(), 3);
    const std::string hostile = "x'); DROP TABLE items; --";
    const std::string longText(300, 'w');
    // OEM 0x81 and 0x94 are u and o with diaeresis.
    const std::string oem = "M\x81ller \x94l";
    const struct {
        const char* id;
        std::string name;
        std::string stored;
    } cases[] = {{"6", hostile, hostile}, {"7", longText, longText}, {"8", oem, "M\xC3\xBCller \xC3\xB6l"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        file.SetField(0, c.id);
        file.SetField(1, c.name);
        file.SetField(2, "1");
        EXPECT_EQ(Save(file, 0), 0);
        EXPECT_EQ(source_->Rows(std::string("SELECT name FROM items WHERE id = ") + c.id),
                  std::vector<std::string>{c.stored});
    }
    // Read back, the texts are whole and in the OEM code page again.
    file.SetKeyNumber(0);
    EXPECT_EQ(Get(file, 5), 0);
    EXPECT_EQ(file.Field(1), oem);
    EXPECT_EQ(Get(file, 3), 0);
    EXPECT_EQ(file.Field(1), longText);
}

TEST_P(OdbcVerbsTest, RefusalsSetStatus16) {
    OdbcFile file("items", source_->Dsn(), 3);
    OdbcFile unconnected("items", source_->Folder() / "missing.dsn", 3);
    OdbcFile noSeparator("items", "", 3);
    value_set_text(&noSeparator.handle.fileNameCell, std::string("items"));
    OdbcFile wrongTable("nothing", source_->Dsn(), 3);
    OdbcFile recordFile("items", source_->Dsn(), 3, 16);
    const struct {
        const char* name;
        std::function<int()> verb;
        const char* message;
    } cases[] = {
        {"save 7", [&] { return Save(unconnected, 7); }, "Only references of 0 and 1 are supported"},
        {"save unconnected", [&] { return Save(unconnected, 0); }, "is not a valid DSN file"},
        {"delete unconnected", [&] { return Delete(unconnected); }, "is not a valid DSN file"},
        {"get unconnected", [&] { return Get(unconnected, 2); }, "Unable to connect to the database"},
        {"no separator", [&] { return Get(noSeparator, 2); }, "does not have a separator"},
        {"a table not in the catalogue", [&] { return Get(wrongTable, 2); }, "is not in the data source"},
        {"a record file", [&] { return Get(recordFile, 2); }, "not mock flag 32"},
        {"two statements", [&] { return Get(file, 2, "qty > 1; DELETE FROM items"); },
         "more than one statement"},
        {"a quoted separator is one statement", [&] { return Get(file, 4, "name <> 'a;b'") + 16; }, ""},
        {"wrong SQL", [&] { return Get(file, 2, "no_such_column = 1"); }, "no_such_column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.texts.clear();
        EXPECT_EQ(c.verb(), 16);
        if (*c.message) {
            EXPECT_TRUE(std::any_of(boxes_.texts.begin(), boxes_.texts.end(), [&](const std::string& text) {
                return text.find(c.message) != std::string::npos;
            }));
        }
    }
    EXPECT_EQ(source_->Rows("SELECT COUNT(*) FROM items"), std::vector<std::string>{"5"});
}

TEST_P(OdbcVerbsTest, NamesDifferingInCaseGetTwoConnections) {
    OdbcFile lower("items", source_->Dsn(), 3);
    OdbcFile upper("ITEMS", source_->Dsn(), 3);
    OdbcFile same("items", source_->Dsn(), 3);
    EXPECT_EQ(Get(lower, 2), 0);
    EXPECT_EQ(Get(same, 2), 0);
    EXPECT_EQ(same.Fields(), "3|plum|50");
    ASSERT_EQ(odbc_connections().size(), 1u);
    // SQLite's names ignore case; the connection names do not.
    EXPECT_EQ(Get(upper, 2), 16);
    EXPECT_EQ(odbc_connections().size(), 2u);
    verb_odbc_close(&lower.handle);
    ASSERT_EQ(odbc_connections().size(), 1u);
    EXPECT_EQ(odbc_connections()[0].key, "ITEMS;" + source_->Dsn());
    EXPECT_EQ(Get(same, 2), 0);
    EXPECT_EQ(same.Fields(), "2|pear|10");
}

TEST_P(OdbcVerbsTest, DeleteOnAnEmptyTableGivesStatus1) {
    source_->Run({"DELETE FROM items"});
    OdbcFile file("items", source_->Dsn(), 3);
    EXPECT_EQ(Delete(file), 1);
    EXPECT_EQ(Get(file, 2), 1);
    EXPECT_EQ(Save(file, 1), 16);
}

TEST_P(OdbcVerbsTest, ATableWithoutKeysRefusesToChangeOneOfTwoEqualRows) {
    source_->Run({"CREATE TABLE notes (body TEXT)", "INSERT INTO notes VALUES ('same')",
                  "INSERT INTO notes VALUES ('same')", "INSERT INTO notes VALUES ('other')"});
    OdbcFile file("notes", source_->Dsn(), 1);
    // Sorted by the first column: other, same, same.
    EXPECT_EQ(Get(file, 5), 0);
    EXPECT_EQ(file.Fields(), "same");
    file.SetField(0, "changed");
    EXPECT_EQ(Save(file, 1), 16);
    EXPECT_EQ(Delete(file), 16);
    EXPECT_NE(boxes_.texts.back().find("match 2 rows"), std::string::npos) << boxes_.texts.back();
    EXPECT_EQ(Get(file, 4), 0);
    EXPECT_EQ(file.Fields(), "other");
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(source_->Rows("SELECT body FROM notes"), (std::vector<std::string>{"same", "same"}));
}

} // namespace

namespace {

TEST_P(OdbcVerbsTest, AConnectionTheServerDroppedIsOpenedAgainKeepingTheRow) {
    if (std::string(GetParam()) != "PostgreSQL") GTEST_SKIP() << "only a server drops its connections";
    OdbcFile file("items", source_->Dsn(), 3);
    EXPECT_EQ(Get(file, 2), 0);
    source_->Run({"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                  "WHERE datname = current_database() AND pid <> pg_backend_pid()"});
    EXPECT_EQ(Get(file, 2), 0);
    EXPECT_EQ(file.Fields(), "3|plum|50");
    EXPECT_EQ(RowNumber(), 3);
    EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
}

} // namespace
