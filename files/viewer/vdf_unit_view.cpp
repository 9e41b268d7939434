/*
 * Works out what the unit viewer shows, without touching a window or a file. The typed text
 * becomes a unit number, which is tested against the header's counts and the file's length. The
 * unit's bytes then give an item name and type, and these go into the labels together with the
 * links held in the unit. The column functions at the end map a byte's position in a row to grid
 * columns and back; they share one layout, so a change to one must be carried through the others.
 */
#include "files/viewer/vdf_unit_view.h"

#include <cstdio>
#include <cstring>

#include "core/util/convert.h"
#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"

namespace {

constexpr DWORD kNameOffset = 16;
constexpr DWORD kKindOffset = 12;
constexpr BYTE kKindMask = 31;
constexpr BYTE kEventVerbBit = 0x80;
constexpr BYTE kVerbKind = 11, kNounKind = 12, kFileKind = 13, kFormKind = 24;

// Stops at the first NUL or at the end of the unit, so a name without a terminator is cut at the
// buffer's end; an offset past the unit gives empty text.
std::string text_at(const std::vector<BYTE>& unit, DWORD offset) {
    if (offset >= unit.size()) return std::string();
    const char* start = reinterpret_cast<const char*>(unit.data() + offset);
    return to_ansi(OemText(std::string(start, strnlen(start, unit.size() - offset)))).Bytes();
}

// A unit too short to hold the four bytes reads as 0, the same as a page without a link.
DWORD link(const std::vector<BYTE>& unit, DWORD offset) {
    return unit.size() >= offset + 4 ? read_le32(unit.data() + offset) : 0;
}

std::string link_text(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "[0x%08X]", value);
    return std::string(text) + " = " + std::to_string(value);
}

} // namespace

DWORD normalise_unit_number(const std::string& text, bool hex, int kind) {
    CConvert convert;
    DWORD unit = hex ? DWORD(convert.HexTextToInt(text)) : DWORD(convert.TextToInt(text));
    switch (kind) {
    case VIEW_KIND_CONTROL:
        return 0;
    case VIEW_KIND_DATA:
        return unit == 0 || unit == 0xFFFFFFFF ? 1 : unit;
    case VIEW_KIND_INDEX:
        return unit == 0 ? 1 : unit;
    // Bitmap groups count from 0, so a 0 must stay as it is.
    default:
        return unit;
    }
}

std::string unit_number_text(DWORD unit, bool hex) {
    return hex ? CConvert().IntToHexText(int(unit)) : std::to_string(unit);
}

DWORD unit_bytes_shown(const VdfHeader& header, int kind) {
    return kind == VIEW_KIND_INDEX ? header.indexPageSize() : header.unitSize();
}

bool unit_in_range(const VdfHeader& header, uint64_t fileLength, int kind, DWORD unit, DWORD* reset) {
    const DWORD B = header.pagesPerBitmap();
    const uint64_t U = header.unitSize();
    *reset = kind == VIEW_KIND_BITMAP ? 0 : 1;
    switch (kind) {
    case VIEW_KIND_CONTROL:
        return true;
    case VIEW_KIND_BITMAP:
        // The unit is mapped to its place in the file and must end within the length: place 9 with
        // U = 512 needs (9 + 1) * 512 = 5120 bytes.
        return unit < header.at(VDF_H_BITMAP_COUNT) && B > 0 &&
               (vdf_unit_of_bitmap(unit, B) + 1) * U <= fileLength;
    default: {
        // Summed in 64 bits, so two large counts cannot wrap to a small limit.
        const uint64_t limit = uint64_t(header.at(VDF_H_PAGES_IN_USE)) + header.at(VDF_H_INDEX_UNITS);
        const DWORD units = kind == VIEW_KIND_INDEX ? header.indexPageUnits() : 1;
        return unit >= 1 && unit <= limit && B > 0 && (vdf_unit_of_page(unit, B) + units) * U <= fileLength;
    }
    }
}

