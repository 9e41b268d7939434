// System calls and page faults counted in a benchmark, so that a figure of a run says what the
// operations cost in the system whatever the machine's speed and load.
//
// The calls are counted by stand-ins for the C library's file, lock and mapping calls, linked
// into the benchmark program (syscall_count.cpp): each counts and goes straight to the system.
// Calls the library makes inside its own functions (stdio's buffers, the allocator's mappings)
// are not seen; the engine's, the file layer's and the tools' own calls all are. Faults come
// from the process's usage counters: a first touch of a mapped page of a file costs like a call.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

struct SyscallCount {
    uint64_t calls = 0;  // system calls through the stand-ins
    uint64_t faults = 0; // minor and major page faults of the process
};

// What this process has counted so far.
SyscallCount syscall_count_now();

// The system calls of a whole shell command and its children, counted by `strace -f -c` in a run
// of its own (traced runs are slow: never time one). -1 when it cannot be counted.
double command_syscalls(const std::string& command);

// The calls and faults of the stretches between Start and Stop, given to a benchmark's counters as
// "<name> sc" and "<name> flt" per item.
class SyscallTally {
public:
    void Start() { at_ = syscall_count_now(); }
    void Stop() {
        const SyscallCount now = syscall_count_now();
        total_.calls += now.calls - at_.calls;
        total_.faults += now.faults - at_.faults;
    }
    void Report(benchmark::State& state, const std::string& name, double items) const {
        if (items <= 0) return;
        state.counters[name + " sc"] = double(total_.calls) / items;
        state.counters[name + " flt"] = double(total_.faults) / items;
    }

private:
    SyscallCount at_, total_;
};
