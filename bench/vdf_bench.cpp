// The record engine against SQLite on one workload: inserts of ~100-byte typed records with a
// number and a 30-character text index, random get-equal, a full scan in key order forward (get
// next) and backward (get previous), deleting half the records and inserting them again. The
// record engine runs at unit sizes 256, 1024 and 4096, with sequential and random keys, with
// network locking off and on; SQLite keeps the same rows in a table with the same two unique
// indexes, one transaction per operation; both update every record, once keeping its keys and
// once changing its text key; its scans run once as one statement and once as one
// statement per step, the way the record engine's get-next steps.
//
// Each run reports, per phase, operations per second of the wall clock ("/s") and of the
// process's processor time ("cpu/s", steadier on a shared machine) and (for the record engine)
// units read and written per operation, and for both the system calls ("sc") and page faults ("flt")
// per operation, counted in the process (bench/helpers/syscall_count.h). The record engine never syncs to the
// disk; SQLite runs with synchronous=OFF so that neither waits for the disk. OSTREL_BENCH_RECORDS sets the
// record count (default 100000).
//
// BM_ListProcesses lists the records of a file in index order with `vdftool list` and the same
// rows with the `sqlite3` shell, whole processes (OSTREL_VDFTOOL names the vdftool to run).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench/helpers/syscall_count.h"
#include "core/files/file_handle.h"
#include "core/records/vdf_engine.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"

