// The built-in verb table: every standard number reaches its row, the rows agree with the
// handlers they hold and with the message catalogue, and a built-in this version lacks stops the
// run with a text that names its standard word.
#include <fstream>
#include <set>
#include <sstream>

#include "core/builtins/arith_verbs.h"
#include "core/builtins/file_open_dialog.h"
#include "core/builtins/file_search.h"
#include "core/builtins/file_verbs.h"
#include "core/builtins/math_verbs.h"
#include "core/builtins/settings_builtins.h"
#include "core/builtins/text_verbs.h"
#include "runtime/builtins/form_verbs.h"
#include "runtime/builtins/odbc_verb_rows.h"
#include "runtime/grid/grid_verbs.h"
#include "runtime/net/server_verbs.h"
#include "runtime/terminal/terminal_verbs.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// Lines "number TAB ..." of a data file, by number, with the second field.
std::map<int, std::string> data_lines(const std::string& path, int field) {
    std::map<int, std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t'))
            fields.push_back(f);
        if (static_cast<int>(fields.size()) > field)
            out[std::stoi(fields[0])] = fields[field];
        else if (fields.size() == 1)
            out[std::stoi(fields[0])] = "";
    }
    return out;
}

constexpr DWORD kStandards = static_cast<DWORD>(STANDARD_COUNT);

bool is_builtin_kind(DWORD kind) {
    return kind == KindBuiltin || kind == KindTest || kind == KindTestReturn;
}

TEST(BuiltinTable, EveryStandardNumberReachesItsRowOrCell) {
    ScopedServices services; // the table in place, as the program puts it
    for (DWORD n = 0; n < kStandards; ++n) {
        SCOPED_TRACE(n);
        DWORD kind = StandardsTable[n].kind;
        if (kind == KindStandardNoun) {
            EXPECT_EQ(LookupStandardNoun(n), standard_noun_cell(static_cast<int>(StandardsTable[n].index)));
            EXPECT_EQ(LookupBuiltinHandler(n), nullptr);
            EXPECT_EQ(builtin_entry_of_standard(n), nullptr);
        } else if (is_builtin_kind(kind)) {
            EXPECT_EQ(LookupStandardNoun(n), nullptr);
            // 212 keeps the one row without a word and without a handler.
            EXPECT_EQ(LookupBuiltinHandler(n) != nullptr, n != 212);
        } else {
            // Statement and command words are carried out by the loop (or the START window).
            EXPECT_EQ(LookupBuiltinHandler(n), nullptr);
            EXPECT_NE(builtin_entry_of_standard(n), nullptr);
        }
    }
    EXPECT_EQ(LookupBuiltinHandler(STANDARD_COUNT), nullptr);
    EXPECT_EQ(LookupStandardNoun(STANDARD_COUNT), nullptr);
    EXPECT_EQ(builtin_handler_of_standard(STANDARD_COUNT), nullptr);
    EXPECT_EQ(builtin_argument_count_of_standard(STANDARD_COUNT), 0u);
}

TEST(BuiltinTable, RowsAgreeWithTheirHandlersAndTheMessageCatalogue) {
    std::map<int, std::string> messages = data_lines(test_source_dir() + "/data/messages.txt", 1);
    const std::set<DWORD> kinds = {
        ARGUMENT_LABEL,    ARGUMENT_FILE,      ARGUMENT_VALUE,   ARGUMENT_RESULT,   ARGUMENT_COMMENT,
        ARGUMENT_OPERATOR, ARGUMENT_NEW_LABEL, ARGUMENT_ELEMENT, ARGUMENT_LIST_BOX, ARGUMENT_LIST_OR_COMBO};
    for (DWORD row = 0; row < BUILTIN_ROW_COUNT; ++row) {
        SCOPED_TRACE(row);
        const BuiltinEntry& e = BuiltinVerbTable[row];
        ASSERT_LE(e.argumentCount, static_cast<DWORD>(BUILTIN_MAX_ARGUMENTS));
        for (DWORD i = 0; i < BUILTIN_MAX_ARGUMENTS; ++i) {
            if (i < e.argumentCount) {
                EXPECT_TRUE(kinds.count(e.argumentKinds[i])) << i;
                EXPECT_TRUE(messages.count(static_cast<int>(e.argumentNounIds[i]))) << e.argumentNounIds[i];
            } else {
                EXPECT_EQ(e.argumentKinds[i], 0u);
                EXPECT_EQ(e.argumentNounIds[i], 0u);
            }
        }
        // A handler takes exactly the row's arguments, each of the sort the row names.
        if (!e.handler || e.handler == BUILTIN_NOT_BUILT) continue;
        EXPECT_EQ(e.handler->arity, e.argumentCount);
        for (DWORD i = 0; i < e.argumentCount; ++i) {
            BYTE want = e.argumentKinds[i] == ARGUMENT_FILE      ? TARGET_FILE
                        : e.argumentKinds[i] >= ARGUMENT_ELEMENT ? TARGET_ELEMENT
                                                                 : TARGET_CELL;
            EXPECT_EQ(e.handler->targets[i], want) << i;
        }
    }
}

