/*
 * Checks the script language that drives a program's windows, first by parsing texts in this
 * process and then by running the gallery program as a child with a script file. The parser tests
 * compare whole error messages or the parsed steps. The runner tests build a script as one string,
 * hand it to run_script and judge the run by the exit code, the text on standard error and the
 * files the script had written. run_script changes environment variables and descriptor 2 of this
 * process for a while, so runs must follow one another and never overlap.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/base/paths.h"
#include "platform/base/process.h"
#include "platform/testing/script.h"
#include "platform/testing/script_runner.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/temp_dir.h"

TEST(ScriptParse, RefusesAWrongLineNamingIt) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"idle\nfly away\n", "s.txt:2: unknown step \"fly\""},
        {"click\n", "s.txt:1: \"click\" needs class=, text=, id= or in="},
        {"click text=\"OK\n", "s.txt:1: a quoted text is not closed"},
        {"# note\n\nkey Ctrl+Q Hyper+X\n", "s.txt:3: unknown key \"Hyper+X\""},
        {"type\n", "s.txt:1: \"type\" takes 1 word(s), not 0"},
        {"click id=abc\n", "s.txt:1: id=abc is not a number"},
        {"click id=1 at=3\n", "s.txt:1: at=3 is not a point X,Y"},
        {"click id=1 colour=red\n", "s.txt:1: \"click\" takes no \"colour\""},
        {"drag id=1 from=1,1\n", "s.txt:1: \"drag\" needs from=X,Y and to=X,Y"},
        {"advance soon\n", "s.txt:1: \"soon\" is not a number"},
        {"answer Maybe\n", "s.txt:1: \"Maybe\" is not a message box button"},
        {"menu\n", "s.txt:1: \"menu\" takes a path or id=N"},
        {"type \"a\\q\"\n", "s.txt:1: unknown escape \\q"},
        {"click id=1 id=2\n", "s.txt:1: \"id\" is given twice"},
        {"\"quoted\" first\n", "s.txt:1: a step begins with its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both are new for each case, so a message left by the case before cannot satisfy this
        // one.
        Script s;
        std::string error;
        EXPECT_FALSE(script_parse(c.text, "s.txt", &s, &error));
        EXPECT_EQ(error, c.error);
    }
}

// One text mixes the forms a script may have: an indented comment, line ends with and without a
// carriage return, and a last line with no line end at all.
TEST(ScriptParse, ReadsWordsQuotedTextsAndNamedArguments) {
    Script s;
    std::string error;
    // After C++ has read its own escapes, the script's second step is type "a\"b\x41\n". The
    // parser then resolves the script's escapes: \" gives a quote, \x41 gives A and \n gives a
    // line feed, so the word is a"bA followed by a line feed.
    ASSERT_TRUE(script_parse("  # heading\r\nclick class=Button text=\"Save &As\" in=Main at=3,-4\r\n"
                             "type \"a\\\"b\\x41\\n\"\nkey Enter shift+tab ALT+F4 z\nquit 3",
                             "s.txt", &s, &error))
        << error;
    // An ASSERT, because the lines below index steps 0 to 3 and would read past the end if there
    // were fewer.
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].line, 2);
    EXPECT_EQ(s.steps[0].name, "click");
    EXPECT_EQ(s.steps[0].named.at("text"), "Save &As");
    EXPECT_EQ(s.steps[0].named.at("in"), "Main");
    // A point stays as text in the parsed step, here with its negative Y.
    EXPECT_EQ(s.steps[0].named.at("at"), "3,-4");
    EXPECT_EQ(s.steps[1].words, (std::vector<std::string>{"a\"bA\n"}));
    // Key names are accepted in any mix of case; each chord stays one word, so Enter, shift+tab,
    // ALT+F4 and z make four.
    EXPECT_EQ(s.steps[2].words.size(), 4u);
    EXPECT_EQ(s.steps[3].line, 5);
    UINT vk, mods;
    // script_key splits one such word into a virtual key and a set of modifier bits. Several
    // modifiers are joined with OR, as Ctrl+Alt+Del shows below.
    ASSERT_TRUE(script_key("shift+tab", &vk, &mods));
    EXPECT_EQ(vk, static_cast<UINT>(VK_TAB));
    EXPECT_EQ(mods, static_cast<UINT>(UI_SHIFT));
    ASSERT_TRUE(script_key("Ctrl+Alt+Del", &vk, &mods));
    EXPECT_EQ(mods, static_cast<UINT>(UI_CTRL | UI_ALT));
}

namespace {

// The gallery program of this build, beside the test programs.
std::string gallery_path() {
    // The path is built from the place of the running test binary, so the current directory does
    // not matter. A binary /b/tests/t gives /b/tests/../devtools/platform-gallery.
    char self[PATH_MAX];
    // readlink writes no terminating null, so the string below is made from the returned length.
    // An unreadable or empty link gives an empty path.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<size_t>(n));
    dir = dir.substr(0, dir.find_last_of('/'));
    return dir + "/../devtools/platform-gallery";
}

// Runs the gallery (on its first page unless `page` names another) headless with a script; its standard error
// goes to `errors`.
int run_script(const TempDir& dir, const std::string& script, std::string* errors,
               const char* page = "dialogs") {
    // The script has the same file name in each run, which is why the expected messages say
    // script.txt.
    dir.write("script.txt", script);
    // process_start is given no environment, so these variables have to be set in this process
    // before the start. They are removed afterwards so that later tests do not see them.
    setenv("OSTREL_SCRIPT", (dir / "script.txt").c_str(), 1);
    setenv("OSTREL_DISPLAY", "headless", 1);
    // The child inherits descriptor 2, so it is pointed at the file just for the start and then
    // restored from the saved copy. O_TRUNC drops the text of an earlier run in the same
    // directory, so a caller that reuses its directory sees the latest errors only.
    int saved = dup(2);
    int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    // Descriptor 2 now refers to the file by itself, so this second descriptor is not needed and
    // would only be leaked.
    close(err);
    // argv points into this string's characters, so the string has to stay alive and unchanged
    // until process_start returns.
    std::string exe = gallery_path();
    const char* argv[] = {exe.c_str(), "--page", page, nullptr};
    pid_t pid = process_start(argv);
    dup2(saved, 2);
    close(saved);
    unsetenv("OSTREL_SCRIPT");
    unsetenv("OSTREL_DISPLAY");
    // A failed start gives -1 and there is nothing to wait for. Otherwise the wait must come
    // before stderr.txt is read, since the child may write to it up to its end.
    int status = pid < 0 ? -1 : process_wait(pid);
    *errors = read_file(dir / "stderr.txt");
    return status;
}

} // namespace

// One long script goes through focus, typing, a tree dump and screenshots. It ends with quit 3
// rather than a plain quit, so the exit code shows that the last step ran with its argument and
// that no failure (1) or parse error (2) came first.
TEST(ScriptRunner, DrivesTheGalleryFromTheCommandLine) {
    TempDir dir;
    std::string errors;
    // The script is UTF-8, so each accented letter takes two bytes (C3 A9). "key End" puts the
    // caret behind the text already in field 4100, so the typed part is added to "Edit field" and
    // does not land in front of it.
    std::string script = "# type into a field, then look\n"
                         "expect-window class=#32770 text=\"Standard controls\"\n"
                         "expect-focus id=4096 in=\"Built in memory\"\n"
                         "click id=4100\n"
                         "expect-focus class=Edit id=4100\n"
                         "key End\n"
                         "type \" \xc3\xa9t\xc3\xa9\"\n"
                         "expect-text id=4100 \"Edit field \xc3\xa9t\xc3\xa9\"\n"
                         "key Tab\n"
                         // A drop-down combo box has the focus in its edit.
                         "click id=4103 at=10,8\n"
                         "expect-focus id=4103\n"
                         "click text=Default in=\"Built in memory\"\n"
                         "advance 1000\n"
                         "dump " +
                         (dir / "tree.txt") +
                         "\n"
                         "screenshot " +
                         (dir / "all.png") +
                         "\n"
                         "screenshot " +
                         (dir / "one.png") +
                         " text=\"Built in memory\"\n"
                         "click text=Close\n"
                         "expect-gone text=\"Standard controls\"\n"
                         "quit 3\n";
    EXPECT_EQ(run_script(dir, script, &errors), 3) << errors;
    std::string tree = read_file(dir / "tree.txt");
    // The dump holds the window's own ANSI text, so the letter that was C3 A9 in the script is the
    // single byte E9 here.
    EXPECT_NE(tree.find("Edit id=4100 \"Edit field \xe9t\xe9\""), std::string::npos) << tree;
    // A PNG file starts with the byte 89 (hex) and then the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(read_file(dir / "all.png").substr(1, 3), "PNG");
    EXPECT_EQ(read_file(dir / "one.png").substr(1, 3), "PNG");
    // The target text on the second screenshot limits it to one window. A smaller file is taken as
    // the sign of that, without decoding either picture.
    EXPECT_LT(read_file(dir / "one.png").size(), read_file(dir / "all.png").size());
}

// A path names the items by their full texts, with the ampersands, joined by a bar sign; id= sends
// the command number instead. Both ways are tried on the same effect: the path brings up "Document
// 3" and id=1100 "Document 4".
TEST(ScriptRunner, ChoosesMenuItemsByPathAndByCommand) {
    TempDir dir;
    std::string errors;
    // "answer OK" stands before the step that opens the about box, so the reply is already there
    // when the box asks for it.
    std::string script = "expect-window text=\"Document 2\"\n"
                         "menu \"&File|&New window\"\n"
                         "expect-window text=\"Document 3\"\n"
                         "menu id=1100\n"
                         "expect-window text=\"Document 4\"\n"
                         "answer OK\n"
                         "menu \"&Help|&About the gallery...\"\n"
                         "screenshot " +
                         (dir / "frame.png") +
                         "\n"
                         "menu \"&File|Exit\"\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "frame"), 0) << errors;
    EXPECT_EQ(read_file(dir / "frame.png").substr(1, 3), "PNG");

    struct Case {
        const char* step;
        const char* error;
    };
    // Two kinds of refusal are told apart. An item that cannot be chosen is reported with no
    // waiting time, while one the menu bar does not have is first waited for, up to the 50 ms set
    // by the timeout step.
    const Case refused[] = {
        {"menu \"&Edit|&Undo\"", "script.txt:2: menu: the item could not be chosen (missing or greyed)"},
        {"menu \"&Edit|Redo\"", "script.txt:2: menu: the item could not be chosen (missing or greyed)"},
        {"menu \"&View|Zoom\"", "script.txt:2: menu: the menu bar has no such item (waited 50 ms)"},
        {"menu id=4242", "script.txt:2: menu: the menu bar has no such item (waited 50 ms)"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(run_script(dir, std::string("timeout 50\n") + c.step + "\nquit\n", &errors, "frame"), 1);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

TEST(ScriptRunner, DrivesTheCommonControlsPage) {
    TempDir dir;
    std::string errors;
    // The click at 7,4 lands on the up-down control 406, and its effect is read from field 405.
    // "key Ctrl+End" moves the caret behind the last line of control 430, so " Typed." is added to
    // the end of the existing text, where the dump is searched for it.
    std::string script = "expect-window class=#32770 text=\"Common controls\"\n"
                         "expect-text id=410 \"2/29/2004\"\n"
                         "expect-text id=412 \"2:35:00 PM\"\n"
                         "click id=406 at=7,4\n"
                         "expect-text id=405 \"13\"\n"
                         "click id=430\n"
                         "key Ctrl+End\n"
                         "type \" Typed.\"\n"
                         "dump " +
                         (dir / "tree.txt") +
                         "\n"
                         "click text=Close\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "common"), 0) << errors;
    std::string tree = read_file(dir / "tree.txt");
    // Only the start or the end of a tree entry is looked for, so a control may move or change its
    // size without breaking the test.
    for (const char* line :
         {"SysTabControl32 id=401", "SysListView32 id=402", "msctls_progress32 id=403",
          "msctls_updown32 id=406", "SysDateTimePick32 id=411 \"Sunday, February 29, 2004\"",
          "SysMonthCal32 id=420", "for all of its lines. Typed.\""}) {
        SCOPED_TRACE(line);
        EXPECT_NE(tree.find(line), std::string::npos) << tree;
    }
}

// The status line serves as the witness for each action: it must name the chosen form, then the
// command sent by Ctrl+R, and go back to "Ready" later. The second bar is hidden through its menu
// path and shown again through its command number 32814, so the command has to work as a toggle.
TEST(ScriptRunner, DrivesTheBarsPage) {
    TempDir dir;
    std::string errors;
    // The status bar (59393) starts with the idle message; the second bar (469) carries the forms box (491).
    std::string script = "expect-window text=\"Bars and the status line\"\n"
                         "expect-text id=59393 \"Ready\"\n"
                         "click id=491 at=20,8\n"
                         "key Down\n"
                         "expect-text id=59393 \"Current form: MAINMENU\"\n"
                         "key Ctrl+R\n"
                         "expect-text id=59393 \"Chosen: Run a verb or a form\"\n"
                         "menu \"&View|&Second bar\"\n"
                         "expect-gone id=469\n"
                         "expect-text id=59393 \"Ready\"\n"
                         "menu id=32814\n"
                         "expect-window id=469\n"
                         "dump " +
                         (dir / "tree.txt") +
                         "\n"
                         "menu \"&File|E&xit\"\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "bars"), 0) << errors;
    std::string tree = read_file(dir / "tree.txt");
    // The dump is taken after the second bar came back, so 469 and the forms box 491 on it must be
    // listed again.
    for (const char* line : {"ToolbarWindow32 id=59392", "ToolbarWindow32 id=469 \"Alter\"",
                             "ComboBox id=470", "ComboBox id=491", "msctls_statusbar32 id=59393"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(tree.find(line), std::string::npos) << tree;
    }
}

// Status 1 stands for a step that failed while running and 2 for a script that was refused before
// it ran. The message is searched for and not compared whole, since other text, such as the
// directory, may stand around it.
TEST(ScriptRunner, AFailedExpectationOrAWrongLineEndsTheProgramNamingTheLine) {
    TempDir dir;
    std::string errors;
    EXPECT_EQ(run_script(dir, "timeout 50\nexpect-text id=130 \"something else\"\nquit\n", &errors), 1);
    EXPECT_NE(errors.find("script.txt:2: expect-text: the text is \"Single line\", not \"something else\""),
              std::string::npos)
        << errors;
    // No quit follows the step: the failed expectation has to end the program by itself. The
    // message names the window that does have the focus, which is the "Default" button when the
    // page opens.
    EXPECT_EQ(run_script(dir, "timeout 50\nexpect-focus id=4100\n", &errors), 1);
    EXPECT_NE(errors.find("script.txt:2: expect-focus: the focus is on Button id=4096 \"Default\""),
              std::string::npos)
        << errors;
    // With a timeout of 0 a step that finds nothing fails without a wait, which keeps these runs
    // short.
    EXPECT_EQ(run_script(dir, "timeout 0\nclick text=Nowhere\n", &errors), 1);
    EXPECT_NE(errors.find("script.txt:2: click: no window matches the target"), std::string::npos) << errors;
    // The gallery has no terminal: the terminal's steps wait for one in vain.
    EXPECT_EQ(run_script(dir, "timeout 0\nwait-input\n", &errors), 1);
    EXPECT_NE(errors.find("script.txt:2: wait-input: the terminal does not ask for input"), std::string::npos)
        << errors;
    EXPECT_EQ(run_script(dir, "timeout 0\nterminal-text " + (dir / "screen.txt") + "\n", &errors), 1);
    EXPECT_NE(errors.find("script.txt:2: terminal-text: the program has no terminal screen"),
              std::string::npos)
        << errors;
    // The same step gave 1 above, when it was read well and failed at run time. The extra word
    // makes it a parse error, so the status is 2.
    EXPECT_EQ(run_script(dir, "wait-input now\n", &errors), 2);
    EXPECT_EQ(run_script(dir, "idle\n\nfly\n", &errors), 2);
    EXPECT_NE(errors.find("script.txt:3: unknown step \"fly\""), std::string::npos) << errors;
}

TEST(ScriptRunner, DrivesTheCommonDialogsOfTheGallery) {
    TempDir dir;
    // The file has to exist before the run, because the script opens it by name.
    dir.write("notes.txt", "n");
    // A text of the script: in double quotes, with its backslashes escaped.
    auto quoted = [](const std::string& text) {
        // A backslash begins an escape in a quoted script text, so each one is doubled: the path
        // C:\a is written as "C:\\a" and the parser turns it back.
        std::string out = "\"";
        for (char c : text)
            out += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return out + "\"";
    };
    std::string errors;
    // The slash operator binds tighter than plus, so each path is a complete string before it is
    // joined to its neighbours. The paths are typed with forward slashes, but label 110 shows them
    // in Windows form, so only the expected texts go through quoted(). "new file" is typed without
    // an extension and must come back as "new file.txt".
    std::string script = "expect-window text=\"Common dialogs\"\n"
                         "click text=\"Open...\"\n"
                         "expect-window text=Open\n"
                         "type \"" +
                         dir / "notes.txt" +
                         "\"\n"
                         "key Enter\n"
                         "expect-text id=110 " +
                         quoted("Open: " + windows_path(dir / "notes.txt")) +
                         "\n"
                         "click text=\"Save As...\"\n"
                         "expect-window text=\"Save As\"\n"
                         "type \"" +
                         dir / "new file" +
                         "\"\n"
                         "key Enter\n"
                         "expect-text id=110 " +
                         quoted("Save: " + windows_path(dir / "new file.txt")) +
                         "\n"
                         "click text=\"Color...\"\n"
                         "expect-window text=Color\n"
                         "click id=706\n"
                         "key End BackSpace\n"
                         "type \"255\"\n"
                         "click text=OK in=Color\n"
                         "expect-text id=110 \"Color: 255, 128, 128\"\n"
                         "click text=\"Color...\"\n"
                         "expect-window text=Color\n"
                         "key Escape\n"
                         "expect-text id=110 \"Cancelled\"\n"
                         "click text=Close\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "commdlg"), 0) << errors;
}

TEST(ScriptRunner, DrivesThePrintAndPageSetupDialogsOfTheGallery) {
    TempDir dir;
    // These three must be set before run_script and live until it returns, because the child takes
    // its environment from this process. They give it a print server socket, a registry directory
    // and a locale of its own, so the expected texts do not depend on the machine or its user.
    ScopedEnv no_server{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    ScopedEnv locale{"LC_ALL", "C"};
    // The page's settings carry from the page setup into the print dialog; page numbers typed choose a range.
    std::string errors;
    // Two BackSpaces remove the old two-digit margin before 30.5 is typed, and the other three
    // margins stay at 25, 20 and 25. Landscape puts the longer side first, 297 x 210. In the print
    // dialog, field 1154 takes the copies and 1152 and 1153 the first and last page, which gives
    // "2 copies, pages 2 to 3".
    std::string script = "expect-window text=\"Common dialogs\"\n"
                         "click text=\"Page Setup...\"\n"
                         "expect-window text=\"Page Setup\"\n"
                         "click id=1155\n"
                         "key End BackSpace BackSpace\n"
                         "type \"30.5\"\n"
                         "click text=Landscape\n"
                         "click text=OK in=\"Page Setup\"\n"
                         "expect-text id=110 \"Page: 297 x 210 mm, margins 30.5, 25, 20, 25 mm\"\n"
                         "click text=\"Print...\"\n"
                         "expect-window text=Print\n"
                         "click id=1154\n"
                         "key End BackSpace\n"
                         "type \"2\"\n"
                         "click id=1152\n"
                         "key End BackSpace\n"
                         "type \"2\"\n"
                         "click id=1153\n"
                         "key End BackSpace\n"
                         "type \"3\"\n"
                         "click text=OK in=Print\n"
                         "expect-text id=110 \"Print: PDF file, 2 copies, pages 2 to 3\"\n"
                         "click text=\"Print...\"\n"
                         "expect-window text=Print\n"
                         "key Escape\n"
                         "expect-text id=110 \"Cancelled\"\n"
                         "click text=Close\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "commdlg"), 0) << errors;
}

// A script passes only when the program did what it says to its end: steps the program never reached, an
// expectation left waiting when it ended and another exit code than expected all fail the run, naming the
// step.
TEST(ScriptRunner, AScriptPassesOnlyWhenItsProgramRanItToItsEnd) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* page;
        const char* script;
        // What run_script must return: the program's own exit code when the script passes (3 after
        // "quit 3"), 1 when a step failed or was never reached, and 2 when the script was refused
        // before running.
        int status;
        const char* error; // "" when the run passes
    };
    const Case cases[] = {
        {"an expectation after the program ended", "frame",
         "menu \"&File|Exit\"\nexpect-window class=GalleryFrame\n", 1,
         "script.txt:2: expect-window: the program ended (exit code 0) before this step ran"},
        {"a check that the window went, after the program ended", "frame",
         "menu \"&File|Exit\"\nexpect-gone class=GalleryFrame\n", 1,
         "script.txt:2: expect-gone: the program ended (exit code 0) before this step ran"},
        {"steps after a quit", "dialogs", "quit 3\nidle\nclick text=Close\n", 1,
         "script.txt:2: idle: the program ended (exit code 3) before this step ran"},
        {"another exit code than expected", "frame", "menu \"&File|Exit\"\nexpect-exit 3\n", 1,
         "script.txt:2: expect-exit: the program ended with exit code 0, not 3"},
        {"an exit expected from a program that goes on", "dialogs", "timeout 50\nexpect-exit 0\n", 1,
         "script.txt:2: expect-exit: the program has not ended (waited 50 ms)"},
        {"an exit expected before the last step", "frame", "expect-exit 0\nidle\n", 2,
         "script.txt:1: \"expect-exit\" is the last step"},
        {"the exit code expected", "frame", "menu \"&File|Exit\"\nexpect-exit 0\n", 0, ""},
        {"a quit as the last step", "dialogs", "idle\nquit 3\n", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors;
        EXPECT_EQ(run_script(dir, c.script, &errors, c.page), c.status) << errors;
        // An empty expected error needs its own branch, because a search for "" would succeed in
        // whatever text. The check for a passing run is strict: standard error must hold nothing
        // at all.
        if (*c.error)
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
    }
}

// A tooltip shows when the pointer rests on a tool: `hover`, then `advance` past the tip's delay.
TEST(ScriptRunner, HoversOverAToolUntilItsTipShows) {
    // The expect-gone between hover and advance proves that the tip does not come at once. Without
    // it, a tip shown too early would pass as well.
    TempDir dir;
    std::string errors;
    std::string script = "expect-window text=\"Bars and the status line\"\n"
                         "hover id=59392 at=12,12\n"
                         "expect-gone class=tooltips_class32 text=\"Run\"\n"
                         "advance 1000\n"
                         "expect-window class=tooltips_class32 text=\"Run\"\n"
                         "menu \"&File|E&xit\"\n"
                         "expect-exit 0\n";
    EXPECT_EQ(run_script(dir, script, &errors, "bars"), 0) << errors;
}
