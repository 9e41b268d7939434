// The recovery copy through the real k5: a script opens the Copy File dialog, names a sound typed file
// (unit size 1024, ~100-byte records keyed by an 8-character text; 100,000 records, OSTREL_BENCH_RECORDS sets
// the count) as the source and a new file as the destination, and presses Copy. The time is from the press
// to the program's next idle moment, between two marks the script writes into pipes the benchmark waits on.
// The source's records were inserted in a shuffled order of their keys (`random:1`) or in key order.
//
// The anchors, in the same run and in turn with it (ours, VACUUM INTO, dd, ours, ...): SQLite's `VACUUM INTO`
// of the same rows into a new database, and `dd` writing as many bytes as the copy made into a file in the
// same folder, once as it comes and once with its data on the disk before it ends (`conv=fsync`, as the copy
// puts its file in place). Five rounds each; the counters are medians of wall time. Every side starts with
// the disk quiet: the file of its last round is removed and the disk has taken the removal before its clock
// starts, so that no side pays for the freeing of another's blocks (the folder may be on a file system that
// hands freed blocks back to the disk). The system calls a record of the copy are counted in runs of their
// own under `strace -f -c`: the whole program with the press less the same program without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_processes.h"
#include "bench/bench_program_files.h"
#include "bench/bench_sqlite_rows.h"
#include "bench/bench_typed_records.h"
#include "files/recovery/recovery_copy_dlg.h"
#include "platform/base/process.h"
#include "shell/app/ide_commands.h"

