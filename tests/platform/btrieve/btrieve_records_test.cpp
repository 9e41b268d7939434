// Records of keyed files: key order by type, the gets, changes and their statuses, buffers and positions.
#include <algorithm>

#include "tests/support/btrieve_helpers.h"

using namespace btrtest;

namespace {

// Gives the low n bytes of v, lowest first, with negative numbers in two's complement: le(-2, 4)
// is FE FF FF FF and le(256, 2) is 00 01. n may be at most 8, because a larger one would shift a
// 64-bit value by 64 bits or more.
std::string le(int64_t v, size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i));
    return s;
}

// A file whose records are just their key, created and opened.
struct OneKeyFile {
    // The folder is declared before the cursor and so outlives it; the destructor closes the file
    // before either of them goes.
    TempDir dir;
    Cursor c;
    explicit OneKeyFile(Seg seg, WORD record_length = 0, WORD file_flags = 0) {
        // A length of 0 makes the record exactly as long as the key, which suits a segment at
        // position 1. A test that needs bytes behind the key passes its own length.
        if (record_length == 0) record_length = seg.length;
        // A constructor cannot use the ASSERT macros, since they return from the function. A
        // failed create is therefore recorded and the open is still tried.
        EXPECT_EQ(create_file((dir / "K.BTR"), file_spec(record_length, 512, file_flags, {{seg}})), BTR_OK);
        EXPECT_EQ(c.open((dir / "K.BTR")), BTR_OK);
    }
    ~OneKeyFile() { c.close(); }
    // Every record in key order, got first to last.
    std::vector<std::string> forward() {
        std::vector<std::string> out;
        // Any status but OK ends the walk, an error just like the end of the file. The list is
        // then too short, and the caller's comparison shows it.
        for (SHORT st = c.get(BTR_OP_GET_FIRST); st == BTR_OK; st = c.get(BTR_OP_GET_NEXT))
            out.push_back(c.record());
        return out;
    }
    // The mirror of forward(): for the same file it must give the same records in reverse,
    // duplicates included.
    std::vector<std::string> backward() {
        std::vector<std::string> out;
        for (SHORT st = c.get(BTR_OP_GET_LAST); st == BTR_OK; st = c.get(BTR_OP_GET_PREVIOUS))
            out.push_back(c.record());
        return out;
    }
};

} // namespace

TEST(BtrieveRecords, KeysCollateByTheirType) {
    const WORD ext = BTR_KEY_EXTENDED_TYPE;
    // The values are chosen so that a wrong comparison changes the order. Stored low byte first,
    // 255 is FF 00 and 256 is 00 01, so comparing bytes would put 256 first. -1 is all FF and
    // would come last if it were taken as unsigned. Strings with zeros inside are built with an
    // explicit length, because a plain literal would end at the first zero.
    struct Case {
        const char* what;
        Seg seg;
        std::vector<std::string> in_order; // records, each exactly the key
    } cases[] = {
        {"string: unsigned bytes",
         {1, 4},
         {std::string("AB\0\0", 4), "AB  ", "ABC ", "ab  ", std::string("\x80\x00\x00\x00", 4)}},
        {"zstring: up to the zero",
         {1, 5, ext, BTR_TYPE_ZSTRING},
         {std::string("\0ZZZZ", 5), std::string("A\0\xFF\xFF\xFF", 5), std::string("AB\0\0\0", 5),
          std::string("ABC\0Q", 5), std::string("B\0\0\0\0", 5)}},
        {"integer 2 bytes",
         {1, 2, ext, BTR_TYPE_INTEGER},
         {le(-32768, 2), le(-300, 2), le(-1, 2), le(0, 2), le(1, 2), le(256, 2), le(32767, 2)}},
        {"integer 4 bytes",
         {1, 4, ext, BTR_TYPE_INTEGER},
         {le(INT32_MIN, 4), le(-65536, 4), le(-1, 4), le(0, 4), le(255, 4), le(65536, 4), le(INT32_MAX, 4)}},
        {"integer 8 bytes",
         {1, 8, ext, BTR_TYPE_INTEGER},
         {le(INT64_MIN, 8), le(-1, 8), le(0, 8), le(INT64_MAX, 8)}},
        {"unsigned 2 bytes",
         {1, 2, ext, BTR_TYPE_UNSIGNED_BINARY},
         {le(0, 2), le(255, 2), le(256, 2), le(65535, 2)}},
        {"old binary flag",
         {1, 4, BTR_KEY_BINARY},
         {le(1, 4), le(0x100, 4), le(0x10000, 4), le(0xFFFFFFFF, 4)}},
        {"descending string", {1, 2, BTR_KEY_DESCENDING}, {"ZZ", "BA", "B ", "AA"}},
        {"descending integer",
         {1, 2, ext | BTR_KEY_DESCENDING, BTR_TYPE_INTEGER},
         {le(5, 2), le(0, 2), le(-5, 2)}},
    };
    for (const Case& k : cases) {
        // The key type is fixed when a file is created, so each case gets a file of its own.
        OneKeyFile f(k.seg);
        std::vector<std::string> shuffled = k.in_order;
        // Reversing and then rotating by half gives an insert order that is neither the key order
        // nor its reverse: ZZ, BA, "B ", AA goes in as BA, ZZ, AA, "B ". A file that merely
        // returned records as inserted would fail.
        std::reverse(shuffled.begin(), shuffled.end());
        std::rotate(shuffled.begin(), shuffled.begin() + shuffled.size() / 2, shuffled.end());
        for (const std::string& r : shuffled)
            ASSERT_EQ(f.c.write(BTR_OP_INSERT, r), BTR_OK) << k.what;
        std::vector<std::string> want = k.in_order;
        EXPECT_EQ(f.forward(), want) << k.what;
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(f.backward(), want) << k.what;
    }
}

