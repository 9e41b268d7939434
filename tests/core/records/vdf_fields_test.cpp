// The reader of typed record fields: tags and big-endian lengths by tag or all short, and the one rule for a
// record cut short (zero bytes after its end; a field that runs over is handed back once and ends the walk).
#include "core/records/vdf_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the cursor hands back, field by field, as "tag:length:held@start", then ! for a
// field that runs over and ^ for one whose header is cut.
std::string walk(const std::vector<BYTE>& record, VdfLengths lengths) {
    VdfFieldCursor fields(record.data(), DWORD(record.size()), lengths);
    VdfField f;
    std::string out;
    while (fields.Next(&f)) {
        if (!out.empty()) out += ' ';
        out += std::to_string(f.tag) + ':' + std::to_string(f.length) + ':' + std::to_string(f.held) + '@' +
               std::to_string(f.start);
        if (f.overrun) out += '!';
        if (f.headerCut) out += '^';
        // The bytes handed back lie inside the record.
        EXPECT_LE(f.bytes + f.held, record.data() + record.size());
        EXPECT_GE(f.bytes, record.data());
    }
    // Once at the end, the cursor stays there.
    EXPECT_FALSE(fields.Next(&f));
    return out;
}

} // namespace

TEST(VdfFields, RecordsWalkFieldByFieldWithOneRuleForARecordCutShort) {
    struct Case {
        const char* what;
        std::vector<BYTE> record;
        const char* byTag;
        const char* allShort;
    };
    const Case cases[] = {
        {"empty record", {}, "", ""},
        {"text, number, binary",
         {0, 0, 2, 'h', 'i', 1, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 4, 0, 0, 0, 1, 0xEE},
         "0:2:2@0 1:8:8@5 4:1:1@16",
         // Read all short, the binary field's length is its first two length bytes.
         "0:2:2@0 1:8:8@5 4:0:0@16 0:494:0@19!"},
        {"a text of 300 bytes takes both length bytes",
         [] {
             std::vector<BYTE> r = {0, 1, 44};
             r.resize(3 + 300, 'x');
             return r;
         }(),
         "0:300:300@0", "0:300:300@0"},
        {"a binary length beyond 16 bits", {4, 0, 1, 0, 0, 9}, "4:65536:1@0!", "4:1:1@0 0:2304:0@4!^"},
        {"bytes cut short", {0, 0, 5, 'a', 'b'}, "0:5:2@0!", "0:5:2@0!"},
        {"the walk ends after a field that runs over", {0, 0, 9, 'a', 0, 0, 0}, "0:9:4@0!", "0:9:4@0!"},
        // A header cut short reads the missing length bytes as zero.
        {"tag alone", {0, 0, 0, 0}, "0:0:0@0 0:0:0@3!^", "0:0:0@0 0:0:0@3!^"},
        {"one length byte",
         {1, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1},
         "1:8:8@0 0:256:0@11!^",
         "1:8:8@0 0:256:0@11!^"},
        {"binary header of four", {4, 0, 0, 1}, "4:256:0@0!^", "4:0:0@0 1:0:0@3!^"},
        {"the largest length", {4, 0xFF, 0xFF, 0xFF, 0xFF}, "4:4294967295:0@0!", "4:65535:2@0!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(c.record, VdfLengths::ByTag), c.byTag);
        EXPECT_EQ(walk(c.record, VdfLengths::Short), c.allShort);
    }
}

TEST(VdfFields, FieldsTellWhereTheirPartsLie) {
    const std::vector<BYTE> record = {0, 0, 1, 'a', 4, 0, 0, 0, 2, 0xAB, 0xCD};
    VdfFieldCursor fields(record.data(), DWORD(record.size()));
    VdfField f;
    ASSERT_TRUE(fields.Next(&f));
    EXPECT_EQ(f.lengthAt, 1u);
    EXPECT_EQ(f.lengthBytes, 2u);
    EXPECT_EQ(f.bytes, record.data() + 3);
    EXPECT_EQ(f.end(), 4u);
    EXPECT_EQ(fields.Position(), 4u);
    ASSERT_TRUE(fields.Next(&f));
    EXPECT_EQ(f.tag, VDF_TAG_BINARY);
    EXPECT_EQ(f.start, 4u);
    EXPECT_EQ(f.lengthAt, 5u);
    EXPECT_EQ(f.lengthBytes, 4u);
    EXPECT_EQ(f.bytes, record.data() + 9);
    EXPECT_EQ(f.end(), record.size());
    EXPECT_FALSE(fields.Next(&f));
    // No record at all reads as an empty one.
    VdfFieldCursor none(nullptr, 10);
    EXPECT_FALSE(none.Next(&f));
}
