// The counting loop through the real k5: the whole process, started in run mode ("OSTRUN = COUNT" in the
// settings file of its working folder) on the headless display without a script, runs the verb COUNT of its
// vocab (s = s + i and i = i + 1 until i reaches 10,000,000, the loop of bench/README.md) and ends. The
// anchor, in turn with it: the system's own Python (/usr/bin/python3) running the same loop in a function
// (locals). Five rounds of both in turn, medians of wall and processor time; the ratio is of processor time.
// The goal: at most 0.75 times the anchor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_counting_loop.h"
#include "bench/bench_processes.h"
#include "bench/bench_program_files.h"
#include "bench/helpers/paired_rounds.h"
#include "core/vocab/vocab.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

const char* const kPythonLoop = "def count():\n"
                                "    s = 0\n"
                                "    i = 0\n"
                                "    while i < 10000000:\n"
                                "        s = s + i\n"
                                "        i = i + 1\n"
                                "    return s\n"
                                "count()\n";

// The working folder k5 runs in: the vocab with COUNT and the settings file that runs it; the message and
// standards files beside the program, as ./run lays them out.
struct CountingFolder {
    std::filesystem::path dir;
    bool ready = false;
    CountingFolder() {
        bench_place_message_files();
        dir = std::filesystem::temp_directory_path() / ("k5-counting-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        {
            BenchProgramFiles files;
            const std::string vocabPath = (dir / "OLVOCAB.VDF").string();
            CVocab vocab;
            if (files.Ready() && vocab_create_empty(vocabPath) == 1 && vocab.Open(vocabPath, 0)) {
                set_vocab_handle(vocab.m_handle);
                ready = !CVocabText().Import(counting_loop_text());
                CloseVocab(vocab_handle());
                set_vocab_handle(nullptr);
            }
        }
        std::ofstream(dir / "ostrel.des") << "OSTRUN = COUNT\r\n";
        std::ofstream(dir / "count.py") << kPythonLoop;
        unsetenv("OSTREL_SCRIPT");
        setenv("OSTREL_DISPLAY", "headless", 1);
        setenv("OSTREL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        std::filesystem::current_path(dir);
    }
    ~CountingFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_K5CountingLoopAgainstPython(benchmark::State& state) {
    static CountingFolder folder;
    if (!folder.ready || access(kPython, X_OK) != 0) {
        state.SkipWithError("the vocab cannot be made, or there is no /usr/bin/python3");
        return;
    }
    const std::string k5 = bench_build_dir() + "/shell/k5";
    const PairedSide ours{"k5", nullptr, [&] { return bench_run_to_its_end(k5); }};
    const PairedSide anchor{"python", nullptr, [&] { return bench_run_to_its_end(kPython, "count.py"); }};
    // A first run of each, so that both programs' files are in the cache.
    if (!ours.run() || !anchor.run()) {
        state.SkipWithError("k5 or python did not end with status 0");
        return;
    }
    for (auto _ : state)
        paired_rounds(state, 5, ours, anchor, 0);
}
BENCHMARK(BM_K5CountingLoopAgainstPython)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
