/*
 * Drives the get, save, delete and close verbs for ODBC files against a real database and checks
 * the status, the nouns, the current-row number and the table afterwards. The fixture makes an
 * items table, and its helpers put operands into cells, call a verb and return the status it set.
 * The row position belongs to a connection, which files with the same table name and DSN share, so
 * cases that need a fresh position close it first. Longer sequences are lists of steps played in
 * order by one runner. Status 0 is success, 1 means no row was found and 16 is a refusal.
 */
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
    // A null source means the driver cannot be used; the reason is then in why_ for the skip
    // message in SetUp.
    OdbcVerbsTest() : source_(make_odbc_source(GetParam(), &why_)) {}
    void SetUp() override {
        // GTEST_SKIP returns from this function, so the statements below do not touch a null
        // source, and the test body is not run either.
        if (!source_) GTEST_SKIP() << GetParam() << " cannot run here: " << why_;
        // The quantities are out of step with the ids, so a result shows which order it came from:
        // by id the rows run 1, 2, 3, 4, 5 and by qty 2, 4, 1, 5, 3.
        source_->Run({"CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                      "INSERT INTO items VALUES (1, 'apple', 30)", "INSERT INTO items VALUES (2, 'pear', 10)",
                      "INSERT INTO items VALUES (3, 'plum', 50)", "INSERT INTO items VALUES (4, 'fig', 20)",
                      "INSERT INTO items VALUES (5, 'kiwi', 40)"});
    }
    // As the cases below show, references 0 and 9 get the row at the current number, 2 the next, 3
    // the previous, 4 the first and 5 the last. An empty condition takes in the whole table. The
    // status is read at once, before another verb sets it again.
    int Get(OdbcFile& file, LONG reference, const std::string& condition = "") {
        ScopedCell ref, cond;
        value_set_int(ref.get(), reference);
        value_set_text(cond.get(), condition);
        verb_odbc_get(ref.get(), cond.get(), &file.handle);
        return odbc_file_status();
    }
    // Reference 1 writes the nouns over the current row, 0 appends them as a new row, and 7 serves
    // as an example of a refused value.
    int Save(OdbcFile& file, LONG reference) {
        ScopedCell ref;
        value_set_int(ref.get(), reference);
        verb_odbc_save(ref.get(), &file.handle);
        return odbc_file_status();
    }
    // The row removed is the current one: the row that the last successful get delivered or that a
    // delete moved on to. The reference stays 0 throughout these tests.
    int Delete(OdbcFile& file) {
        ScopedCell ref;
        value_set_int(ref.get(), 0);
        verb_odbc_delete(ref.get(), &file.handle);
        return odbc_file_status();
    }
    // Looks at the first connection alone, so it tells the position of the file under test just
    // while that file's connection is the first in the list. Without a connection it gives 0.
    LONG RowNumber() const { return odbc_connections().empty() ? 0 : odbc_connections()[0].row; }

    // One verb of a sequence on one file, with its status, the nouns and the current-row number after it and
    // the rows of the table then.
    struct VerbStep {
        const char* name;
        std::function<int()> verb;
        int status;
        // The nouns in column order, joined by "|". They keep the text that was set, so after a
        // save of "021" they show 021 while the table shows 21.
        const char* fields;
        // Positive numbers count from the first row and negative ones from the last: -1 is the
        // last row, -2 the one before it.
        LONG row;
        std::vector<std::string> table;
    };
    // Runs the steps in order, the table read by `query` after each; only a refusal shows a box.
    void RunSteps(OdbcFile& file, const std::string& query, const std::vector<VerbStep>& steps) {
        for (const VerbStep& step : steps) {
            SCOPED_TRACE(step.name);
            // Dropping the boxes of the step before makes the count below speak for this step
            // alone. After the run just the last step's boxes remain, and a caller may look at
            // those.
            boxes_.texts.clear();
            // The verb has to run before the checks under it, which read the state it leaves.
            // EXPECT instead of ASSERT lets the later steps run on after a mismatch.
            EXPECT_EQ(step.verb(), step.status);
            EXPECT_EQ(file.Fields(), step.fields);
            EXPECT_EQ(RowNumber(), step.row);
            // The table is read by a query of the source itself, not through the verbs, so a
            // status of 0 cannot hide a change that went wrong or was not made.
            EXPECT_EQ(source_->Rows(query), step.table);
            // Status 1, no row found, is an ordinary outcome without a box.
            EXPECT_EQ(boxes_.texts.size(), step.status == 16 ? 1u : 0u);
        }
    }

    // Must stay declared before source_: members are initialised in the order of declaration, and
    // the initialiser of source_ is handed the address of this string.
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
    // A new connection behaves as if it stood at row 1, so a first get of 2 delivers row 2 and a
    // first get of 0 row 1. In 5, 2, 3 the last row is -1, the step past it gives status 1 and
    // changes nothing, and the step back gives -2, which is fig.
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
        // The files of all cases have the same name and DSN, so without this a case would go on
        // from the row where the one before it stopped.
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
    // The key number is a column index counted from 0, and a minus sign turns the order round: 2
    // sorts by qty and starts with pear at 10, -2 starts with plum at 50. Column 0 has no
    // descending form. Numbers beyond the columns, here 3 and -7, give a result that starts with
    // row 1.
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
    // At 41 the row still lies between plum at 50 and apple at 30, so it stays second in the
    // descending order and reference 9 meets it at the same number. The 42 saved next keeps it
    // there too.
    EXPECT_EQ(file.Fields(), "5|kiwi gold|41");
    file.SetField(2, "42");
    EXPECT_EQ(Save(file, 1), 0);
    EXPECT_EQ(Get(file, 9, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "5|kiwi gold|42");
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(source_->Rows("SELECT * FROM items ORDER BY id"),
              (std::vector<std::string>{"1|apple|30", "2|pear|10", "3|plum|50", "4|fig|20"}));
    // The streamed front() is evaluated just when the check fails, and then the vector has an
    // element.
    EXPECT_TRUE(boxes_.texts.empty()) << boxes_.texts.front();
}

