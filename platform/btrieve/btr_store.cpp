/*
 * Keeps one keyed file in a SQLite database and turns each SQLite outcome into a status number.
 * Opening checks the database's identity, reads the specification and prepares the whole statement
 * table; seeks, reads and changes then borrow those statements through short-lived guards. A
 * change works out the record's keys, takes the write lock, checks duplicates and versions, and
 * writes the record together with its index entries, so the two tables move in step. An early
 * return inside a change rolls it back. The guards share one statement per kind, so two guards on
 * the same kind must not be alive at once.
 */
#include "platform/btrieve/btr_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/btrieve/btrieve.h"
#include "platform/btrieve/sqlite_library.h"

namespace {

// Marks a database as a keyed file of ours.
constexpr int kApplicationId = 0x4B594631;
// Kept in the database's user_version; check_identity answers 30 for a store with another number,
// so changing the schema means changing this too.
constexpr int kFormatVersion = 1;
// SQLite keeps retrying a lock held by another connection for up to this long before it reports
// busy, which becomes status 85.
constexpr int kBusyTimeoutMs = 10000;
// Positions travel as 4-byte unsigned numbers in the interface, so a record beyond this could not
// be addressed.
constexpr int64_t kMaxPosition = 0xFFFFFFFFll;

// AUTOINCREMENT keeps the position of a deleted record from being given to a later one, so a
// remembered position cannot come to mean another record. The primary key of btr_key is itself the
// ordered index that seeks walk; the second index finds the entries of one record when it is read,
// updated or deleted.
const char* const kSchema[] = {
    "CREATE TABLE btr_file(id INTEGER PRIMARY KEY CHECK (id = 1), spec BLOB NOT NULL)",
    "CREATE TABLE btr_record(pos INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB NOT NULL, version INTEGER NOT "
    "NULL)",
    "CREATE TABLE btr_key(keyno INTEGER NOT NULL, kval BLOB NOT NULL, seq INTEGER NOT NULL, pos INTEGER NOT "
    "NULL,"
    " PRIMARY KEY (keyno, kval, seq)) WITHOUT ROWID",
    "CREATE INDEX btr_key_by_pos ON btr_key(pos, keyno)",
};

// btr_store_seek reads these columns by number: 0 key blob, 1 sequence, 2 position, 3 data, 4
// version. Changing the order here means changing it there.
#define BTR_ENTRY_SELECT                                                                                     \
    "SELECT k.kval, k.seq, k.pos, r.data, r.version FROM btr_key k JOIN btr_record r ON r.pos = k.pos "      \
    "WHERE k.keyno = ?1 "

// Indexed by BtrStatement, so the order must match that enum exactly. Blobs compare byte by byte,
// which makes the encoded key decide the order. Next and previous compare the pair of key and
// sequence: from ('A', 2) the next entry is ('A', 3) if there is one, and otherwise the first
// entry of the next greater key.
const char* const kStatementText[BTR_SQL_STATEMENT_COUNT] = {
    BTR_ENTRY_SELECT "ORDER BY k.kval, k.seq LIMIT 1",
    BTR_ENTRY_SELECT "ORDER BY k.kval DESC, k.seq DESC LIMIT 1",
    BTR_ENTRY_SELECT "AND k.kval = ?2 ORDER BY k.seq LIMIT 1",
    BTR_ENTRY_SELECT "AND k.kval > ?2 ORDER BY k.kval, k.seq LIMIT 1",
    BTR_ENTRY_SELECT "AND k.kval >= ?2 ORDER BY k.kval, k.seq LIMIT 1",
    BTR_ENTRY_SELECT "AND k.kval < ?2 ORDER BY k.kval DESC, k.seq DESC LIMIT 1",
    BTR_ENTRY_SELECT "AND k.kval <= ?2 ORDER BY k.kval DESC, k.seq DESC LIMIT 1",
    BTR_ENTRY_SELECT "AND (k.kval, k.seq) > (?2, ?3) ORDER BY k.kval, k.seq LIMIT 1",
    BTR_ENTRY_SELECT "AND (k.kval, k.seq) < (?2, ?3) ORDER BY k.kval DESC, k.seq DESC LIMIT 1",
    "SELECT data, version FROM btr_record WHERE pos = ?1",
    "SELECT kval, seq FROM btr_key WHERE pos = ?1 AND keyno = ?2",
    "SELECT pos FROM btr_key WHERE keyno = ?1 AND kval = ?2 AND pos <> ?3 LIMIT 1",
    "SELECT COALESCE(MAX(seq), 0) + 1 FROM btr_key WHERE keyno = ?1 AND kval = ?2",
    "INSERT INTO btr_record(data, version) VALUES (?1, 1)",
    "INSERT INTO btr_key(keyno, kval, seq, pos) VALUES (?1, ?2, ?3, ?4)",
    "UPDATE btr_record SET data = ?1, version = version + 1 WHERE pos = ?2",
    "DELETE FROM btr_key WHERE pos = ?1 AND keyno = ?2",
    "DELETE FROM btr_key WHERE pos = ?1",
    "DELETE FROM btr_record WHERE pos = ?1",
    "SELECT COUNT(*) FROM btr_record",
    "SELECT COUNT(DISTINCT kval) FROM btr_key WHERE keyno = ?1",
};

// The low byte of a SQLite result is its primary code, so an extended code such as 517 (a kind of
// busy) is masked to 5 and still gives status 85. A row and a finished statement both count as
// success here; callers that need a row must test for it before they come here.
SHORT status_of(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return BTR_OK;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return BTR_FILE_LOCKED;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return BTR_ACCESS_DENIED;
    case SQLITE_FULL:
        return BTR_DISK_FULL;
    case SQLITE_NOTADB:
        return BTR_NOT_A_BTRIEVE_FILE;
    default:
        return BTR_IO_ERROR;
    }
}

