// The in-place ways of the number verbs against the general ways they stand in for: on random
// cells of every kind (int32s inside and outside the integer window, BCD numbers, doubles, texts,
// binary data; owned buffers of the usual and of other sizes, borrowed buffers large and small),
// both must leave every cell they touch in exactly the same state, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/builtins/arith_verbs.h"
#include "core/builtins/text_verbs.h"
#include "core/values/standard_cells.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

constexpr int kCases = 4000;

// Everything a cell holds, its whole buffer included.
struct CellState {
    BYTE fixedBuffer, type, flags;
    DWORD capacity, length;
    bool hasBuffer;
    std::string bytes;
    bool operator==(const CellState&) const = default;
};

CellState state_of(const ValueCell* cell) {
    return {cell->fixedBuffer,
            cell->type,
            cell->flags,
            cell->capacity,
            cell->length,
            cell->buffer != nullptr,
            cell->buffer ? std::string(cell->buffer, cell->capacity) : std::string()};
}

std::string describe(const CellState& s) {
    std::string hex;
    for (unsigned char c : s.bytes.substr(0, 16)) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return "fixed " + std::to_string(s.fixedBuffer) + " type " + std::to_string(s.type) + " flags " +
           std::to_string(s.flags) + " capacity " + std::to_string(s.capacity) + " length " +
           std::to_string(s.length) + " bytes " + hex;
}

// A cell that owns its buffer or borrows one of its own, so that two of them can be run apart
// from the same state.
class TestCell {
public:
    TestCell() { value_init(&cell_); }
    ~TestCell() { value_free_buffer(&cell_); }
    TestCell(const TestCell&) = delete;
    TestCell& operator=(const TestCell&) = delete;

    ValueCell* get() { return &cell_; }

    // Makes this cell the same as `state`; a borrowed buffer is this cell's own block.
    void assign(const CellState& state) {
        value_free_buffer(&cell_);
        cell_.type = state.type;
        cell_.length = state.length;
        cell_.flags = state.flags;
        cell_.capacity = state.capacity;
        cell_.fixedBuffer = state.fixedBuffer;
        if (!state.hasBuffer) return;
        if (state.fixedBuffer) {
            borrowed_.assign(state.bytes.begin(), state.bytes.end());
            cell_.buffer = borrowed_.data();
        } else {
            cell_.buffer = static_cast<char*>(mem_alloc(state.capacity));
            std::memcpy(cell_.buffer, state.bytes.data(), state.capacity);
        }
    }

    CellState state() { return state_of(&cell_); }

private:
    ValueCell cell_;
    std::vector<char> borrowed_;
};

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    // A cell state of a random kind with random contents; with `numbers`, only numbers and number
    // texts (the arithmetic verbs raise a runtime error for any other).
    CellState cell(bool numbers = false) {
        Cell c;
        switch (below(numbers ? 7 : 8)) {
        case 0:
        case 1:
        case 2:
            // Mostly the integer window, its edges and now and then just outside.
            value_set_int(c, window_int());
            break;
        case 3:
            value_set_int(c, static_cast<LONG>(rng_()));
            break;
        case 4: {
            if (below(2)) {
                c.set_bcd(number_text().c_str());
            } else {
                const std::string bcd = raw_bcd();
                c.set_bytes(bcd.data(), bcd.size(), VALUE_BCD);
            }
            break;
        }
        case 5: {
            const double x = static_cast<double>(window_int()) / (1 + below(4));
            c.set_bytes(reinterpret_cast<const char*>(&x), sizeof x, VALUE_DOUBLE);
            break;
        }
        case 6:
            c.set(number_text().c_str());
            break;
        default: {
            const std::string bytes(static_cast<size_t>(below(12)), static_cast<char>('A' + below(26)));
            c.set_bytes(bytes.data(), bytes.size(), below(2) ? VALUE_BINARY : VALUE_TEXT);
            break;
        }
        }
        c->flags = static_cast<BYTE>(below(4));
        CellState s = state_of(c);
        switch (below(4)) {
        case 0:
            // A borrowed buffer, large enough for a number or not.
            s.fixedBuffer = 1;
            s.capacity =
                std::max<DWORD>(s.length + (s.type == VALUE_TEXT ? 1 : 0), static_cast<DWORD>(below(70)));
            s.bytes.resize(s.capacity, '\0');
            break;
        case 1:
            // An owned buffer of another size than a fit would leave.
            s.capacity = s.length + 1 + static_cast<DWORD>(below(100));
            s.bytes.resize(s.capacity, '\0');
            break;
        default:
            break;
        }
        return s;
    }

    LONG window_int() {
        switch (below(6)) {
        case 0:
            return (below(2) ? 1 : -1) * (INT_WINDOW - below(3));
        case 1:
            return (below(2) ? 1 : -1) * (INT_WINDOW + 1 + below(3));
        default:
            return static_cast<LONG>(rng_() % (2ULL * INT_WINDOW + 1)) - INT_WINDOW;
        }
    }

    // BCD bytes as records and old cells may hold them: integral or not, near the window's edges,
    // with leading zero digits, a damaged nibble, or zero of either sign and any exponent.
    std::string raw_bcd() {
        std::string bytes(BCD_SIZE, '\0');
        const int digits = below(4) == 0 ? below(BCD_DIGITS + 1) : 1 + below(11);
        bytes[0] = static_cast<char>((BCD_EXPONENT_BIAS + (below(8) == 0 ? below(40) - 20 : digits)) |
                                     (below(2) ? BCD_SIGN : 0));
        for (int i = 0; i < digits; ++i) {
            int nibble = (i == 0 && below(4) == 0) ? 0 : below(10);
            if (below(40) == 0) nibble = 10 + below(6);
            if (digits == 10 && i == 0 && below(2)) nibble = 1;
            char& b = bytes[static_cast<size_t>(1 + i / 2)];
            b = static_cast<char>(i % 2 ? (b & 0xF0) | nibble : (b & 0x0F) | (nibble << 4));
        }
        return bytes;
    }

    std::string number_text() {
        std::string t = std::to_string(window_int());
        if (below(2)) t += "." + std::to_string(below(1000));
        return t;
    }

