// The loop of plain statements against the general step: random verbs of nested counting loops,
// blocks, forward jumps, labels and comments, calls, stop bits, and built-ins that raise the watch,
// the verb-stack request, a pause or an interrupt, or ask for another pump interval in the middle
// of a loop. Run once with every statement taking the general step and once as usual, each verb
// must leave the same trace, the same nouns and the same requests of the host.
#include <random>

#include "tests/runtime/interp/interp_fixture.h"

namespace {

using InterpPlainLoopTest = InterpTest;

constexpr DWORD STD_COMMENT = 2;

// What the effect built-in does, by the number it is given.
enum Effect { kWatch = 1, kStopWatching, kBreakRequest, kPause, kInterrupt, kPumpRequest };

int raise_effect(ValueCell* a) {
    const LONG effect = value_to_long(a);
    trace().push_back("effect " + std::to_string(effect));
    switch (effect) {
    case kWatch:
        g_run_noun_watch_style = 1;
        break;
    case kStopWatching:
        g_run_noun_watch_style = 0;
        break;
    case kBreakRequest:
        g_run_break_request = 1;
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
            // A step that keeps the noun in the integer window, leaves it or halves it.
            static const char* const steps[] = {"1", "-7", "0.5", "1073741823", "2.25"};
            v.Builtin(STD_ADD).Noun(noun).NumberText(steps[Below(5)]);
            v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(noun);
            break;
        }
        case 2:
            v.Builtin(STD_NOTE).Noun(noun);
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
            v.Test(STD_IF).Noun(noun).Text(relations[Below(4)]).NumberText(Below(2) ? "10" : "10.5").If();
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
    bool operator==(const Outcome&) const = default;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines)
        s += line + "; ";
    return s;
}

TEST_F(InterpPlainLoopTest, PlainStatementsRunAsTheGeneralStepRunsThem) {
    ScopedBuiltinHandler effects(ROW_DEPTH, builtin_handler<&raise_effect>);
    host.continueCount = 1 << 30;
    int readyLoops = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        MemoryVocab verbs;
        services_.ProgramVocab(&verbs);
        RandomVerbs random(verbs, seed);
        const DWORD key = random.Verb();
        const DWORD interval = static_cast<DWORD>(seed % 4);
        Outcome outcomes[2];
        for (int way = 0; way < 2; ++way) {
            trace().clear();
            host.stops.clear();
            host.watched = host.verbStacks = host.pumps = 0;
            g_run_noun_watch_style = 0;
            g_run_break_request = 0;
            InterruptCounter = 0;
            RequestPumpInterval(interval);
            CVerbInterpreter in;
            in.generalStepsOnly = way == 0;
            CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
            in.InitFrameStack(starter.get());
            const int result = in.Run(&verbs);
            in.Reset();
            outcomes[way] = {result, trace(), {}, host.watched, host.verbStacks, host.pumps};
            for (const TestHost::Stop& stop : host.stops)
                outcomes[way].stops.push_back(stop.code);
        }
        services_.ProgramVocab(&vocab);
        ASSERT_EQ(outcomes[0].trace, outcomes[1].trace) << joined(outcomes[0].trace) << "\n"
                                                        << joined(outcomes[1].trace);
        ASSERT_EQ(outcomes[0], outcomes[1])
            << "result " << outcomes[0].result << " and " << outcomes[1].result << ", pumps "
            << outcomes[0].pumps << " and " << outcomes[1].pumps << ", watched " << outcomes[0].watched
            << " and " << outcomes[1].watched;
        if (outcomes[0].trace.size() > 20) ++readyLoops;
    }
    // Most verbs run some statement more than once, which the plain loop then takes.
    EXPECT_GT(readyLoops, 50);
}

} // namespace
