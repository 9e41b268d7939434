// Helpers for the keyed-file tests: a scratch folder, file specifications, and a cursor wrapper over BTRCALL.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/btrieve/btrieve.h"
#include "tests/support/temp_dir.h"

namespace btrtest {

// Builds the byte buffers that create keyed files and drives them through BTRCALL. Key segments go
// into a specification, which is then handed to the create call, and a cursor opened on the same
// name carries out the record operations. A cursor's calls share its position block and its data,
// length and key buffers, so each call can overwrite what the one before it left there.
struct Seg {
    WORD position;
    WORD length;
    WORD flags = 0;
    BYTE type = 0;
    BYTE null_value = 0;
};

// A file specification; every segment but the last of a key gets the segmented flag.
inline std::vector<BYTE> file_spec(WORD record_length, WORD page_size, WORD file_flags,
                                   const std::vector<std::vector<Seg>>& keys) {
    size_t segments = 0;
    for (const auto& k : keys)
        segments += k.size();
    // Zero-filled, so the bytes not written below, such as 5 to 9 of the header and 6 to 9 of each
    // key entry, stay 0.
    std::vector<BYTE> spec(BTR_FILE_SPEC_SIZE + segments * BTR_KEY_SPEC_SIZE, 0);
    write_le16(spec.data(), record_length);
    write_le16(spec.data() + 2, page_size);
    // Counts keys, not segments: keys of two and one segments give 2 here but three entries below.
    spec[4] = static_cast<BYTE>(keys.size());
    write_le16(spec.data() + 10, file_flags);
    size_t at = BTR_FILE_SPEC_SIZE;
    for (const auto& k : keys) {
        for (size_t i = 0; i < k.size(); ++i) {
            WORD flags = k[i].flags;
            // The flag says that the next entry continues this key, so a one-segment key never
            // gets it here.
            if (i + 1 < k.size()) flags |= BTR_KEY_SEGMENTED;
            write_le16(spec.data() + at, k[i].position);
            write_le16(spec.data() + at + 2, k[i].length);
            write_le16(spec.data() + at + 4, flags);
            spec[at + 10] = k[i].type;
            spec[at + 11] = k[i].null_value;
            at += BTR_KEY_SPEC_SIZE;
        }
    }
    return spec;
}

// Takes `spec` by value because it may be lengthened. A `data_length` above its size pads it with
// zeros, a smaller one announces only its first bytes, and 0 means the whole of it.
inline SHORT create_file(const std::string& name, std::vector<BYTE> spec, CHAR key_number = 0,
                         DWORD data_length = 0) {
    std::string key = name;
    key.push_back('\0');
    DWORD len = data_length ? data_length : static_cast<DWORD>(spec.size());
    if (spec.size() < len) spec.resize(len, 0);
    BYTE block[BTR_POSITION_BLOCK_SIZE] = {};
    return BTRCALL(BTR_OP_CREATE, block, spec.data(), &len, key.data(), static_cast<BYTE>(key.size()),
                   key_number);
}

// One position block and the buffers of the calls made through it.
class Cursor {
public:
    Cursor() { memset(block, 0, sizeof block); }

    // The name goes in a local buffer, so `key` keeps its content; the mode travels in the key
    // number argument.
    SHORT open(const std::string& name, CHAR mode = BTR_MODE_NORMAL) {
        std::string key = name;
        key.push_back('\0');
        DWORD len = 0;
        return BTRCALL(BTR_OP_OPEN, block, nullptr, &len, key.data(), static_cast<BYTE>(key.size()), mode);
    }
    SHORT close() { return plain(BTR_OP_CLOSE); }

    SHORT plain(WORD op, CHAR key_number = 0) {
        length = sizeof data;
        return BTRCALL(op, block, data, &length, key, sizeof key, key_number);
    }
    // A get or insert with `key_bytes` in the key buffer; the record comes back in `data`/`length`.
    SHORT get(WORD op, const std::string& key_bytes, CHAR key_number = 0, DWORD buffer = sizeof data) {
        // Clears what an earlier, longer key left behind. `key_bytes` must fit in
        // BTR_MAX_KEY_LENGTH.
        memset(key, 0, sizeof key);
        memcpy(key, key_bytes.data(), key_bytes.size());
        length = buffer;
        return BTRCALL(op, block, data, &length, key, sizeof key, key_number);
    }
    // Passes `key` as the previous call left it.
    SHORT get(WORD op, CHAR key_number = 0) {
        length = sizeof data;
        return BTRCALL(op, block, data, &length, key, sizeof key, key_number);
    }
    // `record` may have at most 4096 bytes, the size of `data`; its own size is the length passed.
    SHORT write(WORD op, const std::string& record, CHAR key_number = 0) {
        memcpy(data, record.data(), record.size());
        length = static_cast<DWORD>(record.size());
        return BTRCALL(op, block, data, &length, key, sizeof key, key_number);
    }
    SHORT position(DWORD* pos) {
        length = sizeof data;
        SHORT st = BTRCALL(BTR_OP_GET_POSITION, block, data, &length, key, sizeof key, 0);
        // On failure `*pos` keeps its old value.
        if (st == BTR_OK) *pos = read_le32(data);
        return st;
    }
    SHORT unlock(CHAR key_number, DWORD pos = 0) {
        // Low byte first: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            data[i] = static_cast<BYTE>(pos >> (8 * i));
        length = 4;
        return BTRCALL(BTR_OP_UNLOCK, block, data, &length, key, sizeof key, key_number);
    }
    // Depends on the `length` left by the latest call, so read it before making another.
    std::string record() const { return std::string(reinterpret_cast<const char*>(data), length); }

    BYTE block[BTR_POSITION_BLOCK_SIZE];
    BYTE data[4096];
    DWORD length = 0;
    BYTE key[BTR_MAX_KEY_LENGTH];
};

} // namespace btrtest
