// The rows of bench_typed_records.h kept in SQLite, for the anchors that copy and check the same rows
// there: a table of the key text (a unique index on it), the number and the text of 80 characters.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_typed_records.h"

// Makes typed.db in `dir` with bench_record_count() rows, in one transaction. Its path; empty when it
// could not be made.
inline std::string bench_make_sqlite_rows(const std::filesystem::path& dir) {
    const std::string path = (dir / "typed.db").string();
    sqlite3* db = nullptr;
    bool made = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db,
                             "PRAGMA synchronous=OFF; BEGIN;"
                             "CREATE TABLE records(key TEXT NOT NULL, number INTEGER, rest TEXT);"
                             "CREATE UNIQUE INDEX by_key ON records(key);",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    made = made &&
           sqlite3_prepare_v2(db, "INSERT INTO records VALUES(?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0, n = bench_record_count(); made && i < n; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "K%07d", i);
        const std::string rest(80, char('a' + i % 26));
        sqlite3_bind_text(insert, 1, key, 8, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, i);
        sqlite3_bind_text(insert, 3, rest.data(), int(rest.size()), SQLITE_TRANSIENT);
        made = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    made = made && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made ? path : std::string();
}
