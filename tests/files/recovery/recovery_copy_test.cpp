// The recovery copy over real record files made through the engine and damaged byte by byte: which records
// each kind of damage costs (exact good and processed counts), that the copies are the records themselves,
// that appending keeps to the destination's layout, and that the source is only read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "core/records/vdf_journal.h"
#include "files/definitions/file_replacement.h"
#include "files/recovery/recovery_copy.h"
#include "files/recovery/recovery_walk.h"
#include "platform/base/file_view.h"
#include "platform/base/piece_reads.h"
#include "tests/files/validation/validator_fixtures.h"

using namespace validatortest;

namespace {

// The pages of index 0 of a file as the walk sees them.
struct Leaves {
    std::vector<DWORD> pages;                 // the leaves from the left
    std::vector<std::vector<DWORD>> pointers; // the record positions of each leaf
    DWORD levelOne = 0;                       // the leftmost level-1 page
};

Leaves leaves_of(const std::string& path) {
    Leaves l;
    RecoverySource source;
    EXPECT_EQ(source.Open(path), 0);
    const VdfHeader& h = source.Header();
    const DWORD E = h.desc(0, VDF_D_ENTRY_LENGTH);
    std::vector<BYTE> page;
    DWORD at = h.desc(0, VDF_D_ROOT_PAGE);
    for (;;) {
        EXPECT_TRUE(source.ReadIndexPage(at, &page));
        const DWORD level = read_le32(page.data() + VDF_P_LEVEL);
        if (level == 1) l.levelOne = at;
        if (level == 0) break;
        at = read_le32(page.data() + VDF_INDEX_PAGE_HEADER);
    }
    while (at != 0) {
        EXPECT_TRUE(source.ReadIndexPage(at, &page));
        l.pages.push_back(at);
        std::vector<DWORD> entries;
        for (DWORD i = 0; i < read_le32(page.data() + VDF_P_COUNT); ++i)
            entries.push_back(read_le32(page.data() + VDF_INDEX_PAGE_HEADER + i * E));
        l.pointers.push_back(entries);
        at = read_le32(page.data() + VDF_P_NEXT);
    }
    return l;
}

// Every record a walk of the file's index finds, sorted.
std::vector<std::vector<BYTE>> records_of(const std::string& path) {
    RecoverySource source;
    EXPECT_EQ(source.Open(path), 0);
    std::vector<std::vector<BYTE>> records;
    RecoveryCallbacks callbacks;
    callbacks.copy = [&](const std::vector<BYTE>& record) {
        records.push_back(record);
        return true;
    };
    RecoveryCounts counts;
    recovery_walk(source, 0, callbacks, &counts);
    std::sort(records.begin(), records.end());
    return records;
}

// The records of a sound file in the order of its index 0.
std::vector<std::vector<BYTE>> records_along_index(const std::string& path) {
    VdfCheckReport report;
    vdftest::expect_sound_file(path, &report);
    std::vector<std::vector<BYTE>> records;
    if (!report.leaves.empty())
        for (const VdfCheckEntry& e : report.leaves[0])
            records.push_back(report.records[e.address]);
    return records;
}

DWORD record_count(const std::string& path) {
    vdftest::Handle file;
    EXPECT_EQ(file.open(path), 0);
    return file.recordCount();
}

class RecoveryCopyTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_.path() + "/" + name; }
    TempDir dir_;
};

constexpr int kRecords = 300; // the typed file holds one more, of key "abcde"
constexpr DWORD kTotal = kRecords + 1;

