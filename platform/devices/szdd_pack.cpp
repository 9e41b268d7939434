/*
 * Compresses in one greedy pass, with a table holding the latest position for each three-byte
 * hash. Each step tries that one candidate, writes a reference or a literal, then records the
 * positions it covered. Tokens go out in groups of up to eight behind a flag byte, which is filled
 * in when its group ends.
 */
#include "platform/devices/szdd_pack.h"

#include <cstdint>
#include <vector>

#include "platform/devices/lz_expand.h"

std::string szdd_pack(const std::string& data, char missing_char, DWORD declared) {
    std::string out("SZDD\x88\xF0\x27\x33", 8);
    out += 'A';
    out += missing_char;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((declared >> (8 * i)) & 0xFF);
    // The last place each three-byte run began, and the match found there: a reference may reach back
    // 4096 - 18 bytes and may overlap the bytes it makes.
    std::vector<int64_t> last(1 << 16, -1);
    // Different runs can share a slot, so a hit is only a candidate until its bytes are compared.
    // Three bytes must exist from `at`.
    auto hash = [&](size_t at) {
        return ((static_cast<unsigned char>(data[at]) << 8) ^
                (static_cast<unsigned char>(data[at + 1]) << 4) ^ static_cast<unsigned char>(data[at + 2])) &
               0xFFFF;
    };
    size_t i = 0;
    while (i < data.size()) {
        const size_t flag_at = out.size();
        out += '\0';
        unsigned flags = 0;
        for (int bit = 0; bit < 8 && i < data.size(); ++bit) {
            size_t best_len = 0, from = 0;
            if (i + 3 <= data.size()) {
                const size_t h = hash(i);
                const int64_t j = last[h];
                if (j >= 0 && i - static_cast<size_t>(j) <= 4096 - 18) {
                    from = static_cast<size_t>(j);
                    while (best_len < 18 && i + best_len < data.size() &&
                           data[from + best_len] == data[i + best_len])
                        ++best_len;
                }
            }
            const size_t step = best_len >= 3 ? best_len : 1;
            if (best_len >= 3) {
                // Input byte 0 sits at ring position 4080, so `from` 0 with length 3 is written as
                // the bytes F0 F0.
                const int ring_at = static_cast<int>((4096 - 16 + from) & 4095);
                out += static_cast<char>(ring_at & 0xFF);
                out += static_cast<char>(((ring_at >> 4) & 0xF0) | static_cast<int>(best_len - 3));
            } else {
                flags |= 1u << bit;
                out += data[i];
            }
            // Positions inside a reference are recorded too, so later runs can match from its
            // middle.
            for (size_t k = 0; k < step; ++k)
                if (i + k + 3 <= data.size()) last[hash(i + k)] = static_cast<int64_t>(i + k);
            i += step;
        }
        out[flag_at] = static_cast<char>(flags);
    }
    static_assert(SZDD_HEADER_SIZE == 14);
    return out;
}

std::string szdd_packed_name(const std::string& name) {
    size_t dot = name.rfind('.');
    // A trailing dot counts as no extension: "k5." also gives "k5._".
    if (dot == std::string::npos || dot + 1 == name.size()) return name.substr(0, dot) + "._";
    return name.substr(0, name.size() - 1) + "_";
}
