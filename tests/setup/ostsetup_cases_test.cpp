// ostsetup's questions, refusals and failures, each through the real program under a script.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"
#include "setup/setup_files.h"
#include "tests/setup/ostsetup_process.h"
#include "tests/support/killed_child.h"
#include "tests/support/script_meeting.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

const std::string kDialog = "in=\"Ostrel 5 Setup\"";

std::string click_install() {
    return "click text=\"Install\" " + kDialog + "\n";
}

std::string exit_setup() {
    return "click text=\"Exit\" " + kDialog + "\nexpect-exit 0\n";
}

// The names below a folder, sorted, one a line.
std::string tree_of(const std::string& dir) {
    std::vector<std::string> names;
    if (fs::exists(dir))
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            names.push_back(fs::relative(entry.path(), dir).string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names)
        out += n + "\n";
    return out;
}

} // namespace

// An existing vocab: OK keeps it (the tutorial still gets its own); Cancel aborts before any file or registry
// value is written.
TEST(OstsetupCases, ExistingVocab) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "OK" : "Cancel");
        TempDir work;
        ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
        work.mkdir("dest");
        work.mkdir("dest/ostrel");
        work.write("dest/ostrel/OLVOCAB.VDF", "the user's vocab");
        std::string script =
            click_install() + "expect-window text=\"Careful!\"\ndump " + (work / "careful.txt") + "\n";
        if (keep)
            script += "answer OK\nexpect-text id=1005 \"Installation complete\"\n";
        else
            script += "answer Cancel\nexpect-window text=\"Error\"\ndump " + (work / "abort.txt") +
                      "\nanswer OK\nexpect-text id=1005 \"Exit, correct the problem and start again\"\n";
        std::string errors;
        ASSERT_EQ(run_ostsetup(work, work / "media/cd", script + exit_setup(), &errors), 0) << errors;
        EXPECT_NE(
            read_file(work / "careful.txt").find("You are installing over an existing version of OSTREL"),
            std::string::npos);
        EXPECT_EQ(read_file(work / "dest/ostrel/OLVOCAB.VDF"), "the user's vocab");
        if (keep) {
            EXPECT_EQ(read_file(work / "dest/ostrel/TUTORIAL/OLVOCAB.VDF"),
                      read_file(work / "media/cd/TUTORIAL/OLVOCAB.VDF"));
            EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
        } else {
            EXPECT_NE(read_file(work / "abort.txt").find("Installation not terminated.  Aborting"),
                      std::string::npos);
            EXPECT_EQ(tree_of(work / "dest/ostrel"), "OLVOCAB.VDF\n");
            EXPECT_EQ(read_file(work / "registry/user.reg").find("Brennik"), std::string::npos);
        }
    }
}

