#include "core/records/vdf_check.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/records/vdf_engine.h"
#include "platform/base/clock.h"
#include "platform/base/lowfile.h"

namespace {

constexpr LONG kWholeFileLimit = 64 << 20;

class Walker {
public:
    Walker(int fd, VdfCheckReport* report) : fd_(fd), r_(report), h_(report->header) {}

    void run();

private:
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool readUnits(uint64_t unit, DWORD units, BYTE* buffer);
    bool readPage(DWORD page, DWORD units, BYTE* buffer);
    bool markPages(DWORD page, DWORD units, const char* what);
    void walkIndex(DWORD index);
    void walkRecords();
    void compareBitmaps();

    int fd_;
    VdfCheckReport* r_;
    const VdfHeader& h_;
    std::vector<BYTE> reached_; // one bit per page number, as the bitmaps hold them
    std::vector<BYTE> image_; // the whole file, when it is small enough to be read at once
};

void Walker::problem(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    r_->problems.push_back(text);
}

bool Walker::readUnits(uint64_t unit, DWORD units, BYTE* buffer) {
    const uint64_t offset = unit * h_.unitSize();
    const uint64_t size = uint64_t(units) * h_.unitSize();
    if (!image_.empty()) {
        if (offset + size > image_.size()) return false;
        std::memcpy(buffer, image_.data() + offset, size);
        return true;
    }
    return offset + size <= 0x80000000ull && _lseek(fd_, LONG(offset), SEEK_SET) == LONG(offset) &&
           _read(fd_, buffer, unsigned(size)) == int(size);
}

bool Walker::readPage(DWORD page, DWORD units, BYTE* buffer) {
    if (!vdf_pages_in_groups(h_, page, units)) {
        problem("page %u lies outside the bitmap groups in use", page);
        return false;
    }
    if (!readUnits(vdf_unit_of_page(page, h_.pagesPerBitmap()), units, buffer)) {
        problem("page %u lies beyond the end of the file", page);
        return false;
    }
    return true;
}

bool Walker::markPages(DWORD page, DWORD units, const char* what) {
    for (DWORD k = 0; k < units; ++k) {
        const DWORD n = page + k - 1;
        if (n / 8 >= reached_.size()) return false;
        if (reached_[n / 8] & (1u << (n % 8))) {
            problem("page %u of %s is reached twice", page + k, what);
            return false;
        }
        reached_[n / 8] |= BYTE(1u << (n % 8));
    }
    return true;
}

void Walker::walkIndex(DWORD index) {
    const DWORD root = h_.desc(index, VDF_D_ROOT_PAGE);
    const DWORD depth = h_.desc(index, VDF_D_DEPTH);
    const DWORD E = h_.desc(index, VDF_D_ENTRY_LENGTH);
    const DWORD K = h_.desc(index, VDF_D_KEY_LENGTH);
    const DWORD M = h_.desc(index, VDF_D_ENTRIES_PER_PAGE);
    const DWORD P = h_.indexPageSize();
    const DWORD U = h_.indexPageUnits();
    std::vector<VdfCheckEntry>& leaves = r_->leaves[index];
    if (root == 0) return;

    // Level by level from the root: the children named by one level, in order, must be exactly
    // the linked list of the level below.
    std::vector<DWORD> level{root};
    std::vector<std::vector<BYTE>> expectedFirst{{}}; // the parent's key of each page
    std::vector<BYTE> page(P);
    for (int L = int(depth) - 1; L >= 0; --L) {
        std::vector<DWORD> children;
        std::vector<std::vector<BYTE>> childKeys;
        std::vector<BYTE> lastKey;
        for (size_t i = 0; i < level.size(); ++i) {
            const DWORD n = level[i];
            if (!readPage(n, U, page.data())) return;
            if (!markPages(n, U, "an index")) return;
            r_->roles[n] = {VdfPageRole::INDEX, index, DWORD(L), 0};
            r_->indexPageNumbers += U;
            const DWORD next = vdf_get32(&page[VDF_P_NEXT]);
            const DWORD prev = vdf_get32(&page[VDF_P_PREV]);
            const DWORD count = vdf_get32(&page[VDF_P_COUNT]);
            if (vdf_get32(&page[VDF_P_LEVEL]) != DWORD(L)) problem("index %u page %u: level %u, expected %d", index, n, vdf_get32(&page[VDF_P_LEVEL]), L);
            if (count == 0 || count > M) {
                problem("index %u page %u: %u entries", index, n, count);
                return;
            }
            if (L == int(depth) - 1 && L > 0 && count < 2) problem("index %u: interior root with one entry", index);
            if (prev != (i == 0 ? 0 : level[i - 1])) problem("index %u page %u: previous link %u", index, n, prev);
            if (next != (i + 1 < level.size() ? level[i + 1] : 0)) problem("index %u page %u: next link %u", index, n, next);
            for (DWORD e = 0; e < count; ++e) {
                const BYTE* entry = &page[VDF_INDEX_PAGE_HEADER + e * E];
                std::vector<BYTE> key(entry + 4, entry + 4 + K);
                if (!lastKey.empty() && vdf_compare_keys(lastKey.data(), key.data(), K, h_.typed()) >= 0)
                    problem("index %u page %u: entry %u out of order", index, n, e);
                if (e == 0 && !expectedFirst[i].empty() && expectedFirst[i] != key)
                    problem("index %u page %u: parent key differs from the first key", index, n);
                for (DWORD b = 4 + K; b < E; ++b)
                    if (entry[b] != 0) problem("index %u page %u: entry %u padding not zero", index, n, e);
                lastKey = key;
                if (L == 0) {
                    leaves.push_back({key, vdf_get32(entry)});
                } else {
                    children.push_back(vdf_get32(entry));
                    childKeys.push_back(key);
                }
            }
            for (DWORD b = VDF_INDEX_PAGE_HEADER + count * E; b < P; ++b)
                if (page[b] != 0) {
                    problem("index %u page %u: bytes after the last entry not zero", index, n);
                    break;
                }
        }
        level.swap(children);
        expectedFirst.swap(childKeys);
    }
}

void Walker::walkRecords() {
    const DWORD D = h_.dataBytes();
    std::vector<BYTE> unit(h_.unitSize());
    CVdfEngine engine;
    VdfFileBlock shape;
    shape.header = h_;
    for (const VdfCheckEntry& e : r_->leaves[0]) {
        std::vector<BYTE> record;
        DWORD page = e.address, before = 0, total = 0, expected = 0;
        bool sound = true;
        for (;;) {
            if (!readPage(page, 1, unit.data()) || !markPages(page, 1, "a record")) {
                sound = false;
                break;
            }
            r_->roles[page] = {VdfPageRole::DATA, 0, 0, e.address};
            ++r_->dataPages;
            if (vdf_get32(&unit[VDF_P_PREV]) != before) {
                problem("record %u: page %u has previous link %u", e.address, page, vdf_get32(&unit[VDF_P_PREV]));
                sound = false;
                break;
            }
            const DWORD remaining = vdf_get32(&unit[VDF_P_REMAINING]);
            if (page == e.address) {
                total = remaining;
            } else if (remaining != expected) {
                problem("record %u: page %u has remaining %u, expected %u", e.address, page, remaining, expected);
                sound = false;
                break;
            }
            const DWORD piece = remaining < D ? remaining : D;
            record.insert(record.end(), &unit[VDF_DATA_PAGE_HEADER], &unit[VDF_DATA_PAGE_HEADER] + piece);
            const DWORD next = vdf_get32(&unit[VDF_P_NEXT]);
            if ((remaining <= D) != (next == 0)) {
                problem("record %u: chain ends at the wrong page %u", e.address, page);
                sound = false;
                break;
            }
            if (next == 0) {
                for (DWORD b = VDF_DATA_PAGE_HEADER + piece; b < h_.unitSize(); ++b)
                    if (unit[b] != 0) {
                        problem("record %u: bytes after its end not zero", e.address);
                        break;
                    }
                break;
            }
            expected = remaining - D;
            before = page;
            page = next;
        }
        if (!sound) continue;
        if (record.size() != total) problem("record %u: length %u, chain holds %zu", e.address, total, record.size());
        r_->records[e.address] = std::move(record);
    }
    if (r_->records.size() != r_->leaves[0].size()) return;

    // Every index holds every record once, under the key built from the record.
    for (DWORD i = 0; i < h_.indexCount(); ++i) {
        const DWORD K = h_.desc(i, VDF_D_KEY_LENGTH);
        std::set<DWORD> seen;
        for (const VdfCheckEntry& e : r_->leaves[i]) {
            auto it = r_->records.find(e.address);
            if (it == r_->records.end()) {
                problem("index %u: entry for %u, which index 0 does not hold", i, e.address);
                continue;
            }
            if (!seen.insert(e.address).second) problem("index %u: record %u entered twice", i, e.address);
            std::vector<BYTE> key;
            engine.BuildKey(&shape, it->second.data(), DWORD(it->second.size()), i, &key, false);
            if (vdf_compare_keys(key.data(), e.key.data(), K, h_.typed()) != 0) problem("index %u: key of record %u differs", i, e.address);
        }
        if (seen.size() != r_->records.size()) problem("index %u holds %zu records, index 0 %zu", i, seen.size(), r_->records.size());
    }
    if (h_.at(VDF_H_RECORD_COUNT) != r_->records.size())
        problem("record count %u, indexes hold %zu", h_.at(VDF_H_RECORD_COUNT), r_->records.size());
}

void Walker::compareBitmaps() {
    const DWORD U = h_.unitSize();
    const DWORD B = h_.pagesPerBitmap();
    std::vector<BYTE> bitmap(U);
    DWORD used = 0;
    for (DWORD g = 0; g < h_.at(VDF_H_BITMAP_COUNT); ++g) {
        if (!readUnits(vdf_unit_of_bitmap(g, B), 1, bitmap.data())) {
            problem("bitmap of group %u lies beyond the end of the file", g);
            return;
        }
        for (DWORD b = 0; b < U; ++b) {
            used += __builtin_popcount(bitmap[b]);
            const BYTE mine = reached_[g * U + b];
            if (bitmap[b] != mine) problem("group %u byte %u: bitmap %02X, reached %02X", g, b, bitmap[b], mine);
            const bool beforeHint = g < h_.at(VDF_H_HINT_GROUP) || (g == h_.at(VDF_H_HINT_GROUP) && b < h_.at(VDF_H_HINT_BYTE));
            if (beforeHint && bitmap[b] != 0xFF) problem("group %u byte %u: free page before the allocation hint", g, b);
        }
    }
    if (used != h_.at(VDF_H_PAGES_IN_USE)) problem("pages in use %u, bitmaps hold %u", h_.at(VDF_H_PAGES_IN_USE), used);
    if (r_->indexPageNumbers != h_.at(VDF_H_INDEX_UNITS))
        problem("index units %u, indexes hold %u", h_.at(VDF_H_INDEX_UNITS), r_->indexPageNumbers);
}

void Walker::run() {
    // A small file is read in one go; a large one unit by unit.
    const LONG length = _filelength(fd_);
    if (length > 0 && length <= kWholeFileLimit) {
        image_.resize(size_t(length));
        if (_lseek(fd_, 0, SEEK_SET) != 0 || _read(fd_, image_.data(), unsigned(length)) != int(length)) image_.clear();
    }
    reached_.assign(size_t(h_.at(VDF_H_BITMAP_COUNT)) * h_.unitSize(), 0);
    r_->leaves.assign(h_.indexCount(), {});
    for (DWORD i = 0; i < h_.indexCount(); ++i) walkIndex(i);
    walkRecords();
    compareBitmaps();
}

// The header holds zeros after its segment table, and no owner station while no station holds
// the header lock (the walk holds it).
void check_header_zeros(const VdfHeader& h, const std::vector<BYTE>& unit, VdfCheckReport* report) {
    char text[160];
    const size_t used = VDF_HEADER_FIXED_SIZE + size_t(VDF_DESCRIPTOR_SIZE) * h.indexCount() +
                        size_t(VDF_SEGMENT_SIZE) * h.segmentCount();
    for (size_t b = used; b < unit.size(); ++b)
        if (unit[b] != 0) {
            std::snprintf(text, sizeof text, "header: byte %zu after the segment table is not zero", b);
            report->problems.push_back(text);
            break;
        }
    if (h.ownerStation() != 0) {
        std::snprintf(text, sizeof text, "header: owner station %u is set, but no station holds the header lock",
                      h.ownerStation());
        report->problems.push_back(text);
    }
}

} // namespace

