// The record file layout: units, page numbers, the header unit with its index descriptors and
// key segments, bitmap, data and index pages. Everything on disk is little-endian 32-bit words;
// the header is held in memory as the whole header unit, word by word, so that a word index is
// its file offset divided by 4.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/byte_order.h"
#include "platform/base/types.h"

// Sizes of the fixed parts.
constexpr DWORD VDF_MIN_UNIT_SIZE = 92;
// The largest unit size this engine accepts (far beyond any description a tool writes; it keeps
// every unit, bitmap and lock size well inside 32 bits and memory use sane).
constexpr DWORD VDF_MAX_UNIT_SIZE = 0x100000;
constexpr DWORD VDF_HEADER_FIXED_SIZE = 56;
constexpr DWORD VDF_DESCRIPTOR_SIZE = 28;
constexpr DWORD VDF_SEGMENT_SIZE = 8;
constexpr DWORD VDF_PREFIX_SIZE = 20;       // the engine's own bytes in front of a header buffer
constexpr DWORD VDF_DATA_PAGE_HEADER = 12;  // next, prev, remaining
constexpr DWORD VDF_INDEX_PAGE_HEADER = 16; // next, prev, level, count
constexpr DWORD VDF_MIN_ENTRIES_PER_PAGE = 4;
constexpr DWORD VDF_BIG_INDEX_UNITS = 4;

// Flags word.
constexpr DWORD VDF_FLAG_TYPE_MASK = 0x3FFF;
constexpr DWORD VDF_FLAG_BIG_INDEX = 0x4000;
constexpr DWORD VDF_FLAG_TYPED = 0x8000;
constexpr DWORD VDF_FLAG_APP_SHIFT = 16;
constexpr DWORD VDF_FLAG_OWNER_SHIFT = 24;
constexpr DWORD VDF_TYPE_WRITTEN = 3; // the type a description text gives a new file

// Word numbers of the header fields.
constexpr DWORD VDF_H_UNIT_SIZE = 0;
constexpr DWORD VDF_H_FLAGS = 1;
constexpr DWORD VDF_H_DATA_BYTES = 2;
constexpr DWORD VDF_H_PAGES_PER_BITMAP = 3;
constexpr DWORD VDF_H_BITMAP_COUNT = 4;
constexpr DWORD VDF_H_HINT_GROUP = 5;
constexpr DWORD VDF_H_HINT_BYTE = 6;
constexpr DWORD VDF_H_PAGES_IN_USE = 7;
constexpr DWORD VDF_H_INDEX_UNITS = 8;
constexpr DWORD VDF_H_RECORD_COUNT = 9;
constexpr DWORD VDF_H_INDEX_COUNT = 10;
constexpr DWORD VDF_H_SEGMENT_COUNT = 11;
constexpr DWORD VDF_H_KEY_SPAN = 12;
constexpr DWORD VDF_H_MAX_KEY_LENGTH = 13;
constexpr DWORD VDF_H_DESCRIPTORS = 14;

// Word numbers inside an index descriptor (7 words).
constexpr DWORD VDF_D_ROOT_PAGE = 0;
constexpr DWORD VDF_D_ENTRIES_PER_PAGE = 1;
constexpr DWORD VDF_D_ENTRY_LENGTH = 2;
constexpr DWORD VDF_D_KEY_LENGTH = 3;
constexpr DWORD VDF_D_DEPTH = 4;
constexpr DWORD VDF_D_SEGMENT_COUNT = 5;
constexpr DWORD VDF_D_FIRST_SEGMENT = 6;
constexpr DWORD VDF_D_WORDS = 7;

// Word numbers inside a key segment (2 words).
constexpr DWORD VDF_S_POSITION = 0;
constexpr DWORD VDF_S_LENGTH = 1;
constexpr DWORD VDF_S_WORDS = 2;

constexpr DWORD VDF_FIELD_POSITION = 0xFFFFFFFF; // segment position of field-position mode

