// The start-up of k5 over its matrix: missing and damaged files, the station settings and their
// corrections, hosted starts, the start keys and the command line. Each case checks the boxes in the order
// they came, the exit code, the end of the log and what was written to the registry.
#include <cctype>
#include <functional>

#include "tests/shell/app/startup_fixture.h"

namespace {

using namespace shelltest;

// A box text as a case names it: "#N" is the text of message N, anything else the text itself.
std::string box_text(const std::string& named) {
    return !named.empty() && named[0] == '#' ? message_text(std::stol(named.substr(1))) : named;
}

// The folders of a scene.
struct Scene {
    fs::path root, prog, work;
};

struct StartCase {
    const char* name;
    std::function<void(const Scene&)> scene; // changes the standard scene
    std::string arguments;                   // "$WORK" stands for the working folder
    std::vector<std::string> boxes;
    int exitCode; // -1: the program started (it is then ended with code 0); 21: it was to run its item, which
                  // the vocab does not hold, and ended with the vocab's error
    int processId;      // the registry's "Process ID" afterwards, -1 when there is none
    int networkLocking; // and "Network Locking"
    int startMode;
    std::string program;
    std::string title;
};

// A case shows as its name in test listings.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

std::function<void(const Scene&)> settings(const std::string& text) {
    return [text](const Scene& s) { write_file(s.work / "ostrel.des", text); };
}
// Where a host starts the program: a folder with vastorn.des (its MIREL entry set) and the message file.
std::function<void(const Scene&)> hosted(const std::string& settingsText) {
    return [settingsText](const Scene& s) {
        write_file(s.root / "vastorn.des", "MIREL = host1\r\n");
        fs::copy_file(s.prog / "OLMSG.VDF", s.root / "OLMSG.VDF");
        write_file(s.work / "ostrel.des", settingsText);
        fs::current_path(s.root);
    };
}
std::function<void(const Scene&)> registry(int processId, int locking) {
    return [processId, locking](const Scene&) {
        CUtilities().SetRegistryInt("Initialization", "Process ID", processId);
        CUtilities().SetRegistryInt("Initialization", "Network Locking", locking);
    };
}

const std::string exitText22 = "#51172", exitText21 = "#51171";
// A run of an item the (empty) vocab does not hold.
const std::string noItem = "#51101";
// The closing box of a program that was to run an item the vocab does not hold: the vocab's error.
const std::string kNoItemEnd = "#51171";
const std::string messageError = "Ostrel aborted.  Message error";
const std::string notFound =
    "Message file\r\n\nFile OLMSG.VDF not found.\r\nOstrel will now abort and gracefully crash.";
const std::string generic = "Generic Error (startup return message)";

const std::vector<StartCase>& start_cases() {
    static const std::vector<StartCase> cases = {
        {"plain start", [](const Scene&) {}, "", {}, -1, -1, -1, 0, "", ""},
        {"message file in no folder",
         [](const Scene& s) { fs::remove(s.prog / "OLMSG.VDF"); },
         "",
         {NO_MESSAGE_FILE_TEXT, messageError},
         20,
         -1,
         -1,
         0,
         "",
         ""},
        {"message file through the registry path without its backslash",
         [](const Scene& s) {
             fs::create_directories(s.root / "msg");
             fs::rename(s.prog / "OLMSG.VDF", s.root / "msg" / "OLMSG.VDF");
             CUtilities().SetRegistryString("Initialization", "OLMSG and OLSTD Path",
                                            (s.root / "msg").string());
         },
         "",
         {},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"program files in the installed share folder beside the program's folder",
         [](const Scene& s) {
             fs::create_directories(s.root / "share" / "ostrel");
             for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
                 fs::rename(s.prog / name, s.root / "share" / "ostrel" / name);
         },
         "",
         {},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"message file damaged",
         [](const Scene& s) { write_file(s.prog / "OLMSG.VDF", std::string(600, 'x')); },
         "",
         {messageError},
         20,
         -1,
         -1,
         0,
         "",
         ""},
        {"message file missing in the host's folder",
         [](const Scene& s) {
             write_file(s.root / "vastorn.des", "MIREL = host1\r\n");
             fs::current_path(s.root);
         },
         "ITEM TITLE $WORK 1",
         {notFound, generic},
         1,
         -1,
         -1,
         0,
         "",
         ""},
        {"standards missing",
         [](const Scene& s) { fs::remove(s.prog / "OLSTD.VDF"); },
         "",
         {"#51002", exitText22},
         22,
         -1,
         -1,
         0,
         "",
         ""},
        {"standards damaged",
         [](const Scene& s) { write_file(s.prog / "OLSTD.VDF", std::string(600, 'x')); },
         "",
         {exitText22},
         22,
         -1,
         -1,
         0,
         "",
         ""},
        {"vocab missing",
         [](const Scene& s) { fs::remove(s.work / "OLVOCAB.VDF"); },
         "",
         {"#51003", exitText21},
         21,
         -1,
         -1,
         0,
         "",
         ""},
        {"vocab damaged",
         [](const Scene& s) { write_file(s.work / "OLVOCAB.VDF", std::string(600, 'x')); },
         "",
         {"#51004", exitText21},
         21,
         -1,
         -1,
         0,
         "",
         ""},
        {"settings file missing",
         [](const Scene& s) { fs::remove(s.work / "ostrel.des"); },
         "",
         {"#51005"},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"settings file that cannot be created",
         [](const Scene& s) {
             fs::remove(s.work / "ostrel.des");
             fs::create_symlink(s.root / "nowhere" / "ostrel.des", s.work / "ostrel.des");
         },
         "",
         {"#51005", "#51013"},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"settings file with a value its key refuses",
         settings("MATH = SOMETIMES\r\n"),
         "",
         {"#51006", exitText21},
         21,
         -1,
         -1,
         0,
         "",
         ""},
        // The configuration refuses a value without '_' before this step reads it; one that only begins with
        // NONE passes there and is refused here.
        {"serial character neither NONE nor with its underscore",
         settings("SEND TERM CHAR = NONESUCH\r\n"),
         "",
         {message_text(51006) + "\r\nSEND TERM CHAR"},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"station 0 without locking", registry(0, 0), "", {}, -1, 0, 0, 0, "", ""},
        {"station 0 with locking", registry(0, 1), "", {LOCKING_DISABLED_TEXT}, -1, 0, 0, 0, "", ""},
        {"station 255 without locking", registry(255, 0), "", {}, -1, 255, 0, 0, "", ""},
        {"station 255 with locking", registry(255, 1), "", {}, -1, 255, 1, 0, "", ""},
        {"station 300 without locking", registry(300, 0), "", {STATION_CORRECTED_TEXT}, -1, 0, 0, 0, "", ""},
        {"station 300 with locking",
         registry(300, 1),
         "",
         {STATION_CORRECTED_TEXT, LOCKING_DISABLED_TEXT},
         -1,
         0,
         0,
         0,
         "",
         ""},
        {"station -1 counts as above 255",
         registry(-1, 0),
         "",
         {STATION_CORRECTED_TEXT},
         -1,
         0,
         0,
         0,
         "",
         ""},
        {"hosted, mode 2",
         hosted(""),
         "CONSOLE \"Host title\" $WORK 2",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         2,
         "CONSOLE",
         "Host title"},
        {"hosted, mode 1",
         hosted(""),
         "VERB TITLE $WORK 1",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         1,
         "VERB",
         ""},
        {"hosted, mode 3 with EDIT is development",
         hosted("OSTRUN = MAIN\r\n"),
         "EDIT TITLE $WORK 3",
         {},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"hosted ignores the start keys",
         hosted("OSTRUN = MAIN\r\n"),
         "VERB TITLE $WORK",
         {},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"hosted with two arguments takes its files from the current folder",
         [](const Scene& s) {
             hosted("OSTRUN = MAIN\r\n")(s);
             fs::copy_file(s.work / "ostrel.des", s.root / "ostrel.des");
             fs::copy_file(s.work / "OLVOCAB.VDF", s.root / "OLVOCAB.VDF");
             fs::remove(s.work / "OLVOCAB.VDF");
         },
         "VERB TITLE",
         {},
         -1,
         -1,
         -1,
         0,
         "",
         ""},
        {"OSTRUN",
         settings("OSTRUN = MAIN\r\n"),
         "",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         1,
         "MAIN",
         ""},
        {"OSTRUN K4 with its header",
         settings("OSTRUN K4 = CONS\r\nOSTRUN K4 HEADER = Console run\r\n"),
         "",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         2,
         "CONS",
         "Console run"},
        {"OSTRUN wins over OSTRUN K4",
         settings("OSTRUN K4 = CONS\r\nOSTRUN K4 HEADER = Head\r\nOSTRUN = MAIN\r\n"),
         "",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         1,
         "MAIN",
         "Head"},
        {"EDIT keeps development mode", settings("OSTRUN = MAIN\r\n"), "EDIT", {}, -1, -1, -1, 0, "", ""},
        {"edit in lower case too", settings("OSTRUN = MAIN\r\n"), "edit", {}, -1, -1, -1, 0, "", ""},
        {"another first argument reads the keys",
         settings("OSTRUN = MAIN\r\n"),
         "EDITOR",
         {noItem, kNoItemEnd},
         EXIT_NO_SUCH_PROGRAM,
         -1,
         -1,
         1,
         "MAIN",
         ""},
    };
    return cases;
}

} // namespace

