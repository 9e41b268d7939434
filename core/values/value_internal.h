// Byte-level helpers shared by the value-cell sources.
#pragma once

#include <bit>
#include <cstdint>

#include "core/values/value_cell.h"

// The int32 of a VALUE_INT cell, little-endian in the first four bytes.
inline void store_int(ValueCell* cell, LONG value) {
    write_le32(cell->buffer, static_cast<DWORD>(value));
}

// The IEEE double of a VALUE_DOUBLE cell, little-endian.
inline void write_double(BYTE* out, double value) {
    write_le64(out, std::bit_cast<uint64_t>(value));
}
inline void store_double(ValueCell* cell, double value) {
    write_double(reinterpret_cast<BYTE*>(cell->buffer), value);
}

inline double load_double(const ValueCell* cell) {
    return std::bit_cast<double>(read_le64(cell->buffer));
}

// x moved a quarter away from zero and truncated: an integral double that is a hair off converts
// to the integer it stands for. Saturates beyond 32 bits.
LONG biased_long(double x);
