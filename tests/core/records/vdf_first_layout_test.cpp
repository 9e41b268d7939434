// Journals of the first layout, which earlier builds wrote and which name no file. One is replayed into the
// file it lies beside only when it can be shown to belong to it: its writer was writing this very file (the
// file holds the journal's first unit), or it was written while the file was what it is now and fits its
// layout. One that another file left beside it, as a copied or restored folder brings one, is never
// replayed: the open copies it aside under a telling name, keeps it, says so once, and the file opens and
// checks as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/message_box.h"
#include "core/records/vdf_check.h"
#include "core/records/vdf_journal_view.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/support/scoped_services.h"

namespace {

using namespace vdftest;

const char* kDescription = "page=512\nkey=1\nposition=0\nlength=12\nsegment=n\n";
// Of the same unit size, another layout: the key is longer.
const char* kOtherDescription = "page=512\nkey=1\nposition=0\nlength=20\nsegment=n\n";

std::string key_of(int n) {
    return "key " + std::to_string(n);
}

std::vector<BYTE> record(int n, size_t filler) {
    return typed_record({text_field(key_of(n)), text_field(std::string(filler, char('a' + n % 26)))});
}

// A record file of `count` records from `first` on.
std::string make_file(const TempDir& dir, const std::string& name, const char* description, int first,
                      int count) {
    create_file(dir, name, description);
    std::filesystem::remove(dir / "file.des");
    const std::string path = dir / name;
    Handle h;
    EXPECT_EQ(h.open(path), VDF_OK);
    for (int n = first; n < first + count; ++n)
        EXPECT_EQ(h.insert(record(n, 40)), VDF_OK);
    return path;
}

// The filler of record `n` as the file at `path` holds it (-1: not there).
long filler_of(const std::string& path, int n) {
    Handle h;
    if (h.open(path) != VDF_OK) return -2;
    Cell key(key_of(n));
    std::vector<BYTE> data;
    if (h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192) != VDF_OK) return -1;
    return long(data.size()) - long(record(n, 0).size());
}

constexpr int kUpdated = 20;
constexpr size_t kGrown = 1200; // the updated record takes three pages

// Updates record kUpdated of the file at `path` to three pages and stops the writer after `writes` unit
// writes (the first is the journal's, so 1 stops it before its first write into the file): what a writer
// killed there leaves. The journal, in the layout of earlier builds, with the time it was written.
std::string stop_update(const std::string& path, int writes) {
    constexpr int kStopped = 99;
    {
        Handle h;
        EXPECT_EQ(h.open(path), VDF_OK);
        Cell key(key_of(kUpdated));
        std::vector<BYTE> data;
        EXPECT_EQ(h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192), VDF_OK);
        int left = writes + 1;
        vdf_state().beforeUnitWrite = [&] {
            if (--left == 0) exit_unwind(kStopped);
        };
        EXPECT_EQ(run_guarded([&] { return h.update(record(kUpdated, kGrown)); }), kStopped);
        vdf_state().beforeUnitWrite = nullptr;
    }
    const std::string journal = read_file(vdf_journal_path(path));
    EXPECT_EQ(journal.substr(0, 8), "VDFJRNL2");
    // The first layout: the mark, the unit size and count, then at once the unit numbers and units.
    return "VDFJRNL1" + journal.substr(8, 8) + journal.substr(40);
}

