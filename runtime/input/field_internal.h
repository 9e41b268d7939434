// Shared between the two field editors; not for other users.
#pragma once

#include <algorithm>

#include "core/values/value_cell.h"
#include "runtime/input/field_editors.h"

// A key that types a character: an OEM code from the blank up, DEL excepted. Control keys are below 32 and
// extended keys 256 and up.
inline bool key_is_printable(int key) {
    return key >= 32 && key <= 255 && key != 127;
}

// What an editor made of a key.
enum class FieldKey {
    Taken,   // an editing key that did its work
    Refused, // an editing or printable key that cannot act here: the error beep
    Ends,    // not an editing key: it ends the input
};

// The whole part of a width.decimals format, from 0 to the widest field; the decimals into *decimals.
inline int field_width(ValueCell* format, int* decimals) {
    LONG whole = 0;
    const LONG fraction = value_split_decimals1(format, &whole);
    if (decimals) *decimals = static_cast<int>(std::clamp<LONG>(fraction, 0, 9));
    return static_cast<int>(std::clamp<LONG>(whole, 0, FIELD_WIDTH_LIMIT));
}
