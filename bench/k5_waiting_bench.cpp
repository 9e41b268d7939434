// The processor time of the real k5 while it waits for its user: a script brings it into the state (a run
// waiting for a key, a message box of a run, a dialog, a running form, the item editor waiting for a key, the
// idle development environment), then the program waits with the real clock for ten seconds and the
// benchmark reads the processor time it used meanwhile from /proc. The goal is under 1% of one processor.
// On the sdl display (an Xvfb server of the benchmark's own) the program blocks on the display's events and
// its timers; on the headless display it sleeps to its next timer, and where it has none it ends, as nothing
// can come there. The anchor, measured in the same run: the platform gallery, a program of the same layer
// without the start-up, waiting the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_processes.h"
#include "bench/bench_program_files.h"
#include "platform/base/process.h"
#include "tests/support/xvfb.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr int kWaitSeconds = 10;

std::string line(std::initializer_list<std::string> words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : "\xFF") + w;
    return text + "\r\n";
}

std::string verb(const std::string& name, const std::string& body) {
    return "verb=" + name + "\r\nnumber of objects=0\r\n" + body + "\r\n";
}

// The vocab of the states: a verb waiting for a key, one showing a box, and a form.
std::string vocab_text() {
    return verb("ASKING", line({"DISPLAY", "\"Press a key"}) + line({"WAIT FOR KEY", "K"})) +
           verb("BOXING", line({"MESSAGE BOX", "\"Waiting", "\"A box of a run", "0", "R"})) +
           "form=ENTRY\r\nnumber of objects=0\r\nWidth=200\r\nHeight=80\r\nText=Entry\r\n\r\n"
           "element=Edit field\r\nelement name=AMOUNT\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
           "Vertical position=10\r\nWidth=80\r\nHeight=12\r\nTab stop=1\r\n\r\n";
}

// A working folder with the program's files and the vocab; the pipe the script tells through.
struct WorkingFolder {
    std::filesystem::path dir;
    bool ready = false;
    WorkingFolder() {
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        bench_place_message_files();
        dir = std::filesystem::temp_directory_path() / ("k5-waiting-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        BenchProgramFiles files;
        if (!files.Ready() || !open_fresh_vocab(files, "vocab.vdf")) return;
        const bool failed = CVocabText().Import(vocab_text());
        close_vocab();
        if (failed) return;
        std::filesystem::copy_file(files.Path("vocab.vdf"), dir / "OLVOCAB.VDF", overwrite);
        ready = true;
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

XServer& x_server() {
    static XServer x;
    return x;
}

// The processor time of a process so far (user and system), in seconds; -1 when it is gone.
double processor_seconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One state: the settings file, the script that brings the program into it, the program.
struct WaitState {
    const char* settings;
    std::string script;
    const char* program = "shell/k5";
};

std::vector<WaitState> states() {
    const std::string ide = "advance 4000\n";
    const std::string start = ide + "menu id=32775\nexpect-window id=636\n";
    return {
        {"OSTRUN = ASKING\r\n", "wait-input\n"},
        {"Last Run Type = Verb\r\nLast Verb Run = ASKING\r\n",
         ide + "menu id=32769\nexpect-window text=\"Run\"\nkey Enter\nwait-input\n"},
        {"OSTRUN = BOXING\r\n", "expect-window class=#32770 text=\"Waiting\"\n"},
        {"", ide + "menu id=32769\nexpect-window text=\"Run\"\n"},
        {"OSTRUN = ENTRY\r\n", "expect-window text=\"Entry\"\n"},
        {"", start + "type \"EDIT\"\nkey Enter\ntype \"ASKING\"\nkey Enter\nwait-input\n"},
        {"", ide + "expect-text id=59393 \"For Help, press F1\"\n"},
        {"", "expect-window text=\"Standard controls\"\n", "devtools/platform-gallery"},
    };
}

// Brings the program into the state on the display and measures its processor time over the wait.
void BM_Waiting(benchmark::State& state) {
    WorkingFolder& work = folder();
    const WaitState wait = states()[static_cast<size_t>(state.range(0))];
    const bool sdl = state.range(1) == 1;
    if (!work.ready) return state.SkipWithError("the vocab could not be made");
    if (sdl && x_server().Name().empty()) return state.SkipWithError("Xvfb did not start");
    std::ofstream(work.dir / "ostrel.des") << wait.settings;
    const std::filesystem::path reached = work.dir / "reached";
    std::filesystem::remove(reached);
    if (mkfifo(reached.c_str(), 0600) != 0) return state.SkipWithError("no pipe");
    std::ofstream(work.dir / "script.txt") << wait.script << "dump " << reached.string() << "\n";
    setenv("OSTREL_SCRIPT", (work.dir / "script.txt").c_str(), 1);
    setenv("OSTREL_DISPLAY", sdl ? "sdl" : "headless", 1);
    setenv("OSTREL_REGISTRY_DIR", (work.dir / "registry").c_str(), 1);
    if (sdl) setenv("DISPLAY", x_server().Name().c_str(), 1);
    std::filesystem::current_path(work.dir);
    const std::string program = bench_build_dir() + "/" + wait.program;
    for (auto _ : state) {
        const int pipe = open(reached.c_str(), O_RDONLY | O_NONBLOCK);
        const char* argv[] = {program.c_str(), nullptr};
        const pid_t pid = process_start(argv);
        pollfd p{pipe, POLLIN, 0};
        const bool inState = pid > 0 && poll(&p, 1, 60000) > 0;
        close(pipe);
        if (!inState) {
            state.SkipWithError("the program did not reach the state");
        } else {
            const double before = processor_seconds(pid);
            const auto start = std::chrono::steady_clock::now();
            bool ended = false;
            while (!ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(kWaitSeconds)) {
                poll(nullptr, 0, 100);
                // Looked at without reaping it: an ended program's processor time is still there to read.
                siginfo_t info{};
                ended = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                        info.si_pid == pid;
            }
            const double after = processor_seconds(pid);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            state.counters["cpu s"] = after - before;
            state.counters["cpu %"] = 100.0 * (after - before) / seconds;
            // On the headless display a program that can get nothing more ends at once: no wait to measure.
            state.counters["ended"] = ended ? 1 : 0;
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            process_wait(pid);
        }
    }
    unsetenv("DISPLAY");
}

} // namespace

// Rows: 0 a run of OSTRUN waiting for a key, 1 a run of the Run dialog waiting for a key, 2 a message box of
// a run, 3 a dialog, 4 a running form, 5 the item editor waiting for a key, 6 the idle development
// environment, 7 the platform gallery (the anchor). Second argument: 0 headless, 1 sdl.
BENCHMARK(BM_Waiting)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1, 0}})
    ->ArgNames({"state", "sdl"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
