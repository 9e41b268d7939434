// The standard-word table data/standards.txt: its format, the record limits of the
// standards file, the uniqueness that lookups by name and by short form rely on,
// and agreement with the kinds and rows of the built-in standards table.
#include "core/standards/standards_table.h"
#include "devtools/datafiles/data_files.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

using datafiles::parse_standards;
using datafiles::Standard;
using datafiles::StandardsList;

namespace {

const StandardsList& standards() {
    static const StandardsList list = [] {
        bool ok = false;
        std::string content = datafiles::read_file(test_source_dir() + "/data/standards.txt", &ok);
        StandardsList l = parse_standards(content);
        if (!ok) l.errors.push_back("data/standards.txt cannot be read");
        return l;
    }();
    return list;
}

} // namespace

TEST(StandardsReader, RefusesMalformedLines) {
    struct Case {
        std::string content;
        size_t standards;
        std::string error;
    };
    const Case cases[] = {
        {"# comment\n14\t7\t14\tADD\tADD\n", 1, ""},
        {"14\t7\t14\tADD\n", 0, "five tab-separated fields"},
        {"422\t7\t0\tX\tX\n", 0, "bad standard number"},
        {"014\t7\t14\tADD\tADD\n", 0, "bad standard number"},
        {"14\tseven\t14\tADD\tADD\n", 0, "bad kind or row"},
        {"14\t7\t14\tADD\tADD\n14\t7\t14\tPLUS\tPLUS\n", 1, "given twice"},
    };
    for (const Case& c : cases) {
        StandardsList list = parse_standards(c.content);
        EXPECT_EQ(list.standards.size(), c.standards) << c.content;
        if (c.error.empty()) {
            EXPECT_TRUE(list.errors.empty()) << c.content;
        } else {
            ASSERT_FALSE(list.errors.empty()) << c.content;
            EXPECT_NE(list.errors[0].find(c.error), std::string::npos) << list.errors[0];
        }
    }
}

TEST(StandardsTable, HoldsEveryNumberOnceInOrder) {
    for (const std::string& e : standards().errors)
        ADD_FAILURE() << e;
    const auto& list = standards().standards;
    ASSERT_EQ(list.size(), static_cast<size_t>(STANDARD_COUNT));
    for (int n = 0; n < STANDARD_COUNT; ++n)
        EXPECT_EQ(list[n].number, n);
}

TEST(StandardsTable, NamesAndShortFormsFitTheRecordsAndAreUnique) {
    const std::regex name_form("[A-Z0-9]+( [A-Z0-9]+)*");
    const std::regex short_form("[A-Z][A-Z0-9]*");
    std::map<std::string, int> by_name, by_short;
    for (const Standard& s : standards().standards) {
        EXPECT_TRUE(std::regex_match(s.name, name_form)) << s.number << " '" << s.name << "'";
        EXPECT_TRUE(std::regex_match(s.shortForm, short_form)) << s.number << " '" << s.shortForm << "'";
        EXPECT_LE(s.name.size(), datafiles::kMaxStandardName) << s.number;
        EXPECT_LE(s.shortForm.size(), datafiles::kMaxStandardShort) << s.number;
        EXPECT_LE(datafiles::kStandardRecordOverhead + s.name.size() + s.shortForm.size(),
                  datafiles::kMaxStandardRecord)
            << s.number;
        EXPECT_TRUE(by_name.emplace(s.name, s.number).second) << "name repeated: " << s.name;
        EXPECT_TRUE(by_short.emplace(s.shortForm, s.number).second) << "short form repeated: " << s.shortForm;
    }
    // A word of up to seven characters is looked up among the short forms first,
    // so no short form may be another standard's name.
    for (const auto& [short_form, number] : by_short) {
        auto it = by_name.find(short_form);
        if (it != by_name.end()) {
            EXPECT_EQ(it->second, number) << short_form;
        }
    }
}

TEST(StandardsTable, NamesAreNotWordsOfTheVerbTextFormat) {
    // Block lines and text constants of exported verbs would read such names wrongly.
    for (const Standard& s : standards().standards) {
        EXPECT_TRUE(s.name != "DO" && s.name != "ELSE" && s.name != "ENDIF") << s.number;
        EXPECT_EQ(s.name.find('='), std::string::npos) << s.number;
        EXPECT_FALSE(s.name[0] >= '0' && s.name[0] <= '9') << s.number;
    }
}

TEST(StandardsTable, KindsAndRowsAgreeWithTheBuiltInTable) {
    std::set<int> noun_slots, verb_rows;
    for (const Standard& s : standards().standards) {
        ASSERT_LT(s.number, STANDARD_COUNT);
        EXPECT_EQ(DWORD(s.kind), StandardsTable[s.number].kind) << "standard " << s.number;
        EXPECT_EQ(DWORD(s.row), StandardsTable[s.number].index) << "standard " << s.number;
        EXPECT_TRUE((s.kind == 10 ? noun_slots : verb_rows).insert(s.row).second)
            << "row taken twice: " << s.number;
    }
    // Every slot of the standard noun table and every row of the built-in verb
    // table belongs to exactly one standard number.
    EXPECT_EQ(noun_slots.size(), 62u);
    EXPECT_EQ(*noun_slots.rbegin(), 61);
    EXPECT_EQ(verb_rows.size(), 360u);
    EXPECT_EQ(*verb_rows.rbegin(), 359);
}

TEST(StandardsTable, NamesThatTheSystemsOwnTextsSpellOut) {
    const std::pair<int, const char*> names[] = {
        {12, "GET IPC STATUS"}, {80, "GO TO"},         {155, "TRANSLATE TO C"},
        {278, "SEND FILE"},     {279, "RECEIVE FILE"}, {393, "EXPORT VOCAB"},
    };
    const auto& list = standards().standards;
    for (const auto& [number, name] : names) {
        ASSERT_LT(static_cast<size_t>(number), list.size());
        EXPECT_EQ(list[number].name, name);
    }
}
