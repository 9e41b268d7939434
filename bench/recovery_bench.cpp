// The recovery copy of a sound typed file (unit size 1024, ~100-byte records keyed by an 8-character text;
// 100,000 records, OSTREL_BENCH_RECORDS sets the count) into a new file: every leaf of index 0 walked,
// every chain tested and every record inserted. The anchor, in the same run: SQLite's `VACUUM INTO` of the
// same rows into a new database. Five rounds of both in turn; the counters are their medians and the
// system calls per record. The goal: within 3 times the anchor, at most 1 system call a record.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_sqlite_rows.h"
#include "bench/bench_typed_records.h"
#include "bench/helpers/paired_rounds.h"
#include "files/recovery/recovery_copy.h"

namespace {

const BenchFolder& folder() {
    static const BenchFolder made("ostrel-recovery-bench");
    return made;
}

void BM_RecoveryCopyAgainstVacuumInto(benchmark::State& state) {
    const std::string source = bench_make_typed_file(folder().dir);
    const std::string rows = bench_make_sqlite_rows(folder().dir);
    if (rows.empty()) {
        state.SkipWithError("the SQLite rows cannot be made");
        return;
    }
    // What was just written goes to the disk first, so that neither side races the system's writing of it
    // back.
    sync();
    const std::string destination = (folder().dir / "copy.vdf").string();
    const std::string copy = (folder().dir / "copy.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(rows.c_str(), &db);
    const std::string vacuum = "VACUUM INTO '" + copy + "'";
    const int records = bench_record_count();
    PairedSide ours{"copy", [&] { std::filesystem::remove(destination); },
                    [&] {
                        const RecoveryCopyResult result =
                            recovery_copy(source, destination, 0, false, nullptr);
                        return result.copied && result.counts.good == DWORD(records);
                    }};
    PairedSide anchor{
        "vacuum into", [&] { std::filesystem::remove(copy); },
        [&] { return sqlite3_exec(db, vacuum.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }};
    for (auto _ : state)
        paired_rounds(state, 5, ours, anchor, double(records));
    sqlite3_close(db);
}
BENCHMARK(BM_RecoveryCopyAgainstVacuumInto)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
