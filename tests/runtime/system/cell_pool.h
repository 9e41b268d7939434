// Cells that a test hands to built-ins, each holding a text or an integer, deleted with the pool.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/values/scoped_cell.h"

class CellPool {
public:
    ValueCell* text(const std::string& value) {
        ValueCell* cell = cells_.emplace_back(std::make_unique<ScopedCell>())->get();
        value_set_text(cell, value.data(), static_cast<DWORD>(value.size()));
        return cell;
    }
    ValueCell* number(LONG value) {
        ValueCell* cell = cells_.emplace_back(std::make_unique<ScopedCell>())->get();
        value_set_int(cell, value);
        return cell;
    }
    // A text cell's bytes, or "#" and a number cell's value.
    static std::string text_of(const ValueCell* cell) {
        if (cell->type == VALUE_TEXT) return std::string(cell->buffer, cell->length);
        return "#" + std::to_string(value_to_long(cell));
    }

private:
    std::vector<std::unique_ptr<ScopedCell>> cells_;
};