TEST(BtrieveRecords, ZstringKeysIgnoreWhatFollowsTheZero) {
    OneKeyFile f({1, 5, BTR_KEY_EXTENDED_TYPE, BTR_TYPE_ZSTRING});
    // The key is just AB, since the bytes behind the zero do not count, but they are still kept as
    // part of the record. That is why the second insert is a duplicate and why the get below
    // returns the FF bytes of the first.
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, std::string("AB\0\xFF\xFF", 5)), BTR_OK);
    EXPECT_EQ(f.c.write(BTR_OP_INSERT, std::string("AB\0\0Q", 5)), BTR_DUPLICATE_KEY);
    ASSERT_EQ(f.c.get(BTR_OP_GET_EQUAL, std::string("AB\0\x01\x02", 5)), BTR_OK);
    EXPECT_EQ(f.c.record(), std::string("AB\0\xFF\xFF", 5));
}

TEST(BtrieveRecords, CaseInsensitiveKeysFindEitherCase) {
    OneKeyFile f({1, 6, BTR_KEY_CASE_INSENSITIVE});
    // The key folds case for comparing but not for storing: MILLER collides with this record,
    // while the record itself keeps its spelling.
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, "Miller"), BTR_OK);
    EXPECT_EQ(f.c.write(BTR_OP_INSERT, "MILLER"), BTR_DUPLICATE_KEY);
    ASSERT_EQ(f.c.get(BTR_OP_GET_EQUAL, "mILLEr"), BTR_OK);
    EXPECT_EQ(f.c.record(), "Miller");
    // The key buffer held the search value "mILLEr" before the get, so this shows that the get
    // overwrote it.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f.c.key), 6), "Miller") << "the key as stored comes back";
}