TEST_P(OdbcVerbsTest, SaveAppendsWithTheValuesAsTheyAre) {
    OdbcFile file("items", source_->Dsn(), 3);
    // The quote and the ";" must arrive in the column as characters of the name, not as SQL.
    const std::string hostile = "x'); DROP TABLE items; --";
    const std::string longText(300, 'w');
    // OEM 0x81 and 0x94 are u and o with diaeresis.
    const std::string oem = "M\x81ller \x94l";
    const struct {
        const char* id;
        std::string name;
        // What the database holds, read back as UTF-8: OEM 0x81 becomes C3 BC and 0x94 becomes C3
        // B6, while the ASCII names stay byte for byte the same.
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
    // By id the table now ends with rows 7 and 8, so reference 5 delivers the OEM name of row 8
    // and reference 3 after it the long name of row 7.
    EXPECT_EQ(Get(file, 5), 0);
    EXPECT_EQ(file.Field(1), oem);
    EXPECT_EQ(Get(file, 3), 0);
    EXPECT_EQ(file.Field(1), longText);
}

TEST_P(OdbcVerbsTest, RefusalsSetStatus16) {
    OdbcFile file("items", source_->Dsn(), 3);
    OdbcFile unconnected("items", source_->Folder() / "missing.dsn", 3);
    OdbcFile noSeparator("items", "", 3);
    // Overwrites the whole file name with the bare table name. A complete name is the table, a ";"
    // and the DSN.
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
            // The wanted text may stand in any box, so a refusal that shows several is accepted
            // here, unlike in RunSteps.
            EXPECT_TRUE(std::any_of(boxes_.texts.begin(), boxes_.texts.end(), [&](const std::string& text) {
                return text.find(c.message) != std::string::npos;
            }));
        }
    }
    // Still five rows: the DELETE behind the ";" did not run and the save with reference 0 on the
    // unconnected file appended nothing.
    EXPECT_EQ(source_->Rows("SELECT COUNT(*) FROM items"), std::vector<std::string>{"5"});
}

