// CodeItem: the stored layout of compiled code kept byte for byte, the literal cells made from their
// images, and records whose counts or images do not fit.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/interp/code_item.h"
#include "tests/runtime/interp/verb_assembler.h"

namespace {

// Stores v lowest byte first, as the record keeps its counts: 1000 (0x3E8) becomes E8 03 00 00.
void put32(std::vector<BYTE>& r, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        r[at + i] = static_cast<BYTE>(v >> (8 * i));
}

TEST(CodeItem, KeepsTheStoredLayoutFromOffset36CutAfterTheLiteralData) {
    VerbAssembler v("V", 2);
    v.Builtin(14).Text("ab").Double(1.5).Double(-2.25);
    v.Builtin(14).Number(12345);
    std::vector<BYTE> record = v.Record();
    // Labels, objects and comments follow the literal data in a record; the code leaves them out.
    std::vector<BYTE> withTail = record;
    // Only the copy handed to the loader grows; record keeps its length, so the size and memcmp
    // checks below show that these eight bytes are dropped.
    withTail.insert(withTail.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    CodeItemPtr code(code_item_from_record(withTail.data(), withTail.size()));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->instructionCount, 6u);
    EXPECT_EQ(code->literalCount, 4u);
    EXPECT_EQ(code->objectCount, 2u);
    // A fixed 40 bytes, 8 per instruction and 16 per literal: 40 + 48 + 64 = 152 before the
    // literal data. The six instructions are two built-ins and their four operands.
    EXPECT_EQ(code->size, 40u + 8 * 6 + 16 * 4 + code->literalDataSize);
    EXPECT_EQ(code->size, record.size() - 36);
    EXPECT_EQ(0, std::memcmp(code->bytes, record.data() + 36, code->size));
    EXPECT_EQ(code->instructions[0].kind, INSTRUCTION_STATEMENT | KindBuiltin);
    // Instruction 3 is the operand -2.25; it holds the index of its literal, not the value.
    EXPECT_EQ(code->instructions[3].operand, 2u);
    EXPECT_EQ(code->literalDataSize % 4, 0u);

    // A text follows without padding; numbers start at multiples of 8.
    struct Literal {
        DWORD index;
        DWORD offset;
        BYTE type;
    };
    // "ab" and its NUL take 3 bytes, so the first double moves up to 8; the two doubles fill 8 to
    // 23 and the BCD number starts at 24.
    const Literal literals[] = {
        {0, 0, VALUE_TEXT}, {1, 8, VALUE_DOUBLE}, {2, 16, VALUE_DOUBLE}, {3, 24, VALUE_BCD}};
    for (const Literal& l : literals) {
        SCOPED_TRACE(l.index);
        ValueCell* cell = code_item_literal(code.get(), l.index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->type, l.type);
        EXPECT_EQ(cell->fixedBuffer, 1);
        EXPECT_EQ(reinterpret_cast<BYTE*>(cell->buffer), code->literalData + l.offset);
        EXPECT_EQ(code_item_literal(code.get(), l.index), cell);
    }
    EXPECT_EQ(std::string(code->literals[0].buffer), "ab");
    EXPECT_EQ(value_to_double(&code->literals[2]), -2.25);
    EXPECT_EQ(value_to_long(&code->literals[3]), 12345);
    EXPECT_EQ(code_item_literal(code.get(), 4), nullptr);
}

TEST(CodeItem, StarterOfOneInstruction) {
    CodeItemPtr code(code_item_new_single(0x10B, 0x1234));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->instructionCount, 1u);
    EXPECT_EQ(code->literalCount, 0u);
    EXPECT_EQ(code->objectCount, 0u);
    EXPECT_EQ(code->instructions[0].kind, 0x10Bu);
    EXPECT_EQ(code->instructions[0].operand, 0x1234u);
    EXPECT_EQ(code->size, 48u);
}

TEST(CodeItem, RecordsWhoseCountsDoNotFitAreRefused) {
    VerbAssembler v;
    v.Builtin(14).Text("abc");
    const std::vector<BYTE> good = v.Record();
    struct Case {
        const char* name;
        size_t at;
        DWORD value;
    };
    // The good record ends exactly after its two instructions, one literal and data, so one more
    // of either runs past the end. 0xFFFFFFFF times 8 wraps to 0xFFFFFFF8 in 32 bits, a total that
    // could pass for a small one.
    const Case cases[] = {
        {"instruction count beyond the record", 36, 3},
        {"huge instruction count", 36, 0xFFFFFFFF},
        {"literal data beyond the record", 40, 64},
        {"literal count beyond the record", 44, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> r = good;
        put32(r, c.at, c.value);
        EXPECT_EQ(code_item_from_record(r.data(), r.size()), nullptr);
    }
    // The fixed 40 bytes lie at offsets 36 to 75: a length of 60 cuts them, and 20 ends before
    // them.
    EXPECT_EQ(code_item_from_record(good.data(), 60), nullptr);
    EXPECT_EQ(code_item_from_record(good.data(), 20), nullptr);
}

// A literal image that does not describe a sound value inside the literal data gives no cell.
TEST(CodeItem, DamagedLiteralImagesGiveNoCell) {
    VerbAssembler v;
    v.Builtin(14).Text("abc").Number(7);
    const std::vector<BYTE> good = v.Record();
    // Three instructions put the text's image at 36 + 40 + 24 = 100 and the number's at 116.
    // Within an image the type is at +1, the capacity at +4, the length at +8 and the offset at
    // +12.
    const size_t text = 36 + 40 + 8 * 3, number = text + 16;
    struct Case {
        const char* name;
        size_t at;
        DWORD value;
        bool byte;
    };
    const Case cases[] = {
        {"unknown type", text + 1, 5, true},
        {"offset beyond the data", text + 12, 1000, false},
        {"capacity beyond the data", text + 4, 1000, false},
        {"text without room for its end", text + 8, 4, false},
        {"number of four bytes", number + 8, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> r = good;
        // The type is a single byte; a four-byte write at +1 would also change the capacity's
        // first byte at +4.
        if (c.byte)
            r[c.at] = static_cast<BYTE>(c.value);
        else
            put32(r, c.at, c.value);
        // The counts still fit, so the record loads; the damage shows only when the literal is
        // asked for.
        CodeItemPtr code(code_item_from_record(r.data(), r.size()));
        ASSERT_TRUE(code);
        EXPECT_EQ(code_item_literal(code.get(), c.at < number ? 0 : 1), nullptr);
    }
}

} // namespace
