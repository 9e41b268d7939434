#include "core/values/held_whole.h"

#include <cstring>

#include "core/values/bcd_whole.h"

HeldWholes g_held_wholes = {};

namespace {

// Takes the cell out of its slot: the last slot moves into it.
void release_slot(HeldWhole* held) {
    held->cell->reserved = 0;
    HeldWhole* last = &g_held_wholes.slots[g_held_wholes.count - 1];
    if (held != last) {
        *held = *last;
        held->cell->reserved = static_cast<BYTE>(held - g_held_wholes.slots + 1);
    }
    last->cell = nullptr;
    --g_held_wholes.count;
}

void write_digits(const HeldWhole& held) {
    BYTE* bytes = reinterpret_cast<BYTE*>(held.cell->buffer);
    if (held.bytes == HeldBytes::Number) {
        bcd_set_whole(bytes, held.value);
    } else {
        // The int32 stands in the first four bytes; the digits filled the others.
        BYTE digits[BCD_SIZE];
        bcd_set_whole(digits, held.value);
        std::memcpy(bytes + 4, digits + 4, BCD_SIZE - 4);
    }
}

} // namespace

void value_forget_held(ValueCell* cell) {
    if (HeldWhole* held = held_whole_of(cell)) release_slot(held);
}

void value_write_held(ValueCell* cell) {
    HeldWhole* held = held_whole_of(cell);
    if (!held) return;
    write_digits(*held);
    release_slot(held);
}

void value_write_held_wholes() {
    for (int i = 0; i < g_held_wholes.count; ++i) {
        write_digits(g_held_wholes.slots[i]);
        g_held_wholes.slots[i].cell->reserved = 0;
        g_held_wholes.slots[i].cell = nullptr;
    }
    g_held_wholes.count = 0;
}
