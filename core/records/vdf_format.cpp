/*
 * Converts the header unit between its little-endian bytes and the word array the engine works on,
 * and judges whether a header agrees with itself and with the length of its file. A header is
 * loaded first and then checked, because the accessors index the words by counts taken from the
 * header itself. The check moves from sizes to counts, bitmaps and descriptors, each step relying
 * on those before it, and returns the first fault found. The remaining functions compare two
 * layouts and tell what a given unit of a file holds.
 */
#include "core/records/vdf_format.h"

#include <bit>
#include <cstring>

void vdf_header_from_bytes(VdfHeader* header, const BYTE* bytes, DWORD unitSize) {
    header->words.resize(unitSize / 4);
    // On a little-endian machine the words lie in memory just as on disk, so one copy does;
    // elsewhere each word is assembled from its bytes.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(header->words.data(), bytes, size_t(unitSize / 4) * 4);
        return;
    }
    for (DWORD i = 0; i < unitSize / 4; ++i)
        header->words[i] = read_le32(bytes + 4 * i);
}

// The size written follows the words held, not the unit size in word 0; the two agree once
// vdf_header_check has passed.
void vdf_header_to_bytes(const VdfHeader& header, BYTE* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, header.words.data(), header.words.size() * 4);
        return;
    }
    for (size_t i = 0; i < header.words.size(); ++i)
        write_le32(bytes + 4 * i, header.words[i]);
}

namespace {

constexpr DWORD kMaxDepth = 32;

// Must run after the counts are known to fit the unit, since desc and segmentWord do not check
// their bounds.
VdfHeaderFault check_descriptors(const VdfHeader& h) {
    const DWORD P = h.indexPageSize();
    const bool fieldMode = h.fieldPositions();
    DWORD maxKey = 0;
    uint64_t span = 0;
    for (DWORD i = 0; i < h.indexCount(); ++i) {
        const DWORD count = h.desc(i, VDF_D_SEGMENT_COUNT);
        const DWORD first = h.desc(i, VDF_D_FIRST_SEGMENT);
        const DWORD K = h.desc(i, VDF_D_KEY_LENGTH);
        const DWORD E = h.desc(i, VDF_D_ENTRY_LENGTH);
        const DWORD M = h.desc(i, VDF_D_ENTRIES_PER_PAGE);
        // Added in 64 bits: in 32 bits a first segment of 0xFFFFFFFF plus a count of 1 would wrap
        // to 0 and pass.
        if (count == 0 || uint64_t(first) + count > h.segmentCount()) return VDF_HEADER_DESCRIPTOR;
        if (fieldMode && count != 1) return VDF_HEADER_DESCRIPTOR;
        // K is limited before vdf_entry_length rounds it, so the rounding cannot overflow. K = 10
        // needs E = 16.
        if (K == 0 || K > P || E != vdf_entry_length(K)) return VDF_HEADER_DESCRIPTOR;
        // With P = 512 and E = 16 at most 31 entries fit: 16 + 31 * 16 = 512.
        if (M < VDF_MIN_ENTRIES_PER_PAGE || uint64_t(VDF_INDEX_PAGE_HEADER) + uint64_t(M) * E > P)
            return VDF_HEADER_DESCRIPTOR;
        // A typed key starts with its tag byte, so segments of 9 bytes in all make K = 10.
        uint64_t sum = h.typed() ? 1 : 0;
        for (DWORD s = first; s < first + count; ++s) {
            const DWORD pos = h.segmentWord(s, VDF_S_POSITION);
            const DWORD len = h.segmentWord(s, VDF_S_LENGTH);
            // All segments must share the mode of segment 0, the only one fieldPositions looks at.
            if ((pos == VDF_FIELD_POSITION) != fieldMode) return VDF_HEADER_SEGMENT;
            // The span is the furthest end of any segment: position 4 with length 6 gives 10. In
            // field-position mode it stays 0, and the header must say so too.
            if (!fieldMode && uint64_t(pos) + len > span) span = uint64_t(pos) + len;
            sum += len;
        }
        if (sum != K) return VDF_HEADER_DESCRIPTOR;
        if (K > maxKey) maxKey = K;
        const DWORD root = h.desc(i, VDF_D_ROOT_PAGE);
        const DWORD depth = h.desc(i, VDF_D_DEPTH);
        // An empty index has neither root nor depth; one without the other is refused. A depth of
        // 32 still passes.
        if ((root == 0) != (depth == 0) || depth > kMaxDepth) return VDF_HEADER_ROOT;
        if (uint64_t(root) > uint64_t(h.at(VDF_H_BITMAP_COUNT)) * h.pagesPerBitmap()) return VDF_HEADER_ROOT;
    }
    if (fieldMode && !h.typed()) return VDF_HEADER_SEGMENT;
    if (h.at(VDF_H_MAX_KEY_LENGTH) != maxKey) return VDF_HEADER_DESCRIPTOR;
    if (uint64_t(h.keySpan()) != span) return VDF_HEADER_SEGMENT;
    return VDF_HEADER_OK;
}

} // namespace

