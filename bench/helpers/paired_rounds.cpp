/*
 * Alternates rounds of two workloads and reduces each side's samples to medians, so that a single
 * disturbed round weighs little. A round is bracketed by cumulative readings of system calls,
 * processor time and wall clock, and the differences go into that side's Rounds. Counters and out
 * parameters are written only after all rounds have succeeded; the first failure skips the
 * benchmark and leaves them alone.
 */
#include "bench/helpers/paired_rounds.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/helpers/syscall_count.h"

namespace {

// User and system time of this process and of the children it has waited for.
double process_seconds() {
    double total = 0;
    // A child still running when a round ends is missing from that round's figure, so `run` has to
    // wait for what it starts.
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        for (const timeval& t : {u.ru_utime, u.ru_stime})
            total += double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    }
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: 1, 3, 5, 9 gives 4. No samples give 0.
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Rounds {
    std::vector<double> wall, cpu, calls;
    PairedFigures Medians() const { return {median(wall), median(cpu), median(calls)}; }
};

bool one_round(const PairedSide& side, Rounds* rounds) {
    if (side.prepare) side.prepare();
    // The clock is read last here and first after the run, which keeps the other readings out of
    // the wall time.
    const uint64_t calls = syscall_count_now().calls;
    const double cpu = process_seconds();
    const auto start = std::chrono::steady_clock::now();
    const bool ran = side.run();
    rounds->wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    rounds->cpu.push_back(process_seconds() - cpu);
    rounds->calls.push_back(double(syscall_count_now().calls - calls));
    return ran;
}

} // namespace

bool paired_rounds(benchmark::State& state, int rounds, const PairedSide& ours, const PairedSide& anchor,
                   double items, PairedFigures* oursOut, PairedFigures* anchorOut) {
    Rounds a, b;
    for (int round = 0; round < rounds; ++round) {
        if (!one_round(ours, &a)) {
            state.SkipWithError((ours.name + " went wrong").c_str());
            return false;
        }
        if (!one_round(anchor, &b)) {
            state.SkipWithError((anchor.name + " went wrong").c_str());
            return false;
        }
    }
    const PairedFigures first = a.Medians(), second = b.Medians();
    for (const auto& [side, figures] : {std::pair{&ours, first}, std::pair{&anchor, second}}) {
        state.counters[side->name + " s"] = figures.wall;
        state.counters[side->name + " cpu s"] = figures.cpu;
        if (items > 0) state.counters[side->name + " sc"] = figures.calls / items;
    }
    // Above 1, ours used more processor time: 1.5 s against 0.5 s gives 3. An anchor median of 0
    // gives 0, not a division by zero.
    state.counters["ratio"] = second.cpu > 0 ? first.cpu / second.cpu : 0;
    if (oursOut) *oursOut = first;
    if (anchorOut) *anchorOut = second;
    return true;
}
