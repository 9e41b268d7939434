// The loop of decoded statements against the general step: random verbs of nested counting loops,
// blocks, forward jumps, labels and comments, calls, stop bits, copies between nouns, sums that leave
// the integer window and 14 digits, and built-ins that raise the watch, the verb-stack request, a pause
// or an interrupt, or ask for another pump interval in the middle of a loop. Run once with every
// statement taking the general step and once as usual (whole numbers then held in 64 bits between the
// loop's own steps), each verb must leave the same trace (every value noted byte for byte), the same
// nouns written back, the same requests of the host, and the host must find the same bytes in every
// noun whenever it is asked to pump, stop, watch or show the verb stack.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/runtime/interp/interp_fixture.h"

namespace {

using InterpDecodedLoopTest = InterpTest;

constexpr DWORD STD_COMMENT = 2;

// What the effect built-in does, by the number it is given.
enum Effect { kWatch = 1, kStopWatching, kBreakRequest, kPause, kInterrupt, kPumpRequest };

int raise_effect(ValueCell* a) {
    const LONG effect = value_to_long(a);
    trace().push_back("effect " + std::to_string(effect));
    switch (effect) {
    case kWatch:
        run_requests().nounWatchStyle = 1;
        break;
    case kStopWatching:
        run_requests().nounWatchStyle = 0;
        break;
    case kBreakRequest:
        run_interrupt_state().breakRequest = 1;
        break;
    case kPause:
        InterruptCounter = 1;
        break;
    case kInterrupt:
        InterruptCounter = 2;
        break;
    default:
        RequestPumpInterval(static_cast<DWORD>(effect - kPumpRequest));
        break;
    }
    return 0;
}

// A value noted as its type, flags, reserved byte and bytes.
std::string cell_bytes(const ValueCell* cell) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = std::to_string(cell->type) + "/" + std::to_string(cell->flags) + "/" +
                    std::to_string(cell->reserved) + ":";
    for (DWORD i = 0; cell->buffer && i < cell->length; ++i) {
        const unsigned char c = static_cast<unsigned char>(cell->buffer[i]);
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

int note_bytes(ValueCell* a) {
    trace().push_back(cell_bytes(a));
    return 0;
}

// Whatever the host is asked to do, it first looks at the sum and every noun the run has read (whether
// a pump is due is only a question; the run loop may hold numbers while it asks).
class LookingHost : public TestHost {
public:
    void PumpAppMessages() override {
        Look("pump");
        TestHost::PumpAppMessages();
    }
    bool ShowStopDialog(int code, const std::string& detail) override {
        Look("stop");
        return TestHost::ShowStopDialog(code, detail);
    }
    void ShowWatchedNoun() override {
        Look("watch");
        TestHost::ShowWatchedNoun();
    }
    void ShowVerbStack() override {
        Look("verb stack");
        TestHost::ShowVerbStack();
    }
    std::vector<std::string> seen;

private:
    void Look(const char* what) {
        std::string s = std::string(what) + " sum " + cell_bytes(sum_cell);
        const SortedPointerSet& nouns = interpreter_state().nounCache;
        for (DWORD i = 0; i < nouns.count; ++i)
            if (nouns.values[i]) s += " " + cell_bytes(reinterpret_cast<const ValueCell*>(nouns.values[i]));
        seen.push_back(s);
    }
};

class RandomVerbs {
public:
    RandomVerbs(MemoryVocab& vocab, uint64_t seed) : vocab_(vocab), rng_(seed) {
        for (DWORD& n : nouns_)
            n = vocab_.Add(VerbAssembler::NumberNoun("N", 0));
        for (DWORD& c : counters_)
            c = vocab_.Add(VerbAssembler::NumberNoun("C", 0));
        VerbAssembler sub("SUB");
        sub.Builtin(STD_ADD).Noun(nouns_[0]).Number(3);
        sub.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(nouns_[0]);
        note(sub, "in the callee");
        sub_ = vocab_.Add(sub.Record());
    }

    // A verb of random statements that ends by noting every noun.
    DWORD Verb() {
        VerbAssembler v;
        Body(v, 0);
        for (DWORD n : nouns_)
            v.Builtin(STD_NOTE).Noun(n);
        v.Builtin(STD_NOTE).StandardNoun(STD_SUM);
        return vocab_.Add(v.Record());
    }

private:
    int Below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    void Body(VerbAssembler& v, int depth) {
        const int statements = 1 + Below(5);
        for (int i = 0; i < statements; ++i)
            Statement(v, depth);
    }

    void Statement(VerbAssembler& v, int depth) {
        const DWORD noun = nouns_[Below(3)];
        switch (Below(depth < 2 ? 11 : 9)) {
        case 0:
        case 1: {
            // A step that keeps the noun in the integer window, leaves it, halves it, or takes it past 14
            // digits; the sum now and then also goes to another noun, or the noun is added to another.
            static const char* const steps[] = {"1",    "-7",          "0.5",           "1073741823",
                                                "2.25", "-2147483647", "99999999999990"};
            if (Below(4) == 0)
                v.Builtin(STD_ADD).Noun(noun).Noun(nouns_[Below(3)]);
            else
                v.Builtin(STD_ADD).Noun(noun).NumberText(steps[Below(7)]);
            v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(noun);
            if (Below(3) == 0) v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(nouns_[Below(3)]);
            break;
        }
        case 2:
            if (Below(2))
                v.Builtin(STD_NOTE).Noun(noun);
            else
                v.Builtin(STD_COPY).Noun(noun).Noun(nouns_[Below(3)]);
            break;
        case 3:
            v.Builtin(STD_DEPTH).Number(1 + Below(kPumpRequest + 4));
            // Continuing after an interrupt skips the statement it came before: this one.
            note(v, "after the effect");
            break;
        case 4:
            v.Builtin(STD_NOTE).Flag(INSTRUCTION_STOP).Text("stopped here");
            break;
        case 5: {
            // A forward jump over a note.
            const DWORD after = v.Here() + 3;
            v.Jump(after);
            note(v, "jumped over");
            break;
        }
        case 6:
            v.Statement(Below(2) ? KindLabel : KindComment, STD_COMMENT);
            break;
        case 7:
            v.Call(sub_);
            break;
        case 8: {
            static const char* const relations[] = {">", "<", "=", "<>"};
            v.Test(STD_IF).Noun(noun).Text(relations[Below(4)]);
            if (Below(3) == 0)
                v.Noun(nouns_[Below(3)]);
            else
                v.NumberText(Below(2) ? "10" : "10.5");
            v.If();
            note(v, "then").Else();
            note(v, "else").EndIf();
            break;
        }
        default: {
            // A counting loop around a body of its own.
            const DWORD counter = counters_[depth];
            v.Builtin(STD_COPY).Number(0).Noun(counter);
            const DWORD top = v.Here();
            Body(v, depth + 1);
            v.Builtin(STD_ADD).Noun(counter).Number(1);
            v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(counter);
            v.Test(STD_IF).Number(1 + Below(12)).Text(">").Noun(counter).If().Jump(top).Else().EndIf();
            break;
        }
        }
    }

    MemoryVocab& vocab_;
    std::mt19937_64 rng_;
    DWORD nouns_[3] = {};
    DWORD counters_[2] = {};
    DWORD sub_ = 0;
};

struct Outcome {
    int result;
    std::vector<std::string> trace;
    std::vector<int> stops;
    int watched, verbStacks, pumps;
    std::vector<std::string> seen;
    std::map<DWORD, std::vector<BYTE>> records;
    bool operator==(const Outcome&) const = default;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines)
        s += line + "; ";
    return s;
}

TEST_F(InterpDecodedLoopTest, DecodedStatementsRunAsTheGeneralStepRunsThem) {
    ScopedBuiltinHandler effects(ROW_DEPTH, builtin_handler<&raise_effect>);
    ScopedBuiltinHandler bytes(ROW_NOTE, builtin_handler<&note_bytes>);
    g_app_settings.writeNounsBack = 1;
    int readyLoops = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        MemoryVocab verbs;
        RandomVerbs random(verbs, seed);
        const DWORD key = random.Verb();
        const DWORD interval = static_cast<DWORD>(seed % 4);
        Outcome outcomes[2];
        for (int way = 0; way < 2; ++way) {
            // Each way runs on the vocab as made, and writes its nouns back into its own copy.
            MemoryVocab run = verbs;
            LookingHost looking;
            looking.continueCount = 1 << 30;
            services_.InterpreterHost(&looking).ProgramVocab(&run);
            trace().clear();
            standard_nouns_reset();
            run_requests().nounWatchStyle = 0;
            run_interrupt_state().breakRequest = 0;
            InterruptCounter = 0;
            RequestPumpInterval(interval);
            CVerbInterpreter in;
            in.generalStepsOnly = way == 0;
            CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
            in.InitFrameStack(starter.get());
            const int result = in.Run(&run);
            in.Reset();
            outcomes[way] = {result,        trace(),      {},         looking.watched, looking.verbStacks,
                             looking.pumps, looking.seen, run.records};
            for (const TestHost::Stop& stop : looking.stops)
                outcomes[way].stops.push_back(stop.code);
            services_.InterpreterHost(&host).ProgramVocab(&vocab);
        }
        ASSERT_EQ(outcomes[0].trace, outcomes[1].trace) << joined(outcomes[0].trace) << "\n"
                                                        << joined(outcomes[1].trace);
        ASSERT_EQ(outcomes[0].seen, outcomes[1].seen) << joined(outcomes[0].seen) << "\n"
                                                      << joined(outcomes[1].seen);
        ASSERT_EQ(outcomes[0], outcomes[1])
            << "result " << outcomes[0].result << " and " << outcomes[1].result << ", pumps "
            << outcomes[0].pumps << " and " << outcomes[1].pumps << ", watched " << outcomes[0].watched
            << " and " << outcomes[1].watched;
        if (outcomes[0].trace.size() > 20) ++readyLoops;
    }
    // Most verbs run some statement more than once, which the decoded loop then takes.
    EXPECT_GT(readyLoops, 50);
}

} // namespace

