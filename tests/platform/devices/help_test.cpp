/*
 * Checks how WinHelp and HtmlHelp calls are turned into a file on disk, a topic and a viewer's
 * argument list. Each call leaves a record that the tests read back through help_requests(), and
 * since records pile up, the tests clear them before the calls they look at. Two tests run
 * headless, where the command is worked out but not started; the last opens an SDL display and
 * lets a real process run. The viewer comes from an environment variable, which each test sets or
 * unsets through a scoped object.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/driver.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets OSTREL_HELP_VIEWER for one test.
class ViewerSetting {
public:
    // Null removes the variable, which selects the default viewer. The destructor also removes it
    // and does not bring back an earlier value.
    explicit ViewerSetting(const char* value) {
        if (value)
            setenv("OSTREL_HELP_VIEWER", value, 1);
        else
            unsetenv("OSTREL_HELP_VIEWER");
    }
    ~ViewerSetting() { unsetenv("OSTREL_HELP_VIEWER"); }
};

} // namespace

TEST(Help, RequestsAreRecordedWithWhatTheyWouldShow) {
    TestDesktop desk;
    TempDir dir;
    KeepCurrentDirectory keep;
    // The cases use relative names, which are looked up from the current directory.
    std::filesystem::current_path(dir.path());
    dir.write("ostref.chm", "chm");
    dir.write("Help Files/OSTAPPL.HLP", "hlp");
    dir.write("Help Files/ostappl/index.html", "<html>");
    // The name on disk is UTF-8 while the calls take ANSI bytes. The case asking for "CAF\xC9.CHM"
    // must find this file, so ignoring case has to work beyond ASCII too.
    dir.write(ansi_to_utf8("caf\xE9.chm"), "chm");
    // Quotes keep "my viewer" one argument, %c becomes the topic, %f the file, and %% a single
    // percent sign. Without a topic the second argument is just "--topic=".
    ViewerSetting viewer("\"my viewer\" --topic=%c %f --x%%");
    help_requests_clear();

    const std::string here = std::filesystem::current_path().string();
    // HH_KEYWORD_LOOKUP takes a pointer to this structure as its data, so link must live until the
    // loop is done.
    HH_AKLINK link{
        static_cast<int>(sizeof(HH_AKLINK)), FALSE, "SORT;FIND", nullptr, nullptr, nullptr, nullptr, FALSE};
    struct Case {
        const char* what;
        bool html;
        const char* file;
        UINT command;
        ULONG_PTR data;
        bool ok;
        std::string shown;
        std::string topic;
    } cases[] = {
        {"topic of a chm", true, "ostref.chm", HH_DISPLAY_TOPIC, 0, true, here + "/ostref.chm", ""},
        {"context of a chm", true, "OSTREF.CHM", HH_HELP_CONTEXT, 1004, true, here + "/ostref.chm", "1004"},
        {"topic in the file name", true, "ostref.chm::/verbs.htm", HH_DISPLAY_TOPIC, 0, true,
         here + "/ostref.chm", "/verbs.htm"},
        {"keyword look-up", true, "ostref.chm", HH_KEYWORD_LOOKUP, reinterpret_cast<ULONG_PTR>(&link), true,
         here + "/ostref.chm", "SORT;FIND"},
        {"non-ASCII name", true, "CAF\xC9.CHM", HH_DISPLAY_TOC, 0, true, here + ansi_to_utf8("/caf\xE9.chm"),
         ""},
        {"converted to HTML", false, "help files\\ostappl.hlp", HELP_CONTEXT, 12, true,
         here + "/Help Files/ostappl/index.html", "12"},
        {"keyword in WinHelp", false, "Help Files\\OSTAPPL.HLP", HELP_KEY,
         reinterpret_cast<ULONG_PTR>("PRINT"), true, here + "/Help Files/ostappl/index.html", "PRINT"},
        {"missing file", true, "ostvar.chm", HH_DISPLAY_TOPIC, 0, false, "", ""},
        {"missing WinHelp file", false, "none.hlp", HELP_CONTENTS, 0, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        help_requests_clear();
        bool ok = c.html ? HtmlHelpA(nullptr, c.file, c.command, c.data) != nullptr
                         : WinHelpA(nullptr, c.file, c.command, c.data) != FALSE;
        EXPECT_EQ(ok, c.ok);
        std::vector<HelpRequest> r = help_requests();
        // A call that fails is recorded as well, with nothing shown, no topic and no arguments.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].html, c.html);
        EXPECT_EQ(r[0].file, c.file);
        EXPECT_EQ(r[0].command, c.command);
        EXPECT_EQ(r[0].shown, c.shown);
        EXPECT_EQ(r[0].topic, c.topic);
        EXPECT_FALSE(r[0].started); // headless: nothing is started
        // The file goes to the viewer in ANSI again. The space in "Help Files" does not split it,
        // as the placeholder is filled in as one argument.
        if (c.ok)
            EXPECT_EQ(r[0].argv, (std::vector<std::string>{"my viewer", "--topic=" + c.topic,
                                                           utf8_to_ansi(c.shown), "--x%"}));
        else
            EXPECT_TRUE(r[0].argv.empty());
    }

    help_requests_clear();
    EXPECT_TRUE(WinHelpA(nullptr, "ostappl.hlp", HELP_QUIT, 0));
    // Closing returns null even when it succeeds, so success is read from the record's result
    // instead.
    EXPECT_EQ(HtmlHelpA(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
    std::vector<HelpRequest> r = help_requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].command, HELP_QUIT);
    EXPECT_EQ(r[1].command, HH_CLOSE_ALL);
    EXPECT_TRUE(r[1].result);
}

// The file is asked for in lower case, and the viewer must get the spelling found on disk.
TEST(Help, TheDefaultViewerIsTheDesktopsOpener) {
    TestDesktop desk;
    TempDir dir;
    dir.write("OSTMENU.CHM", "chm");
    ViewerSetting viewer(nullptr);
    help_requests_clear();
    ASSERT_NE(HtmlHelpA(nullptr, (dir / "ostmenu.chm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_EQ(help_requests().at(0).argv, (std::vector<std::string>{"xdg-open", dir / "OSTMENU.CHM"}));
}

// On the sdl display the viewer really starts, with the file as one argument: a viewer that copies the file
// it is given into a pipe shows what it received.
TEST(Help, TheViewerIsStartedWithAnArgv) {
    // SDL's offscreen driver needs no screen; it has to be chosen before display_open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    VirtualClock clock;
    ScopedClock use(clock);
    install_platform_services();
    ASSERT_EQ(display_open(DisplayKind::Sdl, 320, 240), DisplayKind::Sdl);
    TempDir dir;
    // A shell would split this name at its spaces and act on the semicolon and the $(). It arrives
    // whole only if the viewer is started directly with an argument list.
    dir.write("a b; $(rm -rf x).chm", "the help text");
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ViewerSetting viewer(("cp %f " + fifo).c_str());
    help_requests_clear();
    // The reading end is opened first and without blocking: a plain open would wait for a writer
    // that is not yet started, and cp would wait for a reader.
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_NE(HtmlHelpA(nullptr, (dir / "a b; $(rm -rf x).chm").c_str(), HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_TRUE(help_requests().at(0).started);
    std::string got;
    char buf[64];
    pollfd p{fd, POLLIN, 0};
    // Waits up to ten seconds of real time for each piece. Polling comes first because a read
    // before cp has opened the pipe would return 0 and look like the end; afterwards 0 means cp
    // has closed it.
    while (poll(&p, 1, 10000) > 0) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    EXPECT_EQ(got, "the help text");
    EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0));
    display_close();
}
