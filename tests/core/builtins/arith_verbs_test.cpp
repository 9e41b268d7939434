/*
 * Runs the arithmetic verbs on small operand pairs and checks both the type and the printed value
 * of the cell that receives the result. The verbs hand nothing back to the tests directly:
 * addition writes sum_cell, subtraction difference_cell, and so on, so a check must come before
 * the next call of the same verb. Several tests repeat their cases with math_float at 0 and 1, and
 * form_type() gives the number type that belongs to the current setting.
 */
#include "core/builtins/arith_verbs.h"

#include <gtest/gtest.h>

#include "platform/base/exit_seam.h"
#include "tests/core/builtins/builtin_test_util.h"

namespace {

using ArithVerb = int (*)(ValueCell*, ValueCell*);

struct ArithCase {
    ArithVerb verb;
    ValueCell* result;
    const char* a;
    const char* b;
    const char* shown;
    // 'i' an int32 result, 'n' a number of the current form.
    char kind;
};

// Subtraction takes the first operand from the second, so 3 and 10 give 7, while division divides
// the first by the second, so -6 and 4 give -1.5. A zero divisor gives 0, even for 0 / 0. Sums and
// differences of whole operands stay int32, but products and quotients are numbers even when
// whole, as 3 * 4 shows.
const ArithCase kArith[] = {
    {verb_add, sum_cell, "i:1073741823", "i:1073741823", "2147483646", 'i'},
    {verb_add, sum_cell, "i:-1073741823", "i:-1073741823", "-2147483646", 'i'},
    {verb_add, sum_cell, "t:007", "t:3", "10", 'i'},
    {verb_add, sum_cell, "n:2.5", "i:1", "3.5", 'n'},
    {verb_add, sum_cell, "n:0.1", "n:0.2", "0.3", 'n'},
    {verb_add, sum_cell, "n:-1.25", "t:1.25", "0", 'n'},
    {verb_add, sum_cell, "n:1073741824", "i:-1", "1073741823", 'n'},
    {verb_subtract, difference_cell, "i:3", "i:10", "7", 'i'},
    {verb_subtract, difference_cell, "t:3", "t:10", "7", 'i'},
    {verb_subtract, difference_cell, "n:3.5", "i:10", "6.5", 'n'},
    {verb_subtract, difference_cell, "n:2.5", "n:10.5", "8", 'n'},
    {verb_subtract, difference_cell, "t:10", "t:3", "-7", 'i'},
    {verb_multiply, product_cell, "i:3", "i:4", "12", 'n'},
    {verb_multiply, product_cell, "t:2.5", "t:-4", "-10", 'n'},
    {verb_multiply, product_cell, "n:0.001", "n:0.001", "0.000001", 'n'},
    {verb_divide, quotient_cell, "i:1", "i:3", "0.33333333333333", 'n'},
    {verb_divide, quotient_cell, "i:2", "i:3", "0.66666666666667", 'n'},
    {verb_divide, quotient_cell, "t:-6", "t:4", "-1.5", 'n'},
    {verb_divide, quotient_cell, "i:5", "i:0", "0", 'n'},
    {verb_divide, quotient_cell, "n:5", "t:0.0", "0", 'n'},
    {verb_divide, quotient_cell, "i:0", "i:0", "0", 'n'},
};

class ArithVerbs : public BuiltinTest {};

TEST_F(ArithVerbs, ResultsInEveryNumberForm) {
    for (BYTE form : kForms) {
        // The form is switched before the operands are made and the verb runs, so form_type()
        // below answers for the form the verb worked in.
        g_runtime_config.math_float = form;
        for (const auto& c : kArith) {
            Cell a, b;
            make(a, c.a);
            make(b, c.b);
            c.verb(a, b);
            SCOPED_TRACE(std::string(c.a) + " , " + c.b + " form " + std::to_string(form));
            EXPECT_EQ(c.result->type, c.kind == 'i' ? VALUE_INT : form_type());
            EXPECT_EQ(shown(c.result), c.shown);
        }
    }
}

// Both verbs get the same two cells. If the first converted "007" in place, its bytes would no
// longer match afterwards. The results are 7 + 2.5 = 9.5 and 7 * 2.5 = 17.5.
TEST_F(ArithVerbs, TextOperandsAreConvertedIntoCopies) {
    Cell a("007"), b("2.5");
    verb_add(a, b);
    verb_multiply(a, b);
    EXPECT_EQ(a->type, VALUE_TEXT);
    EXPECT_EQ(bytes_of(a), "007");
    EXPECT_EQ(bytes_of(b), "2.5");
    EXPECT_EQ(shown(sum_cell), "9.5");
    EXPECT_EQ(shown(product_cell), "17.5");
}

// A verb must finish reading its operands before it writes its result, since both can be one cell.
// The sum goes 14, 28; the difference 28 - 2 = 26, then 24; the quotient 28 / 2 = 14, then 7; the
// product 49, then 98.
TEST_F(ArithVerbs, ResultCellAsOperand) {
    for (BYTE form : kForms) {
        g_runtime_config.math_float = form;
        Cell seven("7"), two("2");
        verb_add(seven, seven);
        verb_add(sum_cell, sum_cell);
        EXPECT_EQ(shown(sum_cell), "28");
        verb_subtract(two, sum_cell);
        verb_subtract(two, difference_cell);
        EXPECT_EQ(shown(difference_cell), "24");
        verb_divide(sum_cell, two);
        verb_divide(quotient_cell, two);
        EXPECT_EQ(shown(quotient_cell), "7");
        verb_multiply(quotient_cell, quotient_cell);
        verb_multiply(product_cell, two);
        EXPECT_EQ(shown(product_cell), "98");
    }
}

TEST_F(ArithVerbs, NonNumbersRaiseErrorThreeUntilCorrected) {
    const struct {
        ArithVerb verb;
        ValueCell* result;
        const char* bad;
        const char* shown;
    } cases[] = {
        {verb_add, sum_cell, "t:ABC", "6"},
        {verb_subtract, difference_cell, "t: 5", "-4"},
        {verb_multiply, product_cell, "t:", "5"},
        {verb_divide, quotient_cell, "b:12", "5"},
    };
    // The correction replaces the first operand, so the expected results are 5 + 1, 1 - 5, 5 * 1
    // and 5 / 1.
    answer_with("5");
    for (const auto& c : cases) {
        errors_.raised.clear();
        Cell bad, one("1");
        make(bad, c.bad);
        c.verb(bad, one);
        // Exactly one error means that the corrected value was accepted at the second try.
        ASSERT_EQ(errors_.raised.size(), 1u) << c.bad;
        EXPECT_EQ(errors_.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
        EXPECT_EQ(errors_.raised[0].cell, bad.cell);
        EXPECT_EQ(shown(c.result), c.shown) << c.bad;
    }
}

TEST_F(ArithVerbs, SplitNumber) {
    // The split cuts towards zero and both parts keep the sign: -3.25 gives -3 and -0.25. A whole
    // operand gives two int32 parts, even when it came in as a number.
    const struct {
        const char* a;
        const char* whole;
        const char* fraction;
        char kind;
    } cases[] = {
        {"n:-3.25", "-3", "-0.25", 'n'}, {"t:12.5", "12", "0.5", 'n'},
        {"n:0.75", "0", "0.75", 'n'},    {"i:7", "7", "0", 'i'},
        {"n:7", "7", "0", 'i'},          {"n:2000000000.5", "2000000000", "0.5", 'n'},
    };
    for (BYTE form : kForms) {
        g_runtime_config.math_float = form;
        for (const auto& c : cases) {
            Cell a;
            make(a, c.a);
            verb_split_number(a);
            SCOPED_TRACE(std::string(c.a) + " form " + std::to_string(form));
            BYTE type = c.kind == 'i' ? VALUE_INT : form_type();
            EXPECT_EQ(integer_part_cell->type, type);
            EXPECT_EQ(fraction_part_cell->type, type);
            EXPECT_EQ(shown(integer_part_cell), c.whole);
            EXPECT_EQ(shown(fraction_part_cell), c.fraction);
        }
    }
}

TEST_F(ArithVerbs, BcdResultAboveTheRangeEndsWithExitCodeThree) {
    // Number operands: the program ends before converted copies could be deleted.
    Cell big, ten;
    value_set_int(ten, 10);
    value_set_double(big, 5e94);
    // The lambda returns 0 if the verb comes back, so 3 can only come from the program's end
    // inside the multiplication.
    EXPECT_EQ(run_guarded([&] {
                  verb_multiply(big, ten);
                  return 0;
              }),
              3);
    g_runtime_config.math_float = 1;
    value_set_double(big, 5e94);
    verb_multiply(big, ten);
    EXPECT_DOUBLE_EQ(value_to_double(product_cell), 5e95);
}

} // namespace