namespace {

int record_count() {
    const char* text = std::getenv("OSTREL_BENCH_RECORDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100000;
}

std::string name_of(int id) {
    char text[32];
    std::snprintf(text, sizeof text, "customer name %016d", id); // 30 characters
    return text;
}

std::vector<int> key_order(int n, bool random) {
    std::vector<int> ids(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        ids[size_t(i)] = i;
    if (random) std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    return ids;
}

class Phase {
public:
    Phase(benchmark::State& state, const char* name, bool units) : state_(state), name_(name), units_(units) {
        io_ = vdf_state().io;
        calls_ = syscall_count_now();
        start_ = std::chrono::steady_clock::now();
        cpuStart_ = std::clock();
    }
    void done(int operations) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double cpuSeconds = double(std::clock() - cpuStart_) / CLOCKS_PER_SEC;
        const SyscallCount calls = syscall_count_now();
        state_.counters[name_ + " sc"] = double(calls.calls - calls_.calls) / operations;
        state_.counters[name_ + " flt"] = double(calls.faults - calls_.faults) / operations;
        state_.counters[name_ + "/s"] = operations / seconds;
        state_.counters[name_ + " cpu/s"] = operations / cpuSeconds;
        if (units_) {
            const VdfIoCounters& now = vdf_state().io;
            state_.counters[name_ + " rd"] = double(now.unitsRead - io_.unitsRead) / operations;
            state_.counters[name_ + " wr"] = double(now.unitsWritten - io_.unitsWritten) / operations;
        }
    }

private:
    benchmark::State& state_;
    std::string name_;
    bool units_;
    VdfIoCounters io_;
    SyscallCount calls_;
    std::chrono::steady_clock::time_point start_;
    std::clock_t cpuStart_;
};

// ---- the record engine ----

struct VdfFile {
    FileHandle handle;
    ValueCell key;
    CVdfEngine engine;
    BYTE networkLocking;

    VdfFile(const std::string& path, DWORD unitSize, BYTE networkLocking) : networkLocking(networkLocking) {
        std::memset(&handle, 0, sizeof handle);
        std::memset(&key, 0, sizeof key);
        value_init(&key);
        value_set_empty_text(&key);
        const std::string des = path + ".des";
        FILE* f = std::fopen(des.c_str(), "w");
        std::fprintf(f, "page=%u\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=30\nsegment=n\n",
                     unitSize);
        std::fclose(f);
        std::vector<BYTE> header(20 + unitSize);
        DWORD size = DWORD(header.size());
        setText(des);
        if (engine.Execute(nullptr, &key, VDF_OP_DESCRIPTION, 0, header.data(), &size, 0) != 0 ||
            (setText(path), engine.Execute(nullptr, &key, VDF_OP_CREATE, 0, header.data(), nullptr, 0)) !=
                0 ||
            (setText(path), engine.Execute(&handle, &key, VDF_OP_OPEN, 0, nullptr, nullptr, 0)) != 0)
            std::abort();
    }
    ~VdfFile() {
        engine.Execute(&handle, &key, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        value_free_buffer(&key);
    }
    // A scan by the text index, `first` then `then` by the key each get found, as the engine makes it (in
    // runs under one header lock); how many records it read.
    int scan(DWORD first, DWORD then) {
        int seen = 0;
        std::vector<BYTE> data(256), search, found;
        DWORD length = DWORD(data.size());
        engine.Scan(
            block(), first, then, 1, &search, data.data(), &length, &found,
            [&](const BYTE* record, DWORD, const std::vector<BYTE>&) {
                benchmark::DoNotOptimize(record);
                ++seen;
                return true;
            },
            networkLocking);
        return seen;
    }
    void setText(const std::string& text) {
        key.type = VALUE_TEXT;
        key.length = DWORD(text.size());
        value_fit_buffer(&key);
        std::memcpy(key.buffer, text.data(), text.size());
    }
    void setNumber(int id) {
        key.type = VALUE_BCD;
        key.length = 8;
        value_fit_buffer(&key);
        std::memcpy(key.buffer, long_to_bcd(id), 8);
    }
    // The record of `id`; `name` and `fill` give the text key and the filler of an updated one.
    static std::vector<BYTE> record(int id, int name = -1, char fill = 0) {
        std::vector<BYTE> r = {VDF_TAG_NUMBER, 0, 8};
        const BYTE* n = long_to_bcd(id);
        r.insert(r.end(), n, n + 8);
        const std::string text = name_of(name < 0 ? id : name);
        r.insert(r.end(), {VDF_TAG_TEXT, 0, BYTE(text.size())});
        r.insert(r.end(), text.begin(), text.end());
        const std::string rest(53, fill ? fill : char('a' + id % 26));
        r.insert(r.end(), {VDF_TAG_TEXT, 0, BYTE(rest.size())});
        r.insert(r.end(), rest.begin(), rest.end());
        return r; // 100 bytes
    }
    VdfFileBlock* block() { return static_cast<VdfFileBlock*>(handle.engineBlock); }
    int run(DWORD op, DWORD keyNumber, BYTE* data, DWORD* length) {
        return engine.Execute(&handle, &key, op, keyNumber, data, length, networkLocking);
    }
    void insert(int id) {
        std::vector<BYTE> r = record(id);
        DWORD length = DWORD(r.size());
        if (run(VDF_OP_INSERT, 0, r.data(), &length) != 0) std::abort();
    }
    // Gets the record of `id` and writes `r` in its place.
    void update(int id, std::vector<BYTE> r) {
        std::vector<BYTE> data(256);
        DWORD length = DWORD(data.size());
        setNumber(id);
        if (run(VDF_OP_GET_EQUAL, 0, data.data(), &length) != 0) std::abort();
        length = DWORD(r.size());
        if (run(VDF_OP_UPDATE, 0, r.data(), &length) != 0) std::abort();
    }
};

void BM_RecordEngine(benchmark::State& state) {
    const DWORD unitSize = DWORD(state.range(0));
    const bool random = state.range(1) != 0;
    const BYTE networkLocking = BYTE(state.range(2));
    const int n = record_count();
    const std::string path = (std::filesystem::temp_directory_path() / "ostrel-bench.vdf").string();
    // Each record takes a unit of its own, and a record file ends at 2 GB (the indexes need room besides).
    if (uint64_t(n) * unitSize >= 0x80000000ull) {
        state.SkipWithError(
            "a record file of this unit size cannot hold that many records (files end at 2 GB)");
        return;
    }
    for (auto _ : state) {
        std::filesystem::remove(path);
        VdfFile f(path, unitSize, networkLocking);
        const std::vector<int> ids = key_order(n, random);
        {
            Phase p(state, "insert", true);
            for (int id : ids)
                f.insert(id);
            p.done(n);
        }
        std::vector<BYTE> data(256);
        {
            Phase p(state, "get", true);
            std::mt19937 pick(7);
            for (int i = 0; i < n; ++i) {
                f.setNumber(int(pick() % unsigned(n)));
                DWORD length = DWORD(data.size());
                if (f.run(VDF_OP_GET_EQUAL, 0, data.data(), &length) != 0) std::abort();
            }
            p.done(n);
        }
        // Updates in random order, each a get by the number and an update: one that keeps both
        // keys and rewrites the rest, and one that changes the text key (its entry moves).
        {
            Phase p(state, "update", true);
            for (int id : key_order(n, true))
                f.update(id, VdfFile::record(id, id, 'u'));
            p.done(n);
        }
        {
            Phase p(state, "rekey", true);
            for (int id : key_order(n, true))
                f.update(id, VdfFile::record(id, id + n, 'r'));
            p.done(n);
        }
        // Both scans by the text index, from the first record on and from the last one back: as
        // the engine's scan (in runs under one header lock), and as one call per get.
        for (const auto& [name, first, then] : {std::tuple{"scan", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER},
                                                std::tuple{"scan back", VDF_OP_GET_LAST, VDF_OP_GET_LESS}}) {
            Phase p(state, name, true);
            if (f.scan(first, then) != n) std::abort();
            p.done(n);
        }
        for (const auto& [name, first, then] : {std::tuple{"step", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER},
                                                std::tuple{"step back", VDF_OP_GET_LAST, VDF_OP_GET_LESS}}) {
            Phase p(state, name, true);
            int seen = 0;
            for (DWORD op = first;; op = then) {
                DWORD length = DWORD(data.size());
                if (f.run(op, 1, data.data(), &length) != 0) break;
                ++seen;
            }
            if (seen != n) std::abort();
            p.done(n);
        }
        {
            Phase p(state, "delete", true);
            for (int i = 0; i < n; i += 2) {
                f.setNumber(ids[size_t(i)]);
                if (f.run(VDF_OP_DELETE, 0, nullptr, nullptr) != 0) std::abort();
            }
            p.done(n / 2);
        }
        {
            Phase p(state, "reinsert", true);
            for (int i = 0; i < n; i += 2)
                f.insert(ids[size_t(i)]);
            p.done(n / 2);
        }
        state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    }
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".des");
}

// ---- SQLite ----

// The rows one statement gives, each looked at; how many.
int sqlite_scan(sqlite3* db, const char* sql) {
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &scan, nullptr);
    int seen = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(scan, 2));
        ++seen;
    }
    sqlite3_finalize(scan);
    return seen;
}

