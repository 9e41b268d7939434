// Keys: building the key of an index from a record, the key order, and the search in one index
// page.
#include <algorithm>
#include <cstring>

#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_fields.h"

namespace {

// A stored decimal number brought to a comparable form: sign, exponent of the first nonzero
// digit, and the 14 digits moved up so that the first is nonzero.
struct Decimal {
    int sign; // -1, 0, 1
    int exponent;
    BYTE digits[14];
};

Decimal decimal_of(const BYTE* x) {
    Decimal d{};
    BYTE raw[14];
    for (int i = 0; i < 7; ++i) {
        raw[2 * i] = x[1 + i] >> 4;
        raw[2 * i + 1] = x[1 + i] & 0x0F;
    }
    int lead = 0;
    while (lead < 14 && raw[lead] == 0)
        ++lead;
    if (lead == 14) return d; // zero, whatever its sign and exponent
    d.sign = (x[0] & 0x80) ? -1 : 1;
    d.exponent = int(x[0] & 0x7F) - lead;
    for (int i = 0; i < 14; ++i)
        d.digits[i] = i + lead < 14 ? raw[i + lead] : 0;
    return d;
}

} // namespace

int vdf_compare_bcd(const BYTE* a, const BYTE* b) {
    const Decimal x = decimal_of(a), y = decimal_of(b);
    if (x.sign != y.sign) return x.sign < y.sign ? -1 : 1;
    if (x.sign == 0) return 0;
    int magnitude = 0;
    if (x.exponent != y.exponent) {
        magnitude = x.exponent < y.exponent ? -1 : 1;
    } else {
        for (int i = 0; i < 14 && magnitude == 0; ++i)
            if (x.digits[i] != y.digits[i]) magnitude = x.digits[i] < y.digits[i] ? -1 : 1;
    }
    return x.sign > 0 ? magnitude : -magnitude;
}