TEST(BtrieveRecords, GetsByKeyWithDuplicates) {
    // Record: 2-byte key, 1-byte tag telling the duplicates apart.
    OneKeyFile f({1, 2, BTR_KEY_DUPLICATES}, 3);
    // In key order these are BB1, BB2, BB3, DD1, DD2, FF1. Duplicates follow one another in the
    // order they were inserted, and the rows below rely on that.
    for (const char* r : {"BB1", "DD1", "BB2", "FF1", "BB3", "DD2"})
        ASSERT_EQ(f.c.write(BTR_OP_INSERT, r), BTR_OK);
    // Keys that are present and keys that fall in the gaps are both tried. Going up, a get lands
    // on the first duplicate of the key it finds; going down, on the last. A search that runs off
    // either end gives end of file, whereas a missing equal key gives key not found.
    struct Case {
        WORD op;
        const char* key;
        SHORT status;
        const char* record;
    } cases[] = {
        {BTR_OP_GET_EQUAL, "BB", BTR_OK, "BB1"}, // first of its duplicates
        {BTR_OP_GET_EQUAL, "CC", BTR_KEY_NOT_FOUND, nullptr},
        {BTR_OP_GET_GREATER, "BB", BTR_OK, "DD1"},
        {BTR_OP_GET_GREATER, "CC", BTR_OK, "DD1"},
        {BTR_OP_GET_GREATER, "FF", BTR_END_OF_FILE, nullptr},
        {BTR_OP_GET_GREATER_OR_EQUAL, "DD", BTR_OK, "DD1"},
        {BTR_OP_GET_GREATER_OR_EQUAL, "EE", BTR_OK, "FF1"},
        {BTR_OP_GET_GREATER_OR_EQUAL, "GG", BTR_END_OF_FILE, nullptr},
        {BTR_OP_GET_LESS, "DD", BTR_OK, "BB3"}, // last of its duplicates
        {BTR_OP_GET_LESS, "BB", BTR_END_OF_FILE, nullptr},
        {BTR_OP_GET_LESS_OR_EQUAL, "DD", BTR_OK, "DD2"},
        {BTR_OP_GET_LESS_OR_EQUAL, "CC", BTR_OK, "BB3"},
        {BTR_OP_GET_LESS_OR_EQUAL, "AA", BTR_END_OF_FILE, nullptr},
        {BTR_OP_GET_FIRST, "", BTR_OK, "BB1"},
        {BTR_OP_GET_LAST, "", BTR_OK, "FF1"},
    };
    for (const Case& k : cases) {
        SHORT st = f.c.get(k.op, k.key);
        EXPECT_EQ(st, k.status) << k.op << " " << k.key;
        if (st == BTR_OK && k.record) {
            EXPECT_EQ(f.c.record(), k.record) << k.op << " " << k.key;
            // The key buffer receives the key of the record found, not the one searched for: a get
            // greater than CC leaves DD in it.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(f.c.key), 2), std::string(k.record, 2));
        }
    }
    // Next and previous walk from where a get left the cursor.
    ASSERT_EQ(f.c.get(BTR_OP_GET_LESS, "DD"), BTR_OK);
    // The get before this stopped at BB3, the last BB, so the next step crosses to another key
    // value, and the step back returns over the same border.
    ASSERT_EQ(f.c.get(BTR_OP_GET_NEXT), BTR_OK);
    EXPECT_EQ(f.c.record(), "DD1");
    ASSERT_EQ(f.c.get(BTR_OP_GET_PREVIOUS), BTR_OK);
    EXPECT_EQ(f.c.record(), "BB3");
    ASSERT_EQ(f.c.get(BTR_OP_GET_FIRST), BTR_OK);
    // Walking off the front gives the same status as walking off the end.
    EXPECT_EQ(f.c.get(BTR_OP_GET_PREVIOUS), BTR_END_OF_FILE);
    ASSERT_EQ(f.c.get(BTR_OP_GET_LAST), BTR_OK);
    EXPECT_EQ(f.c.get(BTR_OP_GET_NEXT), BTR_END_OF_FILE);
}

