/*
 * Tests the mapping of Windows-style paths onto a POSIX file tree, and the Win32-style file calls
 * that take such paths. Most tests fill a TempDir, point drive Q at it and compare what a call
 * reports with the names really on the disk. Inputs and expected results sit in tables, and a loop
 * runs each row and prints its input on failure. Drive roots, the environment and the current
 * directory belong to the whole process, so a test that changes them must put them back before the
 * next one runs.
 */
#include "platform/base/paths.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Points drive Q at a test folder while it lives.
class DriveQ {
public:
    explicit DriveQ(const std::string& root) { set_drive_root('Q', root.c_str()); }
    // Locals are destroyed in reverse order, so a DriveQ declared after its TempDir gives up the
    // drive while the TempDir still exists.
    ~DriveQ() { set_drive_root('Q', nullptr); }
};

// Names come back in the order the find calls give them, unsorted, so comparing the result also
// checks the order. A failed search gives an empty list whatever its error was.
std::vector<std::string> list(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled fd with the first match, so the name is taken before
    // asking for the next.
    do
        names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    // Read before FindClose, which may set the last error itself.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return names;
}

} // namespace

TEST(Paths, MapsWindowsPathsOntoExistingNames) {
    TempDir dir;
    dir.write("Data/File.vdf", "x");
    // Two folders that differ only in case need a case-sensitive file system under the TempDir.
    dir.mkdir("dup");
    dir.mkdir("DUP");
    dir.write("\u00E4rger.txt", "x"); // a-umlaut, stored in UTF-8
    DriveQ q(dir.path());
    const std::string root = dir.path();
    struct Case {
        const char* in;
        std::string out;
    };
    // In the third row "." is skipped, ".." cancels "Data" and the doubled backslash counts as
    // one, which leaves DATA/File.vdf, found as Data/File.vdf. Once a component is missing, as
    // with MISSING, the rest is kept as typed. "Dup" has no exact match, and "DUP" wins because
    // 'U' (0x55) sorts before 'u' (0x75).
    const Case cases[] = {
        {"Q:\\DATA\\FILE.VDF", root + "/Data/File.vdf"},
        {"q:/data/file.vdf", root + "/Data/File.vdf"},
        {"Q:\\Data\\.\\..\\DATA\\\\File.vdf", root + "/Data/File.vdf"},
        {"Q:\\..\\..\\Data", root + "/Data"},             // no way above the drive's root
        {"Q:\\DATA\\FILE.VDF.", root + "/Data/File.vdf"}, // trailing dot dropped
        {"Q:\\DATA\\NEW.VDF", root + "/Data/NEW.VDF"},    // new names stay as given
        {"Q:\\MISSING\\Sub\\x", root + "/MISSING/Sub/x"},
        {"Q:\\Data\\File.vdf\\x", root + "/Data/File.vdf/x"},
        {"Q:\\Dup", root + "/DUP"},                       // several match: the byte-wise smallest
        {"Q:\\dup", root + "/dup"},                       // the exact name wins
        {"Q:\\\xC4RGER.TXT", root + "/\u00E4rger.txt"},   // ANSI letters fold too
        {"Q:\\\xC4rger2.txt", root + "/\u00C4rger2.txt"}, // new names reach the disk in UTF-8
        {"Q:\\", root},
    };
    for (const Case& k : cases)
        EXPECT_EQ(map_path(k.in), k.out) << k.in;
    // POSIX paths work as given.
    EXPECT_EQ(map_path(root + "/Data/File.vdf"), root + "/Data/File.vdf");
    // A POSIX path is matched without regard to case as well, when the exact name is absent.
    EXPECT_EQ(map_path(root + "/data/file.vdf"), root + "/Data/File.vdf");
    EXPECT_EQ(map_path(""), "");
}

