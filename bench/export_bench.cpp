// The vocab text export of a vocab of 10,000 items: 6,000 verbs in 60 call chains of 100, 2,000 files, 500
// forms of 20 elements with event verbs, and 1,500 nouns, all reached from one top verb.
// - BM_ExportTopVerb: the export of the top verb, with everything it reaches (anchor: under 2 s).
// - BM_ExportImportExport: that export, its import into an empty vocab and the export there, which must give
//   the same bytes (anchor: under 10 s).
// The counters give the system calls and page faults per item (per item and pass for the second).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_program_files.h"
#include "bench/bench_ten_thousand_items.h"
#include "bench/helpers/syscall_count.h"
#include "core/vocab/vocab.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

using namespace bench_items;

// How many blocks of that head the text holds.
size_t blocks(const std::string& text, const std::string& head) {
    size_t n = text.compare(0, head.size(), head) == 0 ? 1 : 0;
    for (size_t at = text.find(kEnd + kEnd + head); at != std::string::npos;
         at = text.find(kEnd + kEnd + head, at + 1))
        ++n;
    return n;
}

// True when the export holds every verb (and the top verb), file and form of the vocab.
bool complete(const std::string& text) {
    return blocks(text, "verb=") == size_t(kChains * kChainLength + 1) &&
           blocks(text, "file=") == size_t(kFiles) && blocks(text, "form=") == size_t(kForms);
}

void BM_ExportTopVerb(benchmark::State& state) {
    BenchProgramFiles files;
    if (!files.Ready() || !open_fresh_vocab(files, "source.vdf") || CVocabText().Import(vocab_text())) {
        state.SkipWithError("the vocab cannot be made");
        close_vocab();
        return;
    }
    size_t bytes = 0;
    SyscallTally tally;
    for (auto _ : state) {
        tally.Start();
        const std::string text = CVocabText().ExportText("TOP");
        tally.Stop();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    if (files.boxes.shown != 0) state.SkipWithError("the export showed a box");
    if (!complete(CVocabText().ExportText("TOP"))) state.SkipWithError("the export misses items");
    state.counters["bytes"] = double(bytes);
    tally.Report(state, "item", double(kItems) * double(state.iterations()));
    close_vocab();
}

void BM_ExportImportExport(benchmark::State& state) {
    BenchProgramFiles files;
    if (!files.Ready() || !open_fresh_vocab(files, "source.vdf") || CVocabText().Import(vocab_text())) {
        state.SkipWithError("the vocab cannot be made");
        close_vocab();
        return;
    }
    close_vocab();
    int round = 0;
    SyscallTally tally;
    for (auto _ : state) {
        state.PauseTiming();
        CVocab source;
        if (!source.Open(files.Path("source.vdf"), 0)) {
            state.SkipWithError("the vocab cannot be opened");
            break;
        }
        set_vocab_handle(source.m_handle);
        state.ResumeTiming();
        tally.Start();
        const std::string first = CVocabText().ExportText("TOP");
        state.PauseTiming();
        const bool fresh = open_fresh_vocab(files, "copy" + std::to_string(round++) + ".vdf");
        state.ResumeTiming();
        const bool failed = !fresh || CVocabText().Import(first);
        const std::string second = CVocabText().ExportText("TOP");
        tally.Stop();
        state.PauseTiming();
        close_vocab();
        state.ResumeTiming();
        if (failed || second != first || !complete(first)) {
            state.SkipWithError("the second export differs from the first");
            break;
        }
    }
    if (files.boxes.shown != 0) state.SkipWithError("a box was shown");
    // Three passes over the items: the export, the import and the export again.
    tally.Report(state, "item pass", 3.0 * double(kItems) * double(state.iterations()));
}

} // namespace

BENCHMARK(BM_ExportTopVerb)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportImportExport)->Iterations(1)->Unit(benchmark::kMillisecond);
