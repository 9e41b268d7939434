// The real k5 waits for what a user types, however a run starts: a verb that waits for a key, asks for a
// text or a number in a field, shows a box or a colour, font or file dialog is started each way a run can
// start (the settings' "OSTRUN" and "OSTRUN K4", a host's start, the Run dialog, the START window, an event
// verb of a running form); the script types once the terminal asks, and the verb writes what it got to a
// file. A row whose script first lets time pass without typing shows that the verb still waits and then gets
// exactly what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/app/ide_commands.h"
#include "shell/start/start_dlg.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/utilities/vocab_run_dlg.h"

namespace {

// What a verb asks for: its statement (ANSWER is the noun that gets the answer), the step that sees the
// question up, what the script does to answer and what the verb then writes; the statements before it, and
// the step that sees the question still up after a while when it is not the first one.
struct Ask {
    const char* name;
    std::vector<std::string> statement;
    const char* asked;
    const char* typed;
    const char* got;
    std::string before = "";
    const char* again = nullptr;
    // The question is asked of the keyboard of the terminal window, which has no focus while a form runs.
    bool terminalKeys = false;
};

// A loop that counts to 20000: long enough for a Ctrl+Break to come while it runs.
std::string counting_loop() {
    return Line({"COPY", "0", "C"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "C", "1"}) +
           Line({"COPY", "SUM", "C"}) + Line({"IF", "C", "\"<", "20000"}) + "DO\r\n" +
           Line({"GO TO", "TOP"}) + "ELSE\r\n" + Line({"COPY", "C", "C"}) + "ENDIF\r\n";
}

const Ask kAsks[] = {
    {"WAIT FOR KEY", {"WAIT FOR KEY", "ANSWER"}, "wait-input\n", "type \"7\"\n", "7"},
    {"INPUT TEXT", {"INPUT TEXT", "ANSWER"}, "wait-input\n", "type \"Ann Lee\"\nkey Enter\n", "Ann Lee"},
    {"INPUT NUMBER", {"INPUT NUMBER", "ANSWER"}, "wait-input\n", "type \"42.5\"\nkey Enter\n", "42.5"},
    {"INPUT CHARACTERS",
     {"INPUT CHARACTERS", "3", "ANSWER"},
     "wait-input\n",
     "type \"abc\"\nkey Enter\n",
     "abc"},
    {"INPUT FIELD",
     {"INPUT FIELD", "10", "ANSWER", "KEY"},
     "wait-input\n",
     "type \"Ann\"\nkey Enter\n",
     "Ann"},
    {"INPUT NUMBER FIELD",
     {"INPUT NUMBER FIELD", "8.2", "ANSWER", "KEY"},
     "wait-input\n",
     "type \"42.5\"\nkey Enter\n",
     "42.5"},
    {"INPUT NUMBER FORMATTED",
     {"INPUT NUMBER FORMATTED", "8.2", "ANSWER"},
     "wait-input\n",
     "type \"42.5\"\nkey Enter\n",
     "42.5"},
    {"MESSAGE BOX",
     {"MESSAGE BOX", "\"Asking", "\"Press OK", "0", "ANSWER"},
     "expect-window class=#32770 text=\"Asking\"\n",
     "answer OK\n",
     "1"},
    {"CHOOSE COLOUR",
     {"CHOOSE COLOUR", "1", "ANSWER", "GREEN", "BLUE"},
     "expect-window class=#32770 text=\"Color\"\n",
     "key Enter\n",
     "0"},
    {"CHOOSE PRINT FONT",
     {"CHOOSE PRINT FONT", "0", "ANSWER"},
     "expect-window class=#32770 text=\"Font\"\n",
     "key Escape\n",
     "1"},
    {"CHOOSE FILE",
     {"CHOOSE FILE", "\"VDF", "\"Vocabs", "\".", "\"Pick one", "PATH", "ANSWER"},
     "expect-window class=#32770 text=\"Pick one\"\n",
     "type \"OLVOCAB.VDF\"\nkey Enter\n",
     "OLVOCAB.VDF"},
    // Ctrl+Break once pauses the run at its next statement until Enter is pressed.
    {"the pause of a Ctrl+Break",
     {"COPY", "C", "ANSWER"},
     "key Ctrl+Break\nwait-input\n",
     // The rest of the loop runs before the run's end: its steps wait the longer.
     "key Enter\ntimeout 60000\n",
     "20000",
     counting_loop(),
     "wait-input\n",
     true},
};

std::string statement_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words)
        line += (line.empty() ? "" : "\xFF") + w;
    return line + "\r\n";
}