// A statement of the store, reset and with its bindings cleared when this goes out of scope.
class Stmt {
public:
    // Borrows the store's prepared statement without owning it; btr_store_close finalises it.
    Stmt(BtrStore* store, BtrStatement which) : s_(store->statements[which]) {}
    // The reset ends the statement's read, which would otherwise stay open after the caller is
    // done. SQLite keeps bindings across a reset, so they are cleared separately and the next user
    // starts with none.
    ~Stmt() {
        sqlite().sqlite3_reset(s_);
        sqlite().sqlite3_clear_bindings(s_);
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    void bind(int i, int64_t v) { sqlite().sqlite3_bind_int64(s_, i, v); }
    void bind(int i, const std::string& blob) { bind(i, blob.data(), blob.size()); }
    void bind(int i, const void* p, size_t n) {
        // A zero-length blob still binds as a blob (not NULL).
        static const char empty = 0;
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's buffer need not outlive
        // this call.
        sqlite().sqlite3_bind_blob64(s_, i, n ? p : &empty, n, SQLITE_TRANSIENT);
    }
    int step() { return sqlite().sqlite3_step(s_); }
    int64_t integer(int col) { return sqlite().sqlite3_column_int64(s_, col); }
    std::string blob(int col) {
        // The pointer is good only until the statement is stepped or reset, so the bytes are
        // copied out. An empty blob comes back as a null pointer and gives an empty string.
        const void* p = sqlite().sqlite3_column_blob(s_, col);
        int n = sqlite().sqlite3_column_bytes(s_, col);
        return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* s_;
};

// Runs SQL that takes no values.
int exec(sqlite3* db, const char* sql) {
    return sqlite().sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// One write transaction; rolled back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start. What is then read inside the transaction, such
    // as a version, a duplicate or the next sequence number, cannot be changed by another writer
    // before the commit.
    explicit Transaction(sqlite3* db) : db_(db) { rc_ = exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Nothing is rolled back when BEGIN itself failed, as no transaction was started by this
        // object.
        if (rc_ == SQLITE_OK && !done_) exec(db_, "ROLLBACK");
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    SHORT begun() const { return status_of(rc_); }
    SHORT commit() {
        int rc = exec(db_, "COMMIT");
        // A failed COMMIT leaves this false, so the destructor still rolls the changes back.
        if (rc == SQLITE_OK) done_ = true;
        return status_of(rc);
    }

private:
    sqlite3* db_;
    int rc_;
    bool done_ = false;
};

// Reads the first column of the first row as an integer. A row is reported as SQLITE_OK, so
// callers have one code to compare with.
int pragma_value(sqlite3* db, const char* sql, int* value) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite().sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite().sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        *value = sqlite().sqlite3_column_int(s, 0);
        rc = SQLITE_OK;
    }
    sqlite().sqlite3_finalize(s);
    return rc;
}

// 0 when the database is a store of ours, 30 when it is something else, 2 (or another status) when it cannot
// be read.
SHORT check_identity(sqlite3* db) {
    int id = 0, version = 0;
    int rc = pragma_value(db, "PRAGMA application_id", &id);
    if (rc != SQLITE_OK) return status_of(rc);
    if (id != kApplicationId) return BTR_NOT_A_BTRIEVE_FILE;
    rc = pragma_value(db, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) return status_of(rc);
    return version == kFormatVersion ? BTR_OK : BTR_NOT_A_BTRIEVE_FILE;
}

// Fills `spec` from the single row of btr_file. The parsed specification must also measure the
// same as the stored blob, so a blob with bytes left over counts as damage. Every failure here is
// status 2.
SHORT read_spec(sqlite3* db, BtrFileSpec* spec) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite().sqlite3_prepare_v2(db, "SELECT spec FROM btr_file WHERE id = 1", -1, &s, nullptr);
    if (rc != SQLITE_OK) return BTR_IO_ERROR;
    SHORT st = BTR_IO_ERROR;
    if (sqlite().sqlite3_step(s) == SQLITE_ROW) {
        const BYTE* p = static_cast<const BYTE*>(sqlite().sqlite3_column_blob(s, 0));
        int n = sqlite().sqlite3_column_bytes(s, 0);
        // A specification that no longer reads is damage, whatever it says.
        if (p && n > 0 && btr_parse_file_spec(p, static_cast<DWORD>(n), spec) == BTR_OK &&
            btr_file_spec_size(*spec) == static_cast<DWORD>(n))
            st = BTR_OK;
    }
    sqlite().sqlite3_finalize(s);
    return st;
}

