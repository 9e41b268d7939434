#include "platform/controls/list_items.h"

#include "platform/base/codepage.h"

namespace {

// The plain letters of the accented letters 0xC0-0xFF of code page 1252 (lower case).
constexpr char k_base_c0[64 + 1] = "aaaaaaaceeeeiiii"     // C0-CF
                                   "dnooooo\x00ouuuuyts"  // D0-DF (D7 times, DE thorn, DF sharp s)
                                   "aaaaaaaceeeeiiii"     // E0-EF
                                   "dnooooo\x00ouuuuyty"; // F0-FF (F7 divide, FE thorn)

struct Key {
    int cls;    // 0 other, 1 digit, 2 letter
    int base;   // byte value, digit or base letter
    int accent; // 0 for plain, else the lower-cased byte value
};

Key key_of(BYTE c) {
    BYTE l = ansi_lower_char(c);
    if (l >= '0' && l <= '9') return {1, l, 0};
    if (l >= 'a' && l <= 'z') return {2, l, 0};
    switch (l) {
    case 0x9A:
        return {2, 's', l}; // s caron
    case 0x9E:
        return {2, 'z', l}; // z caron
    case 0x9C:
        return {2, 'o', l}; // oe ligature
    case 0xFF:
        return {2, 'y', l};
    case 0x83:
        return {2, 'f', l}; // f hook
    default:
        break;
    }
    if (l >= 0xC0 && k_base_c0[l - 0xC0]) return {2, k_base_c0[l - 0xC0], l};
    return {0, c, 0};
}

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ansi_lower_char(static_cast<BYTE>(a[i])) != ansi_lower_char(static_cast<BYTE>(b[i])))
            return false;
    return true;
}

} // namespace

int list_collate(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        Key x = key_of(static_cast<BYTE>(a[i])), y = key_of(static_cast<BYTE>(b[i]));
        if (x.cls != y.cls) return x.cls < y.cls ? -1 : 1;
        if (x.base != y.base) return x.base < y.base ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i) {
        Key x = key_of(static_cast<BYTE>(a[i])), y = key_of(static_cast<BYTE>(b[i]));
        if (x.accent != y.accent) return x.accent < y.accent ? -1 : 1;
    }
    return 0;
}

int list_sorted_position(const std::vector<ListItem>& items, std::string_view text) {
    // Binary search for the first item that sorts after the text.
    size_t lo = 0, hi = items.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (list_collate(items[mid].text, text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return static_cast<int>(lo);
}

bool list_text_matches(std::string_view item, std::string_view text, bool exact) {
    if (exact) return equal_nocase(item, text);
    return item.size() >= text.size() && equal_nocase(item.substr(0, text.size()), text);
}

int list_find(const std::vector<ListItem>& items, int start, std::string_view text, bool exact) {
    int count = static_cast<int>(items.size());
    if (count == 0) return -1;
    if (start < 0 || start >= count) start = -1;
    for (int k = 1; k <= count; ++k) {
        int i = (start + k) % count;
        if (list_text_matches(items[i].text, text, exact)) return i;
    }
    return -1;
}
