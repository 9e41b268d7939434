#include "files/validation/validation_checks.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int UNEQUAL = CHECK_FAILS_UNEQUAL;
constexpr int NOT_BELOW = CHECK_FAILS_NOT_BELOW;
constexpr int NOT_ABOVE = CHECK_FAILS_NOT_ABOVE;
constexpr int ABOVE = CHECK_FAILS_ABOVE;
constexpr int BELOW = CHECK_FAILS_BELOW;
constexpr int EQUAL = CHECK_FAILS_EQUAL;
constexpr int ALWAYS = CHECK_FAILS_ALWAYS;

// number, kind, values shown, fatal
constexpr ValidationCheck kChecks[] = {
    // The control unit (the header).
    {1, ALWAYS, 2, true},     // unit size below 92
    {2, ABOVE, 2, true},      // file type above 3
    {36, ALWAYS, 0, false},   // untyped keys and no maximum record length
    {3, UNEQUAL, 2, false},   // data bytes per page
    {4, UNEQUAL, 2, false},   // pages per bitmap page
    {5, UNEQUAL, 1, false},   // hint group without bitmaps
    {6, UNEQUAL, 1, false},   // hint byte without bitmaps
    {7, NOT_BELOW, 2, false}, // hint group beyond the bitmaps
    {8, NOT_BELOW, 2, false}, // hint byte beyond the unit
    {10, BELOW, 2, false},    // too few bitmap pages for the pages in use
    {11, UNEQUAL, 1, false},  // pages in use without index pages
    {12, EQUAL, 0, false},    // index pages but no pages in use
    {13, NOT_BELOW, 2, false},
    {14, UNEQUAL, 1, false}, // index pages without records
    {15, EQUAL, 0, false},   // records without index pages
    {16, BELOW, 2, false},
    {17, ABOVE, 2, false},
    {18, EQUAL, 0, true}, // records without indexes
    {19, EQUAL, 0, true}, // records without key segments
    {20, BELOW, 2, true},
    {21, BELOW, 2, true}, // descriptors and segments beyond the header unit
    {22, ALWAYS, 2, false},
    {23, ALWAYS, 3, false},
    {24, ALWAYS, 1, false},
    {25, ALWAYS, 1, false},
    {26, UNEQUAL, 3, true},
    {27, ABOVE, 3, true},
    {28, ABOVE, 3, false},
    {29, EQUAL, 1, false},
    {30, ABOVE, 3, false},
    {31, UNEQUAL, 3, false},
    {32, ABOVE, 3, false},
    {33, UNEQUAL, 3, false},
    {35, UNEQUAL, 2, false},
    // Index pages.
    {101, UNEQUAL, 4, false},   // level
    {102, NOT_ABOVE, 4, false}, // empty page
    {103, ABOVE, 4, false},     // more entries than a page holds
    {104, UNEQUAL, 4, false},   // root with a next page
    {105, UNEQUAL, 4, false},   // root with a previous page
    {106, NOT_ABOVE, 4, false}, // root above the leaves with one entry
    {107, ALWAYS, 4, false},    // parent key differs from the page's first key
    {108, UNEQUAL, 4, false},   // free slot with a pointer
    {109, EQUAL, 4, false},     // used slot without a pointer
    {110, ALWAYS, 3, false},    // keys out of order
    // The data chain.
    {201, NOT_ABOVE, 4, false},
    {202, NOT_ABOVE, 4, false},
    {203, UNEQUAL, 4, false},
    {204, ALWAYS, 4, false},
    {205, ALWAYS, 5, false},
    {206, ALWAYS, 1, false},
    {207, UNEQUAL, 3, false},
    {208, ALWAYS, 3, false}, // the accumulated length: equal at the last page, below it before
    {209, EQUAL, 4, false},
    {210, UNEQUAL, 4, false},
    {211, UNEQUAL, 3, false},
    // Bitmaps.
    {401, ALWAYS, 4, false}, // used page that nothing reaches
    {402, ALWAYS, 1, false}, // page reached twice
    {403, ALWAYS, 4, false}, // reached page marked free
    {404, ALWAYS, 3, false}, // page number beyond the file: page, last page of the file, page it came from
    // Records.
    {501, ALWAYS, 3, false},
    {502, ALWAYS, 3, false},
    {503, ALWAYS, 4, false},
    {504, ALWAYS, 3, false},
    {505, ALWAYS, 2, false},
    {506, ALWAYS, 1, false},
    {507, ALWAYS, 1, false},
    {508, ALWAYS, 1, false},
    // Forms.
    {601, ALWAYS, 2, false},
    {602, ALWAYS, 2, false},
    {603, ALWAYS, 2, false},
    {604, ALWAYS, 3, false},
    {605, ALWAYS, 2, false},
    {606, ALWAYS, 3, false},
    {607, ALWAYS, 1, false},
    {608, ALWAYS, 1, false},
    {610, ALWAYS, 2, false},
    {611, ALWAYS, 1, false},
    {612, ALWAYS, 4, false},
    {613, ALWAYS, 4, false},
    {614, ALWAYS, 4, false},
    {615, ALWAYS, 3, false},
    {616, ALWAYS, 2, false}, // form record ending inside its tables: form, record length
};

bool check_fails(int kind, DWORD p1, DWORD p2) {
    switch (kind) {
    case CHECK_FAILS_UNEQUAL:
        return p1 != p2;
    case CHECK_FAILS_NOT_BELOW:
        return p1 >= p2;
    case CHECK_FAILS_NOT_ABOVE:
        return p1 <= p2;
    case CHECK_FAILS_ABOVE:
        return p1 > p2;
    case CHECK_FAILS_BELOW:
        return p1 < p2;
    case CHECK_FAILS_EQUAL:
        return p1 == p2;
    default:
        return true;
    }
}

} // namespace

const ValidationCheck* find_validation_check(int number) {
    // A check is asked for at every step of every walk: by number, from a table made once.
    static const std::vector<const ValidationCheck*> byNumber = [] {
        int highest = 0;
        for (const ValidationCheck& check : kChecks)
            highest = std::max(highest, check.number);
        std::vector<const ValidationCheck*> table(size_t(highest) + 1, nullptr);
        for (const ValidationCheck& check : kChecks)
            if (check.number >= 0 && !table[size_t(check.number)]) table[size_t(check.number)] = &check;
        return table;
    }();
    return number >= 0 && size_t(number) < byNumber.size() ? byNumber[size_t(number)] : nullptr;
}

std::string format_check_line(int kind, int shown, int number, const DWORD values[5]) {
    if (!check_fails(kind, values[0], values[1])) return std::string();
    std::string line = "Error " + std::to_string(number);
    for (int i = 0; i < shown && i < 5; ++i)
        line += "  P" + std::to_string(i + 1) + ": " + std::to_string(int32_t(values[i]));
    return line;
}