VdfHeaderFault vdf_header_check(const VdfHeader& h, uint64_t fileLength) {
    // Comes first because unitSize reads word 0.
    if (h.words.empty()) return VDF_HEADER_UNIT_SIZE;
    const DWORD U = h.unitSize();
    // The smallest unit, 92 bytes, just holds the fixed part, one descriptor and one segment: 56 +
    // 28 + 8.
    if (U < VDF_MIN_UNIT_SIZE || U % 4 != 0 || U > VDF_MAX_UNIT_SIZE || h.words.size() != U / 4)
        return VDF_HEADER_UNIT_SIZE;
    if (fileLength < U) return VDF_HEADER_FILE_TOO_SHORT;
    // A bitmap page has one bit per page number: a unit of 512 gives 4096 pages per bitmap and 500
    // data bytes.
    if (h.dataBytes() != U - VDF_DATA_PAGE_HEADER || h.pagesPerBitmap() != U * 8)
        return VDF_HEADER_DERIVED_SIZES;
    const uint64_t used = uint64_t(VDF_HEADER_FIXED_SIZE) + uint64_t(VDF_DESCRIPTOR_SIZE) * h.indexCount() +
                          uint64_t(VDF_SEGMENT_SIZE) * h.segmentCount();
    if (h.indexCount() == 0 || h.segmentCount() == 0 || used > U) return VDF_HEADER_COUNTS;

    const DWORD B = h.pagesPerBitmap();
    const DWORD groups = h.at(VDF_H_BITMAP_COUNT);
    // The last bitmap page must lie wholly inside the file. With U = 512 and two groups it is unit
    // 4098, so the file needs 4099 * 512 bytes. Without groups the test is skipped, as groups - 1
    // would wrap.
    if (groups > 0 && (vdf_unit_of_bitmap(groups - 1, B) + 1) * U > fileLength) return VDF_HEADER_BITMAPS;
    if (h.at(VDF_H_HINT_GROUP) > groups || h.at(VDF_H_HINT_BYTE) >= U) return VDF_HEADER_BITMAPS;
    const uint64_t pages = uint64_t(groups) * B;
    // Index units and records are each held against the pages in use, not their sum.
    if (h.at(VDF_H_PAGES_IN_USE) > pages || h.at(VDF_H_INDEX_UNITS) > h.at(VDF_H_PAGES_IN_USE) ||
        h.at(VDF_H_RECORD_COUNT) > h.at(VDF_H_PAGES_IN_USE))
        return VDF_HEADER_BITMAPS;
    return check_descriptors(h);
}

bool vdf_same_layout(const VdfHeader& a, const VdfHeader& b) {
    if (a.unitSize() != b.unitSize() || (a.flags() & 0xFFFF) != (b.flags() & 0xFFFF) ||
        a.indexCount() != b.indexCount() || a.segmentCount() != b.segmentCount() ||
        a.keySpan() != b.keySpan())
        return false;
    // The counts were found equal above, so the same indexes are valid in both headers.
    for (DWORD i = 0; i < a.indexCount(); ++i)
        for (DWORD f : {VDF_D_ENTRIES_PER_PAGE, VDF_D_ENTRY_LENGTH, VDF_D_KEY_LENGTH, VDF_D_SEGMENT_COUNT,
                        VDF_D_FIRST_SEGMENT})
            if (a.desc(i, f) != b.desc(i, f)) return false;
    for (DWORD s = 0; s < a.segmentCount(); ++s)
        if (a.segmentWord(s, VDF_S_POSITION) != b.segmentWord(s, VDF_S_POSITION) ||
            a.segmentWord(s, VDF_S_LENGTH) != b.segmentWord(s, VDF_S_LENGTH))
            return false;
    return true;
}

const char* vdf_header_fault_text(VdfHeaderFault fault) {
    switch (fault) {
    case VDF_HEADER_OK:
        return "sound";
    case VDF_HEADER_UNIT_SIZE:
        return "unit size out of range or not a multiple of 4";
    case VDF_HEADER_FILE_TOO_SHORT:
        return "file shorter than its header unit";
    case VDF_HEADER_DERIVED_SIZES:
        return "data bytes per page or pages per bitmap do not match the unit size";
    case VDF_HEADER_COUNTS:
        return "index and segment counts do not fit the header unit";
    case VDF_HEADER_DESCRIPTOR:
        return "inconsistent index descriptor";
    case VDF_HEADER_SEGMENT:
        return "inconsistent key segment";
    case VDF_HEADER_BITMAPS:
        return "bitmap groups or page counters do not fit the file";
    case VDF_HEADER_ROOT:
        return "root page or depth out of range";
    }
    // Reached only for a value that is none of the named faults.
    return "unknown";
}

int vdf_unit_kind(uint64_t unit, DWORD B, DWORD* pageOrGroup) {
    if (unit == 0) {
        *pageOrGroup = 0;
        return 0;
    }
    // After the header unit each group takes B + 1 units, its bitmap page and then B pages. With B
    // = 4096, unit 4098 has rest 0 and is the bitmap of group 1; unit 4099 has rest 1 and is page
    // 4097, the inverse of vdf_unit_of_page.
    const uint64_t group = (unit - 1) / (uint64_t(B) + 1);
    const uint64_t rest = (unit - 1) % (uint64_t(B) + 1);
    if (rest == 0) {
        *pageOrGroup = DWORD(group);
        return 1;
    }
    *pageOrGroup = DWORD(group * B + rest);
    return 2;
}
