// The terminal: a verb writes 100,000 lines with the display verb, each a counter and a text, and the run
// ends once the last line is drawn. Three forms in one run: the terminal window under an MDI frame on the
// headless desktop with the application's own message pump (what k5 does), the screen engine drawing into the
// headless view (the engine alone), and the same verb writing to no screen at all (the interpreter and the
// display verb alone). Reports lines per second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_vocab.h"
#include "platform/framework/mdi_frame.h"
#include "platform/testing/driver.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/dos_window.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "shell/app/app_pump.h"
#include "shell/app/k5_app.h"
#include "tests/runtime/interp/verb_assembler.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

// OSTREL_BENCH_LINES may ask for fewer lines (a quick look); the figure is for 100,000.
const long kLines =
    std::getenv("OSTREL_BENCH_LINES") ? std::atol(std::getenv("OSTREL_BENCH_LINES")) : 100'000;
constexpr DWORD STD_ADD = 14, STD_COPY = 35, STD_DISPLAY = 46, STD_IF = 82, STD_SUM = 129;

// N = 0; top: ADD N 1; COPY SUM N; DISPLAY N; DISPLAY TEXT; IF lines > N DO GO TO top ELSE ENDIF.
DWORD build_verb(BenchVocab* vocab) {
    DWORD n = vocab->Add(VerbAssembler::NumberNoun("N", 0));
    DWORD text = vocab->Add(VerbAssembler::TextNoun("TEXT", " a line of the terminal benchmark\r\n"));
    VerbAssembler v("LINES");
    DWORD top = v.Here();
    v.Builtin(STD_ADD).Noun(n).NumberText("1");
    v.Builtin(STD_COPY).StandardNoun(STD_SUM).Noun(n);
    v.Builtin(STD_DISPLAY).Noun(n);
    v.Builtin(STD_DISPLAY).Noun(text);
    v.Test(STD_IF).NumberText(std::to_string(kLines).c_str()).Text(">").Noun(n).If().Jump(top).Else().EndIf();
    return vocab->Add(v.Record());
}

void run_verb(benchmark::State& state, BenchVocab& vocab, DWORD key) {
    CVerbInterpreter in;
    CodeItemPtr starter(code_item_new_single(INSTRUCTION_STATEMENT | KindVerb, key));
    in.InitFrameStack(starter.get());
    int result = in.Run(&vocab);
    in.Reset();
    if (result != RUN_DONE) state.SkipWithError("the verb did not end normally");
}

void report(benchmark::State& state) {
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The last line written is on the screen.
void check_last_line(benchmark::State& state) {
    std::string screen = terminal_screen_text();
    if (screen.find(std::to_string(kLines) + " a line") == std::string::npos)
        state.SkipWithError("the last line is not on the screen");
}

void BM_TerminalWindow(benchmark::State& state) {
    TestDesktop desktop(1024, 768);
    CK5App app;
    ScopedServices services;
    services.InterpreterHost(&shell_interpreter_host());
    auto* frame = new CMDIFrameWnd;
    frame->Create(nullptr, "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    app.m_pMainWnd = frame;
    auto* window = static_cast<CDOSWindow*>(make_dos_window(frame));
    window->MDIMaximize();
    window->ShowWindow(SW_SHOWMAXIMIZED);
    ui_pump();
    BenchVocab vocab;
    DWORD key = build_verb(&vocab);
    for (auto _ : state) {
        run_verb(state, vocab, key);
        // To the last line drawn: the window shows scrolling on its timer while output goes on.
        ui_advance(100);
        ui_pump();
    }
    check_last_line(state);
    report(state);
    frame->DestroyWindow();
}

void BM_HeadlessView(benchmark::State& state) {
    HeadlessTerminalView view(25, 80);
    TerminalCreate(&view, 25, 80, 0, 7);
    BenchVocab vocab;
    DWORD key = build_verb(&vocab);
    for (auto _ : state) {
        run_verb(state, vocab, key);
        view.PumpMessages();
    }
    check_last_line(state);
    report(state);
    TerminalDestroy();
}

void BM_NoScreen(benchmark::State& state) {
    BenchVocab vocab;
    DWORD key = build_verb(&vocab);
    for (auto _ : state)
        run_verb(state, vocab, key);
    report(state);
}

} // namespace

BENCHMARK(BM_TerminalWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeadlessView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NoScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