namespace {

constexpr int kRounds = 5;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The working folder of the program: its vocab, settings, the two sources and the SQLite rows.
struct RecoveryFolder {
    std::filesystem::path dir;
    std::string sources[2]; // key order, random order
    std::string rows;
    bool ready = false;
    RecoveryFolder() {
        bench_place_message_files();
        dir = std::filesystem::temp_directory_path() / ("k5-recovery-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        BenchProgramFiles files;
        if (!files.Ready() || !open_fresh_vocab(files, "vocab.vdf")) return;
        close_vocab();
        std::filesystem::copy_file(files.Path("vocab.vdf"), dir / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(dir / "ostrel.des") << "";
        for (int random = 0; random < 2; ++random) {
            const std::filesystem::path made = dir / ("made" + std::to_string(random));
            std::filesystem::create_directories(made);
            const std::string file = bench_make_typed_file(made, random == 1);
            sources[random] = (dir / (random ? "random.vdf" : "inorder.vdf")).string();
            std::filesystem::rename(file, sources[random]);
            std::filesystem::remove_all(made);
        }
        rows = bench_make_sqlite_rows(dir);
        // What was just written goes to the disk first, so that no side races the system's writing of it
        // back.
        sync();
        ready = !rows.empty();
    }
    ~RecoveryFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

RecoveryFolder& folder() {
    static RecoveryFolder f;
    return f;
}

std::string id(int control) {
    return "id=" + std::to_string(control);
}

// The script of one copy: the dialog up with both names given, a mark, the press (or none), a mark, the end.
std::string copy_script(const std::string& source, bool press, const std::string& before,
                        const std::string& after) {
    const std::string records = std::to_string(bench_record_count());
    std::string s = "advance 4000\nmenu id=" + std::to_string(ID_RECOVERY_COPY) + "\n" + "click " +
                    id(IDC_RECOVERY_SOURCE) + "\ntype \"" + source + "\"\nkey Tab\n" + "expect-text " +
                    id(IDC_RECOVERY_TO_COPY) + " \"Number of records to copy " + records + "\"\n" + "click " +
                    id(IDC_RECOVERY_DESTINATION) + "\ntype \"copy.vdf\"\nkey Tab\n" + "dump " + before + "\n";
    if (press)
        s += "click id=1\nexpect-text " + id(IDC_RECOVERY_COPIED) + " \"Number of records copied " + records +
             "\"\n";
    return s + "dump " + after + "\nquit 0\n";
}

// Waits until something is written into the pipe (the program's mark): false when none comes in time.
bool wait_for_mark(int pipe) {
    pollfd p{pipe, POLLIN, 0};
    if (poll(&p, 1, 600000) <= 0) return false;
    char bytes[4096];
    while (read(pipe, bytes, sizeof bytes) > 0) {
    }
    return true;
}

// One copy through k5: the seconds from the press to the next idle moment, or a negative number.
double timed_copy(const RecoveryFolder& work, const std::string& source) {
    const std::filesystem::path before = work.dir / "before", after = work.dir / "after";
    for (const auto& mark : {before, after}) {
        std::filesystem::remove(mark);
        if (mkfifo(mark.c_str(), 0600) != 0) return -1;
    }
    std::ofstream(work.dir / "script.txt") << copy_script(source, true, before.string(), after.string());
    const int first = open(before.c_str(), O_RDONLY | O_NONBLOCK),
              second = open(after.c_str(), O_RDONLY | O_NONBLOCK);
    const std::string program = bench_build_dir() + "/shell/k5";
    const char* argv[] = {program.c_str(), nullptr};
    const pid_t pid = process_start(argv);
    double seconds = -1;
    if (pid > 0 && wait_for_mark(first)) {
        const auto start = std::chrono::steady_clock::now();
        if (wait_for_mark(second)) seconds = seconds_since(start);
    }
    close(first);
    close(second);
    if (pid > 0 && process_wait(pid) != 0) seconds = -1;
    return seconds;
}

// The counts of the disk that holds `folder` (the kernel's block statistics: writes, discards and the
// requests in flight among them), empty where the folder is on no disk (a file system in memory).
std::vector<unsigned long long> disk_counts(const std::filesystem::path& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return {};
    std::ifstream in("/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" +
                     std::to_string(minor(st.st_dev)) + "/stat");
    std::vector<unsigned long long> fields;
    for (unsigned long long field; in >> field;)
        fields.push_back(field);
    if (fields.size() < 12) return {};
    // Write requests, requests in flight, discard requests.
    return {fields[4], fields[8], fields[11]};
}

// Removes a file left by an earlier round and waits until the disk has taken the removal: the removal
// committed, and the disk idle for a tenth of a second, no write or discard begun and none in flight (a
// file system mounted with `discard` hands the freed blocks back to the disk, which may still be at them
// when `sync` returns). Gives up after 30 seconds of a disk that others keep busy.
void remove_quietly(const std::string& path) {
    std::filesystem::remove(path);
    sync();
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<unsigned long long> before = disk_counts(folder);
    for (int tenth = 0; tenth < 300 && !before.empty(); ++tenth) {
        usleep(100000);
        const std::vector<unsigned long long> now = disk_counts(folder);
        if (now == before && now[1] == 0) return;
        before = now;
    }
}

// The system calls of a whole k5 run of the script, by `strace -f -c`.
double counted_calls(const RecoveryFolder& work, const std::string& source, bool press) {
    const std::filesystem::path before = work.dir / "before.txt", after = work.dir / "after.txt";
    std::ofstream(work.dir / "script.txt") << copy_script(source, press, before.string(), after.string());
    remove_quietly((work.dir / "copy.vdf").string());
    const std::string counts = (work.dir / "strace.txt").string();
    const std::string program = bench_build_dir() + "/shell/k5";
    const std::string command = "strace -f -c -o " + counts + " " + program + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(counts);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find("total") != std::string::npos) last = line;
    std::istringstream words(last);
    std::string percent, time, perCall, calls;
    words >> percent >> time >> perCall >> calls;
    return calls.empty() ? -1 : std::stod(calls);
}

bool run_quiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void BM_K5RecoveryCopy(benchmark::State& state) {
    RecoveryFolder& work = folder();
    if (!work.ready) return state.SkipWithError("the files could not be made");
    const std::string source = work.sources[state.range(0)];
    setenv("OSTREL_SCRIPT", (work.dir / "script.txt").c_str(), 1);
    setenv("OSTREL_DISPLAY", "headless", 1);
    setenv("OSTREL_REGISTRY_DIR", (work.dir / "registry").c_str(), 1);
    std::filesystem::current_path(work.dir);
    const std::string destination = (work.dir / "copy.vdf").string(), copy = (work.dir / "copy.db").string();
    const std::string ddFile = (work.dir / "dd.out").string();
    sqlite3* db = nullptr;
    sqlite3_open(work.rows.c_str(), &db);
    const std::string vacuum = "VACUUM INTO '" + copy + "'";
    for (auto _ : state) {
        std::vector<double> ours, vacuumInto, dd, ddSynced;
        uintmax_t bytes = 0;
        for (int round = 0; round < kRounds; ++round) {
            remove_quietly(destination);
            const double s = timed_copy(work, source);
            if (s < 0) return state.SkipWithError("the copy through k5 did not end as it should");
            ours.push_back(s);
            bytes = std::filesystem::file_size(destination);

            remove_quietly(copy);
            auto start = std::chrono::steady_clock::now();
            if (sqlite3_exec(db, vacuum.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return state.SkipWithError("VACUUM INTO failed");
            vacuumInto.push_back(seconds_since(start));

            const std::string count = std::to_string((bytes + 1048575) / 1048576);
            for (bool synced : {false, true}) {
                remove_quietly(ddFile);
                start = std::chrono::steady_clock::now();
                if (!run_quiet("dd if=/dev/zero of=" + ddFile + " bs=1M count=" + count +
                               (synced ? " conv=fsync" : "")))
                    return state.SkipWithError("dd failed");
                (synced ? ddSynced : dd).push_back(seconds_since(start));
            }
        }
        const double records = double(bench_record_count());
        const double withPress = counted_calls(work, source, true),
                     without = counted_calls(work, source, false);
        state.SetIterationTime(median(ours));
        state.counters["copy s"] = median(ours);
        state.counters["vacuum into s"] = median(vacuumInto);
        state.counters["dd s"] = median(dd);
        state.counters["dd fsync s"] = median(ddSynced);
        state.counters["ratio"] = median(ours) / median(vacuumInto);
        state.counters["dd ratio"] = median(ours) / median(dd);
        state.counters["dd fsync ratio"] = median(ours) / median(ddSynced);
        state.counters["copy MB"] = double(bytes) / 1e6;
        state.counters["copy sc"] = withPress >= 0 && without >= 0 ? (withPress - without) / records : -1;
    }
    for (const std::string& made : {destination, copy, ddFile})
        remove_quietly(made);
    sqlite3_close(db);
}

} // namespace

// Argument: 0 a source filled in key order, 1 one filled in a shuffled order of its keys.
BENCHMARK(BM_K5RecoveryCopy)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("random")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
