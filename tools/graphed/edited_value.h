// EditedValue: one property as a Properties page edits it: the value read when the page opened and the value
// the page's controls hold now. The page writes the property back only when the two differ.
#pragma once

#include <string>

#include "platform/base/types.h"

template <typename T> struct EditedValue {
    T initial{};
    T current{};

    // Both copies take the value read from the form.
    void Read(const T& value) {
        initial = value;
        current = value;
    }
    bool Changed() const { return current != initial; }
};

using EditedInt = EditedValue<LONG>;
using EditedText = EditedValue<std::string>;