namespace shelltest {

class StartupMatrixTest : public StartupTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupMatrixTest, EndsAsItsCaseSays) {
    const StartCase& c = GetParam();
    c.scene(Scene{root_, prog_, work_});
    std::string arguments = c.arguments;
    if (const size_t at = arguments.find("$WORK"); at != std::string::npos)
        arguments.replace(at, 5, work_.string());
    const int code = Start(arguments);
    EXPECT_EQ(code, c.exitCode);
    // A program that started, or that came to run its item (the vocab's error then ends it after the start).
    if (code == -1 || code == EXIT_RUN_ENDED || (code == EXIT_NO_SUCH_PROGRAM && !c.program.empty())) {
        EXPECT_EQ(app_->m_nStartMode, c.startMode);
        EXPECT_EQ(std::string(app_->m_strProgramToRun), c.program);
        EXPECT_EQ(std::string(app_->m_strRunningTitle), c.title);
        EXPECT_NE(LogText().find(message_text(51182)), std::string::npos);
        if (code == -1) {
            EXPECT_EQ(Exit(0), 0);
        }
        // The end of a run is a normal end, one of a run whose item is missing the vocab's error; the exit
        // code 0 asked for afterwards is an end by the program.
        EXPECT_EQ(LogTail(), message_text(code == -1 ? 51151 : code == EXIT_RUN_ENDED ? 51180 : 51171));
        if (!fs::is_symlink(work_ / "ostrel.des")) {
            EXPECT_TRUE(fs::exists(work_ / "ostrel.des"));
        }
    } else {
        // Every failure comes before the log's name is known: nothing is written to a log.
        EXPECT_EQ(LogTail(), "");
        EXPECT_FALSE(fs::exists(work_ / "ostrel.log"));
    }
    std::vector<std::string> expected;
    for (const std::string& box : c.boxes)
        expected.push_back(box_text(box));
    EXPECT_EQ(boxes_, expected);
    EXPECT_EQ(RegistryInt("Initialization", "Process ID"), c.processId);
    EXPECT_EQ(RegistryInt("Initialization", "Network Locking"), c.networkLocking);
}

// Each case is a test of its own, named after it.
std::string case_name(const ::testing::TestParamInfo<StartCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Matrix, StartupMatrixTest, ::testing::ValuesIn(start_cases()), case_name);

} // namespace shelltest