// The body of a verb that asks and writes what it got into GOT.TXT of the working folder.
std::string asking_body(const Ask& ask) {
    return Line({"DISPLAY", "\"Your answer:"}) + ask.before + statement_line(ask.statement) +
           Line({"CREATE OUTPUT FILE", "\"GOT.TXT"}) + Line({"WRITE OUTPUT FILE", "ANSWER"}) +
           Line({"CLOSE OUTPUT FILE"});
}

std::string menu_step(UINT id) {
    return "menu id=" + std::to_string(id) + "\n";
}

// The steps that answer once the terminal asks; with `pause` the script first lets three seconds pass
// without typing, and the verb must still be waiting.
std::string answer_steps(const Ask& ask, bool pause) {
    std::string steps = ask.asked;
    if (pause) steps += std::string("advance 3000\n") + (ask.again ? ask.again : ask.asked);
    return steps + ask.typed;
}

// One way a run starts: the settings file, the vocab text besides the asking verb ASKING, what the script
// does before the question and after the answer, and the program's arguments.
struct StartPath {
    const char* name;
    const char* settings;
    std::string extraVocab;
    std::string before;
    std::string after;
    std::vector<std::string> arguments;
    bool hosted = false;
    bool form = false; // the verb runs as an event verb of a form
};

std::vector<StartPath> start_paths() {
    // The bars come back when the run has ended.
    const std::string back =
        "expect-window id=59392 in=\"Ostrel 5\"\nexpect-text id=59393 \"For Help, press F1\"\nquit 0\n";
    const std::string splash = "advance 4000\n";
    const std::string form =
        "form=ENTRY\r\nnumber of objects=0\r\nWidth=200\r\nHeight=80\r\nText=Entry\r\n\r\n"
        "element=Pushbutton\r\nelement name=ASK\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
        "Vertical position=40\r\nWidth=50\r\nHeight=14\r\nText=Ask\r\nTab stop=1\r\n\r\n"
        "eventverb=Button clicked\r\nparent form=ENTRY\r\nparent element=ASK\r\n" +
        Line({"ASKING"}) + "CLOSE FORM\r\n\r\n";
    return {
        {"OSTRUN", "OSTRUN = ASKING\r\n", "", "", "expect-exit 30\n", {}},
        {"OSTRUN K4", "OSTRUN K4 = ASKING\r\n", "", "", "expect-exit 30\n", {}},
        {"a host's start in mode 1", "", "", "", "expect-exit 30\n", {"ASKING", "Title", "$WORK", "1"}, true},
        {"a host's start in mode 2", "", "", "", "expect-exit 30\n", {"ASKING", "Title", "$WORK", "2"}, true},
        {"the Run dialog",
         "Last Run Type = Verb\r\n",
         "",
         splash + menu_step(ID_RUN) + "expect-window text=\"Run\"\nclick class=Edit in=\"Run\"\n" +
             "type \"ASKING\"\nexpect-text id=" + std::to_string(IDC_RUN_NAME) + " \"ASKING\"\nkey Enter\n",
         back,
         {}},
        {"the START window",
         "",
         "",
         splash + menu_step(ID_GO_TO_START) + "expect-window id=" + std::to_string(START_LINE_INPUTS[0]) +
             "\ntype \"ASKING\"\nkey Enter\n",
         "expect-text id=" + std::to_string(START_LINE_INPUTS[1]) + " \"\"\nquit 0\n",
         {}},
        {"the form editor's run of a form whose event verb asks",
         "Graphed Forms = ENTRY;\r\n",
         form,
         splash + menu_step(ID_EDIT_FORM) + "expect-window id=" + std::to_string(IDC_FORMED_ELEMENTS) +
             "\nclick id=" + std::to_string(IDC_FORMED_RUN) +
             "\nexpect-window text=\"Entry\"\nclick text=\"Ask\" in=\"Entry\"\n",
         "expect-window id=" + std::to_string(IDC_FORMED_ELEMENTS) + "\nquit 0\n",
         {},
         false,
         true},
        {"an event verb of a form run by OSTRUN",
         "OSTRUN = ENTRY\r\n",
         form,
         "expect-window text=\"Entry\"\nclick text=\"Ask\" in=\"Entry\"\n",
         "expect-exit 30\n",
         {},
         false,
         true},
    };
}