// Files that cannot be installed are counted, each answered Yes, and reported together at the end.
TEST(OstsetupCases, FailedFilesAreCountedAndReported) {
    struct Case {
        const char* what;
        const char* media; // cd or disks
        std::function<void(const TempDir&)> prepare;
        int failures;
        const char* count; // as the report shows it
    } cases[] = {
        {"three help files missing from the CD", "cd",
         [](const TempDir& w) {
             for (const char* name : {"OSTVAR.CHM", "OSTREF.CHM", "OSTMENU.CHM"})
                 fs::remove(w / ("media/cd/HELP/" + std::string(name)));
         },
         3, " 3"},
        {"a damaged stream on disk 3", "disks",
         [](const TempDir& w) {
             const std::string path = w / "media/disks/DISK03/OSTREF.CH_";
             const std::string packed = read_file(path);
             w.write("media/disks/DISK03/OSTREF.CH_", packed.substr(0, packed.size() - 4));
             w.mkdir("dest/ostrel");
             w.mkdir("dest/ostrel/HELP");
             w.write("dest/ostrel/HELP/OSTREF.CHM", "the old help file");
         },
         1, " 1"},
        {"a tutorial folder linked outside the destination", "cd",
         [](const TempDir& w) {
             w.mkdir("dest/ostrel");
             w.mkdir("elsewhere");
             fs::create_directory_symlink(w / "elsewhere", w / "dest/ostrel/TUTORIAL");
         },
         8, " 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        ASSERT_EQ(make_media(work, argv_recorder_program(), c.media), 0);
        work.mkdir("dest");
        c.prepare(work);
        std::string script = (std::string(c.media) == "disks" ? "click id=1016\n" : "") + click_install();
        for (int i = 0; i < c.failures; ++i)
            script += "expect-window text=\"ostsetup\"\ndump " +
                      (work / ("failure" + std::to_string(i) + ".txt")) + "\nanswer Yes\n";
        script += "expect-window text=\"Error\"\ndump " + (work / "report.txt") +
                  "\nanswer OK\nexpect-text id=1005 \"Installation not OK\"\n" + exit_setup();
        const std::string start = std::string(c.media) == "cd" ? work / "media/cd" : work / "media/disks";
        std::string errors;
        ASSERT_EQ(run_ostsetup(work, start, script, &errors), 0) << errors;
        EXPECT_NE(read_file(work / "failure0.txt").find("Unable to install the file "), std::string::npos);
        const std::string report = read_file(work / "report.txt");
        EXPECT_NE(report.find(std::string(c.count) + " error(s) during the installation."), std::string::npos)
            << report;
        // The damaged stream left the old file as it was.
        if (std::string(c.media) == "disks") {
            EXPECT_EQ(read_file(work / "dest/ostrel/HELP/OSTREF.CHM"), "the old help file");
        }
        EXPECT_EQ(tree_of(work / "elsewhere"), "");
        // The files after the failures were still installed, and the registry defaults written.
        EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
        EXPECT_NE(read_file(work / "registry/user.reg").find("Code Fontstyle"), std::string::npos);
    }
}

// Disks are asked for even when their files are not wanted, and a missing one stops the install; a source
// on drive B: asks for each disk in a box.
TEST(OstsetupCases, DisksAreAskedFor) {
    struct Case {
        const char* what;
        std::string before; // steps before Install
        std::function<void(const TempDir&)> prepare;
        std::string question; // the box that stops the install, and its text
        std::string answer;
    } cases[] = {
        {"help off, disk 3 missing", "click id=1013\n",
         [](const TempDir& w) { fs::remove_all(w / "media/disks/DISK03"); }, "text=\"Error\"", "OK"},
        {"source on drive B:", "click id=1001\nkey End Shift+Home\ntype \"B:\\\\SETUP\\\\\"\n",
         [](const TempDir& w) { w.mkdir("floppy"); }, "text=\"Disk Change!\"", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work;
        ASSERT_EQ(make_media(work, argv_recorder_program(), "disks"), 0);
        c.prepare(work);
        ScopedEnv drives("OSTREL_DRIVES", "B=" + (work / "floppy"));
        const std::string script =
            "click id=1016\n" + c.before + click_install() + "expect-window " + c.question + "\ndump " +
            (work / "box.txt") + "\nanswer " + c.answer + "\nexpect-window text=\"Error\"\ndump " +
            (work / "abort.txt") +
            "\nanswer OK\nexpect-text id=1005 \"Exit, correct the problem and start again\"\n" + exit_setup();
        std::string errors;
        ASSERT_EQ(run_ostsetup(work, work / "media/disks/DISK01", script, &errors), 0) << errors;
        const std::string box = read_file(work / "box.txt");
        if (c.answer == "Cancel")
            EXPECT_NE(box.find("Please insert disk # 1 "), std::string::npos) << box;
        else
            EXPECT_NE(box.find("DISK03"), std::string::npos) << box;
        EXPECT_NE(read_file(work / "abort.txt").find("Installation not terminated.  Aborting"),
                  std::string::npos);
        EXPECT_EQ(read_file(work / "registry/user.reg").find("Brennik"), std::string::npos);
    }
}

// A message file in the start folder translates the dialog; a number it lacks shows an empty text.
TEST(OstsetupCases, MessageFileTranslatesTheDialog) {
    TempDir work;
    work.mkdir("start");
    work.write("start/setupmsg.txt", "1=\"Einrichtung\"\r\n13=\"Installieren\"\r\n21=\"x\"\r\n");
    const std::string script = "expect-window text=\"Einrichtung\"\n"
                               "expect-text id=1002 \"Installieren\"\n"
                               "expect-text id=1006 \"\"\n"
                               "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_ostsetup(work, work / "start", script, &errors), 0) << errors;
}

// Registry values that cannot be written are named in the final report instead of being passed over.
TEST(OstsetupCases, UnwritableRegistryIsReported) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    // The registry's folder is a file: no key can be made.
    work.write("registry", "not a folder");
    const std::string script =
        click_install() + "expect-window text=\"Error\"\ndump " + (work / "report.txt") +
        "\nanswer OK\nexpect-text id=1005 \"Installation not OK. Not written to the registry: "
        "Font Name, Font Height, Font Width, Window Rows, Window Columns, List Maximum, "
        "Lower To Upper Case, Log File Name, Default Left Margin, Default Top Margin, "
        "Default Right Margin, Default Bottom Margin, Default Page Height, Default Page "
        "Width, Default Fontname, Default Fontsize, Default Fontweight, Default Fontstyle, "
        "Code Fontname, Code Fontsize, Code Fontweight, Code Fontstyle\"\n" +
        exit_setup();
    std::string errors;
    ASSERT_EQ(run_ostsetup(work, work / "media/cd", script, &errors), 0) << errors;
    const std::string report = read_file(work / "report.txt");
    EXPECT_NE(report.find("Not written to the registry: Font Name,"), std::string::npos) << report;
    EXPECT_EQ(report.find("error(s)"), std::string::npos) << report;
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
}

// A target of the destination that is a link to a file outside: the copy is refused, the box names the
// link, and the file outside keeps its bytes and its mode.
TEST(OstsetupCases, NothingIsChangedThroughALink) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    work.mkdir("dest");
    work.mkdir("dest/ostrel");
    work.mkdir("elsewhere");
    work.write("elsewhere/secret", "not the setup's");
    fs::permissions(work / "elsewhere/secret", fs::perms(0600));
    fs::create_symlink(work / "elsewhere/secret", work / "dest/ostrel/k5");
    const std::string script = click_install() + "expect-window text=\"ostsetup\"\ndump " +
                               (work / "failure.txt") + "\nanswer Yes\nexpect-window text=\"Error\"\n" +
                               "answer OK\nexpect-text id=1005 \"Installation not OK\"\n" + exit_setup();
    std::string errors;
    ASSERT_EQ(run_ostsetup(work, work / "media/cd", script, &errors), 0) << errors;
    const std::string box = read_file(work / "failure.txt");
    EXPECT_NE(box.find("Unable to install the file k5"), std::string::npos) << box;
    EXPECT_NE(box.find("k5 is a symbolic link: nothing is installed through it."), std::string::npos) << box;
    EXPECT_EQ(read_file(work / "elsewhere/secret"), "not the setup's");
    EXPECT_EQ(fs::status(work / "elsewhere/secret").permissions(), fs::perms(0600));
    EXPECT_TRUE(fs::is_symlink(work / "dest/ostrel/k5"));
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
}

