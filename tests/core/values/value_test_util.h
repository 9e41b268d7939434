// Helpers for tests of value cells.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/value_cell.h"

// A cell deleted with the test.
struct Cell {
    ValueCell* cell = value_new();
    Cell() = default;
    explicit Cell(const char* text) { set(text); }
    ~Cell() { value_delete(cell); }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;
    ValueCell* operator->() { return cell; }
    operator ValueCell*() { return cell; }
    void set(const char* text, BYTE type = VALUE_TEXT) { set_bytes(text, std::strlen(text), type); }
    void set_bytes(const char* bytes, size_t length, BYTE type) {
        cell->type = type;
        cell->length = static_cast<DWORD>(length);
        value_fit_buffer(cell);
        std::memcpy(cell->buffer, bytes, length);
    }
    void set_bcd(const char* text) {
        cell->type = VALUE_BCD;
        cell->length = VALUE_NUMBER_LENGTH;
        value_fit_buffer(cell);
        std::memcpy(cell->buffer, text_to_bcd(text), BCD_SIZE);
    }
};

inline std::string bytes_of(const ValueCell* cell) {
    return std::string(cell->buffer, cell->length);
}

// The text form of a cell's value, without changing the cell.
inline std::string shown(ValueCell* cell) {
    ValueCell* text = value_as_text(cell, CONVERT_ALWAYS_NEW);
    std::string s = bytes_of(text);
    if (text != cell) value_delete(text);
    return s;
}

// Fills a cell from a short description: "t:..." text, "b:..." binary, "i:..." int32, "n:..." a
// number text converted to the current form (integral values stay in the current form too).
inline void make(Cell& cell, const char* spec) {
    const char* v = spec + 2;
    switch (spec[0]) {
    case 't':
        cell.set(v);
        break;
    case 'b':
        cell.set(v, VALUE_BINARY);
        break;
    case 'i':
        value_set_int(cell, std::atoi(v));
        break;
    default:
        cell.set(v);
        value_as_number(cell, 0);
        break;
    }
}
