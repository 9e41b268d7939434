// Keyed files as files: create, open, stat, clear by re-creating from stat, refusals and damaged files.
#include <fcntl.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/base/paths.h"
#include "tests/support/btrieve_helpers.h"

using namespace btrtest;

namespace {

// Record: 4-byte customer number (integer), 20-byte name (string), 8-byte town (zstring), free text after.
std::vector<BYTE> customer_spec() {
    // Key positions count from 1, so the name at 5 and the town at 25 are offsets 4 and 24 in
    // customer(). Key 1 is the town followed by the name. Both of its segments carry the
    // duplicates flag because create refuses segments that disagree on it.
    return file_spec(
        32, 1024, BTR_FILE_VARIABLE_LENGTH,
        {{{1, 4, BTR_KEY_EXTENDED_TYPE, BTR_TYPE_INTEGER}},
         {{25, 8, BTR_KEY_EXTENDED_TYPE | BTR_KEY_DUPLICATES | BTR_KEY_MODIFIABLE, BTR_TYPE_ZSTRING},
          {5, 20, BTR_KEY_DUPLICATES | BTR_KEY_MODIFIABLE}}});
}

std::string customer(int32_t number, const std::string& name, const std::string& town,
                     const std::string& note) {
    // The 32 bytes are the fixed part, and the note after them is the variable part. Name and town
    // are laid over the zeros without padding, so a name may have at most 20 bytes and a town at
    // most 8. A longer name would run into the town, and a longer town would lengthen the fixed
    // part.
    std::string r(32, '\0');
    // The number is stored low byte first whatever the machine's own order: 7 becomes 07 00 00 00.
    for (int i = 0; i < 4; ++i)
        r[i] = static_cast<char>(static_cast<uint32_t>(number) >> (8 * i));
    r.replace(4, name.size(), name);
    r.replace(24, town.size(), town);
    return r + note;
}

} // namespace

