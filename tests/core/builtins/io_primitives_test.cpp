/*
 * Tests the small helpers beneath the input and output verbs, then the verbs that change the file
 * folders, and last the start state of the standard cells. The helpers are checked from tables of
 * inputs and answers. The later tests work on shared state, namely the runtime settings, the
 * service that closes user files and the standard cells, which is why they save, clear or reset it
 * around their calls.
 */
#include "core/builtins/io_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/builtins/builtin_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

class IoPrimitives : public BuiltinTest {};

// The first byte lands in the lowest place, so 1F 3B packs to 0x3B1F. Packing stops at a zero byte
// or after four bytes, and bytes from 0x80 up count as unsigned.
TEST_F(IoPrimitives, PackKeyCode) {
    const struct {
        std::string bytes;
        DWORD code;
    } cases[] = {
        {"", 0},
        {"A", 0x41},
        {"\x1F;", 0x3B1F},
        {"\x1F?", KEY_CODE_F5},
        {"ABCD", 0x44434241},
        {"ABCDE", 0x44434241},
        {std::string("A\0B", 3), 0x41},
        {"\xFF\x80", 0x80FF},
    };
    for (const auto& c : cases) {
        Cell cell;
        cell.set_bytes(c.bytes.data(), c.bytes.size(), VALUE_TEXT);
        EXPECT_EQ(static_cast<DWORD>(pack_key_code(cell)), c.code) << c.bytes;
    }
}

TEST_F(IoPrimitives, BitTest) {
    // Bits count from the lowest of the first byte: bit 15 is the top bit of 0x80, and 17 and 19
    // are the two set in 0x0A. A negative index reads as 0.
    const BYTE bytes[] = {0x01, 0x80, 0x0A};
    const struct {
        int n;
        int set;
    } cases[] = {{0, 1}, {1, 0}, {7, 0}, {8, 0}, {15, 1}, {16, 0}, {17, 1}, {19, 1}, {23, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(bit_test(bytes, c.n), c.set) << c.n;
}

// Positions count from 1, and an odd run of underscores right before the position escapes it: one
// or three do, two cancel out. A switch byte other than 0 turns escaping off. The place just past
// the end still counts, but not the one after it.
TEST_F(IoPrimitives, EscapedByUnderscores) {
    const struct {
        const char* text;
        int position;
        BYTE switch_byte;
        int escaped;
    } cases[] = {
        {"A_B", 3, 0, 1}, {"A__B", 4, 0, 0}, {"___B", 4, 0, 1},   {"_", 1, 0, 0},
        {"A_B", 2, 0, 0}, {"A_B", 3, 1, 0},  {"A_B", 3, 0x80, 0}, {"AB_", 4, 0, 1},
        {"AB_", 5, 0, 0}, {"A_B", 0, 0, 0},  {"_B_C", 4, 0, 1},   {"__C", 3, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_escaped_by_underscores(c.text, c.position, c.switch_byte), c.escaped)
            << c.text << " at " << c.position;
}

std::vector<std::string> g_paths_at_close;

// Notes both folders at the moment of closing, which shows whether a verb closes the files before
// or after it changes its setting.
void record_close() {
    g_paths_at_close.push_back(g_runtime_config.internal_file_path + "|" +
                               g_runtime_config.external_file_path);
}

TEST_F(IoPrimitives, FilePathsCloseUserFilesFirst) {
    ScopedSettings settings;
    g_runtime_config.internal_file_path.clear();
    g_runtime_config.external_file_path.clear();
    g_paths_at_close.clear();
    services_.CloseUserFiles(record_close);
    Cell internal("C:\\DATA\\INT"), external("ext dir");
    verb_set_internal_path(internal);
    verb_set_external_path(external);
    // A number serves as a path too and is stored as its text, "12".
    Cell number;
    value_set_int(number, 12);
    verb_set_internal_path(number);
    services_.CloseUserFiles(nullptr);
    EXPECT_EQ(g_runtime_config.internal_file_path, "12");
    EXPECT_EQ(g_runtime_config.external_file_path, "ext dir");
    // Each change found the files still under the folders in force before it.
    EXPECT_EQ(g_paths_at_close, (std::vector<std::string>{"|", "C:\\DATA\\INT|", "C:\\DATA\\INT|ext dir"}));
}

TEST_F(IoPrimitives, BinaryPathRaisesErrorTwentyNine) {
    ScopedSettings settings;
    answer_with("D");
    Cell path;
    path.set_bytes("A\0B", 3, VALUE_BINARY);
    verb_set_external_path(path);
    ASSERT_EQ(errors_.raised.size(), 1u);
    EXPECT_EQ(errors_.raised[0].number, RUNTIME_ERROR_BINARY_DATA);
    EXPECT_EQ(g_runtime_config.external_file_path, "D");
}

TEST_F(IoPrimitives, StandardCellsStartWithTheirValuesInTheirFixedBuffers) {
    Cell text("a text longer than the sixteen bytes of the fixed buffer");
    // The long text does not fit the fixed buffer, so length_cell moves to another one. The reset
    // has to bring the fixed buffer back, not merely clear the value.
    value_copy(text, length_cell);
    value_set_int(sum_cell, 5);
    EXPECT_EQ(length_cell->fixedBuffer, 0);
    EXPECT_EQ(sum_cell->fixedBuffer, 1);
    standard_nouns_reset();
    for (int slot = 0; slot < STANDARD_NOUN_COUNT; ++slot) {
        ValueCell* cell = standard_noun_cell(slot);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->fixedBuffer, 1) << slot;
        EXPECT_EQ(cell->capacity, STANDARD_NOUN_FIXED_BYTES) << slot;
        EXPECT_EQ(cell->flags, 0) << slot;
    }
    // Constants (doubles, then BCD numbers), number results at zero, empty texts.
    struct Start {
        int slot;
        BYTE type;
        LONG value;
    };
    const Start starts[] = {
        {0, VALUE_DOUBLE, 4}, {3, VALUE_DOUBLE, 0}, {12, VALUE_DOUBLE, 3}, {29, VALUE_BCD, 2},
        {36, VALUE_BCD, 17},  {47, VALUE_BCD, 0},   {59, VALUE_BCD, 43},   {61, VALUE_BCD, 73},
        {21, VALUE_BCD, 0},   {26, VALUE_BCD, 0},   {18, VALUE_TEXT, 0},   {20, VALUE_TEXT, 0},
        {38, VALUE_TEXT, 0},  {46, VALUE_TEXT, 0},
    };
    for (const Start& s : starts) {
        ValueCell* cell = standard_noun_cell(s.slot);
        EXPECT_EQ(cell->type, s.type) << s.slot;
        if (s.type == VALUE_TEXT) {
            EXPECT_EQ(cell->length, 0u) << s.slot;
            EXPECT_EQ(cell->buffer[0], 0) << s.slot;
        } else {
            EXPECT_EQ(value_to_long(cell), s.value) << s.slot;
        }
    }
    // Slots just outside the range on either side give no cell, and a cell that is not a standard
    // one has slot -1.
    EXPECT_EQ(standard_noun_cell(-1), nullptr);
    EXPECT_EQ(standard_noun_cell(STANDARD_NOUN_COUNT), nullptr);
    EXPECT_EQ(standard_noun_slot(length_cell), 21);
    EXPECT_EQ(standard_noun_slot(text), -1);
}

} // namespace
