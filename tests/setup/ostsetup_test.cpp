// ostsetup as a user runs it: from a CD tree and from disk folders made by mkmedia, into a destination of the
// test's own, driven by scripts on the headless display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "setup/setup_registry.h"
#include "tests/setup/ostsetup_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const char* const kDialog = "in=\"Ostrel 5 Setup\"";

// Where each file of a CD tree lands below the destination.
struct Placement {
    const char* media;
    const char* installed;
};
const Placement kPlacements[] = {
    {"OSTREL/k5", "k5"},
    {"OSTREL/OLSTD.VDF", "OLSTD.VDF"},
    {"OSTREL/OLMSG.VDF", "OLMSG.VDF"},
    {"OSTREL/OLVOCAB.DES", "OLVOCAB.DES"},
    {"OSTREL/K5-START.WAV", "K5-START.WAV"},
    {"OSTREL/K5_UPDAT.HTM", "K5_UPDAT.HTM"},
    {"OSTREL/OLVOCAB.VDF", "OLVOCAB.VDF"},
    {"HELP/OSTVAR.CHM", "HELP/OSTVAR.CHM"},
    {"HELP/OSTREF.CHM", "HELP/OSTREF.CHM"},
    {"HELP/OSTMENU.CHM", "HELP/OSTMENU.CHM"},
    {"HELP/OSTTUT.CHM", "HELP/OSTTUT.CHM"},
    {"TUTORIAL/OSTREL.DES", "TUTORIAL/OSTREL.DES"},
    {"TUTORIAL/OLVOCAB.VDF", "TUTORIAL/OLVOCAB.VDF"},
    {"TUTORIAL/ADDRESSE.VDF", "TUTORIAL/ADDRESSE.VDF"},
    {"TUTORIAL/BMP_BIN.VDF", "TUTORIAL/BMP_BIN.VDF"},
    {"TUTORIAL/TESTVDF.VDF", "TUTORIAL/TESTVDF.VDF"},
    {"TUTORIAL/TESTBTR.BTR", "TUTORIAL/TESTBTR.BTR"},
    {"TUTORIAL/TUTORIAL.BMP", "TUTORIAL/TUTORIAL.BMP"},
    {"TUTORIAL/OSTAPPL.HLP", "HELP/OSTAPPL.HLP"},
    {"TUTORIAL/OSTAPPL.CHM", "HELP/OSTAPPL.CHM"},
    {"TUTORIAL/SCREENS.VDF", "TUTORIAL/SCREENS.VDF"},
};