// Something that is not a regular file where a target is written before it is put in place (its scratch
// name, beside it): the target is not installed, the box names the path and what is there, and the thing
// stays as it was.
TEST(OstsetupCases, NothingIsPutInPlaceThroughWhatLiesUnderTheScratchName) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    work.mkdir("dest/ostrel");
    const std::string scratch = work / ("dest/ostrel/OLSTD.VDF" + std::string(FILE_SCRATCH_SUFFIX));
    ASSERT_EQ(mkfifo(scratch.c_str(), 0644), 0);
    const std::string script = click_install() + "expect-window text=\"ostsetup\"\ndump " +
                               (work / "failure.txt") + "\nanswer Yes\nexpect-window text=\"Error\"\n" +
                               "answer OK\nexpect-text id=1005 \"Installation not OK\"\n" + exit_setup();
    std::string errors;
    ASSERT_EQ(run_ostsetup(work, work / "media/cd", script, &errors), 0) << errors;
    const std::string box = read_file(work / "failure.txt");
    EXPECT_NE(box.find("Unable to install the file OLSTD.VDF"), std::string::npos) << box;
    EXPECT_NE(box.find("OLSTD.VDF" + std::string(FILE_SCRATCH_SUFFIX) + " is a named pipe, where "),
              std::string::npos)
        << box;
    struct stat st;
    ASSERT_EQ(lstat(scratch.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(fs::exists(work / "dest/ostrel/OLSTD.VDF"));
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
}

// A source typed as a relative folder whose name starts with a drive's letter is a folder of disks, not
// a floppy drive.
TEST(OstsetupCases, ARelativeSourceFolderIsNoDrive) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "disks"), 0);
    const std::string start = work / "media/disks/DISK01";
    fs::create_directory(start + "/bdisks");
    for (const char* disk : {"DISK01", "DISK02", "DISK03", "DISK04"})
        fs::create_directory_symlink(work / ("media/disks/" + std::string(disk)), start + "/bdisks/" + disk);
    const std::string script = "click id=1016\nclick id=1001\nkey End Shift+Home\ntype \"bdisks/\"\n" +
                               click_install() + "expect-text id=1005 \"Installation complete\"\n" +
                               exit_setup();
    std::string errors;
    ASSERT_EQ(run_ostsetup(work, start, script, &errors), 0) << errors;
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLMSG.VDF"));
}

