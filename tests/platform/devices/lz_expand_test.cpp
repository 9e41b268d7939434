/*
 * Exercises the LZ calls that expand files with an SZDD header, on good streams, plain files,
 * damaged streams and bad handles. Streams are built in memory, by hand with header() or through
 * pack(), and expand() takes them across the disk: write, open source and target, copy, close,
 * read back. The tests then compare both the answer of LZCopy and the bytes left in the target.
 * The last two call the open, copy and close functions directly and look at error codes instead.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/devices/lz_expand.h"
#include "platform/devices/szdd_pack.h"
#include "tests/support/temp_dir.h"

namespace {

// Builds the 14-byte header: 8 signature bytes, the method, one more character, then the length
// with its low byte first, so 16 becomes 10 00 00 00. The length sits at offset 10 and the data
// starts at 14, which the substr and replace calls below count on.
std::string header(DWORD length, char method = 'A') {
    std::string h("SZDD\x88\xF0\x27\x33", 8);
    h += method;
    h += 'T';
    for (int i = 0; i < 4; ++i)
        h += static_cast<char>((length >> (8 * i)) & 0xFF);
    return h;
}

std::string pack(const std::string& data, DWORD declared) {
    return szdd_pack(data, 'T', declared);
}

// Expands `packed` from a file into another with the three calls; the copy's result and the bytes written.
LONG expand(const TempDir& dir, const std::string& packed, std::string* result) {
    dir.write("IN.DA_", packed);
    OFSTRUCT of;
    INT src = LZOpenFileA((dir / "IN.DA_").c_str(), &of, OF_READ);
    // A failed open returns its code and leaves *result untouched, so a case that expects 0 bytes
    // needs a fresh, empty string from its caller.
    if (src < 0) return src;
    INT dst = LZOpenFileA((dir / "out.dat").c_str(), &of, OF_CREATE);
    EXPECT_GE(dst, 0);
    LONG n = LZCopy(src, dst);
    LZClose(src);
    LZClose(dst);
    *result = read_file(dir / "out.dat");
    return n;
}

} // namespace

// Flags are read from the lowest bit, 1 for a literal and 0 for a two-byte reference. F0 F6 is
// position FF0 with length 6 + 3 = 9, and 00 00 is position 0 with length 3, so 3 + 9 + 3 + 1 = 16
// bytes come out. The \x27 stands in a literal of its own because A, B and C are hex digits and
// would be read into the escape.
TEST(LzExpand, KnownStreamExpands) {
    // "ABC" as literals, a reference that overlaps its own output (9 bytes from where A was written), a
    // reference into the blanks the ring starts with, and a literal: flags 0b00100111.
    std::string stream = header(16) + std::string("\x27"
                                                  "ABC\xF0\xF6\x00\x00X",
                                                  9);
    TempDir dir;
    std::string out;
    EXPECT_EQ(expand(dir, stream, &out), 16);
    EXPECT_EQ(out, "ABCABCABCABC   X");
}

TEST(LzExpand, PackedDataComesBackByteForByte) {
    std::mt19937 rng(7);
    std::string random(40000, '\0');
    for (char& c : random)
        c = static_cast<char>(rng());
    std::string text;
    while (text.size() < 9000)
        text += "Ostrel install disk \xE9t\xE9 " + std::to_string(text.size() % 97) + "\r\n";
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {{"empty", ""}, {"text", text}, {"random bytes across read chunks", random}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string out;
        EXPECT_EQ(expand(dir, pack(c.data, static_cast<DWORD>(c.data.size())), &out),
                  static_cast<LONG>(c.data.size()));
        // Compared as a bool so that a mismatch does not print 40000 bytes.
        EXPECT_TRUE(out == c.data);
    }
}

TEST(LzExpand, PlainFilesAreCopiedThrough) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"text", "plain text\r\n"},
        {"start of the signature only", std::string("SZDD\x88\xF0", 6)},
        {"signature with another byte", std::string("SZDD\x88\xF0\x27\x34"
                                                    "A?\x01\0\0\0x",
                                                    15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string out;
        EXPECT_EQ(expand(dir, c.bytes, &out), static_cast<LONG>(c.bytes.size()));
        EXPECT_EQ(out, c.bytes);
    }
}

// Bytes expanded before the damage is met stay in the target. In the cut reference, flags 07 give
// three literals and then a reference with only its first byte, so the copy fails with 3 bytes
// written.
TEST(LzExpand, DamagedStreamsAreRefused) {
    std::string good = pack("hello hello hello, world", 24);
    struct Case {
        const char* what;
        std::string bytes;
        LONG result;
        size_t written; // bytes the target holds afterwards
    } cases[] = {
        {"header cut short", header(24).substr(0, 11), LZERROR_READ, 0},
        {"another method",
         header(3, 'B') + "\x07"
                          "abc",
         LZERROR_UNKNOWNALG, 0},
        {"data cut after a flag byte", good.substr(0, 15), LZERROR_READ, 0},
        {"data cut inside a reference",
         header(10) + "\x07"
                      "abc\xF0",
         LZERROR_READ, 3},
        {"length far beyond the data",
         header(0xFFFFFFFFu) + "\xFF"
                               "abcdefgh",
         LZERROR_READ, 8},
        {"no data at all", header(5), LZERROR_READ, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string out;
        EXPECT_EQ(expand(dir, c.bytes, &out), c.result);
        EXPECT_EQ(out.size(), c.written);
    }
}

TEST(LzExpand, ExpansionStopsAtTheLengthInTheHeader) {
    TempDir dir;
    std::string out;
    std::string stream = pack("abcdefghij", 10);
    // Overwrites only the length field, from 10 to 4; the packed data still holds all ten letters.
    stream.replace(10, 4, std::string("\x04\0\0\0", 4));
    EXPECT_EQ(expand(dir, stream, &out), 4);
    EXPECT_EQ(out, "abcd");
}

TEST(LzExpand, HandlesAreChecked) {
    TempDir dir;
    dir.write("a.txt", "abc");
    OFSTRUCT of;
    // A missing file: the system's error code in the record.
    EXPECT_EQ(LZOpenFileA((dir / "missing.tx_").c_str(), &of, OF_READ), LZERROR_BADINHANDLE);
    EXPECT_EQ(of.nErrCode, 2);
    EXPECT_EQ(LZOpenFileA((dir / "a.txt").c_str(), &of, 0x4000 /* OF_EXIST */), LZERROR_BADVALUE);

    INT src = LZOpenFileA((dir / "a.txt").c_str(), &of, OF_READ);
    ASSERT_GE(src, LZ_TABLE_BIAS);
    EXPECT_STREQ(of.szPathName, (dir / "a.txt").c_str());
    INT other = LZOpenFileA((dir / "a.txt").c_str(), &of, OF_READ);
    EXPECT_EQ(LZCopy(src, other), LZERROR_BADOUTHANDLE); // opened for reading only
    EXPECT_EQ(LZCopy(src, 12345), LZERROR_BADOUTHANDLE);
    INT dst = LZOpenFileA((dir / "b.txt").c_str(), &of, OF_CREATE);
    // Both arguments are wrong here, since src is open for reading only; the answer shows that the
    // source is checked first.
    EXPECT_EQ(LZCopy(dst, src), LZERROR_BADINHANDLE); // the target cannot be read
    // Valid handles run from LZ_TABLE_BIAS to LZ_TABLE_BIAS + MAX_LZFILES - 1, so this is the
    // first number past them.
    EXPECT_EQ(LZCopy(LZ_TABLE_BIAS + MAX_LZFILES, dst), LZERROR_BADINHANDLE);
    LZClose(src);
    EXPECT_EQ(LZCopy(src, dst), LZERROR_BADINHANDLE); // closed
    LZClose(other);
    LZClose(dst);
    LZClose(dst); // a second close is ignored

    // The table is full after MAX_LZFILES open files.
    std::vector<INT> open;
    for (int i = 0; i < MAX_LZFILES; ++i)
        open.push_back(LZOpenFileA((dir / "a.txt").c_str(), &of, OF_READ));
    EXPECT_EQ(LZOpenFileA((dir / "a.txt").c_str(), &of, OF_READ), LZERROR_GLOBALLOC);
    for (INT h : open)
        LZClose(h);
}

TEST(LzExpand, AnUnwritableTargetFailsToOpen) {
    TempDir dir;
    OFSTRUCT of;
    EXPECT_EQ(LZOpenFileA((dir / "no/such/folder/x.dat").c_str(), &of, OF_CREATE), LZERROR_BADINHANDLE);
    EXPECT_NE(of.nErrCode, 0);
}