int vdf_check_file(const char* path, VdfCheckReport* report) {
    *report = VdfCheckReport();
    const int fd = _open(path, _O_RDWR | _O_BINARY, 0);
    if (fd < 0) return 8;
    BYTE first[4];
    DWORD U = 0;
    if (_read(fd, first, 4) == 4) U = vdf_get32(first);
    const LONG length = _filelength(fd);
    if (U < VDF_MIN_UNIT_SIZE || U % 4 || U > VDF_MAX_UNIT_SIZE || length < LONG(U)) {
        _close(fd);
        return 16;
    }
    // Hold the header lock while walking, so that no other station changes the file meanwhile.
    const DWORD start = GetTickCount();
    while (_lseek(fd, 0, SEEK_SET) != 0 || _locking(fd, _LK_NBLCK, LONG(U)) != 0) {
        if (DWORD(GetTickCount() - start) >= VDF_LOCK_WAIT_LIMIT_MS) {
            _close(fd);
            return 3;
        }
        Sleep(1);
    }
    std::vector<BYTE> unit(U);
    int status = 16;
    if (_lseek(fd, 0, SEEK_SET) == 0 && _read(fd, unit.data(), U) == int(U)) {
        vdf_header_from_bytes(&report->header, unit.data(), U);
        const VdfHeaderFault fault = vdf_header_check(report->header, uint64_t(length));
        if (fault == VDF_HEADER_OK) {
            check_header_zeros(report->header, unit, report);
            Walker(fd, report).run();
            status = 0;
        } else {
            report->problems.push_back(vdf_header_fault_text(fault));
        }
    }
    _lseek(fd, 0, SEEK_SET);
    _locking(fd, _LK_UNLCK, LONG(U));
    _close(fd);
    return status;
}