int vdf_compare_keys(const BYTE* a, const BYTE* b, DWORD K, bool typed) {
    if (!typed) {
        const int c = std::memcmp(a, b, K);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (K == 0) return 0;
    const bool numberA = a[0] == VDF_TAG_NUMBER, numberB = b[0] == VDF_TAG_NUMBER;
    if (numberA != numberB) return numberA ? -1 : 1;
    if (numberA) {
        // A number key cut shorter than its 8 bytes counts with zero digits after the cut.
        BYTE x[8] = {}, y[8] = {};
        std::memcpy(x, a + 1, std::min<DWORD>(8, K - 1));
        std::memcpy(y, b + 1, std::min<DWORD>(8, K - 1));
        return vdf_compare_bcd(x, y);
    }
    const int c = std::memcmp(a + 1, b + 1, K - 1);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void VdfEngineCore::BuildKey(const VdfFileBlock* block, const BYTE* record, DWORD recordLength, DWORD index,
                             std::vector<BYTE>* key, bool noCut) {
    vdf_build_key(block->header, record, recordLength, index, key, noCut);
}

DWORD vdf_order_key_length(DWORD K, bool typed) {
    // A number takes its class, its exponent and seven bytes of digits after the leading byte.
    return typed ? 1 + std::max<DWORD>(K > 0 ? K - 1 : 0, 9) : K;
}

void vdf_order_key(const BYTE* key, DWORD K, bool typed, BYTE* out) {
    const DWORD L = vdf_order_key_length(K, typed);
    std::memset(out, 0, L);
    if (!typed) {
        std::memcpy(out, key, K);
        return;
    }
    if (K == 0) return;
    if (key[0] != VDF_TAG_NUMBER) {
        // Every other tag sorts after the numbers, by the bytes after it.
        out[0] = 1;
        std::memcpy(out + 1, key + 1, K - 1);
        return;
    }
    // Numbers first: negative ones (their exponent and digits turned round, so that the larger
    // magnitude sorts first), then zero in any form, then positive ones.
    BYTE x[8] = {};
    std::memcpy(x, key + 1, std::min<DWORD>(8, K - 1));
    const Decimal d = decimal_of(x);
    out[0] = 0;
    out[1] = BYTE(d.sign + 1);
    if (d.sign == 0) return;
    const bool negative = d.sign < 0;
    const int biased = d.exponent + 14; // 0 to 141
    out[2] = BYTE(negative ? 255 - biased : biased);
    for (int i = 0; i < 7; ++i) {
        BYTE high = d.digits[2 * i], low = d.digits[2 * i + 1];
        if (negative) high = BYTE(9 - high), low = BYTE(9 - low);
        out[3 + i] = BYTE((high << 4) | low);
    }
}

void vdf_build_key(const VdfHeader& h, const BYTE* record, DWORD recordLength, DWORD index,
                   std::vector<BYTE>* key, bool noCut) {
    const DWORD K = h.desc(index, VDF_D_KEY_LENGTH);
    const DWORD first = h.desc(index, VDF_D_FIRST_SEGMENT);
    const DWORD count = h.desc(index, VDF_D_SEGMENT_COUNT);
    key->assign(std::max<DWORD>(K, h.at(VDF_H_MAX_KEY_LENGTH) >= 8 ? 8 : 0), 0);
    // Record bytes beyond its length count as zero.
    auto byte_at = [&](uint64_t at) -> BYTE { return at < recordLength ? record[at] : 0; };

    if (h.segmentWord(first, VDF_S_POSITION) == VDF_FIELD_POSITION) {
        // Walk the typed fields, each header taken as three bytes, to field `index`.
        VdfFieldCursor fields(record, recordLength, VdfLengths::Short);
        VdfField field;
        for (DWORD i = 0; i <= index; ++i)
            if (!fields.Next(&field)) return; // no such field: the empty key
        const DWORD take = noCut ? field.length : std::min(field.length, h.segmentWord(first, VDF_S_LENGTH));
        if (1 + take > key->size()) key->resize(1 + take, 0);
        (*key)[0] = field.tag;
        std::memcpy(key->data() + 1, field.bytes, std::min(take, field.held));
        return;
    }

    DWORD out = 0;
    if (h.typed()) {
        // The tag of the typed field whose bytes the first segment starts at.
        const DWORD position = h.segmentWord(first, VDF_S_POSITION);
        (*key)[out++] = position >= 3 ? byte_at(uint64_t(position) - 3) : 0;
    }
    for (DWORD s = first; s < first + count; ++s) {
        const DWORD position = h.segmentWord(s, VDF_S_POSITION);
        const DWORD take = out < K ? std::min(h.segmentWord(s, VDF_S_LENGTH), K - out) : 0;
        if (uint64_t(position) + take <= recordLength) {
            std::memcpy(key->data() + out, record + position, take);
            out += take;
            continue;
        }
        for (DWORD i = 0; i < take; ++i)
            (*key)[out++] = byte_at(uint64_t(position) + i);
    }
}

int VdfEngineCore::SearchPage(const BYTE* page, const BYTE* key, DWORD E, DWORD K, DWORD count, bool typed,
                              DWORD* position) {
    if (count == 0) {
        *position = 0;
        return 1;
    }
    DWORD low = 0, high = count - 1, probe = count / 2;
    for (;;) {
        const int c = vdf_compare_keys(key, page + VDF_INDEX_PAGE_HEADER + probe * E + 4, K, typed);
        if (c == 0) {
            *position = probe;
            return 0;
        }
        if (c > 0) {
            if (probe == high) {
                *position = probe;
                return 1;
            }
            low = probe + 1;
            probe = probe + (high - probe) / 2 + 1;
        } else {
            if (probe == low) {
                if (probe > 0) {
                    *position = probe - 1;
                    return 1;
                }
                *position = 0;
                return -1;
            }
            high = probe - 1;
            probe = probe - (probe - low) / 2 - 1;
        }
    }
}
