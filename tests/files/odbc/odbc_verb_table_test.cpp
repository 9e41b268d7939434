// The ODBC rows of the built-in verb table: the table hands each on to its own row, and the files library's
// handler of each takes the operands the row gives.
#include "files/odbc/odbc_verb_table.h"

#include "runtime/builtins/odbc_verb_rows.h"
#include "tests/support/served_rows_check.h"

TEST(OdbcVerbTable, EveryOdbcRowAgreesWithTheTableAndItsHandler) {
    expect_served_rows_agree(served_forwarders<call_odbc_verb>(static_cast<const OdbcServedRows*>(nullptr)),
                             odbc_verb_rows());
}
