// The unit viewer's model as tables: which units each kind accepts (by the header's counts and the file's
// length), the unit numbers typed, the labels of links, the names and types of first pages, and which grid
// cells hold which bytes.
#include <gtest/gtest.h>

#include "files/viewer/vdf_unit_view.h"

namespace {

// A header of unit size 256 with `groups` bitmap groups, `pages` pages in use and the flags given.
VdfHeader header_of(DWORD groups, DWORD pages, DWORD flags = 3) {
    VdfHeader h;
    // Every field not set below stays 0. The words are sized before at() is used, because at()
    // hands out references that the lines below write through.
    h.words.assign(64, 0);
    h.at(VDF_H_UNIT_SIZE) = 256;
    h.at(VDF_H_FLAGS) = flags;
    // The first 12 bytes of a unit are not data. The item kind that unit_with puts at offset 12 is
    // thus the first data byte.
    h.at(VDF_H_DATA_BYTES) = 256 - 12;
    // One bit for each page: a bitmap of 256 bytes covers 2048 pages. The group and page counts
    // are set separately, so a test may pair 3 groups with 10 pages.
    h.at(VDF_H_PAGES_PER_BITMAP) = 256 * 8;
    h.at(VDF_H_BITMAP_COUNT) = groups;
    h.at(VDF_H_PAGES_IN_USE) = pages;
    return h;
}

// Builds a 256-byte unit: the next link in bytes 0 to 3 and the previous link in bytes 4 to 7,
// both little-endian, the item kind at 12 and the name from 16. Bytes 8 to 11 and 13 to 15 stay 0.
std::vector<BYTE> unit_with(DWORD next, DWORD previous, BYTE kind = 0, const char* name = "") {
    std::vector<BYTE> unit(256, 0);
    write_le32(unit.data(), next);
    write_le32(unit.data() + 4, previous);
    unit[12] = kind;
    // The terminator is not copied, since the zero fill already ends the name. A name must stay
    // below 240 characters to fit and keep that zero.
    for (size_t i = 0; name[i]; ++i)
        unit[16 + i] = BYTE(name[i]);
    return unit;
}

// Kind decides what a number may be: control gives 0 whatever is typed, data lifts 0 to 1, and a
// bitmap keeps 0. Text without digits counts as 0, so "zz" becomes data unit 1. For an index, an
// empty text gives 0xFFFFFFFF while a typed 0 gives 1. Reading stops at the first character that
// is no digit: "12abc" is 12.
TEST(VdfUnitView, UnitNumbersTypedAreNormalisedForTheirKind) {
    struct Case {
        const char* text;
        bool hex;
        int kind;
        DWORD unit;
    } cases[] = {
        {"7", false, VIEW_KIND_CONTROL, 0},  {"0", false, VIEW_KIND_DATA, 1},
        {"zz", true, VIEW_KIND_DATA, 1},     {"", true, VIEW_KIND_DATA, 1},
        {"0", false, VIEW_KIND_INDEX, 1},    {"", true, VIEW_KIND_INDEX, 0xFFFFFFFF},
        {"1F", true, VIEW_KIND_BITMAP, 31},  {"12abc", false, VIEW_KIND_BITMAP, 12},
        {"abc", false, VIEW_KIND_BITMAP, 0}, {"300", false, VIEW_KIND_DATA, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.hex ? " hex" : " dec") + " kind " + std::to_string(c.kind));
        EXPECT_EQ(normalise_unit_number(c.text, c.hex, c.kind), c.unit);
    }
    // 300 is 1 * 256 + 2 * 16 + 12, hence 12C: capitals, no prefix and no padding.
    EXPECT_EQ(unit_number_text(300, true), "12C");
    EXPECT_EQ(unit_number_text(300, false), "300");
}

