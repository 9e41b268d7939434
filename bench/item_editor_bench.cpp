// The item editor on a verb of 10,000 statements, on a headless terminal of 25 rows by 80 columns: opening it
// with its first page drawn, Ctrl+PgDn to its end, a statement typed in at line 5,000 (the page below
// renumbered), and saving it. What it should stay within: the first page under 100 ms, Ctrl+PgDn under 50 ms,
// the insert under 10 ms, the save under 100 ms.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>

#include "bench/bench_program_files.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"
#include "tools/editor/editor_dialogs.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_loop.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr long kStatements = 10000;
constexpr DWORD kMiddleLine = 5000;

// One queue is shared by the two readers below and Type, which fills it.
std::deque<int>& keys() {
    static std::deque<int> queue;
    return queue;
}
// An empty queue reads as Esc, so a read beyond the script gets an answer instead of waiting.
int next_key() {
    if (keys().empty()) return EDITOR_KEY_ESC;
    const int key = keys().front();
    keys().pop_front();
    return key;
}
// Answers -1 when nothing is queued; otherwise the poll takes the key off the queue, just as a
// read does.
int poll_key() {
    return keys().empty() ? -1 : next_key();
}

// Answers the editor's questions without a screen: the line asked for is 5,000, and changes are
// dropped.
struct MiddleLine : ItemEditorDialogs {
    int LineNumber(const std::string&) override { return int(kMiddleLine); }
    SaveAnswer SaveQuestion(bool) override { return {SAVE_ANSWER_DISCARD, false}; }
};

// A fresh vocab with the long verb, a headless terminal and the scripted keys.
class EditorBench {
public:
    EditorBench() : view_(25, 80) {
        // Kept apart from the words around it because a hex escape runs on over hex digits:
        // "\xFF1" would take the 1 into the escape.
        const std::string sep = "\xFF";
        std::string text = "noun=S\r\n\r\nverb=LONG\r\nnumber of objects=0\r\n";
        // Each round adds four statements (ADD, COPY, IF and the COMMENT inside it), so 10,000 / 4
        // = 2,500 rounds. A count that is no multiple of 4 is rounded down.
        for (long n = 0; n < kStatements / 4; ++n) {
            text += "ADD" + sep + "S" + sep + "1\r\n";
            text += "COPY" + sep + "SUM" + sep + "S\r\n";
            text += "IF" + sep + "S" + sep + "\"<" + sep + "100\r\nDO\r\nCOMMENT" + sep +
                    "inside\r\nELSE\r\nENDIF\r\n";
        }
        text += "\r\n";
        const std::string path = files_.Path("olvocab.vdf");
        if (!files_.Ready() || vocab_create_empty(path) != 1 || !vocab_.Open(path, 0)) return;
        set_vocab_handle(vocab_.m_handle);
        if (CVocabText().Import(text)) return;
        CVocab accessor;
        if (!accessor.SearchItem(vocab_handle(), "LONG")) return;
        address_ = accessor.m_words[1];
        TerminalCreate(&view_, 25, 80, 0, 7);
        // Static, so that the pointer handed to the terminal stays good after the constructor
        // returns.
        static const TerminalKeySource source{&next_key, &poll_key};
        TerminalSetKeySource(&source);
        // Set last: a return at any step above leaves it false, and the benchmarks then skip.
        ready_ = true;
    }
    ~EditorBench() {
        if (ready_) {
            TerminalSetKeySource(nullptr);
            TerminalDestroy();
        }
        // Does not depend on ready_, since the import or the search can fail after the handle was
        // set.
        if (vocab_handle()) CloseVocab(vocab_handle());
        set_vocab_handle(nullptr);
    }
    EditorBench(const EditorBench&) = delete;
    EditorBench& operator=(const EditorBench&) = delete;