// Stops at the first statement that fails. Those already prepared stay in the store, and
// btr_store_open releases them by closing it.
SHORT prepare_all(BtrStore* store) {
    for (int i = 0; i < BTR_SQL_STATEMENT_COUNT; ++i) {
        int rc = sqlite().sqlite3_prepare_v3(store->db, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT,
                                             &store->statements[i], nullptr);
        if (rc != SQLITE_OK) return BTR_IO_ERROR;
    }
    return BTR_OK;
}

SHORT open_db(const std::string& path, int flags, sqlite3** db) {
    *db = nullptr;
    if (!sqlite_library()) return BTR_IO_ERROR;
    // SQLite does not read the file's header yet: a file that is no database can open here and
    // fail at the first query, in check_identity.
    int rc = sqlite().sqlite3_open_v2(path.c_str(), db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails, and it has to be closed as
        // well. Callers then see null and have nothing to release.
        sqlite().sqlite3_close(*db);
        *db = nullptr;
        if (rc == SQLITE_CANTOPEN) return errno == EACCES ? BTR_ACCESS_DENIED : BTR_FILE_NOT_FOUND;
        return status_of(rc);
    }
    sqlite().sqlite3_busy_timeout(*db, kBusyTimeoutMs);
    // Keeps results to primary codes, the ones the comparisons in this code name.
    sqlite().sqlite3_extended_result_codes(*db, 0);
    return BTR_OK;
}

