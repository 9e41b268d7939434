#include "core/standards/standards_table.h"

#include <array>

namespace {

// Runs of standard numbers of one kind; the index counts up along a run.
struct Run {
    int first;
    int last;
    DWORD kind;
    DWORD firstIndex;
};

constexpr Run kRuns[] = {
    {0, 14, 7, 0},
    {15, 19, 10, 0},
    {20, 25, 7, 15},
    {26, 33, 10, 5},
    {34, 34, 17, 21},
    {35, 35, 7, 22},
    {36, 37, 10, 13},
    {38, 40, 7, 23},
    {41, 44, 9, 26},
    {45, 45, 10, 15},
    {46, 59, 7, 30},
    {60, 60, 10, 16},
    {61, 72, 7, 44},
    {73, 73, 10, 17},
    {74, 75, 7, 56},
    {76, 79, 9, 58},
    {80, 80, 0, 62},
    {81, 81, 10, 18},
    {82, 83, 8, 63},
    {84, 87, 7, 65},
    {88, 89, 10, 19},
    {90, 90, 7, 69},
    {91, 91, 16, 70},
    {92, 92, 10, 21},
    {93, 100, 7, 71},
    {101, 101, 10, 22},
    {102, 105, 7, 79},
    {106, 106, 10, 23},
    {107, 107, 7, 83},
    {108, 108, 10, 24},
    {109, 110, 7, 84},
    {111, 111, 10, 25},
    {112, 112, 7, 86},
    {113, 113, 1, 87},
    {114, 114, 2, 88},
    {115, 115, 3, 89},
    {116, 128, 7, 90},
    {129, 130, 10, 26},
    {131, 148, 18, 103},
    {149, 152, 7, 121},
    {153, 153, 18, 125},
    {154, 154, 7, 126},
    {155, 156, 18, 127},
    {157, 161, 21, 129},
    {162, 162, 10, 28},
    {163, 211, 7, 134},
    // 212 has a row of its own that no built-in serves: the call of row 183, the one the numbering
    // leaves for it.
    {212, 212, 7, 183},
    {213, 213, 18, 184},
    {214, 214, 7, 185},
    {215, 215, 18, 186},
    {216, 219, 7, 187},
    {220, 220, 18, 191},
    {221, 230, 7, 192},
    {231, 234, 10, 29},
    {235, 235, 21, 202},
    {236, 240, 10, 33},
    {241, 242, 7, 203},
    {243, 243, 21, 205},
    {244, 244, 7, 206},
    {245, 245, 21, 207},
    {246, 254, 10, 38},
    {255, 273, 7, 208},
    {274, 274, 18, 227},
    {275, 276, 7, 228},
    {277, 277, 23, 230},
    {278, 279, 7, 231},
    {280, 280, 25, 233},
    {281, 282, 7, 234},
    {283, 287, 10, 47},
    {288, 302, 7, 236},
    {303, 305, 10, 52},
    {306, 306, 7, 251},
    {307, 308, 10, 55},
    {309, 315, 7, 252},
    {316, 317, 10, 57},
    {318, 365, 7, 259},
    {366, 366, 10, 59},
    {367, 397, 7, 307},
    {398, 398, 10, 60},
    {399, 417, 7, 338},
    {418, 418, 10, 61},
    {419, 421, 7, 357},
};

constexpr std::array<StandardsTableRow, STANDARD_COUNT> expand() {
    std::array<StandardsTableRow, STANDARD_COUNT> rows{};
    for (const Run& run : kRuns)
        for (int n = run.first; n <= run.last; ++n)
            rows[n] = {run.firstIndex + DWORD(n - run.first), run.kind};
    return rows;
}

// Every number has exactly one run: the runs follow one another without a gap.
constexpr bool runs_cover_every_number() {
    int next = 0;
    for (const Run& run : kRuns) {
        if (run.first != next || run.last < run.first) return false;
        next = run.last + 1;
    }
    return next == STANDARD_COUNT;
}
static_assert(runs_cover_every_number());

} // namespace

constinit const std::array<StandardsTableRow, STANDARD_COUNT> StandardsTable = expand();