void name_unit(const VdfHeader& header, int kind, const std::vector<BYTE>& unit, std::string* name,
               std::string* type) {
    const bool firstPage = link(unit, VDF_P_PREV) == 0;
    if (header.typed()) {
        // Only a data page starts a record; an index page whose back link is 0 is no record.
        if (kind == VIEW_KIND_DATA && firstPage) {
            *name = text_at(unit, kNameOffset);
            *type = "Record";
        }
        return;
    }
    // In an untyped file control and bitmap units come here too; unit_labels shows neither value
    // for them, but the stored name and type are replaced all the same.
    if (kind != VIEW_KIND_DATA) {
        name->clear();
        *type = "Indexpage";
        return;
    }
    if (!firstPage || unit.size() <= kKindOffset) return;
    const BYTE code = unit[kKindOffset];
    // The low five bits select the kind and the top bit marks an event verb: 0x8B gives 11 with
    // the bit set, so a Formverb, while 0x0B is a Userverb named by its own text.
    switch (code & kKindMask) {
    case kVerbKind:
        if (code & kEventVerbBit) {
            *name = "Formverb";
            *type = "Eventhandler";
        } else {
            *name = text_at(unit, kNameOffset);
            *type = "Userverb";
        }
        break;
    case kNounKind:
        *name = text_at(unit, kNameOffset);
        *type = "Usernoun";
        break;
    case kFileKind:
        *name = text_at(unit, kNameOffset);
        *type = "Userfile";
        break;
    case kFormKind:
        *name = text_at(unit, kNameOffset);
        *type = "Userform";
        break;
    default:
        break;
    }
}

UnitLabels unit_labels(const VdfHeader& header, int kind, DWORD unit, const std::vector<BYTE>& bytes,
                       const std::string& itemName, const std::string& itemType) {
    UnitLabels l;
    l.number = "Unit number (dec): " + std::to_string(unit);
    l.size = "Unit size: " + std::to_string(unit_bytes_shown(header, kind));
    switch (kind) {
    case VIEW_KIND_CONTROL:
        l.name = "Item name: -";
        l.next = "Next unit is: -";
        l.previous = "Prev unit is: -";
        break;
    case VIEW_KIND_BITMAP: {
        l.name = "Item name: -";
        const DWORD groups = header.at(VDF_H_BITMAP_COUNT);
        // Unit 0 is a real bitmap unit, so -1 stands for none here, where pages use 0. With 3
        // groups, unit 1 has neighbours 2 and 0, and unit 2 has no next. Testing groups first
        // keeps groups - 1 from wrapping when there are none.
        l.nextUnit = groups > 0 && unit < groups - 1 ? int64_t(unit) + 1 : -1;
        l.previousUnit = unit > 0 ? int64_t(unit) - 1 : -1;
        l.next = l.nextUnit >= 0 ? "Next unit is:  = " + std::to_string(l.nextUnit) : "Next unit is: -";
        l.previous =
            l.previousUnit >= 0 ? "Prev unit is:  = " + std::to_string(l.previousUnit) : "Prev unit is: -";
        l.nextEnabled = l.nextUnit != -1;
        l.previousEnabled = l.previousUnit != -1;
        break;
    }
    default:
        l.name = "Item name: " + itemName;
        l.type = "Item type: " + itemType;
        l.nextUnit = link(bytes, VDF_P_NEXT);
        l.previousUnit = link(bytes, VDF_P_PREV);
        l.next = "Next unit is: " + link_text(DWORD(l.nextUnit));
        l.previous = "Prev unit is: " + link_text(DWORD(l.previousUnit));
        l.nextEnabled = l.nextUnit != 0;
        l.previousEnabled = l.previousUnit != 0;
        break;
    }
    return l;
}

// Leaves a blank column after every four bytes: positions 3, 4 and 15 land in columns 4, 6 and 19.
int hex_column_of(int position) {
    return 1 + position + position / 4;
}

int char_column_of(int position) {
    return position < 8 ? 22 + position : 23 + position;
}

// Must agree with char_column_of: hex column 6 is position 4 and gives 26, hex column 16 is
// position 12 and gives 35.
int character_column(int hexColumn) {
    if (hexColumn <= 4) return hexColumn + 21;
    if (hexColumn <= 14) return hexColumn + 20;
    return hexColumn + 19;
}

// Reverses hex_column_of: row 2, column 7 gives 32 + 6 - 1 = 37. A lastRow of -1 refuses every
// cell.
int hex_cell_offset(int row, int column, int lastRow, int shown) {
    if (row < 0 || row > lastRow || column < 1 || column > 19 || column % 5 == 0) return -1;
    const int offset = row * 16 + (column - 1) - (column - 1) / 5;
    return offset < shown ? offset : -1;
}
