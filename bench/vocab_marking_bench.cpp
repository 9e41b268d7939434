// The marking utilities and the trace over large vocabs:
// - BM_MergeTwoVocabs: a source vocab of 5,000 items (2,500 verbs, each using a noun of its own, and those
//   nouns), every item marked, merged into a current vocab of 5,000 items of which half bear the source's
//   names, with automatic renaming (mode 0): the closure check and the three passes. Goal: under 5 s.
// - BM_MarkVocabCallChain: Mark Vocab from the head of a call chain of 10,000 verbs (each counts in one noun
//   and calls the next), every verb and the noun marked, on a thread whose stack holds 256 KB: a walk that
//   took stack for each link would not get through. Goal: under 2 s.
// - BM_TraceTenThousandItems: the trace of a noun over the 10,000 items of the vocab text benchmarks' vocab
//   (every verb, file and form's own verbs scanned). Goal: under 1 s.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <filesystem>
#include <string>

#include "bench/bench_program_files.h"
#include "bench/bench_ten_thousand_items.h"
#include "core/vocab/item_references.h"
#include "core/vocab/vocab.h"
#include "tools/trace/item_trace.h"
#include "tools/trace/traced_word.h"
#include "tools/vocabmark/marked_items.h"
#include "tools/vocabmark/vocab_merge.h"
#include "tools/vocabmark/vocab_walk.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

using bench_items::kEnd;
using bench_items::kSep;

constexpr int kMergeVerbs = 2500;
constexpr int kChainVerbs = 10000;

// `verbs` verbs named prefix + i, each copying a text into the noun noun + i, and those nouns.
std::string verbs_with_nouns(const std::string& prefix, const std::string& noun, int first, int verbs) {
    std::string text;
    for (int i = first; i < first + verbs; ++i)
        text += "noun=" + noun + std::to_string(i) + kEnd + kEnd;
    for (int i = first; i < first + verbs; ++i)
        text += "verb=" + prefix + std::to_string(i) + kEnd + "number of objects=0" + kEnd + "COPY" + kSep +
                "\"x" + kSep + noun + std::to_string(i) + kEnd + kEnd;
    return text;
}

// Makes `name` in the run's folder from vocab text; it is left closed.
bool make_vocab(const BenchProgramFiles& files, const std::string& name, const std::string& text) {
    const bool made = open_fresh_vocab(files, name) && !CVocabText().Import(text);
    close_vocab();
    return made;
}

// How many items a vocab holds.
DWORD item_count(FileHandle* handle) {
    DWORD n = 0;
    ListVocabItems(handle, [&n](const ListedItem&) { return ++n > 0; });
    return n;
}

// The duplicates dialog of the benchmark: never needed in mode 0 while renaming can make a new name.
class RenameAutomatically : public MergeDuplicatesPrompt {
public:
    int Ask(const std::string&, bool, std::string*) override {
        ++asked;
        return DUPLICATE_RENAME_AUTOMATICALLY;
    }
    int asked = 0;
};