struct SqliteFile {
    sqlite3* db = nullptr;
    sqlite3_stmt* insertRow = nullptr;
    sqlite3_stmt* getRow = nullptr;
    sqlite3_stmt* deleteRow = nullptr;

    SqliteFile(const std::string& path, int pageSize) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
        const std::string setup = "PRAGMA page_size=" + std::to_string(pageSize) +
                                  "; PRAGMA synchronous=OFF;"
                                  "CREATE TABLE records(id INTEGER NOT NULL, name TEXT NOT NULL, rest TEXT);"
                                  "CREATE UNIQUE INDEX by_id ON records(id);"
                                  "CREATE UNIQUE INDEX by_name ON records(name);";
        if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?, ?, ?)", -1, &insertRow, nullptr);
        sqlite3_prepare_v2(db, "SELECT id, name, rest FROM records WHERE id = ?", -1, &getRow, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM records WHERE id = ?", -1, &deleteRow, nullptr);
    }
    ~SqliteFile() {
        sqlite3_finalize(insertRow);
        sqlite3_finalize(getRow);
        sqlite3_finalize(deleteRow);
        sqlite3_close(db);
    }
    void insert(int id) {
        const std::string name = name_of(id), rest(53, char('a' + id % 26));
        sqlite3_bind_int(insertRow, 1, id);
        sqlite3_bind_text(insertRow, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insertRow, 3, rest.c_str(), int(rest.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insertRow) != SQLITE_DONE) std::abort();
        sqlite3_reset(insertRow);
    }
};