private:
    std::mt19937_64 rng_;
};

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
            cells[i].assign(before[static_cast<size_t>(i)]);
            pointers[i] = cells[i].get();
        }
        resultCell.assign(resultBefore);
        *result = *resultCell.get();
        (way == 0 ? fast : general)(pointers);
        *resultCell.get() = *result;
        *result = savedResult;
        for (int i = 0; i < operands; ++i)
            after[way].push_back(cells[i].state());
        resultAfter[way] = resultCell.state();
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
        before.push_back(g.cell(numbers));
    const CellState resultBefore = g.cell();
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
        g_runtime_config.math_float = static_cast<BYTE>(g.below(2));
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
        g_runtime_config.math_float = static_cast<BYTE>(g.below(2));
        static Cell op;
        op.set(relations[g.below(9)]);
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
    static const char* const numbers[] = {"0",
                                          "1",
                                          "-1",
                                          "1073741823",
                                          "1073741824",
                                          "-1073741824",
                                          "2147483647",
                                          "2147483648",
                                          "-2147483649",
                                          "4294967295",
                                          "4294967296",
                                          "999999999",
                                          "9999999999999",
                                          "10000000000000",
                                          "-10000000000000",
                                          "99999999999999",
                                          "-99999999999999",
                                          "99999999999998",
                                          "100000000000000",
                                          "-100000000000000",
                                          "9223372036854775807",
                                          "0.5",
                                          "-2.5",
                                          "100.00",
                                          "46341"};
    Generator g(57721);
    for (const char* first : numbers) {
        for (const char* second : numbers) {
            for (int kinds = 0; kinds < 4; ++kinds) {
                SCOPED_TRACE(std::string(first) + " + " + second + " kinds " + std::to_string(kinds));
                std::vector<CellState> before;
                for (const auto& [text, asInt] :
                     {std::pair{first, kinds & 1}, std::pair{second, kinds & 2}}) {
                    Cell c;
                    const long long v = std::strtoll(text, nullptr, 10);
                    // An int32 where the number is one, else a BCD number, now and then marked.
                    if (asInt && v >= INT32_MIN && v <= INT32_MAX && !std::strchr(text, '.'))
                        value_set_int(c, static_cast<LONG>(v));
                    else
                        c.set_bcd(text);
                    c->flags = static_cast<BYTE>(g.below(2) ? VALUE_FLAG_NOT_INTEGRAL : 0);
                    before.push_back(state_of(c));
                }
                expect_same_from(before, g.cell(), sum_cell, Step{[](Operands c) { verb_add(c[0], c[1]); }},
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
            s[way].assign(state_of(start));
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
                added[way] = s[way].state();
                if (way == 0)
                    value_copy(sum_cell, s[way].get());
                else
                    value_copy_fitted(sum_cell, s[way].get());
                *sum[way].get() = *sum_cell;
                value_set_int(i[way].get(), value_int(i[way].get()) + loop.step);
            }
            *sum_cell = savedSum;
            ASSERT_EQ(added[0], added[1]) << describe(added[0]) << " and " << describe(added[1]);
            ASSERT_EQ(s[0].state(), s[1].state())
                << describe(s[0].state()) << " and " << describe(s[1].state());
            ASSERT_EQ(sum[0].state(), sum[1].state());
            ASSERT_EQ(i[0].state(), i[1].state());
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
        g_runtime_config.math_float = static_cast<BYTE>(g.below(2));
        value = g.below(2) ? g.window_int() : static_cast<LONG>(static_cast<uint32_t>(g.below(1 << 30)) * 3u);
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