// Must run inside a transaction of the caller, so that a failure halfway leaves neither tables
// without a specification nor a specification without the identity marks.
SHORT write_schema(sqlite3* db, const BtrFileSpec& spec) {
    for (const char* sql : kSchema) {
        if (int rc = exec(db, sql); rc != SQLITE_OK) return status_of(rc);
    }
    // Sized by the same function that read_spec uses to check the blob's length.
    std::vector<BYTE> bytes(btr_file_spec_size(spec));
    btr_write_file_spec(spec, bytes.data());
    sqlite3_stmt* s = nullptr;
    int rc =
        sqlite().sqlite3_prepare_v2(db, "INSERT INTO btr_file(id, spec) VALUES (1, ?1)", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        sqlite().sqlite3_bind_blob(s, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        rc = sqlite().sqlite3_step(s);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Also reached when the prepare failed; finalising a null statement does nothing.
    sqlite().sqlite3_finalize(s);
    if (rc != SQLITE_OK) return status_of(rc);
    char pragma[64];
    snprintf(pragma, sizeof pragma, "PRAGMA application_id = %d", kApplicationId);
    if (int r = exec(db, pragma); r != SQLITE_OK) return status_of(r);
    snprintf(pragma, sizeof pragma, "PRAGMA user_version = %d", kFormatVersion);
    return status_of(exec(db, pragma));
}

// Empties a store of ours and gives it the new specification, in one transaction.
SHORT reset_store(sqlite3* db, const BtrFileSpec& spec) {
    Transaction t(db);
    if (SHORT st = t.begun(); st != BTR_OK) return st;
    // Dropping btr_key drops its index by position too, so write_schema can create all of them
    // again under the same names.
    const char* drops[] = {"DROP TABLE IF EXISTS btr_key", "DROP TABLE IF EXISTS btr_record",
                           "DROP TABLE IF EXISTS btr_file"};
    for (const char* sql : drops) {
        if (int rc = exec(db, sql); rc != SQLITE_OK) return status_of(rc);
    }
    if (SHORT st = write_schema(db, spec); st != BTR_OK) return st;
    return t.commit();
}

// Expects an empty database: the CREATE statements fail on tables that are already there.
SHORT fresh_store(sqlite3* db, const BtrFileSpec& spec) {
    Transaction t(db);
    if (SHORT st = t.begun(); st != BTR_OK) return st;
    if (SHORT st = write_schema(db, spec); st != BTR_OK) return st;
    return t.commit();
}

// The record as stored must hold at least the fixed part, or keys could not be read from it.
bool record_sane(const BtrStore* store, const std::string& data) {
    // A longer record passes because a variable part may follow. With a record length of 100,
    // sizes 100 and 130 pass and 99 does not.
    return data.size() >= store->spec.record_length;
}

// One key of a record: the encoded blob the index sorts by, and whether the key counts as null. A
// null key gets no index entry.
struct KeyValue {
    std::string kval;
    bool null;
};

// Works out every key of a record; element k belongs to key number k. No length is passed, so
// `record` must hold at least the fixed part of the specification.
std::vector<KeyValue> keys_of(const BtrFileSpec& spec, const BYTE* record) {
    std::vector<KeyValue> out;
    for (size_t k = 0; k < spec.keys.size(); ++k) {
        std::string bytes = btr_key_bytes(spec, k, record);
        const BYTE* b = reinterpret_cast<const BYTE*>(bytes.data());
        out.push_back({btr_encode_key(spec, k, b), btr_key_is_null(spec, k, b)});
    }
    return out;
}

// 0 when no other record has this value in `key` (or duplicates are allowed), 5 when one has, or an error.
SHORT check_duplicate(BtrStore* store, size_t key, const std::string& kval, int64_t own_pos) {
    // Keys that allow duplicates need no lookup.
    if (store->spec.keys[key].duplicates) return BTR_OK;
    Stmt s(store, BTR_SQL_FIND_DUPLICATE);
    s.bind(1, static_cast<int64_t>(key));
    s.bind(2, kval);
    // Leaves the record itself out of the search, so an update does not collide with its own
    // entry.
    s.bind(3, own_pos);
    int rc = s.step();
    if (rc == SQLITE_ROW) return BTR_DUPLICATE_KEY;
    return rc == SQLITE_DONE ? BTR_OK : status_of(rc);
}

// Adds the entry after the others of equal key, which keeps duplicates in insertion order. The
// sequence is one more than the highest in use, or 1 for a new value: with 1 and 3 present the new
// entry gets 4. Must run inside the caller's transaction, or two writers could pick the same
// number.
SHORT add_entry(BtrStore* store, size_t key, const std::string& kval, int64_t pos) {
    int64_t seq;
    {
        Stmt s(store, BTR_SQL_NEXT_SEQUENCE);
        s.bind(1, static_cast<int64_t>(key));
        s.bind(2, kval);
        int rc = s.step();
        // This query gives a row even for an unused value, so finishing without one is an error;
        // passed on unchanged, SQLITE_DONE would read as success.
        if (rc != SQLITE_ROW) return status_of(rc == SQLITE_DONE ? SQLITE_ERROR : rc);
        seq = s.integer(0);
    }
    Stmt s(store, BTR_SQL_INSERT_ENTRY);
    s.bind(1, static_cast<int64_t>(key));
    s.bind(2, kval);
    s.bind(3, seq);
    s.bind(4, pos);
    int rc = s.step();
    return rc == SQLITE_DONE ? BTR_OK : status_of(rc);
}

// Runs a statement that returns no rows, with one or two numbers. A negative `b` means there is no
// second parameter. Deleting nothing is success too, which update and delete need for null keys
// that have no entry.
SHORT run(BtrStore* store, BtrStatement which, int64_t a, int64_t b = -1) {
    Stmt s(store, which);
    s.bind(1, a);
    if (b >= 0) s.bind(2, b);
    int rc = s.step();
    return rc == SQLITE_DONE ? BTR_OK : status_of(rc);
}

// Reads data and version of the record at `pos` inside the caller's transaction; 80 when it is gone or
// changed.
SHORT current_record(BtrStore* store, int64_t pos, int64_t version, std::string* data) {
    Stmt s(store, BTR_SQL_READ_RECORD);
    s.bind(1, pos);
    int rc = s.step();
    if (rc == SQLITE_DONE) return BTR_CONFLICT;
    if (rc != SQLITE_ROW) return status_of(rc);
    // The version goes up by one with each update. A caller that read version 3 gets status 80
    // once someone else has made it 4, instead of overwriting that change.
    if (s.integer(1) != version) return BTR_CONFLICT;
    *data = s.blob(0);
    return record_sane(store, *data) ? BTR_OK : BTR_IO_ERROR;
}

} // namespace

SHORT btr_store_open(const std::string& path, bool read_only, BtrStore* store) {
    store->read_only = read_only;
    SHORT st = open_db(path, read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, &store->db);
    // open_db has left the handle null, so there is nothing to close.
    if (st != BTR_OK) return st;
    st = check_identity(store->db);
    // The order matters: the specification is read only once the identity marks match, and the
    // statements can be prepared only on the tables of such a store.
    if (st == BTR_OK) st = read_spec(store->db, &store->spec);
    if (st == BTR_OK) st = prepare_all(store);
    if (st != BTR_OK) btr_store_close(store);
    return st;
}

void btr_store_close(BtrStore* store) {
    // A store that never opened has nothing to finalise (and the engine may not even be loaded).
    if (!store->db) return;
    // Statements go first, as sqlite3_close refuses a connection that still has some. Setting the
    // pointers to null makes a second close harmless.
    for (sqlite3_stmt*& s : store->statements) {
        sqlite().sqlite3_finalize(s);
        s = nullptr;
    }
    sqlite().sqlite3_close(store->db);
    store->db = nullptr;
}

SHORT btr_store_initialise(const std::string& path, int fd, const BtrFileSpec& spec) {
    sqlite3* db = nullptr;
    SHORT st = open_db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    // The open was allowed to create the file, so failing to find it is reported as a failed
    // create, 25 instead of 12.
    if (st != BTR_OK) return st == BTR_FILE_NOT_FOUND ? BTR_CREATE_IO_ERROR : st;
    // An intact store is emptied by a transaction, which respects other connections: if one holds
    // the lock, status 85 comes back and the old content stays. Only status 2 goes on to the
    // replacement below.
    if (check_identity(db) == BTR_OK) {
        st = reset_store(db, spec);
        if (st != BTR_IO_ERROR) {
            sqlite().sqlite3_close(db);
            return st;
        }
    }
    // Anything else under that name, a damaged store too, is replaced: empty the file and drop journals left
    // beside it, which would otherwise be played back into the new store.
    sqlite().sqlite3_close(db);
    // The file is emptied in place and not removed, so `fd` and the path still name the same file.
    // The connection is closed before this, as SQLite must not have the file open while its
    // content goes.
    if (ftruncate(fd, 0) != 0) return BTR_CREATE_IO_ERROR;
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        unlink((path + suffix).c_str());
    st = open_db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (st != BTR_OK) return st;
    st = fresh_store(db, spec);
    sqlite().sqlite3_close(db);
    return st;
}

SHORT btr_store_seek(BtrStore* store, size_t key, BtrSeek how, const std::string& kval, int64_t seq,
                     BtrEntry* out) {
    // The cast works because each BtrSeek value is defined as the statement that carries it out.
    Stmt s(store, static_cast<BtrStatement>(how));
    s.bind(1, static_cast<int64_t>(key));
    // First and last take no key and ignore `kval`; `seq` matters just to next and previous, whose
    // statements have a third parameter.
    if (how != BTR_SEEK_FIRST && how != BTR_SEEK_LAST) s.bind(2, kval);
    if (how == BTR_SEEK_NEXT || how == BTR_SEEK_PREVIOUS) s.bind(3, seq);
    int rc = s.step();
    // Finding nothing is status 9 for every kind of seek, an equal one included.
    if (rc == SQLITE_DONE) return BTR_END_OF_FILE;
    if (rc != SQLITE_ROW) return status_of(rc);
    out->kval = s.blob(0);
    out->seq = s.integer(1);
    out->pos = s.integer(2);
    out->data = s.blob(3);
    out->version = s.integer(4);
    return record_sane(store, out->data) ? BTR_OK : BTR_IO_ERROR;
}

// Reads the record first and then, for a key number of 0 or more, its index entry. The inner block
// releases the first statement before the second is used.
SHORT btr_store_read(BtrStore* store, int64_t pos, int key, BtrEntry* out) {
    {
        Stmt s(store, BTR_SQL_READ_RECORD);
        s.bind(1, pos);
        int rc = s.step();
        if (rc == SQLITE_DONE) return BTR_INVALID_RECORD_ADDRESS;
        if (rc != SQLITE_ROW) return status_of(rc);
        out->pos = pos;
        out->data = s.blob(0);
        out->version = s.integer(1);
    }
    if (!record_sane(store, out->data)) return BTR_IO_ERROR;
    // Cleared so that a reused `out` does not keep the entry of an earlier record.
    out->kval.clear();
    out->seq = 0;
    if (key < 0) return BTR_OK;
    Stmt s(store, BTR_SQL_ENTRY_OF_RECORD);
    s.bind(1, pos);
    s.bind(2, static_cast<int64_t>(key));
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        out->kval = s.blob(0);
        out->seq = s.integer(1);
        return BTR_OK;
    }
    // A record whose key is null has no entry; that is success with the empty values set above.
    return rc == SQLITE_DONE ? BTR_OK : status_of(rc);
}

