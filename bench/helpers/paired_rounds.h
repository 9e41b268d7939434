// Two sides of one comparison timed in turn on a shared machine: ours, then the anchor, then ours
// again, and so on, so that both see the machine in the same minutes; each figure is the median of
// its side's rounds.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// One side: `prepare` runs before each of its rounds, outside the timing (it may be empty); `run`
// is the round itself, false when it went wrong.
struct PairedSide {
    std::string name;
    std::function<void()> prepare;
    std::function<bool()> run;
};

// The medians of one side's rounds: wall seconds, processor seconds (user and system, of the whole
// process and of the child processes a round started and waited for) and system calls (of this
// process).
struct PairedFigures {
    double wall = 0;
    double cpu = 0;
    double calls = 0;
};

// Runs `rounds` rounds of each side in turn. False (with the benchmark skipped) when a round went
// wrong. The figures are given to the benchmark's counters as "<name> s", "<name> cpu s" and
// "<name> sc" (system calls per item, of `items` a round), and their ratio (ours over the anchor,
// processor time) as "ratio".
bool paired_rounds(benchmark::State& state, int rounds, const PairedSide& ours, const PairedSide& anchor,
                   double items, PairedFigures* oursOut = nullptr, PairedFigures* anchorOut = nullptr);
