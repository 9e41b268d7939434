// The properties of a form or an element: parallel arrays of property numbers and values, the values of
// text properties being text cells (OEM code page), all others numbers.
#pragma once

#include "core/values/value_cell.h"
#include "platform/base/types.h"

// The value of one property: a number, or for a text property (IsTextProperty) a text cell.
struct PropertyValue {
    DWORD number;
    ValueCell* text;
};

// 1 for the properties whose values are texts: 7-9, 11, 12, 20, 36, 38, 43, 44, 47-49, 51-60, 62,
// 63, 65 and 67-72.
int IsTextProperty(DWORD number);

// Grows both arrays by one entry, puts `number` at the end with 0 as its value (a new empty text
// cell for a text property), counts it and returns the index of the new entry.
DWORD AppendPropertySlot(DWORD** numbers, DWORD* count, PropertyValue** values, DWORD number);
