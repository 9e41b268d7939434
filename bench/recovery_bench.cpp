// The recovery copy of a sound typed file of 100,000 records (unit size 1024, ~100-byte records keyed by an
// 8-character text) into a new file: every leaf of index 0 walked, every chain tested and every record
// inserted. The bound is 15 s. OSTREL_BENCH_RECORDS sets the record count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_typed_records.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"
#include "files/recovery/recovery_copy.h"

namespace {

struct BenchFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "ostrel-recovery-bench";
    BenchFolder() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir); }
};

const BenchFolder& folder() {
    static const BenchFolder made;
    return made;
}

// The source, made once through the engine.
const std::string& source_file() {
    static const std::string path = [] {
        const std::filesystem::path& dir = folder().dir;
        const std::string description = (dir / "typed.des").string();
        FILE* out = std::fopen(description.c_str(), "wb");
        std::fputs("page=1024\nkey=1\nposition=0\nlength=8\nsegment=n\n", out);
        std::fclose(out);
        std::vector<BYTE> header(8192, 0);
        vdf_read_description(description.c_str(), header.data(), DWORD(header.size()));
        const std::string file = (dir / "typed.vdf").string();
        CVdfEngine engine;
        engine.Create(file.c_str(), header.data(), 0);
        VdfHandle handle{};
        ValueCell* name = value_new();
        value_set_text(name, file.data(), DWORD(file.size()));
        engine.Execute(&handle, name, VDF_OP_OPEN, 0, nullptr, nullptr, 0);
        for (int i = 0, n = bench_record_count(); i < n; ++i) {
            std::vector<BYTE> record = bench_typed_record(i);
            DWORD length = DWORD(record.size());
            engine.Execute(&handle, nullptr, VDF_OP_INSERT, 0, record.data(), &length, 0);
        }
        engine.Execute(&handle, name, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        value_delete(name);
        return file;
    }();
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
