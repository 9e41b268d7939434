/*
 * Pins down the total order of cells and the comparison operators built on it. Cells are made from
 * short specs by make, compared in both directions, and judged by the sign of the result. The
 * order table runs under both number forms, because the stored bytes differ while the order must
 * not.
 */
#include <gtest/gtest.h>

#include "core/values/value_cell.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

struct OrderCase {
    const char* a;
    const char* b;
    int order;
};

// Type decides before content: binary, then numbers, then text, so "t:10" sorts after "n:10". Text
// compares by unsigned bytes, which puts \xE9 after z, and a prefix sorts first. Integers and
// other numbers compare by value, so -4 is above -4.5.
const OrderCase kOrder[] = {
    {"b:zzz", "n:1", -1},    {"n:1", "t:0", -1},     {"b:zzz", "t:", -1},   {"t:10", "n:10", 1},
    {"t:ABC", "t:ABCD", -1}, {"t:ABD", "t:ABCD", 1}, {"t:\xE9", "t:z", 1},  {"b:ab", "b:ab", 0},
    {"b:ab", "b:abc", -1},   {"n:2.5", "i:3", -1},   {"i:-4", "n:-4.5", 1}, {"n:10", "n:9.99", 1},
    {"i:7", "i:7", 0},       {"n:7", "i:7", 0},      {"n:0.1", "n:0.1", 0}, {"t:", "t:", 0},
};

TEST(ValueCompare, BinaryThenNumberThenText) {
    ScopedSettings guard;
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : kOrder) {
            Cell a, b;
            make(a, c.a);
            make(b, c.b);
            int r = value_compare(a, b);
            EXPECT_EQ((r > 0) - (r < 0), c.order) << c.a << " vs " << c.b << " form " << int(form);
            // Fresh cells keep the reversed comparison independent of anything the first one may
            // have done to its arguments.
            Cell a2, b2;
            make(a2, c.a);
            make(b2, c.b);
            r = value_compare(b2, a2);
            EXPECT_EQ((r > 0) - (r < 0), -c.order) << c.b << " vs " << c.a;
        }
    }
}

TEST(ValueCompare, Operators) {
    struct Case {
        const char* op;
        bool less, equal, greater;
    };
    // "^" behaves like "<>", and "=<" like "<=". The three flags are the expected results for a
    // smaller, equal and greater left side.
    const Case cases[] = {
        {"=", false, true, false}, {"<>", true, false, true}, {"^", true, false, true},
        {"<", true, false, false}, {"<=", true, true, false}, {">", false, false, true},
        {">=", false, true, true}, {"=<", true, true, false},
    };
    for (const auto& c : cases) {
        Cell op(c.op);
        const struct {
            const char* a;
            const char* b;
            bool holds;
        } pairs[] = {{"n:1", "n:2", c.less}, {"n:2", "n:2", c.equal}, {"t:b", "t:a", c.greater}};
        for (const auto& p : pairs) {
            Cell a, b;
            make(a, p.a);
            make(b, p.b);
            EXPECT_EQ(value_compare_op(a, op, b), p.holds ? 1 : 0) << p.a << ' ' << c.op << ' ' << p.b;
        }
    }
}

} // namespace
