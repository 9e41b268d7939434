// The ODBC rows of the built-in verb table: the table hands each on to its own row, and the files library's
// handler of each takes the operands the row gives.
#include "files/odbc/odbc_verb_table.h"

#include "runtime/builtins/odbc_verb_rows.h"

#include "core/values/scoped_cell.h"
#include "tests/files/odbc/odbc_fixture.h"
#include "tests/support/served_rows_check.h"

TEST(OdbcVerbTable, EveryOdbcRowAgreesWithTheTableAndItsHandler) {
    expect_served_rows_agree(served_forwarders<call_odbc_verb>(static_cast<const OdbcServedRows*>(nullptr)),
                             odbc_verb_rows());
}

// A statement that names no file (a line of fewer operands than the verb takes) hands each verb a null file:
// every one of them refuses it with status 16 and says why, and none reads through it.
TEST_F(OdbcTest, EveryOdbcVerbWithoutItsFileSetsStatus16) {
    const struct {
        DWORD row;
        const char* verb;
    } cases[] = {{327, "get"}, {328, "save"}, {329, "delete"}, {330, "close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        boxes_.texts.clear();
        value_set_int(file_status_cell, 0);
        ScopedCell reference, condition;
        value_set_int(reference.get(), 4);
        const BuiltinHandler* handler = odbc_verb_rows().RowHandler(c.row);
        ASSERT_NE(handler, nullptr);
        // The operands as the interpreter gives them: a stand-in cell for each value, null for the file.
        void* operands[BUILTIN_MAX_ARGUMENTS] = {};
        for (BYTE i = 0; i < handler->arity; ++i)
            if (handler->targets[i] == TARGET_CELL) operands[i] = i == 0 ? reference.get() : condition.get();
        EXPECT_EQ(handler->call(operands), 0);
        EXPECT_EQ(odbc_file_status(), 16);
        ASSERT_EQ(boxes_.texts.size(), 1u);
        EXPECT_EQ(boxes_.texts[0], std::string("You are trying to ") + c.verb +
                                       " without a file.  This verb will not be executed.");
    }
}