TEST(BtrieveFiles, StatGivesTheSpecificationAndCounts) {
    TempDir dir;
    std::string path = (dir / "CUSTOMER.BTR");
    std::vector<BYTE> spec = customer_spec();
    ASSERT_EQ(create_file(path, spec), BTR_OK);
    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, customer(7, "MILLER", "LEEDS", "x")), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, customer(8, "ADAMS", "LEEDS", "")), BTR_OK);
    ASSERT_EQ(c.write(BTR_OP_INSERT, customer(9, "ADAMS", "YORK", "yy")), BTR_OK);

    ASSERT_EQ(c.plain(BTR_OP_STAT, -1), BTR_OK);
    // Stat returns a 16-byte header and 16 bytes for each key segment, not for each key. The two
    // keys have three segments between them, which makes 64 bytes.
    ASSERT_EQ(c.length, 16u + 3 * 16);
    EXPECT_EQ(read_le16(c.data), 32);       // record length
    EXPECT_EQ(read_le16(c.data + 2), 1024); // page size
    EXPECT_EQ(c.data[4], 2);                // keys
    EXPECT_EQ(read_le32(c.data + 6), 3u);   // records
    EXPECT_EQ(read_le16(c.data + 10), BTR_FILE_VARIABLE_LENGTH);
    // Key specifications as created, with the number of distinct values of each key.
    for (size_t s = 0; s < 3; ++s) {
        // Segment s starts at 16 + 16 * s, so the last one is at 48. Position, length, flags and
        // type must match the specification. Bytes 6 to 9 are left out of the comparison because
        // stat puts the count of distinct values there.
        const BYTE* got = c.data + 16 + 16 * s;
        const BYTE* want = spec.data() + 16 + 16 * s;
        EXPECT_EQ(read_le16(got), read_le16(want)) << s;
        EXPECT_EQ(read_le16(got + 2), read_le16(want + 2)) << s;
        EXPECT_EQ(read_le16(got + 4), read_le16(want + 4)) << s;
        EXPECT_EQ(got[10], want[10]) << s;
    }
    EXPECT_EQ(read_le32(c.data + 16 + 6), 3u);      // three numbers
    // The count for a whole key stands in its first segment, which for key 1 is at offset 32, so
    // it is read at 38. LEEDS and ADAMS each occur twice, yet the three pairs differ, so the count
    // is 3.
    EXPECT_EQ(read_le32(c.data + 16 + 16 + 6), 3u); // LEEDS+MILLER, LEEDS+ADAMS, YORK+ADAMS
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveFiles, ClearingRecreatesTheFileFromItsStat) {
    TempDir dir;
    std::string path = (dir / "CUSTOMER.BTR");
    ASSERT_EQ(create_file(path, customer_spec()), BTR_OK);
    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(c.write(BTR_OP_INSERT, customer(i, "N", "T", "")), BTR_OK);
    ASSERT_EQ(c.plain(BTR_OP_STAT, -1), BTR_OK);
    // The copy is needed because the cursor's data buffer is used again by the stat after the
    // re-creation.
    std::vector<BYTE> stat(c.data, c.data + c.length);
    ASSERT_EQ(c.close(), BTR_OK);

    // The stat data goes back in a buffer as long as a whole record buffer, with the create's bias for
    // waiting.
    std::vector<BYTE> buffer(stat);
    // The bytes after the 64 of the stat are filled with 0xEE. Create has to stop after the
    // segments that belong to the keys in the header and ignore this tail, or the later comparison
    // with the old stat would fail.
    buffer.resize(2000, 0xEE);
    DWORD len = static_cast<DWORD>(buffer.size());
    // The name needs its own zero at the end, because the key length passed below is 255 and not
    // the length of the name.
    std::string key = path + '\0';
    BYTE block[BTR_POSITION_BLOCK_SIZE] = {};
    ASSERT_EQ(BTRCALL(BTR_OP_CREATE + BTR_MULTIPLE_WAIT_LOCK, block, buffer.data(), &len, key.data(), 255, 0),
              BTR_OK);

    ASSERT_EQ(c.open(path), BTR_OK);
    ASSERT_EQ(c.plain(BTR_OP_STAT, -1), BTR_OK);
    EXPECT_EQ(read_le32(c.data + 6), 0u);
    // A cleared file differs from the old one in its counts alone. Zeroing the record count at 6
    // to 9 and the distinct count of each segment turns the old stat into the expected one, so all
    // the remaining bytes can be compared at once.
    stat[6] = stat[7] = stat[8] = stat[9] = 0;
    for (size_t s = 0; s < 3; ++s)
        memset(stat.data() + 16 + 16 * s + 6, 0, 4);
    EXPECT_EQ(std::vector<BYTE>(c.data, c.data + c.length), stat);
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST), BTR_END_OF_FILE);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveFiles, CreateRefusesFaultySpecifications) {
    TempDir dir;
    const WORD ext = BTR_KEY_EXTENDED_TYPE;
    // Each row breaks one rule and expects the status for it. For example, a 4-byte key at
    // position 18 would cover bytes 18 to 21 of a 20-byte record. Segments of 200 and 100 bytes
    // are each within 255, but their key of 300 is not.
    struct Case {
        const char* what;
        std::vector<BYTE> spec;
        // Just the last row sets this. Its key has two segments and needs 16 + 2 * 16 = 48 bytes,
        // but 24 end in the middle of the first segment.
        DWORD data_length;
        SHORT status;
    } cases[] = {
        {"page size not a multiple of 512", file_spec(20, 1000, 0, {{{1, 4}}}), 0, BTR_PAGE_SIZE_ERROR},
        {"no keys", file_spec(20, 512, 0, {}), 0, BTR_NUMBER_OF_KEYS},
        {"record length 0", file_spec(0, 512, 0, {{{1, 4}}}), 0, BTR_INVALID_RECORD_LENGTH},
        {"key past the record", file_spec(20, 512, 0, {{{18, 4}}}), 0, BTR_INVALID_KEY_POSITION},
        {"key at position 0", file_spec(20, 512, 0, {{{0, 4}}}), 0, BTR_INVALID_KEY_POSITION},
        {"key of length 0", file_spec(20, 512, 0, {{{1, 0}}}), 0, BTR_INVALID_KEY_LENGTH},
        {"integer of 3 bytes", file_spec(20, 512, 0, {{{1, 3, ext, BTR_TYPE_INTEGER}}}), 0,
         BTR_INVALID_KEY_LENGTH},
        {"key longer than 255", file_spec(400, 4096, 0, {{{1, 200}, {201, 100}}}), 0, BTR_INVALID_KEY_LENGTH},
        {"float key", file_spec(20, 512, 0, {{{1, 4, ext, 2}}}), 0, BTR_INVALID_KEY_TYPE},
        {"alternate collation", file_spec(20, 512, 0, {{{1, 4, BTR_KEY_ALTERNATE_COLLATION}}}), 0,
         BTR_INVALID_KEY_FLAGS},
        {"case-insensitive integer", file_spec(20, 512, 0, {{{1, 4, ext | BTR_KEY_CASE_INSENSITIVE, 1}}}), 0,
         BTR_INVALID_KEY_FLAGS},
        {"segments disagree on duplicates", file_spec(20, 512, 0, {{{1, 4, BTR_KEY_DUPLICATES}, {5, 4}}}), 0,
         BTR_INVALID_KEY_FLAGS},
        {"specification cut short", file_spec(20, 512, 0, {{{1, 4}, {5, 4}}}), 24, BTR_DATA_BUFFER_TOO_SHORT},
    };
    for (const Case& c : cases) {
        std::string path = (dir / "BAD.BTR");
        EXPECT_EQ(create_file(path, c.spec, 0, c.data_length), c.status) << c.what;
        // A refused create must leave nothing on the disk, and the rows share one path, so a
        // leftover would disturb the next row as well.
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
}

TEST(BtrieveFiles, NamesAndExistingFiles) {
    TempDir dir;
    std::string path = (dir / "A.BTR");
    std::vector<BYTE> spec = file_spec(10, 512, 0, {{{1, 10}}});
    ASSERT_EQ(create_file(path, spec), BTR_OK);
    EXPECT_EQ(create_file(path, spec, BTR_CREATE_NO_REPLACE), BTR_FILE_EXISTS);
    // Create does not make missing folders on the way to the file.
    EXPECT_EQ(create_file((dir / "NO/SUCH/DIR.BTR"), spec), BTR_CREATE_IO_ERROR);
    EXPECT_EQ(create_file("", spec), BTR_INVALID_FILE_NAME);

    Cursor c;
    EXPECT_EQ(c.open((dir / "MISSING.BTR")), BTR_FILE_NOT_FOUND);
    EXPECT_EQ(c.open(""), BTR_INVALID_FILE_NAME);
    // A name padded with blanks is the name without them; open modes other than the negative ones open
    // normally.
    EXPECT_EQ(c.open(path + "   ", 13), BTR_OK);
    EXPECT_EQ(c.close(), BTR_OK);
    // Windows-style names: drive letter, backslashes, any case.
    std::string root = path.substr(0, path.rfind('/'));
    // Drive Q stands for the test's folder until the mapping is removed below. Opening finds A.BTR
    // through "a.btr", while creating keeps the spelling it was given, as the check for Made.Btr
    // shows.
    set_drive_root('Q', root.c_str());
    EXPECT_EQ(c.open("Q:\\a.btr"), BTR_OK);
    EXPECT_EQ(c.close(), BTR_OK);
    EXPECT_EQ(create_file("q:\\Made.Btr", spec), BTR_OK);
    EXPECT_TRUE(std::filesystem::exists(root + "/Made.Btr"));
    set_drive_root('Q', nullptr);
    // A file open in this process is not replaced under its cursors.
    ASSERT_EQ(c.open(path), BTR_OK);
    EXPECT_EQ(create_file(path, spec), BTR_FILE_LOCKED);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveFiles, PositionBlocksThatAreNotOpenGiveStatus3) {
    TempDir dir;
    std::string path = (dir / "A.BTR");
    ASSERT_EQ(create_file(path, file_spec(10, 512, 0, {{{1, 10}}})), BTR_OK);
    Cursor never;
    EXPECT_EQ(never.get(BTR_OP_GET_FIRST), BTR_FILE_NOT_OPEN);
    Cursor garbage;
    // A block filled with arbitrary bytes has to be recognised as not open, for a get as well as
    // for a close.
    memset(garbage.block, 0xA5, sizeof garbage.block);
    EXPECT_EQ(garbage.get(BTR_OP_GET_FIRST), BTR_FILE_NOT_OPEN);
    EXPECT_EQ(garbage.close(), BTR_FILE_NOT_OPEN);

    Cursor c;
    ASSERT_EQ(c.open(path), BTR_OK);
    // The copy keeps the bytes the block had while the file was open. It is refused after the
    // close all the same, so whether a block is open cannot be decided from its bytes alone.
    Cursor copy = c;
    ASSERT_EQ(c.close(), BTR_OK);
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST), BTR_FILE_NOT_OPEN);
    EXPECT_EQ(copy.get(BTR_OP_GET_FIRST), BTR_FILE_NOT_OPEN);

    // Reset closes every file of the process.
    Cursor a, b;
    ASSERT_EQ(a.open(path), BTR_OK);
    ASSERT_EQ(b.open(path), BTR_OK);
    // The reset is given the block of one cursor but has to close the other one too.
    ASSERT_EQ(a.plain(BTR_OP_RESET), BTR_OK);
    EXPECT_EQ(a.get(BTR_OP_GET_FIRST), BTR_FILE_NOT_OPEN);
    EXPECT_EQ(b.plain(BTR_OP_STAT), BTR_FILE_NOT_OPEN);
    EXPECT_EQ(a.open(path, BTR_MODE_EXCLUSIVE), BTR_OK) << "nothing of the reset files stays open";
    EXPECT_EQ(a.close(), BTR_OK);
}

