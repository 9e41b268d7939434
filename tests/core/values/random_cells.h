// Cells for the tests that hold two ways of changing cells against each other: the whole state of a
// cell (its buffer included), cells that own or borrow buffers of their own so that two ways can run
// apart from the same states, random cells of every kind, and the whole numbers at the edges where the
// number verbs change their way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/values/bcd.h"
#include "tests/core/values/value_test_util.h"

// Everything a cell holds, its whole buffer included.
struct CellState {
    BYTE fixedBuffer, type, flags, reserved;
    DWORD capacity, length;
    bool hasBuffer;
    std::string bytes;
    bool operator==(const CellState&) const = default;
};

inline CellState state_of(const ValueCell* cell) {
    return {cell->fixedBuffer,
            cell->type,
            cell->flags,
            cell->reserved,
            cell->capacity,
            cell->length,
            cell->buffer != nullptr,
            cell->buffer ? std::string(cell->buffer, cell->capacity) : std::string()};
}

inline std::string describe(const CellState& s) {
    std::string hex;
    for (unsigned char c : s.bytes.substr(0, 16)) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return "fixed " + std::to_string(s.fixedBuffer) + " type " + std::to_string(s.type) + " flags " +
           std::to_string(s.flags) + " capacity " + std::to_string(s.capacity) + " length " +
           std::to_string(s.length) + " bytes " + hex;
}

// A cell that owns its buffer or borrows one of its own, so that two of them can be run apart
// from the same state.
class TestCell {
public:
    TestCell() { value_init(&cell_); }
    ~TestCell() { value_free_buffer(&cell_); }
    TestCell(const TestCell&) = delete;
    TestCell& operator=(const TestCell&) = delete;

    ValueCell* get() { return &cell_; }

    // Makes this cell the same as `state`; a borrowed buffer is this cell's own block.
    void Assign(const CellState& state) {
        value_free_buffer(&cell_);
        cell_.type = state.type;
        cell_.length = state.length;
        cell_.flags = state.flags;
        cell_.reserved = state.reserved;
        cell_.capacity = state.capacity;
        cell_.fixedBuffer = state.fixedBuffer;
        if (!state.hasBuffer) return;
        if (state.fixedBuffer) {
            borrowed_.assign(state.bytes.begin(), state.bytes.end());
            cell_.buffer = borrowed_.data();
        } else {
            cell_.buffer = static_cast<char*>(mem_alloc(state.capacity));
            std::memcpy(cell_.buffer, state.bytes.data(), state.capacity);
        }
    }

    CellState State() { return state_of(&cell_); }

private:
    ValueCell cell_;
    std::vector<char> borrowed_;
};

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    int Below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }

    // A cell state of a random kind with random contents; with `numbers`, only numbers and number
    // texts (the arithmetic verbs raise a runtime error for any other).
    CellState RandomCell(bool numbers = false) {
        Cell c;
        switch (Below(numbers ? 7 : 8)) {
        case 0:
        case 1:
        case 2:
            // Mostly the integer window, its edges and now and then just outside.
            value_set_int(c, WindowInt());
            break;
        case 3:
            value_set_int(c, static_cast<LONG>(rng_()));
            break;
        case 4: {
            if (Below(2)) {
                c.set_bcd(NumberText().c_str());
            } else {
                const std::string bcd = RawBcd();
                c.set_bytes(bcd.data(), bcd.size(), VALUE_BCD);
            }
            break;
        }
        case 5: {
            const double x = static_cast<double>(WindowInt()) / (1 + Below(4));
            c.set_bytes(reinterpret_cast<const char*>(&x), sizeof x, VALUE_DOUBLE);
            break;
        }
        case 6:
            c.set(NumberText().c_str());
            break;
        default: {
            const std::string bytes(static_cast<size_t>(Below(12)), static_cast<char>('A' + Below(26)));
            c.set_bytes(bytes.data(), bytes.size(), Below(2) ? VALUE_BINARY : VALUE_TEXT);
            break;
        }
        }
        c->flags = static_cast<BYTE>(Below(4));
        CellState s = state_of(c);
        switch (Below(4)) {
        case 0:
            // A borrowed buffer, large enough for a number or not.
            s.fixedBuffer = 1;
            s.capacity =
                std::max<DWORD>(s.length + (s.type == VALUE_TEXT ? 1 : 0), static_cast<DWORD>(Below(70)));
            s.bytes.resize(s.capacity, '\0');
            break;
        case 1:
            // An owned buffer of another size than a fit would leave.
            s.capacity = s.length + 1 + static_cast<DWORD>(Below(100));
            s.bytes.resize(s.capacity, '\0');
            break;
        default:
            break;
        }
        return s;
    }

    LONG WindowInt() {
        switch (Below(6)) {
        case 0:
            return (Below(2) ? 1 : -1) * (INT_WINDOW - Below(3));
        case 1:
            return (Below(2) ? 1 : -1) * (INT_WINDOW + 1 + Below(3));
        default:
            return static_cast<LONG>(rng_() % (2ULL * INT_WINDOW + 1)) - INT_WINDOW;
        }
    }

    // BCD bytes as records and old cells may hold them: integral or not, near the window's edges,
    // with leading zero digits, a damaged nibble, or zero of either sign and any exponent.
    std::string RawBcd() {
        std::string bytes(BCD_SIZE, '\0');
        const int digits = Below(4) == 0 ? Below(BCD_DIGITS + 1) : 1 + Below(11);
        bytes[0] = static_cast<char>((BCD_EXPONENT_BIAS + (Below(8) == 0 ? Below(40) - 20 : digits)) |
                                     (Below(2) ? BCD_SIGN : 0));
        for (int i = 0; i < digits; ++i) {
            int nibble = (i == 0 && Below(4) == 0) ? 0 : Below(10);
            if (Below(40) == 0) nibble = 10 + Below(6);
            if (digits == 10 && i == 0 && Below(2)) nibble = 1;
            char& b = bytes[static_cast<size_t>(1 + i / 2)];
            b = static_cast<char>(i % 2 ? (b & 0xF0) | nibble : (b & 0x0F) | (nibble << 4));
        }
        return bytes;
    }

    std::string NumberText() {
        std::string t = std::to_string(WindowInt());
        if (Below(2)) t += "." + std::to_string(Below(1000));
        return t;
    }

private:
    std::mt19937_64 rng_;
};

// Whole numbers at the edges where sums change their way: the integer window, 32 bits, a change in the
// count of digits, 14 digits (the sum of 14 nines and 1 has 15) and beyond, either sign, and fractions
// beside them.
inline constexpr const char* kWholeEdgeNumbers[] = {"0",
                                                    "1",
                                                    "-1",
                                                    "1073741823",
                                                    "1073741824",
                                                    "-1073741824",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "4294967295",
                                                    "4294967296",
                                                    "999999999",
                                                    "9999999999999",
                                                    "10000000000000",
                                                    "-10000000000000",
                                                    "99999999999999",
                                                    "-99999999999999",
                                                    "99999999999998",
                                                    "100000000000000",
                                                    "-100000000000000",
                                                    "9223372036854775807",
                                                    "0.5",
                                                    "-2.5",
                                                    "100.00",
                                                    "46341"};

// Puts one of the edge numbers into `c`: an int32 where it is one and `asInt`, else a BCD number.
inline void set_edge_number(Cell& c, const char* text, bool asInt) {
    const long long v = std::strtoll(text, nullptr, 10);
    if (asInt && v >= INT32_MIN && v <= INT32_MAX && !std::strchr(text, '.'))
        value_set_int(c, static_cast<LONG>(v));
    else
        c.set_bcd(text);
}
