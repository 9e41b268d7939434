// The process-wide state of the value cells' helpers: the static results of the BCD conversions, valid
// until the next call of the same conversion (callers copy them at once), and the index the sorted pointer
// set leaves between a search and the insertion that follows it. All of it is used by the one user-interface
// thread only.
#pragma once

#include "core/values/bcd.h"
#include "platform/base/types.h"

struct ValuesState {
    // The result of double_to_bcd and long_to_bcd (one buffer for both), and that of text_to_bcd.
    BYTE bcdNumber[BCD_SIZE];
    BYTE bcdTextNumber[BCD_SIZE];
    // The digits of bcd_fcvt: room for a carry digit, 14 digits and a NUL, or for as many zeros as
    // decimals asked for.
    char bcdDigits[BCD_FCVT_MAX_DECIMALS + 2];
    // Index of the key found or inserted by the last pointer_set_find or pointer_set_insert; after a
    // search that missed, the place where the key belongs.
    DWORD pointerSetIndex;
};

// The one state of the process (zero at start; the item caches read the index on their hot path, so the
// way to it is inline).
inline ValuesState& values_state() {
    static ValuesState state;
    return state;
}
