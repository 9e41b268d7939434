/*
 * Runs the mathematical verbs on tables of operands and compares the type and the printed text of
 * each result. run_table sets g_runtime_config.math_float before its cases, so one expected text
 * has to hold in each numeric form of kForms. The later tests call the verb_math_function handlers
 * directly, with the result cell as the last argument, and cover a corrected operand and results
 * that BCD cannot hold.
 */
#include "core/builtins/math_verbs.h"

#include <gtest/gtest.h>

#include "platform/base/exit_seam.h"
#include "tests/core/builtins/builtin_test_util.h"

namespace {

// A null y marks a row with one operand; run_table then passes a null second cell instead of
// making one.
struct MathCase {
    int row;
    const char* x;
    const char* y;
    const char* shown;
};

const MathCase kResults[] = {
    {MATH_ACOS, "n:1", nullptr, "0"},
    {MATH_ASIN, "n:1", nullptr, "1.5707963267949"},
    {MATH_ATAN, "n:1", nullptr, "0.78539816339745"},
    {MATH_CEIL, "n:2.1", nullptr, "3"},
    {MATH_CEIL, "n:-2.1", nullptr, "-2"},
    {MATH_COS, "n:0", nullptr, "1"},
    {MATH_SIN, "n:0", nullptr, "0"},
    {MATH_TAN, "n:0", nullptr, "0"},
    {MATH_COSH, "n:0", nullptr, "1"},
    {MATH_SINH, "n:0", nullptr, "0"},
    {MATH_TANH, "n:0", nullptr, "0"},
    {MATH_SQRT, "i:16", nullptr, "4"},
    {MATH_SQRT, "t:2", nullptr, "1.4142135623731"},
    {MATH_LOG, "n:1", nullptr, "0"},
    {MATH_LOG, "n:10", nullptr, "2.302585092994"},
    {MATH_LOG10, "t:1000", nullptr, "3"},
    {MATH_EXP, "n:1", nullptr, "2.718281828459"},
    {MATH_FLOOR, "n:-2.1", nullptr, "-3"},
    {MATH_FABS, "n:-4.5", nullptr, "4.5"},
    {MATH_POW, "n:2", "n:10", "1024"},
    {MATH_POW, "n:9", "n:0.5", "3"},
    {MATH_POW, "n:0", "n:0", "1"},
    {MATH_FMOD, "n:5.5", "n:2", "1.5"},
    {MATH_FMOD, "n:-7", "n:3", "-1"},
};

// Domain, pole and range errors of the library give 0.
const MathCase kErrors[] = {
    {MATH_SQRT, "n:-1", nullptr, "0"},    {MATH_LOG, "n:0", nullptr, "0"},
    {MATH_LOG, "n:-1", nullptr, "0"},     {MATH_LOG10, "n:0", nullptr, "0"},
    {MATH_ACOS, "n:2", nullptr, "0"},     {MATH_ASIN, "n:-2", nullptr, "0"},
    {MATH_EXP, "n:1000", nullptr, "0"},   {MATH_COSH, "n:1000", nullptr, "0"},
    {MATH_SINH, "n:-1000", nullptr, "0"}, {MATH_POW, "n:-8", "n:0.5", "0"},
    {MATH_POW, "n:0", "n:-1", "0"},       {MATH_POW, "n:10", "n:400", "0"},
    {MATH_FMOD, "n:1", "n:0", "0"},
};

class MathVerbs : public BuiltinTest {
protected:
    void run_table(const MathCase* cases, size_t count) {
        for (BYTE form : kForms) {
            g_runtime_config.math_float = form;
            for (size_t i = 0; i < count; ++i) {
                const MathCase& c = cases[i];
                // The result starts as a text, so a row that left its result cell alone would fail
                // both the type and the text check.
                Cell x, y, result("earlier value");
                make(x, c.x);
                if (c.y) make(y, c.y);
                math_function_call(c.row, x, c.y ? y.cell : nullptr, result);
                SCOPED_TRACE("row " + std::to_string(c.row) + " x " + c.x + " form " + std::to_string(form));
                EXPECT_EQ(result->type, form_type());
                EXPECT_EQ(shown(result), c.shown);
            }
        }
    }
};

TEST_F(MathVerbs, Results) {
    run_table(kResults, std::size(kResults));
}

TEST_F(MathVerbs, LibraryErrorsGiveZero) {
    run_table(kErrors, std::size(kErrors));
}

TEST_F(MathVerbs, HandlersOfTheTableRows) {
    Cell x("2"), y("3"), result;
    verb_math_function<MATH_POW>(x, y, result);
    EXPECT_EQ(shown(result), "8");
    // The result cell is operand and destination at once, so the operand must be read before the
    // result is stored: 2^3 = 8, its root is 2.828..., and the floor of that is 2.
    verb_math_function<MATH_SQRT>(result, result);
    EXPECT_EQ(shown(result), "2.8284271247462");
    verb_math_function<MATH_FLOOR>(result, result);
    EXPECT_EQ(shown(result), "2");
}

TEST_F(MathVerbs, NonNumberRaisesErrorThreeUntilCorrected) {
    // The queued answer replaces the refused text, and the verb goes on with it: one error is
    // raised and the root of 9 gives 3.
    answer_with("9");
    Cell x("nine"), result;
    verb_math_function<MATH_SQRT>(x, result);
    ASSERT_EQ(errors_.raised.size(), 1u);
    EXPECT_EQ(errors_.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(shown(result), "3");
}

TEST_F(MathVerbs, ResultsOutsideTheBcdRange) {
    Cell x("300"), small("-100"), result;
    // Too large for a BCD number: the program ends with exit code 3.
    EXPECT_EQ(run_guarded([&] {
                  verb_math_function<MATH_EXP>(x, result);
                  return 0;
              }),
              3);
    // Too small for one: 0.
    verb_math_function<MATH_EXP>(small, result);
    EXPECT_EQ(shown(result), "0");

    // As doubles both results fit: e^300 is about 1.94e130 and e^-100 stays above zero.
    g_runtime_config.math_float = 1;
    verb_math_function<MATH_EXP>(x, result);
    // Dividing by the expected value makes the tolerance relative; an absolute 1e-12 would mean
    // nothing at this size.
    EXPECT_NEAR(value_to_double(result) / 1.9424263952412558e130, 1.0, 1e-12);
    verb_math_function<MATH_EXP>(small, result);
    EXPECT_GT(value_to_double(result), 0.0);
}

} // namespace
