// The record-file validator on a typed file of 100,000 records (unit size 1024, ~100-byte records keyed by
// an 8-character text), beside reading all its records in key order through the file layer (get first, then
// get greater by the key found, with the shared record buffer): the anchor the validation is measured
// against. Both runs read a file the page cache already holds. OSTREL_BENCH_RECORDS sets the record count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_sqlite_rows.h"
#include "bench/bench_typed_records.h"
#include "bench/helpers/paired_rounds.h"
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

// The validation beside SQLite's check of the same rows (`PRAGMA integrity_check`), five rounds of both in
// turn, medians; with the system calls per record. Goal: within 1.2 times the anchor, at most 0.5 system
// calls a record.
void BM_ValidateAgainstIntegrityCheck(benchmark::State& state) {
    const std::string& file = bench_file();
    static const BenchFolder rowsFolder("ostrel-validate-bench-sqlite");
    const std::string rows = bench_make_sqlite_rows(rowsFolder.dir);
    sqlite3* db = nullptr;
    if (rows.empty() || sqlite3_open(rows.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("the SQLite rows cannot be made");
        return;
    }
    // What was just written goes to the disk first: both sides read their files from the system's memory,
    // and would otherwise race its writing of them back.
    sync();
    PairedSide ours{"validate", nullptr, [&] {
                        CFileValidator validator;
                        if (validator.Open(file) != 0) return false;
                        const int lines = validator.Validate();
                        return lines == 4 && validator.IsValid();
                    }};
    PairedSide anchor{"integrity check", nullptr, [&] {
                          bool ok = false;
                          auto row = [](void* found, int, char** values, char**) {
                              *static_cast<bool*>(found) = values[0] && std::strcmp(values[0], "ok") == 0;
                              return 0;
                          };
                          return sqlite3_exec(db, "PRAGMA integrity_check", row, &ok, nullptr) == SQLITE_OK &&
                                 ok;
                      }};
    for (auto _ : state)
        paired_rounds(state, 5, ours, anchor, double(bench_record_count()));
    sqlite3_close(db);
}
BENCHMARK(BM_ValidateAgainstIntegrityCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