TEST(Paths, RelativePathsStartAtTheCurrentDirectory) {
    TempDir dir;
    dir.write("Backups/OLVOCAB.VDF", "x");
    KeepCurrentDirectory keep;
    // Changes the directory of the whole process, so the keeper above has to be in place first.
    std::filesystem::current_path(dir.path() + "/Backups");
    struct Case {
        const char* in;
        const char* out;
    };
    // Results stay relative. A leading ".." has nothing to cancel and is kept, while "x\.."
    // cancels out though no x exists on the disk. "C:" with no separator after it means the
    // current directory, so only the name remains.
    const Case cases[] = {
        {"olvocab.vdf", "OLVOCAB.VDF"},
        {"..\\backups\\olvocab.vdf", "../Backups/OLVOCAB.VDF"},
        {"x\\..\\OLVOCAB.VDF", "OLVOCAB.VDF"},
        {"C:olvocab.vdf", "OLVOCAB.VDF"},
        {".", "."},
    };
    for (const Case& k : cases)
        EXPECT_EQ(map_path(k.in), k.out) << k.in;
}

TEST(Paths, DriveTableFromTheEnvironment) {
    // A lower-case letter serves its upper-case drive too, and C and d are read although the list
    // also holds entries of another shape. E has an empty root and gives "/", just as the unlisted
    // F does.
    setenv("OSTREL_DRIVES", "C=/srv/c;d=/mnt/d;bad;E=;1=/x", 1);
    // The table has to be reset after each change of the variable for the new value to count.
    reset_drive_table();
    EXPECT_EQ(drive_root('C'), "/srv/c");
    EXPECT_EQ(drive_root('D'), "/mnt/d");
    EXPECT_EQ(drive_root('E'), "/");
    EXPECT_EQ(drive_root('F'), "/");
    EXPECT_EQ(map_path("D:\\NOWHERE\\X"), "/mnt/d/NOWHERE/X");
    // Unset and reset together, so that the drives set here do not reach later tests.
    unsetenv("OSTREL_DRIVES");
    reset_drive_table();
    EXPECT_EQ(drive_root('C'), "/");
    EXPECT_EQ(map_path("C:\\NOWHERE\\X"), "/NOWHERE/X");
}

TEST(Paths, SplitJoinAndWildcards) {
    struct Split {
        const char* in;
        const char* dir;
        const char* name;
    };
    // The folder part keeps its closing separator or drive colon, so joining the two parts gives
    // back the input exactly. For "C:FILE" a separator added after the colon would turn a
    // drive-relative path into one from the root.
    const Split splits[] = {
        {"C:\\DATA\\FILE.VDF", "C:\\DATA\\", "FILE.VDF"},
        {"Backups/OLVOCAB.VDF", "Backups/", "OLVOCAB.VDF"},
        {"C:FILE", "C:", "FILE"},
        {"FILE", "", "FILE"},
        {"C:\\DATA\\", "C:\\DATA\\", ""},
    };
    for (const Split& s : splits) {
        std::string dir, name;
        path_split(s.in, &dir, &name);
        EXPECT_EQ(dir, s.dir) << s.in;
        EXPECT_EQ(name, s.name) << s.in;
        EXPECT_EQ(path_join(dir, name), s.in) << s.in;
    }
    EXPECT_EQ(path_join("C:\\DATA", "X"), "C:\\DATA\\X");
    // An empty folder adds no separator, since "\X" would start at the root.
    EXPECT_EQ(path_join("", "X"), "X");
    // Shown to the user, a path has '/' between its components.
    EXPECT_EQ(shown_path("Backups\\OLVOCAB.VDF"), "Backups/OLVOCAB.VDF");
    EXPECT_EQ(shown_path(".\\"), "./");
    EXPECT_EQ(shown_path("/home/u/app/OLVOCAB.VDF"), "/home/u/app/OLVOCAB.VDF");
    // A path with a drive letter (a file dialog's answer, a setting) is in the program's Windows form, whose
    // separator is the backslash: it is shown as it is, not half in each form.
    EXPECT_EQ(shown_path("C:\\home\\u\\app\\"), "C:\\home\\u\\app\\");
    EXPECT_EQ(shown_path("d:\\BACKUP\\OLVOCAB.VDF"), "d:\\BACKUP\\OLVOCAB.VDF");
    EXPECT_EQ(shown_path("C:OLVOCAB.VDF"), "C:OLVOCAB.VDF");

    struct Match {
        const char* pattern;
        const char* name;
        bool match;
    };
    // In "A*B*C" against "axxbyyc" the stars take "xx" and "yy"; without the final c nothing is
    // left for C. A dot in "*.*" or "FILE.*" does not require the name to have one, but "FILE."
    // refuses a name with an extension.
    const Match matches[] = {
        {"*.VDF", "olvocab.vdf", true}, {"*.VDF", "olvocab.vd", false}, {"?.txt", "A.TXT", true},
        {"?.txt", "AB.TXT", false},     {"*.*", "README", true},        {"*", "", true},
        {"A*B*C", "axxbyyc", true},     {"A*B*C", "axxbyy", false},     {"FILE.*", "FILE", true},
        {"FILE.", "file", true},        {"FILE.", "file.x", false},     {"\xC4*", "\xE4rger", true},
    };
    for (const Match& m : matches)
        EXPECT_EQ(wildcard_match(m.pattern, m.name), m.match) << m.pattern << " " << m.name;
}

