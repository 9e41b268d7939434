// The description-text reader: the vocab's header field by field, and the statements, phases
// and refusals of the reader as a table.
#include <gtest/gtest.h>

#include "tests/core/records/vdf_test_util.h"

namespace {

// Drops every carriage return, not only one that stands before a line feed, and keeps all other
// characters in order. The line-end test derives two of its variants from the vocab text with it,
// so a change here changes what those variants prove.
std::string lf(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// Pins the stored form of a two-key text word by word, so a change to the layout or to a derived
// size shows up at the exact word. The unit is 256 bytes and follows the prefix in the buffer,
// which the reader has to leave zeroed.
TEST(VdfDescription, VocabTextGivesItsHeaderFieldByField) {
    TempDir dir;
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir, kVocabDescription, &buffer), 0);
    for (DWORD i = 0; i < VDF_PREFIX_SIZE; ++i)
        EXPECT_EQ(buffer[i], 0) << "prefix byte " << i;
    const VdfHeader h = header_of_buffer(buffer);
    EXPECT_EQ(h.unitSize(), 256u);
    EXPECT_EQ(h.flags(), 0x4003u);
    EXPECT_EQ(h.dataBytes(), 244u);
    EXPECT_EQ(h.pagesPerBitmap(), 2048u);
    // Walks a run of neighbouring header words by number, so it depends on the order of the VDF_H_
    // constants: a word added between these two would be expected to be zero as well.
    for (DWORD w = VDF_H_BITMAP_COUNT; w <= VDF_H_RECORD_COUNT; ++w)
        EXPECT_EQ(h.at(w), 0u) << "word " << w;
    EXPECT_EQ(h.indexCount(), 2u);
    EXPECT_EQ(h.segmentCount(), 3u);
    // The span is the farthest byte a key reaches: the 32-byte segment at offset 4 ends at 4 + 32
    // = 36.
    EXPECT_EQ(h.keySpan(), 36u);
    EXPECT_EQ(h.at(VDF_H_MAX_KEY_LENGTH), 33u);
    // One row per index. An entry is the key plus 4 bytes, rounded up to a multiple of 4: 32 + 4 =
    // 36, and 33 + 4 = 37 becomes 40. The second word is how many entries fit an index page of
    // 1024 bytes after its 16 leading bytes: 16 + 28 * 36 = 1024 exactly, and 16 + 25 * 40 = 1016,
    // where a 26th would not fit. The last two words are the segment count and the first segment's
    // number, so the second index takes segments 1 and 2.
    const DWORD expected[2][7] = {{0, 28, 36, 32, 0, 1, 0}, {0, 25, 40, 33, 0, 2, 1}};
    for (DWORD i = 0; i < 2; ++i)
        for (DWORD f = 0; f < VDF_D_WORDS; ++f)
            EXPECT_EQ(h.desc(i, f), expected[i][f]) << "index " << i << " word " << f;
    // Positions in the text count from 1 and are stored counting from 0, so position=5 becomes 4
    // and position=1 becomes 0. The segments of all indexes lie in one list, in the order of the
    // text.
    const DWORD segments[3][2] = {{4, 32}, {0, 1}, {4, 32}};
    for (DWORD s = 0; s < 3; ++s) {
        EXPECT_EQ(h.segmentWord(s, VDF_S_POSITION), segments[s][0]);
        EXPECT_EQ(h.segmentWord(s, VDF_S_LENGTH), segments[s][1]);
    }
    // The used part of the unit is 56 fixed bytes, 28 for each index (seven words) and 8 for each
    // segment (two words): 56 + 56 + 24 = 136 here. The rest must be zero up to the end of the
    // unit.
    for (DWORD b = 56 + 2 * 28 + 3 * 8; b < 256; ++b)
        ASSERT_EQ(buffer[VDF_PREFIX_SIZE + b], 0) << "byte " << b;
    EXPECT_EQ(vdf_header_check(h, 256), VDF_HEADER_OK);
}

