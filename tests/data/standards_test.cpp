// The standard-word table data/standards.txt: its format, the record limits of the
// standards file, the uniqueness that lookups by name and by short form rely on,
// and agreement with the kinds and rows of the built-in standards table.
#include "data_files.h"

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
        std::string content = datafiles::read_file(OSTREL_SOURCE_DIR "/data/standards.txt", &ok);
        StandardsList l = parse_standards(content);
        if (!ok) l.errors.push_back("data/standards.txt cannot be read");
        return l;
    }();
    return list;
}

// Runs of standard numbers with their kind and first row; the rows count up
// along a run.
struct Run {
    int first, last, kind, first_row;
};
const Run kRuns[] = {
    {0, 14, 7, 0},       {15, 19, 10, 0},     {20, 25, 7, 15},     {26, 33, 10, 5},     {34, 34, 17, 21},
    {35, 35, 7, 22},     {36, 37, 10, 13},    {38, 40, 7, 23},     {41, 44, 9, 26},     {45, 45, 10, 15},
    {46, 59, 7, 30},     {60, 60, 10, 16},    {61, 72, 7, 44},     {73, 73, 10, 17},    {74, 75, 7, 56},
    {76, 79, 9, 58},     {80, 80, 0, 62},     {81, 81, 10, 18},    {82, 83, 8, 63},     {84, 87, 7, 65},
    {88, 89, 10, 19},    {90, 90, 7, 69},     {91, 91, 16, 70},    {92, 92, 10, 21},    {93, 100, 7, 71},
    {101, 101, 10, 22},  {102, 105, 7, 79},   {106, 106, 10, 23},  {107, 107, 7, 83},   {108, 108, 10, 24},
    {109, 110, 7, 84},   {111, 111, 10, 25},  {112, 112, 7, 86},   {113, 113, 1, 87},   {114, 114, 2, 88},
    {115, 115, 3, 89},   {116, 128, 7, 90},   {129, 130, 10, 26},  {131, 148, 18, 103}, {149, 152, 7, 121},
    {153, 153, 18, 125}, {154, 154, 7, 126},  {155, 156, 18, 127}, {157, 161, 21, 129}, {162, 162, 10, 28},
    {163, 211, 7, 134},  {213, 213, 18, 184}, {214, 214, 7, 185},  {215, 215, 18, 186}, {216, 219, 7, 187},
    {220, 220, 18, 191}, {221, 230, 7, 192},  {231, 234, 10, 29},  {235, 235, 21, 202}, {236, 240, 10, 33},
    {241, 242, 7, 203},  {243, 243, 21, 205}, {244, 244, 7, 206},  {245, 245, 21, 207}, {246, 254, 10, 38},
    {255, 273, 7, 208},  {274, 274, 18, 227}, {275, 276, 7, 228},  {277, 277, 23, 230}, {278, 279, 7, 231},
    {280, 280, 25, 233}, {281, 282, 7, 234},  {283, 287, 10, 47},  {288, 302, 7, 236},  {303, 305, 10, 52},
    {306, 306, 7, 251},  {307, 308, 10, 55},  {309, 315, 7, 252},  {316, 317, 10, 57},  {318, 365, 7, 259},
    {366, 366, 10, 59},  {367, 397, 7, 307},  {398, 398, 10, 60},  {399, 417, 7, 338},  {418, 418, 10, 61},
    {419, 421, 7, 357},
};

// 212 lies outside the runs; it is kept as a built-in call of row 183, the one
// non-noun row the numbering leaves for it, which has no handler.
constexpr int kUnassigned = 212;
constexpr int kUnassignedRow = 183;

bool expected_kind_and_row(int number, int* kind, int* row) {
    if (number == kUnassigned) {
        *kind = 7, *row = kUnassignedRow;
        return true;
    }
    for (const Run& r : kRuns)
        if (number >= r.first && number <= r.last) {
            *kind = r.kind, *row = r.first_row + (number - r.first);
            return true;
        }
    return false;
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
    ASSERT_EQ(list.size(), static_cast<size_t>(datafiles::kStandardCount));
    for (int n = 0; n < datafiles::kStandardCount; ++n)
        EXPECT_EQ(list[n].number, n);
}

TEST(StandardsTable, NamesAndShortFormsFitTheRecordsAndAreUnique) {
    const std::regex name_form("[A-Z0-9]+( [A-Z0-9]+)*");
    const std::regex short_form("[A-Z][A-Z0-9]*");
    std::map<std::string, int> by_name, by_short;
    for (const Standard& s : standards().standards) {
        EXPECT_TRUE(std::regex_match(s.name, name_form)) << s.number << " '" << s.name << "'";
        EXPECT_TRUE(std::regex_match(s.short_form, short_form)) << s.number << " '" << s.short_form << "'";
        EXPECT_LE(s.name.size(), datafiles::kMaxStandardName) << s.number;
        EXPECT_LE(s.short_form.size(), datafiles::kMaxStandardShort) << s.number;
        EXPECT_LE(datafiles::kStandardRecordOverhead + s.name.size() + s.short_form.size(),
                  datafiles::kMaxStandardRecord)
            << s.number;
        EXPECT_TRUE(by_name.emplace(s.name, s.number).second) << "name repeated: " << s.name;
        EXPECT_TRUE(by_short.emplace(s.short_form, s.number).second)
            << "short form repeated: " << s.short_form;
    }
    // A word of up to seven characters is looked up among the short forms first,
    // so no short form may be another standard's name.
    for (const auto& [short_form, number] : by_short) {
        auto it = by_name.find(short_form);
        if (it != by_name.end()) EXPECT_EQ(it->second, number) << short_form;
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
        int kind = -1, row = -1;
        ASSERT_TRUE(expected_kind_and_row(s.number, &kind, &row)) << s.number;
        EXPECT_EQ(s.kind, kind) << "standard " << s.number;
        EXPECT_EQ(s.row, row) << "standard " << s.number;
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