TEST(Paths, FileOperationsAndTheirErrors) {
    TempDir dir;
    dir.write("Data/a.txt", "abc");
    DriveQ q(dir.path());

    EXPECT_TRUE(file_exists("Q:\\DATA\\A.TXT"));
    EXPECT_FALSE(file_exists("Q:\\DATA\\B.TXT"));
    EXPECT_EQ(GetFileAttributesA("Q:\\data"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA("Q:\\data\\a.txt"), FILE_ATTRIBUTE_NORMAL);

    // Each step runs in turn; a step succeeds when it expects ERROR_SUCCESS, else fails with that error.
    struct Step {
        const char* what;
        std::function<BOOL()> call;
        DWORD error;
    };
    // The rows share one folder and build on each other, so their order matters. The copy puts
    // B.TXT into Sub, which makes Sub too full to remove; the rename takes it out as C.TXT, the
    // delete removes that, and Sub can go at last. A missing last name gives ERROR_FILE_NOT_FOUND,
    // a missing folder before it ERROR_PATH_NOT_FOUND.
    const Step steps[] = {
        {"attributes of a missing file",
         [] { return GetFileAttributesA("Q:\\data\\none") != INVALID_FILE_ATTRIBUTES; },
         ERROR_FILE_NOT_FOUND},
        {"make a folder", [] { return CreateDirectoryA("Q:\\DATA\\Sub", nullptr); }, ERROR_SUCCESS},
        {"make it again", [] { return CreateDirectoryA("Q:\\data\\sub", nullptr); }, ERROR_ALREADY_EXISTS},
        {"make in a missing folder", [] { return CreateDirectoryA("Q:\\none\\sub", nullptr); },
         ERROR_PATH_NOT_FOUND},
        {"copy", [] { return CopyFileA("Q:\\DATA\\A.TXT", "Q:\\DATA\\SUB\\B.TXT", TRUE); }, ERROR_SUCCESS},
        {"copy onto an existing file",
         [] { return CopyFileA("Q:\\DATA\\A.TXT", "Q:\\DATA\\SUB\\b.txt", TRUE); }, ERROR_FILE_EXISTS},
        {"copy of a missing file", [] { return CopyFileA("Q:\\DATA\\none", "Q:\\DATA\\x", FALSE); },
         ERROR_FILE_NOT_FOUND},
        {"remove a full folder", [] { return RemoveDirectoryA("Q:\\DATA\\SUB"); }, ERROR_DIR_NOT_EMPTY},
        {"rename onto another file", [] { return MoveFileA("Q:\\DATA\\A.TXT", "Q:\\DATA\\SUB\\B.TXT"); },
         ERROR_ALREADY_EXISTS},
        {"rename", [] { return MoveFileA("Q:\\DATA\\SUB\\B.TXT", "Q:\\DATA\\C.TXT"); }, ERROR_SUCCESS},
        {"change of case", [] { return MoveFileA("Q:\\DATA\\a.txt", "Q:\\DATA\\A.txt"); }, ERROR_SUCCESS},
        {"rename of a missing file", [] { return MoveFileA("Q:\\DATA\\none", "Q:\\DATA\\x"); },
         ERROR_FILE_NOT_FOUND},
        {"delete", [] { return DeleteFileA("Q:\\data\\c.txt"); }, ERROR_SUCCESS},
        {"delete a missing file", [] { return DeleteFileA("Q:\\data\\c.txt"); }, ERROR_FILE_NOT_FOUND},
        {"delete in a missing folder", [] { return DeleteFileA("Q:\\none\\c.txt"); }, ERROR_PATH_NOT_FOUND},
        {"delete a folder", [] { return DeleteFileA("Q:\\DATA\\SUB"); }, ERROR_ACCESS_DENIED},
        {"remove a file as a folder", [] { return RemoveDirectoryA("Q:\\DATA\\A.TXT"); }, ERROR_DIRECTORY},
        {"remove an empty folder", [] { return RemoveDirectoryA("Q:\\DATA\\SUB"); }, ERROR_SUCCESS},
    };
    for (const Step& s : steps) {
        // Cleared so that an error left by an earlier step cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        BOOL ok = s.call();
        EXPECT_EQ(ok != FALSE, s.error == ERROR_SUCCESS) << s.what;
        // The last error is compared only on failure, as a call that succeeds need not set it.
        if (!ok) {
            EXPECT_EQ(GetLastError(), s.error) << s.what;
        }
    }

    std::set<std::string> names;
    // Lists the disk directly, not through the calls under test, so the real spelling shows: the
    // change of case must have turned a.txt into A.txt.
    for (auto& e : std::filesystem::directory_iterator(dir.path() + "/Data"))
        names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"A.txt"}));
    EXPECT_EQ(read_file(dir / "Data/A.txt"), "abc");
}