void BM_MergeTwoVocabs(benchmark::State& state) {
    BenchProgramFiles files;
    // The current vocab: half its items bear the source's names (V and N from 0 to 1,249), half others.
    if (!files.Ready() || !make_vocab(files, "source.vdf", verbs_with_nouns("V", "N", 0, kMergeVerbs)) ||
        !make_vocab(files, "current.vdf",
                    verbs_with_nouns("V", "N", 0, kMergeVerbs / 2) +
                        verbs_with_nouns("W", "M", 0, kMergeVerbs / 2))) {
        state.SkipWithError("the vocabs cannot be made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* name : {"source.vdf", "current.vdf"})
            std::filesystem::copy_file(files.Path(name), files.Path(std::string("run-") + name),
                                       std::filesystem::copy_options::overwrite_existing);
        CVocab current;
        current.Open(files.Path("run-current.vdf"), 0);
        set_vocab_handle(current.m_handle);
        // The source is open beside the program's vocab as the merge dialog opens it: the vocab-open flag is
        // off until the source is closed.
        set_vocab_open_flag(false);
        CVocab opener;
        const bool opened = opener.Open(files.Path("run-source.vdf"), 1);
        FileHandle* source = opener.m_handle;
        if (!opened || !vocab_handle() || !ResetItemMarks(vocab_handle(), 0) ||
            !ResetItemMarks(source, ITEM_MARK_BIT)) {
            state.SkipWithError("the vocabs cannot be opened and marked");
            if (opened) CloseVocab(source);
            set_vocab_open_flag(true);
            close_vocab();
            break;
        }
        RenameAutomatically prompt;
        state.ResumeTiming();
        CVocabMerge merge(source, vocab_handle());
        std::string item;
        DWORD reference = 0;
        const bool merged = merge.CheckMarkedClosure(&item, &reference) && merge.Run(prompt);
        state.PauseTiming();
        const DWORD count = item_count(vocab_handle());
        CloseVocab(source);
        set_vocab_open_flag(true);
        close_vocab();
        if (!merged || prompt.asked != 0 || count != DWORD(4 * kMergeVerbs)) {
            state.SkipWithError(("merged into " + std::to_string(count) + " items").c_str());
            break;
        }
        state.ResumeTiming();
    }
    if (files.boxes.shown != 0) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_MergeTwoVocabs)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs `body` on a thread with a stack of `bytes`.
template <typename Body> void on_small_stack(size_t bytes, Body body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<Body*>(argument))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, &body) == 0) pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

void BM_MarkVocabCallChain(benchmark::State& state) {
    BenchProgramFiles files;
    // Each verb counts in a noun of the chain and calls the next.
    std::string text = "noun=CN" + kEnd + kEnd;
    for (int i = 0; i < kChainVerbs; ++i) {
        text += "verb=C" + std::to_string(i) + kEnd + "number of objects=0" + kEnd + "ADD" + kSep + "CN" +
                kSep + "1" + kEnd;
        if (i + 1 < kChainVerbs) text += "C" + std::to_string(i + 1) + kEnd;
        text += kEnd;
    }
    DWORD head = 0, kindWord = 0;
    if (!files.Ready() || !open_fresh_vocab(files, "chain.vdf") || CVocabText().Import(text) ||
        !FindItemByKey(vocab_handle(), "C0", &head, &kindWord)) {
        state.SkipWithError("the vocab cannot be made");
        close_vocab();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ResetItemMarks(vocab_handle(), 0);
        state.ResumeTiming();
        DWORD marked = 0;
        on_small_stack(256 * 1024, [&] { marked = WalkItemReferences(vocab_handle(), head); });
        if (marked != DWORD(kChainVerbs + 1)) {
            state.SkipWithError(("marked " + std::to_string(marked) + " verbs").c_str());
            break;
        }
    }
    close_vocab();
    if (files.boxes.shown != 0) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_MarkVocabCallChain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TraceTenThousandItems(benchmark::State& state) {
    BenchProgramFiles files;
    if (!files.Ready() || !open_fresh_vocab(files, "items.vdf") ||
        CVocabText().Import(bench_items::vocab_text())) {
        state.SkipWithError("the vocab cannot be made");
        close_vocab();
        return;
    }
    size_t lines = 0;
    for (auto _ : state) {
        CItemTrace trace(vocab_handle());
        if (!ClassifyWord(vocab_handle(), bench_items::noun(7), &trace.m_word)) {
            state.SkipWithError("the noun is not found");
            break;
        }
        trace.Scan("", "");
        lines = trace.m_lines.size();
        if (lines == 0) {
            state.SkipWithError("the trace found no uses");
            break;
        }
    }
    state.counters["lines"] = double(lines);
    close_vocab();
    if (files.boxes.shown != 0) state.SkipWithError("a box was shown");
}
BENCHMARK(BM_TraceTenThousandItems)->Unit(benchmark::kMillisecond);

} // namespace
