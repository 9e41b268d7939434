// The real k5 program, started headless in a working folder of its own and driven by a script: it opens the
// development environment with its title, toolbars and status bar, takes a picture of it and ends with status
// 0; and, with a verb or form named in "OSTRUN", it runs that item at start and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/codepage.h"
#include "shell/app/ide_commands.h"
#include "shell/app/startup.h"
#include "shell/start/start_dlg.h"
#include "tests/shell/main/k5_process.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/shell/main/screen_picture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

TEST(K5Program, OpensTheDevelopmentEnvironmentHeadless) {
    TempDir work;
    prepare_program(work);
    std::string errors;
    // A first start: the settings file is missing, so the start-up warns and makes it.
    std::string script = "answer OK\n"
                         "expect-gone text=\"Ostrel - Warning\"\n"
                         "expect-window text=\"Ostrel 5\"\n"
                         "expect-window id=59392 in=\"Ostrel 5\"\n"
                         "expect-window id=469 text=\"Alter\" in=\"Ostrel 5\"\n"
                         "expect-window id=59393 in=\"Ostrel 5\"\n"
                         "expect-text id=59393 \"For Help, press F1\"\n"
                         "dump " +
                         (work / "tree.txt") +
                         "\n"
                         "screenshot " +
                         (work / "ide.png") +
                         "\n"
                         "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    std::string tree = read_file(work / "tree.txt");
    for (const char* part : {"\"Ostrel 5\"", "ToolbarWindow32", "msctls_statusbar32", "\"Alter\""}) {
        SCOPED_TRACE(part);
        EXPECT_NE(tree.find(part), std::string::npos) << tree;
    }
    std::string png = read_file(work / "ide.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The start-up made the settings file and wrote its entry into the log of the working folder.
    EXPECT_TRUE(std::filesystem::exists(work / "ostrel.des"));
    EXPECT_NE(read_file(work / "ostrel.log").find("Ostrel started."), std::string::npos);
}

// The verb counts a noun up to 3 and stores a text, with the nouns written back to the vocab.
TEST_F(K5RunModeTest, OstrunRunsItsVerbAtStartAndEndsWithCode30) {
    const std::string text = VerbBlock(
        "STARTUP", Line({"COPY", "0", "COUNTER"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "COUNTER", "1"}) +
                       Line({"COPY", "SUM", "COUNTER"}) + Line({"IF", "COUNTER", "\"<", "3"}) + "DO\r\n" +
                       Line({"GO TO", "TOP"}) + "ELSE\r\n" + Line({"COPY", "\"ran", "STATE"}) + "ENDIF\r\n");
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = STARTUP\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    // The program runs its verb before its loop starts, and ends by itself.
    EXPECT_EQ(run_k5(work, "expect-exit 30\n", &errors), 0) << errors;

    // The run's end is a normal end: exit code 30, which the process reports as 0.
    const std::string log = read_file(work / "ostrel.log");
    EXPECT_NE(log.find("Ostrel started."), std::string::npos) << log;
    EXPECT_NE(log.find(CMessageFile().ExitCodeText(EXIT_RUN_ENDED)), std::string::npos) << log;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("COUNTER"), "3");
    EXPECT_EQ(Noun("STATE"), "ran");
}