TEST(Paths, CurrentDirectory) {
    TempDir dir;
    dir.mkdir("Work");
    DriveQ q(dir.path());
    KeepCurrentDirectory keep;
    ASSERT_TRUE(SetCurrentDirectoryA("Q:\\WORK"));
    // The system reports the current directory with symbolic links resolved, so the expected path
    // is resolved too.
    std::string want = std::filesystem::canonical(dir.path() + "/Work").string();
    char small[4];
    // A buffer that is too small yields the size needed with the final NUL, a sufficient one the
    // length without it: 21 and then 20 for a path of 20 characters. Four bytes never suffice, as
    // "/Work" alone has five.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), want.size() + 1);
    std::vector<char> buf(want.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(buf.size()), buf.data()), want.size());
    EXPECT_EQ(std::string(buf.data()), want);
    // The POSIX form it gives works as a path, also with a '\' appended.
    EXPECT_TRUE(SetCurrentDirectoryA((std::string(buf.data()) + "\\").c_str()));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(SetCurrentDirectoryA("Q:\\NONE"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Paths, FindFilesWithWildcards) {
    TempDir dir;
    for (const char* name : {"b.txt", "A.TXT", "c.dat", "README"})
        dir.write(name, "12345");
    dir.mkdir("Sub");
    DriveQ q(dir.path());
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // The expected order ignores case: byte order would put README before b.txt. A pattern without
    // wildcards finds one entry and reports it as spelled on the disk.
    const Case cases[] = {
        {"Q:\\*.txt", {"A.TXT", "b.txt"}},
        {"q:/?.DAT", {"c.dat"}},
        {"Q:\\*.*", {".", "..", "A.TXT", "b.txt", "c.dat", "README", "Sub"}},
        {"Q:\\readme", {"README"}},
        {"Q:\\*.none", {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(list(k.pattern), k.names) << k.pattern;

    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("Q:\\C.DAT", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    // The pattern names a single file, so the second call already finds the end.
    EXPECT_FALSE(FindNextFileA(h, &fd));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h)); // a closed handle is known to be stale
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // A pattern that matches nothing in an existing folder and a folder that is missing give
    // different errors, which list() cannot tell apart.
    EXPECT_EQ(FindFirstFileA("Q:\\*.none", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileA("Q:\\NONE\\*.*", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    h = FindFirstFileA("Q:\\sub", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}
