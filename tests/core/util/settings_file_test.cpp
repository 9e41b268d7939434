#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/util/utilities.h"
#include "tests/core/core_test_support.h"

namespace {

class SettingsFileTest : public CoreFolderTest {};

} // namespace

TEST_F(SettingsFileTest, ReadingAKey) {
    struct Case {
        const char* file; // nullptr: no file
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"MODE = 2\r\n", "MODE", "2"},
        {"OLDMODE = 5\r\n", "MODE", "0"}, // only a whole key at the start of a line answers
        {"OLDMODE = 5\r\nMODE = 3\r\n", "MODE", "3"},
        {"mode = 4\r\n", "MODE", "0"}, // keys are case-sensitive
        {nullptr, "MODE", "0"},
        {"A = 1\r\nMODE = 7", "MODE", "7"},        // last line without a line end
        {"A = 1\nMODE = 8\nB = 2\n", "MODE", "8"}, // LF line ends
        {"MODE = 9\r", "MODE", "9"},               // a trailing CR is not part of the value
        {"MODE = a\rb\r\n", "MODE", "a\rb"},       // a CR inside the value stays
        {"MODE = \r\n", "MODE", ""},               // an empty value is a value
        {"MODE = 1\r\nMODE = 2\r\n", "MODE", "1"}, // the first (newest) entry counts
        {"OSTRUN K4 HEADER = Title\r\nOSTRUN K4 = X\r\n", "OSTRUN K4", "X"},
        {"MODE =2\r\n", "MODE", "0"},
    };
    CUtilities u;
    for (const Case& c : cases) {
        std::string name = "ostrel.des";
        std::filesystem::remove(path(name));
        if (c.file) write(name, c.file);
        EXPECT_EQ(u.GetKeyValue(c.key, "0", path(name)), c.expected) << (c.file ? c.file : "(no file)");
    }
}

TEST_F(SettingsFileTest, WritingAKey) {
    struct Case {
        const char* before; // nullptr: no file
        const char* key;
        const char* value;
        const char* def;
        const char* after; // nullptr: still no file
    };
    const Case cases[] = {
        {"B = 2\r\n", "A", "1", "0", "A = 1\r\nB = 2\r\n"},
        {"A = 1\r\nB = 2\r\n", "A", "0", "0", "B = 2\r\n"},
        {nullptr, "A", "0", "0", nullptr},
        {nullptr, "A", "1", "0", "A = 1\r\n"},
        {"B = 2\r\nA = 1\r\nC = 3\r\n", "A", "5", "0", "A = 5\r\nB = 2\r\nC = 3\r\n"},
        // Another key that ends or begins with the same letters is never touched.
        {"OLDMODE = 5\r\nMODE = 1\r\n", "MODE", "2", "0", "MODE = 2\r\nOLDMODE = 5\r\n"},
        {"MODEX = 1\r\nXMODE = 2\r\n", "MODE", "3", "0", "MODE = 3\r\nMODEX = 1\r\nXMODE = 2\r\n"},
        {"MODEX = 1\r\n", "MODE", "0", "0", "MODEX = 1\r\n"},
        // Other lines keep their bytes, LF line ends included.
        {"X = 1\nA = 5\nY = 2", "A", "6", "0", "A = 6\r\nX = 1\nY = 2"},
        {"X = 1\r\nA = 5", "A", "0", "0", "X = 1\r\n"},
        // Every line of the key goes, so an older duplicate cannot come back.
        {"A = 1\r\nB = 2\r\nA = 7\r\n", "A", "0", "0", "B = 2\r\n"},
        // The same value again changes nothing, also when it is the default.
        {"B = 2\r\nA = 1\r\n", "A", "1", "0", "B = 2\r\nA = 1\r\n"},
        {"B = 2\r\nA = 0\r\n", "A", "0", "0", "B = 2\r\nA = 0\r\n"},
        {"", "A", "", "", ""},
        {"A = x\r\n", "A", "", "", ""},
    };
    CUtilities u;
    for (const Case& c : cases) {
        std::string name = "ostrel.des";
        std::filesystem::remove(path(name));
        if (c.before) write(name, c.before);
        EXPECT_TRUE(u.SetKeyValue(c.key, c.value, c.def, path(name))) << c.key << "=" << c.value;
        if (c.after)
            EXPECT_EQ(contents(name), c.after) << (c.before ? c.before : "(no file)");
        else
            EXPECT_FALSE(exists(name));
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SettingsFileTest, RefusedWrites) {
    CUtilities u;
    write("ostrel.des", "A = 1\r\n");
    // A line break in a value would add a line of another key.
    EXPECT_FALSE(u.SetKeyValue("A", "2\r\nOSTRUN = X", "0", path("ostrel.des")));
    EXPECT_FALSE(u.SetKeyValue("A\nB", "2", "0", path("ostrel.des")));
    EXPECT_EQ(contents("ostrel.des"), "A = 1\r\n");

    ASSERT_EQ(chmod(path("ostrel.des").c_str(), 0444), 0);
    EXPECT_FALSE(u.SetKeyValue("A", "2", "0", path("ostrel.des")));
    EXPECT_EQ(contents("ostrel.des"), "A = 1\r\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Failed to open or create OSTREL.DES");

    EXPECT_FALSE(u.SetKeyValue("A", "2", "0", path("missing/ostrel.des")));
    EXPECT_EQ(boxes().size(), 2u);
}

TEST_F(SettingsFileTest, WindowsStylePathsFindTheFile) {
    write("OSTREL.DES", "A = 1\r\n");
    CUtilities u;
    std::string windows_path = dir_ + "\\ostrel.des";
    EXPECT_EQ(u.GetKeyValue("A", "0", windows_path), "1");
    EXPECT_TRUE(u.SetKeyValue("B", "2", "0", windows_path));
    EXPECT_EQ(contents("OSTREL.DES"), "B = 2\r\nA = 1\r\n");
    EXPECT_FALSE(exists("ostrel.des"));
}

// Two programs changing the settings file at once: each one's keys all arrive.
TEST_F(SettingsFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int per_writer = 40;
    std::string file = path("ostrel.des");
    write("ostrel.des", "KEEP = 1\r\n");
    pid_t pids[2];
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CUtilities u;
            int failures = 0;
            for (int i = 0; i < per_writer; ++i)
                if (!u.SetKeyValue("W" + std::to_string(w) + " " + std::to_string(i), std::to_string(i), "",
                                   file))
                    ++failures;
            _exit(failures == 0 ? 0 : 1);
        }
        pids[w] = pid;
    }
    for (pid_t pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    CUtilities u;
    EXPECT_EQ(u.GetKeyValue("KEEP", "", file), "1");
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < per_writer; ++i)
            EXPECT_EQ(u.GetKeyValue("W" + std::to_string(w) + " " + std::to_string(i), "missing", file),
                      std::to_string(i));
}
