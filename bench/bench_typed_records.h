// The typed records the record-file benchmarks fill their files with, how many (OSTREL_BENCH_RECORDS sets the
// count; 100,000 when unset), the file of them at unit size 1024, and the folder of a run's own it lies in.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"
#include "platform/base/types.h"

inline int bench_record_count() {
    const char* text = std::getenv("OSTREL_BENCH_RECORDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100000;
}

// A typed record: the key text "K" and seven digits, the number i, and a text of 80 characters.
inline std::vector<BYTE> bench_typed_record(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    const std::string payload(80, char('a' + i % 26));
    std::vector<BYTE> r;
    auto field = [&r](BYTE tag, const BYTE* bytes, size_t n) {
        r.push_back(tag);
        r.push_back(BYTE(n >> 8));
        r.push_back(BYTE(n));
        r.insert(r.end(), bytes, bytes + n);
    };
    field(0, reinterpret_cast<const BYTE*>(key), 8);
    field(1, text_to_bcd(std::to_string(i).c_str()), 8);
    field(0, reinterpret_cast<const BYTE*>(payload.data()), payload.size());
    return r;
}

// A folder of the run's own under the temporary folder, removed when the object goes.
struct BenchFolder {
    std::filesystem::path dir;
    explicit BenchFolder(const char* name) : dir(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BenchFolder() { std::filesystem::remove_all(dir); }
};

// Makes typed.vdf in `dir` through the engine: one index on the 8-byte key, unit size 1024, and
// bench_record_count() typed records, inserted in key order or, with `randomOrder`, in a shuffled order of
// their keys (so that the index's order and the order of the records in the file differ). Its path.
inline std::string bench_make_typed_file(const std::filesystem::path& dir, bool randomOrder = false) {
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
    // In write runs of 256 inserts, which only makes the file sooner.
    VdfFileBlock* block = static_cast<VdfFileBlock*>(handle.engineBlock);
    const int n = bench_record_count();
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    if (randomOrder) std::shuffle(order.begin(), order.end(), std::mt19937(64));
    for (int i = 0; i < n; ++i) {
        if (i % 256 == 0) engine.BeginWriteRun(block, 0);
        std::vector<BYTE> record = bench_typed_record(order[static_cast<size_t>(i)]);
        DWORD length = DWORD(record.size());
        engine.Execute(&handle, nullptr, VDF_OP_INSERT, 0, record.data(), &length, 0);
        if (i % 256 == 255 || i + 1 == n) engine.EndWriteRun(block);
    }
    engine.Execute(&handle, name, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
    value_delete(name);
    return file;
}
