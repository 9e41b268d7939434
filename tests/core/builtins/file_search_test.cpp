/*
 * Checks how a search operator is used twice: first to choose the file operation, then, with the
 * status of that search, to give a truth value.
 */
#include "core/builtins/file_search.h"

#include <gtest/gtest.h>

#include "tests/core/values/value_test_util.h"

namespace {

// The inequality operators search for an equal record and reverse the outcome, so "^=" is true at
// status 1. Text after a blank is ignored, as in "> x". Operators without an operation, such as
// "<=", are false whatever the status.
TEST(FileSearch, OperationAndTruthOfEachOperator) {
    const struct {
        const char* op;
        int operation;
        // The truth value after a search that found a record (status 0) and one that did not (1).
        int found, not_found;
    } cases[] = {
        {"<", FILE_SEARCH_GET_LESS, 0, 1},      {"< ", FILE_SEARCH_GET_LESS, 0, 1},
        {"=", FILE_SEARCH_GET_EQUAL, 1, 0},     {"= ", FILE_SEARCH_GET_EQUAL, 1, 0},
        {"^", FILE_SEARCH_GET_EQUAL, 0, 1},     {"^=", FILE_SEARCH_GET_EQUAL, 0, 1},
        {"<>", FILE_SEARCH_GET_EQUAL, 0, 1},    {">", FILE_SEARCH_GET_GREATER, 0, 1},
        {"> x", FILE_SEARCH_GET_GREATER, 0, 1}, {"<=", FILE_SEARCH_NONE, 0, 0},
        {">=", FILE_SEARCH_NONE, 0, 0},         {"=<", FILE_SEARCH_NONE, 0, 0},
        {"", FILE_SEARCH_NONE, 0, 0},           {"EQ", FILE_SEARCH_NONE, 0, 0},
    };
    for (const auto& c : cases) {
        Cell op(c.op);
        EXPECT_EQ(file_search_operation(op), c.operation) << '"' << c.op << '"';
        EXPECT_EQ(file_search_result(op, 0), c.found) << '"' << c.op << '"';
        EXPECT_EQ(file_search_result(op, 1), c.not_found) << '"' << c.op << '"';
    }
}

} // namespace
