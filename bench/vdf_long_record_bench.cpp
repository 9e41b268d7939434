// The record engine on one record that spans many pages (a form of thousands of elements keeps
// such a record): every round gets the record and rewrites it with other bytes of the same length
// (`BM_RewriteLongRecord`), or deletes it and inserts it again (`BM_DeleteLongRecord`), each one
// operation of the engine that frees all the record's pages but its first (all of them, for the
// delete). Unit size 256 (244 bytes of a record a page), one index, no network locking.
//
// The argument is the record's length in pages. The 100-page row is the anchor: the cost of a page
// freed and written must not grow with the record's length, so `pages/s` of the 1,000, 10,000 and 40,000
// page rows should stay near it. `sc` is system calls a round (bench/helpers/syscall_count.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/helpers/syscall_count.h"
#include "core/files/file_handle.h"
#include "core/records/vdf_engine.h"
#include "core/values/value_cell.h"

namespace {

constexpr DWORD kUnitSize = 256;
constexpr DWORD kDataBytes = kUnitSize - 12;
const char kKey[] = "LONGREC1";

// A record file of one index (the record's first 8 bytes) in a folder of its own, opened.
class LongRecordFile {
public:
    LongRecordFile() {
        char folder[] = "/tmp/vdf_long_record_XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        folder_ = folder;
        std::memset(&handle_, 0, sizeof handle_);
        std::memset(&key_, 0, sizeof key_);
        value_init(&key_);
        const std::string des = folder_ + "/long.des", path = folder_ + "/long.vdf";
        FILE* f = std::fopen(des.c_str(), "w");
        std::fprintf(f, "nouns=n\npage=%u\nkey=1\nposition=1\nlength=8\nsegment=n\n", kUnitSize);
        std::fclose(f);
        std::vector<BYTE> header(20 + kUnitSize);
        DWORD size = DWORD(header.size());
        SetText(des);
        if (engine_.Execute(nullptr, &key_, VDF_OP_DESCRIPTION, 0, header.data(), &size, 0) != 0)
            std::abort();
        SetText(path);
        if (engine_.Execute(nullptr, &key_, VDF_OP_CREATE, 0, header.data(), nullptr, 0) != 0 ||
            engine_.Execute(&handle_, &key_, VDF_OP_OPEN, 0, nullptr, nullptr, 0) != 0)
            std::abort();
    }
    ~LongRecordFile() {
        engine_.Execute(&handle_, &key_, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        value_free_buffer(&key_);
        std::filesystem::remove_all(folder_);
    }
    LongRecordFile(const LongRecordFile&) = delete;
    LongRecordFile& operator=(const LongRecordFile&) = delete;

    // The record of `pages` pages, its bytes after the key all `fill`.
    static std::vector<BYTE> Record(DWORD pages, char fill) {
        std::vector<BYTE> r(size_t(pages) * kDataBytes, BYTE(fill));
        std::memcpy(r.data(), kKey, 8);
        return r;
    }
    void Insert(std::vector<BYTE>& r) {
        DWORD length = DWORD(r.size());
        if (Run(VDF_OP_INSERT, r.data(), &length) != 0) std::abort();
    }
    // Gets the record by its key (into `room`) and writes `r` over it.
    void Rewrite(std::vector<BYTE>& room, std::vector<BYTE>& r) {
        SetText(kKey);
        DWORD length = DWORD(room.size());
        if (Run(VDF_OP_GET_EQUAL, room.data(), &length) != 0) std::abort();
        length = DWORD(r.size());
        if (Run(VDF_OP_UPDATE, r.data(), &length) != 0) std::abort();
    }
    void Remove() {
        SetText(kKey);
        if (Run(VDF_OP_DELETE, nullptr, nullptr) != 0) std::abort();
    }

private:
    int Run(DWORD op, BYTE* data, DWORD* length) {
        return engine_.Execute(&handle_, &key_, op, 0, data, length, 0);
    }
    void SetText(const std::string& text) {
        key_.type = VALUE_TEXT;
        key_.length = DWORD(text.size());
        value_fit_buffer(&key_);
        std::memcpy(key_.buffer, text.data(), text.size());
    }

    std::string folder_;
    FileHandle handle_;
    ValueCell key_;
    CVdfEngine engine_;
};

void count(benchmark::State& state, DWORD pages, const SyscallCount& before) {
    const SyscallCount after = syscall_count_now();
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sc"] = double(after.calls - before.calls) / double(state.iterations());
}

void BM_RewriteLongRecord(benchmark::State& state) {
    const DWORD pages = DWORD(state.range(0));
    LongRecordFile file;
    std::vector<BYTE> records[2] = {LongRecordFile::Record(pages, 'a'), LongRecordFile::Record(pages, 'b')};
    std::vector<BYTE> room(records[0].size());
    file.Insert(records[0]);
    size_t round = 0;
    const SyscallCount before = syscall_count_now();
    for (auto _ : state)
        file.Rewrite(room, records[++round % 2]);
    count(state, pages, before);
}

void BM_DeleteLongRecord(benchmark::State& state) {
    const DWORD pages = DWORD(state.range(0));
    LongRecordFile file;
    std::vector<BYTE> record = LongRecordFile::Record(pages, 'a');
    file.Insert(record);
    const SyscallCount before = syscall_count_now();
    for (auto _ : state) {
        file.Remove();
        file.Insert(record);
    }
    count(state, pages, before);
}

} // namespace

BENCHMARK(BM_RewriteLongRecord)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->ArgName("pages")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteLongRecord)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->ArgName("pages")
    ->Unit(benchmark::kMillisecond);
