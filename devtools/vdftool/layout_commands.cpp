// vdftool create, header, units and check: the file's layout.
#include <cstdio>
#include <string>
#include <vector>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_replace.h"
#include "devtools/vdftool/vdftool.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

// Reads the header unit as it stands, sound or not. False when not even that can be read.
bool read_raw_header(const char* path, VdfHeader* h, LONG* fileLength) {
    // Comes first because the length is kept in a LONG below.
    if (!vdftool_size_fits(path)) return false;
    const int fd = _open(path, _O_RDONLY | _O_BINARY, 0);
    if (fd < 0) {
        std::fprintf(stderr, "vdftool: %s cannot be opened\n", path);
        return false;
    }
    *fileLength = _filelength(fd);
    BYTE first[4];
    DWORD U = 0;
    // The file's first four bytes hold the unit size, low byte first: 00 02 00 00 reads as 512. A
    // file too short for them leaves U at 0.
    if (_read(fd, first, 4) == 4) U = read_le32(first);
    // U sizes the buffer and the read that follow, so it is bounded first, and the file must hold
    // at least one whole unit.
    if (U < VDF_MIN_UNIT_SIZE || U % 4 || U > VDF_MAX_UNIT_SIZE || LONG(U) > *fileLength) {
        std::fprintf(stderr, "vdftool: %s: unit size %u cannot be right\n", path, U);
        _close(fd);
        return false;
    }
    std::vector<BYTE> unit(U);
    // The header is decoded only from a complete unit; after a short read h is left alone and the
    // result is false.
    const bool ok = _lseek(fd, 0, SEEK_SET) == 0 && _read(fd, unit.data(), U) == int(U);
    _close(fd);
    if (ok) vdf_header_from_bytes(h, unit.data(), U);
    return ok;
}

} // namespace

int vdftool_create(const char* desPath, const char* vdfPath, bool force) {
    if (!vdftool_may_write(vdfPath, force)) return 1;
    // Has room for the prefix and the largest unit allowed; its size goes along to
    // ReadDescription.
    std::vector<BYTE> buffer(VDF_PREFIX_SIZE + VDF_MAX_UNIT_SIZE);
    CVdfEngine engine;
    if (engine.ReadDescription(desPath, buffer.data(), DWORD(buffer.size())) != 0) {
        std::fprintf(stderr, "vdftool: the description text %s was refused\n", desPath);
        return 1;
    }
    // The new file is made beside the old one and renamed into place: a kill at any instant leaves
    // one of the two.
    int status = 0;
    std::string error;
    const bool made = vdf_replace_file(
        vdfPath,
        [&](const std::string& scratch) {
            // Kept outside the lambda, so that a refusal by the engine can be told from a failure
            // to put the finished file in place, which arrives in error.
            status = engine.Create(scratch.c_str(), buffer.data(), VDF_WAIT);
            return status == 0;
        },
        &error);
    if (!made) {
        if (status != 0) {
            std::fprintf(stderr, "vdftool: %s could not be created (status %d)\n", vdfPath, status);
        } else {
            std::fprintf(stderr, "vdftool: %s\n", error.c_str());
        }
        return 1;
    }
    return 0;
}

