// What the unit viewer shows of one unit of a record file: which unit numbers each kind accepts, what the
// labels say about its links, and the name and type of the vocab item or record whose first page it is.
// Plain functions of the header, the file's length and the unit's bytes, so that the dialog only shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/vdf_format.h"
#include "platform/base/types.h"

// The kinds of the kind list (and the engine's unit kinds of the page operations).
constexpr int VIEW_KIND_CONTROL = 0;
constexpr int VIEW_KIND_BITMAP = 1;
constexpr int VIEW_KIND_DATA = 2;
constexpr int VIEW_KIND_INDEX = 3;

// The unit typed in the unit edit, normalised for the kind: hexadecimal entry reads "%X" (an empty or
// non-hex text is 0xFFFFFFFF), decimal entry the leading integer; Control is always 0, Data turns 0 and
// 0xFFFFFFFF into 1, Index turns 0 into 1.
DWORD normalise_unit_number(const std::string& text, bool hex, int kind);
// The unit as the unit edit shows it.
std::string unit_number_text(DWORD unit, bool hex);

// Bytes a unit of the kind shows: the unit size, or the index page size for index units.
DWORD unit_bytes_shown(const VdfHeader& header, int kind);

// Whether the unit may be viewed: within the header's counts (bitmap groups; pages in use + index units)
// and within the file's length. A unit it refuses is "too big" and the view goes to `*reset` (0 for bitmap
// units, 1 for data and index units).
bool unit_in_range(const VdfHeader& header, uint64_t fileLength, int kind, DWORD unit, DWORD* reset);

// The item name and type of a unit; they stay as the previous view left them unless a rule applies.
void name_unit(const VdfHeader& header, int kind, const std::vector<BYTE>& unit, std::string* name,
               std::string* type);

// The labels and links of a unit shown.
struct UnitLabels {
    std::string name;     // 822
    std::string size;     // 823
    std::string type;     // 826, empty when it stays as it was
    std::string next;     // 824
    std::string previous; // 825
    std::string number;   // 833
    int64_t nextUnit = 0; // -1 or 0 for none
    int64_t previousUnit = 0;
    bool nextEnabled = false;
    bool previousEnabled = false;
};
UnitLabels unit_labels(const VdfHeader& header, int kind, DWORD unit, const std::vector<BYTE>& bytes,
                       const std::string& itemName, const std::string& itemType);

// The byte offset of a hex cell of the grid (row, column), or -1 when the cell holds no byte of a unit of
// `shown` bytes whose last full row is `lastRow`.
int hex_cell_offset(int row, int column, int lastRow, int shown);
// The character column of a hex column.
int character_column(int hexColumn);
// The grid columns of byte position p (0 to 15) of a row: its hex cell and its character cell.
int hex_column_of(int position);
int char_column_of(int position);
