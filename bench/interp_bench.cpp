// The verb interpreter: a loop verb of add, copy, compare and a backward jump, run 10,000,000 times
// in each number form (BCD numbers, the int32 window, doubles), and a loop that calls a verb every
// round. Reports statements and instructions per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "runtime/interp/verb_interpreter.h"
#include "tests/runtime/verb_assembler.h"

namespace {

constexpr long kRounds = 10'000'000;
constexpr DWORD STD_ADD = 14, STD_COPY = 35, STD_IF = 82, STD_SUM = 129;

class BenchVocab : public VocabContext {
public:
    DWORD Add(const std::vector<BYTE>& record) {
        DWORD key = next_;
        next_ += 0x100;
        records_[key] = record;
        return key;
    }
    bool ReadItemRecord(DWORD key, std::vector<BYTE>* record) override {
        auto it = records_.find(key);
        if (it == records_.end()) return false;
        *record = it->second;
        return true;
    }
    bool RewriteItemRecord(DWORD, const BYTE*, size_t) override { return false; }
    bool SearchItem(const std::string&, DWORD*, DWORD*) override { return false; }

private:
    std::map<DWORD, std::vector<BYTE>> records_;
    DWORD next_ = 0x400;
};

struct Loop {
    BenchVocab vocab;
    DWORD key = 0;
    long statementsPerRound = 0;
    long instructionsPerRound = 0;
};

// N = 0; top: [CALL SUB N]; ADD N step; COPY SUM N; IF limit > N DO GO TO top ELSE ENDIF.
void build_loop(Loop* loop, const char* step, const char* limit, bool call) {
    DWORD n = loop->vocab.Add(VerbAssembler::NumberNoun("N", 0));
    DWORD sub = 0;
    if (call) {
        VerbAssembler s("SUB", 1);
        s.Builtin(STD_COPY).Argument(0).Noun(loop->vocab.Add(VerbAssembler::NumberNoun("X", 0)));
        sub = loop->vocab.Add(s.Record());
    }
    VerbAssembler v("LOOP");
    DWORD top = v.Here();
    if (call) v.Call(sub).Noun(n);
    v.Builtin(STD_ADD).Noun(n).NumberText(step);
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    v.Test(STD_IF).NumberText(limit).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    loop->key = loop->vocab.Add(v.Record());
    // Statements: add, copy, test, jump (and the call with the copy and the end of the callee).
    loop->statementsPerRound = call ? 7 : 4;
    // Instructions read: add 3, copy 3, test 4, the if skipped, jump 1 (call 2, callee 3).
    loop->instructionsPerRound = call ? 17 : 12;
}

void run_loop(benchmark::State& state, const char* step, const char* limit, BYTE mathFloat, bool call) {
    BYTE form = runtime_config.math_float;
    runtime_config.math_float = mathFloat;
    Loop loop;
    build_loop(&loop, step, limit, call);
    for (auto _ : state) {
        CVerbInterpreter in;
        CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, loop.key));
        in.InitFrameStack(starter.get());
        int result = in.Run(&loop.vocab);
        in.Reset();
        if (result != RUN_DONE) state.SkipWithError("the loop did not end normally");
    }
    runtime_config.math_float = form;
    double rounds = static_cast<double>(kRounds) * static_cast<double>(state.iterations());
    state.counters["statements/s"] = benchmark::Counter(rounds * static_cast<double>(loop.statementsPerRound),
                                                        benchmark::Counter::kIsRate);
    state.counters["instructions/s"] = benchmark::Counter(
        rounds * static_cast<double>(loop.instructionsPerRound), benchmark::Counter::kIsRate);
}

// Steps of 0.5 keep the numbers out of the int32 window; steps of 1 keep them in it.
void BM_LoopBcd(benchmark::State& state) {
    run_loop(state, "0.5", "5000000", 0, false);
}
void BM_LoopInt32Window(benchmark::State& state) {
    run_loop(state, "1", "10000000", 0, false);
}
void BM_LoopFloat(benchmark::State& state) {
    run_loop(state, "0.5", "5000000", 1, false);
}
void BM_CallLoop(benchmark::State& state) {
    run_loop(state, "1", "10000000", 0, true);
}

} // namespace

BENCHMARK(BM_LoopBcd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopInt32Window)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopFloat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