TEST(BtrieveFiles, ForeignAndDamagedFilesGiveStatuses) {
    TempDir dir;
    Cursor c;

    std::string text = (dir / "TEXT.BTR");
    std::ofstream(text)
        << "this is not a keyed file, just some text that is long enough to look like a header\n";
    EXPECT_EQ(c.open(text), BTR_NOT_A_BTRIEVE_FILE);

    std::string empty = (dir / "EMPTY.BTR");
    std::ofstream(empty).close();
    EXPECT_EQ(c.open(empty), BTR_NOT_A_BTRIEVE_FILE);

    EXPECT_EQ(c.open((dir / "")), BTR_NOT_A_BTRIEVE_FILE) << "a folder";

    // Another SQLite database is not a keyed file either.
    std::string other = (dir / "OTHER.BTR");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(c.open(other), BTR_NOT_A_BTRIEVE_FILE);

    // A store whose specification was tampered with, and one whose pages were overwritten.
    std::string spoiled = (dir / "SPOILED.BTR");
    ASSERT_EQ(create_file(spoiled, file_spec(10, 512, 0, {{{1, 10}}})), BTR_OK);
    ASSERT_EQ(sqlite3_open(spoiled.c_str(), &db), SQLITE_OK);
    // The file is still a sound database with the expected table, so it counts as a keyed file.
    // Its two-byte specification cannot be read, which makes the status an I/O error and not "not
    // a Btrieve file".
    sqlite3_exec(db, "UPDATE btr_file SET spec = x'0102'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(c.open(spoiled), BTR_IO_ERROR);

    std::string broken = (dir / "BROKEN.BTR");
    ASSERT_EQ(create_file(broken, file_spec(10, 512, BTR_FILE_VARIABLE_LENGTH, {{{1, 10}}})), BTR_OK);
    ASSERT_EQ(c.open(broken), BTR_OK);
    // Twelve records of 1510 bytes come to about 18 KB, enough to spread the file over several
    // 4096-byte pages.
    for (int i = 0; i < 12; ++i) {
        char number[16];
        // Ten digits with leading zeros fill the key exactly: 3 becomes 0000000003. The keys are
        // therefore unique.
        snprintf(number, sizeof number, "%010d", i);
        ASSERT_EQ(c.write(BTR_OP_INSERT, number + std::string(1500, 'r')), BTR_OK) << i;
    }
    ASSERT_EQ(c.close(), BTR_OK);
    // Overwritten pages: the first makes it no database at all; later ones are damage, found when opening or
    // when reading, and reported as status 2.
    struct Damage {
        off_t offset;
        SHORT status;
    };
    // The last page has to start beyond 8192, otherwise two rows of the table below would damage
    // the same page.
    off_t last_page = static_cast<off_t>(std::filesystem::file_size(broken)) - 4096;
    ASSERT_GT(last_page, 8192);
    Damage damages[] = {
        {0, BTR_NOT_A_BTRIEVE_FILE}, {4096, BTR_IO_ERROR}, {8192, BTR_IO_ERROR}, {last_page, BTR_IO_ERROR}};
    for (const Damage& d : damages) {
        std::string copy = (dir / "COPY.BTR");
        // Each row starts from the undamaged file, so the damage of one does not add to that of
        // another.
        std::filesystem::copy_file(broken, copy, std::filesystem::copy_options::overwrite_existing);
        // The page is overwritten in place without truncating, so the file keeps its length and
        // only the contents of that page are wrong.
        int fd = open(copy.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        std::string junk(4096, '\x5A');
        ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), d.offset), static_cast<ssize_t>(junk.size()));
        ::close(fd);
        SHORT st = c.open(copy);
        // Damage away from the pages that open reads shows up later, so the records are walked
        // until a status other than OK. The limit of 20 is above the 12 records: a damaged index
        // that led in circles would leave the status at OK and fail the check below.
        if (st == BTR_OK) {
            st = c.get(BTR_OP_GET_FIRST);
            for (int n = 0; st == BTR_OK && n < 20; ++n)
                st = c.get(BTR_OP_GET_NEXT);
            // An insert must report the damage too, and closing must still work afterwards.
            EXPECT_EQ(c.write(BTR_OP_INSERT, std::string(200, 'z')), BTR_IO_ERROR) << d.offset;
            EXPECT_EQ(c.close(), BTR_OK);
        }
        EXPECT_EQ(st, d.status) << d.offset;
        // Creating the file anew replaces the damaged one.
        ASSERT_EQ(create_file(copy, file_spec(10, 512, 0, {{{1, 10}}})), BTR_OK) << d.offset;
        ASSERT_EQ(c.open(copy), BTR_OK) << d.offset;
        EXPECT_EQ(c.get(BTR_OP_GET_FIRST), BTR_END_OF_FILE) << d.offset;
        EXPECT_EQ(c.close(), BTR_OK);
    }

    // Create replaces whatever file has the name.
    EXPECT_EQ(create_file(text, file_spec(10, 512, 0, {{{1, 10}}})), BTR_OK);
    ASSERT_EQ(c.open(text), BTR_OK);
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST), BTR_END_OF_FILE);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveFiles, ReadOnlyOpenRefusesChanges) {
    TempDir dir;
    std::string path = (dir / "A.BTR");
    ASSERT_EQ(create_file(path, file_spec(10, 512, 0, {{{1, 10}}})), BTR_OK);
    Cursor w, r;
    ASSERT_EQ(w.open(path), BTR_OK);
    ASSERT_EQ(w.write(BTR_OP_INSERT, "ABCDEFGHIJ"), BTR_OK);
    ASSERT_EQ(r.open(path, BTR_MODE_READ_ONLY), BTR_OK);
    // The reader needs a current record first. Without one, update and delete could fail for lack
    // of a position, and the refusals below would say nothing about the open mode.
    ASSERT_EQ(r.get(BTR_OP_GET_FIRST), BTR_OK);
    // The new record would also change a key that is not modifiable, but the read-only mode is
    // what gets reported.
    EXPECT_EQ(r.write(BTR_OP_UPDATE, "ABCDEFGHIK"), BTR_ACCESS_DENIED);
    EXPECT_EQ(r.plain(BTR_OP_DELETE), BTR_ACCESS_DENIED);
    EXPECT_EQ(r.write(BTR_OP_INSERT, "KLMNOPQRST"), BTR_ACCESS_DENIED);
    EXPECT_EQ(r.close(), BTR_OK);
    EXPECT_EQ(w.close(), BTR_OK);
}
