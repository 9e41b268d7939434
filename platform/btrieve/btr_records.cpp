// Record operations of an open cursor: the gets (by key, by step through an index, by position), insert,
// update, delete, get position and unlock, with their record locks.
#include <cstring>

#include "platform/base/byte_order.h"
#include "platform/base/clock.h"
#include "platform/btrieve/btr_cursor.h"
#include "platform/btrieve/btr_files.h"
#include "platform/btrieve/btrieve.h"

namespace {

// Rounds of "the record moved while it was being locked" before a get gives up.
constexpr int kMaxRelocations = 100;

const BtrFileSpec& spec_of(const BtrCursor* c) {
    return c->file->store.spec;
}

// 0, or 6 for a key number the file does not have, or 21 when that key does not fit the key buffer.
SHORT check_key(const BtrCursor* c, const BtrCall& call) {
    const BtrFileSpec& spec = spec_of(c);
    if (call.key_number < 0 || static_cast<size_t>(call.key_number) >= spec.keys.size())
        return BTR_INVALID_KEY_NUMBER;
    if (spec.keys[static_cast<size_t>(call.key_number)].length > call.key_size)
        return BTR_KEY_BUFFER_TOO_SHORT;
    return BTR_OK;
}

// A record to be written must hold the fixed part; a file of fixed-length records takes exactly that.
SHORT check_record_length(const BtrFileSpec& spec, DWORD length) {
    if (btr_is_variable_length(spec))
        return length >= spec.record_length ? BTR_OK : BTR_DATA_BUFFER_TOO_SHORT;
    return length == spec.record_length ? BTR_OK : BTR_DATA_BUFFER_TOO_SHORT;
}

void set_length(const BtrCall& call, DWORD length) {
    if (call.data_length) *call.data_length = length;
}

// Copies a record into the caller's data buffer. A buffer too short for all of it gets as much of a
// variable-length record as fits (at least the fixed part), or nothing, and status 22.
SHORT give_record(const BtrFileSpec& spec, const std::string& data, const BtrCall& call) {
    if (call.data_size >= data.size()) {
        if (!data.empty()) memcpy(call.data, data.data(), data.size());
        set_length(call, static_cast<DWORD>(data.size()));
        return BTR_OK;
    }
    if (btr_is_variable_length(spec) && call.data_size >= spec.record_length) {
        memcpy(call.data, data.data(), call.data_size);
        set_length(call, call.data_size);
        return BTR_DATA_BUFFER_TOO_SHORT;
    }
    set_length(call, 0);
    return BTR_DATA_BUFFER_TOO_SHORT;
}

void give_key(const BtrCursor* c, size_t key, const std::string& data, const BtrCall& call) {
    std::string bytes = btr_key_bytes(spec_of(c), key, reinterpret_cast<const BYTE*>(data.data()));
    memcpy(call.key, bytes.data(), bytes.size());
}

void set_currency(BtrCursor* c, int key, const BtrEntry& e) {
    c->on_record = true;
    c->pos = e.pos;
    c->version = e.version;
    c->key = key;
    c->has_entry = e.seq != 0;
    c->kval = e.kval;
    c->seq = e.seq;
}

// Finds the entry that a get operation asks for.
SHORT locate(BtrCursor* c, const BtrCall& call, const std::string& wanted, int64_t direct_pos, BtrEntry* e) {
    BtrStore* store = &c->file->store;
    size_t key = static_cast<size_t>(call.key_number);
    switch (call.operation) {
    case BTR_OP_GET_EQUAL: {
        SHORT st = btr_store_seek(store, key, BTR_SEEK_EQUAL, wanted, 0, e);
        return st == BTR_END_OF_FILE ? BTR_KEY_NOT_FOUND : st;
    }
    case BTR_OP_GET_GREATER:
        return btr_store_seek(store, key, BTR_SEEK_GREATER, wanted, 0, e);
    case BTR_OP_GET_GREATER_OR_EQUAL:
        return btr_store_seek(store, key, BTR_SEEK_GREATER_OR_EQUAL, wanted, 0, e);
    case BTR_OP_GET_LESS:
        return btr_store_seek(store, key, BTR_SEEK_LESS, wanted, 0, e);
    case BTR_OP_GET_LESS_OR_EQUAL:
        return btr_store_seek(store, key, BTR_SEEK_LESS_OR_EQUAL, wanted, 0, e);
    case BTR_OP_GET_FIRST:
        return btr_store_seek(store, key, BTR_SEEK_FIRST, std::string(), 0, e);
    case BTR_OP_GET_LAST:
        return btr_store_seek(store, key, BTR_SEEK_LAST, std::string(), 0, e);
    case BTR_OP_GET_NEXT:
        return btr_store_seek(store, key, BTR_SEEK_NEXT, c->kval, c->seq, e);
    case BTR_OP_GET_PREVIOUS:
        return btr_store_seek(store, key, BTR_SEEK_PREVIOUS, c->kval, c->seq, e);
    case BTR_OP_GET_DIRECT:
        return btr_store_read(store, direct_pos, call.key_number, e);
    default:
        return BTR_INVALID_OPERATION;
    }
}

// Locates the record and, when the call asks for it, locks it: a lock held by another process gives 84 at
// once (no-wait biases) or after waiting up to the limit (wait biases). Once locked, the record is looked for
// again, so that what is returned is what is locked.
SHORT locate_and_lock(BtrCursor* c, const BtrCall& call, const std::string& wanted, int64_t direct_pos,
                      BtrEntry* e) {
    bool lock = call.bias != 0;
    bool wait = call.bias == BTR_SINGLE_WAIT_LOCK || call.bias == BTR_MULTIPLE_WAIT_LOCK;
    DWORD start = GetTickCount();
    for (int relocations = 0;;) {
        SHORT st = locate(c, call, wanted, direct_pos, e);
        if (st != BTR_OK || !lock) return st;
        bool had = btr_record_lock_held(c->file, e->pos, c->id);
        int r = btr_record_lock_try(c->file, e->pos, c->id);
        if (r < 0) return BTR_IO_ERROR;
        if (r == 1) {
            BtrEntry again;
            st = locate(c, call, wanted, direct_pos, &again);
            if (st == BTR_OK && again.pos == e->pos) {
                *e = std::move(again);
                return BTR_OK;
            }
            if (!had) btr_record_lock_drop(c->file, e->pos, c->id);
            if (st != BTR_OK) return st;
            if (++relocations > kMaxRelocations) return BTR_RECORD_LOCKED;
            continue;
        }
        if (!wait || GetTickCount() - start >= BTR_LOCK_WAIT_LIMIT_MS) return BTR_RECORD_LOCKED;
        Sleep(BTR_LOCK_RETRY_MS);
    }
}

// Takes the record at the cursor's position for the length of one change unless this process holds it.
SHORT lock_for_change(BtrCursor* c) {
    int r = btr_record_lock_try(c->file, c->pos, 0);
    if (r == 1) return BTR_OK;
    return r == 0 ? BTR_RECORD_LOCKED : BTR_IO_ERROR;
}

void drop_single_lock(BtrCursor* c) {
    if (c->single_lock == 0) return;
    btr_record_lock_drop(c->file, c->single_lock, c->id);
    c->single_lock = 0;
}

// After a change the cursor stands on the changed record in the call's key.
SHORT stand_on(BtrCursor* c, const BtrCall& call, int64_t pos) {
    BtrEntry e;
    SHORT st = btr_store_read(&c->file->store, pos, call.key_number, &e);
    if (st != BTR_OK) return st == BTR_INVALID_RECORD_ADDRESS ? BTR_IO_ERROR : st;
    set_currency(c, call.key_number, e);
    give_key(c, static_cast<size_t>(call.key_number), e.data, call);
    return BTR_OK;
}

} // namespace

