// Cells owned by a scope. A fatal error (the exit helper, a runtime error that ends the program)
// unwinds through every caller, so a cell or a converted copy held in a local across a call is
// freed by its owner's destructor, never by a release written after the call.
//
// ScopedCell: a cell that lives in the scope (a stack local, a member), an empty text at first; its
// buffer is freed when the scope ends. ConvertedCell: what value_as_number or value_as_text gave
// for a cell: the cell itself, or a new cell that the scope deletes.
#pragma once

#include <cstring>

#include "core/values/value_cell.h"

class ScopedCell {
public:
    ScopedCell() {
        std::memset(static_cast<void*>(&cell_), 0, sizeof cell_);
        value_set_empty_text(&cell_);
    }
    ~ScopedCell() { value_free_buffer(&cell_); }
    ScopedCell(const ScopedCell&) = delete;
    ScopedCell& operator=(const ScopedCell&) = delete;

    ValueCell* get() { return &cell_; }
    const ValueCell* get() const { return &cell_; }

private:
    ValueCell cell_;
};

class ConvertedCell {
public:
    ConvertedCell(const ValueCell* given, ValueCell* converted) : given_(given), converted_(converted) {}
    ~ConvertedCell() {
        if (converted_ != given_) value_delete(converted_);
    }
    ConvertedCell(const ConvertedCell&) = delete;
    ConvertedCell& operator=(const ConvertedCell&) = delete;

    ValueCell* get() const { return converted_; }
    ValueCell* operator->() const { return converted_; }

private:
    const ValueCell* given_;
    ValueCell* converted_;
};