namespace {

// The rows of a terminal screen text without the blanks that fill them out.
std::vector<std::string> screen_rows(const std::string& text) {
    std::vector<std::string> rows;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string row = text.substr(start, end - start);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// A verb that writes, asks for a name and reads a key runs in the terminal window; the script answers as a
// user would, once the terminal asks, and the screen reads as it should at each question.
TEST_F(K5RunModeTest, AVerbWritesAsksAndReadsInTheTerminalWindow) {
    const std::string text =
        VerbBlock("GREET", Line({"DISPLAY", "\"What is your name?"}) + Line({"INPUT TEXT", "NAME"}) +
                               Line({"COPY", "3", "CURSOR ROW"}) + Line({"COPY", "1", "CURSOR COLUMN"}) +
                               Line({"POSITION CURSOR"}) + Line({"DISPLAY", "\"Hello, "}) +
                               Line({"DISPLAY", "NAME"}) + Line({"WAIT FOR KEY", "KEY"}));
    TempDir work;
    // "OSTRUN K4" runs the verb as a console program, in the terminal window.
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN K4 = GREET\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    const std::string script = "wait-input\n"
                               "terminal-text " +
                               (work / "asked.txt") +
                               "\n"
                               "type \"Ann\"\n"
                               "key Enter\n"
                               "wait-input\n"
                               "terminal-text " +
                               (work / "answered.txt") +
                               "\n"
                               "screenshot " +
                               (work / "terminal.png") +
                               "\n"
                               "key Enter\n"
                               "expect-exit 30\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    std::vector<std::string> asked = screen_rows(read_file(work / "asked.txt"));
    ASSERT_EQ(asked.size(), 25u);
    EXPECT_EQ(asked[0], "What is your name?");
    std::vector<std::string> answered = screen_rows(read_file(work / "answered.txt"));
    ASSERT_EQ(answered.size(), 25u);
    EXPECT_EQ(answered[0], "What is your name?Ann");
    EXPECT_EQ(answered[2], "Hello, Ann");
    for (size_t r = 3; r < answered.size(); r++)
        EXPECT_EQ(answered[r], "") << "row " << r;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("NAME"), "Ann");
}

// A form imported from vocab text and named in "OSTRUN": the real k5 runs it as a modal dialog; typing into
// its masked field is filtered, leaving the field formats it, and its button's event verb stores a noun and
// closes the form, whose termination verb runs before the program ends.
TEST_F(K5RunModeTest, AFormImportedFromTextRunsWithTypedInput) {
    const std::string text =
        "form=ENTRY\r\nnumber of objects=0\r\nWidth=200\r\nHeight=80\r\nText=Entry\r\n\r\n"
        "element=Edit field\r\nelement name=AMOUNT\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
        "Vertical position=10\r\nWidth=80\r\nHeight=12\r\nText input style=5\r\nFormat string=10.2\r\n"
        "Tab stop=1\r\n\r\n"
        "element=Pushbutton\r\nelement name=DONE\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
        "Vertical position=40\r\nWidth=50\r\nHeight=14\r\nText=Done\r\nTab stop=2\r\n\r\n"
        "eventverb=Button clicked\r\nparent form=ENTRY\r\nparent element=DONE\r\n" +
        Line({"COPY", "\"clicked", "STATE"}) +
        "CLOSE FORM\r\n\r\n"
        "eventverb=Termination\r\nparent form=ENTRY\r\n" +
        Line({"COPY", "\"closed", "CLOSING"}) + "\r\n";
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = ENTRY\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    const std::string script = "expect-window text=\"Entry\"\n"
                               "type \"12a.345\"\n"
                               "expect-text id=4096 \"12.34\" in=\"Entry\"\n"
                               "key Tab\n"
                               "expect-text id=4096 \"     12.34\" in=\"Entry\"\n"
                               "screenshot " +
                               (work / "form.png") +
                               "\n"
                               "click id=4097 in=\"Entry\"\n"
                               "expect-exit 30\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("STATE"), "clicked");
    EXPECT_EQ(Noun("CLOSING"), "closed");
}

// The input fields in the terminal window: a text field edited with Backspace and ended with Enter, a number
// field ended with Tab, the number shown formatted; the keys come through the window's key translation.
TEST_F(K5RunModeTest, TextAndNumberFieldsInTheTerminalWindow) {
    const std::string text = VerbBlock(
        "STARTUP",
        Line({"DISPLAY", "\"Name: "}) + Line({"INPUT FIELD", "10", "NAME", "KEY"}) +
            Line({"DISPLAY", "\"\x1b[2;1HAge: "}) + Line({"INPUT NUMBER FIELD", "3", "AGE", "KEY"}) +
            Line({"DISPLAY", "\"\x1b[3;1HHello, "}) + Line({"DISPLAY", "NAME"}) +
            Line({"DISPLAY FORMATTED", "AGE", "5.1"}) + Line({"DISPLAY", "\"\x1b[4;1HPress a key"}) +
            Line({"WAIT FOR KEY", "KEY"}) + Line({"COPY", "KEY", "LAST"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN K4 = STARTUP\r\nWRITE NOUNS = YES\r\n"));
    const std::string screen = work / "screen.txt";
    const std::string script = "wait-input\n"
                               "type \"Anne\"\n"
                               "key Backspace\n"
                               "key Enter\n"
                               "wait-input\n"
                               "type \"42\"\n"
                               "key Tab\n"
                               "wait-input\n"
                               "terminal-text " +
                               screen +
                               "\n"
                               "type \"x\"\n"
                               "expect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    const std::vector<std::string> rows = screen_rows(read_file(screen));
    ASSERT_EQ(rows.size(), 25u) << errors;
    EXPECT_EQ(rows[0], "Name: Ann");
    EXPECT_EQ(rows[1], "Age:  42");
    EXPECT_EQ(rows[2], "Hello, Ann 42.0");
    EXPECT_EQ(rows[3], "Press a key");
    for (size_t r = 4; r < rows.size(); r++)
        EXPECT_EQ(rows[r], "") << "row " << r;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("NAME"), "Ann");
    EXPECT_EQ(Noun("AGE"), "42");
    EXPECT_EQ(Noun("LAST"), "x");
}

// Letters beyond ASCII typed by the script arrive as a European keyboard types them (the sdl display's test
// under Xvfb gives the same characters for the real keys). The script file holds them in UTF-8.
const std::string kEuropeanLetters = "\xC3\xAB\xC3\x9F\xE2\x82\xAC";

// The terminal's text field keeps them in the OEM code page, as the vocab stores text.
TEST_F(K5RunModeTest, LettersBeyondAsciiTypedIntoATerminalField) {
    const std::string text =
        VerbBlock("STARTUP", Line({"DISPLAY", "\"Name: "}) + Line({"INPUT FIELD", "10", "NAME", "KEY"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN K4 = STARTUP\r\nWRITE NOUNS = YES\r\n"));
    const std::string script = "wait-input\ntype \"" + kEuropeanLetters + "\"\nkey Enter\nexpect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("NAME"), "\x89\xE1" + utf8_to_oem("\xE2\x82\xAC"));
}

// A form's field shows them as typed.
TEST_F(K5RunModeTest, LettersBeyondAsciiTypedIntoAFormField) {
    const std::string text =
        "form=ENTRY\r\nnumber of objects=0\r\nWidth=200\r\nHeight=80\r\nText=Entry\r\n\r\n"
        "element=Edit field\r\nelement name=NAME\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
        "Vertical position=10\r\nWidth=80\r\nHeight=12\r\nTab stop=1\r\n\r\n";
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = ENTRY\r\n"));
    const std::string script = "expect-window text=\"Entry\"\n"
                               "type \"" +
                               kEuropeanLetters +
                               "\"\n"
                               "expect-text id=4096 \"" +
                               kEuropeanLetters +
                               "\" in=\"Entry\"\n"
                               "key Escape\n"
                               "expect-exit 30\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

TEST_F(K5RunModeTest, AMenuFormInOstrunLivesThroughItsMenuBarUntilItsEndingEntry) {
    const std::string text = read_file(test_source_dir() + "/tests/tools/vocabtext/fixtures/menu_form.txt");
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = MAINMENU\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    // The form's menu bar is up with its caption as the title; Open runs its event verb; Quit (element 4, so
    // command 1004, wherever its submenu setting puts it) ends the program.
    const std::string script = "expect-window text=\"Main menu\"\n"
                               "menu \"&File|&Open\"\n"
                               "menu id=1004\n"
                               "expect-exit 30\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    const std::string log = read_file(work / "ostrel.log");
    EXPECT_NE(log.find(CMessageFile().ExitCodeText(EXIT_RUN_ENDED)), std::string::npos) << log;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("STATE"), "opened");
}

// In the development environment, the START window keeps an unknown name after its warning, takes a name for
// a new file on the line after the file word, runs a verb typed into it in the terminal window, then comes
// back with the name kept and the next line taking the typing.
TEST_F(K5RunModeTest, TheStartWindowRunsATypedVerb) {
    const std::string text =
        VerbBlock("GREET", Line({"DISPLAY", "\"Hello from START"}) + Line({"WAIT FOR KEY", "KEY"}) +
                               Line({"COPY", "\"done", "STATE"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "WRITE NOUNS = YES\r\n"));
    std::string errors;
    const std::string screen = work / "screen.txt";
    const std::string bar = work / "status.png";
    // The splash window goes after its four seconds; then the Go to START command opens the window.
    auto line = [](int n) { return "id=" + std::to_string(START_LINE_INPUTS[n - 1]); };
    const std::string script = "advance 4000\n"
                               "menu id=" +
                               std::to_string(ID_GO_TO_START) +
                               "\n"
                               "expect-window " +
                               line(1) +
                               "\n"
                               "type \"NOSUCH\"\n"
                               "key Enter\n"
                               "answer OK\n" // the name is unknown
                               "expect-text " +
                               line(1) +
                               " \"NOSUCH\"\n"
                               "type \"NEWF\"\n"
                               "key Enter\n"
                               "type \"NEWONE\"\n"
                               "key Enter\n"
                               "wait-input\n" // the item editor on the new file, left at once
                               "key F3\n"
                               "expect-text " +
                               line(2) +
                               " \"NEWONE\"\n"
                               "type \"GREET\"\n"
                               "key Enter\n"
                               "wait-input\n"
                               "terminal-text " +
                               screen +
                               "\n"
                               "key Enter\n"
                               "expect-text " +
                               line(3) +
                               " \"GREET\"\n"
                               "idle\n"
                               "screenshot " +
                               bar +
                               " id=59393 in=\"Ostrel 5\"\n"
                               "type \"LSTV\"\n"
                               "key Enter\n"
                               "expect-window text=\"Vocab List\"\n" // the verbs, listed at once
                               "key Escape\n"
                               "expect-gone text=\"Vocab List\"\n"
                               "expect-text " +
                               line(4) +
                               " \"LIST VERBS\"\n"
                               "expect-window " +
                               line(5) +
                               "\n"
                               "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    const std::vector<std::string> rows = screen_rows(read_file(screen));
    ASSERT_FALSE(rows.empty()) << errors;
    EXPECT_EQ(rows[0], "Hello from START");
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("STATE"), "done");
    // After the run the status bar is drawn again: grey, nowhere white, its indicators in their boxes.
    const Picture status(bar);
    ASSERT_EQ(status.width, 1024);
    EXPECT_EQ(status.count(kWhite, 0, 0, 900, status.height), 0);
    EXPECT_GT(status.count(kShadow, 900, 0, 1024, 4), 60);
}

// A console run shows the title of "OSTRUN K4 HEADER" while it lasts; the program ends with code 30 when the
// verb returns.
TEST_F(K5RunModeTest, AConsoleRunShowsItsHeaderAsTheTitle) {
    const std::string text =
        VerbBlock("GREET", Line({"DISPLAY", "\"Press a key"}) + Line({"WAIT FOR KEY", "KEY"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(
        text, work, "OSTRUN K4 = GREET\r\nOSTRUN K4 HEADER = Accounts 2026\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    const std::string script = "wait-input\n"
                               "expect-window text=\"Accounts 2026\"\n"
                               "key Enter\n"
                               "expect-exit 30\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

// A verb that loops for ever in the terminal window is stopped by Ctrl+Break pressed twice: the Debug dialog
// comes, and its Stop ends the run, which ends the console program as terminated by its user (after the
// closing box of that code).
TEST_F(K5RunModeTest, CtrlBreakTwiceStopsALoopingConsoleVerb) {
    const std::string text = VerbBlock(
        "LOOPING", Line({"COPY", "0", "COUNTER"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "COUNTER", "1"}) +
                       Line({"COPY", "SUM", "COUNTER"}) + Line({"GO TO", "TOP"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN K4 = LOOPING\r\nWRITE NOUNS = YES\r\n"));
    std::string errors;
    const std::string script = "key Ctrl+Break Ctrl+Break\n"
                               "expect-window text=\"Debug\"\n"
                               "click id=1 in=\"Debug\"\n"
                               "answer OK\n"
                               "expect-exit 4\n";
    EXPECT_EQ(run_k5(work, script, &errors), EXIT_TERMINATED_BY_OPERATOR) << errors;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_NE(Noun("COUNTER"), "0");
}

// "OSTRUN" naming no item of the vocab is a failure: after the box that says so, the program ends with the
// vocab's exit code, whose closing text the final box shows and the log keeps.
TEST_F(K5RunModeTest, OstrunNamingNoItemEndsWithAVocabError) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(
        PrepareRun(VerbBlock("PRESENT", Line({"COPY", "1", "X"})), work, "OSTRUN = ABSENT\r\n"));
    std::string errors;
    const std::string script = "expect-window class=#32770\n"
                               "answer OK\n"
                               "expect-window class=#32770\n"
                               "answer OK\n"
                               "expect-exit 21\n";
    EXPECT_EQ(run_k5(work, script, &errors), 21) << errors;
    const std::string log = read_file(work / "ostrel.log");
    EXPECT_NE(log.find(CMessageFile().ExitCodeText(21)), std::string::npos) << log;
    EXPECT_EQ(log.find(CMessageFile().ExitCodeText(EXIT_RUN_ENDED)), std::string::npos) << log;
}

// Headless without a script no one sees the program: in run mode it says nothing unless a box comes up, and
// then it writes the box with its buttons to standard error, after one line that says why.
namespace {

const char* const kHeadlessNotice = "k5: running on the headless display";

} // namespace

TEST_F(K5RunModeTest, HeadlessWithoutAScriptARunModeThatEndsWellSaysNothing) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(
        PrepareRun(VerbBlock("PRESENT", Line({"COPY", "1", "X"})), work, "OSTRUN = PRESENT\r\n"));
    std::string errors;
    EXPECT_EQ(run_k5_headless(work, nullptr, &errors), 0) << errors;
    EXPECT_EQ(errors, "");
}

TEST_F(K5RunModeTest, HeadlessWithoutAScriptEachBoxIsWrittenWithItsButtons) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(
        PrepareRun(VerbBlock("PRESENT", Line({"COPY", "1", "X"})), work, "OSTRUN = ABSENT\r\n"));
    std::string errors;
    EXPECT_EQ(run_k5_headless(work, nullptr, &errors), 21) << errors;
    size_t at = 0;
    for (const std::string& line :
         {std::string(kHeadlessNotice), ": " + CMessageFile().LoadText(51101) + " [OK]",
          ": " + CMessageFile().ExitCodeText(21) + " [OK]"}) {
        at = errors.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in:\n" << errors;
    }
    // The notice comes once.
    EXPECT_EQ(errors.find(kHeadlessNotice, errors.find(kHeadlessNotice) + 1), std::string::npos) << errors;
}
