// Bounded reading and growing writing of packed records, word by word, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/types.h"

// Reads a record front to back. Every read is checked against the record's end; once a read fails
// the reader stays failed and every later read gives zeros, so a caller checks `ok` once at the end
// of a step.
struct RecordReader {
    const BYTE* data;
    size_t length;
    size_t pos;
    bool ok;

    RecordReader(const BYTE* d, size_t n, size_t start = 0)
        : data(d), length(n), pos(start), ok(start <= n) {}

    bool has(uint64_t n) const { return ok && n <= length - pos; }

    DWORD u32() {
        if (!has(4)) {
            ok = false;
            return 0;
        }
        const BYTE* p = data + pos;
        pos += 4;
        return read_le32(p);
    }
    // A run of `n` bytes; nullptr (and failed) when the record ends first.
    const BYTE* bytes(uint64_t n) {
        if (!has(n)) {
            ok = false;
            return nullptr;
        }
        const BYTE* p = data + pos;
        pos += size_t(n);
        return p;
    }
    bool skip(uint64_t n) { return bytes(n) != nullptr || n == 0; }
    // Moves on to the next multiple of 4 from the record's start.
    void align4() {
        size_t aligned = (pos + 3) & ~size_t(3);
        if (aligned > length) {
            ok = false;
            return;
        }
        pos = aligned;
    }
};

// Appends to a record under construction; the record is zero-filled, so padding is zero.
struct RecordWriter {
    std::vector<BYTE> out;

    size_t size() const { return out.size(); }
    void u32(DWORD v) { append_le32(&out, v); }
    void put32_at(size_t at, DWORD v) { write_le32(out.data() + at, v); }
    void bytes(const void* p, size_t n) {
        const size_t at = out.size();
        out.resize(at + n);
        if (n) std::memcpy(out.data() + at, p, n);
    }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
    void align4() { zeros((4 - out.size() % 4) % 4); }
};

inline DWORD round_up4(DWORD n) {
    return (n + 3) & ~DWORD(3);
}
inline DWORD round_up8(DWORD n) {
    return (n + 7) & ~DWORD(7);
}
