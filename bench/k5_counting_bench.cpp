// The counting loop through the real k5: the whole process, started in run mode ("OSTRUN = COUNT" in the
// settings file of its working folder) on the headless display without a script, runs the verb COUNT of its
// vocab (s = s + i and i = i + 1 until i reaches 10,000,000, the loop of bench/README.md) and ends. The
// anchor, in turn with it: the system's own Python (/usr/bin/python3) running the same loop in a function
// (locals). Five rounds of both in turn, medians of wall and processor time; the ratio is of processor time.
// The goal: at most 0.85 times the anchor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_program_files.h"
#include "bench/helpers/paired_rounds.h"
#include "core/vocab/vocab.h"
#include "platform/base/process.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string build_dir() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    path = path.substr(0, path.find_last_of('/'));
    return path.substr(0, path.find_last_of('/'));
}

// The loop as a vocab text, as bench_interp_bench imports it.
std::string counting_loop_text() {
    const char sep = '\xFF';
    auto line = [&](std::initializer_list<const char*> words) {
        std::string text;
        for (const char* w : words)
            text += (text.empty() ? "" : std::string(1, sep)) + w;
        return text + "\r\n";
    };
    return "verb=COUNT\r\nnumber of objects=0\r\n" + line({"COPY", "0", "S"}) + line({"COPY", "0", "I"}) +
           line({"LABEL", "TOP"}) + line({"ADD", "S", "I"}) + line({"COPY", "SUM", "S"}) +
           line({"ADD", "I", "1"}) + line({"COPY", "SUM", "I"}) + line({"IF", "I", "\"<", "10000000"}) +
           "DO\r\n" + line({"GO TO", "TOP"}) + "ELSE\r\nENDIF\r\n\r\n";
}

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
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
            std::filesystem::copy_file(std::string(OSTREL_DATA_DIR) + "/" + name,
                                       build_dir() + "/shell/" + name, overwrite);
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

bool run_to_its_end(const std::string& program, const std::string& argument = std::string()) {
    const char* argv[] = {program.c_str(), argument.empty() ? nullptr : argument.c_str(), nullptr};
    const pid_t pid = process_start(argv);
    return pid > 0 && process_wait(pid) == 0;
}

void BM_K5CountingLoopAgainstPython(benchmark::State& state) {
    static CountingFolder folder;
    if (!folder.ready || access(kPython, X_OK) != 0) {
        state.SkipWithError("the vocab cannot be made, or there is no /usr/bin/python3");
        return;
    }
    const std::string k5 = build_dir() + "/shell/k5";
    const PairedSide ours{"k5", nullptr, [&] { return run_to_its_end(k5); }};
    const PairedSide anchor{"python", nullptr, [&] { return run_to_its_end(kPython, "count.py"); }};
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