// Checks every key before writing, then stores the record, then its entries, which need the new
// position.
SHORT btr_store_insert(BtrStore* store, const BYTE* data, DWORD length, int64_t* pos) {
    if (store->read_only) return BTR_ACCESS_DENIED;
    std::vector<KeyValue> keys = keys_of(store->spec, data);
    Transaction t(store->db);
    if (SHORT st = t.begun(); st != BTR_OK) return st;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].null) continue;
        // Positions start at 1, so 0 excludes no record from the search.
        if (SHORT st = check_duplicate(store, k, keys[k].kval, 0); st != BTR_OK) return st;
    }
    {
        Stmt s(store, BTR_SQL_INSERT_RECORD);
        s.bind(1, data, length);
        int rc = s.step();
        if (rc != SQLITE_DONE) return status_of(rc);
    }
    int64_t p = sqlite().sqlite3_last_insert_rowid(store->db);
    // Returning here rolls the insert back, so a record with an unusable position is not kept.
    if (p <= 0 || p > kMaxPosition) return BTR_DISK_FULL;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].null) continue;
        if (SHORT st = add_entry(store, k, keys[k].kval, p); st != BTR_OK) return st;
    }
    // `pos` is set only after the commit, so a failed insert leaves the caller's value alone.
    if (SHORT st = t.commit(); st != BTR_OK) return st;
    *pos = p;
    return BTR_OK;
}

