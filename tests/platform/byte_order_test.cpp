/*
 * Checks the helpers that read and write 16-, 32- and 64-bit integers in a fixed byte order, and
 * those that append them to a vector. A few reads are proved while compiling; the rest run as
 * tables of a value and its expected bytes. Both table tests hand a write and a read callback to
 * one shared template, which places the field at several offsets in a guarded buffer.
 */
#include "platform/base/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Reading works in constant expressions, so tables of fixed layouts can be checked at compile time.
constexpr std::array<BYTE, 4> kWord = {0x78, 0x56, 0x34, 0x12};
// The same four bytes are read both ways: lowest byte first gives 0x12345678, highest first gives
// 0x78563412. Adding 2 to the pointer reads the last two bytes, 0x34 0x12.
static_assert(read_le32(kWord.data()) == 0x12345678u);
static_assert(read_le16(kWord.data() + 2) == 0x1234);
static_assert(read_be32(kWord.data()) == 0x78563412u);
static_assert(read_be16(kWord.data() + 2) == 0x3412);

struct FieldCase {
    // Width of the field. The callbacks pick the function to call by it, so it must equal eight
    // times the size of bytes.
    int bits;
    uint64_t value;
    std::vector<BYTE> bytes;
};

// Writes the field at offsets 0, 1 and 3 (record fields need not be aligned), expects its bytes there and the
// bytes around it left alone, and reads it back.
template <typename Write, typename Read>
void expect_field_at_any_offset(const FieldCase& c, const Write& write, const Read& read) {
    for (size_t at : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits at " + std::to_string(at));
        // 0xAA fills the guard bytes. A 16-bit field at offset 3 gets 3 + 2 + 2 = 7 bytes, with
        // the field in bytes 3 and 4.
        std::vector<BYTE> buffer(at + c.bytes.size() + 2, 0xAA);
        BYTE* p = buffer.data() + at;
        write(p);
        EXPECT_EQ(std::vector<BYTE>(p, p + c.bytes.size()), c.bytes);
        for (size_t i = 0; i < at; ++i)
            EXPECT_EQ(buffer[i], 0xAA);
        EXPECT_EQ(buffer[at + c.bytes.size()], 0xAA);
        EXPECT_EQ(read(p), c.value);
    }
}

} // namespace

TEST(ByteOrder, FieldsAreStoredLowestByteFirstAtAnyOffset) {
    const FieldCase cases[] = {
        {16, 0x1234, {0x34, 0x12}},
        {16, 0xFFFE, {0xFE, 0xFF}},
        {32, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {32, 0x80000001, {0x01, 0x00, 0x00, 0x80}},
        {64, 0x0102030405060708ULL, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {64, 0xFF00000000000000ULL, {0, 0, 0, 0, 0, 0, 0, 0xFF}},
    };
    for (const FieldCase& c : cases) {
        expect_field_at_any_offset(
            c,
            [&](BYTE* p) {
                if (c.bits == 16) write_le16(p, static_cast<WORD>(c.value));
                if (c.bits == 32) write_le32(p, static_cast<DWORD>(c.value));
                if (c.bits == 64) write_le64(p, c.value);
            },
            [&](const BYTE* p) -> uint64_t {
                const uint64_t read = c.bits == 16   ? read_le16(p)
                                      : c.bits == 32 ? read_le32(p)
                                                     : read_le64(p);
                // A char buffer (a value cell's bytes) reads the same.
                const std::string text(reinterpret_cast<const char*>(p), c.bytes.size());
                const uint64_t from_text = c.bits == 16   ? read_le16(text.data())
                                           : c.bits == 32 ? read_le32(text.data())
                                                          : read_le64(text.data());
                EXPECT_EQ(from_text, read);
                return read;
            });
    }
}

TEST(ByteOrder, AppendingGrowsTheBufferByTheField) {
    std::vector<BYTE> out = {0x01};
    // The low byte goes first, behind what the vector already holds: 0xBEEF adds EF BE after the
    // 01.
    append_le16(&out, 0xBEEF);
    append_le32(&out, 0x12345678);
    EXPECT_EQ(out, (std::vector<BYTE>{0x01, 0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12}));
}

TEST(ByteOrder, BigEndianFieldsAreStoredHighestByteFirstAtAnyOffset) {
    // No row here is 64 bits wide, and the callbacks below depend on it: such a row would write
    // nothing and be read as 32 bits.
    const FieldCase cases[] = {
        {16, 0x1234, {0x12, 0x34}},
        {16, 0xFF01, {0xFF, 0x01}},
        {32, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
        {32, 0x80000001, {0x80, 0x00, 0x00, 0x01}},
    };
    for (const FieldCase& c : cases) {
        expect_field_at_any_offset(
            c,
            [&](BYTE* p) {
                if (c.bits == 16) write_be16(p, static_cast<WORD>(c.value));
                if (c.bits == 32) write_be32(p, static_cast<DWORD>(c.value));
            },
            [&](const BYTE* p) -> uint64_t { return c.bits == 16 ? read_be16(p) : read_be32(p); });
    }
}