// Page header words.
constexpr DWORD VDF_P_NEXT = 0;
constexpr DWORD VDF_P_PREV = 4;
constexpr DWORD VDF_P_REMAINING = 8; // data pages
constexpr DWORD VDF_P_LEVEL = 8;     // index pages
constexpr DWORD VDF_P_COUNT = 12;    // index pages

// Field tags of typed records.
constexpr BYTE VDF_TAG_TEXT = 0;
constexpr BYTE VDF_TAG_NUMBER = 1;
constexpr BYTE VDF_TAG_BINARY = 4;

// The header unit as words.
struct VdfHeader {
    std::vector<DWORD> words;

    DWORD& at(DWORD w) { return words[w]; }
    DWORD at(DWORD w) const { return words[w]; }
    DWORD unitSize() const { return words[VDF_H_UNIT_SIZE]; }
    DWORD flags() const { return words[VDF_H_FLAGS]; }
    DWORD fileType() const { return words[VDF_H_FLAGS] & VDF_FLAG_TYPE_MASK; }
    bool typed() const { return (words[VDF_H_FLAGS] & VDF_FLAG_TYPED) != 0; }
    bool bigIndex() const { return (words[VDF_H_FLAGS] & VDF_FLAG_BIG_INDEX) != 0; }
    DWORD ownerStation() const { return words[VDF_H_FLAGS] >> VDF_FLAG_OWNER_SHIFT; }
    DWORD applicationByte() const { return (words[VDF_H_FLAGS] >> VDF_FLAG_APP_SHIFT) & 0xFF; }
    DWORD dataBytes() const { return words[VDF_H_DATA_BYTES]; }
    DWORD pagesPerBitmap() const { return words[VDF_H_PAGES_PER_BITMAP]; }
    DWORD indexCount() const { return words[VDF_H_INDEX_COUNT]; }
    DWORD segmentCount() const { return words[VDF_H_SEGMENT_COUNT]; }
    DWORD keySpan() const { return words[VDF_H_KEY_SPAN]; }
    // Bytes of one index page and the page numbers it takes.
    DWORD indexPageSize() const { return bigIndex() ? 4 * unitSize() : unitSize(); }
    DWORD indexPageUnits() const { return bigIndex() ? VDF_BIG_INDEX_UNITS : 1; }

    DWORD& desc(DWORD index, DWORD field) { return words[VDF_H_DESCRIPTORS + VDF_D_WORDS * index + field]; }
    DWORD desc(DWORD index, DWORD field) const {
        return words[VDF_H_DESCRIPTORS + VDF_D_WORDS * index + field];
    }
    DWORD segmentWord(DWORD segment, DWORD field) const {
        return words[VDF_H_DESCRIPTORS + VDF_D_WORDS * indexCount() + VDF_S_WORDS * segment + field];
    }
    // The segment table of a header under construction, whose index count is `indexCount`.
    DWORD& segmentWordIn(DWORD indexCount, DWORD segment, DWORD field) {
        return words[VDF_H_DESCRIPTORS + VDF_D_WORDS * indexCount + VDF_S_WORDS * segment + field];
    }
    // True in field-position mode (every index takes one field of a typed record).
    bool fieldPositions() const {
        return segmentCount() > 0 && segmentWord(0, VDF_S_POSITION) == VDF_FIELD_POSITION;
    }
};

// One index descriptor and one key segment of a header, as fields.
struct IndexDescriptor {
    DWORD rootPage;
    DWORD entriesPerPage;
    DWORD entryLength;
    DWORD keyLength;
    DWORD depth;
    DWORD segmentCount;
    DWORD firstSegment;
};
struct KeySegment {
    DWORD position; // 0-based; VDF_FIELD_POSITION in field-position mode
    DWORD length;
};
inline IndexDescriptor vdf_index_descriptor(const VdfHeader& h, DWORD index) {
    return {h.desc(index, VDF_D_ROOT_PAGE),    h.desc(index, VDF_D_ENTRIES_PER_PAGE),
            h.desc(index, VDF_D_ENTRY_LENGTH), h.desc(index, VDF_D_KEY_LENGTH),
            h.desc(index, VDF_D_DEPTH),        h.desc(index, VDF_D_SEGMENT_COUNT),
            h.desc(index, VDF_D_FIRST_SEGMENT)};
}
inline KeySegment vdf_key_segment(const VdfHeader& h, DWORD segment) {
    return {h.segmentWord(segment, VDF_S_POSITION), h.segmentWord(segment, VDF_S_LENGTH)};
}