// Replaces the record and only those index entries whose key changed. All keys are checked before
// the first write, against the record as it stands inside the transaction.
SHORT btr_store_update(BtrStore* store, int64_t pos, int64_t version, const BYTE* data, DWORD length) {
    if (store->read_only) return BTR_ACCESS_DENIED;
    std::vector<KeyValue> keys = keys_of(store->spec, data);
    Transaction t(store->db);
    if (SHORT st = t.begun(); st != BTR_OK) return st;
    std::string old_data;
    if (SHORT st = current_record(store, pos, version, &old_data); st != BTR_OK) return st;
    std::vector<KeyValue> old_keys = keys_of(store->spec, reinterpret_cast<const BYTE*>(old_data.data()));
    std::vector<bool> changed(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        // The null flag is compared as well as the blob, because it alone decides whether the
        // record has an entry.
        changed[k] = keys[k].kval != old_keys[k].kval || keys[k].null != old_keys[k].null;
        if (!changed[k]) continue;
        if (!store->spec.keys[k].modifiable) return BTR_KEY_NOT_MODIFIABLE;
        // A key that becomes null leaves the index, so it cannot collide with another record.
        if (!keys[k].null) {
            if (SHORT st = check_duplicate(store, k, keys[k].kval, pos); st != BTR_OK) return st;
        }
    }
    {
        Stmt s(store, BTR_SQL_UPDATE_RECORD);
        s.bind(1, data, length);
        s.bind(2, pos);
        int rc = s.step();
        if (rc != SQLITE_DONE) return status_of(rc);
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        // An unchanged key keeps its entry and sequence number, so the record holds its place
        // among duplicates. A changed one goes to the end of its new value.
        if (!changed[k]) continue;
        if (SHORT st = run(store, BTR_SQL_DELETE_ENTRY, pos, static_cast<int64_t>(k)); st != BTR_OK)
            return st;
        if (keys[k].null) continue;
        if (SHORT st = add_entry(store, k, keys[k].kval, pos); st != BTR_OK) return st;
    }
    return t.commit();
}