timespec modified(const std::string& path) {
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

timespec later(timespec t, long seconds) {
    t.tv_sec += seconds;
    return t;
}

// Lays `journal` beside the file at `path`, as last written at `written`.
void lay_journal(const std::string& path, const std::string& journal, timespec written) {
    const std::string at = vdf_journal_path(path);
    std::filesystem::remove(at);
    FILE* f = std::fopen(at.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(journal.data(), 1, journal.size(), f);
    std::fclose(f);
    const timespec times[2] = {written, written};
    ASSERT_EQ(utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
}

// The file at `path` with the units of the first-layout `journal` written into it, as a replay would.
std::string replayed_copy(const TempDir& dir, const std::string& path, const std::string& journal) {
    std::string file = read_file(path);
    const DWORD U = read_le32(reinterpret_cast<const BYTE*>(journal.data()) + 8);
    const DWORD count = read_le32(reinterpret_cast<const BYTE*>(journal.data()) + 12);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD unit = read_le32(reinterpret_cast<const BYTE*>(journal.data()) + 16 + 4 * i);
        const std::string image = journal.substr(16 + 4 * size_t(count) + size_t(i) * U, U);
        if (file.size() < size_t(unit + 1) * U) file.resize(size_t(unit + 1) * U, '\0');
        file.replace(size_t(unit) * U, U, image);
    }
    dir.write("replayed.vdf", file);
    return dir / "replayed.vdf";
}

class SaidBoxes : public MessageBoxService {
public:
    int ShowPlain(const char* text) override {
        said.push_back(text);
        return 1;
    }
    std::vector<std::string> said;
};

// Whether the system keeps the time files are made in the folder of `dir`.
bool births_known(const TempDir& dir) {
    dir.write("born", "");
    const int fd = open((dir / "born").c_str(), O_RDONLY | O_CLOEXEC);
    const VdfFileIdentity identity = vdf_file_identity(fd);
    close(fd);
    return identity.bornSeconds != 0 || identity.bornNanoseconds != 0;
}

// The names in a folder.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A genuine journal of a writer of this very file: killed after its first write into the file, the
// file holds the journal's first unit, and the open finishes the update.
TEST(VdfFirstLayout, AJournalOfAWriterOfThisFileKilledAfterItsFirstWriteIsReplayed) {
    TempDir dir;
    const std::string path = make_file(dir, "a.vdf", kDescription, 0, 40);
    const std::string journal = stop_update(path, 2);
    // Copied with its time, as a restored folder brings it: the file it was written for is younger now.
    lay_journal(path, journal, timespec{1, 0});
    SaidBoxes boxes;
    ScopedCoreServices services;
    services.MessageBoxes(&boxes);
    EXPECT_EQ(filler_of(path, kUpdated), long(kGrown));
    expect_sound_file(path);
    EXPECT_TRUE(boxes.said.empty()) << boxes.said.front();
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.vdf"});
}

TEST(VdfFirstLayout, AJournalThatCannotBeShownToBelongIsSetAsideKeptAndSaidOnce) {
    struct Case {
        const char* name;
        const char* description; // of the file the journal is found beside
        int first;               // its first record
        int writes;              // what the writer of the journal wrote before it was killed
        long seconds;            // when the journal was last written, after the file's last write
        bool foreign;            // another file's: replayed, its units would damage the file
    };
    const Case cases[] = {
        {"another file of the layout, the journal brought in later", kDescription, 100, 2, 5, true},
        {"another file of the layout, the journal copied with its time", kDescription, 100, 2, -100000, true},
        {"another file of another layout, the journal written while the file was as it is", kOtherDescription,
         100, 2, 0, true},
        {"its own file, its writer killed before it wrote into the file", kDescription, 0, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A journal older than its file tells only where the system keeps the time files are made.
        if (c.seconds < 0 && !births_known(dir)) continue;
        const std::string writer = make_file(dir, "a.vdf", kDescription, 0, 40);
        const std::string journal = stop_update(writer, c.writes);
        const std::string path = c.foreign ? make_file(dir, "b.vdf", c.description, c.first, 30) : writer;
        if (c.foreign) {
            std::filesystem::remove(vdf_journal_path(writer));
            // The journal's units would break the file: the fault that is not to happen.
            VdfCheckReport report;
            const int walked = vdf_check_file(replayed_copy(dir, path, journal).c_str(), &report);
            EXPECT_TRUE(walked != 0 || !report.problems.empty());
            std::filesystem::remove(dir / "replayed.vdf");
        }
        lay_journal(path, journal, later(modified(path), c.seconds));
        const std::string file = read_file(path);
        const timespec written = modified(vdf_journal_path(path));

        SaidBoxes boxes;
        ScopedCoreServices services;
        services.MessageBoxes(&boxes);
        // The readers see the file as it stands, as its next opener will.
        VdfJournalView view;
        EXPECT_EQ(view.Load(path, 512), VdfJournalState::Spent);
        EXPECT_FALSE(view.Pending());
        {
            Handle h;
            ASSERT_EQ(h.open(path), VDF_OK);
            EXPECT_EQ(h.recordCount(), c.foreign ? 30u : 40u);
        }
        EXPECT_EQ(read_file(path), file);
        const std::string aside = vdf_journal_path(path) + ".not-replayed";
        ASSERT_EQ(boxes.said.size(), 1u);
        EXPECT_NE(
            boxes.said[0].find("The journal " + vdf_journal_path(path) + " was written by an earlier build"),
            std::string::npos)
            << boxes.said[0];
        EXPECT_NE(boxes.said[0].find("it is kept as " + aside + "."), std::string::npos) << boxes.said[0];
        // Kept whole, with the time it was written; nothing is left in the journal's place.
        EXPECT_EQ(read_file(aside), journal);
        EXPECT_EQ(modified(aside).tv_sec, written.tv_sec);
        EXPECT_FALSE(std::filesystem::exists(vdf_journal_path(path)));
        // Said once: the next open finds nothing to say, and the file checks sound.
        EXPECT_EQ(filler_of(path, c.foreign ? 100 : kUpdated), 40);
        EXPECT_EQ(boxes.said.size(), 1u);
        const ToolRun check = run_vdftool({"check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.out.find(", 0 problems, 0 left over"), std::string::npos) << check.out;
    }
}

// A check that comes to the file first sets the journal aside as an open does; a second journal set
// aside beside the same file takes the next name.
TEST(VdfFirstLayout, TheCheckSetsItAsideTooAndASecondOneTakesTheNextName) {
    TempDir dir;
    const std::string writer = make_file(dir, "a.vdf", kDescription, 0, 40);
    const std::string journal = stop_update(writer, 2);
    const std::string path = make_file(dir, "b.vdf", kDescription, 100, 30);
    const std::string file = read_file(path);
    for (const char* name : {".not-replayed", ".not-replayed-2"}) {
        SCOPED_TRACE(name);
        lay_journal(path, journal, later(modified(path), 5));
        const ToolRun check = run_vdftool({"check", path});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_NE(check.err.find("it is kept as " + vdf_journal_path(path) + name + "."), std::string::npos)
            << check.err;
        EXPECT_NE(check.out.find("30 records"), std::string::npos) << check.out;
        EXPECT_EQ(read_file(vdf_journal_path(path) + name), journal);
        EXPECT_EQ(read_file(path), file);
    }
}

} // namespace