// Reads a header image from `unitSize` bytes (`unitSize` a multiple of 4).
void vdf_header_from_bytes(VdfHeader* header, const BYTE* bytes, DWORD unitSize);
// Writes the image as `unitSize()` bytes.
void vdf_header_to_bytes(const VdfHeader& header, BYTE* bytes);
// The bytes of the header unit that its fixed part, descriptors and segment table take; a sound
// header holds zeros after them.
inline size_t vdf_header_used_size(const VdfHeader& header) {
    return VDF_HEADER_FIXED_SIZE + size_t(VDF_DESCRIPTOR_SIZE) * header.indexCount() +
           size_t(VDF_SEGMENT_SIZE) * header.segmentCount();
}

// Why a header was refused (0 = sound).
enum VdfHeaderFault {
    VDF_HEADER_OK = 0,
    VDF_HEADER_UNIT_SIZE,      // below 92, not a multiple of 4, or beyond the largest supported
    VDF_HEADER_FILE_TOO_SHORT, // the file does not hold the whole header unit
    VDF_HEADER_DERIVED_SIZES,  // data bytes per page or pages per bitmap do not follow from the unit size
    VDF_HEADER_COUNTS,         // no index, or descriptors and segments do not fit in unit 0
    VDF_HEADER_DESCRIPTOR,     // an index descriptor is inconsistent
    VDF_HEADER_SEGMENT,        // a key segment is inconsistent
    VDF_HEADER_BITMAPS,        // the bitmap groups, hint or page counters do not fit the file
    VDF_HEADER_ROOT,           // a root page or depth is out of range
};

// Checks a header image against itself and against the length of its file: everything the
// engine later relies on to stay inside its buffers.
VdfHeaderFault vdf_header_check(const VdfHeader& header, uint64_t fileLength);
const char* vdf_header_fault_text(VdfHeaderFault fault);

// Whether two headers give the same layout: unit size, the low half of the flags (file type, big
// index pages, typed records), index and segment counts, key span, every index descriptor but its
// root and depth, and every key segment. Records and index pages of one read as those of the other.
bool vdf_same_layout(const VdfHeader& a, const VdfHeader& b);

// Placement of page numbers and bitmap groups (B = pages per bitmap).
inline uint64_t vdf_unit_of_page(DWORD page, DWORD B) {
    return uint64_t((page - 1) / B) + page + 1;
}
inline uint64_t vdf_unit_of_bitmap(DWORD group, DWORD B) {
    return uint64_t(group) * (uint64_t(B) + 1) + 1;
}
inline DWORD vdf_group_of_page(DWORD page, DWORD B) {
    return (page - 1) / B;
}
inline DWORD vdf_byte_of_page(DWORD page, DWORD B) {
    return ((page - 1) % B) / 8;
}
inline DWORD vdf_bit_of_page(DWORD page) {
    return (page - 1) % 8;
}

// True when the `units` page numbers from `page` are page numbers of the bitmap groups in use.
inline bool vdf_pages_in_groups(const VdfHeader& h, DWORD page, DWORD units) {
    const uint64_t last = uint64_t(h.at(VDF_H_BITMAP_COUNT)) * h.pagesPerBitmap();
    return page >= 1 && uint64_t(page) + units - 1 <= last;
}

// What a unit holds, for tools that walk a file unit by unit: 0 the header, 1 a bitmap page,
// 2 a page number (data or index page). `*pageOrGroup` receives the page number or the group.
int vdf_unit_kind(uint64_t unit, DWORD B, DWORD* pageOrGroup);

// Entry length of a key length: 4 + key length rounded up to a multiple of 4.
inline DWORD vdf_entry_length(DWORD keyLength) {
    return (4 + keyLength + 3) & ~DWORD(3);
}
