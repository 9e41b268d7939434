// What lies where a record file's journal or the scratch files of its replacement belong, when it is not
// one of those: a FIFO that nobody writes, a folder, a device, a socket, a link that leads elsewhere, or (in
// the journal's place) a file that is not a journal. Every opener of the core (the engine's open and create,
// the check, a replacement, the readers' view of a pending journal) returns at once, refuses, says which
// path holds what, and leaves the record file and the thing in its place exactly as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/records/vdf_check.h"
#include "core/records/vdf_journal_view.h"
#include "core/records/vdf_replace.h"
#include "platform/base/file_replace.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/bounded_child.h"
#include "tests/support/things_in_place.h"

namespace {

using namespace vdftest;

const char* kDescription = "page=512\nkey=1\nposition=0\nlength=12\nsegment=n\n";

// A record file of a few records.
std::string make_record_file(const TempDir& dir, const std::string& name) {
    create_file(dir, name, kDescription);
    const std::string path = dir / name;
    Handle h;
    EXPECT_EQ(h.open(path), VDF_OK);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(h.insert(typed_record({text_field("key " + std::to_string(i)), number_field("7")})),
                  VDF_OK);
    return path;
}

struct Opener {
    const char* name;
    bool touchesScratchFiles; // the readers never do
    std::function<int(const TempDir& dir, const std::string& path)> open;
    int refused; // the status that says so
};

std::vector<Opener> openers() {
    return {
        {"the engine's open", true,
         [](const TempDir&, const std::string& path) { return Handle().open(path); }, VDF_CANNOT_OPEN},
        {"the engine's create", true,
         [](const TempDir& dir, const std::string& path) {
             std::vector<BYTE> buffer;
             if (read_description_text(dir, kDescription, &buffer) != 0) return -1;
             return CVdfEngine().Create(path.c_str(), buffer.data(), 0);
         },
         VDF_INVALID},
        {"the check", true,
         [](const TempDir&, const std::string& path) {
             VdfCheckReport report;
             return vdf_check_file(path.c_str(), &report);
         },
         8},
        {"a replacement", true,
         [](const TempDir& dir, const std::string& path) {
             std::string error;
             const bool made = vdf_replace_file(
                 path,
                 [&](const std::string& scratch) {
                     std::vector<BYTE> buffer;
                     return read_description_text(dir, kDescription, &buffer) == 0 &&
                            CVdfEngine().Create(scratch.c_str(), buffer.data(), 0) == VDF_OK;
                 },
                 &error);
             std::fprintf(stderr, "%s\n", error.c_str());
             return made ? 0 : 1;
         },
         1},
        {"the readers' view of a pending journal", false,
         [](const TempDir&, const std::string& path) {
             VdfJournalView view;
             const VdfJournalState state = view.Load(path, 512);
             std::fprintf(stderr, "%s\n", vdf_journal_unreadable_note(path).c_str());
             return int(state);
         },
         int(VdfJournalState::Unusable)},
    };
}

// What lies in each place and what the refusal calls it.
std::vector<Thing> things_in(bool journalPlace) {
    std::vector<Thing> things(std::begin(kNotRegularThings), std::end(kNotRegularThings));
    // A regular file is what a scratch file is; in the journal's place it is no journal.
    if (journalPlace) things.push_back({kOtherFile.name, kOtherFile.kind, "a file that is not a journal"});
    return things;
}

TEST(VdfSideFiles, WhatIsNotAJournalOrAScratchFileInItsPlaceStopsEveryOpenerAtOnceAndIsLeftAsItIs) {
    for (const Opener& opener : openers()) {
        for (const char* suffix : {".journal", FILE_SCRATCH_SUFFIX, FILE_KEPT_SUFFIX}) {
            const bool journalPlace = std::string(suffix) == ".journal";
            if (!journalPlace && !opener.touchesScratchFiles) continue;
            for (const Thing& c : things_in(journalPlace)) {
                SCOPED_TRACE(std::string(opener.name) + ", " + suffix + ": " + c.name);
                TempDir dir;
                const std::string path = make_record_file(dir, "f.vdf");
                const std::string place = journalPlace ? vdf_journal_path(path) : path + suffix;
                ASSERT_TRUE(put_thing(c.kind, place, dir / "elsewhere")) << std::strerror(errno);
                const std::string file = read_file(path), thing = look_of_thing(place);

                const BoundedOutcome outcome = run_bounded([&] { return opener.open(dir, path); });
                ASSERT_TRUE(outcome.ended) << "still not back after 10 seconds";
                EXPECT_EQ(outcome.status, opener.refused) << outcome.said;
                EXPECT_NE(outcome.said.find(place + ", where "), std::string::npos) << outcome.said;
                EXPECT_NE(outcome.said.find(std::string(" belongs, is ") + c.words + ":"), std::string::npos)
                    << outcome.said;
                EXPECT_EQ(read_file(path), file);
                EXPECT_EQ(look_of_thing(place), thing);
            }
        }
    }
}

// Once the thing is moved away, the same file opens and checks sound: nothing of it was touched.
TEST(VdfSideFiles, TheFileOpensOnceTheThingIsMovedAway) {
    TempDir dir;
    const std::string path = make_record_file(dir, "f.vdf");
    ASSERT_EQ(mkfifo(vdf_journal_path(path).c_str(), 0644), 0);
    EXPECT_EQ(run_bounded([&] { return Handle().open(path); }).status, VDF_CANNOT_OPEN);
    std::filesystem::rename(vdf_journal_path(path), dir / "moved");
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(h.recordCount(), 12u);
    h.close();
    expect_sound_file(path);
}

// The old place of journals (the program's path and ".journal" taken as it stands: "run\\f.vdf.journal" in
// the folder above the record file) is looked at the same way.
TEST(VdfSideFiles, WhatIsNoJournalInTheOldPlaceStopsTheOpenToo) {
    TempDir dir;
    dir.mkdir("run");
    const std::string path = dir / "run\\f.vdf";
    make_record_file(dir, "run\\f.vdf");
    const std::string old = path + ".journal";
    ASSERT_EQ(mkfifo(old.c_str(), 0644), 0);
    const std::string file = read_file(dir / "run/f.vdf");
    const BoundedOutcome outcome = run_bounded([&] { return Handle().open(path); });
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, VDF_CANNOT_OPEN);
    EXPECT_NE(outcome.said.find(old + ", where the journal an earlier build kept belongs, is a named pipe"),
              std::string::npos)
        << outcome.said;
    EXPECT_EQ(read_file(dir / "run/f.vdf"), file);
}

} // namespace
