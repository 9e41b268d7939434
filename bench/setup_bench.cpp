// The setup program installing a full set of media: the whole ostsetup process, headless under a script that
// clicks Install and leaves once the status says the installation is complete, from a CD tree of 30 MB and
// from the disk folders of the same files packed. The anchor beside it, measured in the same run: copying the
// same CD tree with cp -r (the goal: the CD under 2 s, the disks under 3 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/process.h"

namespace fs = std::filesystem;

namespace {

std::string build_dir() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    path = path.substr(0, path.find_last_of('/'));
    return path.substr(0, path.find_last_of('/'));
}

int run(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t pid = process_start(argv.data());
    return pid < 0 ? -1 : process_wait(pid);
}

// Media of 30 MB: a program of that size (text that packs about as well as a program does), the build's data
// files and mkmedia's stand-ins; a registry and a script of their own.
struct Media {
    fs::path dir;
    Media() {
        dir = fs::temp_directory_path() / ("setup-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        {
            std::ofstream program(dir / "program", std::ios::binary);
            unsigned seed = 12345;
            std::string chunk;
            for (size_t size = 0; size < 30u * 1024 * 1024; size += chunk.size()) {
                seed = seed * 1103515245u + 12345u;
                chunk = "entry " + std::to_string(seed % 100000) + " of the table " +
                        std::to_string((seed >> 8) % 977) + "\n";
                program << chunk;
            }
        }
        run({build_dir() + "/devtools/mkmedia", "--program", (dir / "program").string(), "--data",
             std::string(OSTREL_DATA_DIR), (dir / "media").string()});
        std::ofstream(dir / "install.txt") << "click id=1016\n"
                                              "click text=\"Install\"\n"
                                              "timeout 60000\n"
                                              "expect-text id=1005 \"Installation complete\"\n"
                                              "quit 0\n";
        std::ofstream(dir / "install-cd.txt") << "click text=\"Install\"\n"
                                                 "timeout 60000\n"
                                                 "expect-text id=1005 \"Installation complete\"\n"
                                                 "quit 0\n";
        setenv("OSTREL_DISPLAY", "headless", 1);
        setenv("OSTREL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "dest").c_str(), 1);
    }
    ~Media() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Media& media() {
    static Media m;
    return m;
}

// One install per iteration into an empty destination; the wall time of the process is the iteration's time.
void install(benchmark::State& state, const char* start, const char* script) {
    Media& m = media();
    setenv("OSTREL_SCRIPT", (m.dir / script).c_str(), 1);
    fs::current_path(m.dir / start);
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(m.dir / "dest", ec);
        fs::create_directories(m.dir / "dest");
        auto begin = std::chrono::steady_clock::now();
        const int status = run({build_dir() + "/setup/ostsetup"});
        auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("ostsetup did not install the media");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_SetupFromCd(benchmark::State& state) {
    install(state, "media/cd", "install-cd.txt");
}
BENCHMARK(BM_SetupFromCd)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SetupFromDiskFolders(benchmark::State& state) {
    install(state, "media/disks/DISK01", "install.txt");
}
BENCHMARK(BM_SetupFromDiskFolders)->UseManualTime()->Unit(benchmark::kMillisecond);

// The anchor: the CD tree copied with cp -r.
void BM_CopyCdTreeAnchor(benchmark::State& state) {
    Media& m = media();
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(m.dir / "copy", ec);
        auto begin = std::chrono::steady_clock::now();
        const int status = run({"/bin/cp", "-r", (m.dir / "media/cd").string(), (m.dir / "copy").string()});
        auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_CopyCdTreeAnchor)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
