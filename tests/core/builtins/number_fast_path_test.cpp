// The in-place ways of the number verbs against the general ways they stand in for: on random
// cells of every kind (int32s inside and outside the integer window, BCD numbers, doubles, texts,
// binary data; owned buffers of the usual and of other sizes, borrowed buffers large and small),
// both must leave every cell they touch in exactly the same state, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/builtins/arith_verbs.h"
#include "core/builtins/text_verbs.h"
#include "core/values/standard_cells.h"
#include "tests/core/values/random_cells.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

constexpr int kCases = 4000;

// Runs `fast` and `general` on copies of the same operands and the same result cell, and expects
// the same states after both.
// Counts the cases whose two operands were both int32s in `bothInts`.
template <typename Run>
void expect_same_from(const std::vector<CellState>& before, const CellState& resultBefore, ValueCell* result,
                      Run fast, Run general) {
    const int operands = static_cast<int>(before.size());
    const ValueCell savedResult = *result;
    std::vector<CellState> after[2];
    CellState resultAfter[2];
    for (int way = 0; way < 2; ++way) {
        TestCell cells[3], resultCell;
        ValueCell* pointers[3] = {};
        for (int i = 0; i < operands; ++i) {
            cells[i].Assign(before[static_cast<size_t>(i)]);
            pointers[i] = cells[i].get();
        }
        resultCell.Assign(resultBefore);
        *result = *resultCell.get();
        (way == 0 ? fast : general)(pointers);
        *resultCell.get() = *result;
        *result = savedResult;
        for (int i = 0; i < operands; ++i)
            after[way].push_back(cells[i].State());
        resultAfter[way] = resultCell.State();
    }
    for (int i = 0; i < operands; ++i)
        ASSERT_EQ(after[0][static_cast<size_t>(i)], after[1][static_cast<size_t>(i)])
            << "operand " << i << ": " << describe(before[static_cast<size_t>(i)]) << " became "
            << describe(after[0][static_cast<size_t>(i)]) << " and "
            << describe(after[1][static_cast<size_t>(i)]);
    ASSERT_EQ(resultAfter[0], resultAfter[1])
        << describe(resultAfter[0]) << " and " << describe(resultAfter[1]);
}

template <typename Run>
void expect_same(Generator& g, ValueCell* result, int operands, Run fast, Run general, int* bothInts,
                 bool numbers = false) {
    std::vector<CellState> before;
    for (int i = 0; i < operands; ++i)
        before.push_back(g.RandomCell(numbers));
    const CellState resultBefore = g.RandomCell();
    expect_same_from(before, resultBefore, result, fast, general);
    if (operands == 2 && before[0].type == VALUE_INT && before[1].type == VALUE_INT) ++*bothInts;
}

using Operands = ValueCell* const*;
using Step = void (*)(Operands);

TEST(NumberFastPath, AddLeavesTheSameCellsAsTheGeneralWay) {
    ScopedSettings guard;
    Generator g(271828);
    int bothInts = 0;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i);
        g_runtime_config.math_float = static_cast<BYTE>(g.Below(2));
        expect_same(g, sum_cell, 2, Step{[](Operands c) { verb_add(c[0], c[1]); }},
                    Step{[](Operands c) { verb_add_general(c[0], c[1]); }}, &bothInts, true);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(bothInts, kCases / 10);
}

TEST(NumberFastPath, ComparisonLeavesTheSameCellsAndAnswerAsTheGeneralWay) {
    ScopedSettings guard;
    Generator g(314159);
    static const char* const relations[] = {"=", "<>", "^", "<", ">", "<=", ">=", "=<", ""};
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i);
        g_runtime_config.math_float = static_cast<BYTE>(g.Below(2));
        static Cell op;
        op.set(relations[g.Below(9)]);
        static int answers[2];
        int bothInts = 0;
        expect_same(g, sum_cell, 2,
                    Step{[](Operands c) { answers[0] = value_compare_by_operator(c[0], op, c[1]); }},
                    Step{[](Operands c) { answers[1] = value_compare_by_operator_general(c[0], op, c[1]); }},
                    &bothInts);
        if (HasFatalFailure()) return;
        ASSERT_EQ(answers[0], answers[1]);
    }
}

