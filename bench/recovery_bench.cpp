// The recovery copy of a sound typed file of 100,000 records (unit size 1024, ~100-byte records keyed by an
// 8-character text) into a new file: every leaf of index 0 walked, every chain tested and every record
// inserted. It should finish within 15 s. OSTREL_BENCH_RECORDS sets the record count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_typed_records.h"
#include "core/records/vdf_engine.h"
#include "core/values/value_cell.h"
#include "files/recovery/recovery_copy.h"

namespace {

const BenchFolder& folder() {
    static const BenchFolder made("ostrel-recovery-bench");
    return made;
}

// The source, made once through the engine.
const std::string& source_file() {
    static const std::string path = bench_make_typed_file(folder().dir);
    return path;
}

void BM_RecoveryCopyOfASoundFile(benchmark::State& state) {
    const std::string& source = source_file();
    const std::string destination = (folder().dir / "copy.vdf").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(destination);
        state.ResumeTiming();
        const RecoveryCopyResult result = recovery_copy(source, destination, 0, false, nullptr);
        if (!result.copied || result.counts.good != DWORD(bench_record_count())) {
            state.SkipWithError(
                ("copied " + std::to_string(result.counts.good) + " " + result.message).c_str());
            return;
        }
    }
    state.counters["records/s"] =
        benchmark::Counter(double(bench_record_count()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RecoveryCopyOfASoundFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