// Starts k5 in `work` with `arguments` ($WORK: the working folder) and the script; its exit status.
int run_k5_with(const TempDir& work, const std::vector<std::string>& arguments, const std::string& script,
                std::string* errors) {
    work.write("script.txt", script);
    ScopedEnv script_env("OSTREL_SCRIPT", work / "script.txt");
    ScopedEnv display_env("OSTREL_DISPLAY", "headless");
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    KeepCurrentDirectory keep;
    std::filesystem::current_path(work.path());
    const std::string exe = work / "bin/k5";
    std::vector<std::string> words{exe};
    for (const std::string& a : arguments)
        words.push_back(a == "$WORK" ? work.path() : a);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    const pid_t pid = start_with_errors_to(argv.data(), work / "stderr.txt");
    const int status = pid < 0 ? -1 : process_wait(pid);
    *errors = read_file(work / "stderr.txt");
    return status;
}

struct WaitCase {
    size_t path;
    size_t ask;
    bool pause;
};

std::string case_name(const ::testing::TestParamInfo<WaitCase>& info) {
    std::string name = std::to_string(info.param.path) + "_" + std::to_string(info.param.ask);
    return name + (info.param.pause ? "_after_a_pause" : "_at_once");
}

std::vector<WaitCase> all_cases() {
    std::vector<WaitCase> cases;
    for (size_t p = 0; p < start_paths().size(); p++)
        for (size_t a = 0; a < std::size(kAsks); a++)
            for (bool pause : {false, true})
                if (!kAsks[a].terminalKeys || !start_paths()[p].form) cases.push_back({p, a, pause});
    return cases;
}

class K5InputWaitTest : public K5RunModeTest, public ::testing::WithParamInterface<WaitCase> {};

} // namespace

TEST_P(K5InputWaitTest, TheVerbGetsExactlyWhatWasTyped) {
    const StartPath path = start_paths()[GetParam().path];
    const Ask& ask = kAsks[GetParam().ask];
    SCOPED_TRACE(std::string(path.name) + ", " + ask.name + (GetParam().pause ? ", after a pause" : ""));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("ASKING", asking_body(ask)) + path.extraVocab, work,
                                       std::string(path.settings) + "WRITE NOUNS = YES\r\n"));
    if (path.hosted) {
        // A host starts the program in a folder with its own settings file and the message file.
        work.write("vastorn.des", "MIREL = host1\r\n");
        std::filesystem::copy_file(work / "bin/OLMSG.VDF", work / "OLMSG.VDF");
    }
    const std::string script = path.before + answer_steps(ask, GetParam().pause) + path.after;
    std::string errors;
    EXPECT_EQ(run_k5_with(work, path.arguments, script, &errors), 0) << errors;
    EXPECT_EQ(read_file(work / "GOT.TXT"), ask.got) << errors;
}

INSTANTIATE_TEST_SUITE_P(EveryStartPath, K5InputWaitTest, ::testing::ValuesIn(all_cases()), case_name);