// Only the spelling of the text varies here, so the prefix and the whole 256-byte unit must come
// out byte for byte the same as from the vocab text.
TEST(VdfDescription, LineEndsAndKeyBeforePageGiveTheSameHeader) {
    TempDir dir;
    std::vector<BYTE> crlf, other;
    ASSERT_EQ(read_description_text(dir, kVocabDescription, &crlf), 0);
    const std::string variants[] = {
        lf(kVocabDescription),
        // "key=" before "page=", keywords in capitals, remarks and blank lines between.
        "NOUNS=N\r\nKey=2\r\n; the "
        "vocab\r\n\r\nPAGE=256\r\nposition=5\r\nlength=32\r\nsegment=N\r\nposition=1\r\n"
        "length=1\r\nsegment=Y\r\nposition=5\r\nlength=32\r\nsegment=no\r\n",
        // the last line without a line end
        lf(kVocabDescription).substr(0, lf(kVocabDescription).size() - 1),
    };
    for (const std::string& text : variants) {
        // This has to stop the test on a refusal, because the comparison below reads a full prefix
        // and unit from the buffer without checking its size.
        ASSERT_EQ(read_description_text(dir, text, &other), 0) << text;
        EXPECT_TRUE(std::equal(crlf.begin(), crlf.begin() + VDF_PREFIX_SIZE + 256, other.begin())) << text;
    }
}

// A piece that is no known statement is skipped rather than refused, which is why the leading x
// characters do no harm by themselves. With 79 of them the first piece takes the "p" and the next
// one begins with "age=128".
TEST(VdfDescription, LongLinesAreReadInPiecesOf80Characters) {
    TempDir dir;
    std::vector<BYTE> buffer;
    const std::string rest = "key=1\nposition=1\nlength=4\nsegment=n\n";
    // The 81st character starts a piece of its own, which is then a statement.
    EXPECT_EQ(read_description_text(dir, std::string(80, 'x') + "page=128\n" + rest, &buffer), 0);
    EXPECT_EQ(header_of_buffer(buffer).unitSize(), 128u);
    // Here the piece boundary cuts the keyword: no page size, so the text is refused.
    EXPECT_EQ(read_description_text(dir, std::string(79, 'x') + "page=128\n" + rest, &buffer), 16);
}

struct DescriptionCase {
    const char* name;
    const char* text;
    // What the reader must return: 0 when the text is accepted, 16 for every kind of refusal in
    // the table.
    int result;
};

