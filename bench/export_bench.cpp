// The vocab text export of a vocab of 10,000 items: 6,000 verbs in 60 call chains of 100, 2,000 files, 500
// forms of 20 elements with event verbs, and 1,500 nouns, all reached from one top verb.
// - BM_ExportTopVerb: the export of the top verb, with everything it reaches (anchor: under 2 s).
// - BM_ExportImportExport: that export, its import into an empty vocab and the export there, which must give
//   the same bytes (anchor: under 10 s).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_program_files.h"
#include "core/vocab/vocab.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr int kChains = 60, kChainLength = 100, kFiles = 2000, kForms = 500, kElements = 20, kNouns = 1500;

const std::string kSep = "\xFF";
const std::string kEnd = "\r\n";

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}
std::string noun(int n) {
    return numbered("N", n % kNouns);
}
std::string file(int n) {
    return numbered("F", n % kFiles);
}
std::string verb(int chain, int link) {
    return "V" + std::to_string(chain) + "_" + std::to_string(link);
}

std::string vocab_text() {
    std::string text;
    for (int n = 0; n < kNouns; ++n)
        text += "noun=" + noun(n) + kEnd + kEnd;
    for (int f = 0; f < kFiles; ++f)
        text += "file=" + file(f) + kEnd + "shortname=" + numbered("f", f) + kEnd + "pagesize=1024" + kEnd +
                "number of indexes=1" + kEnd + "significant length of index 1=8" + kEnd + noun(2 * f) + kEnd +
                noun(2 * f + 1) + kEnd + kEnd;
    // Elements of several kinds; the pushbuttons' clicks call the head of a chain.
    static const char* const kinds[] = {"Text field", "Edit field", "Pushbutton", "Check box", "List box"};
    for (int m = 0; m < kForms; ++m) {
        const std::string form = numbered("M", m);
        text += "form=" + form + kEnd + "number of objects=1" + kEnd + "name of object 1=" + form + "O" +
                kEnd + "Text=Form " + std::to_string(m) + kEnd + kEnd;
        for (int e = 0; e < kElements; ++e)
            text += "element=" + std::string(kinds[e % 5]) + kEnd + "element name=" + form + "E" +
                    std::to_string(e) + kEnd + "parent form=" + form + kEnd +
                    "Horizontal position=" + std::to_string(e * 10) + kEnd + "Text=Element " +
                    std::to_string(e) + kEnd + kEnd;
        text += "eventverb=Initialization" + kEnd + "parent form=" + form + kEnd + "COPY" + kSep + "\"ready" +
                kSep + noun(m) + kEnd + kEnd;
        for (int e = 2; e < kElements; e += 5)
            text += "eventverb=Button clicked" + kEnd + "parent form=" + form + kEnd +
                    "parent element=" + form + "E" + std::to_string(e) + kEnd + verb((m + e) % kChains, 0) +
                    kEnd + "COPY" + kSep + form + "O" + kSep + noun(m + e) + kEnd + kEnd;
    }
    for (int c = 0; c < kChains; ++c)
        for (int l = 0; l < kChainLength; ++l) {
            const int n = c * kChainLength + l;
            text += "verb=" + verb(c, l) + kEnd + "number of objects=0" + kEnd;
            text += "INSERT" + kSep + noun(n) + kSep + file(n) + kEnd;
            text += "IF" + kSep + noun(n + 1) + kSep + "\"<" + kSep + "100" + kEnd + "DO" + kEnd + "ADD" +
                    kSep + noun(n) + kSep + "1" + kEnd + "ELSE" + kEnd + "COPY" + kSep + "\"done" + kSep +
                    noun(n + 2) + kEnd + "ENDIF" + kEnd;
            if (l + 1 < kChainLength) text += verb(c, l + 1) + kEnd;
            text += kEnd;
        }
    text += "verb=TOP" + kEnd + "number of objects=0" + kEnd;
    for (int c = 0; c < kChains; ++c)
        text += verb(c, 0) + kEnd;
    for (int m = 0; m < kForms; ++m)
        text += numbered("M", m) + kSep + noun(m) + kEnd;
    return text + kEnd;
}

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

// A new empty vocab, open as the program's.
bool open_fresh_vocab(const BenchProgramFiles& files, const std::string& name) {
    if (FileHandle* open = vocab_handle()) CloseVocab(open);
    set_vocab_handle(nullptr);
    CVocab vocab;
    if (vocab_create_empty(files.Path(name)) != 1 || !vocab.Open(files.Path(name), 0)) return false;
    set_vocab_handle(vocab.m_handle);
    return true;
}

void close_vocab() {
    if (FileHandle* open = vocab_handle()) CloseVocab(open);
    set_vocab_handle(nullptr);
}

void BM_ExportTopVerb(benchmark::State& state) {
    BenchProgramFiles files;
    if (!files.Ready() || !open_fresh_vocab(files, "source.vdf") || CVocabText().Import(vocab_text())) {
        state.SkipWithError("the vocab cannot be made");
        close_vocab();
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = CVocabText().ExportText("TOP");
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    if (files.boxes.shown != 0) state.SkipWithError("the export showed a box");
    if (!complete(CVocabText().ExportText("TOP"))) state.SkipWithError("the export misses items");
    state.counters["bytes"] = double(bytes);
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
    for (auto _ : state) {
        state.PauseTiming();
        CVocab source;
        if (!source.Open(files.Path("source.vdf"), 0)) {
            state.SkipWithError("the vocab cannot be opened");
            break;
        }
        set_vocab_handle(source.m_handle);
        state.ResumeTiming();
        const std::string first = CVocabText().ExportText("TOP");
        state.PauseTiming();
        const bool fresh = open_fresh_vocab(files, "copy" + std::to_string(round++) + ".vdf");
        state.ResumeTiming();
        const bool failed = !fresh || CVocabText().Import(first);
        const std::string second = CVocabText().ExportText("TOP");
        state.PauseTiming();
        close_vocab();
        state.ResumeTiming();
        if (failed || second != first || !complete(first)) {
            state.SkipWithError("the second export differs from the first");
            break;
        }
    }
    if (files.boxes.shown != 0) state.SkipWithError("a box was shown");
}

} // namespace

BENCHMARK(BM_ExportTopVerb)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportImportExport)->Iterations(1)->Unit(benchmark::kMillisecond);