void BM_Sqlite(benchmark::State& state) {
    const int pageSize = int(state.range(0));
    const bool random = state.range(1) != 0;
    const int n = record_count();
    const std::string path = (std::filesystem::temp_directory_path() / "ostrel-bench.sqlite").string();
    for (auto _ : state) {
        std::filesystem::remove(path);
        std::vector<int> ids = key_order(n, random);
        {
            SqliteFile f(path, pageSize);
            {
                Phase p(state, "insert", false);
                for (int id : ids)
                    f.insert(id);
                p.done(n);
            }
            {
                Phase p(state, "get", false);
                std::mt19937 pick(7);
                for (int i = 0; i < n; ++i) {
                    sqlite3_bind_int(f.getRow, 1, int(pick() % unsigned(n)));
                    if (sqlite3_step(f.getRow) != SQLITE_ROW) std::abort();
                    benchmark::DoNotOptimize(sqlite3_column_text(f.getRow, 2));
                    sqlite3_reset(f.getRow);
                }
                p.done(n);
            }
            // The updates of the record engine's run: the rest rewritten, then the text key changed.
            for (const auto& [name, sql, shift, fill] :
                 {std::tuple{"update", "UPDATE records SET name = ?, rest = ? WHERE id = ?", 0, 'u'},
                  std::tuple{"rekey", "UPDATE records SET name = ?, rest = ? WHERE id = ?", n, 'r'}}) {
                Phase p(state, name, false);
                sqlite3_stmt* update = nullptr;
                sqlite3_prepare_v2(f.db, sql, -1, &update, nullptr);
                const std::string rest(53, fill);
                for (int id : key_order(n, true)) {
                    const std::string text = name_of(id + shift);
                    sqlite3_bind_text(update, 1, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(update, 2, rest.c_str(), int(rest.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int(update, 3, id);
                    if (sqlite3_step(update) != SQLITE_DONE) std::abort();
                    sqlite3_reset(update);
                }
                sqlite3_finalize(update);
                p.done(n);
            }
            // Both scans as one statement each, as SQLite is used at its best.
            for (const auto& [name, sql] :
                 {std::pair{"scan", "SELECT id, name, rest FROM records ORDER BY name"},
                  std::pair{"scan back", "SELECT id, name, rest FROM records ORDER BY name DESC"}}) {
                Phase p(state, name, false);
                if (sqlite_scan(f.db, sql) != n) std::abort();
                p.done(n);
            }
            {
                // The scan as the record engine makes it: one statement (and one transaction) per
                // step, each asking for the row after the name the step before found.
                Phase p(state, "scan by steps", false);
                sqlite3_stmt* step = nullptr;
                sqlite3_prepare_v2(f.db,
                                   "SELECT id, name, rest FROM records WHERE name > ? ORDER BY name LIMIT 1",
                                   -1, &step, nullptr);
                std::string last;
                int seen = 0;
                for (;;) {
                    sqlite3_bind_text(step, 1, last.c_str(), int(last.size()), SQLITE_TRANSIENT);
                    if (sqlite3_step(step) != SQLITE_ROW) break;
                    last = reinterpret_cast<const char*>(sqlite3_column_text(step, 1));
                    benchmark::DoNotOptimize(sqlite3_column_text(step, 2));
                    sqlite3_reset(step);
                    ++seen;
                }
                sqlite3_finalize(step);
                if (seen != n) std::abort();
                p.done(n);
            }
            {
                Phase p(state, "delete", false);
                for (int i = 0; i < n; i += 2) {
                    sqlite3_bind_int(f.deleteRow, 1, ids[size_t(i)]);
                    if (sqlite3_step(f.deleteRow) != SQLITE_DONE) std::abort();
                    sqlite3_reset(f.deleteRow);
                }
                p.done(n / 2);
            }
            {
                Phase p(state, "reinsert", false);
                for (int i = 0; i < n; i += 2)
                    f.insert(ids[size_t(i)]);
                p.done(n / 2);
            }
        }
        state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    }
    std::filesystem::remove(path);
}

// ---- warm scans in turn ----

// The same `n` records into both files, in key order or at random.
void fill_both(VdfFile* f, SqliteFile* q, int n, bool random) {
    for (int id : key_order(n, random)) {
        f->insert(id);
        q->insert(id);
    }
}

// Processor seconds of `body`, and the system calls it made.
template <typename Body> std::pair<double, double> timed(Body body) {
    const std::clock_t start = std::clock();
    const uint64_t calls = syscall_count_now().calls;
    body();
    return {double(std::clock() - start) / CLOCKS_PER_SEC, double(syscall_count_now().calls - calls)};
}

double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The scans by the text index of the same rows, kept in key order, forwards and backwards, with both files
// open and read once before (warm): the engine's scan and SQLite's one statement, each side in turn with
// the other, five rounds; each counter the median of its rounds (records a second of processor time, system
// calls a record).
void BM_WarmScans(benchmark::State& state) {
    const DWORD unitSize = DWORD(state.range(0));
    const int n = record_count();
    if (uint64_t(n) * unitSize >= 0x80000000ull) {
        state.SkipWithError(
            "a record file of this unit size cannot hold that many records (files end at 2 GB)");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string vdf = (dir / "ostrel-bench-warm.vdf").string(),
                      db = (dir / "ostrel-bench-warm.sqlite").string();
    std::filesystem::remove(vdf);
    std::filesystem::remove(db);
    {
        VdfFile f(vdf, unitSize, 0);
        SqliteFile q(db, int(unitSize));
        fill_both(&f, &q, n, false);
        auto ours = [&](DWORD first, DWORD then) {
            if (f.scan(first, then) != n) std::abort();
        };
        auto anchor = [&](const char* sql) {
            if (sqlite_scan(q.db, sql) != n) std::abort();
        };
        struct Side {
            const char* name;
            std::function<void()> run;
        };
        const Side sides[] = {
            {"scan", [&] { ours(VDF_OP_GET_FIRST, VDF_OP_GET_GREATER); }},
            {"sqlite scan", [&] { anchor("SELECT id, name, rest FROM records ORDER BY name"); }},
            {"scan back", [&] { ours(VDF_OP_GET_LAST, VDF_OP_GET_LESS); }},
            {"sqlite scan back", [&] { anchor("SELECT id, name, rest FROM records ORDER BY name DESC"); }},
        };
        for (const Side& side : sides)
            side.run(); // warm
        std::map<std::string, std::vector<double>> seconds, calls;
        for (auto _ : state)
            for (int round = 0; round < 5; ++round)
                for (const Side& side : sides) {
                    const auto [cpu, made] = timed(side.run);
                    seconds[side.name].push_back(cpu);
                    calls[side.name].push_back(made);
                }
        for (const Side& side : sides) {
            state.counters[std::string(side.name) + " cpu/s"] = n / median_of(seconds[side.name]);
            state.counters[std::string(side.name) + " sc"] = median_of(calls[side.name]) / n;
        }
    }
    std::filesystem::remove(vdf);
    std::filesystem::remove(vdf + ".des");
    std::filesystem::remove(db);
}

// ---- whole processes: `vdftool list` against `sqlite3` ----

// The same `n` records, made afresh, in a record file and in an SQLite table.
void make_both(const std::string& vdf, const std::string& db, DWORD unitSize, int n, bool random) {
    std::filesystem::remove(vdf);
    std::filesystem::remove(db);
    VdfFile f(vdf, unitSize, 0);
    SqliteFile q(db, int(unitSize));
    fill_both(&f, &q, n, random);
}

// The vdftool of this build (beside the benchmarks' folder), or OSTREL_VDFTOOL.
std::string vdftool_path() {
    if (const char* path = std::getenv("OSTREL_VDFTOOL")) return path;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "devtools" / "vdftool").string();
}

// The median wall times, in seconds, of `runs` runs of each of two shell commands, run in turn (the first,
// the second, the first again, ...), so that both see the machine in the same minutes.
std::pair<double, double> median_seconds_in_turn(const std::string& first, const std::string& second,
                                                 int runs) {
    std::vector<double> times[2];
    for (int i = 0; i < runs; ++i)
        for (int side = 0; side < 2; ++side) {
            const auto start = std::chrono::steady_clock::now();
            if (std::system((side == 0 ? first : second).c_str()) != 0) std::abort();
            times[side].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    return {median_of(times[0]), median_of(times[1])};
}

// The same records in a record file and in an SQLite table; every record listed in the order of the
// text index by `vdftool list` and by the `sqlite3` shell, output thrown away, seven runs each in turn.
void BM_ListProcesses(benchmark::State& state) {
    const DWORD unitSize = DWORD(state.range(0));
    const bool random = state.range(1) != 0;
    const int n = record_count();
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string vdf = (dir / "ostrel-bench-list.vdf").string();
    const std::string db = (dir / "ostrel-bench-list.sqlite").string();
    for (auto _ : state) {
        make_both(vdf, db, unitSize, n, random);
        const auto [own, anchor] = median_seconds_in_turn(
            vdftool_path() + " list " + vdf + " 1 >/dev/null",
            "sqlite3 " + db + " 'SELECT id, name, rest FROM records ORDER BY name' >/dev/null", 7);
        state.counters["vdftool list s"] = own;
        state.counters["sqlite3 s"] = anchor;
        state.counters["ratio"] = own / anchor;
        // The system calls of each whole process per record, from runs of their own.
        state.counters["vdftool sc"] =
            command_syscalls(vdftool_path() + " list " + vdf + " 1 >/dev/null") / n;
        state.counters["sqlite3 sc"] =
            command_syscalls("sqlite3 " + db +
                             " 'SELECT id, name, rest FROM records ORDER BY name' >/dev/null") /
            n;
    }
    std::filesystem::remove(vdf);
    std::filesystem::remove(vdf + ".des");
    std::filesystem::remove(db);
}

// One round of BM_ScanReads: the file scanned with the run's batches off and on, and SQLite's rows.
void scan_both_afresh(benchmark::State& state, const std::string& vdf, const std::string& db, int n) {
    for (const auto& [name, batched] : {std::pair{"pages", false}, std::pair{"batches", true}}) {
        vdf_set_run_reads(batched);
        ValueCell key;
        std::memset(&key, 0, sizeof key);
        value_init(&key);
        FileHandle handle;
        std::memset(&handle, 0, sizeof handle);
        key.type = VALUE_TEXT;
        key.length = DWORD(vdf.size());
        value_fit_buffer(&key);
        std::memcpy(key.buffer, vdf.data(), vdf.size());
        CVdfEngine engine;
        if (engine.Execute(&handle, &key, VDF_OP_OPEN, 0, nullptr, nullptr, 0) != 0) std::abort();
        Phase p(state, name, true);
        int seen = 0;
        std::vector<BYTE> search, found, data(256);
        DWORD length = DWORD(data.size());
        engine.Scan(
            static_cast<VdfFileBlock*>(handle.engineBlock), VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, 1, &search,
            data.data(), &length, &found,
            [&](const BYTE* record, DWORD, const std::vector<BYTE>&) {
                benchmark::DoNotOptimize(record);
                ++seen;
                return true;
            },
            0);
        if (seen != n) std::abort();
        p.done(n);
        engine.Execute(&handle, &key, VDF_OP_CLOSE, 0, nullptr, nullptr, 0);
        value_free_buffer(&key);
    }
    vdf_set_run_reads(true);
    sqlite3* q = nullptr;
    if (sqlite3_open(db.c_str(), &q) != SQLITE_OK) std::abort();
    Phase p(state, "sqlite", false);
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(q, "SELECT id, name, rest FROM records ORDER BY name", -1, &scan, nullptr);
    int seen = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(scan, 2));
        ++seen;
    }
    sqlite3_finalize(scan);
    sqlite3_close(q);
    if (seen != n) std::abort();
    p.done(n);
}

// How many rounds BM_ScanReads makes; each counter gives the median of the rounds, since one scan
// lasts a few tenths of a second and swings with whatever else the machine does.
constexpr int kScanRounds = 5;

// One forward scan by the text index of a file opened afresh (its view not yet touched), with the
// run's batches on or off, beside the same scan of the same rows in SQLite opened afresh, in one run.
void BM_ScanReads(benchmark::State& state) {
    const DWORD unitSize = DWORD(state.range(0));
    const bool random = state.range(1) != 0;
    const int n = record_count();
    if (uint64_t(n) * unitSize >= 0x80000000ull) {
        state.SkipWithError(
            "a record file of this unit size cannot hold that many records (files end at 2 GB)");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string vdf = (dir / "ostrel-bench-scan.vdf").string();
    const std::string db = (dir / "ostrel-bench-scan.sqlite").string();
    make_both(vdf, db, unitSize, n, random);
    // What this and the benchmarks before it wrote goes to the disk first: the scans read the files
    // from the system's memory, and would otherwise race its writing of them back.
    sync();
    std::map<std::string, std::vector<double>> rounds;
    for (auto _ : state)
        for (int round = 0; round < kScanRounds; ++round) {
            scan_both_afresh(state, vdf, db, n);
            for (const auto& [name, counter] : state.counters)
                rounds[name].push_back(counter.value);
        }
    for (auto& [name, values] : rounds) {
        std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
        state.counters[name] = values[values.size() / 2];
    }
    std::filesystem::remove(vdf);
    std::filesystem::remove(vdf + ".des");
    std::filesystem::remove(db);
}

void engine_runs(benchmark::internal::Benchmark* b) {
    for (int locking : {0, 1})
        for (int order : {0, 1})
            for (int size : {256, 1024, 4096})
                b->Args({size, order, locking});
    b->ArgNames({"unit", "random", "netlock"})->Iterations(1)->Unit(benchmark::kSecond);
}

void sqlite_runs(benchmark::internal::Benchmark* b) {
    for (int order : {0, 1})
        for (int size : {256, 1024, 4096})
            b->Args({size, order});
    b->ArgNames({"unit", "random"})->Iterations(1)->Unit(benchmark::kSecond);
}

} // namespace

BENCHMARK(BM_RecordEngine)->Apply(engine_runs);
BENCHMARK(BM_Sqlite)->Apply(sqlite_runs);
BENCHMARK(BM_WarmScans)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(4096)
    ->ArgNames({"unit"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ScanReads)
    ->ArgsProduct({{256, 1024, 4096}, {0, 1}})
    ->ArgNames({"unit", "random"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ListProcesses)
    ->Args({256, 1})
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({4096, 1})
    ->ArgNames({"unit", "random"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