int vdftool_header(const char* vdfPath) {
    VdfHeader h;
    LONG length = 0;
    if (!read_raw_header(vdfPath, &h, &length)) return 1;
    // Indexed by header word, so the order must follow the words' positions, and there must be a
    // name for each word before VDF_H_DESCRIPTORS.
    static const char* const names[] = {"unitSize",    "flags",       "dataBytesPerPage", "pagesPerBitmap",
                                        "bitmapCount", "hintGroup",   "hintByte",         "pagesInUse",
                                        "indexUnits",  "recordCount", "indexCount",       "segmentCount",
                                        "keySpan",     "maxKeyLength"};
    for (DWORD w = 0; w < VDF_H_DESCRIPTORS; ++w) {
        if (w == VDF_H_FLAGS) {
            std::printf("%-17s 0x%08X\n", names[w], h.at(w));
        } else {
            std::printf("%-17s %u\n", names[w], h.at(w));
        }
    }
    std::printf("  file type        %u\n", h.fileType());
    std::printf("  big index pages  %s\n", h.bigIndex() ? "yes" : "no");
    std::printf("  typed            %s\n", h.typed() ? "yes" : "no");
    std::printf("  application byte %u\n", h.applicationByte());
    std::printf("  owner station    %u\n", h.ownerStation());
    // Found here but reported last, so that a damaged header is still printed in full before the
    // command returns 1.
    const VdfHeaderFault fault = vdf_header_check(h, uint64_t(length));
    // Summed in 64 bits: the counts may be damaged, and a huge one would wrap in 32 bits and pass
    // the test below.
    const uint64_t used = uint64_t(VDF_HEADER_FIXED_SIZE) + uint64_t(VDF_DESCRIPTOR_SIZE) * h.indexCount() +
                          uint64_t(VDF_SEGMENT_SIZE) * h.segmentCount();
    // Descriptors and segments are decoded only when the tables their counts describe end within
    // the header unit.
    if (used <= h.unitSize()) {
        for (DWORD i = 0; i < h.indexCount(); ++i) {
            const IndexDescriptor d = vdf_index_descriptor(h, i);
            std::printf("index %u\n", i);
            std::printf("  rootPage        %u\n", d.rootPage);
            std::printf("  entriesPerPage  %u\n", d.entriesPerPage);
            std::printf("  entryLength     %u\n", d.entryLength);
            std::printf("  keyLength       %u\n", d.keyLength);
            std::printf("  depth           %u\n", d.depth);
            std::printf("  segmentCount    %u\n", d.segmentCount);
            std::printf("  firstSegment    %u\n", d.firstSegment);
        }
        for (DWORD s = 0; s < h.segmentCount(); ++s) {
            const KeySegment k = vdf_key_segment(h, s);
            // This marker value stands for a field instead of a byte position, and is shown as -1.
            if (k.position == VDF_FIELD_POSITION) {
                std::printf("segment %u position -1 (field) length %u\n", s, k.length);
            } else {
                std::printf("segment %u position %u length %u\n", s, k.position, k.length);
            }
        }
    }
    if (fault != VDF_HEADER_OK) {
        std::printf("header damaged: %s\n", vdf_header_fault_text(fault));
        return 1;
    }
    return 0;
}

