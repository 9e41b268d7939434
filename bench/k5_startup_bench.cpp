// Start-up of the real k5: the whole process from its start to its first idle moment and out again, headless,
// through the script runner with an immediate quit, in a working folder with the message, standards and vocab
// files that ./run gives it. The anchors beside it, measured in the same run: a process that does nothing
// (/bin/true), the least program linked with SDL2 that shows a window (the goal: k5 within twice its time),
// and the platform gallery, a program of the same layer without the start-up, quitting the same way.
// BM_K5AgainstSdlWindow starts k5 and that SDL2 program in turn, fifteen rounds, and gives both medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "bench/bench_processes.h"
#include "bench/helpers/paired_rounds.h"
#include "platform/base/process.h"

namespace {

// What ./run prepares: the message and standards files beside the program, and a working folder with the
// vocab; here also a registry of its own and the script that quits at once.
struct WorkingFolder {
    std::filesystem::path dir;
    WorkingFolder() {
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        bench_place_message_files();
        dir = std::filesystem::temp_directory_path() / ("k5-startup-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::string(OSTREL_DATA_DIR) + "/OLVOCAB.VDF", dir / "OLVOCAB.VDF",
                                   overwrite);
        std::ofstream(dir / "quit.txt") << "quit 0\n";
        setenv("OSTREL_SCRIPT", (dir / "quit.txt").c_str(), 1);
        setenv("OSTREL_DISPLAY", "headless", 1);
        setenv("OSTREL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

WorkingFolder& folder() {
    static WorkingFolder f;
    return f;
}

// Starts the program and waits for its end; the wall time of the whole process is the iteration's time.
void run_process(benchmark::State& state, const std::string& program) {
    folder();
    const char* argv[] = {program.c_str(), nullptr};
    // One run first, so that the program's files are in the cache.
    static std::set<std::string> warm;
    if (warm.insert(program).second) process_wait(process_start(argv));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = process_start(argv);
        int status = pid < 0 ? -1 : process_wait(pid);
        auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError((program + " did not end with status 0").c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void BM_K5StartAndQuit(benchmark::State& state) {
    run_process(state, bench_build_dir() + "/shell/k5");
}

void BM_GalleryStartAndQuit(benchmark::State& state) {
    run_process(state, bench_build_dir() + "/devtools/platform-gallery");
}

void BM_SdlMinimalStartAndQuit(benchmark::State& state) {
    run_process(state, bench_build_dir() + "/bench/sdl_minimal");
}

void BM_EmptyProcess(benchmark::State& state) {
    run_process(state, "/bin/true");
}

void BM_K5AgainstSdlWindow(benchmark::State& state) {
    folder();
    const std::string k5 = bench_build_dir() + "/shell/k5", sdl = bench_build_dir() + "/bench/sdl_minimal";
    const PairedSide ours{"k5", nullptr, [&] { return bench_run_to_its_end(k5); }};
    const PairedSide anchor{"sdl window", nullptr, [&] { return bench_run_to_its_end(sdl); }};
    if (!ours.run() || !anchor.run()) {
        state.SkipWithError("k5 or the SDL2 program did not end with status 0");
        return;
    }
    for (auto _ : state)
        paired_rounds(state, 15, ours, anchor, 0);
}
BENCHMARK(BM_K5AgainstSdlWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Each run is one whole process; fifteen of them give the median.
#define PROCESS_BENCHMARK(fn)                                                                                \
    BENCHMARK(fn)                                                                                            \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(1)                                                                                      \
        ->Repetitions(15)                                                                                    \
        ->ReportAggregatesOnly(true)
PROCESS_BENCHMARK(BM_K5StartAndQuit);
PROCESS_BENCHMARK(BM_GalleryStartAndQuit);
PROCESS_BENCHMARK(BM_SdlMinimalStartAndQuit);
PROCESS_BENCHMARK(BM_EmptyProcess);