SHORT btr_get(BtrCursor* c, const BtrCall& call) {
    if (SHORT st = check_key(c, call); st != BTR_OK) return st;
    bool single = call.bias == BTR_SINGLE_WAIT_LOCK || call.bias == BTR_SINGLE_NOWAIT_LOCK;
    bool multiple = call.bias == BTR_MULTIPLE_WAIT_LOCK || call.bias == BTR_MULTIPLE_NOWAIT_LOCK;
    if (single && !c->multiple_locks.empty()) return BTR_INCOMPATIBLE_LOCK_TYPE;
    if (multiple && c->single_lock != 0) return BTR_INCOMPATIBLE_LOCK_TYPE;

    size_t key = static_cast<size_t>(call.key_number);
    std::string wanted;
    int64_t direct_pos = 0;
    switch (call.operation) {
    case BTR_OP_GET_NEXT:
    case BTR_OP_GET_PREVIOUS:
        if (c->key >= 0 && c->key != call.key_number) return BTR_DIFFERENT_KEY_NUMBER;
        if (!c->has_entry) return BTR_INVALID_POSITIONING;
        break;
    case BTR_OP_GET_DIRECT:
        if (call.data_size < 4) return BTR_DATA_BUFFER_TOO_SHORT;
        direct_pos = read_le32(call.data);
        if (direct_pos == 0) return BTR_INVALID_RECORD_ADDRESS;
        break;
    case BTR_OP_GET_FIRST:
    case BTR_OP_GET_LAST:
        break;
    default:
        wanted = btr_encode_key(spec_of(c), key, call.key);
        break;
    }

    BtrEntry e;
    if (SHORT st = locate_and_lock(c, call, wanted, direct_pos, &e); st != BTR_OK) return st;
    if (single) {
        if (c->single_lock != e.pos) drop_single_lock(c);
        c->single_lock = e.pos;
    } else if (multiple) {
        c->multiple_locks.insert(e.pos);
    }
    set_currency(c, call.key_number, e);
    give_key(c, key, e.data, call);
    return give_record(spec_of(c), e.data, call);
}