TEST(BtrieveRecords, SegmentedKeysAndKeyNumbers) {
    TempDir dir;
    std::string path = (dir / "S.BTR");
    // Record: 4-byte integer at 1, 6-byte text at 5. Key 0: text then number; key 1: number, unique.
    ASSERT_EQ(
        create_file(path, file_spec(10, 512, 0,
                                    {{{5, 6, BTR_KEY_DUPLICATES},
                                      {1, 4, BTR_KEY_DUPLICATES | BTR_KEY_EXTENDED_TYPE, BTR_TYPE_INTEGER}},
                                     {{1, 4, BTR_KEY_EXTENDED_TYPE, BTR_TYPE_INTEGER}}})),
        BTR_OK);
    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    // Key 1 sorts the numbers with their sign, so -2 comes before 3. Stored as FE FF FF FF, it
    // would come last if it were taken as unsigned.
    ASSERT_EQ(c.write(BTR_OP_INSERT, le(-2, 4) + "SMITH "), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, le(10, 4) + "JONES "), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, le(3, 4) + "SMITH ", 1), BTR_OK);
    EXPECT_EQ(le(3, 4), std::string(reinterpret_cast<char*>(c.key), 4))
        << "insert gives the key of its key number";
    // The text OTHER is new to key 0, but 10 is already taken in key 1, and one unique key that
    // collides is enough to refuse the record.
    EXPECT_EQ(c.write(BTR_OP_INSERT, le(10, 4) + "OTHER "), BTR_DUPLICATE_KEY);

    // The search value joins the segments in the order of the key, text and then number, although
    // the record holds the number first.
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "SMITH " + le(3, 4)), BTR_OK);
    EXPECT_EQ(c.record(), le(3, 4) + "SMITH ");
    ASSERT_EQ(c.get(BTR_OP_GET_PREVIOUS), BTR_OK);
    EXPECT_EQ(c.record(), le(-2, 4) + "SMITH ");
    // The place of the cursor belongs to the key number of the last get, here 0. Going on by key 1
    // is refused until a get such as the first one below sets a place in that index.
    EXPECT_EQ(c.get(BTR_OP_GET_NEXT, 1), BTR_DIFFERENT_KEY_NUMBER);
    ASSERT_EQ(c.get(BTR_OP_GET_FIRST, 1), BTR_OK);
    EXPECT_EQ(c.record(), le(-2, 4) + "SMITH ");
    ASSERT_EQ(c.get(BTR_OP_GET_NEXT, 1), BTR_OK);
    EXPECT_EQ(c.record(), le(3, 4) + "SMITH ");
    // The file has keys 0 and 1, so 2 is the first number past the end.
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST, 2), BTR_INVALID_KEY_NUMBER);
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST, -3), BTR_INVALID_KEY_NUMBER);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveRecords, UpdateAndDelete) {
    TempDir dir;
    std::string path = (dir / "U.BTR");
    // Key 0 (bytes 1-3) unique and fixed; key 1 (bytes 4-6) unique and modifiable.
    ASSERT_EQ(create_file(path, file_spec(6, 512, 0, {{{1, 3}}, {{4, 3, BTR_KEY_MODIFIABLE}}})), BTR_OK);
    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    // Update and delete work on the current record, and a cursor that was just opened has none.
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "AAAxxx"), BTR_INVALID_POSITIONING);
    EXPECT_EQ(c.plain(BTR_OP_DELETE), BTR_INVALID_POSITIONING);
    for (const char* r : {"AAA111", "BBB222", "CCC333"})
        ASSERT_EQ(c.write(BTR_OP_INSERT, r), BTR_OK);

    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "BBB"), BTR_OK);
    // The first update changes key 0, which was created without the modifiable flag. The next one
    // changes only key 1, which may change, but 333 already belongs to CCC333.
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "BBX222"), BTR_KEY_NOT_MODIFIABLE);
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "BBB333"), BTR_DUPLICATE_KEY);
    // 000 sorts before 111, so the record must now come first by key 1 if its index entry was
    // moved along with the change.
    ASSERT_EQ(c.write(BTR_OP_UPDATE, "BBB000"), BTR_OK);
    ASSERT_EQ(c.get(BTR_OP_GET_FIRST, 1), BTR_OK);
    EXPECT_EQ(c.record(), "BBB000") << "the changed key moved in its index";

    // After a delete, next and previous go on from where the record stood.
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "BBB"), BTR_OK);
    // A delete takes away the current record but keeps the place in the index. A second delete and
    // a position call therefore fail, while get next still finds CCC333.
    ASSERT_EQ(c.plain(BTR_OP_DELETE), BTR_OK);
    EXPECT_EQ(c.plain(BTR_OP_DELETE), BTR_INVALID_POSITIONING);
    DWORD pos = 0;
    EXPECT_EQ(c.position(&pos), BTR_INVALID_POSITIONING);
    ASSERT_EQ(c.get(BTR_OP_GET_NEXT), BTR_OK);
    EXPECT_EQ(c.record(), "CCC333");
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "BBB"), BTR_KEY_NOT_FOUND);

    // A record changed by another cursor since it was read is not overwritten.
    Cursor other;
    ASSERT_EQ(other.open(path), BTR_OK);
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "AAA"), BTR_OK);
    ASSERT_EQ(other.get(BTR_OP_GET_EQUAL, "AAA"), BTR_OK);
    // The first cursor still holds AAA111 as it read it. From here on its update and its delete
    // are both refused.
    ASSERT_EQ(other.write(BTR_OP_UPDATE, "AAA444"), BTR_OK);
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "AAA555"), BTR_CONFLICT);
    EXPECT_EQ(c.plain(BTR_OP_DELETE), BTR_CONFLICT);
    // Reading the record again clears the conflict, so the same update then goes through.
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "AAA"), BTR_OK);
    EXPECT_EQ(c.record(), "AAA444");
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "AAA555"), BTR_OK);
    EXPECT_EQ(other.close(), BTR_OK);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveRecords, NullKeysStayOutOfTheirIndex) {
    TempDir dir;
    std::string path = (dir / "N.BTR");
    // Key 1 has a blank as its null value. Records whose two key bytes are both blank, here 01 and
    // 03, are stored but left out of that index.
    ASSERT_EQ(create_file(path, file_spec(4, 512, 0,
                                          {{{1, 2}}, {{3, 2, BTR_KEY_NULL | BTR_KEY_DUPLICATES, 0, ' '}}})),
              BTR_OK);
    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    for (const char* r : {"01  ", "02XY", "03  ", "04AB"})
        ASSERT_EQ(c.write(BTR_OP_INSERT, r), BTR_OK);
    std::vector<std::string> by_second;
    // Walking by key 1 meets two of the four records, with AB before XY although 02XY was inserted
    // first.
    for (SHORT st = c.get(BTR_OP_GET_FIRST, 1); st == BTR_OK; st = c.get(BTR_OP_GET_NEXT, 1))
        by_second.push_back(c.record());
    EXPECT_EQ(by_second, (std::vector<std::string>{"04AB", "02XY"}));
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveRecords, BuffersAreHonoured) {
    // Variable-length records with a 4-byte fixed part holding the key.
    OneKeyFile f({1, 4}, 4, BTR_FILE_VARIABLE_LENGTH);
    // 4 + 100000 + 3 bytes make 100007, more than a 16-bit length can express. The calls below go
    // straight to BTRCALL with buffers of their own for this record.
    std::string big = "BIG " + std::string(100000, 'v') + "end";
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, "ABCD"), BTR_OK);
    EXPECT_EQ(f.c.write(BTR_OP_INSERT, "ABC"), BTR_DATA_BUFFER_TOO_SHORT) << "shorter than the fixed part";
    {
        // A record longer than 64 KiB is kept and given back whole.
        std::vector<BYTE> data(big.begin(), big.end());
        DWORD len = static_cast<DWORD>(data.size());
        BYTE key[4];
        ASSERT_EQ(BTRCALL(BTR_OP_INSERT, f.c.block, data.data(), &len, key, 4, 0), BTR_OK);
        std::vector<BYTE> back(200000, 0);
        // The length goes in as the size of the buffer and comes back as the size of the record:
        // 200000 in, 100007 out.
        len = static_cast<DWORD>(back.size());
        memcpy(key, "BIG ", 4);
        ASSERT_EQ(BTRCALL(BTR_OP_GET_EQUAL, f.c.block, back.data(), &len, key, 4, 0), BTR_OK);
        ASSERT_EQ(len, big.size());
        EXPECT_EQ(std::string(back.begin(), back.begin() + len), big);
    }
    // A short buffer gets what fits of a variable-length record, and status 22.
    EXPECT_EQ(f.c.get(BTR_OP_GET_EQUAL, "BIG ", 0, 10), BTR_DATA_BUFFER_TOO_SHORT);
    EXPECT_EQ(f.c.record(), big.substr(0, 10));
    // Three bytes are less than the 4-byte fixed part, and in that case no data is returned at
    // all.
    EXPECT_EQ(f.c.get(BTR_OP_GET_EQUAL, "BIG ", 0, 3), BTR_DATA_BUFFER_TOO_SHORT);
    EXPECT_EQ(f.c.length, 0u) << "not even the fixed part fits";

    // A key buffer shorter than the key.
    BYTE small_key[3] = {'A', 'B', 'C'};
    DWORD len = sizeof f.c.data;
    EXPECT_EQ(BTRCALL(BTR_OP_GET_FIRST, f.c.block, f.c.data, &len, small_key, 3, 0),
              BTR_KEY_BUFFER_TOO_SHORT);
    // The length is enforced whether the key buffer is used for the result alone, as in the get
    // first above, or also holds the search value, as here.
    EXPECT_EQ(BTRCALL(BTR_OP_GET_EQUAL, f.c.block, f.c.data, &len, small_key, 3, 0),
              BTR_KEY_BUFFER_TOO_SHORT);
    // A null key buffer counts as too short even when the length passed with it claims 255 bytes.
    EXPECT_EQ(BTRCALL(BTR_OP_GET_FIRST, f.c.block, f.c.data, &len, nullptr, 255, 0),
              BTR_KEY_BUFFER_TOO_SHORT);

    // Fixed-length records take exactly their length.
    OneKeyFile fixed({1, 2}, 6);
    // Without the variable-length flag, 5 and 7 bytes are refused with the same status for a
    // record of 6, although the second is too long rather than too short.
    EXPECT_EQ(fixed.c.write(BTR_OP_INSERT, "AB123"), BTR_DATA_BUFFER_TOO_SHORT);
    EXPECT_EQ(fixed.c.write(BTR_OP_INSERT, "AB12345"), BTR_DATA_BUFFER_TOO_SHORT);
    EXPECT_EQ(fixed.c.write(BTR_OP_INSERT, "AB1234"), BTR_OK);
}

