// The SQLite store of one keyed file: its specification, its records (by position) and one ordered index
// entry per record and key (the key's ordered blob and a sequence number that keeps duplicates in insertion
// order). Every change is one transaction; every failure comes back as a status, never as a crash.
#pragma once

#include <cstdint>
#include <string>

#include "platform/btrieve/btr_keys.h"

struct sqlite3;
struct sqlite3_stmt;

// Statements prepared once per open store.
enum BtrStatement {
    BTR_SQL_FIRST,
    BTR_SQL_LAST,
    BTR_SQL_EQUAL,
    BTR_SQL_GREATER,
    BTR_SQL_GREATER_OR_EQUAL,
    BTR_SQL_LESS,
    BTR_SQL_LESS_OR_EQUAL,
    BTR_SQL_NEXT,
    BTR_SQL_PREVIOUS,
    BTR_SQL_READ_RECORD,
    BTR_SQL_ENTRY_OF_RECORD,
    BTR_SQL_FIND_DUPLICATE,
    BTR_SQL_NEXT_SEQUENCE,
    BTR_SQL_INSERT_RECORD,
    BTR_SQL_INSERT_ENTRY,
    BTR_SQL_UPDATE_RECORD,
    BTR_SQL_DELETE_ENTRY,
    BTR_SQL_DELETE_ENTRIES,
    BTR_SQL_DELETE_RECORD,
    BTR_SQL_COUNT_RECORDS,
    BTR_SQL_COUNT_DISTINCT,
    BTR_SQL_STATEMENT_COUNT
};

struct BtrStore {
    sqlite3* db = nullptr;
    sqlite3_stmt* statements[BTR_SQL_STATEMENT_COUNT] = {};
    BtrFileSpec spec;
    bool read_only = false;
};

// How an index entry is looked for. The "seek" kinds compare with a key blob; next and previous step from an
// entry (blob and sequence number).
enum BtrSeek {
    BTR_SEEK_FIRST = BTR_SQL_FIRST,
    BTR_SEEK_LAST = BTR_SQL_LAST,
    BTR_SEEK_EQUAL = BTR_SQL_EQUAL,
    BTR_SEEK_GREATER = BTR_SQL_GREATER,
    BTR_SEEK_GREATER_OR_EQUAL = BTR_SQL_GREATER_OR_EQUAL,
    BTR_SEEK_LESS = BTR_SQL_LESS,
    BTR_SEEK_LESS_OR_EQUAL = BTR_SQL_LESS_OR_EQUAL,
    BTR_SEEK_NEXT = BTR_SQL_NEXT,
    BTR_SEEK_PREVIOUS = BTR_SQL_PREVIOUS,
};

// A record reached through an index, or by its position (then `seq` is 0 and `kval` empty).
struct BtrEntry {
    std::string kval;
    int64_t seq = 0;
    int64_t pos = 0;
    std::string data;
    int64_t version = 0;
};

// Opens the store at `path`: 0, 12 (no such file), 30 (not a keyed file of ours), 46 (no access) or 2
// (damaged).
SHORT btr_store_open(const std::string& path, bool read_only, BtrStore* store);
void btr_store_close(BtrStore* store);

// Makes the file at `path` an empty store of `spec`. The caller holds the file's exclusive open lock through
// `fd` (a descriptor of the same file), which is used to empty a file that is not a store of ours.
SHORT btr_store_initialise(const std::string& path, int fd, const BtrFileSpec& spec);

// The index entry of `key` found as `how` says, with its record. 0, or 9 when there is none, or 2.
SHORT btr_store_seek(BtrStore* store, size_t key, BtrSeek how, const std::string& kval, int64_t seq,
                     BtrEntry* out);

// The record at `pos` (0, 43 when there is none, 2); when `key` is a key number, its entry too (an entry left
// out of the index leaves `kval` empty and `seq` 0).
SHORT btr_store_read(BtrStore* store, int64_t pos, int key, BtrEntry* out);

SHORT btr_store_insert(BtrStore* store, const BYTE* data, DWORD length, int64_t* pos);
// Replaces the record at `pos` if it still has `version` (else 80); 5 and 10 for keys that may not change so.
SHORT btr_store_update(BtrStore* store, int64_t pos, int64_t version, const BYTE* data, DWORD length);
SHORT btr_store_delete(BtrStore* store, int64_t pos, int64_t version);

SHORT btr_store_count(BtrStore* store, DWORD* records);
SHORT btr_store_count_distinct(BtrStore* store, size_t key, DWORD* values);
