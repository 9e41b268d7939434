// The record-file validator on a typed file of 100,000 records (unit size 1024, ~100-byte records keyed by
// an 8-character text), beside reading all its records in key order through the file layer (get first, then
// get greater by the key found, with the shared record buffer): the anchor the validation is measured
// against. Both runs read a file the page cache already holds. OSTREL_BENCH_RECORDS sets the record count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_typed_records.h"
#include "core/config/runtime_config.h"
#include "core/files/file_handle.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"
#include "files/validation/file_validator.h"

namespace {

void set_text(ValueCell* cell, const std::string& text) {
    value_set_text(cell, text.data(), DWORD(text.size()));
}

// A folder of the run's own, removed when the program ends.
struct BenchFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "ostrel-validate-bench";
    BenchFolder() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir); }
};

// The file, made once for all runs.
const std::string& bench_file() {
    static const BenchFolder folder;
    static const std::string path = [] {
        const std::filesystem::path& dir = folder.dir;
        const std::string description = (dir / "typed.des").string();
        FILE* out = std::fopen(description.c_str(), "wb");
        std::fputs("page=1024\nkey=1\nposition=0\nlength=8\nsegment=n\n", out);
        std::fclose(out);
        std::vector<BYTE> header(8192, 0);
        vdf_read_description(description.c_str(), header.data(), DWORD(header.size()));
        const std::string file = (dir / "typed.vdf").string();
        CVdfEngine engine;
        engine.Create(file.c_str(), header.data(), 0);
        FileHandle handle{};
        ValueCell* name = value_new();
        set_text(name, file);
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