namespace {

// N = 0; top: ADD N step; COPY SUM N; IF 100 > N DO GO TO top ELSE ENDIF; NOTE N.
std::vector<BYTE> counting_verb(DWORD n, LONG step) {
    VerbAssembler v;
    v.Builtin(STD_COPY).Number(0).Noun(n);
    const DWORD top = v.Here();
    v.Builtin(STD_ADD).Noun(n).Number(step);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    v.Test(STD_IF).Number(100).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    v.Builtin(STD_NOTE).Noun(n);
    return v.Record();
}

// A verb whose code was decoded and whose loop ran from its decoded statements, changed afterwards (saved by
// the editor, which lets the interpreter's items go, or written by another program between two runs), runs
// what it holds now.
TEST_F(InterpDecodedLoopTest, AChangedVerbRunsItsNewCode) {
    const DWORD n = vocab.Add(VerbAssembler::NumberNoun("N", 0));
    struct Case {
        const char* name;
        bool editor; // the editor's release of the interpreter's items after a run that kept them
    };
    for (const Case& c : {Case{"changed by another program", false}, Case{"changed in the editor", true}}) {
        SCOPED_TRACE(c.name);
        const DWORD key = vocab.Add(counting_verb(n, 7));
        trace().clear();
        if (c.editor) {
            EXPECT_EQ(RunKeepingCaches(key), RUN_DONE);
            vocab.Set(key, counting_verb(n, 9));
            CVerbInterpreter released;
            released.ClearVerbCache();
            released.ClearFileCache();
            released.ClearFormCache();
        } else {
            EXPECT_EQ(RunVerb(key), RUN_DONE);
            vocab.Set(key, counting_verb(n, 9));
        }
        EXPECT_EQ(RunVerb(key), RUN_DONE);
        if (c.editor) EndRun();
        // 15 rounds of 7, then 12 of 9.
        EXPECT_EQ(trace(), (std::vector<std::string>{"105", "108"}));
    }
}

} // namespace
