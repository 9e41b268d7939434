/*
 * Checks how setup derives its folders: the source from the folder it was started in, the form in
 * which a typed folder is kept, and the destination offered at first. The first two are string
 * functions, while the last depends on environment variables that the test replaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/paths.h"
#include "setup/setup_dlg.h"
#include "tests/support/temp_dir.h"

// The cut keeps the separator and falls at the first folder beginning with DISK in capitals, so
// C:\DISKS\SETUP\DISK01 gives C:\.
TEST(SetupPaths, TheStartFolderIsCutBeforeItsFirstDisk) {
    struct Case {
        std::string start, source;
    } cases[] = {
        {"/media/x/DISK01", "/media/x/"},
        {"E:\\SETUP\\DISK01", "E:\\SETUP\\"},
        {"C:\\DISKS\\SETUP\\DISK01", "C:\\"},
        {"/media/x/disk01", "/media/x/disk01"},
        {"DISK01", "DISK01"},
        {"A:\\", "A:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(setup_source_from_start_folder(c.start), c.source);
    }
}

TEST(SetupPaths, FoldersEndInTheirOwnSeparator) {
    struct Case {
        std::string text, folder;
    } cases[] = {
        {"E:\\CD", "E:\\CD\\"},
        {"E:\\CD\\", "E:\\CD\\"},
        {"/media/cd", "/media/cd/"},
        {"/media/cd/", "/media/cd/"},
        {"", "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSetupDlg::NormalizeDirectory(c.text), c.folder);
    }
}

TEST(SetupPaths, TheDestinationOfferedIsTheUsersDataFolder) {
    struct Case {
        const char* data_home;
        std::string destination;
    } cases[] = {
        {"/srv/data", "C:\\srv\\data\\ostrel\\"},
        {"", "C:\\home\\user\\.local\\share\\ostrel\\"},
        {"relative", "C:\\home\\user\\.local\\share\\ostrel\\"},
    };
    ScopedEnv home("HOME", "/home/user");
    ScopedEnv drives("OSTREL_DRIVES", "");
    reset_drive_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home);
        ScopedEnv data("XDG_DATA_HOME", c.data_home);
        // An empty or relative XDG_DATA_HOME is ignored in favour of .local/share under HOME.
        EXPECT_EQ(setup_default_destination(), c.destination);
    }
    reset_drive_table();
}
