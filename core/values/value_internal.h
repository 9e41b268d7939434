// Byte-level helpers shared by the value-cell sources.
#pragma once

#include <bit>
#include <cstdint>

#include "core/values/value_cell.h"

// The int32 of a VALUE_INT cell, little-endian in the first four bytes.
inline void store_int(ValueCell* cell, LONG value) {
    DWORD v = static_cast<DWORD>(value);
    for (int i = 0; i < 4; ++i)
        cell->buffer[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The IEEE double of a VALUE_DOUBLE cell, little-endian.
inline void write_double(BYTE* out, double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<BYTE>((bits >> (8 * i)) & 0xFF);
}
inline void store_double(ValueCell* cell, double value) {
    write_double(reinterpret_cast<BYTE*>(cell->buffer), value);
}

inline double load_double(const ValueCell* cell) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<BYTE>(cell->buffer[i]);
    return std::bit_cast<double>(bits);
}

// x moved a quarter away from zero and truncated: an integral double that is a hair off converts
// to the integer it stands for. Saturates beyond 32 bits.
LONG biased_long(double x);
