// The process-wide state of the core's built-in verbs: what the arithmetic remembers of the sum it wrote
// last. Used by the one user-interface thread only.
#pragma once

#include <cstdint>

struct BuiltinsState {
    // The bytes of the last whole sum written and its value. A running sum comes back as an operand in
    // the next round as those same bytes (a copy of them), which then need not be read digit by digit.
    // The value follows from the bytes alone, so whatever wrote a cell, equal bytes mean an equal value.
    struct WholeMemo {
        uint64_t bytes;
        int64_t value;
    } lastWholeSum;
};

// The one state of the process (zero at start; the sums read it on their hot path, so the way to it is
// inline).
inline BuiltinsState& builtins_state() {
    static BuiltinsState state;
    return state;
}
