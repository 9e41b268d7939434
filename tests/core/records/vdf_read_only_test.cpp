// A record file opened for reading only, as the program's own message and standards files are when
// they lie in a folder the user cannot write: the open takes no write access, writes nothing into the
// file or its folder (no journal made, replayed or removed, no scratch file removed), refuses every
// write, and takes its locks shared, so that readers shut out writers and not each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/clock.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/left_journal.h"
#include "tests/support/unwritable_folder.h"

namespace {

const char* kTyped = "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";
constexpr int kRecords = 30;

std::vector<BYTE> record(int number, const std::string& text) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field(text)});
}

// The file `name` in `dir` holding records 1 to kRecords.
std::string filled_file(const TempDir& dir, const std::string& name) {
    create_file(dir, name, kTyped);
    const std::string path = dir / name;
    Handle h;
    EXPECT_EQ(h.open(path), 0);
    for (int n = 1; n <= kRecords; ++n)
        EXPECT_EQ(h.insert(record(n, "text " + std::to_string(n))), 0);
    return path;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents_of(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = read_file(entry.path().string());
    return files;
}

// The records a walk by the first index reads, or -1 when a get fails otherwise than at the end.
int records_read(Handle& h) {
    Cell key;
    std::vector<BYTE> data;
    int count = 0;
    for (DWORD op = VDF_OP_GET_FIRST;; op = VDF_OP_GET_GREATER) {
        const int status = h.get(op, key, 0, &data);
        if (status == VDF_NOT_FOUND) return count;
        if (status != VDF_OK) return -1;
        ++count;
    }
}

struct Beside {
    const char* name;
    bool journal; // a whole journal of a killed insert
    bool scratch; // the scratch file of a killed replacement
};

class VdfReadOnlyOpen : public ::testing::TestWithParam<std::tuple<Unwritable, Beside>> {};

// Opened by a program that cannot write the folder, the file is read as it stands: a journal that a
// killed writer left is not replayed (its insert is not seen) but noted, and nothing in the folder is made,
// changed or removed.
TEST_P(VdfReadOnlyOpen, ReadsTheFileAsItStandsAndChangesNothingInItsFolder) {
    const Unwritable way = std::get<0>(GetParam());
    const Beside beside = std::get<1>(GetParam());
    SCOPED_TRACE(std::string(unwritable_name(way)) + ", " + beside.name);
    const std::string unavailable = unwritable_unavailable(way);
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    TempDir dir;
    open_to_everyone(dir.path());
    dir.mkdir("program");
    TempDir scratchDir;
    const std::string path = filled_file(scratchDir, "r.vdf");
    std::filesystem::rename(path, dir / "program/r.vdf");
    const std::string file = dir / "program/r.vdf";
    if (beside.journal) {
        ASSERT_TRUE(leave_whole_journal(file, record(kRecords + 1, "killed")));
    }
    if (beside.scratch) dir.write("program/r.vdf.k5new", "left by a killed replacement");
    const auto before = contents_of(dir / "program");
    SealedFolder sealed(dir / "program");

    ChildProcess reader([&](int, int) {
        if (!become_unwritable_runner(way, dir / "program")) return 50;
        Handle h;
        if (h.open(file) != VDF_CANNOT_OPEN) return 51; // the folder really is closed to this program
        if (h.open(file, VDF_OP_OPEN | VDF_READ_ONLY) != VDF_OK) return 52;
        if (h.block()->journalPending != beside.journal) return 53;
        if (records_read(h) != kRecords) return 54;
        if (h.close() != VDF_OK) return 55;
        if (h.open(file, VDF_OP_OPEN_UNCHECKED | VDF_READ_ONLY) != VDF_OK) return 56;
        return h.close() == VDF_OK ? 0 : 57;
    });
    ASSERT_TRUE(reader.started());
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(contents_of(dir / "program"), before);
}

std::string read_only_case_name(const ::testing::TestParamInfo<std::tuple<Unwritable, Beside>>& info) {
    return test_name_of(std::string(unwritable_name(std::get<0>(info.param))) + " " +
                        std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VdfReadOnlyOpen,
    ::testing::Combine(::testing::Values(Unwritable::AnotherUsersFolder, Unwritable::ReadOnlyMount),
                       ::testing::Values(Beside{"nothing beside it", false, false},
                                         Beside{"a journal of a killed writer", true, false},
                                         Beside{"a scratch file of a killed replacement", false, true})),
    read_only_case_name);

// Every write through a file opened for reading only is refused with 16, and the file stays as it was.
TEST(VdfReadOnly, EveryWriteIsRefused) {
    TempDir dir;
    const std::string path = filled_file(dir, "r.vdf");
    const std::string original = read_file(path);
    Handle h;
    ASSERT_EQ(h.open(path, VDF_OP_OPEN | VDF_READ_ONLY), 0);
    VdfFileBlock* block = h.block();
    const DWORD U = block->header.unitSize();
    Cell key;
    key.setNumber("1");
    std::vector<BYTE> data;
    ASSERT_EQ(h.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(h.insert(record(kRecords + 1, "new")), VDF_INVALID);
    EXPECT_EQ(h.update(record(1, "changed")), VDF_INVALID);
    key.setNumber("2");
    EXPECT_EQ(h.del(key), VDF_INVALID);

    std::vector<BYTE> unit(4 * U);
    VdfEngineCore engine;
    ASSERT_EQ(
        engine.PageOperation(block, VDF_PAGE_READ, 0, VDF_KIND_HEADER, unit.data(), nullptr, nullptr, 0), 0);
    struct PageWrite {
        const char* name;
        int op;
        DWORD page, kind;
    };
    const PageWrite writes[] = {
        {"write a unit", VDF_PAGE_WRITE, 0, VDF_KIND_HEADER},
        {"set the application byte", VDF_PAGE_SET_UPPER_FLAGS, 0, 0},
        {"set the file type", VDF_PAGE_SET_LOWER_FLAGS, 0, 0},
        {"write a chain", VDF_PAGE_WRITE_CHAIN, 1, 0},
        {"delete a key", VDF_PAGE_DELETE_KEY, 0, 0},
        {"free a page", VDF_PAGE_FREE, 1, 1},
        {"free a chain", VDF_PAGE_FREE_CHAIN, 1, 0},
        {"mark a page used", VDF_PAGE_MARK_USED, 1000, 1},
        {"write the header", VDF_PAGE_WRITE_HEADER, 0, 0},
    };
    for (const PageWrite& w : writes) {
        SCOPED_TRACE(w.name);
        DWORD value = 3;
        EXPECT_EQ(engine.PageOperation(block, w.op, w.page, w.kind, unit.data(), nullptr, &value, 0),
                  VDF_INVALID);
    }
    EXPECT_EQ(engine.BeginWriteRun(block, 0), VDF_INVALID);
    engine.SetOwnerStation(block, 7);
    DWORD application = 0;
    EXPECT_EQ(engine.PageOperation(block, VDF_PAGE_GET_APP_BYTE, 0, 0, nullptr, nullptr, &application, 0), 0);
    EXPECT_EQ(h.recordCount(), DWORD(kRecords));
    EXPECT_EQ(h.close(), 0);
    EXPECT_EQ(read_file(path), original);
}

// A reader's locks are shared: while one holds the header lock another reads, and a writer's insert waits
// until the reader lets go; a record that a writer keeps locked is refused to a reader that does not wait.
TEST(VdfReadOnly, ReadersShutOutWritersButNotEachOther) {
    TempDir dir;
    const std::string path = filled_file(dir, "r.vdf");
    ChildProcess writer([&](int in, int out) {
        Handle h;
        if (h.open(path) != 0) return 10;
        ChildProcess::send_to(out, 'O');
        if (ChildProcess::receive_from(in) != 'H') return 11;
        {
            // Its wait for the header lock that a reader holds runs out on the virtual clock.
            VirtualClock clock;
            ScopedClock scoped(clock);
            if (h.insert(record(kRecords + 1, "while read")) != VDF_LOCKED) return 12;
        }
        ChildProcess::send_to(out, 'L');
        if (ChildProcess::receive_from(in) != 'G') return 13;
        if (h.insert(record(kRecords + 1, "after")) != VDF_OK) return 14;
        Cell k;
        k.setNumber("2");
        std::vector<BYTE> d;
        if (h.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &d) != VDF_OK) return 15;
        ChildProcess::send_to(out, 'K');
        return ChildProcess::receive_from(in) == 'E' ? 0 : 16;
    });
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.receive(), 'O');
    Handle holder, reader;
    ASSERT_EQ(holder.open(path, VDF_OP_OPEN | VDF_READ_ONLY), 0);
    ASSERT_EQ(reader.open(path, VDF_OP_OPEN | VDF_READ_ONLY), 0);
    ASSERT_EQ(holder.run(VDF_OP_LOCK_HEADER), 0);
    Cell key;
    key.setNumber("1");
    std::vector<BYTE> data;
    EXPECT_EQ(reader.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    writer.send('H');
    EXPECT_EQ(writer.receive(), 'L');
    ASSERT_EQ(holder.run(VDF_OP_UNLOCK_HEADER), 0);
    writer.send('G');
    EXPECT_EQ(writer.receive(), 'K');
    key.setNumber("2");
    EXPECT_EQ(reader.get(VDF_OP_GET_EQUAL | VDF_NO_WAIT, key, 0, &data), VDF_LOCKED);
    key.setNumber(std::to_string(kRecords + 1).c_str());
    EXPECT_EQ(reader.get(VDF_OP_GET_EQUAL | VDF_NO_WAIT, key, 0, &data), 0);
    EXPECT_EQ(data, record(kRecords + 1, "after"));
    writer.send('E');
    EXPECT_EQ(writer.wait(), 0);
    key.setNumber("2");
    EXPECT_EQ(reader.get(VDF_OP_GET_EQUAL | VDF_NO_WAIT, key, 0, &data), 0);
}

} // namespace
