// Whole numbers held in 64 bits in place of their digits. The run loop of the interpreter keeps the
// whole sums it makes, and the copies it takes of them, as 64-bit integers while it runs its own
// steps, and writes their digits once before anything else may read them (the rule at the head of
// value_cell.h). A counter and a running sum that go round a loop ten million times are then never
// written digit by digit at all, but only when the loop serves its window messages or ends.
//
// A held cell is in every way but its number bytes what the built-in steps leave: its type, length,
// flags and buffer are those of the number it holds. Its `reserved` byte names its slot here, and the
// slot says which of its number bytes are stale: all eight of a BCD number, or the last four of an
// int32 written over a held BCD number (an int32 is written into its first four bytes only, so the
// others keep the digits that stood there).
//
// Only the slots set `reserved`: every way a cell is made clears it (value_new, value_init, the literal
// cells of a code, the standard cells), no stored image is loaded into it, and a slot clears it again
// when its cell holds its digits once more. A hold is still told by the slot naming the cell too, so
// that no stray byte could ever make a cell held.
#pragma once

#include <cstdint>

#include "core/values/value_cell.h"

// Which bytes of a held cell's number are its held value's digits.
enum class HeldBytes : BYTE {
    Number,   // all eight: the cell is a BCD number of that value
    AfterInt, // the last four: the cell is an int32 written over a BCD number of that value
};

struct HeldWhole {
    ValueCell* cell;
    int64_t value;
    HeldBytes bytes;
};

// A loop holds a few cells at a time (a sum, the nouns it is copied to); with this many held, a step
// that would hold one more is left to its built-in, with every held number written first.
constexpr int HELD_WHOLE_SLOTS = 8;

// The held cells: slots 0 to count - 1, the cell of slot i has i + 1 in its `reserved` byte; the slots
// from count on name no cell.
struct HeldWholes {
    HeldWhole slots[HELD_WHOLE_SLOTS];
    int count;
};
extern HeldWholes g_held_wholes;

// The slot of a held cell, nullptr for a cell that holds its digits.
inline HeldWhole* held_whole_of(const ValueCell* cell) {
    const unsigned slot = cell->reserved - 1u;
    if (slot >= static_cast<unsigned>(HELD_WHOLE_SLOTS)) return nullptr;
    HeldWhole* held = &g_held_wholes.slots[slot];
    return held->cell == cell ? held : nullptr;
}

// Whether one more cell can be held.
inline bool held_whole_slot_free() {
    return g_held_wholes.count < HELD_WHOLE_SLOTS;
}

// Holds `value` (magnitude at most BCD_WHOLE_LIMIT) for the cell, whose `bytes` are then stale; a held
// cell takes the new value. A new hold needs a free slot (held_whole_slot_free); the cell's number
// fits its buffer in place. `held` is what held_whole_of(cell) gives.
inline void value_hold_whole(ValueCell* cell, HeldWhole* held, int64_t value, HeldBytes bytes) {
    if (!held) {
        held = &g_held_wholes.slots[g_held_wholes.count++];
        held->cell = cell;
        cell->reserved = static_cast<BYTE>(g_held_wholes.count);
    }
    held->value = value;
    held->bytes = bytes;
}

// The cell's number bytes were all written anew: its held value goes, and no digits are written.
void value_forget_held(ValueCell* cell);
// Writes the digits of a held cell's value into its stale bytes; the cell holds its digits again.
void value_write_held(ValueCell* cell);
// Writes the digits of every held cell.
void value_write_held_wholes();
inline void value_settle_held() {
    if (g_held_wholes.count != 0) value_write_held_wholes();
}

// Ends the holds of a scope on every way out of it, the unwinding of the exit helper included.
class SettleHeldOnExit {
public:
    SettleHeldOnExit() = default;
    ~SettleHeldOnExit() { value_settle_held(); }
    SettleHeldOnExit(const SettleHeldOnExit&) = delete;
    SettleHeldOnExit& operator=(const SettleHeldOnExit&) = delete;
};