// Sums of whole numbers at the edges where the additions change their way: the integer window, 32
// bits, a change in the count of digits, 14 digits (the sum of 14 nines and 1 has 15) and beyond,
// either sign, numbers marked as not integral, and fractions beside them.
TEST(NumberFastPath, AddOfWholeNumbersLeavesTheSameCellsAsTheGeneralWay) {
    ScopedSettings guard;
    Generator g(57721);
    for (const char* first : kWholeEdgeNumbers) {
        for (const char* second : kWholeEdgeNumbers) {
            for (int kinds = 0; kinds < 4; ++kinds) {
                SCOPED_TRACE(std::string(first) + " + " + second + " kinds " + std::to_string(kinds));
                std::vector<CellState> before;
                for (const auto& [text, asInt] :
                     {std::pair{first, kinds & 1}, std::pair{second, kinds & 2}}) {
                    Cell c;
                    // Now and then marked as not integral.
                    set_edge_number(c, text, asInt);
                    c->flags = static_cast<BYTE>(g.Below(2) ? VALUE_FLAG_NOT_INTEGRAL : 0);
                    before.push_back(state_of(c));
                }
                expect_same_from(before, g.RandomCell(), sum_cell,
                                 Step{[](Operands c) { verb_add(c[0], c[1]); }},
                                 Step{[](Operands c) { verb_add_general(c[0], c[1]); }});
                if (HasFatalFailure()) return;
            }
        }
    }
}

// A loop's running sum, s = s + i with i counting by a step, taken round after round by the verbs
// and, apart, by the general ways: the sum, the copy into s and i stay the same byte for byte while
// the sum crosses the integer window, zero and 14 digits, either way.
TEST(NumberFastPath, RunningSumsLeaveTheSameCellsAsTheGeneralWay) {
    ScopedSettings guard;
    g_runtime_config.math_float = 0;
    struct Loop {
        const char* start;
        LONG first, step;
    };
    static const Loop loops[] = {{"1073741000", 1, 1},         {"-1073741900", 3, 1},
                                 {"1073741900", -40, -1},      {"-30", 1, 1},
                                 {"99999999990000", 40, 1},    {"-99999999990000", -40, -1},
                                 {"2147483000", 1000000, 999}, {"1073741823", 1, 0}};
    const ValueCell savedSum = *sum_cell;
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.start);
        TestCell s[2], i[2], sum[2];
        for (int way = 0; way < 2; ++way) {
            Cell start;
            start.set_bcd(loop.start);
            s[way].Assign(state_of(start));
            value_set_int(i[way].get(), loop.first);
            value_set_int(sum[way].get(), 0);
        }
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(round);
            CellState added[2];
            for (int way = 0; way < 2; ++way) {
                *sum_cell = *sum[way].get();
                if (way == 0)
                    verb_add(s[way].get(), i[way].get());
                else
                    verb_add_general(s[way].get(), i[way].get());
                added[way] = s[way].State();
                if (way == 0)
                    value_copy(sum_cell, s[way].get());
                else
                    value_copy_fitted(sum_cell, s[way].get());
                *sum[way].get() = *sum_cell;
                value_set_int(i[way].get(), value_int(i[way].get()) + loop.step);
            }
            *sum_cell = savedSum;
            ASSERT_EQ(added[0], added[1]) << describe(added[0]) << " and " << describe(added[1]);
            ASSERT_EQ(s[0].State(), s[1].State())
                << describe(s[0].State()) << " and " << describe(s[1].State());
            ASSERT_EQ(sum[0].State(), sum[1].State());
            ASSERT_EQ(i[0].State(), i[1].State());
        }
    }
}

// The model of the general way: the fit of a number, then the bytes.
void set_int_model(ValueCell* cell, LONG value) {
    cell->type = g_runtime_config.math_float == 1 ? VALUE_DOUBLE : VALUE_BCD;
    cell->length = VALUE_NUMBER_LENGTH;
    value_fit_buffer(cell);
    cell->type = VALUE_INT;
    const DWORD v = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i)
        cell->buffer[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(NumberFastPath, SetIntAndCopyLeaveTheSameCellsAsTheFit) {
    ScopedSettings guard;
    Generator g(161803);
    int bothInts = 0;
    static LONG value;
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(i);
        g_runtime_config.math_float = static_cast<BYTE>(g.Below(2));
        value = g.Below(2) ? g.WindowInt() : static_cast<LONG>(static_cast<uint32_t>(g.Below(1 << 30)) * 3u);
        expect_same(g, sum_cell, 1, Step{[](Operands c) { value_set_int(c[0], value); }},
                    Step{[](Operands c) { set_int_model(c[0], value); }}, &bothInts);
        if (HasFatalFailure()) return;
        expect_same(g, sum_cell, 2, Step{[](Operands c) { value_copy(c[0], c[1]); }},
                    Step{[](Operands c) { value_copy_fitted(c[0], c[1]); }}, &bothInts);
        if (HasFatalFailure()) return;
        // A cell copied onto itself.
        expect_same(g, sum_cell, 1, Step{[](Operands c) { value_copy(c[0], c[0]); }},
                    Step{[](Operands c) { value_copy_fitted(c[0], c[0]); }}, &bothInts);
        if (HasFatalFailure()) return;
    }
}

} // namespace
