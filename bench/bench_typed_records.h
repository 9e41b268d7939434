// The typed records the record-file benchmarks fill their files with, and how many: OSTREL_BENCH_RECORDS sets
// the count (100,000 when unset).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/values/bcd.h"
#include "platform/base/types.h"

inline int bench_record_count() {
    const char* text = std::getenv("OSTREL_BENCH_RECORDS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100000;
}

// A typed record: the key text "K" and seven digits, the number i, and a text of 80 characters.
inline std::vector<BYTE> bench_typed_record(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "K%07d", i);
    const std::string payload(80, char('a' + i % 26));
    std::vector<BYTE> r;
    auto field = [&r](BYTE tag, const BYTE* bytes, size_t n) {
        r.push_back(tag);
        r.push_back(BYTE(n >> 8));
        r.push_back(BYTE(n));
        r.insert(r.end(), bytes, bytes + n);
    };
    field(0, reinterpret_cast<const BYTE*>(key), 8);
    field(1, text_to_bcd(std::to_string(i).c_str()), 8);
    field(0, reinterpret_cast<const BYTE*>(payload.data()), payload.size());
    return r;
}
