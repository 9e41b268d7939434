// Starting programs from a verb, through a small program that records its arguments: with one argument
// and never through a shell; through the shell when the settings file asks for it; the previous version
// from the program directory only, with its start verb in the settings file and the vocab opened again.
#include <filesystem>

#include "core/util/utilities.h"
#include "core/values/standard_cells.h"
#include "core/vocab/vocab.h"
#include "platform/base/process.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/system/system_helper.h"
#include "runtime/system/system_verbs.h"
#include "tests/runtime/system/system_fixture.h"
#include "tests/support/test_paths.h"

namespace {

class RunProgramTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        record_ = std::make_unique<ScopedEnv>("OSTREL_ARGV_RECORD", dir_ / "argv.txt");
    }
    void TearDown() override {
        if (FileHandle* vocab = vocab_handle()) {
            set_vocab_handle(nullptr);
            CloseVocab(vocab);
        }
        SystemTest::TearDown();
    }

    // Waits for the programs started without waiting, then gives what they recorded: for each run, its
    // arguments after the program's own name joined by '|', in brackets.
    std::string recorded() {
        for (pid_t pid : started_programs())
            process_wait(pid);
        std::string lines = read_file(dir_ / "argv.txt"), out;
        size_t at = 0;
        while (at < lines.size()) {
            size_t end = lines.find('\n', at);
            const int count = std::stoi(lines.substr(at, end - at));
            at = end + 1;
            out += "[";
            for (int i = 0; i < count; ++i) {
                end = lines.find('\n', at);
                const std::string arg = lines.substr(at, end - at);
                at = end + 1;
                if (i > 0)
                    out += (i > 1 ? "|" : "") + arg;
                else
                    first_args_.push_back(arg);
            }
            out += "]";
        }
        std::filesystem::remove(dir_ / "argv.txt");
        return out;
    }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The status that the run reported in the error nouns.
    static std::string error_nouns() { return text_of(error_code_cell) + " " + text_of(error_text_cell); }

    std::unique_ptr<ScopedEnv> record_;
    std::vector<std::string> first_args_;
};

TEST_F(RunProgramTest, StartsTheProgramWithItsArgumentAndNoShell) {
    struct Case {
        std::string program;
        std::string argument;
        const char* started; // recorded(): the arguments after the first
        const char* nouns;
    };
    const std::string recorder = argv_recorder_program();
    const Case cases[] = {
        {recorder, "hello world", "[hello world]", "#0 OK"},
        {recorder, "0", "[]", "#0 OK"}, // "0" is no argument
        {recorder, "", "[]", "#0 OK"},
        {recorder, "a;touch gone|$(x)", "[a;touch gone|$(x)]", "#0 OK"}, // one argument, as given
        {"", "x", "", "#1 Unknown error"},
        {" ", "x", "", "#1 Unknown error"},
        {dir_ / "no-such-program", "x", "", "#2 No such file or directory"},
        // A path ending in the previous version's name is an ordinary program.
        {"C:\\NOWHERE\\K4.EXE", "x", "", "#2 No such file or directory"},
        {dir_ / "k4", "x", "", "#2 No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " / " + c.argument);
        verb_run_program(text(c.program), text(c.argument));
        EXPECT_EQ(recorded(), c.started);
        EXPECT_EQ(error_nouns(), c.nouns);
    }
    // Every program started had the first argument programs of this system always had.
    for (const std::string& first : first_args_)
        EXPECT_EQ(first, "_T['");
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_TRUE(started_programs().empty());
}

TEST_F(RunProgramTest, RunsTheTextThroughTheShellWhenTheSettingsAskForIt) {
    CUtilities().SetKeyValue("SYSTEM CALL K4 MODE", "yes", "NO", g_app_settings.settingsPath);
    const std::string recorder = argv_recorder_program();
    verb_run_program(text(recorder + " one 'two three'"), text("ignored"));
    EXPECT_EQ(recorded(), "[one|two three]"); // the shell split the words; it was waited for
    EXPECT_EQ(error_nouns(), "#0 OK");
    ScopedEnv failing("OSTREL_ARGV_STATUS", "3");
    verb_run_program(text(recorder), text(""));
    EXPECT_EQ(recorded(), "[]");
    EXPECT_EQ(error_nouns(), "#0 OK"); // a program's own failure is not a start failure
}

TEST_F(RunProgramTest, PreviousVersionRunsFromTheProgramDirectoryWithItsStartVerb) {
    dir_.mkdir("program");
    dir_.mkdir("work");
    g_app_settings.programDir = dir_ / "program/";
    host_.facts.workingDir = dir_ / "work/";
    g_app_settings.settingsPath = dir_ / "work/ostrel.des";
    std::filesystem::copy_file(test_data_dir() + "/OLVOCAB.VDF", dir_ / "work/olvocab.vdf");

    // Only the program directory is searched: a K4 in the working directory is not taken.
    std::filesystem::copy_file(argv_recorder_program(), dir_ / "work/K4");
    verb_run_program(text("K4"), text("MAINVERB"));
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"|K4.exe file not found for startverb MAINVERB"});
    EXPECT_EQ(error_nouns(), "#2 No such file or directory");
    EXPECT_EQ(recorded(), "");

    std::filesystem::copy_file(argv_recorder_program(), dir_ / "program/K4");
    boxes_.shown.clear();
    verb_run_program(text("k4"), text("MAINVERB"));
    EXPECT_EQ(recorded(), "[]");
    EXPECT_EQ(first_args_.back(), dir_ / "program/K4");
    EXPECT_EQ(CUtilities().GetKeyValue("CONSOLE STARTVERB", "", g_app_settings.settingsPath), "MAINVERB");
    EXPECT_EQ(error_nouns(), "#0 OK");
    ASSERT_NE(vocab_handle(), nullptr); // opened again as the program's vocab
    EXPECT_EQ(program_vocab_context() != nullptr, true);
    EXPECT_TRUE(boxes_.shown.empty());

    // Without a vocab to open again the run still happened; the opening's own box says why. A run that
    // reads the program's vocab finds nothing, not the closed file.
    VocabContext* running = program_vocab_context();
    std::filesystem::remove(dir_ / "work/olvocab.vdf");
    verb_run_program(text("K4"), text("OTHER"));
    std::vector<BYTE> record;
    EXPECT_FALSE(running->ReadItemRecord(0x100, &record));
    EXPECT_EQ(recorded(), "[]");
    EXPECT_EQ(vocab_handle(), nullptr);
    EXPECT_EQ(error_nouns(), "#1 Unknown error");
    EXPECT_EQ(boxes_.shown.size(), 1u);
}

TEST_F(RunProgramTest, TheRowOfTheTableRunsIt) {
    const BuiltinHandler* handler = builtin_handler_of_standard(152);
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(handler, BUILTIN_NOT_BUILT);
    void* operands[] = {text(argv_recorder_program()), text("through the table")};
    handler->call(operands);
    EXPECT_EQ(recorded(), "[through the table]");
}

} // namespace