TEST(BtrieveRecords, PositionsReachRecordsDirectly) {
    OneKeyFile f({1, 3}, 5);
    DWORD pos_b = 0;
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, "AAA-1"), BTR_OK);
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, "BBB-2"), BTR_OK);
    // The insert made BBB-2 the current record, so its position can be asked for without a get.
    ASSERT_EQ(f.c.position(&pos_b), BTR_OK);
    ASSERT_EQ(f.c.write(BTR_OP_INSERT, "CCC-3"), BTR_OK);
    // The cursor is moved to AAA-1 first, so that reaching BBB-2 below can only be the work of the
    // direct get.
    ASSERT_EQ(f.c.get(BTR_OP_GET_FIRST), BTR_OK);

    // A direct get takes the position from the first four data bytes, lowest byte first, and then
    // puts the record into the same buffer. The position has to be written again before each such
    // call.
    f.c.data[0] = static_cast<BYTE>(pos_b);
    f.c.data[1] = static_cast<BYTE>(pos_b >> 8);
    f.c.data[2] = static_cast<BYTE>(pos_b >> 16);
    f.c.data[3] = static_cast<BYTE>(pos_b >> 24);
    // The length is both input and output. The get before this left the record's own length in it,
    // so the full buffer size must be set again.
    f.c.length = sizeof f.c.data;
    ASSERT_EQ(BTRCALL(BTR_OP_GET_DIRECT, f.c.block, f.c.data, &f.c.length, f.c.key, 255, 0), BTR_OK);
    EXPECT_EQ(f.c.record(), "BBB-2");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(f.c.key), 3), "BBB");
    ASSERT_EQ(f.c.get(BTR_OP_GET_NEXT), BTR_OK) << "a direct get sets the place in the index";
    EXPECT_EQ(f.c.record(), "CCC-3");

    ASSERT_EQ(f.c.get(BTR_OP_GET_EQUAL, "BBB"), BTR_OK);
    ASSERT_EQ(f.c.plain(BTR_OP_DELETE), BTR_OK);
    // The position of the deleted record must be refused just like 0 and a number far past the
    // three records, even though it was valid a moment ago.
    for (DWORD bad : {pos_b, DWORD(0), DWORD(999999)}) {
        for (int i = 0; i < 4; ++i)
            f.c.data[i] = static_cast<BYTE>(bad >> (8 * i));
        f.c.length = sizeof f.c.data;
        EXPECT_EQ(BTRCALL(BTR_OP_GET_DIRECT, f.c.block, f.c.data, &f.c.length, f.c.key, 255, 0),
                  BTR_INVALID_RECORD_ADDRESS)
            << bad;
    }
}

TEST(BtrieveRecords, OperationNumbersOutsideTheSet) {
    OneKeyFile f({1, 3});
    // The file is open and the key number is valid, so the status can come from the operation
    // number alone.
    for (WORD op : {WORD(16), WORD(19), WORD(24), WORD(33), WORD(55), WORD(505), WORD(99)})
        EXPECT_EQ(f.c.get(op), BTR_INVALID_OPERATION) << op;
}