// Every installed file equals its media file (the CD tree holds each in plain form).
void expect_installed(const TempDir& work) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.installed);
        const std::string installed = work / ("dest/ostrel/" + std::string(p.installed));
        ASSERT_TRUE(fs::is_regular_file(installed));
        EXPECT_TRUE(read_file(installed) == read_file(work / ("media/cd/" + std::string(p.media))));
    }
    struct stat st;
    ASSERT_EQ(stat((work / "dest/ostrel/k5").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// The 22 values of a first install, read back as the main program reads them.
void expect_registry_defaults(const TempDir& work) {
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    struct Number {
        const char* section;
        const char* name;
        DWORD value;
    } numbers[] = {
        {"START Window", "Font Height", 12},      {"START Window", "Font Width", 10},
        {"START Window", "Window Rows", 32},      {"START Window", "Window Columns", 90},
        {"Initialization", "List Maximum", 5000}, {"Initialization", "Lower To Upper Case", 1},
        {"Print", "Default Left Margin", 20},     {"Print", "Default Top Margin", 25},
        {"Print", "Default Right Margin", 20},    {"Print", "Default Bottom Margin", 25},
        {"Print", "Default Page Height", 279},    {"Print", "Default Page Width", 215},
        {"Print", "Default Fontsize", 10},        {"Print", "Default Fontweight", 400},
        {"Print", "Default Fontstyle", 1},        {"Print", "Code Fontsize", 9},
        {"Print", "Code Fontweight", 400},        {"Print", "Code Fontstyle", 1},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(SetupRegGetDword(n.section, n.name, 99999, "Ostrel"), n.value);
    }
    struct Text {
        const char* section;
        const char* name;
        const char* value;
    } texts[] = {
        {"START Window", "Font Name", "Terminal"},
        {"Initialization", "Log File Name", "ostrel.log"},
        {"Print", "Default Fontname", "Arial"},
        {"Print", "Code Fontname", "Courier New"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(SetupRegGetString(t.section, t.name, "missing", "Ostrel"), t.value);
    }
}

// Puts `program` at `target` in place of what is there: a hard link, so that the program reads `target` as
// its own path (and finds the files installed beside it) without a copy, or a copy where the two lie on
// different file systems.
bool put_program_in_place(const std::string& program, const std::string& target) {
    std::error_code ec;
    fs::remove(target, ec);
    fs::create_hard_link(program, target, ec);
    if (!ec) return true;
    ec.clear();
    return fs::copy_file(program, target, ec) && !ec;
}

std::string install_script(const std::string& before = "") {
    return before + "click text=\"Install\" " + kDialog +
           "\nexpect-text id=1005 \"Installation complete\"\n" + "click text=\"Exit\" " + kDialog +
           "\nexpect-exit 0\n";
}

} // namespace

// The CD tree installs whole; k5 started in the destination opens the installed vocab and finds its message,
// standards and help files there. A small stand-in plays the program on the media, so that the test packs
// and installs no copy of the sanitizers' k5, which is hundreds of megabytes; the installed stand-in is the
// media's program byte for byte, and the build's k5 then takes its place in the destination.
TEST(Ostsetup, InstallsFromACdTreeAndK5RunsThere) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    std::string errors;
    // The destination is offered in the Windows form of the path layer (each '\\' doubled in the script).
    std::string dest_windows = "C:";
    for (char c : work / "dest/ostrel/")
        dest_windows += c == '/' ? std::string("\\\\") : std::string(1, c);
    const std::string checks = "expect-text id=1001 \"" + (work / "media/cd") + "\"\nexpect-text id=1004 \"" +
                               dest_windows + "\"\nscreenshot " + (work / "setup.png") + "\n";
    ASSERT_EQ(run_ostsetup(work, work / "media/cd", install_script(checks), &errors), 0) << errors;
    expect_installed(work);
    expect_registry_defaults(work);
    EXPECT_EQ(read_file(work / "setup.png").substr(1, 3), "PNG");
    EXPECT_TRUE(read_file(work / "dest/ostrel/k5") == read_file(argv_recorder_program()));
    ASSERT_TRUE(put_program_in_place(k5_program(), work / "dest/ostrel/k5"));

    // k5 in its installed folder: the settings file is made at the first start, the help command finds the
    // installed help file of the menus (no warning says it cannot be found), and the program ends normally.
    const std::string k5_script = "answer OK\n"
                                  "expect-gone text=\"Ostrel - Warning\"\n"
                                  "expect-window text=\"Ostrel 5\"\n"
                                  "advance 4000\n"
                                  "menu id=32772\n"
                                  "idle\n"
                                  "dump " +
                                  (work / "tree.txt") + "\nquit 0\n";
    work.write("k5.txt", k5_script);
    const pid_t pid = start_scripted_in(work / "dest/ostrel/k5", work / "dest/ostrel", work / "k5.txt",
                                        work / "registry", work / "k5.err");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(process_wait(pid), 0) << read_file(work / "k5.err");
    const std::string tree = read_file(work / "tree.txt");
    EXPECT_NE(tree.find("\"Ostrel 5\""), std::string::npos) << tree;
    EXPECT_EQ(tree.find("Ostrel - Warning"), std::string::npos) << tree;
    EXPECT_NE(read_file(work / "dest/ostrel/ostrel.log").find("Ostrel started."), std::string::npos);
}

// Started in the first disk folder, the source is the folder above it; the SZDD files expand to the same
// files as the CD holds.
TEST(Ostsetup, InstallsFromDiskFolders) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program()), 0);
    std::string errors;
    const std::string checks = "expect-text id=1001 \"" + (work / "media/disks/") + "\"\nclick id=1016\n";
    ASSERT_EQ(run_ostsetup(work, work / "media/disks/DISK01", install_script(checks), &errors), 0) << errors;
    expect_installed(work);
    expect_registry_defaults(work);
}