TEST_P(OdbcVerbsTest, NamesDifferingInCaseGetTwoConnections) {
    OdbcFile lower("items", source_->Dsn(), 3);
    OdbcFile upper("ITEMS", source_->Dsn(), 3);
    OdbcFile same("items", source_->Dsn(), 3);
    EXPECT_EQ(Get(lower, 2), 0);
    EXPECT_EQ(Get(same, 2), 0);
    // The get through lower went to row 2, and same carries on from there to row 3, because both
    // names lead to one connection.
    EXPECT_EQ(same.Fields(), "3|plum|50");
    ASSERT_EQ(odbc_connections().size(), 1u);
    // SQLite's names ignore case; the connection names do not.
    EXPECT_EQ(Get(upper, 2), 16);
    // The refused get leaves its connection in the list, under its own spelling of the name.
    EXPECT_EQ(odbc_connections().size(), 2u);
    // This closes the connection for same as well, which leaves the ITEMS one. The next get
    // through same opens a new connection whose position starts over, so reference 2 gives row 2,
    // pear, and not row 4.
    verb_odbc_close(&lower.handle);
    ASSERT_EQ(odbc_connections().size(), 1u);
    EXPECT_EQ(odbc_connections()[0].key, "ITEMS;" + source_->Dsn());
    EXPECT_EQ(Get(same, 2), 0);
    EXPECT_EQ(same.Fields(), "2|pear|10");
}

TEST_P(OdbcVerbsTest, DeleteOnAnEmptyTableGivesStatus1) {
    source_->Run({"DELETE FROM items"});
    OdbcFile file("items", source_->Dsn(), 3);
    // On an empty table a delete with no get before it reports status 1; on a table with rows the
    // same call is refused with 16. The get finds nothing either, so the save has no current row
    // to change.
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
    // The noun holds "changed" by now, yet the delete still reports two matching rows: the row is
    // looked up by the values the get delivered, not by what the nouns hold.
    EXPECT_EQ(Delete(file), 16);
    EXPECT_NE(boxes_.texts.back().find("match 2 rows"), std::string::npos) << boxes_.texts.back();
    EXPECT_EQ(Get(file, 4), 0);
    EXPECT_EQ(file.Fields(), "other");
    // "other" occurs once, so its values single out one row even without a key.
    EXPECT_EQ(Delete(file), 0);
    EXPECT_EQ(source_->Rows("SELECT body FROM notes"), (std::vector<std::string>{"same", "same"}));
}

} // namespace

