// Helpers for tests of BCD numbers: building them from texts and showing them in messages.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "core/values/bcd.h"

inline BcdNumber bcd_of(const char* text) {
    BcdNumber n;
    std::memcpy(n.bytes, text_to_bcd(text), BCD_SIZE);
    return n;
}

inline BcdNumber bcd_from(const BYTE* bytes) {
    BcdNumber n;
    std::memcpy(n.bytes, bytes, BCD_SIZE);
    return n;
}

inline std::string bcd_hex(const BYTE* x) {
    std::string s;
    char part[4];
    for (int i = 0; i < BCD_SIZE; ++i) {
        std::snprintf(part, sizeof part, i ? " %02X" : "%02X", x[i]);
        s += part;
    }
    return s;
}

inline bool operator==(const BcdNumber& a, const BcdNumber& b) {
    return std::memcmp(a.bytes, b.bytes, BCD_SIZE) == 0;
}

// Shows a number in failure messages as its bytes.
inline void PrintTo(const BcdNumber& n, std::ostream* os) {
    *os << bcd_hex(n.bytes);
}
