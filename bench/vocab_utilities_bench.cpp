// The vocab utilities over large vocabs: the list of one kind of a 10,000-item vocab, without and with line
// counts; the on-screen recap of a verb of 5,000 lines; a printed list of 10,000 rows on the PDF printer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_program_files.h"
#include "bench/helpers/syscall_count.h"
#include "core/vocab/vocab.h"
#include "platform/registry/registry.h"
#include "runtime/print/printer.h"
#include "tools/utilities/recap_text.h"
#include "tools/utilities/vocab_items.h"
#include "tools/utilities/vocab_listing.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

// A vocab made from `text` in the files' folder, open as the program's vocab while the object lives.
class BenchVocabFile {
public:
    // Import is given only the text, so the new vocab becomes the program's vocab before it runs.
    // A nonzero result from Import counts as failure; the handle then stays set and the destructor
    // still closes it.
    BenchVocabFile(BenchProgramFiles& files, const std::string& text) {
        const std::string path = files.Path("olvocab.vdf");
        CVocab vocab;
        ready_ = vocab_create_empty(path) == 1 && vocab.Open(path, 0);
        if (!ready_) return;
        set_vocab_handle(vocab.m_handle);
        ready_ = !CVocabText().Import(text);
    }
    // Also runs after a failed setup, when there may be no handle to close. The benchmarks declare
    // their BenchProgramFiles first, so reverse destruction closes the vocab before the files
    // object goes.
    ~BenchVocabFile() {
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
    }
    bool Ready() const { return ready_; }

private:
    bool ready_ = false;
};

// `count` verbs of three statements each, each with a noun of its own: 10,000 items for 5,000 verbs.
std::string verbs_text(long count) {
    // Kept in a string of its own because a hex escape takes in every hex digit that follows:
    // within one literal, \xFF0 would swallow the 0.
    const std::string sep = "\xFF";
    std::string text;
    char name[16];
    for (long n = 0; n < count; ++n) {
        // Seven padded digits keep the names equally long: n = 12 gives V0000012, and skipping its
        // first character gives the noun N0000012. With the terminating null that fills 9 of the
        // 16 bytes.
        std::snprintf(name, sizeof name, "V%07ld", n);
        const std::string noun = "N" + std::string(name + 1);
        text += "verb=" + std::string(name) + "\r\nnumber of objects=0\r\n";
        text += "COPY" + sep + "0" + sep + noun + "\r\n";
        text += "ADD" + sep + "1" + sep + noun + "\r\n";
        text += "RETURN\r\n\r\n";
    }
    return text;
}

// One verb of `lines` statements.
std::string long_verb_text(long lines) {
    const std::string sep = "\xFF";
    std::string text = "verb=LONG\r\nnumber of objects=0\r\n";
    for (long n = 0; n < lines; ++n)
        text += "ADD" + sep + std::to_string(n) + sep + "TOTAL\r\n";
    // The extra line break leaves an empty line after the last statement, which closes the verb as
    // in verbs_text.
    return text + "\r\n";
}

// The argument switches line counts on (1) or off (0). Only the verbs are listed, so 5,000 rows
// are expected from a vocab of twice as many items.
void BM_ListOneKind(benchmark::State& state) {
    const bool lines = state.range(0) != 0;
    BenchProgramFiles files;
    BenchVocabFile vocab(files, verbs_text(5000));
    if (!files.Ready() || !vocab.Ready()) {
        state.SkipWithError("the vocab cannot be made");
        return;
    }
    VocabListQuery query;
    query.listType = VOCAB_LIST_VERBS;
    query.showId = true;
    query.showLines = lines;
    size_t rows = 0;
    SyscallTally tally;
    for (auto _ : state) {
        // The tally brackets the listing call alone. The listing is destroyed after Stop, so its
        // release is timed by the loop but not tallied.
        tally.Start();
        const VocabListing listing = vocab_list(vocab_handle(), query);
        tally.Stop();
        rows = listing.rows.size();
        benchmark::DoNotOptimize(listing.totalLines);
    }
    if (rows != 5000) state.SkipWithError("the list is not complete");
    state.counters["items in vocab"] = double(GetVocabRecordCount(vocab_handle()));
    // The divisor covers the whole vocab, not just the rows listed: 10,000 items over 3 iterations
    // count as 30,000.
    tally.Report(state, "item", double(state.counters["items in vocab"]) * double(state.iterations()));
}
BENCHMARK(BM_ListOneKind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RecapOfALongVerb(benchmark::State& state) {
    BenchProgramFiles files;
    BenchVocabFile vocab(files, long_verb_text(5000));
    CVocab accessor;
    // The order of the tests matters: the search runs only once the vocab is known to be open.
    if (!files.Ready() || !vocab.Ready() || !accessor.SearchItem(vocab_handle(), "LONG")) {
        state.SkipWithError("the vocab cannot be made");
        return;
    }
    // The position is looked up once, outside the loop, so the search is not part of the time.
    const DWORD position = accessor.m_words[1];
    for (auto _ : state) {
        // The item is read afresh in each iteration, so the time covers reading the verb as well
        // as building its recap.
        ScopedVocabItem item = read_vocab_item(vocab_handle(), position);
        const std::string text = verb_recap_text(vocab_handle(), item.get());
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_RecapOfALongVerb)->Unit(benchmark::kMillisecond);

void BM_PrintedListOf10000Rows(benchmark::State& state) {
    BenchProgramFiles files;
    // The PDF printer only, writing into the benchmark's folder.
    setenv("CUPS_SERVER", files.Path("no-print-server.sock").c_str(), 1);
    setenv("OSTREL_REGISTRY_DIR", files.Path("registry").c_str(), 1);
    HKEY key;
    const std::string folder = files.Path("printed");
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Print", 0, nullptr, 0, KEY_WRITE,
                       nullptr, &key, nullptr) == ERROR_SUCCESS) {
        // The size of a REG_SZ value includes the terminating null, hence the added 1.
        RegSetValueEx(key, "PDF Folder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                      DWORD(folder.size() + 1));
        RegCloseKey(key);
    }
    print_engine_reset();
    // The rows are made by hand, with no vocab open, and only once, so the loop times printing
    // alone. Row 123 gets the name VERB123 and the line count 23 (123 % 50).
    std::vector<VocabListRow> rows(10000);
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r] = {"VERB" + std::to_string(r), "", vocab_list_id_text(DWORD(r)), std::to_string(r % 50)};
    VocabListQuery listed;
    listed.showId = listed.showLines = true;
    for (auto _ : state)
        if (!print_vocab_list(VOCAB_LIST_VERBS, listed, false, rows, 1234, PRINT_START_DEFAULT))
            state.SkipWithError("the job did not start");
    print_engine_reset();
}
BENCHMARK(BM_PrintedListOf10000Rows)->Unit(benchmark::kMillisecond);

} // namespace
