/*
 * Checks CUtilities for exact log text, the results and message boxes of failing file calls,
 * whole-file helpers, and typed registry values. A shared fixture pins the time zone and installs
 * a settable clock before a test body runs, so that log stamps can be compared byte for byte.
 * Files go into the fixture's folder, and messages are collected in boxes() and compared there.
 * Several tests run their steps in order on the same file or key, so a later expectation can
 * depend on what an earlier call wrote.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

#include "core/util/utilities.h"
#include "platform/base/clock.h"
#include "platform/registry/registry.h"
#include "tests/core/core_test_support.h"

namespace {

// Local time is UTC and the clock stands at 2000-01-01 00:00:00 (a Saturday) in these tests.
class UtilitiesTest : public CoreFolderTest {
protected:
    // The old TZ is copied into a string because the pointer from getenv may not survive the
    // setenv below. had_tz_ separates an unset variable from one set to an empty text, which
    // TearDown has to restore differently. tzset makes the C library take up the new zone.
    void SetUp() override {
        CoreFolderTest::SetUp();
        const char* tz = std::getenv("TZ");
        had_tz_ = tz != nullptr;
        if (tz) tz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        set_clock(&clock_);
    }
    // Undoes SetUp in reverse. The clock is uninstalled first because clock_ is a member of the
    // fixture and is destroyed with it; a pointer left installed would dangle.
    void TearDown() override {
        set_clock(nullptr);
        if (had_tz_)
            setenv("TZ", tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        CoreFolderTest::TearDown();
    }
    VirtualClock clock_;
    std::string tz_;
    bool had_tz_ = false;
};

const std::string stars(31, '*');

} // namespace

TEST_F(UtilitiesTest, LogEntryBytes) {
    CUtilities u;
    EXPECT_EQ(u.WriteLogEntry(path("k5.log"), "Start"), 1);
    // advance counts milliseconds: 13 * 3600 + 5 * 60 + 9 = 47109 seconds, times 1000, moves
    // midnight to 13:05:09.
    clock_.advance((13 * 3600 + 5 * 60 + 9) * 1000);
    EXPECT_EQ(u.WriteLogEntry(path("k5.log"), "End"), 1);
    EXPECT_EQ(contents("k5.log"), "\r\n" + stars + "\r\nSat, Jan 01, 2000, 00:00:00\r\nStart\r\n" + "\r\n" +
                                      stars + "\r\nSat, Jan 01, 2000, 13:05:09\r\nEnd\r\n");
    // AppendToLog adds the text as it is, without stamp or line end, so "raw" runs straight into
    // the next stamp. AppendTimestamped writes stamp, text and line end, but not the blank line
    // and stars of WriteLogEntry.
    EXPECT_EQ(u.AppendToLog(path("k5.log"), "raw"), 1);
    EXPECT_EQ(u.AppendTimestamped(path("k5.log"), "stamped"), 1);
    EXPECT_EQ(contents("k5.log"), "\r\n" + stars + "\r\nSat, Jan 01, 2000, 00:00:00\r\nStart\r\n" + "\r\n" +
                                      stars + "\r\nSat, Jan 01, 2000, 13:05:09\r\nEnd\r\n" + "raw" +
                                      "Sat, Jan 01, 2000, 13:05:09\r\nstamped\r\n");
    EXPECT_EQ(u.TodayText(), "01 January 2000");
    EXPECT_TRUE(boxes().empty());

    // struct tm counts years from 1900 and months from 0, so 103 and 11 mean December 2003;
    // weekday 3 is Wednesday.
    struct tm t = {};
    t.tm_year = 103;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_wday = 3;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    EXPECT_EQ(log_time_text(t), "Wed, Dec 31, 2003, 23:59:58");
}

TEST_F(UtilitiesTest, TheLogsTimesMoveForwardOnlyWhenTheSystemClockIsBehindTheScriptsClock) {
    // A script's clock ran ahead of the system clock; when the system clock is back in force the log does
    // not go back in time. A clock put in afterwards is taken as it is.
    VirtualClock ahead(4102444800); // 2100-01-01 00:00:00
    struct Step {
        Clock* clock; // null: the system clock
        const char* logged;
    };
    // The order matters: the second row expects the 2100 stamp only because the first has just
    // logged it. The last row leaves clock_ installed, so the local clock is no longer in use when
    // it goes out of scope.
    const Step steps[] = {{&ahead, "Fri, Jan 01, 2100, 00:00:00"},
                          {nullptr, "Fri, Jan 01, 2100, 00:00:00"},
                          {&clock_, "Sat, Jan 01, 2000, 00:00:00"}};
    CUtilities u;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.logged);
        set_clock(s.clock);
        ASSERT_EQ(u.WriteLogEntry(path("times.log"), "x"), 1);
        const std::string log = contents("times.log");
        // The first two rows expect the same stamp, so the search runs from the end. Comparing
        // everything after the match also catches a wrong second stamp: the match would then be
        // the first entry, with the second one trailing behind it.
        const size_t entry = log.rfind(s.logged);
        ASSERT_NE(entry, std::string::npos) << log;
        EXPECT_EQ(log.substr(entry), std::string(s.logged) + "\r\nx\r\n") << log;
    }
}

TEST_F(UtilitiesTest, LogAndTextFileFailures) {
    struct Case {
        int which; // 0 WriteLogEntry, 1 AppendToLog, 2 AppendTimestamped, 3 AppendTextFile
        const char* file;
        int result;
        const char* box; // nullptr: none
        bool created;
    };
    // An empty name counts as success for the three log calls but as failure for AppendTextFile,
    // and none of them shows a box. The box says "create" when the file is not there and "open"
    // when something of that name exists.
    const Case cases[] = {
        {0, "", 1, nullptr, false},
        {1, "", 1, nullptr, false},
        {2, "", 1, nullptr, false},
        {3, "", 0, nullptr, false},
        {2, "new.log", 0, "Failed to open the log file", false}, // only appends to an existing file
        {3, "new.txt", 1, nullptr, true},
        {0, "nofolder/a.log", 0, "Failed to create the log file", false},
        {1, "nofolder/a.log", 0, "Failed to create the log file", false},
        {3, "nofolder/a.txt", 0, "Failed to create the text file", false},
        {0, "folder.log", 0, "Failed to open the log file", true},
        {3, "folder.log", 0, "Failed to open the text file", true},
    };
    // A folder under a log's name exists but cannot be opened for writing, which gives the "open"
    // messages. It also explains why created is true in those rows.
    std::filesystem::create_directory(path("folder.log"));
    CUtilities u;
    for (const Case& c : cases) {
        boxes().clear();
        // The empty name must reach the call still empty, so it is not joined to the test folder.
        std::string p = *c.file ? path(c.file) : "";
        int r = 0;
        switch (c.which) {
        case 0:
            r = u.WriteLogEntry(p, "t");
            break;
        case 1:
            r = u.AppendToLog(p, "t");
            break;
        case 2:
            r = u.AppendTimestamped(p, "t");
            break;
        case 3:
            r = u.AppendTextFile(p, "t") ? 1 : 0;
            break;
        }
        EXPECT_EQ(r, c.result) << c.which << " " << c.file;
        if (c.box) {
            ASSERT_EQ(boxes().size(), 1u) << c.which << " " << c.file;
            EXPECT_EQ(boxes()[0], c.box);
        } else {
            EXPECT_TRUE(boxes().empty()) << c.which << " " << c.file;
        }
        if (*c.file) {
            EXPECT_EQ(exists(c.file), c.created) << c.file;
        }
    }
}

TEST_F(UtilitiesTest, WholeFiles) {
    // The length is given because the literal would otherwise end at its NUL. The size below
    // counts all 7 bytes, while the text reads stop after 3.
    write("a.txt", std::string("abc\0def", 7));
    CUtilities u;
    EXPECT_EQ(u.ReadFile(path("a.txt")), "abc"); // up to the first NUL
    EXPECT_EQ(u.ReadFile(""), "");
    EXPECT_EQ(u.ReadTextFile(path("missing")), "");
    EXPECT_EQ(u.GetFileSize(path("a.txt")), 7u);
    EXPECT_EQ(u.GetFileSize(path("missing")), 0u);
    EXPECT_EQ(u.FileExists(path("a.txt")), 1);
    EXPECT_EQ(u.FileExists(path("missing")), 0);

    // Open returns 0 on success and a cause otherwise. After a failed one ReadAll gives an empty
    // text and Close returns 0. A path below a plain file has a different cause from a missing
    // name.
    EXPECT_EQ(u.Open(path("missing")), FILE_CAUSE_NOT_FOUND);
    EXPECT_EQ(u.ReadAll(), "");
    EXPECT_EQ(u.Close(), 0);
    EXPECT_EQ(u.Open(path("a.txt/below")), FILE_CAUSE_BAD_PATH);
    EXPECT_EQ(u.Open(dir_), FILE_CAUSE_ACCESS_DENIED);
    EXPECT_EQ(u.Open(path("a.txt")), 0);
    EXPECT_EQ(u.ReadAll(), "abc");
    EXPECT_EQ(u.Close(), 1);

    // A missing file is success for DeleteIfExists but failure for RemoveFile, which accepts only
    // the empty name as nothing to do.
    EXPECT_EQ(u.DeleteIfExists(path("missing")), 1);
    EXPECT_EQ(u.RemoveFile(""), 1);
    EXPECT_EQ(u.RemoveFile(path("missing")), 0);
    EXPECT_EQ(u.RemoveFile(path("a.txt")), 1);
    EXPECT_FALSE(exists("a.txt"));
    write("b.txt", "b");
    EXPECT_EQ(u.DeleteIfExists(path("b.txt")), 1);
    EXPECT_FALSE(exists("b.txt"));
}

TEST_F(UtilitiesTest, RegistryTypeRules) {
    const std::string key = "Software\\Brennik\\Ostrel\\Initialization";
    // Writes through the registry calls directly, to choose the type and the exact byte count; no
    // terminating NUL is stored. A failed ASSERT leaves only this lambda, not the test.
    auto set_raw = [&](const char* name, DWORD type, const std::string& data) {
        HKEY k;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                 nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(k, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(k);
    };
    set_raw("Seven", REG_SZ, "7");
    set_raw("Four digits", REG_SZ, "1234");
    set_raw("Five digits", REG_SZ, "12345");
    set_raw("Dword", REG_DWORD, std::string("\x41\x00\x00\x00", 4));
    set_raw("Binary", REG_BINARY, "ab");
    set_raw("Text with NUL", REG_SZ, std::string("ab\0cd", 5));

    struct IntCase {
        const char* name;
        int expected;
    };
    // The default is -9 so that a value read as 0 can be told from a read that fell back. Dword
    // holds the bytes 41 00 00 00, lowest first: 0x41 as a number, "A" as text.
    const IntCase ints[] = {
        {"Seven", 0},                            // a text that fits in four bytes reads as 0
        {"Four digits", 0}, {"Five digits", -9}, // a longer one cannot be read: the default
        {"Dword", 0x41},    {"Binary", 0},       {"Missing", -9},
    };
    CUtilities u;
    for (const IntCase& c : ints)
        EXPECT_EQ(u.GetRegistryInt("Initialization", c.name, -9), c.expected) << c.name;
    EXPECT_EQ(u.GetRegistryInt("No Section", "Seven", -9), -9);
    EXPECT_EQ(u.GetRegistryInt("Initialization", "Seven", -9, "Other"), -9);

    struct TextCase {
        const char* name;
        const char* expected;
    };
    const TextCase texts[] = {
        {"Five digits", "12345"},
        {"Dword", "A"}, // any type: the data up to the first NUL
        {"Text with NUL", "ab"},
        {"Missing", "default"},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(u.GetRegistryString("Initialization", c.name, "default"), c.expected) << c.name;

    // Writing and reading back.
    EXPECT_EQ(u.SetRegistryString("Print", "Printer Name", "PDF \"file\" \\ printer"), 1);
    // The name is found in another letter case, and quotes and backslashes come back unchanged.
    EXPECT_EQ(u.GetRegistryString("Print", "printer name", ""), "PDF \"file\" \\ printer");
    EXPECT_EQ(u.SetRegistryInt("Print", "Copies", -3), 1);
    EXPECT_EQ(u.GetRegistryInt("Print", "Copies", 0), -3);
    EXPECT_EQ(u.SetRegistryString("Print", "Empty", ""), 1);
    // An empty text fits in four bytes, so it reads as 0 and not as the default 5.
    EXPECT_EQ(u.GetRegistryInt("Print", "Empty", 5), 0);
    // The last argument selects a separate branch: the value is found with "Mirel" and not without
    // it.
    EXPECT_EQ(u.SetRegistryInt("Section", "Value", 1, "Mirel"), 1);
    EXPECT_EQ(u.GetRegistryInt("Section", "Value", 0, "Mirel"), 1);
    EXPECT_EQ(u.GetRegistryInt("Section", "Value", 0), 0);

    // The machine-wide hive is a hive of its own.
    EXPECT_EQ(u.SetMachineRegistryInt("Vastorn", "Port", 21), 1);
    EXPECT_EQ(u.GetMachineRegistryInt("Vastorn", "Port", 0), 21);
    EXPECT_EQ(u.GetRegistryInt("Vastorn", "Port", 0), 0);
    // 21 is stored as the bytes 15 00 00 00 in hex, so the text up to the first NUL is the single
    // character 0x15.
    EXPECT_EQ(u.GetMachineRegistryString("Vastorn", "Port", "x"), "\x15");
}

TEST_F(UtilitiesTest, MachineHiveThatCannotBeWritten) {
    CUtilities u;
    // This first write puts the hive file on disk, so that chmod has something to act on.
    ASSERT_EQ(u.SetMachineRegistryInt("Console", "Mode", 2), 1);
    std::string machine = dir_ + "/registry/machine.reg";
    ASSERT_EQ(chmod(machine.c_str(), 0444), 0);
    // Reads ask for full access, which such a hive refuses: they give their defaults.
    EXPECT_EQ(u.GetMachineRegistryInt("Console", "Mode", 7), 7);
    EXPECT_EQ(u.GetMachineRegistryString("Console", "Mode", "d"), "d");
    // A write that cannot be done is reported.
    EXPECT_EQ(u.SetMachineRegistryInt("Console", "Mode", 3), 0);
    ASSERT_EQ(chmod(machine.c_str(), 0600), 0);
    // Still 2, so the refused write of 3 left the stored value alone, and the default 7 above came
    // from the refusal, not from a lost value.
    EXPECT_EQ(u.GetMachineRegistryInt("Console", "Mode", 7), 2);
}
