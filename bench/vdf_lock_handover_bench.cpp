// How soon a station waiting for another's header lock has it once that one lets go. A holder process
// takes the header lock of a record file, keeps it for the hold (the waiter, another process, is waiting
// meanwhile), notes the time and lets go; the waiter notes the time it has the lock. Each iteration is
// one handover, timed from the release to the acquisition; the "median_us" counter gives their median.
//
// "asleep" is the engine's wait on the system clock: asleep in the system, woken by the release.
// "paced" is the same wait under a real-time clock put in place of the system clock, which makes the
// engine try again after pauses of 1 to 16 ms: the way every wait went before it could sleep for the
// lock. Holds of 2 and 20 ms.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_handle.h"
#include "core/records/vdf_engine.h"
#include "core/values/value_cell.h"
#include "platform/base/clock.h"

namespace {

// Real time, but not the system clock: the engine paces its waits on it.
class PacedRealClock : public Clock {
public:
    DWORD tick_count() override { return real_.tick_count(); }
    time_t now() override { return real_.now(); }
    void sleep_ms(DWORD ms) override { real_.sleep_ms(ms); }

private:
    SystemClock real_;
};

// One open of a record file through the engine.
struct Station {
    FileHandle handle;
    ValueCell name;
    CVdfEngine engine;

    explicit Station(const std::string& path) {
        std::memset(&handle, 0, sizeof handle);
        std::memset(&name, 0, sizeof name);
        value_init(&name);
        setText(path);
        if (engine.Execute(&handle, &name, VDF_OP_OPEN, 0, nullptr, nullptr, 0) != 0) std::abort();
    }
    ~Station() {
        engine.Execute(&handle, &name, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        value_free_buffer(&name);
    }
    void setText(const std::string& text) {
        name.type = VALUE_TEXT;
        name.length = DWORD(text.size());
        value_fit_buffer(&name);
        std::memcpy(name.buffer, text.data(), text.size());
    }
    int run(DWORD op) { return engine.Execute(&handle, &name, op, 0, nullptr, nullptr, 0); }

    static void Create(const std::string& path) {
        const std::string des = path + ".des";
        FILE* f = std::fopen(des.c_str(), "w");
        std::fprintf(f, "page=1024\nkey=1\nposition=0\nlength=8\nsegment=n\n");
        std::fclose(f);
        ValueCell cell;
        std::memset(&cell, 0, sizeof cell);
        value_init(&cell);
        auto set = [&](const std::string& text) {
            cell.type = VALUE_TEXT;
            cell.length = DWORD(text.size());
            value_fit_buffer(&cell);
            std::memcpy(cell.buffer, text.data(), text.size());
        };
        std::vector<BYTE> header(20 + 1024);
        DWORD size = DWORD(header.size());
        CVdfEngine engine;
        set(des);
        if (engine.Execute(nullptr, &cell, VDF_OP_DESCRIPTION, 0, header.data(), &size, 0) != 0) std::abort();
        set(path);
        if (engine.Execute(nullptr, &cell, VDF_OP_CREATE, 0, header.data(), nullptr, 0) != 0) std::abort();
        value_free_buffer(&cell);
    }
};

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The waiter: on each word from the holder it takes the header lock, notes the time and lets go.
[[noreturn]] void run_waiter(const std::string& path, bool paced, int in, int out) {
    PacedRealClock pacedClock;
    if (paced) set_clock(&pacedClock);
    {
        Station station(path);
        char go;
        while (read(in, &go, 1) == 1) {
            if (station.run(VDF_OP_LOCK_HEADER) != 0) _exit(1);
            const int64_t at = now_ns();
            station.run(VDF_OP_UNLOCK_HEADER);
            if (write(out, &at, sizeof at) != sizeof at) _exit(2);
        }
    }
    set_clock(nullptr);
    _exit(0);
}

void BM_HeaderLockHandover(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    const auto hold = std::chrono::milliseconds(state.range(1));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vdf-handover-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "h.vdf").string();
    Station::Create(path);
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(down[1]);
        close(up[0]);
        run_waiter(path, paced, down[0], up[1]);
    }
    close(down[0]);
    close(up[1]);
    std::vector<double> latencies;
    {
        Station holder(path);
        for (auto _ : state) {
            if (holder.run(VDF_OP_LOCK_HEADER) != 0) std::abort();
            const char go = 'G';
            if (write(down[1], &go, 1) != 1) std::abort();
            std::this_thread::sleep_for(hold);
            const int64_t released = now_ns();
            holder.run(VDF_OP_UNLOCK_HEADER);
            int64_t acquired = 0;
            if (read(up[0], &acquired, sizeof acquired) != sizeof acquired) std::abort();
            const double seconds = double(acquired - released) / 1e9;
            state.SetIterationTime(std::max(seconds, 0.0));
            latencies.push_back(seconds * 1e6);
        }
    }
    close(down[1]);
    waitpid(child, nullptr, 0);
    close(up[0]);
    std::filesystem::remove_all(dir);
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) state.counters["median_us"] = latencies[latencies.size() / 2];
    state.SetLabel(paced ? "paced" : "asleep");
}

BENCHMARK(BM_HeaderLockHandover)
    ->ArgsProduct({{0, 1}, {2, 20}})
    ->ArgNames({"paced", "hold_ms"})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
