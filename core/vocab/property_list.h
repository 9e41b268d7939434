// The properties of a form or an element: parallel arrays of property numbers and values, the values of
// text properties being text cells (OEM code page), all others numbers. The properties are named, and their
// kinds given, by the table the build makes from data/form_properties.txt (form_property_table.h).
#pragma once

#include "core/values/value_cell.h"
#include "core/vocab/form_property_table.h"
#include "platform/base/types.h"

// The value of one property: a number, or for a text property (IsTextProperty) a text cell.
struct PropertyValue {
    DWORD number;
    ValueCell* text;
};

// 1 for the properties whose values are texts (the kind "text" of data/form_properties.txt), else 0.
int IsTextProperty(DWORD number);

// Grows both arrays by one entry, puts `number` at the end with 0 as its value (a new empty text
// cell for a text property), counts it and returns the index of the new entry.
DWORD AppendPropertySlot(DWORD** numbers, DWORD* count, PropertyValue** values, DWORD number);