    bool Ready() const { return ready_; }
    // A new run on the verb, its first page not yet drawn.
    std::unique_ptr<EditorLoop> Open() {
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab_handle(), address_, &length);
        VocabItem* item = record ? UnpackVocabItem(record, length) : nullptr;
        KeepOrReplaceBlockBuffer(item);
        editor_.m_dialogs = &dialogs_;
        auto loop = std::make_unique<EditorLoop>(editor_, vocab_handle(), item, nullptr, address_);
        loop->dialogs = &dialogs_;
        return loop;
    }
    // Replaces whatever was left in the queue, then steps until the last key is taken or the run
    // ends. The queue is tested first because one more step could read the Esc of an empty queue.
    static void Type(EditorLoop& loop, std::initializer_list<int> typed) {
        keys().assign(typed);
        while (!keys().empty() && loop.Step()) {
        }
    }

private:
    // Members go in reverse order, so the vocab and the view are gone before the files are.
    BenchProgramFiles files_;
    CVocab vocab_;
    HeadlessTerminalView view_;
    CItemEditor editor_;
    MiddleLine dialogs_;
    DWORD address_ = 0;
    bool ready_ = false;
};

// Built on the first call, which each benchmark makes before its timed loop, and shared by all
// four.
EditorBench& bench() {
    static EditorBench b;
    return b;
}

// The time covers reading and unpacking the verb as well as drawing; only the teardown is left
// out.
void BM_FirstPage(benchmark::State& state) {
    if (!bench().Ready()) return state.SkipWithError("the verb could not be made");
    for (auto _ : state) {
        auto loop = bench().Open();
        loop->Start();
        state.PauseTiming();
        loop.reset();
        state.ResumeTiming();
    }
}

void BM_CtrlPgDn(benchmark::State& state) {
    if (!bench().Ready()) return state.SkipWithError("the verb could not be made");
    auto loop = bench().Open();
    loop->Start();
    for (auto _ : state) {
        EditorBench::Type(*loop, {EDITOR_KEY_CTRL_PGDN});
        state.PauseTiming();
        // Goes back untimed, so that the next round has the whole way to the end before it again.
        EditorBench::Type(*loop, {EDITOR_KEY_CTRL_PGUP});
        state.ResumeTiming();
    }
}

void BM_InsertAtLine5000(benchmark::State& state) {
    if (!bench().Ready()) return state.SkipWithError("the verb could not be made");
    auto loop = bench().Open();
    loop->Start();
    // F5 asks for a line number, which MiddleLine answers with 5,000.
    EditorBench::Type(*loop, {EDITOR_KEY_F5});
    for (auto _ : state) {
        EditorBench::Type(*loop,
                          {'A', 'D', 'D', EDITOR_KEY_ENTER, 'S', EDITOR_KEY_ENTER, '1', EDITOR_KEY_ENTER});
        state.PauseTiming();
        // Back onto the line typed, which goes again: the verb keeps its length.
        EditorBench::Type(*loop, {EDITOR_KEY_UP, EDITOR_KEY_F2});
        state.ResumeTiming();
    }
    // Shows whether the rounds undid themselves: a drift of one line a round would stand at 5,010
    // after ten.
    if (loop->Line() != kMiddleLine) state.SkipWithError("the cursor left line 5,000");
}

void BM_Save(benchmark::State& state) {
    if (!bench().Ready()) return state.SkipWithError("the verb could not be made");
    for (auto _ : state) {
        state.PauseTiming();
        // A new run each round, so that Saved() tells of this round's F3 and not of an earlier
        // one.
        auto loop = bench().Open();
        loop->Start();
        state.ResumeTiming();
        EditorBench::Type(*loop, {EDITOR_KEY_F3});
        state.PauseTiming();
        if (!loop->Saved()) state.SkipWithError("the verb was not saved");
        loop.reset();
        state.ResumeTiming();
    }
}

} // namespace

// No iteration counts are given: the library picks them, so each body must leave things ready for
// another round.
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlPgDn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAtLine5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
