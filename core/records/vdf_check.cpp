#include "core/records/vdf_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "core/base/message_box.h"
#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_journal_view.h"
#include "core/records/vdf_lock_wait.h"
#include "core/records/vdf_station_lock.h"
#include "platform/base/clock.h"
#include "platform/base/lowfile.h"

namespace {

constexpr LONG kWholeFileLimit = 64 << 20;

class Walker {
public:
    Walker(int fd, VdfCheckReport* report) : fd_(fd), r_(report), h_(report->header) {}

    void Run();
    // Frees the leaked pages and sets the counters and the hint to what Run found (vdf_check_file).
    void Reclaim();

private:
    void Problem(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Leftover(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool ReadUnits(uint64_t unit, DWORD units, BYTE* buffer);
    bool WriteUnit(uint64_t unit, const BYTE* buffer);
    bool WriteHeader(const VdfHeader& header);
    bool ReadPage(DWORD page, DWORD units, BYTE* buffer);
    bool MarkPages(DWORD page, DWORD units, const char* what);
    void WalkIndex(DWORD index);
    void CheckParentKey(DWORD index, DWORD page, const std::vector<BYTE>& parent,
                        const std::vector<BYTE>& first, DWORD K, bool typed);
    void WalkRecords();
    void CompareBitmaps();

    int fd_;
    VdfCheckReport* r_;
    const VdfHeader& h_;
    std::vector<BYTE> reached_; // one bit per page number, as the bitmaps hold them
    std::vector<BYTE> image_;   // the whole file, when it is small enough to be read at once
};

// One finding, formatted, added to `list`.
static void add_finding(std::vector<std::string>* list, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    list->push_back(text);
}

void Walker::Problem(const char* format, ...) {
    va_list args;
    va_start(args, format);
    add_finding(&r_->problems, format, args);
    va_end(args);
}

void Walker::Leftover(const char* format, ...) {
    va_list args;
    va_start(args, format);
    add_finding(&r_->leftovers, format, args);
    va_end(args);
}

bool Walker::ReadUnits(uint64_t unit, DWORD units, BYTE* buffer) {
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

bool Walker::ReadPage(DWORD page, DWORD units, BYTE* buffer) {
    if (!vdf_pages_in_groups(h_, page, units)) {
        Problem("page %u lies outside the bitmap groups in use", page);
        return false;
    }
    if (!ReadUnits(vdf_unit_of_page(page, h_.pagesPerBitmap()), units, buffer)) {
        Problem("page %u lies beyond the end of the file", page);
        return false;
    }
    return true;
}

bool Walker::MarkPages(DWORD page, DWORD units, const char* what) {
    for (DWORD k = 0; k < units; ++k) {
        const DWORD n = page + k - 1;
        if (n / 8 >= reached_.size()) return false;
        if (reached_[n / 8] & (1u << (n % 8))) {
            Problem("page %u of %s is reached twice", page + k, what);
            return false;
        }
        reached_[n / 8] |= BYTE(1u << (n % 8));
    }
    return true;
}

// The key under which a parent names a page is a copy of the page's first key, byte for byte. A
// delete of the page's first key that no journal could guard may end before the parent's copy is
// changed: the parent key is then below the page's first key, which no search reads wrongly. A
// parent key above the first key hides the keys between them from every search; one that compares
// equal to it in other bytes (a tag that is neither a number's nor a text's, another form of the
// same number) is no copy any operation writes.
void Walker::CheckParentKey(DWORD index, DWORD page, const std::vector<BYTE>& parent,
                            const std::vector<BYTE>& first, DWORD K, bool typed) {
    const int order = vdf_compare_keys(parent.data(), first.data(), K, typed);
    if (order > 0) {
        Problem("index %u page %u: parent key above its first key", index, page);
    } else if (order == 0 && std::memcmp(parent.data(), first.data(), K) != 0) {
        Problem("index %u page %u: parent key is not a copy of its first key", index, page);
    } else if (order < 0) {
        Leftover("index %u page %u: parent key below its first key (an operation cut short)", index, page);
    }
}

void Walker::WalkIndex(DWORD index) {
    const DWORD root = h_.desc(index, VDF_D_ROOT_PAGE);
    const int depth = int(h_.desc(index, VDF_D_DEPTH));
    const DWORD E = h_.desc(index, VDF_D_ENTRY_LENGTH);
    const DWORD K = h_.desc(index, VDF_D_KEY_LENGTH);
    const DWORD M = h_.desc(index, VDF_D_ENTRIES_PER_PAGE);
    const DWORD P = h_.indexPageSize();
    const DWORD U = h_.indexPageUnits();
    const bool typed = h_.typed();
    std::vector<VdfCheckEntry>& leaves = r_->leaves[index];
    if (root == 0) return;

    // Level by level from the root, each level as its forward links give it: the pages that the
    // level above names must come in the same order; a page it does not name follows one it names
    // (a split whose parent entry was not written).
    std::vector<DWORD> named{root};
    std::vector<std::vector<BYTE>> namedKeys{{}};
    std::vector<BYTE> page(P);
    for (int L = depth - 1; L >= 0; --L) {
        struct Linked {
            DWORD page, prev;
            std::vector<BYTE> first, last;
        };
        std::vector<Linked> level;
        std::vector<DWORD> children;
        std::vector<std::vector<BYTE>> childKeys;
        std::vector<BYTE> lastKey;
        for (DWORD n = named.empty() ? 0 : named[0]; n != 0;) {
            if (!ReadPage(n, U, page.data())) return;
            if (!MarkPages(n, U, "an index")) return;
            r_->roles[n] = {VdfPageRole::INDEX, index, DWORD(L), 0};
            r_->indexPageNumbers += U;
            const DWORD next = read_le32(&page[VDF_P_NEXT]);
            const DWORD count = read_le32(&page[VDF_P_COUNT]);
            if (read_le32(&page[VDF_P_LEVEL]) != DWORD(L))
                Problem("index %u page %u: level %u, expected %d", index, n, read_le32(&page[VDF_P_LEVEL]),
                        L);
            if (count == 0 && depth == 1 && n == root && next == 0) {
                // Left by a delete cut short, its links and bytes are still those of a sound page.
                const DWORD prev = read_le32(&page[VDF_P_PREV]);
                if (prev != 0) {
                    Problem("index %u page %u: previous link %u", index, n, prev);
                } else if (std::any_of(page.begin() + VDF_INDEX_PAGE_HEADER, page.end(),
                                       [](BYTE b) { return b != 0; })) {
                    Problem("index %u page %u: bytes after the last entry not zero", index, n);
                } else {
                    Leftover("index %u: its root holds no entry", index);
                }
                return;
            }
            if (count == 0 || count > M) {
                Problem("index %u page %u: %u entries", index, n, count);
                return;
            }
            if (L == depth - 1 && L > 0 && count < 2 && next == 0)
                Leftover("index %u: an interior root with one entry (a delete cut short)", index);
            Linked linked{n, read_le32(&page[VDF_P_PREV]), {}, {}};
            for (DWORD e = 0; e < count; ++e) {
                const BYTE* entry = &page[VDF_INDEX_PAGE_HEADER + e * E];
                std::vector<BYTE> key(entry + 4, entry + 4 + K);
                if (!lastKey.empty() && vdf_compare_keys(lastKey.data(), key.data(), K, typed) >= 0)
                    Problem("index %u page %u: entry %u out of order", index, n, e);
                for (DWORD b = 4 + K; b < E; ++b)
                    if (entry[b] != 0) Problem("index %u page %u: entry %u padding not zero", index, n, e);
                if (e == 0) linked.first = key;
                lastKey = key;
                if (L == 0) {
                    leaves.push_back({key, read_le32(entry)});
                } else {
                    children.push_back(read_le32(entry));
                    childKeys.push_back(key);
                }
            }
            linked.last = lastKey;
            for (DWORD b = VDF_INDEX_PAGE_HEADER + count * E; b < P; ++b)
                if (page[b] != 0) {
                    Problem("index %u page %u: bytes after the last entry not zero", index, n);
                    break;
                }
            level.push_back(std::move(linked));
            n = next;
        }

        // The pages the level above names, in the order of the level, under keys that lead there.
        std::set<DWORD> namedHere(named.begin(), named.end());
        size_t j = 0;
        for (size_t i = 0; i < level.size(); ++i) {
            const Linked& l = level[i];
            if (j < named.size() && named[j] == l.page) {
                // A search for a key at or above the parent key comes here or, by the forward
                // links, to a page after: no key of the pages before may lie there.
                if (L < depth - 1) {
                    if (i > 0 &&
                        vdf_compare_keys(namedKeys[j].data(), level[i - 1].last.data(), K, typed) <= 0) {
                        Problem("index %u page %u: parent key not above the keys of page %u", index, l.page,
                                level[i - 1].page);
                    } else {
                        CheckParentKey(index, l.page, namedKeys[j], l.first, K, typed);
                    }
                }
                ++j;
            } else if (i == 0) {
                Problem("index %u page %u: the first page of level %d is not named by its parent", index,
                        l.page, L);
            } else {
                Leftover(
                    "index %u page %u: linked after page %u, not yet named by its parent (a split cut short)",
                    index, l.page, level[i - 1].page);
            }
            // Each back link names the page before, or, while the page before is one that a
            // split or a removal cut short left unnamed, the page before that.
            const DWORD expected = i == 0 ? 0 : level[i - 1].page;
            if (l.prev != expected) {
                if (i > 0 && l.prev != 0 && l.prev == level[i - 1].prev &&
                    !namedHere.count(level[i - 1].page)) {
                    Leftover("index %u page %u: its back link still names page %u (a split cut short)", index,
                             l.page, l.prev);
                } else {
                    Problem("index %u page %u: previous link %u", index, l.page, l.prev);
                }
            }
        }
        if (j < named.size())
            Problem("index %u: page %u is named by its parent but not linked in level %d", index, named[j],
                    L);
        named.swap(children);
        namedKeys.swap(childKeys);
    }
}

void Walker::WalkRecords() {
    const DWORD D = h_.dataBytes();
    std::vector<BYTE> unit(h_.unitSize());
    VdfEngineCore engine;
    VdfFileBlock shape;
    shape.header = h_;
    // Every record that some index names, with the indexes that name it.
    std::map<DWORD, std::vector<DWORD>> holders;
    for (DWORD i = 0; i < h_.indexCount(); ++i)
        for (const VdfCheckEntry& e : r_->leaves[i])
            holders[e.address].push_back(i);
    for (const auto& [address, indexes] : holders) {
        std::vector<BYTE> record;
        DWORD page = address, before = 0, total = 0, expected = 0;
        bool sound = true;
        for (;;) {
            if (!ReadPage(page, 1, unit.data()) || !MarkPages(page, 1, "a record")) {
                sound = false;
                break;
            }
            r_->roles[page] = {VdfPageRole::DATA, 0, 0, address};
            ++r_->dataPages;
            if (read_le32(&unit[VDF_P_PREV]) != before) {
                Problem("record %u: page %u has previous link %u", address, page,
                        read_le32(&unit[VDF_P_PREV]));
                sound = false;
                break;
            }
            const DWORD remaining = read_le32(&unit[VDF_P_REMAINING]);
            if (page == address) {
                total = remaining;
            } else if (remaining != expected) {
                Problem("record %u: page %u has remaining %u, expected %u", address, page, remaining,
                        expected);
                sound = false;
                break;
            }
            const DWORD piece = remaining < D ? remaining : D;
            record.insert(record.end(), &unit[VDF_DATA_PAGE_HEADER], &unit[VDF_DATA_PAGE_HEADER] + piece);
            const DWORD next = read_le32(&unit[VDF_P_NEXT]);
            if ((remaining <= D) != (next == 0)) {
                Problem("record %u: chain ends at the wrong page %u", address, page);
                sound = false;
                break;
            }
            if (next == 0) {
                for (DWORD b = VDF_DATA_PAGE_HEADER + piece; b < h_.unitSize(); ++b)
                    if (unit[b] != 0) {
                        Problem("record %u: bytes after its end not zero", address);
                        break;
                    }
                break;
            }
            expected = remaining - D;
            before = page;
            page = next;
        }
        if (!sound) continue;
        if (record.size() != total)
            Problem("record %u: length %u, chain holds %zu", address, total, record.size());
        r_->records[address] = std::move(record);
        // Every index holds every record: the journal makes an insert or delete whole.
        for (DWORD i = 0, k = 0; i < h_.indexCount(); ++i) {
            if (k < indexes.size() && indexes[k] == i) {
                ++k;
            } else {
                Problem("record %u: index %u does not hold it", address, i);
            }
        }
    }

    // Every index holds each record once, under the key built from the record.
    for (DWORD i = 0; i < h_.indexCount(); ++i) {
        const DWORD K = h_.desc(i, VDF_D_KEY_LENGTH);
        std::set<DWORD> seen;
        for (const VdfCheckEntry& e : r_->leaves[i]) {
            auto it = r_->records.find(e.address);
            if (it == r_->records.end()) continue; // its chain is reported above
            if (!seen.insert(e.address).second) Problem("index %u: record %u entered twice", i, e.address);
            std::vector<BYTE> key;
            engine.BuildKey(&shape, it->second.data(), DWORD(it->second.size()), i, &key, false);
            if (vdf_compare_keys(key.data(), e.key.data(), K, h_.typed()) != 0)
                Problem("index %u: key of record %u differs", i, e.address);
        }
    }
    // The header counts the records every index holds.
    for (DWORD i = 0; i < h_.indexCount(); ++i) {
        std::set<DWORD> held;
        for (const VdfCheckEntry& e : r_->leaves[i])
            held.insert(e.address);
        if (held.size() != h_.at(VDF_H_RECORD_COUNT))
            Problem("index %u holds %zu records, the header counts %u", i, held.size(),
                    h_.at(VDF_H_RECORD_COUNT));
    }
}

void Walker::CompareBitmaps() {
    const DWORD U = h_.unitSize();
    const DWORD B = h_.pagesPerBitmap();
    std::vector<BYTE> bitmap(U);
    DWORD used = 0, leaked = 0;
    for (DWORD g = 0; g < h_.at(VDF_H_BITMAP_COUNT); ++g) {
        if (!ReadUnits(vdf_unit_of_bitmap(g, B), 1, bitmap.data())) {
            Problem("bitmap of group %u lies beyond the end of the file", g);
            return;
        }
        for (DWORD b = 0; b < U; ++b) {
            used += __builtin_popcount(bitmap[b]);
            const BYTE mine = reached_[g * U + b];
            if (mine & ~bitmap[b])
                Problem("group %u byte %u: bitmap %02X, reached %02X", g, b, bitmap[b], mine);
            leaked += __builtin_popcount(bitmap[b] & ~mine);
            const bool beforeHint =
                g < h_.at(VDF_H_HINT_GROUP) || (g == h_.at(VDF_H_HINT_GROUP) && b < h_.at(VDF_H_HINT_BYTE));
            if (beforeHint && bitmap[b] != 0xFF)
                Problem("group %u byte %u: free page before the allocation hint", g, b);
        }
    }
    if (leaked) Leftover("%u pages marked used that nothing names (leaked)", leaked);
    if (used != h_.at(VDF_H_PAGES_IN_USE))
        Leftover("pages in use %u, bitmaps hold %u", h_.at(VDF_H_PAGES_IN_USE), used);
    if (r_->indexPageNumbers != h_.at(VDF_H_INDEX_UNITS))
        Leftover("index units %u, indexes hold %u", h_.at(VDF_H_INDEX_UNITS), r_->indexPageNumbers);
}

bool Walker::WriteUnit(uint64_t unit, const BYTE* buffer) {
    const DWORD U = h_.unitSize();
    const LONG offset = LONG(unit * U);
    return _lseek(fd_, offset, SEEK_SET) == offset && _write(fd_, buffer, U) == int(U);
}

bool Walker::WriteHeader(const VdfHeader& header) {
    std::vector<BYTE> unit(h_.unitSize());
    if (!ReadUnits(0, 1, unit.data())) return false;
    vdf_header_to_bytes(header, unit.data());
    return WriteUnit(0, unit.data());
}

void Walker::Reclaim() {
    char text[160];
    // The owner station of a station that has ended (check_owner_station) goes first: it alone holds
    // up every other station.
    VdfHeader header = h_;
    header.at(VDF_H_FLAGS) &= ~(DWORD(0xFF) << VDF_FLAG_OWNER_SHIFT);
    if (h_.ownerStation() != 0) {
        const DWORD owner = h_.ownerStation();
        if (!WriteHeader(header)) return;
        std::snprintf(text, sizeof text, "header: owner station %u cleared", owner);
        r_->reclaimed.push_back(text);
    }
    const DWORD U = h_.unitSize();
    const DWORD B = h_.pagesPerBitmap();
    const DWORD groups = h_.at(VDF_H_BITMAP_COUNT);
    // The bitmaps as the walk found the pages: a page is used exactly when something names it.
    DWORD used = 0, freed = 0, hintGroup = groups, hintByte = 0;
    std::vector<BYTE> bitmap(U);
    for (DWORD g = 0; g < groups; ++g) {
        if (!ReadUnits(vdf_unit_of_bitmap(g, B), 1, bitmap.data())) return;
        for (DWORD b = 0; b < U; ++b) {
            const BYTE mine = reached_[g * U + b];
            used += __builtin_popcount(mine);
            freed += __builtin_popcount(bitmap[b] & ~mine);
            if (mine != 0xFF && hintGroup == groups) hintGroup = g, hintByte = b;
        }
    }
    if (hintGroup == groups) hintGroup = groups > 0 ? groups - 1 : 0, hintByte = groups > 0 ? U - 1 : 0;
    // The hint only moves back, so no free page ever lies before it.
    const bool hintLater =
        hintGroup < header.at(VDF_H_HINT_GROUP) ||
        (hintGroup == header.at(VDF_H_HINT_GROUP) && hintByte < header.at(VDF_H_HINT_BYTE));
    if (freed != 0 && hintLater) {
        header.at(VDF_H_HINT_GROUP) = hintGroup;
        header.at(VDF_H_HINT_BYTE) = hintByte;
        if (!WriteHeader(header)) return;
    }
    if (freed != 0) {
        for (DWORD g = 0; g < groups; ++g) {
            if (!ReadUnits(vdf_unit_of_bitmap(g, B), 1, bitmap.data())) return;
            if (std::memcmp(bitmap.data(), &reached_[size_t(g) * U], U) == 0) continue;
            if (!WriteUnit(vdf_unit_of_bitmap(g, B), &reached_[size_t(g) * U])) return;
        }
        std::snprintf(text, sizeof text, "bitmaps: %u leaked pages freed", freed);
        r_->reclaimed.push_back(text);
    }
    const DWORD inUse = header.at(VDF_H_PAGES_IN_USE), indexUnits = header.at(VDF_H_INDEX_UNITS);
    if (inUse != used || indexUnits != r_->indexPageNumbers) {
        header.at(VDF_H_PAGES_IN_USE) = used;
        header.at(VDF_H_INDEX_UNITS) = r_->indexPageNumbers;
        if (!WriteHeader(header)) return;
        std::snprintf(text, sizeof text, "header: pages in use %u -> %u, index units %u -> %u", inUse, used,
                      indexUnits, r_->indexPageNumbers);
        r_->reclaimed.push_back(text);
    }
}

void Walker::Run() {
    // A small file is read in one go; a large one unit by unit.
    const LONG length = _filelength(fd_);
    if (length > 0 && length <= kWholeFileLimit) {
        image_.resize(size_t(length));
        if (_lseek(fd_, 0, SEEK_SET) != 0 || _read(fd_, image_.data(), unsigned(length)) != int(length))
            image_.clear();
    }
    reached_.assign(size_t(h_.at(VDF_H_BITMAP_COUNT)) * h_.unitSize(), 0);
    r_->leaves.assign(h_.indexCount(), {});
    for (DWORD i = 0; i < h_.indexCount(); ++i)
        WalkIndex(i);
    WalkRecords();
    CompareBitmaps();
}

// The header holds zeros after its segment table.
void check_header_zeros(const VdfHeader& h, const std::vector<BYTE>& unit, VdfCheckReport* report) {
    char text[160];
    const size_t used = vdf_header_used_size(h);
    for (size_t b = used; b < unit.size(); ++b)
        if (unit[b] != 0) {
            std::snprintf(text, sizeof text, "header: byte %zu after the segment table is not zero", b);
            report->problems.push_back(text);
            break;
        }
}

// An owner station while the walk holds the header lock: one that ended while it held the file
// (it holds no lock of its station's byte any more) left it, and the next opener takes it back; one
// that is there holds a file it does not hold the header lock of.
void check_owner_station(int fd, const VdfHeader& h, VdfCheckReport* report) {
    const DWORD owner = h.ownerStation();
    if (owner == 0) return;
    char text[160];
    if (vdf_station_alive(fd, BYTE(owner))) {
        std::snprintf(text, sizeof text,
                      "header: owner station %u is set, but no station holds the header lock", owner);
        report->problems.push_back(text);
    } else {
        std::snprintf(text, sizeof text, "header: owner station %u is set, but that station has ended",
                      owner);
        report->leftovers.push_back(text);
    }
}

// What the header's fields must be beyond what an open needs to stay inside its buffers: big index
// pages exactly below units of 1024 bytes, each index's entries per page what its page holds, and
// every key segment owned by one index.
void check_header_fields(const VdfHeader& h, VdfCheckReport* report) {
    char text[160];
    if (h.bigIndex() != (h.unitSize() < 1024)) {
        std::snprintf(text, sizeof text, "header: big index pages flag %s with units of %u bytes",
                      h.bigIndex() ? "set" : "clear", h.unitSize());
        report->problems.push_back(text);
    }
    std::vector<DWORD> owners(h.segmentCount(), 0);
    for (DWORD i = 0; i < h.indexCount(); ++i) {
        const DWORD fits = (h.indexPageSize() - VDF_INDEX_PAGE_HEADER) / h.desc(i, VDF_D_ENTRY_LENGTH);
        if (h.desc(i, VDF_D_ENTRIES_PER_PAGE) != fits) {
            std::snprintf(text, sizeof text, "header: index %u has %u entries per page, its pages hold %u", i,
                          h.desc(i, VDF_D_ENTRIES_PER_PAGE), fits);
            report->problems.push_back(text);
        }
        const DWORD first = h.desc(i, VDF_D_FIRST_SEGMENT);
        for (DWORD s = first; s < first + h.desc(i, VDF_D_SEGMENT_COUNT); ++s)
            ++owners[s];
    }
    for (DWORD s = 0; s < h.segmentCount(); ++s)
        if (owners[s] != 1) {
            std::snprintf(text, sizeof text, "header: key segment %u belongs to %u indexes", s, owners[s]);
            report->problems.push_back(text);
            break;
        }
}

} // namespace

int vdf_check_file(const char* path, VdfCheckReport* report, bool reclaim) {
    *report = VdfCheckReport();
    // What an open refuses for (vdf_side_files_problem), the walk refuses for too.
    const std::string blocked = vdf_side_files_problem(path);
    if (!blocked.empty()) {
        plain_message_box((blocked + ".").c_str());
        return 8;
    }
    int fd = vdf_open_shared(path, _O_RDWR);
    // A file this program may not write (a program's own file, installed for all users) is walked
    // through a descriptor that only reads: its header lock is then a shared one, and the walk writes
    // nothing, replays no journal and reclaims nothing.
    const bool readOnly = fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
    if (readOnly) fd = vdf_open_shared(path, _O_RDONLY);
    if (fd < 0) return 8;
    BYTE first[4];
    DWORD U = 0;
    if (_read(fd, first, 4) == 4) U = read_le32(first);
    const LONG length = _filelength(fd);
    if (U < VDF_MIN_UNIT_SIZE || U % 4 || U > VDF_MAX_UNIT_SIZE || length < LONG(U)) {
        _close(fd);
        return 16;
    }
    // Hold the header lock while walking, so that no other station changes the file meanwhile.
    if (_lseek(fd, 0, SEEK_SET) != 0 || _locking(fd, _LK_NBLCK, LONG(U)) != 0) {
        VdfLockWait wait(VDF_LOCK_WAIT_LIMIT_MS);
        if (!wait.Take(fd, 0, LONG(U))) {
            _close(fd);
            return 3;
        }
    }
    std::vector<BYTE> unit(U);
    int status = 16;
    // An operation that a killed writer left in the journal is finished first, as any opener does.
    // A walk that may not write leaves a whole journal where it is and says so.
    VdfJournalState journal = VdfJournalState::Spent;
    std::string note;
    if (readOnly)
        journal = VdfJournalView().Load(path, U);
    else if (vdf_journal_recover(fd, U, path, &note) != 0)
        journal = VdfJournalState::Unusable;
    if (journal == VdfJournalState::Unusable)
        report->problems.push_back("the journal beside the file cannot be replayed");
    if (journal == VdfJournalState::Whole)
        report->leftovers.push_back(
            "the journal beside the file holds a change cut short, which is made when "
            "the file is next opened for writing; the walk reads the file as it stands");
    if (_lseek(fd, 0, SEEK_SET) == 0 && _read(fd, unit.data(), U) == int(U)) {
        vdf_header_from_bytes(&report->header, unit.data(), U);
        const VdfHeaderFault fault = vdf_header_check(report->header, uint64_t(_filelength(fd)));
        if (fault == VDF_HEADER_OK) {
            check_header_zeros(report->header, unit, report);
            check_owner_station(fd, report->header, report);
            check_header_fields(report->header, report);
            Walker walker(fd, report);
            walker.Run();
            if (reclaim && report->problems.empty() && !report->leftovers.empty()) {
                if (readOnly)
                    report->leftovers.push_back("nothing reclaimed: the file cannot be written");
                else
                    walker.Reclaim();
            }
            status = 0;
        } else {
            report->problems.push_back(vdf_header_fault_text(fault));
        }
    }
    _lseek(fd, 0, SEEK_SET);
    _locking(fd, _LK_UNLCK, LONG(U));
    _close(fd);
    if (!note.empty()) plain_message_box(note.c_str());
    return status;
}