TEST_F(RecoveryCopyTest, DamageCostsExactlyTheRecordsItTouches) {
    struct Case {
        const char* what;
        // Damages the file; answers the good and processed counts expected.
        std::function<void(const std::string& path, const FileLayout& layout, const Leaves& leaves,
                           DWORD* good, DWORD* processed)>
            damage;
    };
    const Case cases[] = {
        {"a sound file", [](const std::string&, const FileLayout&, const Leaves&, DWORD* good,
                            DWORD* processed) { *good = *processed = kTotal; }},
        {"a broken back link in the second page of a long record",
         [](const std::string& path, const FileLayout& layout, const Leaves&, DWORD* good, DWORD* processed) {
             DWORD address = 0, second = 0;
             ASSERT_TRUE(layout.LongRecord(&address, &second));
             patch_word(path, layout.PageOffset(second) + VDF_P_PREV, second);
             *good = kTotal - 1;
             *processed = kTotal;
         }},
        {"a null pointer in the third entry of the first leaf",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             const DWORD E = layout.header.desc(0, VDF_D_ENTRY_LENGTH);
             patch_word(path, layout.PageOffset(leaves.pages[0]) + VDF_INDEX_PAGE_HEADER + 2 * E, 0);
             *good = *processed = kTotal - DWORD(leaves.pointers[0].size() - 2);
         }},
        {"an entry pointing at the second page of a record",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             DWORD address = 0, second = 0;
             ASSERT_TRUE(layout.LongRecord(&address, &second));
             const DWORD E = layout.header.desc(0, VDF_D_ENTRY_LENGTH);
             patch_word(path, layout.PageOffset(leaves.pages[1]) + VDF_INDEX_PAGE_HEADER, second);
             *good = *processed = kTotal - DWORD(leaves.pointers[1].size());
             (void)E;
         }},
        {"a broken back link of the second leaf",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             patch_word(path, layout.PageOffset(leaves.pages[1]) + VDF_P_PREV, 0);
             // The walk resumes after the second leaf through level 1: its records are not copied.
             *good = *processed = kTotal - DWORD(leaves.pointers[1].size());
         }},
        {"a broken leaf link whose leaf is the last entry of its level-1 page",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             // The last leaf is the last entry of the last level-1 page: nothing follows it there.
             const size_t last = leaves.pages.size() - 1;
             patch_word(path, layout.PageOffset(leaves.pages[last]) + VDF_P_PREV, 0);
             *good = *processed = kTotal - DWORD(leaves.pointers[last].size());
         }},
        {"a leaf link that loops back to the first leaf",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             patch_word(path, layout.PageOffset(leaves.pages[1]) + VDF_P_NEXT, leaves.pages[0]);
             // The first leaf does not point back: level 1 names the second leaf after it, which was
             // walked already, and the walk ends.
             *good = *processed = DWORD(leaves.pointers[0].size() + leaves.pointers[1].size());
         }},
        {"back links that loop",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             patch_word(path, layout.PageOffset(leaves.pages[0]) + VDF_P_PREV, leaves.pages[1]);
             *good = *processed = 0;
         }},
        {"two entries naming one record",
         [](const std::string& path, const FileLayout& layout, const Leaves& leaves, DWORD* good,
            DWORD* processed) {
             // The record of the second entry is not reached; the first one comes twice, and its second
             // copy is refused as the key is there already.
             const DWORD E = layout.header.desc(0, VDF_D_ENTRY_LENGTH);
             patch_word(path, layout.PageOffset(leaves.pages[0]) + VDF_INDEX_PAGE_HEADER + E,
                        leaves.pointers[0][0]);
             *good = kTotal - 1;
             *processed = kTotal;
         }},
        {"a root page whose level is above 8",
         [](const std::string& path, const FileLayout& layout, const Leaves&, DWORD* good, DWORD* processed) {
             patch_word(path, layout.PageOffset(layout.Root()) + VDF_P_LEVEL, 9);
             *good = *processed = 0;
         }},
    };
    // Each damage is met by a walk that reads the source through a view and by one that reads it by calls.
    for (const Case& c : cases)
        for (bool view : {true, false}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(view ? "through a view" : "by calls");
            file_view_set_allowed(view);
            const std::string source = Path("old.vdf"), destination = Path("new.vdf");
            std::filesystem::remove(source);
            std::filesystem::remove(destination);
            make_typed_file(source, kRecords, 600);
            const FileLayout layout(source);
            const Leaves leaves = leaves_of(source);
            ASSERT_GE(leaves.pages.size(), 4u);
            ASSERT_NE(leaves.levelOne, 0u);
            DWORD good = 0, processed = 0;
            c.damage(source, layout, leaves, &good, &processed);
            std::vector<std::pair<DWORD, DWORD>> leafReports;
            // The counts come on the thread that asked for the copy (a dialog's), whichever thread reads.
            const std::thread::id caller = std::this_thread::get_id();
            const RecoveryCopyResult result =
                recovery_copy(source, destination, 0, false, [&](const RecoveryCounts& counts) {
                    EXPECT_EQ(std::this_thread::get_id(), caller);
                    leafReports.push_back({counts.good, counts.processed});
                });
            ASSERT_TRUE(result.copied) << result.message;
            EXPECT_EQ(result.counts.good, good);
            EXPECT_EQ(result.counts.processed, processed);
            EXPECT_EQ(record_count(destination), good);
            if (good > 0) {
                EXPECT_FALSE(leafReports.empty());
            }
            // The records inserted one by one into an empty file of the same layout (the appending copy) are
            // the same, in the same order along the index, with the same counts after every leaf.
            const std::string inserted = Path("inserted.vdf");
            std::filesystem::remove(inserted);
            TempDir made;
            vdftest::create_file(made, "i.vdf", kTypedDescription);
            std::rename((made / "i.vdf").c_str(), inserted.c_str());
            std::vector<std::pair<DWORD, DWORD>> insertReports;
            const RecoveryCopyResult insertedResult =
                recovery_copy(source, inserted, 0, true, [&](const RecoveryCounts& counts) {
                    insertReports.push_back({counts.good, counts.processed});
                });
            ASSERT_TRUE(insertedResult.copied) << insertedResult.message;
            EXPECT_EQ(leafReports, insertReports);
            EXPECT_EQ(records_along_index(destination), records_along_index(inserted));
        }
    file_view_set_allowed(true);
}

