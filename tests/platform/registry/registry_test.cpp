/*
 * Checks the registry calls together with the hive files behind them: user.reg for
 * HKEY_CURRENT_USER and machine.reg for HKEY_LOCAL_MACHINE, both in a folder chosen by environment
 * variables. The fixture points that folder at a temporary one; tests then plant or change files
 * directly and look at them through the calls, or make calls and compare the bytes of the files.
 * set_string and get_value each open a key, use it and close it again, so no handle is carried
 * from one step to the next. The environment and the folder are the shared state, which is why the
 * location test puts its variables back and the forked writers leave the clean-up to the parent.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/file_rewrite.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Points the registry at a fresh folder for the length of a test.
class RegistryTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return dir_ + "/" + name; }
    // The result of the read is dropped, so a failed read is noticed only through the text that
    // comes back.
    std::string contents(const char* name) const {
        std::string s;
        read_whole_file(file(name), &s);
        return s;
    }
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // this returns. Binary mode keeps the \r\n line ends as given, and an existing file is
    // overwritten in place, not replaced by a new one.
    void write(const char* name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

    // The order of these three members matters: dir_ is built from temp_, and registry_ from dir_.
    // They are destroyed in reverse, so the folder object outlives the environment setting that
    // names it.
    TempDir temp_;
    const std::string dir_ = temp_.path();
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_};
};

// Creates the key if it is missing, and returns the first error it meets; after a failed create
// there is no handle to close. The size passed leaves out a terminating NUL, so the stored data is
// exactly the bytes of value.
LONG set_string(HKEY root, const char* key, const char* name, const std::string& value) {
    HKEY k;
    DWORD disp;
    LONG rc = RegCreateKeyEx(root, key, 0, const_cast<LPSTR>(" "), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &k, &disp);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                       static_cast<DWORD>(value.size()));
    RegCloseKey(k);
    return rc;
}

// Asks for the size with a null buffer first, then reads into a string of that size. If the open
// or the first query fails, data keeps what it held before, so callers have to check the result
// before they look at it. The access parameter lets a test ask for more rights than reading needs.
LONG get_value(HKEY root, const char* key, const char* name, DWORD* type, std::string* data,
               REGSAM access = KEY_READ) {
    HKEY k;
    LONG rc = RegOpenKeyEx(root, key, 0, access, &k);
    if (rc != ERROR_SUCCESS) return rc;
    DWORD size = 0;
    rc = RegQueryValueEx(k, name, nullptr, type, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
        data->assign(size, '\0');
        rc = RegQueryValueEx(k, name, nullptr, type, reinterpret_cast<LPBYTE>(data->data()), &size);
    }
    RegCloseKey(k);
    return rc;
}

const char* const app_key = "Software\\Brennik\\Ostrel\\Initialization";

} // namespace

TEST_F(RegistryTest, ValuesKeepTheirTypeAndBytes) {
    HKEY k;
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, app_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    DWORD colour = 12632256;
    ASSERT_EQ(RegSetValueEx(k, "Dialog Box Color", 0, REG_DWORD, reinterpret_cast<BYTE*>(&colour), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(k, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("12345"), 5), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);

    // Type and size are asked for first, then the data; a buffer too small gives the size needed.
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "software\\brennik\\OSTREL\\initialization", 0, KEY_ALL_ACCESS, &k),
        ERROR_SUCCESS);
    // 99 is not the expected type, so the check below passes only if the call really fills it in.
    DWORD type = 99, size = 0;
    EXPECT_EQ(RegQueryValueEx(k, "text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 5u); // the text as stored, no terminating NUL
    BYTE four[4];
    // The size goes in as the room in the buffer and comes out as the size of the data. It still
    // holds 5 from the query before, which would promise more room than the four bytes there are.
    size = 4;
    EXPECT_EQ(RegQueryValueEx(k, "Text", nullptr, &type, four, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    DWORD got = 0;
    // Set again because the refused call left 5 here.
    size = 4;
    EXPECT_EQ(RegQueryValueEx(k, "DIALOG BOX COLOR", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(got, 12632256u);
    EXPECT_EQ(RegQueryValueEx(k, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(k, "Text"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(k, "Text"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);

    // A closed handle stays invalid.
    EXPECT_EQ(RegQueryValueEx(k, "Dialog Box Color", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);

    // The key keeps the spelling it was created with, although it was opened in another case
    // since, and the deleted value leaves no line behind.
    EXPECT_EQ(contents("user.reg"), "REGEDIT4\r\n"
                                    "\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
                                    "\"Dialog Box Color\"=dword:00c0c0c0\r\n");
    // Only the current user's hive was used, so the other file must not come into being.
    EXPECT_FALSE(fs::exists(file("machine.reg")));
}

TEST_F(RegistryTest, MissingKeysAndRights) {
    HKEY k;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nothing", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // This number is neither a root key nor a handle that a call gave out.
    EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x4444), "x", 0, KEY_READ, &k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "\\Bad", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_INVALID_PARAMETER);
    // The checks below need an existing key and value; otherwise they would meet
    // ERROR_FILE_NOT_FOUND instead of a refusal.
    ASSERT_EQ(set_string(HKEY_CURRENT_USER, app_key, "A", "1"), ERROR_SUCCESS);

    // A key opened for reading cannot be written, and one opened for writing only cannot be read.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, app_key, 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(k, "A", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 1), ERROR_ACCESS_DENIED);
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, app_key, 0, KEY_SET_VALUE, &k), ERROR_SUCCESS);
    DWORD size = 0;
    // The value exists, so the error comes from the rights the handle was opened with.
    EXPECT_EQ(RegQueryValueEx(k, "A", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    RegCloseKey(k);

    // Opening an existing key with RegCreateKeyEx does not touch the file.
    std::string before = contents("user.reg");
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, app_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
    RegCloseKey(k);
    EXPECT_EQ(contents("user.reg"), before);
}

TEST_F(RegistryTest, ReadOnlyMachineHiveIsReadableButRefusesWrites) {
    write("machine.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Brennik\\Ostrel\\Vastorn]\r\n"
                         "\"Host\"=\"server1\"\r\n");
    // Only the file loses its write permission, the folder stays writable. Since renaming a new
    // file over an old one needs rights on the folder alone, the refusals below have to come from
    // the state of the file itself.
    ASSERT_EQ(chmod(file("machine.reg").c_str(), 0444), 0);
    const char* key = "Software\\Brennik\\Ostrel\\Vastorn";

    DWORD type;
    std::string data;
    EXPECT_EQ(get_value(HKEY_LOCAL_MACHINE, key, "Host", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "server1");
    // Full access is refused, so is every write; the refusal is reported, not swallowed.
    EXPECT_EQ(get_value(HKEY_LOCAL_MACHINE, key, "Host", &type, &data, KEY_ALL_ACCESS), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_string(HKEY_LOCAL_MACHINE, key, "Host", "server2"), ERROR_ACCESS_DENIED);
    // Creating a new key in the read-only hive is refused just like changing an existing one.
    EXPECT_EQ(set_string(HKEY_LOCAL_MACHINE, "Software\\New", "Host", "x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(get_value(HKEY_LOCAL_MACHINE, key, "Host", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "server1");
    // The user's hive beside it is still writable.
    EXPECT_EQ(set_string(HKEY_CURRENT_USER, key, "Host", "mine"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, FolderThatCannotBeMadeReportsTheFailure) {
    // A regular file stands where a parent folder would be needed, so creating the registry folder
    // below it must fail.
    write("plainfile", "x");
    setenv("OSTREL_REGISTRY_DIR", file("plainfile/registry").c_str(), 1);
    DWORD type;
    std::string data;
    // Reading treats a hive that is not there as empty, so the key is simply not found; only the
    // writes below report that the folder cannot be used.
    EXPECT_EQ(get_value(HKEY_LOCAL_MACHINE, app_key, "A", &type, &data), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(set_string(HKEY_LOCAL_MACHINE, app_key, "A", "1"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_string(HKEY_CURRENT_USER, app_key, "A", "1"), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, DamagedFileIsReadButNeverRewritten) {
    const std::string damaged =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
        "\"Good\"=\"kept\"\r\n"
        "\"Broken\"=dword:xyz\r\n"
        "\"Later\"=dword:00000005\r\n";
    write("user.reg", damaged);
    DWORD type;
    std::string data;
    EXPECT_EQ(get_value(HKEY_CURRENT_USER, app_key, "Good", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(get_value(HKEY_CURRENT_USER, app_key, "Later", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    // The broken line is skipped as a whole, and its value counts as missing, while the value
    // after it was read.
    EXPECT_EQ(get_value(HKEY_CURRENT_USER, app_key, "Broken", &type, &data), ERROR_FILE_NOT_FOUND);

    ::testing::internal::CaptureStderr();
    // Writing the hive back would lose the line that could not be read, so the change is refused
    // and the note on stderr has to name the file and the line.
    EXPECT_EQ(set_string(HKEY_CURRENT_USER, app_key, "New", "v"), ERROR_BADDB);
    std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(note.find(file("user.reg")), std::string::npos);
    EXPECT_NE(note.find("line 5"), std::string::npos);
    EXPECT_EQ(contents("user.reg"), damaged);
}

// A hive whose keys nest 50,000 deep is read, looked up and changed through the registry calls.
TEST_F(RegistryTest, DeeplyNestedKeysInTheFile) {
    // One name and 49,999 times "\d" make 50,000 levels in 100,006 characters.
    std::string deep = "Software";
    for (int i = 1; i < 50000; ++i)
        deep += "\\d";
    write("user.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + deep + "]\r\n\"v\"=\"deep\"\r\n");
    DWORD type;
    std::string data;
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, deep.c_str(), "v", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "deep");
    EXPECT_EQ(set_string(HKEY_CURRENT_USER, (deep + "\\more").c_str(), "w", "deeper"), ERROR_SUCCESS);
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, (deep + "\\more").c_str(), "w", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "deeper");
    // Each key line once: the file grows with the paths, not with their squares.
    EXPECT_LT(contents("user.reg").size(), 3 * deep.size());
}

// The hive kept from the last read is used only while the file is the one it was read from: a file
// replaced by another program, or rewritten in place, is read again, even at the same size.
TEST_F(RegistryTest, KeptHiveFollowsTheFile) {
    // Each value used here is one character long, so all versions of the file have the same size
    // and the size cannot give a change away.
    const auto hive_with = [](const char* value) {
        return std::string(
                   "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
                   "\"A\"=\"") +
               value + "\"\r\n";
    };
    DWORD type;
    std::string data;
    write("user.reg", hive_with("1"));
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, app_key, "A", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "1");

    // Replaced by rename, as the writers of the registry do.
    write("user.reg.new", hive_with("2"));
    ASSERT_EQ(rename(file("user.reg.new").c_str(), file("user.reg").c_str()), 0);
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, app_key, "A", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "2");

    // Rewritten in place at the same size; only its times tell.
    write("user.reg", hive_with("3"));
    // The first entry leaves the access time alone, the second sets the modification time to a
    // fixed second far from that of the earlier write. Two quick writes could otherwise carry the
    // same time.
    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file("user.reg").c_str(), later, 0), 0);
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, app_key, "A", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "3");

    // Changed through the registry.
    ASSERT_EQ(set_string(HKEY_CURRENT_USER, app_key, "A", "4"), ERROR_SUCCESS);
    ASSERT_EQ(get_value(HKEY_CURRENT_USER, app_key, "A", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, "4");

    // Gone: an empty hive.
    ASSERT_EQ(remove(file("user.reg").c_str()), 0);
    // The hive kept in memory must not outlive its file.
    EXPECT_EQ(get_value(HKEY_CURRENT_USER, app_key, "A", &type, &data), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryLocation, FolderFromTheEnvironment) {
    struct Case {
        const char* override_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The override is taken as it is, without an ostrel folder below it, and an empty one counts
    // as unset. XDG_CONFIG_HOME counts only as an absolute path; otherwise .config under HOME is
    // used.
    const Case cases[] = {
        {"/srv/reg", "/x/config", "/home/u", "/srv/reg/user.reg"},
        {nullptr, "/x/config", "/home/u", "/x/config/ostrel/user.reg"},
        {"", "/x/config", "/home/u", "/x/config/ostrel/user.reg"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/ostrel/user.reg"},
        {nullptr, "relative/config", "/home/u", "/home/u/.config/ostrel/user.reg"},
    };
    const char* names[] = {"OSTREL_REGISTRY_DIR", "XDG_CONFIG_HOME", "HOME"};
    // The values are copied because the later setenv calls may invalidate what getenv returned,
    // and had tells a variable that was unset from one that was empty.
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) saved[i] = v;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.override_dir, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        // A fatal assertion would leave the function here and skip the loop that restores the
        // environment.
        EXPECT_EQ(hive_file_path(HiveId::current_user), c.expected);
        std::string machine = c.expected;
        // "user.reg" is 8 characters long, so this swaps just the file name at the end of the
        // path.
        machine.replace(machine.size() - 8, 8, "machine.reg");
        EXPECT_EQ(hive_file_path(HiveId::local_machine), machine);
    }
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// Two programs writing the same hive at once: every value of both arrives, and a reader watching
// meanwhile never sees a partly written or damaged file.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int per_writer = 30;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // The child inherits the environment, and with it the registry folder of this test.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Assertions that fail in the child would not reach the parent's test result, so
            // failures are counted and reported through the exit status.
            int failures = 0;
            for (int i = 0; i < per_writer; ++i) {
                std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
                // Both write into the shared key and into a key of their own, which they create.
                if (set_string(HKEY_CURRENT_USER, app_key, name.c_str(), name) != ERROR_SUCCESS) ++failures;
                // i % 3 spreads the 30 values over three keys of ten each, so the writers create
                // keys as well as values while they compete.
                std::string own =
                    std::string(app_key) + "\\Writer" + std::to_string(w) + "\\" + std::to_string(i % 3);
                if (set_string(HKEY_CURRENT_USER, own.c_str(), name.c_str(), name) != ERROR_SUCCESS)
                    ++failures;
            }
            // _exit runs no destructors, so the child does not tear down the fixture that the
            // parent and the other writer still use.
            _exit(failures == 0 ? 0 : 1);
        }
        writers[w] = pid;
    }

    // Watch the file while they write.
    size_t last_count = 0;
    int running = 2;
    while (running > 0) {
        std::string text;
        // The file may not exist yet in the first rounds; those are passed over.
        if (read_whole_file(file("user.reg"), &text) == 0) {
            Hive hive;
            HiveParseResult r = hive_parse(text, "HKEY_CURRENT_USER", &hive);
            ASSERT_FALSE(r.damaged) << r.problem;
            size_t count = 0;
            // The count stays 0 until the shared key appears. The writers' own keys lie below it
            // and are not looked at here.
            if (const HiveKey* k = hive_find_key(hive, app_key)) count = k->entries.size();
            EXPECT_GE(count, last_count); // values are never lost on the way
            last_count = count;
        }
        // By reference, so that setting a pid to 0 marks the writer as done and it is not waited
        // for twice.
        for (pid_t& pid : writers) {
            if (pid == 0) continue;
            int status = 0;
            // WNOHANG returns at once while the writer still runs, which keeps the loop reading
            // the file.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                pid = 0;
                --running;
            }
        }
    }

    // Each value equals its name, so a value stored under the wrong name would show. In all, 60
    // values in the shared key and 60 in the writers' own keys have to be there.
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < per_writer; ++i) {
            std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
            DWORD type;
            std::string data;
            ASSERT_EQ(get_value(HKEY_CURRENT_USER, app_key, name.c_str(), &type, &data), ERROR_SUCCESS)
                << name;
            EXPECT_EQ(data, name);
            std::string own =
                std::string(app_key) + "\\Writer" + std::to_string(w) + "\\" + std::to_string(i % 3);
            ASSERT_EQ(get_value(HKEY_CURRENT_USER, own.c_str(), name.c_str(), &type, &data), ERROR_SUCCESS)
                << name;
        }
    }
    // No temporary files are left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        (void)e;
        ++files;
    }
    // Only user.reg may remain; a lock file in this folder would be counted too.
    EXPECT_EQ(files, 1);
}
