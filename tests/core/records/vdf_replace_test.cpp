// Replacing a record file: a kill while the new file is made leaves the old one whole and in place,
// a refused make leaves it too, and a finished replacement leaves the new file, with no journal of the
// old one beside it.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "core/records/vdf_journal.h"
#include "core/records/vdf_replace.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

const char* kDescription = "page=256\nkey=1\nposition=0\nlength=8\nsegment=n\n";

std::vector<BYTE> record(int number) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field(std::string(300, 'n'))});
}

// Makes the new file at `scratch` through the engine, with `count` records; `beforeWrite` hears every
// unit write.
bool make_new_file(const TempDir& dir, const std::string& scratch, int count,
                   const std::function<void()>& beforeWrite) {
    std::vector<BYTE> buffer;
    if (read_description_text(dir, kDescription, &buffer) != 0) return false;
    vdf_state().beforeUnitWrite = beforeWrite;
    bool made = CVdfEngine().Create(scratch.c_str(), buffer.data(), 0) == VDF_OK;
    if (made) {
        Handle h;
        made = h.open(scratch) == VDF_OK;
        for (int i = 0; made && i < count; ++i)
            made = h.insert(record(i)) == VDF_OK;
    }
    vdf_state().beforeUnitWrite = nullptr;
    return made;
}

TEST(VdfReplace, AKillWhileTheNewFileIsMadeLeavesTheOldOne) {
    TempDir dir;
    create_file(dir, "t.vdf", kDescription);
    const std::string path = dir / "t.vdf";
    {
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        ASSERT_EQ(h.insert(record(77)), VDF_OK);
    }
    const std::string old = read_file(path);
    int writes = 0;
    std::string error;
    const std::string counted = dir / "counted.vdf";
    ASSERT_TRUE(make_new_file(dir, counted, 5, [&] { ++writes; }));
    ASSERT_GT(writes, 3);
    for (int stop : {1, 2, writes / 2, writes}) {
        SCOPED_TRACE("killed before write " + std::to_string(stop));
        ChildProcess child([&](int, int) {
            int left = stop;
            return vdf_replace_file(
                       path,
                       [&](const std::string& scratch) {
                           return make_new_file(dir, scratch, 5, [&] {
                               if (--left == 0) raise(SIGKILL);
                           });
                       },
                       &error)
                       ? 0
                       : 1;
        });
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(), -1);
        EXPECT_EQ(read_file(path), old);
        expect_sound_file(path);
    }
}

TEST(VdfReplace, AFinishedReplacementLeavesTheNewFileAlone) {
    TempDir dir;
    create_file(dir, "t.vdf", kDescription);
    const std::string path = dir / "t.vdf";
    // A whole journal of the old file, which must not reach the new one.
    const std::string journal = vdf_journal_path(path);
    {
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        ASSERT_EQ(h.insert(record(77)), VDF_OK);
    }
    dir.write("t.vdf.journal", "VDFJRNL1 a journal of the old file");
    std::string error;
    ASSERT_TRUE(vdf_replace_file(
        path, [&](const std::string& scratch) { return make_new_file(dir, scratch, 3, nullptr); }, &error))
        << error;
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(h.recordCount(), 3u);

    // A refused make: the file stays as it is, and no scratch file is left.
    const std::string now = read_file(path);
    EXPECT_FALSE(vdf_replace_file(
        path, [](const std::string&) { return false; }, &error));
    EXPECT_EQ(error, path + ".new cannot be made");
    EXPECT_EQ(read_file(path), now);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

} // namespace