TEST_F(RecoveryCopyTest, ASoundCopyHoldsTheSameRecordsAlongAnyIndex) {
    const std::string source = Path("old.vdf");
    TempDir made;
    vdftest::create_file(
        made, "two.vdf",
        "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n");
    std::rename((made / "two.vdf").c_str(), source.c_str());
    {
        vdftest::Handle file;
        ASSERT_EQ(file.open(source), 0);
        for (int i = 0; i < 120; ++i)
            ASSERT_EQ(file.insert(vdftest::typed_record(
                          {vdftest::text_field(typed_key(i * 7 % 120)),
                           vdftest::text_field(std::to_string(i) + std::string(size_t(i * 5 % 400), 'x'))})),
                      0);
    }
    for (DWORD index : {0u, 1u, 7u}) {
        SCOPED_TRACE(index);
        const std::string destination = Path("new" + std::to_string(index) + ".vdf");
        const RecoveryCopyResult result = recovery_copy(source, destination, index, false, nullptr);
        ASSERT_TRUE(result.copied) << result.message;
        EXPECT_EQ(result.counts.good, 120u);
        EXPECT_EQ(result.counts.processed, 120u);
        EXPECT_EQ(records_of(destination), records_of(source));
        // The destination is a sound file of the source's layout.
        VdfCheckReport report;
        EXPECT_EQ(vdf_check_file(destination.c_str(), &report), 0);
        RecoverySource a, b;
        ASSERT_EQ(a.Open(source), 0);
        ASSERT_EQ(b.Open(destination), 0);
        EXPECT_TRUE(recovery_same_layout(a.Header(), b.Header()));
    }
}

TEST_F(RecoveryCopyTest, RecordsWithEqualFirstFieldsAreAllCopied) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf");
    // Index 0 keys the bytes from offset 7 on, past a first field of four characters: the first field
    // may be the same in many records.
    TempDir made;
    vdftest::create_file(made, "s.vdf", "page=256\nkey=1\nposition=8\nlength=8\nsegment=n\n");
    std::rename((made / "s.vdf").c_str(), source.c_str());
    {
        vdftest::Handle file;
        ASSERT_EQ(file.open(source), 0);
        for (const char* second : {"first one", "second one", "third one"})
            ASSERT_EQ(file.insert(
                          vdftest::typed_record({vdftest::text_field("SAME"), vdftest::text_field(second)})),
                      0);
    }
    const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
    ASSERT_TRUE(result.copied);
    EXPECT_EQ(result.counts.good, 3u);
    EXPECT_EQ(records_of(destination), records_of(source));
}

TEST_F(RecoveryCopyTest, AppendingStartsAtTheDestinationsCountAndKeepsToItsLayout) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf"), other = Path("other.vdf");
    make_typed_file(source, 40, 300);
    make_typed_file(destination, 9, 30);
    RecoveryCopyResult result = recovery_copy(source, destination, 0, true, nullptr);
    ASSERT_TRUE(result.copied) << result.message;
    // The ten keys the destination holds already are refused: 31 records are added to its 10.
    EXPECT_EQ(result.counts.good, 10u + 31u);
    EXPECT_EQ(result.counts.processed, 41u);
    EXPECT_EQ(record_count(destination), 41u);

    TempDir made;
    vdftest::create_file(made, "o.vdf", "page=512\nkey=1\nposition=0\nlength=8\nsegment=n\n");
    std::rename((made / "o.vdf").c_str(), other.c_str());
    result = recovery_copy(source, other, 0, true, nullptr);
    EXPECT_FALSE(result.copied);
    EXPECT_EQ(result.message,
              other + " has another layout than " + source + ": the records cannot be appended to it.");
    EXPECT_EQ(record_count(other), 0u);
}