// A few rows by standard number, across the groups of the table.
TEST(BuiltinTable, RowsOfSomeStandards) {
    ScopedServices services; // the table in place, as the program puts it
    struct Case {
        DWORD standard;
        const BuiltinHandler* handler; // nullptr: not built in this version
        DWORD count;
        std::vector<DWORD> kinds;
    };
    const Case cases[] = {
        {14, builtin_handler<&verb_add>, 2, {4, 4}},
        {35, builtin_handler<&value_copy>, 2, {4, 5}},
        {82, builtin_handler<&value_compare_by_operator>, 3, {4, 7, 4}},
        {83, builtin_handler<&file_search_by_operator>, 3, {4, 7, 3}},
        {20, builtin_handler<&file_verb<20>>, 2, {4, 3}},
        {41, builtin_handler<&file_verb<41>>, 1, {3}},
        {342, builtin_handler<&verb_file_open_dialog>, 6, {4, 4, 4, 4, 5, 5}},
        {75, builtin_handler<&verb_terminal_read_cursor>, 0, {}},
        {221, builtin_handler<&verb_terminal_open_window>, 6, {4, 4, 4, 4, 4, 5}},
        {256,
         builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*)>(&verb_math_function<MATH_ASIN>)>,
         2,
         {4, 5}},
        {272,
         builtin_handler<static_cast<int (*)(ValueCell*, ValueCell*, ValueCell*)>(
             &verb_math_function<MATH_FMOD>)>,
         3,
         {4, 4, 5}},
        {376, builtin_handler<&verb_get_setting>, 3, {4, 4, 5}},
        {372, builtin_handler<&verb_grid_get_text_colour>, 6, {15, 4, 4, 5, 5, 5}},
        {291, builtin_handler<&FormVerb<239>::Call>, 3, {18, 4, 5}},
        {299, builtin_handler<&FormVerb<247>::Call>, 1, {18}},
        {315, builtin_handler<&FormVerb<258>::Call>, 4, {17, 4, 4, 4}},
        {387, builtin_handler<&OdbcVerb<327>::Call>, 3, {4, 4, 3}},
        {397, builtin_handler<&verb_server_command>, 4, {4, 4, 4, 5}},
        {417, builtin_handler<&verb_server_command2>, 4, {4, 4, 4, 5}},
        {80, nullptr, 1, {1}},
        {91, nullptr, 1, {12}},
        {34, nullptr, 1, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        const BuiltinEntry* e = builtin_entry_of_standard(c.standard);
        ASSERT_NE(e, nullptr);
        DWORD kind = StandardsTable[c.standard].kind;
        if (c.handler) {
            EXPECT_EQ(LookupBuiltinHandler(c.standard), c.handler);
        } else if (is_builtin_kind(kind)) {
            EXPECT_EQ(LookupBuiltinHandler(c.standard), BUILTIN_NOT_BUILT);
        }
        EXPECT_EQ(builtin_argument_count_of_standard(c.standard), c.count);
        EXPECT_EQ(std::vector<DWORD>(e->argumentKinds, e->argumentKinds + e->argumentCount), c.kinds);
    }
}

using BuiltinRunTest = InterpTest;

// Every built-in that this version lacks is reachable by its standard number and stops the run,
// naming its standard word; the statement is not carried out, and continuing goes on after it.
TEST_F(BuiltinRunTest, BuiltinsNotInThisVersionStopTheRunNamingTheWord) {
    OpenDataFiles();
    std::map<int, std::string> names = data_lines(test_source_dir() + "/data/standards.txt", 4);
    const std::string text = "This standard word cannot be run in this version of the program: ";
    // The table's own handlers again in the rows where the fixture put its stand-ins.
    ScopedBuiltinHandler note(ROW_NOTE, nullptr), depth(ROW_DEPTH, nullptr), append(ROW_APPEND, nullptr),
        truth(ROW_TRUTH, nullptr);
    // Every row of this version is built; one row taken out stands for a word a version lacks.
    ScopedBuiltinHandler lacked(327, BUILTIN_NOT_BUILT);
    int lacking = 0;
    for (DWORD n = 0; n < kStandards; ++n) {
        if (!is_builtin_kind(StandardsTable[n].kind) || LookupBuiltinHandler(n) != BUILTIN_NOT_BUILT)
            continue;
        SCOPED_TRACE(n);
        ++lacking;
        host.stops.clear();
        host.continueCount = 1;
        trace().clear();
        VerbAssembler v;
        v.Statement(StandardsTable[n].kind, n).Text("operand");
        v.Builtin(STD_COPY).Text("next").StandardNoun(STD_TEXT_PART1);
        EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
        ASSERT_EQ(host.stops.size(), 1u);
        EXPECT_EQ(host.stops[0].code, RUN_UNRESOLVED);
        EXPECT_EQ(host.stops[0].detail, text + names[static_cast<int>(n)] + " (" + std::to_string(n) + ")");
        EXPECT_EQ(cell_text(text_part1_cell), "next");
    }
    EXPECT_GT(lacking, 0);
}

} // namespace
