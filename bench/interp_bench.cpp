// The verb interpreter: a loop verb of add, copy, compare and a backward jump, run 10,000,000 times
// in each number form (BCD numbers, the int32 window, doubles), a loop that calls a verb every
// round, and the counting loop of the comparison with other languages (bench/README.md) imported
// from vocab text into a fresh vocab and run by name. Reports statements and instructions per
// second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_counting_loop.h"
#include "bench/bench_program_files.h"
#include "bench/bench_vocab.h"
#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "runtime/interp/verb_interpreter.h"
#include "tests/runtime/interp/verb_assembler.h"
#include "tests/support/scoped_runtime_services.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr long kRounds = 10'000'000;
constexpr DWORD STD_ADD = 14, STD_COPY = 35, STD_IF = 82, STD_SUM = 129;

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
    BYTE form = g_runtime_config.math_float;
    g_runtime_config.math_float = mathFloat;
    ScopedServices services;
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
    g_runtime_config.math_float = form;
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

constexpr long kCountingRounds = 10'000'000;
// Label, add, copy, add, copy, test, jump.
constexpr long kCountingStatements = 7;

// The value of a noun of the program's vocab as stored, as text.
std::string stored_noun(const std::string& name) {
    CVocab accessor;
    if (!accessor.SearchItem(vocab_handle(), name)) return "<none>";
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab_handle(), accessor.m_words[1], &length);
    ScopedCell cell;
    std::string value = "<unreadable>";
    if (record && noun_record_value(record, length, cell.get())) {
        ValueCell* text = value_as_text(cell.get(), 0);
        value.assign(text->buffer, text->length);
    }
    mem_free(record);
    return value;
}

void BM_CountingLoopFromText(benchmark::State& state) {
    BenchProgramFiles files;
    g_app_settings.writeNounsBack = 1;
    const std::string vocabPath = files.Path("olvocab.vdf");
    CVocab vocab;
    if (!files.Ready() || vocab_create_empty(vocabPath) != 1 || !vocab.Open(vocabPath, 0)) {
        state.SkipWithError("the data files or the vocab cannot be opened");
    } else {
        set_vocab_handle(vocab.m_handle);
        for (auto _ : state) {
            if (CVocabText().Import(counting_loop_text())) state.SkipWithError("the import failed");
            CVerbInterpreter().RunItemByName(AnsiText("COUNT"));
        }
        if (stored_noun("I") != "10000000" || stored_noun("S") != "49999995000000" || files.boxes.shown != 0)
            state.SkipWithError("the loop did not count as it should");
        CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
    }
    const double rounds = static_cast<double>(kCountingRounds) * static_cast<double>(state.iterations());
    state.counters["statements/s"] =
        benchmark::Counter(rounds * static_cast<double>(kCountingStatements), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CountingLoopFromText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopBcd)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopInt32Window)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopFloat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