// The copy inserts in runs under one hold of the destination's header lock: keys the destination holds
// already are refused wherever they fall in a run, and every other record of every run reaches the file.
TEST_F(RecoveryCopyTest, KeysAlreadyThereAreRefusedInsideEveryRunAndTheRestArrive) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf");
    make_typed_file(source, kRecords, 300);
    TempDir made;
    vdftest::create_file(made, "d.vdf", kTypedDescription);
    std::rename((made / "d.vdf").c_str(), destination.c_str());
    DWORD held = 0;
    {
        vdftest::Handle file;
        ASSERT_EQ(file.open(destination), 0);
        for (int i = 0; i < kRecords; i += 7, ++held)
            ASSERT_EQ(file.insert(vdftest::typed_record({vdftest::text_field(typed_key(i)),
                                                         vdftest::number_field("0"),
                                                         vdftest::text_field("already here")})),
                      0);
    }
    const RecoveryCopyResult result = recovery_copy(source, destination, 0, true, nullptr);
    ASSERT_TRUE(result.copied) << result.message;
    EXPECT_EQ(result.counts.processed, kTotal);
    // What the destination held, and every record of the source whose key it did not hold.
    EXPECT_EQ(result.counts.good, kTotal);
    EXPECT_EQ(record_count(destination), kTotal);
    VdfCheckReport report;
    EXPECT_EQ(vdf_check_file(destination.c_str(), &report), 0);
    // The records of the keys the destination held are its own, the others the source's.
    std::vector<std::vector<BYTE>> sourceRecords = records_of(source), copied = records_of(destination);
    ASSERT_EQ(copied.size(), size_t(kTotal));
    size_t fromSource = 0;
    for (const auto& record : copied)
        fromSource += std::binary_search(sourceRecords.begin(), sourceRecords.end(), record);
    EXPECT_EQ(fromSource, size_t(kTotal - held));
}

TEST_F(RecoveryCopyTest, TheSourceIsOnlyRead) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf");
    make_typed_file(source, 60, 300);
    // A left-over owner station stays where it is.
    patch_bytes(source, 7, {3});
    const std::string before = read_file(source);
    std::filesystem::permissions(source, std::filesystem::perms::owner_read);
    const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
    std::filesystem::permissions(source,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(result.copied) << result.message;
    EXPECT_EQ(result.counts.good, 61u);
    EXPECT_EQ(read_file(source), before);
    EXPECT_FALSE(std::filesystem::exists(source + ".journal"));
    // The new file has no owner station.
    EXPECT_EQ(read_bytes(destination, 7, 1)[0], 0);
}

TEST_F(RecoveryCopyTest, AJournalTheOldDestinationLeftNeverReachesTheCopy) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf");
    make_typed_file(source, 20, 100);
    make_typed_file(destination, 5, 30);
    // A whole journal of the old destination's header, as a writer killed after writing it leaves it.
    const std::string old = read_file(destination);
    const DWORD U = read_le32(reinterpret_cast<const BYTE*>(old.data()));
    VdfChangedUnits units;
    units[0].assign(old.begin(), old.begin() + U);
    {
        const int fd = open(destination.c_str(), O_RDONLY | O_CLOEXEC);
        const VdfFileIdentity identity = vdf_file_identity(fd);
        close(fd);
        const int journal = open(vdf_journal_path(destination).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        std::vector<BYTE> scratch;
        ASSERT_TRUE(vdf_journal_write(journal, nullptr, U, identity, units, &scratch));
        close(journal);
    }
    const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
    ASSERT_TRUE(result.copied) << result.message;
    EXPECT_EQ(result.counts.good, 21u);
    EXPECT_EQ(record_count(destination), 21u);
    EXPECT_EQ(records_of(destination), records_of(source));
    EXPECT_FALSE(std::filesystem::exists(vdf_journal_path(destination)));
}

