// Cursors (one per position block) and the arguments of one call, shared by the file operations
// (btr_call.cpp) and the record operations (btr_records.cpp).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/base/types.h"

struct BtrSharedFile;

struct BtrCursor {
    DWORD id = 0;
    BtrSharedFile* file = nullptr;
    bool exclusive = false;
    bool read_only = false;
    // Physical currency: the record the cursor stands on.
    bool on_record = false;
    int64_t pos = 0;
    int64_t version = 0;
    // Logical currency: the index entry the cursor stands on or, after a delete, stood on.
    int key = -1;
    bool has_entry = false;
    std::string kval;
    int64_t seq = 0;
    // Record locks of this cursor.
    int64_t single_lock = 0;
    std::set<int64_t> multiple_locks;
};

struct BtrCall {
    WORD operation; // without its bias
    WORD bias;      // 0, 100, 200, 300 or 400
    BYTE* data;
    DWORD data_size;
    DWORD* data_length;
    BYTE* key;
    DWORD key_size;
    CHAR key_number;
};

SHORT btr_get(BtrCursor* cursor, const BtrCall& call);
SHORT btr_insert(BtrCursor* cursor, const BtrCall& call);
SHORT btr_update(BtrCursor* cursor, const BtrCall& call);
SHORT btr_delete(BtrCursor* cursor, const BtrCall& call);
SHORT btr_get_position(BtrCursor* cursor, const BtrCall& call);
SHORT btr_unlock(BtrCursor* cursor, const BtrCall& call);
// Gives up every record lock of the cursor.
void btr_drop_cursor_locks(BtrCursor* cursor);