// Walks the file twice: the checker first finds what each page is used for, then the loop goes
// through the units in file order and names each from its position, the checker's roles and the
// page bitmaps.
int vdftool_units(const char* vdfPath) {
    if (!vdftool_size_fits(vdfPath)) return 1;
    VdfCheckReport report;
    const int status = vdf_check_file(vdfPath, &report);
    if (status != 0) {
        std::fprintf(stderr, "vdftool: %s cannot be walked (status %d)\n", vdfPath, status);
        return 1;
    }
    const VdfHeader& h = report.header;
    const DWORD U = h.unitSize();
    const DWORD B = h.pagesPerBitmap();
    const int fd = _open(vdfPath, _O_RDONLY | _O_BINARY, 0);
    // Should the file not open this time, the length is 0 and the loop below has no units to
    // visit.
    const LONG length = fd >= 0 ? _filelength(fd) : 0;
    std::vector<BYTE> bitmap(U);
    // Matches no group, so the first page visited loads its bitmap.
    DWORD bitmapGroup = DWORD(-1);
    const uint64_t units = uint64_t(length) / U;
    // Only whole units count; a partial one at the end is dropped by the division. The step is
    // taken inside the loop because an index page can span several units.
    for (uint64_t unit = 0; unit < units;) {
        DWORD n = 0;
        // n is the group number for a bitmap unit and the page number for a page.
        const int kind = vdf_unit_kind(unit, B, &n);
        if (kind == 0) {
            std::printf("unit %llu: header\n", (unsigned long long)unit);
            ++unit;
            continue;
        }
        if (kind == 1) {
            // Pages are numbered from 1: with 100 pages per bitmap, group 2 covers pages 201 to
            // 300.
            std::printf("unit %llu: bitmap of group %u (pages %llu to %llu)\n", (unsigned long long)unit, n,
                        (unsigned long long)n * B + 1, (unsigned long long)(n + 1) * B);
            ++unit;
            continue;
        }
        const DWORD group = vdf_group_of_page(n, B);
        // Pages come in order, so one bitmap is kept and read again only when the group changes.
        if (group != bitmapGroup && group < h.at(VDF_H_BITMAP_COUNT)) {
            bitmapGroup = group;
            _lseek(fd, LONG(vdf_unit_of_bitmap(group, B) * U), SEEK_SET);
            // A bitmap that cannot be read counts as all zero, so its pages without a role are
            // listed as free.
            if (_read(fd, bitmap.data(), U) != int(U)) std::fill(bitmap.begin(), bitmap.end(), 0);
        }
        // The group test comes first: for a group beyond the bitmap count the buffer still holds
        // another group's bits.
        const bool used =
            group < h.at(VDF_H_BITMAP_COUNT) && ((bitmap[vdf_byte_of_page(n, B)] >> vdf_bit_of_page(n)) & 1);
        auto role = report.roles.find(n);
        // What the walk found decides before the bitmap does; the bit matters only for a page
        // without a role.
        if (role != report.roles.end() && role->second.kind == VdfPageRole::INDEX) {
            const DWORD span = h.indexPageUnits();
            std::printf("unit %llu: page %u: index %u level %u%s\n", (unsigned long long)unit, n,
                        role->second.index, role->second.level, span > 1 ? " (4 units)" : "");
            // Steps over the whole index page, so its later units are not listed as pages of their
            // own: with a span of 4, unit 10 is followed by unit 14.
            unit += span;
            continue;
        }
        if (role != report.roles.end()) {
            // A record goes by the number of its first page, so equal numbers mark where it
            // starts.
            std::printf("unit %llu: page %u: record %u%s\n", (unsigned long long)unit, n, role->second.record,
                        role->second.record == n ? " (first page)" : "");
        } else {
            // Marked in the bitmap, yet reached from no index or record.
            std::printf("unit %llu: page %u: %s\n", (unsigned long long)unit, n,
                        used ? "in use, not reached" : "free");
        }
        ++unit;
    }
    if (fd >= 0) _close(fd);
    return 0;
}

int vdftool_check(const char* vdfPath, bool reclaim) {
    if (!vdftool_size_fits(vdfPath)) return 1;
    VdfCheckReport report;
    // With reclaim set, this first walk may change the file, so its report can be out of date once
    // something was reclaimed.
    int status = vdf_check_file(vdfPath, &report, reclaim);
    if (status == 0 && !report.reclaimed.empty()) {
        for (const std::string& r : report.reclaimed)
            std::printf("reclaimed: %s\n", r.c_str());
        // What is left is what the walk finds now.
        status = vdf_check_file(vdfPath, &report);
    }
    // Findings are printed before the status is looked at, so a walk that broke off still shows
    // what it had noted.
    for (const std::string& p : report.problems)
        std::printf("%s\n", p.c_str());
    for (const std::string& l : report.leftovers)
        std::printf("left over: %s\n", l.c_str());
    if (status != 0) {
        std::fprintf(stderr, "vdftool: %s cannot be walked (status %d)\n", vdfPath, status);
        return VDFTOOL_CHECK_DAMAGED;
    }
    std::printf("%zu records, %u index page numbers, %u data pages, %zu problems, %zu left over by "
                "operations cut short\n",
                report.records.size(), report.indexPageNumbers, report.dataPages, report.problems.size(),
                report.leftovers.size());
    // Problems outrank leftovers: a file with both is reported as damaged.
    if (!report.problems.empty()) return VDFTOOL_CHECK_DAMAGED;
    return report.leftovers.empty() ? VDFTOOL_CHECK_SOUND : VDFTOOL_CHECK_LEFTOVERS;
}
