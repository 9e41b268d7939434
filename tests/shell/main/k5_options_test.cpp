// The options sheet in the real k5: each page opened from the development menu's options command, one change
// made as a user would, the page's OK, and the sheet closed; afterwards the registry and the settings file
// hold exactly the page's writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/shell/main/k5_process.h"

namespace {

struct PageRun {
    const char* name;
    int tab;
    std::string steps;    // script lines acting on the page
    std::string expected; // a line the registry or the settings file must then hold
    const char* file;     // "user.reg", "machine.reg" or "ostrel.des"
};

// Where each tab's label lies in the tab control (client pixels).
const char* const kTabPoints[8] = {"26,10",  "79,10",  "123,10", "187,10",
                                   "246,10", "281,10", "345,10", "417,10"};

std::string open_page(int tab) {
    std::string s = "menu id=32792\nexpect-window text=\"Options\"\n";
    if (tab == 1) s += "click id=222 in=\"Options\" at=" + std::string(kTabPoints[0]) + "\n";
    return s + "click id=222 in=\"Options\" at=" + kTabPoints[tab] + "\n";
}

} // namespace

TEST(K5Options, EveryPageOpensFromTheOptionsCommandAndWritesItsChange) {
    const PageRun pages[] = {
        {"console", 0, "click id=713\nkey End Backspace Backspace Backspace\ntype \"150\"\n",
         "\"Keyboard Delay\"=dword:00000096", "machine.reg"},
        {"servers", 1, "click id=724\nkey End Backspace Backspace\ntype \"2121\"\n",
         "\"Command Port\"=dword:00000849", "machine.reg"},
        {"editor", 2, "click id=380\n", "\"Lower To Upper Case\"=dword:00000001", "user.reg"},
        {"graphical editor", 3, "click id=273\nkey End Backspace Backspace\ntype \"30\"\n",
         "\"Bottom Margin\"=dword:0000001e", "user.reg"},
        {"files", 4, "click id=318\nanswer OK\n", "VDF NUMERIC REFS = NO", "ostrel.des"},
        {"print", 5, "expect-text id=228 \"Arial\"\n", "", ""},
        {"terminal window", 6, "click id=295\nkey End Backspace Backspace\ntype \"30\"\nkey Tab\nanswer OK\n",
         "\"Window Rows\"=dword:0000001e", "user.reg"},
        {"general", 7, "click id=366\n", "\"Error Beep\"=dword:00000000", "user.reg"},
    };
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    // Station 5: the server page's host fields have nothing to warn about.
    work.mkdir("registry");
    work.write("registry/user.reg",
               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
               "\"Process ID\"=dword:00000005\r\n\r\n");
    // The splash window goes after its four seconds.
    std::string script = "advance 4000\n";
    for (const PageRun& p : pages) {
        script += open_page(p.tab) + p.steps;
        // The files page's notice is answered before its OK is clicked; the box comes up on the click.
        script += "screenshot " + (work / ("page_" + std::to_string(p.tab) + ".png")) + "\n";
        script += "click class=Button text=\"OK\"\n";
        script += "key Escape\nexpect-gone text=\"Options\"\n";
    }
    script += "quit 0\n";
    std::string errors;
    ASSERT_EQ(run_k5(work, script, &errors), 0) << errors;
    for (const PageRun& p : pages) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(std::filesystem::exists(work / ("page_" + std::to_string(p.tab) + ".png")));
        if (!*p.file) continue;
        const std::string path =
            std::string(p.file) == "ostrel.des" ? work / p.file : work / ("registry/" + std::string(p.file));
        EXPECT_NE(read_file(path).find(p.expected), std::string::npos) << read_file(path);
    }
}

// With station number 0 the servers page warns when a host field is left, and only then: the page opens with
// the focus on the sheet, so the first click into a port field brings no box and keeps what is typed; after
// the warning the focus is where the click put it, so the next field is not the host field again.
TEST(K5Options, TheServersPageWarnsOnlyOnLeavingAHostField) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    // No box is answered that the steps do not name: an unexpected box takes the typing and the texts
    // expected below do not come.
    const std::string script = "advance 4000\n" + open_page(1) +
                               "click id=877\nkey End\ntype \"7\"\nexpect-text id=877 \"217\"\n"
                               "click id=634\nclick id=877\nanswer OK\n"
                               "key End\ntype \"0\"\nexpect-text id=877 \"2170\"\n"
                               "click id=724\nkey End\ntype \"5\"\nexpect-text id=724 \"215\"\n"
                               "click class=Button text=\"OK\"\nkey Escape\nexpect-gone text=\"Options\"\n"
                               "quit 0\n";
    std::string errors;
    ASSERT_EQ(run_k5(work, script, &errors), 0) << errors;
    const std::string machine = read_file(work / "registry/machine.reg");
    EXPECT_NE(machine.find("\"Mirel Port\"=dword:0000087a"), std::string::npos) << machine;
    EXPECT_NE(machine.find("\"Command Port\"=dword:000000d7"), std::string::npos) << machine;
}
