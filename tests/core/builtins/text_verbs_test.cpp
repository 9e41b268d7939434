/*
 * Tests the verbs that split, join, compare and copy cells. Splitting and joining deliver their
 * results in shared standard cells: text_part1_cell, text_part2_cell for the second half of a
 * split, and length_cell for the length of the first part or of the joined text. Since those cells
 * may also be passed back as operands, several tests chain calls to check that an operand is not
 * overwritten before it has been used. The last tests cover two verbs that do no work on cells.
 */
#include "core/builtins/text_verbs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/message_box.h"

#include "tests/core/builtins/builtin_test_util.h"

namespace {

class TextVerbs : public BuiltinTest {};

TEST_F(TextVerbs, SplitText) {
    // A text as second operand is a pattern, and the first part ends with its first occurrence; a
    // number is a position. So "A2B" is split after the "2" by t:2, while i:2 cuts after two
    // characters. Positions drop their fraction (2.9 cuts at 2) and are held between 0 and the
    // length: -5 gives 0, 99 gives 7. A pattern that is not found leaves the first part empty,
    // whereas an empty pattern puts the whole text there.
    const struct {
        const char* a;
        const char* b;
        const char* first;
        const char* second;
        LONG length;
    } cases[] = {
        {"t:ABC;DEF", "t:;", "ABC;", "DEF", 4},
        {"t:ABC;DEF", "t:X", "", "ABC;DEF", 0},
        {"t:ABC;DEF", "i:2", "AB", "C;DEF", 2},
        {"t:ABC;DEF", "n:2.9", "AB", "C;DEF", 2},
        {"t:ABC;DEF", "i:-5", "", "ABC;DEF", 0},
        {"t:ABC;DEF", "i:99", "ABC;DEF", "", 7},
        {"t:ABC;DEF", "t:", "ABC;DEF", "", 7},
        {"t:ABC;DEF", "t:C;D", "ABC;D", "EF", 5},
        {"t:A;B;C", "t:;", "A;", "B;C", 2},
        {"t:A2B", "t:2", "A2", "B", 2},
        {"t:ABC", "t:ABCD", "", "ABC", 0},
        {"i:12345", "i:2", "12", "345", 2},
        {"t:", "t:;", "", "", 0},
        {"t:ABC", "b:BC", "ABC", "", 3},
    };
    for (const auto& c : cases) {
        Cell a, b;
        make(a, c.a);
        make(b, c.b);
        verb_split_text(a, b);
        SCOPED_TRACE(std::string(c.a) + " by " + c.b);
        EXPECT_EQ(text_part1_cell->type, VALUE_TEXT);
        EXPECT_EQ(text_part2_cell->type, VALUE_TEXT);
        EXPECT_EQ(bytes_of(text_part1_cell), c.first);
        EXPECT_EQ(bytes_of(text_part2_cell), c.second);
        EXPECT_EQ(length_cell->type, VALUE_INT);
        EXPECT_EQ(value_int(length_cell), c.length);
    }
}

TEST_F(TextVerbs, SplitBinaryKeepsBinaryAndNulBytes) {
    Cell a, pattern;
    // The length is given explicitly because the data contain NUL bytes. The pattern "D\0" sits at
    // offsets 4 and 5, so the first part is 6 bytes long, and both parts keep the binary type.
    a.set_bytes("AB\0CD\0EF", 8, VALUE_BINARY);
    pattern.set_bytes("D\0", 2, VALUE_TEXT);
    verb_split_text(a, pattern);
    EXPECT_EQ(text_part1_cell->type, VALUE_BINARY);
    EXPECT_EQ(text_part2_cell->type, VALUE_BINARY);
    EXPECT_EQ(bytes_of(text_part1_cell), std::string("AB\0CD\0", 6));
    EXPECT_EQ(bytes_of(text_part2_cell), "EF");
    EXPECT_EQ(value_int(length_cell), 6);
}

TEST_F(TextVerbs, SplitOfAResultCell) {
    Cell text("one,two,three"), comma(",");
    verb_split_text(text, comma);
    // The rest "two,three" is both the operand and the cell that receives the new rest, so the
    // split must not destroy it early.
    verb_split_text(text_part2_cell, comma);
    EXPECT_EQ(bytes_of(text_part1_cell), "two,");
    EXPECT_EQ(bytes_of(text_part2_cell), "three");
    // All of the text matches itself, so everything lands in the first part and the rest is empty.
    verb_split_text(text_part1_cell, text_part1_cell);
    EXPECT_EQ(bytes_of(text_part1_cell), "two,");
    EXPECT_EQ(bytes_of(text_part2_cell), "");
    // A binary result cell split by a position.
    Cell bytes, three;
    bytes.set_bytes("0123456789", 10, VALUE_BINARY);
    value_set_int(three, 3);
    verb_split_text(bytes, three);
    // The operand is now "3456789", which a cut at 3 turns into "345" and "6789".
    verb_split_text(text_part2_cell, three);
    EXPECT_EQ(text_part1_cell->type, VALUE_BINARY);
    EXPECT_EQ(bytes_of(text_part1_cell), "345");
    EXPECT_EQ(bytes_of(text_part2_cell), "6789");
}

// One binary operand is enough to make the result binary, even when the other is an empty text.
// Numbers are joined in their printed form, so -0.5 and 3 give "-0.53".
TEST_F(TextVerbs, JoinTexts) {
    const struct {
        const char* a;
        const char* b;
        const char* joined;
        BYTE type;
    } cases[] = {
        {"t:ABC", "t:DEF", "ABCDEF", VALUE_TEXT}, {"t:", "t:", "", VALUE_TEXT},
        {"i:12", "t:AB", "12AB", VALUE_TEXT},     {"n:-0.5", "i:3", "-0.53", VALUE_TEXT},
        {"t:AB", "b:CD", "ABCD", VALUE_BINARY},   {"b:AB", "t:", "AB", VALUE_BINARY},
    };
    for (const auto& c : cases) {
        Cell a, b;
        make(a, c.a);
        make(b, c.b);
        verb_join_texts(a, b);
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        EXPECT_EQ(text_part1_cell->type, c.type);
        EXPECT_EQ(bytes_of(text_part1_cell), c.joined);
        EXPECT_EQ(value_int(length_cell), static_cast<LONG>(std::strlen(c.joined)));
    }
}

TEST_F(TextVerbs, JoinOntoTheResultCell) {
    Cell x("x"), long_text("a text longer than the small fixed buffer of a standard cell");
    verb_join_texts(x, x);
    // The destination is the first operand and has to grow beyond its small buffer without losing
    // the "xx" it holds.
    verb_join_texts(text_part1_cell, long_text);
    EXPECT_EQ(bytes_of(text_part1_cell), "xxa text longer than the small fixed buffer of a standard cell");
    LONG n = static_cast<LONG>(long_text->length);
    // The first part holds n + 2 characters here, so putting the n of long_text in front gives 2n
    // + 2; joining that with itself gives 4n + 4.
    verb_join_texts(long_text, text_part1_cell);
    EXPECT_EQ(value_int(length_cell), 2 * n + 2);
    verb_join_texts(text_part1_cell, text_part1_cell);
    EXPECT_EQ(value_int(length_cell), 4 * n + 4);
    std::string half = bytes_of(text_part1_cell).substr(0, static_cast<size_t>(2 * n + 2));
    EXPECT_EQ(bytes_of(text_part1_cell), half + half);
}

TEST_F(TextVerbs, CompareByOperator) {
    // Two texts that both read as numbers are compared as numbers: "2" is less than "10", and
    // "007" equals 7. A leading blank prevents this, so " 5" does not equal 5. The operator "^"
    // does not hold for equal numbers.
    const struct {
        const char* a;
        const char* op;
        const char* b;
        int holds;
    } cases[] = {
        {"t:10", "=", "i:10", 1},  {"t:ABC", "<", "i:10", 0}, {"t:ABC", ">", "i:10", 1},
        {"t:2", "<", "t:10", 1},   {"t:B", "<", "t:AB", 0},   {"t:abc", "=", "t:abc", 1},
        {"n:5", "<=", "t:5.0", 1}, {"i:5", "^", "n:5", 0},    {"i:5", "<>", "i:6", 1},
        {"t:007", "=", "i:7", 1},  {"b:1", "<", "i:0", 1},    {"t:", "=", "t:", 1},
        {"n:2.5", ">=", "i:3", 0}, {"t: 5", "=", "i:5", 0},
    };
    for (BYTE form : kForms) {
        g_runtime_config.math_float = form;
        for (const auto& c : cases) {
            Cell a, op(c.op), b;
            make(a, c.a);
            make(b, c.b);
            EXPECT_EQ(value_compare_by_operator(a, op, b), c.holds) << c.a << ' ' << c.op << ' ' << c.b;
        }
    }
    // Texts that are not numbers stay texts and raise no error.
    EXPECT_TRUE(errors_.raised.empty());
    // Comparing as a number must not convert the operand itself: the cell still holds the text
    // "10" afterwards.
    Cell text("10"), op("="), ten;
    value_set_int(ten, 10);
    value_compare_by_operator(text, op, ten);
    EXPECT_EQ(bytes_of(text), "10");
    EXPECT_EQ(text->type, VALUE_TEXT);
}

TEST_F(TextVerbs, CopyVerb) {
    Cell source, target("old");
    source.set_bytes("A\0B", 3, VALUE_BINARY);
    // The flag is set on the source and cleared on the target, so finding it on the target proves
    // that it was copied along.
    source->flags |= VALUE_FLAG_NOT_INTEGRAL;
    target->flags = 0;
    EXPECT_EQ(value_copy(source, target), 0);
    EXPECT_EQ(target->type, VALUE_BINARY);
    EXPECT_EQ(bytes_of(target), std::string("A\0B", 3));
    EXPECT_TRUE(target->flags & VALUE_FLAG_NOT_INTEGRAL);
    EXPECT_TRUE(target->flags & VALUE_FLAG_CHANGED);
}

class TranslateToC : public BuiltinTest {
protected:
    // Static, so that the static function record can reach the list; the test clears it before
    // use.
    static std::vector<std::string>& boxes() {
        static std::vector<std::string> b;
        return b;
    }
    static int record(const char* text) {
        boxes().push_back(text);
        return 1;
    }
    struct PlainBoxes : MessageBoxService {
        int ShowPlain(const char* text) override { return record(text); }
    };
};

TEST_F(TranslateToC, TellsItIsNotSupported) {
    boxes().clear();
    PlainBoxes plain;
    services_.MessageBoxes(&plain);
    EXPECT_EQ(verb_translate_to_c(), 0);
    // The service is removed before the first ASSERT, which could leave the function while the
    // local object plain was still registered.
    services_.MessageBoxes(nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "The verb TRANSLATE TO C is not supported under OSTREL 5");
    Cell any("x");
    // The verb can be called with or without a cell, and a cell passed to it keeps its text.
    EXPECT_EQ(verb_no_operation(), 0);
    EXPECT_EQ(verb_no_operation(any), 0);
    EXPECT_EQ(bytes_of(any), "x");
}

} // namespace
