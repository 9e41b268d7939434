// The label of a file system: read from its superblock in an image that the file-system maker labelled, and
// from a folder of label links leading to a real block device.
#include "platform/base/volume_label.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kMakeExt2 = "/usr/sbin/mke2fs";

// A small ext2 image made by the file-system maker with that label ("" for none).
std::string make_image(const TempDir& folder, const std::string& name, const std::string& label) {
    const std::string image = folder / name;
    const std::string labelOption = label.empty() ? std::string() : " -L '" + label + "'";
    const std::string line =
        std::string(kMakeExt2) + " -q -F -t ext2" + labelOption + " " + image + " 256 >/dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return image;
}

TEST(VolumeLabel, TheSuperblockOfAnImageGivesItsLabel) {
    if (!std::filesystem::exists(kMakeExt2)) GTEST_SKIP() << "no mke2fs (scripts/install-deps installs it)";
    TempDir folder;
    folder.write("plain.txt", "no file system here");
    const struct {
        const char* name;
        std::string node;
        const char* label;
    } cases[] = {
        {"a label", make_image(folder, "shop.img", "SHOP DISK"), "SHOP DISK"},
        // U+00E9 written by the maker in UTF-8, returned in the ANSI page.
        {"a label beyond ASCII", make_image(folder, "cafe.img", "Caf\xC3\xA9"), "Caf\xE9"},
        {"no label", make_image(folder, "bare.img", ""), ""},
        {"no file system", folder / "plain.txt", ""},
        {"no such node", folder / "missing.img", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(probe_volume_label(c.node), c.label);
    }
}

// A block device of this machine, or "".
std::string some_block_device(dev_t* number) {
    std::unique_ptr<DIR, int (*)(DIR*)> dev(opendir("/dev"), closedir);
    if (!dev) return std::string();
    while (const dirent* entry = readdir(dev.get())) {
        const std::string path = std::string("/dev/") + entry->d_name;
        struct stat facts {};
        if (lstat(path.c_str(), &facts) == 0 && S_ISBLK(facts.st_mode)) {
            *number = facts.st_rdev;
            return path;
        }
    }
    return std::string();
}

TEST(VolumeLabel, ALinkOfTheLabelFolderNamesItsDevice) {
    dev_t device = 0;
    const std::string node = some_block_device(&device);
    if (node.empty()) GTEST_SKIP() << "this machine shows no block device";
    TempDir folder;
    ASSERT_EQ(symlink(node.c_str(), (folder / "SHOP\\x20DISK\\x2fA").c_str()), 0);
    ASSERT_EQ(symlink((folder / "gone").c_str(), (folder / "DANGLING").c_str()), 0);
    folder.write("NOT-A-LINK", "");
    ASSERT_EQ(symlink("/dev/null", (folder / "CHARACTER").c_str()), 0);
    EXPECT_EQ(label_in_link_folder(folder.path(), device), "SHOP DISK/A");
    EXPECT_EQ(label_in_link_folder(folder.path(), device + 1), "");
    EXPECT_EQ(label_in_link_folder(folder / "missing", device), "");
}

TEST(VolumeLabel, AFolderWithoutABlockDeviceOfItsOwnHasNoLabel) {
    // /proc is the kernel's view of its processes, on no device.
    EXPECT_EQ(volume_label_of("/proc"), "");
    EXPECT_EQ(volume_label_of("/no/such/folder"), "");
}

} // namespace