// The size cases follow from the header layout. One key with one segment needs 56 + 28 + 8 = 92
// bytes, the smallest page; 90 is refused although rounding up to a multiple of 4 would make it
// 92. In 128 bytes three keys do not fit (56 + 84 = 140), while two keys with two segments fill it
// exactly, so a third segment is refused. For entries per page, a length of 248 gives entries of
// 252, and 16 + 4 * 252 = 1024 is accepted. Numbers end at the first character that is no digit,
// so "n32" counts as 0.
const DescriptionCase kCases[] = {
    {"page below 92", "page=90\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"page rounded up", "page=93\nkey=1\nposition=1\nlength=4\nsegment=n\n", 0},
    {"negative page", "page=-5\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"page twice", "page=256\npage=256\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"nouns after page", "page=256\nnouns=n\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"nouns neither y nor n", "nouns=x\npage=256\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"key twice", "page=256\nkey=1\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"key 0 counts as not given", "page=256\nkey=0\nkey=1\nposition=1\nlength=4\nsegment=n\n", 0},
    {"negative key count", "page=256\nkey=-1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"huge key count", "page=256\nkey=2147483647\nposition=1\nlength=4\nsegment=n\n", 16},
    {"three keys do not fit 128", "page=128\nkey=3\n", 16},
    {"key count checked when page follows", "key=3\npage=128\n", 16},
    {"third segment does not fit 128",
     "page=128\nkey=2\nposition=1\nlength=4\nsegment=y\nposition=5\nlength=4\nsegment=n\nposition=9\nlength="
     "4\nsegment=n\n",
     16},
    {"two segments fit 128",
     "page=128\nkey=1\nposition=1\nlength=4\nsegment=y\nposition=5\nlength=4\nsegment=n\n", 0},
    {"position before key", "page=256\nposition=1\nlength=4\nsegment=n\nkey=1\n", 16},
    {"position before page", "key=1\nposition=1\nlength=4\nsegment=n\npage=256\n", 16},
    {"length without position", "page=256\nkey=1\nlength=4\nsegment=n\n", 16},
    {"position twice", "page=256\nkey=1\nposition=1\nposition=2\nlength=4\nsegment=n\n", 16},
    {"segment without length", "page=256\nkey=1\nposition=1\nsegment=n\n", 16},
    {"segment neither y nor n", "page=256\nkey=1\nposition=1\nlength=4\nsegment=x\n", 16},
    {"more keys than given",
     "page=256\nkey=1\nposition=1\nlength=4\nsegment=n\nposition=5\nlength=4\nsegment=n\n", 16},
    {"field position in untyped file", "nouns=n\npage=256\nkey=1\nposition=0\nlength=10\nsegment=n\n", 16},
    {"field positions in typed file",
     "nouns=y\npage=256\nkey=2\nposition=0\nlength=10\nsegment=n\nposition=0\nlength=8\nsegment=n\n", 0},
    {"field positions by default", "page=256\nkey=1\nposition=0\nlength=10\nsegment=n\n", 0},
    {"more segments in field mode",
     "page=256\nkey=1\nposition=0\nlength=10\nsegment=y\nposition=0\nlength=4\nsegment=n\n", 16},
    {"byte position after field position",
     "page=256\nkey=2\nposition=0\nlength=10\nsegment=n\nposition=2\nlength=4\nsegment=n\n", 16},
    {"field position after byte position",
     "page=256\nkey=2\nposition=2\nlength=4\nsegment=n\nposition=0\nlength=10\nsegment=n\n", 16},
    {"negative position", "page=256\nkey=1\nposition=-3\nlength=4\nsegment=n\n", 16},
    {"key count but no key", "page=256\nkey=1\n", 16},
    {"no key count", "page=256\n", 16},
    {"empty text", "", 16},
    {"ends after a position", "page=256\nkey=1\nposition=1\n", 16},
    {"ends after a length", "page=256\nkey=1\nposition=1\nlength=4\n", 16},
    {"two entries per page", "page=2048\nkey=1\nposition=1\nlength=1000\nsegment=n\n", 16},
    {"two entries per page, typed", "page=2048\nkey=1\nposition=4\nlength=1000\nsegment=n\n", 16},
    {"four entries per page", "nouns=n\npage=1024\nkey=1\nposition=1\nlength=248\nsegment=n\n", 0},
    {"negative length", "page=256\nkey=1\nposition=1\nlength=-4\nsegment=n\n", 16},
    {"untyped key of no bytes", "nouns=n\npage=256\nkey=1\nposition=5\nlength=n32\nsegment=n\n", 16},
    {"a segment of no bytes beside others",
     "nouns=n\npage=256\nkey=1\nposition=1\nlength=0\nsegment=y\nposition=5\nlength=4\nsegment=n\n", 0},
    {"typed key of no bytes keeps its type byte", "page=256\nkey=1\nposition=5\nlength=0\nsegment=n\n", 0},
    {"type string", "page=256\nkey=1\ntype=STRING\nposition=1\nlength=4\ntype=string\nsegment=n\n", 0},
    {"type other than string", "page=256\nkey=1\nposition=1\nlength=4\ntype=number\nsegment=n\n", 16},
    {"type before page", "type=string\npage=256\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
    {"values with blanks and signs", "page=  +256xyz\nkey= 1\nposition=1\nlength=4\nsegment=nope\n", 0},
    {"page without digits", "page=abc\nkey=1\nposition=1\nlength=4\nsegment=n\n", 16},
};

TEST(VdfDescription, StatementsAndRefusals) {
    TempDir dir;
    std::vector<BYTE> buffer;
    // Failures do not stop the loop, so one run reports every wrong case by name. The buffer is
    // shared between cases and its content is not looked at, only the result.
    for (const DescriptionCase& c : kCases)
        EXPECT_EQ(read_description_text(dir, c.text, &buffer), c.result) << c.name;
}

// A position of 0 makes the segment name a field instead of a byte offset. There is then no fixed
// farthest byte, so the key span stays 0, and each segment holds the VDF_FIELD_POSITION mark in
// place of an offset.
TEST(VdfDescription, FieldPositionsMakeOneSegmentPerKeyAndNoKeySpan) {
    TempDir dir;
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(
                  dir, "page=256\nkey=2\nposition=0\nlength=10\nsegment=n\nposition=0\nlength=8\nsegment=n\n",
                  &buffer),
              0);
    const VdfHeader h = header_of_buffer(buffer);
    EXPECT_EQ(h.flags(), 0xC003u);
    EXPECT_TRUE(h.fieldPositions());
    EXPECT_EQ(h.keySpan(), 0u);
    EXPECT_EQ(h.segmentCount(), 2u);
    EXPECT_EQ(h.segmentWord(0, VDF_S_POSITION), VDF_FIELD_POSITION);
    EXPECT_EQ(h.segmentWord(1, VDF_S_POSITION), VDF_FIELD_POSITION);
    // The key of a typed file has a type byte in front, so lengths 10 and 8 become 11 and 9. With
    // 4 bytes added and rounding up to a multiple of 4, 15 and 13 both give entries of 16.
    EXPECT_EQ(h.desc(0, VDF_D_KEY_LENGTH), 11u);
    EXPECT_EQ(h.desc(0, VDF_D_ENTRY_LENGTH), 16u);
    EXPECT_EQ(h.desc(1, VDF_D_KEY_LENGTH), 9u);
    EXPECT_EQ(h.desc(1, VDF_D_ENTRY_LENGTH), 16u);
    EXPECT_EQ(h.desc(1, VDF_D_FIRST_SEGMENT), 1u);
    EXPECT_EQ(h.at(VDF_H_MAX_KEY_LENGTH), 11u);
}

// The room needed is the 20-byte prefix plus the unit size after rounding, not the size the text
// asks for.
TEST(VdfDescription, UnitSizeMustFitTheBuffer) {
    TempDir dir;
    std::vector<BYTE> buffer;
    const std::string text = "page=9001\nkey=1\nposition=1\nlength=4\nsegment=n\n";
    EXPECT_EQ(read_description_text(dir, text, &buffer, 8192), 16);
    // 9001 is rounded up to 9004, so this buffer is one byte short, though it would hold the
    // prefix and 9001 bytes.
    EXPECT_EQ(read_description_text(dir, text, &buffer, 20 + 9003), 16);
    ASSERT_EQ(read_description_text(dir, text, &buffer, 20 + 9004), 0);
    EXPECT_EQ(header_of_buffer(buffer).unitSize(), 9004u);
    // Nothing is written past the prefix and the header unit.
    ASSERT_EQ(read_description_text(dir, "page=92\nkey=1\nposition=1\nlength=4\nsegment=n\n", &buffer, 200),
              0);
    // 0xEE is what the buffer still holds where the reader wrote nothing. The smallest page is
    // used so that a stretch of 88 bytes is left to look at.
    for (DWORD i = 20 + 92; i < 200; ++i)
        EXPECT_EQ(buffer[i], 0xEE);
}

TEST(VdfDescription, MissingTextIsRefused) {
    TempDir dir;
    std::vector<BYTE> buffer(8192);
    // Calls the reader directly with a path at which no file was made. The result is the same 16
    // as for a bad statement, so a caller cannot tell the two apart by the code.
    EXPECT_EQ(vdf_read_description((dir / "none.des").c_str(), buffer.data(), 8192), 16);
}

} // namespace