// A unit must pass both limits, the header's count and the file's length. In the short file of
// 1536 bytes, data unit 4 ends exactly at the end and is shown. Unit 5 would end at 1792 and is
// refused, although the header counts 10 pages.
TEST(VdfUnitView, UnitsAreBoundedByTheCountsAndByTheFilesLength) {
    const VdfHeader h = header_of(3, 10);
    const uint64_t wholeFile = uint64_t(1 << 20) * 256; // beyond every unit the counts name
    const uint64_t shortFile = 6 * 256;                 // the header, a bitmap and pages 1 to 4
    struct Case {
        const char* what;
        int kind;
        DWORD unit;
        uint64_t length;
        bool shown;
        // The unit to fall back to: 0 for bitmaps and 1 for the other kinds, given for accepted
        // units as well.
        DWORD reset;
    } cases[] = {
        {"the header unit", VIEW_KIND_CONTROL, 0, wholeFile, true, 1},
        {"the last bitmap group", VIEW_KIND_BITMAP, 2, wholeFile, true, 0},
        {"a group beyond them", VIEW_KIND_BITMAP, 3, wholeFile, false, 0},
        {"data unit 10 of 10", VIEW_KIND_DATA, 10, wholeFile, true, 1},
        {"data unit 11 of 10", VIEW_KIND_DATA, 11, wholeFile, false, 1},
        {"unit 0xFFFFFFFF", VIEW_KIND_INDEX, 0xFFFFFFFF, wholeFile, false, 1},
        {"a counted unit beyond the file's end", VIEW_KIND_DATA, 5, shortFile, false, 1},
        {"a counted unit at the file's end", VIEW_KIND_DATA, 4, shortFile, true, 1},
        {"a bitmap beyond the file's end", VIEW_KIND_BITMAP, 1, shortFile, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects 99, so a call that leaves the fallback unwritten fails.
        DWORD reset = 99;
        EXPECT_EQ(unit_in_range(h, c.length, c.kind, c.unit, &reset), c.shown);
        EXPECT_EQ(reset, c.reset);
    }
    // Big index pages: an index unit is four units long.
    const VdfHeader big = header_of(1, 10, 3 | VDF_FLAG_BIG_INDEX);
    EXPECT_EQ(unit_bytes_shown(big, VIEW_KIND_INDEX), 1024u);
    EXPECT_EQ(unit_bytes_shown(big, VIEW_KIND_DATA), 256u);
    DWORD reset = 0;
    // Page n starts at (n + 1) * 256, after the header and one bitmap. Index unit 3 runs from 1024
    // to 2048, past the 1792 bytes of the file, though its first 256 bytes would fit. Unit 2 runs
    // from 768 to 1792 and just fits.
    EXPECT_FALSE(unit_in_range(big, 7 * 256, VIEW_KIND_INDEX, 3, &reset));
    EXPECT_TRUE(unit_in_range(big, 7 * 256, VIEW_KIND_INDEX, 2, &reset));
}

// Only data and index units take their links from their bytes: the header's 5 and 6 are ignored.
// Bitmap groups link to their neighbours by number, so group 2 of 3 has group 1 before it and none
// after. A stored link of 0 is still printed but disabled, while 0xFFFFFFFF counts as a link and
// stays enabled.
TEST(VdfUnitView, LabelsNameTheLinksOfEachKind) {
    const VdfHeader h = header_of(3, 400);
    struct Case {
        const char* what;
        int kind;
        DWORD unit;
        std::vector<BYTE> bytes;
        std::string next, previous, size;
        bool nextEnabled, previousEnabled;
    } cases[] = {
        {"the header", VIEW_KIND_CONTROL, 0, unit_with(5, 6), "Next unit is: -", "Prev unit is: -",
         "Unit size: 256", false, false},
        {"the last of 3 bitmap groups", VIEW_KIND_BITMAP, 2, unit_with(0, 0), "Next unit is: -",
         "Prev unit is:  = 1", "Unit size: 256", false, true},
        {"the first bitmap group", VIEW_KIND_BITMAP, 0, unit_with(0, 0), "Next unit is:  = 1",
         "Prev unit is: -", "Unit size: 256", true, false},
        {"a data unit linked to 300", VIEW_KIND_DATA, 7, unit_with(300, 0),
         "Next unit is: [0x0000012C] = 300", "Prev unit is: [0x00000000] = 0", "Unit size: 256", true, false},
        {"an index unit", VIEW_KIND_INDEX, 9, unit_with(0, 0xFFFFFFFF), "Next unit is: [0x00000000] = 0",
         "Prev unit is: [0xFFFFFFFF] = 4294967295", "Unit size: 256", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitLabels l = unit_labels(h, c.kind, c.unit, c.bytes, "NAME", "Userverb");
        EXPECT_EQ(l.next, c.next);
        EXPECT_EQ(l.previous, c.previous);
        EXPECT_EQ(l.size, c.size);
        EXPECT_EQ(l.nextEnabled, c.nextEnabled);
        EXPECT_EQ(l.previousEnabled, c.previousEnabled);
        EXPECT_EQ(l.number, "Unit number (dec): " + std::to_string(c.unit));
        // Relies on the order of the kinds: control and bitmap come below data, index above it.
        // The first two show a dash for the name and an empty type, even when given both.
        const bool linked = c.kind >= VIEW_KIND_DATA;
        EXPECT_EQ(l.name, linked ? "Item name: NAME" : "Item name: -");
        EXPECT_EQ(l.type, linked ? "Item type: Userverb" : "");
    }
}

// In an untyped file the kind byte picks the type, and its high bits are flags: 12 | 0x40 is still
// a user noun, while 11 | 0x80 is an event verb whose stored name gives way to a fixed one. Only a
// page without a previous link is named. In a typed file each first data page is a record, and
// index units change nothing.
TEST(VdfUnitView, FirstPagesAreNamedByTheirItemKindOrAsRecords) {
    const VdfHeader vocab = header_of(1, 10);
    const VdfHeader typed = header_of(1, 10, 3 | VDF_FLAG_TYPED);
    struct Case {
        const char* what;
        // Held by reference, so both headers are declared before the table and outlive it.
        const VdfHeader& header;
        int kind;
        std::vector<BYTE> bytes;
        std::string name, type;
    } cases[] = {
        {"a user verb", vocab, VIEW_KIND_DATA, unit_with(0, 0, 11, "FILL"), "FILL", "Userverb"},
        {"an event verb", vocab, VIEW_KIND_DATA, unit_with(0, 0, 11 | 0x80, "xx"), "Formverb",
         "Eventhandler"},
        {"a user noun", vocab, VIEW_KIND_DATA, unit_with(0, 0, 12 | 0x40, "COUNTER"), "COUNTER", "Usernoun"},
        {"a user file", vocab, VIEW_KIND_DATA, unit_with(0, 0, 13, "CUSTOMERS"), "CUSTOMERS", "Userfile"},
        {"a user form", vocab, VIEW_KIND_DATA, unit_with(0, 0, 24, "FORM1"), "FORM1", "Userform"},
        {"another kind keeps the last", vocab, VIEW_KIND_DATA, unit_with(0, 0, 5, "X"), "OLD", "Oldtype"},
        {"a second page keeps the last", vocab, VIEW_KIND_DATA, unit_with(0, 3, 12, "Y"), "OLD", "Oldtype"},
        {"an index unit of the vocab", vocab, VIEW_KIND_INDEX, unit_with(0, 0, 12, "Y"), "", "Indexpage"},
        {"the header of the vocab", vocab, VIEW_KIND_CONTROL, unit_with(0, 0), "", "Indexpage"},
        {"a record's first page", typed, VIEW_KIND_DATA, unit_with(0, 0, 0, "K0000001"), "K0000001",
         "Record"},
        {"an index unit of a typed file", typed, VIEW_KIND_INDEX, unit_with(0, 0, 0, "K"), "OLD", "Oldtype"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting values that tell "left alone" from "cleared": a later page keeps them, while an
        // index unit of the vocab empties the name.
        std::string name = "OLD", type = "Oldtype";
        name_unit(c.header, c.kind, c.bytes, &name, &type);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(type, c.type);
    }
}

// Sixteen bytes to a row, in columns 1 to 19 with gaps at 5, 10 and 15. Row 1, column 11 has two
// gaps before it: 16 + 11 - 1 - 2 = 24. A cell within the last row can still lie past the bytes
// shown: row 5, column 19 would be byte 95 of 92, hence -1.
TEST(VdfUnitView, HexCellsHoldTheBytesOfTheirRowAndEditsStayInside) {
    struct Case {
        int row, column, lastRow, shown, offset;
    } cases[] = {
        {0, 1, 15, 256, 0},   {0, 4, 15, 256, 3},         {0, 5, 15, 256, -1},  {0, 6, 15, 256, 4},
        {0, 19, 15, 256, 15}, {1, 11, 15, 256, 24},       {0, 0, 15, 256, -1},  {0, 20, 15, 256, -1},
        {0, 22, 15, 256, -1}, {16, 1, 15, 256, -1},       {-1, 1, 15, 256, -1}, {5, 19, 5, 92, -1},
        {4, 19, 4, 92, 79},   {127, 19, 127, 2048, 2047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(hex_cell_offset(c.row, c.column, c.lastRow, c.shown), c.offset);
    }
    // Goes from position to column and back, so the two mappings cannot drift apart.
    for (int p = 0; p < 16; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(hex_cell_offset(0, hex_column_of(p), 0, 16), p);
        EXPECT_EQ(character_column(hex_column_of(p)), char_column_of(p));
    }
    EXPECT_EQ(char_column_of(0), 22);
    // Character columns have one gap, after the eighth: position 7 is column 29, column 30 is
    // empty and position 8 is 31.
    EXPECT_EQ(char_column_of(8), 31);
    EXPECT_EQ(char_column_of(15), 38);
}

} // namespace
