// Every row of the built-in verb table, run by the interpreter as a one-statement verb without operands and
// with one operand of each sort a line can hold (nouns of each type, a standard noun, constants, a record
// file, an ODBC table, an element of the running form, an operand word, a user verb and a user form). A
// built-in that is given fewer operands than it takes, or one of a sort it does not take, must end with the
// runtime error the interpreter gives (an operand of the wrong sort stops the run) or with the status or
// message the built-in gives for a value it cannot use; it never crashes, never reads through a missing file
// or element and never waits.
//
// The rows run here with the handlers of every library (the forms' element verbs and the ODBC verbs
// included). Each row runs in a child process of its own, in a working folder of its own, so that what one
// built-in does (files written, windows opened, the program ended) touches neither the next row nor the
// test; a child that crashes, trips a sanitizer or hangs names its row and the operand it was running.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "files/odbc/odbc_verb_table.h"
#include "forms/elements/form_verb_rows.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "platform/window/desktop.h"
#include "runtime/terminal/terminal_keys.h"
#include "tests/runtime/interp/interp_fixture.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// An operand sort of the sweep: how it is written into the statement, and the sort of operand the
// interpreter resolves it to (TARGET_NONE: no operand).
struct OperandCase {
    const char* name;
    BYTE target;
};

enum OperandIndex {
    NO_OPERAND,
    TEXT_NOUN,
    NUMBER_NOUN,
    BINARY_NOUN,
    STANDARD_NOUN,
    TEXT_CONSTANT,
    NUMBER_CONSTANT,
    DOUBLE_CONSTANT,
    RECORD_FILE,
    ODBC_FILE,
    FORM_ELEMENT,
    OPERAND_WORD,
    USER_VERB,
    USER_FORM,
    OPERAND_CASES
};

constexpr OperandCase kOperands[OPERAND_CASES] = {
    {"no operand", TARGET_NONE},        {"a text noun", TARGET_CELL},       {"a number noun", TARGET_CELL},
    {"a binary noun", TARGET_CELL},     {"a standard noun", TARGET_CELL},   {"a text constant", TARGET_CELL},
    {"a number constant", TARGET_CELL}, {"a double constant", TARGET_CELL}, {"a record file", TARGET_FILE},
    {"an ODBC table", TARGET_FILE},     {"an element", TARGET_ELEMENT},     {"an operand word", TARGET_WORD},
    {"a user verb", TARGET_CODE},       {"a user form", TARGET_FORM},
};

// What a run ended with, as the child reports it: one byte per operand case.
constexpr char kRanThrough = 'r';   // the run ended without a stop
constexpr char kStopped = 's';      // the run stopped with the runtime error of an unresolved operand
constexpr char kOtherStop = 'o';    // the run stopped with another code
constexpr char kRuntimeError = 'e'; // a runtime error about a value or a file ended the run
constexpr char kEndedProgram = 'x'; // the built-in ended the program through the exit helper

bool is_runtime_error(int code) {
    return code == RUNTIME_ERROR_NOT_A_NUMBER || code == RUNTIME_ERROR_FILE ||
           code == RUNTIME_ERROR_BINARY_DATA;
}

// The running form's one element, a list box, as an element operand resolves to while a form runs.
constexpr DWORD kElementNumber = 1;
constexpr DWORD kListBoxKind = 9;

// The terminal's keys for the built-ins that read them: a digit and Enter in turn, which every field takes
// and finishes (a field that must not be left empty would wait for ever on Enter alone).
int typed_key() {
    static int next = 0;
    return (next++ % 2) == 0 ? '1' : KEY_ENTER;
}
constexpr TerminalKeySource kTypedKeys{&typed_key, &typed_key};

// How long a row's child may be silent before the test takes it for hung.
constexpr int kHungAfterMs = 60000;

class BuiltinArgumentsTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        services_.FormVerbs(&form_element_verbs()).OdbcVerbs(&odbc_verb_rows());
        textNoun_ = vocab.Add(VerbAssembler::TextNoun("T", "x"));
        numberNoun_ = vocab.Add(VerbAssembler::NumberNoun("N", 12));
        binaryNoun_ = vocab.Add(VerbAssembler::NounRecord("B", VALUE_BINARY, std::string("\x01\x02", 2)));
        recordFile_ = vocab.Add(FileRecord("F", "F", 0, {}));
        odbcFile_ = vocab.Add(FileRecord("O", "O", FILE_MODE_ODBC, {}, 0, "items", "missing.dsn"));
        VerbAssembler empty("E");
        userVerb_ = vocab.Add(empty.Record());
        userForm_ = vocab.Add(FormRecord(0, 0));
        element_.number = kElementNumber;
        element_.kind = kListBoxKind;
        form_.elementCount = 1;
        form_.elements = &element_;
    }

    // The statement of a row's standard word with one operand of a case.
    DWORD Verb(DWORD standard, int operand) {
        VerbAssembler v;
        v.Statement(StandardsTable[standard].kind, standard);
        switch (operand) {
        case TEXT_NOUN:
            v.Noun(textNoun_);
            break;
        case NUMBER_NOUN:
            v.Noun(numberNoun_);
            break;
        case BINARY_NOUN:
            v.Noun(binaryNoun_);
            break;
        case STANDARD_NOUN:
            v.StandardNoun(STD_TEXT_PART1);
            break;
        case TEXT_CONSTANT:
            v.Text("x");
            break;
        case NUMBER_CONSTANT:
            v.Number(12);
            break;
        case DOUBLE_CONSTANT:
            v.Double(0.5);
            break;
        case RECORD_FILE:
            v.Operand(KindFile, recordFile_);
            break;
        case ODBC_FILE:
            v.Operand(KindFile, odbcFile_);
            break;
        case FORM_ELEMENT:
            v.Operand(KindElement, kElementNumber);
            break;
        case OPERAND_WORD:
            v.Operand(KindLabel, 0);
            break;
        case USER_VERB:
            v.Operand(KindVerb, userVerb_);
            break;
        case USER_FORM:
            v.Operand(KindForm, userForm_);
            break;
        default:
            break;
        }
        return vocab.Add(v.Record());
    }

    // Runs the standard word with each operand case in turn, in this process; one byte per case on `out`.
    void RunEveryCase(DWORD standard, int out) {
        for (int operand = 0; operand < OPERAND_CASES; ++operand) {
            host.stops.clear();
            const DWORD key = Verb(standard, operand);
            interpreter_state().currentForm = &form_;
            const int code = run_guarded([&] { return RunVerb(key); });
            char outcome = kRanThrough;
            if (last_exit_code() != -1)
                outcome = is_runtime_error(last_exit_code()) ? kRuntimeError : kEndedProgram;
            else if (!host.stops.empty())
                outcome = host.stops[0].code == RUN_UNRESOLVED ? kStopped : kOtherStop;
            (void)code;
            // A run that unwound left its frames behind.
            if (last_exit_code() != -1) CVerbInterpreter().Reset();
            reset_last_exit_code();
            if (write(out, &outcome, 1) != 1) _exit(3);
        }
    }

    ElementRecord element_{};
    FormDefinition form_{};
    DWORD textNoun_ = 0, numberNoun_ = 0, binaryNoun_ = 0, recordFile_ = 0, odbcFile_ = 0, userVerb_ = 0,
          userForm_ = 0;
};

// What one row's child reported and how it ended.
struct RowRun {
    std::string outcomes;
    int status = 0;
};

TEST_F(BuiltinArgumentsTest, EveryRowGivenNoOperandOrOneOfEachSortEndsWithItsErrorOrStatus) {
    OpenDataFiles();
    // The table's own handlers again in the rows where the fixture put its stand-ins.
    ScopedBuiltinHandler note(ROW_NOTE, nullptr), depth(ROW_DEPTH, nullptr), append(ROW_APPEND, nullptr),
        truth(ROW_TRUTH, nullptr);
    TempDir registry;
    ScopedEnv registryDir("OSTREL_REGISTRY_DIR", registry.path());
    ScopedEnv configHome("XDG_CONFIG_HOME", registry.path());
    DialogDesktop desk;
    // A dialog or box that a built-in opens is cancelled as soon as its loop waits.
    desktop_set_idle_hook([] {
        HWND active = GetActiveWindow();
        if (!active) return false;
        PostMessage(active, WM_COMMAND, IDCANCEL, 0);
        PostMessage(active, WM_CLOSE, 0, 0);
        return true;
    });
    VirtualClock clock;
    ScopedClock virtualTime(clock);

    for (DWORD standard = 0; standard < static_cast<DWORD>(STANDARD_COUNT); ++standard) {
        const DWORD kind = StandardsTable[standard].kind;
        if (kind != KindBuiltin && kind != KindTest && kind != KindTestReturn) continue;
        const BuiltinHandler* handler = LookupBuiltinHandler(standard);
        if (!handler || handler == BUILTIN_NOT_BUILT) continue;
        SCOPED_TRACE("standard " + std::to_string(standard));

        TempDir work;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            if (chdir(work.path().c_str()) != 0) _exit(4);
            TerminalSetKeySource(&kTypedKeys);
            RunEveryCase(standard, pipeEnds[1]);
            _exit(0);
        }
        close(pipeEnds[1]);
        RowRun run;
        char outcome;
        // A built-in that waits for what never comes is ended, and the test names it.
        bool hung = false;
        for (;;) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (poll(&ready, 1, kHungAfterMs) <= 0) {
                hung = true;
                kill(child, SIGKILL);
                break;
            }
            if (read(pipeEnds[0], &outcome, 1) != 1) break;
            run.outcomes.push_back(outcome);
        }
        close(pipeEnds[0]);
        ASSERT_EQ(waitpid(child, &run.status, 0), child);

        const size_t ran = run.outcomes.size();
        const std::string at = ran < OPERAND_CASES ? kOperands[ran].name : "after the last operand";
        EXPECT_FALSE(hung) << "waited for ever with " << at;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
            << "the child ended with " << (WIFSIGNALED(run.status) ? "signal " : "status ")
            << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : WEXITSTATUS(run.status)) << " with " << at;
        for (size_t i = 0; i < ran; ++i) {
            SCOPED_TRACE(kOperands[i].name);
            const BYTE target = kOperands[i].target;
            const bool refused = handler->arity > 0 && target != TARGET_NONE &&
                                 handler->targets[0] != TARGET_NONE && handler->targets[0] != target;
            if (refused)
                EXPECT_EQ(run.outcomes[i], kStopped) << "an operand of a sort the built-in does not take";
            else
                EXPECT_TRUE(run.outcomes[i] != kOtherStop && run.outcomes[i] != kEndedProgram)
                    << run.outcomes[i];
        }
    }
    desktop_set_idle_hook(nullptr);
}

} // namespace