SHORT btr_insert(BtrCursor* c, const BtrCall& call) {
    if (c->read_only) return BTR_ACCESS_DENIED;
    if (SHORT st = check_key(c, call); st != BTR_OK) return st;
    if (SHORT st = check_record_length(spec_of(c), call.data_size); st != BTR_OK) return st;
    int64_t pos = 0;
    if (SHORT st = btr_store_insert(&c->file->store, call.data, call.data_size, &pos); st != BTR_OK)
        return st;
    return stand_on(c, call, pos);
}

SHORT btr_update(BtrCursor* c, const BtrCall& call) {
    if (c->read_only) return BTR_ACCESS_DENIED;
    if (!c->on_record) return BTR_INVALID_POSITIONING;
    if (SHORT st = check_key(c, call); st != BTR_OK) return st;
    if (SHORT st = check_record_length(spec_of(c), call.data_size); st != BTR_OK) return st;
    if (SHORT st = lock_for_change(c); st != BTR_OK) return st;
    SHORT st = btr_store_update(&c->file->store, c->pos, c->version, call.data, call.data_size);
    btr_record_lock_drop(c->file, c->pos, 0);
    if (st != BTR_OK) return st;
    // An update ends a single record lock on the record; multiple record locks stay until unlocked.
    if (c->single_lock == c->pos) drop_single_lock(c);
    return stand_on(c, call, c->pos);
}

SHORT btr_delete(BtrCursor* c, const BtrCall&) {
    if (c->read_only) return BTR_ACCESS_DENIED;
    if (!c->on_record) return BTR_INVALID_POSITIONING;
    if (SHORT st = lock_for_change(c); st != BTR_OK) return st;
    SHORT st = btr_store_delete(&c->file->store, c->pos, c->version);
    btr_record_lock_drop(c->file, c->pos, 0);
    if (st != BTR_OK) return st;
    if (c->single_lock == c->pos) drop_single_lock(c);
    if (c->multiple_locks.erase(c->pos)) btr_record_lock_drop(c->file, c->pos, c->id);
    // The index entry it stood on stays the place from which next and previous go on.
    c->on_record = false;
    return BTR_OK;
}

SHORT btr_get_position(BtrCursor* c, const BtrCall& call) {
    if (!c->on_record) return BTR_INVALID_POSITIONING;
    if (call.data_size < 4) return BTR_DATA_BUFFER_TOO_SHORT;
    write_le32(call.data, static_cast<DWORD>(c->pos));
    set_length(call, 4);
    return BTR_OK;
}

SHORT btr_unlock(BtrCursor* c, const BtrCall& call) {
    if (call.key_number >= 0) {
        drop_single_lock(c);
        return BTR_OK;
    }
    if (call.key_number == BTR_UNLOCK_ONE_MULTIPLE) {
        if (call.data_size < 4) return BTR_DATA_BUFFER_TOO_SHORT;
        int64_t pos = read_le32(call.data);
        if (c->multiple_locks.erase(pos)) btr_record_lock_drop(c->file, pos, c->id);
        return BTR_OK;
    }
    if (call.key_number == BTR_UNLOCK_ALL_MULTIPLE) {
        for (int64_t pos : c->multiple_locks)
            btr_record_lock_drop(c->file, pos, c->id);
        c->multiple_locks.clear();
        return BTR_OK;
    }
    return BTR_INVALID_KEY_NUMBER;
}

void btr_drop_cursor_locks(BtrCursor* c) {
    drop_single_lock(c);
    for (int64_t pos : c->multiple_locks)
        btr_record_lock_drop(c->file, pos, c->id);
    c->multiple_locks.clear();
}
