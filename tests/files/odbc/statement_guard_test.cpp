/*
 * Asks may_run_a_second_statement about a table of SELECT texts, twice each: first with its flag
 * false, for a driver that runs one statement, then with it true, for one that takes batches. The
 * two expected answers differ only where a semicolon sits inside plain quotes.
 */
#include "files/odbc/statement_guard.h"

#include <gtest/gtest.h>

namespace {

TEST(StatementGuardTest, ASemicolonPassesOnlyBetweenPlainQuotesOfADriverThatRunsOneStatement) {
    const struct {
        const char* sql;
        bool oneStatementDriver;
        bool batchDriver;
    } cases[] = {
        {"SELECT * FROM \"t\" WHERE (a = 1)", false, false},
        {"SELECT * FROM \"t\" WHERE (a = 'x') ORDER BY \"b\" ASC", false, false},
        {"SELECT * FROM \"t\" WHERE (a = 'x;y')", false, true},
        {"SELECT * FROM \"t\" WHERE (a = 'it''s;')", false, true},
        {"SELECT * FROM \"t\" WHERE (\"a;b\" = 1)", false, true},
        {"SELECT * FROM \"t\" WHERE (1=1) ; DROP TABLE u ; SELECT 1 WHERE (1=1)", true, true},
        {"SELECT * FROM \"t\" WHERE (/* ' */ 1=1) ; DROP TABLE u ; SELECT 1 WHERE (1=1 /* ' */)", true, true},
        {"SELECT * FROM \"t\" WHERE (1=1 -- '\n) ; DROP TABLE u ; SELECT 1 WHERE (1=1 -- '\n)", true, true},
        {"SELECT * FROM \"t\" WHERE (a = E'\\';')", true, true},
        {"SELECT * FROM \"t\" WHERE (a = $$';$$)", true, true},
        {"SELECT * FROM \"t\" WHERE ([a'] = ';')", true, true},
        {"SELECT * FROM \"t\" WHERE (`a'` = ';')", true, true},
        {"SELECT * FROM \"t\" WHERE (a = {fn UCASE(';')})", true, true},
        {"SELECT * FROM \"t\" WHERE (a = 1 # ' \n) ; DROP TABLE u", true, true},
        {"SELECT * FROM \"t\" WHERE (a = 'x;) ORDER BY \"b\" ASC", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(may_run_a_second_statement(c.sql, false), c.oneStatementDriver);
        EXPECT_EQ(may_run_a_second_statement(c.sql, true), c.batchDriver);
    }
}

} // namespace