// The new file is made beside the destination and takes its place only whole: while another program has
// the destination open it stays as it was, and nothing is left beside it.
TEST_F(RecoveryCopyTest, ADestinationAnotherProgramHasOpenStaysAsItWas) {
    const std::string source = Path("old.vdf"), destination = Path("new.vdf");
    make_typed_file(source, 30, 100);
    make_typed_file(destination, 4, 30);
    const std::string before = read_file(destination);
    {
        vdftest::Handle other;
        ASSERT_EQ(other.open(destination), 0);
        const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
        EXPECT_FALSE(result.copied);
        EXPECT_EQ(result.message, replacement_refused_text(destination, EBUSY));
    }
    EXPECT_EQ(read_file(destination), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.vdf", "old.vdf"}));
    const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
    ASSERT_TRUE(result.copied) << result.message;
    EXPECT_EQ(records_of(destination), records_of(source));
}

// The source is read through a view of it where the system gives one; without a view the first pages of a
// leaf's records are read in one go where the system offers piece reads, and without those one page at a
// time. Each way the copy is the same file byte for byte.
TEST_F(RecoveryCopyTest, TheCopyIsTheSameWhicheverWayTheSourceIsRead) {
    const std::string source = Path("old.vdf");
    make_typed_file(source, kRecords, 600);
    struct Way {
        const char* name;
        bool view, pieces;
    };
    const Way ways[] = {{"view", true, true}, {"pieces", false, true}, {"plain", false, false}};
    std::vector<std::string> copies;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        file_view_set_allowed(way.view);
        file_pieces_set_allowed(way.pieces);
        const std::string destination = Path(std::string(way.name) + ".vdf");
        const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
        ASSERT_TRUE(result.copied) << result.message;
        EXPECT_EQ(result.counts.good, kTotal);
        copies.push_back(read_file(destination));
    }
    file_view_set_allowed(true);
    file_pieces_set_allowed(true);
    EXPECT_EQ(copies[1], copies[0]);
    EXPECT_EQ(copies[2], copies[0]);
    EXPECT_EQ(records_along_index(Path("view.vdf")).size(), size_t(kTotal));
}

TEST_F(RecoveryCopyTest, OneFileNamedTwiceIsFoundByItsInode) {
    const std::string source = Path("old.vdf");
    make_typed_file(source, 1, 10);
    EXPECT_TRUE(recovery_same_file(source, Path("OLD.VDF")));
    EXPECT_TRUE(recovery_same_file(source, dir_.path() + "/./old.vdf"));
    EXPECT_FALSE(recovery_same_file(source, Path("new.vdf")));
}

TEST_F(RecoveryCopyTest, WhatCannotBeOpenedOrMadeIsSaid) {
    const std::string source = Path("old.vdf");
    RecoveryCopyResult result = recovery_copy(Path("missing.vdf"), Path("new.vdf"), 0, false, nullptr);
    EXPECT_EQ(result.message, Path("missing.vdf") + " could not be opened.");
    make_typed_file(source, 3, 10);
    result = recovery_copy(source, Path("no/such/folder/new.vdf"), 0, false, nullptr);
    EXPECT_EQ(result.message, Path("no/such/folder/new.vdf") + " could not be created.");
    result = recovery_copy(source, Path("absent.vdf"), 0, true, nullptr);
    EXPECT_EQ(result.message, Path("absent.vdf") + " could not be opened.");
}

} // namespace

namespace {

TEST_F(RecoveryCopyTest, TheCopyWritesAHeaderOfItsOwn) {
    // Bytes after the segment table of a damaged source, and an owner station, do not reach the copy.
    const std::string source = Path("old.vdf");
    make_typed_file(source, 40, 100);
    RecoverySource read;
    ASSERT_EQ(read.Open(source), 0);
    const size_t used = vdf_header_used_size(read.Header());
    const DWORD U = read.Header().unitSize();
    read.Close();
    patch_bytes(source, used + 5, {0xAB});
    patch_bytes(source, U - 1, {0x01});
    patch_bytes(source, 7, {9});

    const std::string copy = Path("new.vdf");
    const RecoveryCopyResult result = recovery_copy(source, copy, 0, false, nullptr);
    ASSERT_TRUE(result.copied) << result.message;
    EXPECT_EQ(result.counts.good, 41u);
    vdftest::expect_sound_file(copy);
    const std::string header = read_file(copy).substr(0, U);
    EXPECT_EQ(header.substr(used), std::string(U - used, '\0'));
    EXPECT_EQ(header[7], '\0');
}

} // namespace
