// The record-file validator on a typed file of 100,000 records (unit size 1024, ~100-byte records keyed by
// an 8-character text), beside reading all its records in key order through the file layer (get first, then
// get greater by the key found, with the shared record buffer): the anchor the validation is measured
// against. Both runs read a file the page cache already holds. OSTREL_BENCH_RECORDS sets the record count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_typed_records.h"
#include "core/config/runtime_config.h"
#include "core/files/file_handle.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_engine.h"
#include "core/values/value_cell.h"
#include "files/validation/file_validator.h"

namespace {

void set_text(ValueCell* cell, const std::string& text) {
    value_set_text(cell, text.data(), DWORD(text.size()));
}

// The file, made once for all runs.
const std::string& bench_file() {
    static const BenchFolder folder("ostrel-validate-bench");
    static const std::string path = bench_make_typed_file(folder.dir);
    return path;
}

void BM_ValidateTypedFile(benchmark::State& state) {
    const std::string& file = bench_file();
    for (auto _ : state) {
        CFileValidator validator;
        if (validator.Open(file) != 0) {
            state.SkipWithError("the file does not open");
            return;
        }
        const int lines = validator.Validate();
        if (lines != 4 || !validator.IsValid()) {
            state.SkipWithError(("the file is not sound: " + validator.GetResultLine(lines - 1)).c_str());
            return;
        }
        validator.Close();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(bench_record_count()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ValidateTypedFile)->Unit(benchmark::kMillisecond);

void BM_ReadAllInKeyOrder(benchmark::State& state) {
    const std::string& file = bench_file();
    std::vector<BYTE> buffer(size_t(g_runtime_config.record_size));
    BYTE* savedBuffer = g_runtime_config.record_buffer;
    g_runtime_config.record_buffer = buffer.data();
    FileLayerState& s = file_layer_state();
    for (auto _ : state) {
        FileHandle handle{};
        value_init(&handle.keyCell);
        set_text(&handle.keyCell, file);
        s.keyNumber = 0;
        if (file_execute(&handle, VDF_OP_OPEN, 0) != 0) {
            state.SkipWithError("the file does not open");
            break;
        }
        set_text(&handle.keyCell, "");
        int read = 0;
        s.recordLength = DWORD(buffer.size());
        for (int status = file_execute(&handle, VDF_OP_GET_FIRST, 0); status == 0;
             status = file_execute(&handle, VDF_OP_GET_GREATER, 0)) {
            ++read;
            s.recordLength = DWORD(buffer.size());
        }
        file_execute(&handle, VDF_OP_CLOSE, 0);
        value_free_buffer(&handle.keyCell);
        if (read != bench_record_count()) {
            state.SkipWithError(("read " + std::to_string(read) + " records").c_str());
            break;
        }
    }
    g_runtime_config.record_buffer = savedBuffer;
    state.counters["records/s"] =
        benchmark::Counter(double(bench_record_count()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadAllInKeyOrder)->Unit(benchmark::kMillisecond);

} // namespace