SHORT btr_store_delete(BtrStore* store, int64_t pos, int64_t version) {
    if (store->read_only) return BTR_ACCESS_DENIED;
    Transaction t(store->db);
    if (SHORT st = t.begun(); st != BTR_OK) return st;
    std::string old_data;
    // The data is not needed, but this call makes sure the record is still there with the expected
    // version.
    if (SHORT st = current_record(store, pos, version, &old_data); st != BTR_OK) return st;
    // Entries and record go in one transaction, so no index entry is left pointing at a missing
    // record.
    if (SHORT st = run(store, BTR_SQL_DELETE_ENTRIES, pos); st != BTR_OK) return st;
    if (SHORT st = run(store, BTR_SQL_DELETE_RECORD, pos); st != BTR_OK) return st;
    return t.commit();
}

SHORT btr_store_count(BtrStore* store, DWORD* records) {
    Stmt s(store, BTR_SQL_COUNT_RECORDS);
    int rc = s.step();
    if (rc != SQLITE_ROW) return status_of(rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    *records = static_cast<DWORD>(s.integer(0));
    return BTR_OK;
}

// Counts values in the index, so records whose key is null add nothing.
SHORT btr_store_count_distinct(BtrStore* store, size_t key, DWORD* values) {
    Stmt s(store, BTR_SQL_COUNT_DISTINCT);
    s.bind(1, static_cast<int64_t>(key));
    int rc = s.step();
    if (rc != SQLITE_ROW) return status_of(rc == SQLITE_DONE ? SQLITE_ERROR : rc);
    *values = static_cast<DWORD>(s.integer(0));
    return BTR_OK;
}