namespace {

TEST_P(OdbcVerbsTest, AConnectionTheServerDroppedIsOpenedAgainKeepingTheRow) {
    if (std::string(GetParam()) != "PostgreSQL") GTEST_SKIP() << "only a server drops its connections";
    OdbcFile file("items", source_->Dsn(), 3);
    EXPECT_EQ(Get(file, 2), 0);
    // Ends every other session on the test database, the one used by the verbs among them.
    // pg_backend_pid() keeps the session that runs this query out of it.
    source_->Run({"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                  "WHERE datname = current_database() AND pid <> pg_backend_pid()"});
    // The get has to open a new connection and still step from row 2 to row 3; a position that
    // started over would deliver pear again.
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
    // A get with status 1 on a fresh connection leaves no current row, as none was delivered
    // before it. A get that the data source refuses takes away even the row an earlier get
    // delivered: after 0 and then 16 the save is refused.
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
        // Read after the preparing steps, since two of the cases delete kiwi in them.
        const std::vector<std::string> before = source_->Rows("SELECT * FROM items ORDER BY id");
        // Makes the nouns differ from the table, so that a save carried out against the rule would
        // show in the rows.
        file.SetField(1, "edited");
        // A refused get among the steps has already shown a box, and the count below is for the
        // last verb alone.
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
    // Sets all three nouns, so a step does not depend on what the one before left in them.
    const auto set = [&](const char* id, const char* name, const char* qty) {
        file.SetField(0, id);
        file.SetField(1, name);
        file.SetField(2, qty);
    };
    // The saves must move the current row along with its key, 4 to 0, or the next save and the
    // delete would look for a row that is gone. The step with two gets multiplies the first status
    // by 10, so the sum is 0 just when both are 0; by qty they go to lime at 60 and back to plum
    // at 50. Deleting plum, id 3, then brings kiwi, id 5, while the number stays -2.
    RunSteps(file, "SELECT * FROM items ORDER BY id",
             {
                 {"get the second", [&] { return Get(file, 2); }, 0, "4|fig|20", 2,
                  Rows{"1|apple|30", "2|pear|10", "3|plum|50", "4|fig|20", "5|kiwi|40"}},
                 {"save it with a new key",
                  [&] {
                      set("0", "fig dried", "20");
                      return Save(file, 1);
                  },
                  0, "0|fig dried|20", 2,
                  Rows{"0|fig dried|20", "1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40"}},
                 {"save the row just written again, its numbers as other texts",
                  [&] {
                      set("00", "fig sweet", "021");
                      // The database stores 0 and 21 for these texts. The later delete must still
                      // find the row, so the match cannot rest on comparing the texts as typed.
                      return Save(file, 1);
                  },
                  0, "00|fig sweet|021", 2,
                  Rows{"0|fig sweet|21", "1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40"}},
                 {"an append leaves the current row",
                  [&] {
                      set("6", "lime", "60");
                      // The status is kept first because the nouns then go back to the current
                      // row's values, which the field check of this step expects.
                      const int status = Save(file, 0);
                      set("00", "fig sweet", "021");
                      return status;
                  },
                  0, "00|fig sweet|021", 2,
                  Rows{"0|fig sweet|21", "1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
                 // A delete moves on in the table's own order, by its key, whatever the get's order was.
                 {"delete it: the next row comes", [&] { return Delete(file); }, 0, "1|apple|30", 2,
                  Rows{"1|apple|30", "2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
                 {"delete that: the next again", [&] { return Delete(file); }, 0, "2|pear|10", 2,
                  Rows{"2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
                 {"from the last, one back", [&] { return Get(file, 5) * 10 + Get(file, 3); }, 0, "3|plum|50",
                  -2, Rows{"2|pear|10", "3|plum|50", "5|kiwi|40", "6|lime|60"}},
                 {"delete it: the next row of the table comes", [&] { return Delete(file); }, 0, "5|kiwi|40",
                  -2, Rows{"2|pear|10", "5|kiwi|40", "6|lime|60"}},
                 {"delete that: the last row comes", [&] { return Delete(file); }, 0, "6|lime|60", -2,
                  Rows{"2|pear|10", "6|lime|60"}},
                 {"delete the last: the nouns keep it", [&] { return Delete(file); }, 0, "6|lime|60", -2,
                  Rows{"2|pear|10"}},
                 {"a get delivers a row again", [&] { return Get(file, 4); }, 0, "2|pear|10", 1,
                  Rows{"2|pear|10"}},
             });
}

// The table orders(id, name, qty) with rows 1 alpha 2, 2 beta 9, 3 gamma 4, 4 delta 7.
class OdbcOrdersTest : public OdbcVerbsTest {
protected:
    // A skip in the base SetUp returns from that function alone, so without the IsSkipped check
    // MakeOrders would use a null source.
    void SetUp() override {
        OdbcVerbsTest::SetUp();
        if (IsSkipped()) return;
        MakeOrders();
    }
    // Drops the table first, so a test can call this before each case and find the same four rows.
    void MakeOrders() {
        source_->Run({"DROP TABLE IF EXISTS orders",
                      "CREATE TABLE orders (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER)",
                      "INSERT INTO orders VALUES (1, 'alpha', 2)", "INSERT INTO orders VALUES (2, 'beta', 9)",
                      "INSERT INTO orders VALUES (3, 'gamma', 4)",
                      "INSERT INTO orders VALUES (4, 'delta', 7)"});
    }
};

// A derived fixture is a suite of its own for GoogleTest and needs its own instantiation; the one
// for OdbcVerbsTest does not reach its tests.
INSTANTIATE_TEST_SUITE_P(Drivers, OdbcOrdersTest, ::testing::Values("SQLite", "PostgreSQL"));

TEST_P(OdbcOrdersTest, ADeleteMovesToTheNextRowOfTheWholeTableAndKeepsTheRowNumber) {
    using Rows = std::vector<std::string>;
    const Rows all{"1|alpha|2", "2|beta|9", "3|gamma|4", "4|delta|7"};
    OdbcFile file("orders", source_->Dsn(), 3);
    // The returned lambda runs later, inside RunSteps, when the parameters of this call are gone,
    // so reference and condition are captured by value.
    const auto get = [&](LONG reference, const char* condition = "") {
        return [&file, this, reference, condition] { return Get(file, reference, condition); };
    };
    const auto remove = [&] { return Delete(file); };
    // The row after a delete is found by id, not by the get's sort or condition. With key -2 the
    // first row is beta at 9; deleting it brings gamma, id 3, though delta at 7 is next by
    // quantity, and gamma at 4 comes even after a get with "qty > 5". If delta, the highest id, is
    // deleted at number 2, no row follows; get 0 then takes the second of beta 9, gamma 4, alpha
    // 2, which is gamma.
    const struct {
        const char* name;
        LONG key;
        std::vector<VerbStep> steps;
    } cases[] = {
        {"a conditioned get, a save and a delete",
         0,
         {{"get row 1 by its id", get(0, "id = '1'"), 0, "1|alpha|2", 1, all},
          {"rename it",
           [&] {
               file.SetField(1, "edited");
               return Save(file, 1);
           },
           0, "1|edited|2", 1, Rows{"1|edited|2", "2|beta|9", "3|gamma|4", "4|delta|7"}},
          {"delete it: the next row of the table comes", remove, 0, "2|beta|9", 1,
           Rows{"2|beta|9", "3|gamma|4", "4|delta|7"}},
          {"delete the row the delete moved to", remove, 0, "3|gamma|4", 1, Rows{"3|gamma|4", "4|delta|7"}}}},
        {"a conditioned get that the next row does not meet",
         0,
         {{"get the first row over 5", get(4, "qty > 5"), 0, "2|beta|9", 1, all},
          {"delete it", remove, 0, "3|gamma|4", 1, Rows{"1|alpha|2", "3|gamma|4", "4|delta|7"}}}},
        {"an unconditioned get sorted by quantity",
         -2,
         {{"get the first by quantity, descending", get(4), 0, "2|beta|9", 1, all},
          {"delete it: the next row by id, not by quantity", remove, 0, "3|gamma|4", 1,
           Rows{"1|alpha|2", "3|gamma|4", "4|delta|7"}}}},
        {"the last row of the table, not of the get's order",
         -2,
         {{"get the second by quantity", get(2), 0, "4|delta|7", 2, all},
          {"delete it: the nouns keep it", remove, 0, "4|delta|7", 2,
           Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}},
          {"a get of the current row number", get(0), 0, "3|gamma|4", 2,
           Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}}}},
        {"the last row",
         0,
         {{"get the last", get(5), 0, "4|delta|7", -1, all},
          {"delete it: the nouns keep it", remove, 0, "4|delta|7", -1,
           Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}},
          {"then no row is current: a save is refused",
           [&] {
               // The refused save leaves this edit in the noun, so the following steps expect
               // "4|edited|7" although that row is gone from the table.
               file.SetField(1, "edited");
               return Save(file, 1);
           },
           16, "4|edited|7", -1, Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}},
          {"and a delete", remove, 16, "4|edited|7", -1, Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}},
          {"until a get delivers one", get(0), 0, "3|gamma|4", -1,
           Rows{"1|alpha|2", "2|beta|9", "3|gamma|4"}},
          {"which a delete can remove", remove, 0, "3|gamma|4", -1, Rows{"1|alpha|2", "2|beta|9"}}}},
        {"a save that gave the row a new key",
         0,
         {{"get row 2 by its id", get(0, "id = '2'"), 0, "2|beta|9", 1, all},
          {"give it id 0",
           [&] {
               // The delete after this save must start from the new id: after 0 comes alpha with
               // id 1, while after the old id 2 it would be gamma.
               file.SetField(0, "0");
               return Save(file, 1);
           },
           0, "0|beta|9", 1, Rows{"0|beta|9", "1|alpha|2", "3|gamma|4", "4|delta|7"}},
          {"delete it: the row after its new place comes", remove, 0, "1|alpha|2", 1,
           Rows{"1|alpha|2", "3|gamma|4", "4|delta|7"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOrders();
        // One file object serves all the cases, so its connection is closed to drop the row number
        // and the current row of the case before.
        verb_odbc_close(&file.handle);
        file.SetKeyNumber(c.key);
        RunSteps(file, "SELECT * FROM orders ORDER BY id", c.steps);
    }
}

// A get that finds no row (past either end, or none meeting its condition) keeps the nouns, the row number
// and the row that the last successful get delivered, which a save or delete then changes.
TEST_P(OdbcVerbsTest, AGetThatFindsNoRowKeepsTheCurrentRow) {
    using Rows = std::vector<std::string>;
    // The table has no key, so a row is told apart by its values alone: 1 and 9 are unique, the
    // two fives are not.
    const Rows all{"1|a", "5|dup", "5|dup", "9|z"};
    OdbcFile file("d", source_->Dsn(), 2);
    const auto get = [&](LONG reference, const char* condition = "") {
        return [&file, this, reference, condition] { return Get(file, reference, condition); };
    };
    // Edits the name and then saves over the current row, so the table shows which row the verb
    // took for the current one.
    const auto save = [&](const char* name) {
        return [&file, this, name] {
            file.SetField(1, name);
            return Save(file, 1);
        };
    };
    const auto remove = [&] { return Delete(file); };
    // With "n <> 5" the rows are 1 and 9, and the next one after the first is 9 at number 2. With
    // "n = 1" there is one row and number 2 lies beyond it, so the get gives status 1 and the save
    // still changes 9. The fives stay refused after a get past the end, as that get leaves the
    // doubtful row current.
    const struct {
        const char* name;
        std::vector<VerbStep> steps;
    } cases[] = {
        {"past the last row",
         {{"get the last", get(5), 0, "9|z", -1, all},
          {"pass the end", get(2), 1, "9|z", -1, all},
          {"save it", save("Z"), 0, "9|Z", -1, Rows{"1|a", "5|dup", "5|dup", "9|Z"}}}},
        {"past the first row",
         {{"get the first", get(4), 0, "1|a", 1, all},
          {"pass the beginning", get(3), 1, "1|a", 1, all},
          {"save it", save("A"), 0, "1|A", 1, Rows{"1|A", "5|dup", "5|dup", "9|z"}}}},
        {"no row meets the condition",
         {{"get the last", get(5), 0, "9|z", -1, all},
          {"get one that is not there", get(0, "n > 100"), 1, "9|z", -1, all},
          {"delete it", remove, 0, "9|z", -1, Rows{"1|a", "5|dup", "5|dup"}}}},
        {"a row number beyond a smaller result",
         {{"get the first but none", get(4, "n <> 5"), 0, "1|a", 1, all},
          {"the next", get(2, "n <> 5"), 0, "9|z", 2, all},
          {"the current row again in one row", get(0, "n = 1"), 1, "9|z", 2, all},
          {"save it", save("Z"), 0, "9|Z", 2, Rows{"1|a", "5|dup", "5|dup", "9|Z"}}}},
        {"past the end, then a delete",
         {{"get the last", get(5), 0, "9|z", -1, all},
          {"pass the end", get(2), 1, "9|z", -1, all},
          {"delete it", remove, 0, "9|z", -1, Rows{"1|a", "5|dup", "5|dup"}}}},
        {"a row whose values match two rows stays refused",
         {{"get the last of the fives", get(5, "n = 5"), 0, "5|dup", -1, all},
          {"pass the end", get(2), 1, "5|dup", -1, all},
          {"save it", save("one"), 16, "5|one", -1, all},
          {"delete it", remove, 16, "5|one", -1, all}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseOdbcConnections();
        // The saves and deletes of a case change the table, so it is built again for the next one.
        source_->Run({"DROP TABLE IF EXISTS d", "CREATE TABLE d (n INTEGER, name TEXT)",
                      "INSERT INTO d VALUES (1, 'a')", "INSERT INTO d VALUES (5, 'dup')",
                      "INSERT INTO d VALUES (5, 'dup')", "INSERT INTO d VALUES (9, 'z')"});
        RunSteps(file, "SELECT * FROM d ORDER BY n, name", c.steps);
    }
    // RunSteps clears the boxes before each step, so these are the boxes of the very last step.
    // The last case therefore has to end with a step refused for two matching rows.
    ASSERT_FALSE(boxes_.texts.empty());
    EXPECT_NE(boxes_.texts.back().find("match 2 rows"), std::string::npos) << boxes_.texts.back();
}

TEST_P(OdbcVerbsTest, AConditionNeverRunsASecondStatement) {
    // The status of a get with reference 4 on each driver: PostgreSQL's driver splits a text at every ";" it
    // finds between statements, so there any ";" refuses the condition; SQLite's runs one statement.
    const struct {
        const char* name;
        // The refused texts close a parenthesis before their first ";" and open another at the
        // end, to fit a condition that is put in parentheses. Several hide a quote in a comment, a
        // quoted name or a dollar string: someone counting quotes alone would take the ";" between
        // two such quotes for part of a text. In the last two cases it really is part of one.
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
        // The table that the conditions try to drop is made for each case, and its count of 0
        // afterwards shows that it is still there.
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
    // The refusals leave the file usable: the next plain condition gets its first row by id, apple
    // with 30.
    EXPECT_EQ(Get(file, 4, "qty > 15"), 0);
    EXPECT_EQ(file.Fields(), "1|apple|30");
}

} // namespace
