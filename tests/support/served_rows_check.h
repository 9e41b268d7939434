// Checks the rows of the built-in verb table that a library above the runtime serves: the table's row
// hands on to its own row number, the library has a handler for exactly the served rows, and each handler
// takes the operands its row gives, by count and by sort.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "runtime/builtins/served_rows.h"

// The table's handler of each served row of a list, by row.
template <int (*Forward)(DWORD, void* const*), typename... Rows>
std::map<DWORD, const BuiltinHandler*> served_forwarders(const std::tuple<Rows...>*) {
    return {{served_row_number(static_cast<const Rows*>(nullptr)),
             builtin_handler<&served_detail::Verb<Forward, Rows>::Call>}...};
}

// The sort of operand an argument kind gives a handler.
inline BYTE served_target_of_kind(DWORD kind) {
    return kind == ARGUMENT_FILE ? TARGET_FILE : kind >= ARGUMENT_ELEMENT ? TARGET_ELEMENT : TARGET_CELL;
}

template <typename Library>
void expect_served_rows_agree(const std::map<DWORD, const BuiltinHandler*>& forwarders,
                              const Library& library) {
    ASSERT_FALSE(forwarders.empty());
    for (DWORD row = 0; row < BUILTIN_ROW_COUNT; ++row) {
        SCOPED_TRACE(row);
        const BuiltinEntry& entry = BuiltinVerbTable[row];
        const auto served = forwarders.find(row);
        const BuiltinHandler* handler = library.RowHandler(row);
        if (served == forwarders.end()) {
            EXPECT_EQ(handler, nullptr) << "a handler for a row the table does not hand on";
            // No other row hands on to a served row's number.
            for (const auto& [number, forwarder] : forwarders)
                EXPECT_NE(entry.handler, forwarder) << "the table's row hands on to row " << number;
            continue;
        }
        EXPECT_EQ(entry.handler, served->second) << "the table's row hands on to another row";
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->arity, entry.argumentCount);
        for (DWORD i = 0; i < entry.argumentCount && i < handler->arity; ++i)
            EXPECT_EQ(handler->targets[i], served_target_of_kind(entry.argumentKinds[i])) << i;
    }
}