// A reinstall while k5 runs the installed tutorial: the tutorial's vocab, which that k5 has open, is not
// replaced; a box names it and says why, the other files install, and the report counts the one failure.
TEST(OstsetupCases, AReinstallLeavesAVocabARunningK5HasOpen) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    work.mkdir("dest");
    work.mkdir("dest/ostrel");
    work.mkdir("dest/ostrel/TUTORIAL");
    const std::string vocab = work / "dest/ostrel/TUTORIAL/OLVOCAB.VDF";
    fs::copy_file(test_data_dir() + "/OLVOCAB.VDF", vocab);
    work.write("dest/ostrel/TUTORIAL/OSTREL.DES", "");
    struct stat before {};
    ASSERT_EQ(stat(vocab.c_str(), &before), 0);

    // The build's k5 with its message and standards files in a folder of its own, working in the tutorial.
    work.mkdir("bin");
    fs::create_hard_link(k5_program(), work / "bin/k5");
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
        fs::copy_file(test_data_dir() + "/" + name, work / ("bin/" + std::string(name)));
    for (const char* pipe : {"holding", "release"})
        ASSERT_TRUE(make_meeting(work / pipe)) << pipe;
    work.write("k5.txt", "expect-window text=\"Ostrel 5\"\ndump " + (work / "holding") + "\ndump " +
                             (work / "release") + "\nquit 0\n");
    const pid_t k5 = start_scripted_in(work / "bin/k5", work / "dest/ostrel/TUTORIAL", work / "k5.txt",
                                       work / "k5-registry", work / "k5.err");
    ASSERT_GT(k5, 0);
    ASSERT_TRUE(meet(work / "holding")) << read_file(work / "k5.err");

    const std::string script = click_install() + "expect-window text=\"ostsetup\"\ndump " +
                               (work / "refusal.txt") + "\nanswer Yes\nexpect-window text=\"Error\"\ndump " +
                               (work / "report.txt") +
                               "\nanswer OK\nexpect-text id=1005 \"Installation not OK\"\n" + exit_setup();
    std::string errors;
    EXPECT_EQ(run_ostsetup(work, work / "media/cd", script, &errors), 0) << errors;
    ASSERT_TRUE(meet(work / "release"));
    EXPECT_EQ(process_wait(k5), 0) << read_file(work / "k5.err");

    const std::string refusal = read_file(work / "refusal.txt");
    EXPECT_NE(refusal.find("Unable to install the file OLVOCAB.VDF"), std::string::npos) << refusal;
    EXPECT_NE(
        refusal.find("OLVOCAB.VDF is open in another program: it has not been replaced, and nothing has "
                     "been changed."),
        std::string::npos)
        << refusal;
    EXPECT_NE(read_file(work / "report.txt").find(" 1 error(s) during the installation."), std::string::npos);
    struct stat after {};
    ASSERT_EQ(stat(vocab.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::exists(vocab + FILE_SCRATCH_SUFFIX));
    // The other files went in: the main vocab among them, and the tutorial's other files.
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/OLVOCAB.VDF"));
    EXPECT_TRUE(fs::exists(work / "dest/ostrel/TUTORIAL/ADDRESSE.VDF"));
}

// A setup killed while it put a step's files in place, once their set's record was whole: the next setup
// finishes that step at its start, so it finds the vocab of the step (and asks before installing over it),
// with the other file of the step beside it and nothing left of the set.
TEST(OstsetupCases, AStepOfAKilledSetupIsFinishedBeforeTheNextLooksAtTheFiles) {
    TempDir work;
    ASSERT_EQ(make_media(work, argv_recorder_program(), "cd"), 0);
    work.mkdir("dest/ostrel");
    work.write("staged/OLVOCAB.VDF", "the vocab of the killed setup");
    work.write("staged/OLMSG.VDF", "its message file");
    const std::string dest = work / "dest/ostrel/";
    auto killed_setup = [&](int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            file_change_hook() = step;
            SetupFileGroup group;
            std::string refused;
            return group.Stage(work / "staged/OLVOCAB.VDF", dest + "OLVOCAB.VDF", false) &&
                   group.Stage(work / "staged/OLMSG.VDF", dest + "OLMSG.VDF", false) &&
                   group.Place(&refused) == 0;
        });
    };
    const int steps = killed_setup(0);
    ASSERT_GT(steps, 0);
    // The last kill before the vocab is renamed into place.
    int killAt = steps;
    for (; killAt > 0; --killAt) {
        fs::remove_all(dest);
        fs::create_directories(dest);
        ASSERT_EQ(killed_setup(killAt), -1);
        if (!fs::exists(dest + "OLVOCAB.VDF")) break;
    }
    ASSERT_GT(killAt, 0);
    ASSERT_TRUE(fs::exists(dest + "OLVOCAB.VDF" + FILE_SET_SUFFIX));

    const std::string script = click_install() + "expect-window text=\"Careful!\"\nanswer Cancel\n" +
                               "expect-window text=\"Error\"\nanswer OK\n" + exit_setup();
    std::string errors;
    ASSERT_EQ(run_ostsetup(work, work / "media/cd", script, &errors), 0) << errors;
    EXPECT_EQ(read_file(dest + "OLVOCAB.VDF"), "the vocab of the killed setup");
    EXPECT_EQ(read_file(dest + "OLMSG.VDF"), "its message file");
    EXPECT_EQ(tree_of(dest), "OLMSG.VDF\nOLVOCAB.VDF\n");
}
