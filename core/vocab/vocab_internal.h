// Helpers shared by the vocab item sources: the items with the arrays and cells of item_arrays.h, and the
// bytes a stored cell needs.
#pragma once

#include "core/vocab/item_arrays.h"
#include "core/vocab/vocab_item.h"

// The bytes a cell needs: its length, plus 1 for a text.
inline DWORD cell_needed(const ValueCell* cell) {
    return cell->length + (cell->type == VALUE_TEXT ? 1 : 0);
}
