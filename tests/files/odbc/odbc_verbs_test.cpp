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
    // A get of the current row again lets a second save go to the same row, and a third get the delete.
    EXPECT_EQ(Get(file, 9, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "5|kiwi gold|41");
    file.SetField(2, "42");
    EXPECT_EQ(Save(file, 1), 0);
    EXPECT_EQ(Get(file, 9, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "5|kiwi gold|42");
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

namespace {

bool is_postgres(const char* driver) {
    return std::string(driver) == "PostgreSQL";
}

TEST_P(OdbcVerbsTest, ASaveOrDeleteActsOnlyOnTheRowTheLastSuccessfulGetDelivered) {
    using Verb = std::function<int(OdbcFile&)>;
    const Verb save = [&](OdbcFile& f) { return Save(f, 1); };
    const Verb remove = [&](OdbcFile& f) { return Delete(f); };
    struct Step {
        Verb verb;
        int status;
    };
    const Verb getNext = [&](OdbcFile& f) { return Get(f, 2); };
    const struct {
        const char* name;
        std::vector<Step> before;
        Verb verb;
    } cases[] = {
        {"save before any get", {}, save},
        {"delete before any get", {}, remove},
        {"save after a get that found no row",
         {{[&](OdbcFile& f) { return Get(f, 2, "qty > 1000"); }, 1}},
         save},
        {"delete after a get that passed the last row",
         {{[&](OdbcFile& f) { return Get(f, 5); }, 0}, {getNext, 1}},
         remove},
        {"save after a get whose condition the data source refused",
         {{getNext, 0}, {[&](OdbcFile& f) { return Get(f, 2, "no_such_column = 1"); }, 16}},
         save},
        {"save after the delete of the last row",
         {{[&](OdbcFile& f) { return Get(f, 5); }, 0}, {remove, 0}},
         save},
        {"delete after the delete of the last row",
         {{[&](OdbcFile& f) { return Get(f, 5); }, 0}, {remove, 0}},
         remove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseOdbcConnections();
        OdbcFile file("items", source_->Dsn(), 3);
        for (const Step& step : c.before)
            EXPECT_EQ(step.verb(file), step.status);
        const std::vector<std::string> before = source_->Rows("SELECT * FROM items ORDER BY id");
        file.SetField(1, "edited");
        boxes_.texts.clear();
        EXPECT_EQ(c.verb(file), 16);
        ASSERT_EQ(boxes_.texts.size(), 1u);
        EXPECT_NE(boxes_.texts[0].find("there is none: get a row first"), std::string::npos)
            << boxes_.texts[0];
        EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"), before);
    }
}

TEST_P(OdbcVerbsTest, SavesAndDeletesKeepACurrentRowForTheNextChange) {
    using Rows = std::vector<std::string>;
    OdbcFile file("items", source_->Dsn(), 3);
    // Sorted by qty: pear 10, fig 20, apple 30, kiwi 40, plum 50.
    file.SetKeyNumber(2);
    const auto set = [&](const char* id, const char* name, const char* qty) {
        file.SetField(0, id);
        file.SetField(1, name);
        file.SetField(2, qty);
    };
    const struct {
        const char* name;
        std::function<int()> verb;
        int status;
        const char* fields;
        LONG row;
        Rows table;
    } steps[] = {
        {"get the second", [&] { return Get(file, 2); }, 0, "4|fig|20", 2,
         Rows{"1|apple|30", "2|pear|10", "3|plum|50", "4|fig|20", "5|kiwi|40"}},
        {"save it with a new key",
         [&] {
             set("14", "fig dried", "20");
             return Save(file, 1);
         },
         0, "14|fig dried|20", 2,
         Rows{"1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "14|fig dried|20"}},
        {"save the row just written again, its numbers as other texts",
         [&] {
             set("014", "fig sweet", "021");
             return Save(file, 1);
         },
         0, "014|fig sweet|021", 2,
         Rows{"1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "14|fig sweet|21"}},
        {"an append leaves the current row",
         [&] {
             set("6", "lime", "60");
             const int status = Save(file, 0);
             set("014", "fig sweet", "021");
             return status;
         },
         0, "014|fig sweet|021", 2,
         Rows{"1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60", "14|fig sweet|21"}},
        {"delete it: the next row comes", [&] { return Delete(file); }, 0, "1|apple|30", 2,
         Rows{"1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
        {"delete that: the next again", [&] { return Delete(file); }, 0, "5|kiwi|40", 2,
         Rows{"2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
        {"from the last, one back", [&] { return Get(file, 5) * 10 + Get(file, 3); }, 0, "3|plum|50", -2,
         Rows{"2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
        {"delete it: the last row comes", [&] { return Delete(file); }, 0, "6|lime|60", -1,
         Rows{"2|pear|10", "5|kiwi|40", "6|lime|60"}},
        {"delete the last: the nouns keep it", [&] { return Delete(file); }, 0, "6|lime|60", -1,
         Rows{"2|pear|10", "5|kiwi|40"}},
        {"the current row again is the new last", [&] { return Get(file, 0); }, 0, "5|kiwi|40", -1,
         Rows{"2|pear|10", "5|kiwi|40"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.verb(), step.status);
        EXPECT_EQ(file.Fields(), step.fields);
        EXPECT_EQ(RowNumber(), step.row);
        EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"), step.table);
    }
    EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
}

TEST_P(OdbcVerbsTest, ADeleteMovesInTheOrderOfTheGetsCondition) {
    OdbcFile file("items", source_->Dsn(), 3);
    // qty > 15 by id: apple, plum, fig, kiwi; pear is left out.
    EXPECT_EQ(Get(file, 4, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "1|apple|30");
    // A save keeps the row in the get's order.
    file.SetField(1, "apple red");
    EXPECT_EQ(Save(file, 1), 0);
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(file.Fields(), "3|plum|50");
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(file.Fields(), "4|fig|20");
    EXPECT_EQ(source_->Rows("SELECT id FROM items ORDER BY id"), (std::vector<std::string>{"2", "4", "5"}));
    EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
}

TEST_P(OdbcVerbsTest, AConditionNeverRunsASecondStatement) {
    // The status of a get with reference 4 on each driver: PostgreSQL's driver splits a text at every ";" it
    // finds between statements, so there any ";" refuses the condition; SQLite's runs one statement.
    const struct {
        const char* name;
        std::string condition;
        int sqliteStatus;
        int postgresStatus;
    } cases[] = {
        {"a quote in block comments",
         "/* ' */ 1=1) ; DROP TABLE u ; SELECT * FROM \"items\" WHERE (1=1 /* ' */", 16, 16},
        {"a plain second statement", "1=1) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1", 16, 16},
        {"a quote in line comments", "1=1 -- '\n) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1 -- '\n", 16,
         16},
        {"nested block comments", "/* /* */ ' */ 1=1) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1", 16,
         16},
        {"doubled quotes", "name = 'it''s;' ) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1", 16, 16},
        {"an escape string", "name = E'\\'' ) ; DROP TABLE u ; SELECT * FROM items WHERE ( name <> E'\\'", 16,
         16},
        {"a dollar-quoted string", "name = $$';$$ ) ; DROP TABLE u ; SELECT * FROM items WHERE (1=1", 16, 16},
        {"a quote in a double-quoted name",
         "\"na'me\" IS NULL) ; DROP TABLE u ; SELECT * FROM items WHERE ('a' = 'a'", 16, 16},
        {"a quote in a bracketed name",
         "[na'me] IS NULL) ; DROP TABLE u ; SELECT * FROM items WHERE ('a' = 'a'", 16, 16},
        {"a ';' in a text", "name <> 'a;b'", 0, 16},
        {"a ';' in a text with doubled quotes", "name <> 'it''s; fine'", 0, 16},
    };
    const bool postgres = is_postgres(GetParam());
    OdbcFile file("items", source_->Dsn(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        source_->Run({"CREATE TABLE u (a INTEGER)"});
        boxes_.texts.clear();
        const int status = postgres ? c.postgresStatus : c.sqliteStatus;
        EXPECT_EQ(Get(file, 4, c.condition), status);
        if (status == 16) {
            EXPECT_TRUE(std::any_of(boxes_.texts.begin(), boxes_.texts.end(), [](const std::string& text) {
                return text.find("more than one statement") != std::string::npos;
            }));
        }
        // Both tables are still there, as they were.
        EXPECT_NO_THROW(EXPECT_EQ(source_->Rows("SELECT COUNT(*) FROM u"), std::vector<std::string>{"0"}));
        EXPECT_EQ(source_->Rows("SELECT COUNT(*) FROM items"), std::vector<std::string>{"5"});
        source_->Run({"DROP TABLE u"});
    }
    EXPECT_EQ(Get(file, 4, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "1|apple|30");
}

} // namespace
