// The vocab text import: a generated text of n verbs, each of a few lines over three nouns, or of one
// form and n element blocks, imported into a fresh vocab. The time should grow with the text's size, not with
// its square. The counters give the system calls ("verb sc") and page faults per verb of the imports.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_program_files.h"
#include "bench/helpers/syscall_count.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

std::string verbs_text(long count) {
    const std::string sep = "\xFF";
    std::string text = "noun=S\r\n\r\nnoun=I\r\n\r\nnoun=T\r\n\r\n";
    char name[16];
    for (long n = 0; n < count; ++n) {
        std::snprintf(name, sizeof name, "V%07ld", n);
        text += "verb=" + std::string(name) + "\r\nnumber of objects=0\r\n";
        text += "COPY" + sep + "0" + sep + "S\r\n";
        text += "ADD" + sep + "S" + sep + "I\r\n";
        text += "COPY" + sep + "SUM" + sep + "T\r\n";
        text += "IF" + sep + "T" + sep + "\"<" + sep + "100\r\nDO\r\n";
        text += "COPY" + sep + "T" + sep + "I\r\nELSE\r\nENDIF\r\n\r\n";
    }
    return text;
}

// Imports `text` into a fresh vocab per round, `count` items a round.
void import_rounds(benchmark::State& state, const std::string& text, long count, const char* unit) {
    BenchProgramFiles files;
    if (!files.Ready()) {
        state.SkipWithError("the temporary folder or the data files cannot be had");
    } else {
        int round = 0;
        SyscallTally tally;
        for (auto _ : state) {
            state.PauseTiming();
            const std::string vocabPath = files.Path("olvocab" + std::to_string(round++) + ".vdf");
            CVocab vocab;
            if (vocab_create_empty(vocabPath) != 1 || !vocab.Open(vocabPath, 0)) {
                state.SkipWithError("the vocab cannot be made");
                break;
            }
            set_vocab_handle(vocab.m_handle);
            state.ResumeTiming();
            tally.Start();
            if (CVocabText().Import(text)) state.SkipWithError("the import failed");
            tally.Stop();
            state.PauseTiming();
            CloseVocab(vocab_handle());
            set_vocab_handle(nullptr);
            state.ResumeTiming();
        }
        if (files.boxes.shown != 0) state.SkipWithError("the import showed a box");
        tally.Report(state, "verb", double(count) * double(state.iterations()));
    }
    state.counters[unit] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ImportVerbs(benchmark::State& state) {
    import_rounds(state, verbs_text(state.range(0)), state.range(0), "verbs/s");
}

// One verb whose IF blocks nest `depth` deep: the time should grow with the depth, not its square.
void BM_ImportNestedBlocks(benchmark::State& state) {
    const std::string sep = "\xFF";
    std::string text = "verb=DEEP\r\nnumber of objects=0\r\n";
    for (long d = 0; d < state.range(0); ++d)
        text += "IF" + sep + "X" + sep + "\"=" + sep + "1\r\nDO\r\n";
    for (long d = 0; d < state.range(0); ++d)
        text += "ELSE\r\nENDIF\r\n";
    import_rounds(state, text + "\r\n", state.range(0), "blocks/s");
}

// One form block and `count` element blocks of that form, of five kinds in turn (two built from the
// block alone, three from the forms' default sets), each with its place, size and tag.
void BM_ImportFormElements(benchmark::State& state) {
    const char* const kinds[] = {"Edit field", "Text field", "List box", "Check box", "Grid"};
    std::string text = "form=BIG\r\nnumber of objects=0\r\nWidth=640\r\nHeight=480\r\n\r\n";
    char name[24];
    for (long n = 0; n < state.range(0); ++n) {
        std::snprintf(name, sizeof name, "E%07ld", n);
        text +=
            "element=" + std::string(kinds[n % 5]) + "\r\nelement name=" + name + "\r\nparent form=BIG\r\n";
        text += "Horizontal position=" + std::to_string(n % 600) +
                "\r\nVertical position=" + std::to_string(n / 600 * 14) +
                "\r\nWidth=40\r\nHeight=12\r\nTag=tag " + name + "\r\n\r\n";
    }
    import_rounds(state, text, state.range(0), "elements/s");
}

// `count` noun blocks.
void BM_ImportNouns(benchmark::State& state) {
    std::string text;
    for (long n = 0; n < state.range(0); ++n)
        text += "noun=N" + std::to_string(n) + "\r\n\r\n";
    import_rounds(state, text, state.range(0), "nouns/s");
}

} // namespace

BENCHMARK(BM_ImportVerbs)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNestedBlocks)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFormElements)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportNouns)->Arg(15000)->Arg(30000)->Arg(60000)->Iterations(1)->Unit(benchmark::kMillisecond);
