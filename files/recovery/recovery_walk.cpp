#include "files/recovery/recovery_walk.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "core/records/vdf_engine.h"
#include "platform/base/byte_order.h"
#include "platform/base/lowfile.h"
#include "platform/base/piece_reads.h"

namespace {

// The payload bytes of a data page read with its links, before its length says how many it holds.
constexpr DWORD kFirstRead = 256;

// How many entries of a leaf ahead of the one being read the walk asks for the start of its record's first
// page: in a file whose records lie out of the index's order every one is on a page of its own, and the
// next ones (those on pages the system has already given the view) are on their way from memory while this
// one is copied.
constexpr DWORD kPrefetchEntries = 24;

// The memory the walk's reading thread may hold ready beyond the leaves being copied (at least one leaf,
// however large its records).
constexpr size_t kAheadBytes = size_t(8) << 20;
// The leaves are handed over in groups of this much memory at least (or the walk's last ones), so that the
// two threads meet a few hundred times in a large walk rather than at every leaf. A leaf weighs what it
// holds, its entries too, so that a stretch of leaves whose records all broke is handed over (and counted
// on the bars) as it goes.
constexpr size_t kGroupBytes = size_t(256) << 10;

DWORD word_at(const std::vector<BYTE>& page, DWORD offset) {
    return read_le32(page.data() + offset);
}

// What the walk found in one leaf: for each entry up to the one that ends the leaf, whether its record's
// chain held together, and the bytes of those that did, one after the other.
struct LeafFound {
    struct Entry {
        bool held;
        size_t at, length; // in bytes
    };
    std::vector<Entry> entries;
    std::vector<BYTE> bytes;

    size_t Weight() const { return sizeof(LeafFound) + entries.size() * sizeof(Entry) + bytes.size(); }
};

// The leaves the reading thread found, in the walk's order and in groups, for the caller's thread to copy.
class FoundLeaves {
public:
    // Hands a group over; waits while the groups not yet taken hold more than the bound. False once the
    // taker has gone: the walk ends.
    bool Put(std::vector<LeafFound> group, size_t bytes) {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [this] { return held_ <= kAheadBytes || groups_.empty() || stopped_; });
        if (stopped_) return false;
        held_ += bytes;
        groups_.push_back({std::move(group), bytes});
        ready_.notify_one();
        return true;
    }
    // No more groups come.
    void End() {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        ready_.notify_one();
    }
    // The next group; false once every group was taken and no more come.
    bool Take(std::vector<LeafFound>* group) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !groups_.empty() || ended_; });
        if (groups_.empty()) return false;
        *group = std::move(groups_.front().leaves);
        held_ -= groups_.front().bytes;
        groups_.pop_front();
        room_.notify_one();
        return true;
    }
    // The taker goes: groups still to come are dropped.
    void Stop() {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        room_.notify_one();
    }

private:
    struct Group {
        std::vector<LeafFound> leaves;
        size_t bytes;
    };
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<Group> groups_;
    size_t held_ = 0;
    bool ended_ = false, stopped_ = false;
};

// One index of the source as the walk reads it: its pages, entries and the counts they may hold.
struct IndexWalk {
    IndexWalk(const RecoverySource& s, FoundLeaves* f) : source(s), found(f) {}

    const RecoverySource& source;
    FoundLeaves* found;
    std::vector<LeafFound> group; // the leaves found and not yet handed over
    size_t groupBytes = 0;
    bool stopped = false; // the leaves found are no longer taken
    DWORD entryLength = 0;
    DWORD maxEntries = 0;
    DWORD dataBytes = 0;
    DWORD keySpan = 0;
    DWORD levelOnePage = 0; // the level-1 page of the first descent, 0 when the index has one level
    std::vector<BYTE> page;
    std::vector<BYTE> data;
    std::vector<BYTE> recordBytes;

    DWORD EntryCount(const std::vector<BYTE>& p) const {
        return std::min(word_at(p, VDF_P_COUNT), maxEntries);
    }
    DWORD Pointer(const std::vector<BYTE>& p, DWORD entry) const {
        return word_at(p, VDF_INDEX_PAGE_HEADER + entry * entryLength);
    }

    // The first leaf: down along first entries from the root, then back along previous links. 0 when it
    // cannot be reached.
    DWORD FirstLeaf(DWORD root) {
        std::set<DWORD> seen;
        DWORD at = root;
        DWORD above = RECOVERY_MAX_LEVEL + 1;
        for (;;) {
            if (!seen.insert(at).second || !source.ReadIndexPage(at, &page)) return 0;
            const DWORD level = word_at(page, VDF_P_LEVEL);
            if (level >= above) return 0;
            if (level == 1) levelOnePage = at;
            if (level == 0) break;
            if (EntryCount(page) == 0) return 0;
            above = level;
            at = Pointer(page, 0);
        }
        while (word_at(page, VDF_P_PREV) != 0) {
            at = word_at(page, VDF_P_PREV);
            if (!seen.insert(at).second || !source.ReadIndexPage(at, &page)) return 0;
        }
        return at;
    }

    // The leaf after the broken link to `lost`: the level-1 pages, from the first descent's on, are
    // searched for the entry that points to `lost`; the entry after it names the leaf. 0 ends the walk.
    DWORD ResumeAfter(DWORD lost) {
        std::set<DWORD> seen;
        std::vector<BYTE> level;
        for (DWORD at = levelOnePage; at != 0; at = word_at(level, VDF_P_NEXT)) {
            if (!seen.insert(at).second || !source.ReadIndexPage(at, &level)) return 0;
            const DWORD count = EntryCount(level);
            for (DWORD i = 0; i < count; ++i) {
                if (Pointer(level, i) != lost) continue;
                // At the page's last entry there is no entry after it to go on with.
                return i + 1 < count ? Pointer(level, i + 1) : 0;
            }
        }
        return 0;
    }

    // Appends the payload bytes of the data page in `data`, at most `count`.
    void Append(std::vector<BYTE>* record, DWORD count) const {
        const BYTE* payload = data.data() + VDF_DATA_PAGE_HEADER;
        record->insert(record->end(), payload, payload + std::min(count, dataBytes));
    }

    enum class Entry { Skip, Held, Broken };

    // The record an entry points to: Skip when the rest of the leaf is to be skipped; otherwise the chain
    // was followed to its end, and Held when it held together (its bytes in recordBytes).
    Entry TakeRecord(DWORD first) {
        // Each page is read as far as the record takes it: its links, length and first bytes, then the rest
        // of its bytes when there are more.
        if (first == 0 || !source.ReadDataPageStart(first, kFirstRead, &data)) return Entry::Skip;
        if (word_at(data, VDF_P_PREV) != 0) return Entry::Skip;
        const DWORD total = word_at(data, VDF_P_REMAINING);
        if (total == 0 || total < keySpan) return Entry::Skip;
        if (total > kFirstRead && !source.ReadDataPageStart(first, total, &data)) return Entry::Skip;
        DWORD next = word_at(data, VDF_P_NEXT);
        // The record's bytes are gathered in one buffer kept from record to record.
        std::vector<BYTE>& record = recordBytes;
        record.clear();
        Append(&record, total);
        bool bad = false;
        if (total <= dataBytes) {
            if (next != 0) return Entry::Skip;
        } else {
            if (next == 0) return Entry::Skip;
            uint64_t sum = dataBytes;
            DWORD previous = first;
            for (;;) {
                // A page whose back link names another page ends the record; so a chain cannot come
                // back to a page it passed, and every chain ends.
                if (!source.ReadDataPageStart(next, kFirstRead, &data) ||
                    word_at(data, VDF_P_PREV) != previous)
                    return Entry::Broken;
                const DWORD remaining = word_at(data, VDF_P_REMAINING);
                if (remaining > kFirstRead && !source.ReadDataPageStart(next, remaining, &data))
                    return Entry::Broken;
                if (remaining > dataBytes) {
                    sum += dataBytes;
                    if (sum >= total) return Entry::Broken;
                    if (word_at(data, VDF_P_NEXT) == 0) bad = true;
                    Append(&record, dataBytes);
                } else {
                    sum += remaining;
                    if (sum != total) bad = true;
                    Append(&record, remaining);
                }
                if (word_at(data, VDF_P_NEXT) == 0) break;
                previous = next;
                next = word_at(data, VDF_P_NEXT);
            }
        }
        if (bad || record.size() != total) return Entry::Broken;
        return Entry::Held;
    }

    void Leaf(const std::vector<BYTE>& leaf) {
        const DWORD count = EntryCount(leaf);
        // The first pages of the leaf's records are read in one go, up to the first entry that names none.
        std::vector<DWORD> firstPages;
        firstPages.reserve(count);
        for (DWORD i = 0; i < count && Pointer(leaf, i) != 0; ++i)
            firstPages.push_back(Pointer(leaf, i));
        source.ReadDataPagesAhead(std::move(firstPages), VDF_DATA_PAGE_HEADER + kFirstRead);
        LeafFound done;
        done.entries.reserve(count);
        for (DWORD i = 0; i < count && i < kPrefetchEntries; ++i)
            source.PrefetchDataPage(Pointer(leaf, i), VDF_DATA_PAGE_HEADER + kFirstRead);
        for (DWORD i = 0; i < count; ++i) {
            if (i + kPrefetchEntries < count)
                source.PrefetchDataPage(Pointer(leaf, i + kPrefetchEntries),
                                        VDF_DATA_PAGE_HEADER + kFirstRead);
            const Entry entry = TakeRecord(Pointer(leaf, i));
            if (entry == Entry::Skip) break;
            if (entry == Entry::Held) {
                done.entries.push_back({true, done.bytes.size(), recordBytes.size()});
                done.bytes.insert(done.bytes.end(), recordBytes.begin(), recordBytes.end());
            } else {
                done.entries.push_back({false, 0, 0});
            }
        }
        groupBytes += done.Weight();
        group.push_back(std::move(done));
        if (groupBytes >= kGroupBytes) HandOver();
    }

    // Hands the leaves found so far to the caller's thread.
    void HandOver() {
        if (group.empty() || stopped) return;
        if (!found->Put(std::move(group), groupBytes)) stopped = true;
        group.clear();
        groupBytes = 0;
    }

    void Run(DWORD root) {
        DWORD leafPage = FirstLeaf(root);
        if (leafPage == 0) return;
        std::set<DWORD> leaves;
        std::vector<BYTE> leaf = page;
        while (leaves.insert(leafPage).second) {
            Leaf(leaf);
            const DWORD next = word_at(leaf, VDF_P_NEXT);
            if (next == 0 || stopped) return;
            if (source.ReadIndexPage(next, &page) && word_at(page, VDF_P_PREV) == leafPage &&
                word_at(page, VDF_P_LEVEL) == 0) {
                leafPage = next;
            } else {
                leafPage = ResumeAfter(next);
                if (leafPage == 0 || !source.ReadIndexPage(leafPage, &page) ||
                    word_at(page, VDF_P_LEVEL) != 0)
                    return;
            }
            leaf = page;
        }
    }
};

} // namespace

RecoverySource::~RecoverySource() {
    Close();
}

int RecoverySource::Open(const std::string& path) {
    Close();
    const int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_REGULAR_ONLY, 0);
    if (fd < 0) return VDF_CANNOT_OPEN;
    const LONG length = _filelength(fd);
    BYTE first[4] = {};
    const DWORD U = length >= 4 && _read(fd, first, 4) == 4 ? read_le32(first) : 0;
    std::vector<BYTE> unit;
    fd_ = fd;
    view_ = file_view_open(fd);
    reads_.Reset(fd);
    diskLength_ = length < 0 ? 0 : uint64_t(length);
    length_ = diskLength_;
    if (U >= VDF_MIN_UNIT_SIZE && U % 4 == 0 && U <= VDF_MAX_UNIT_SIZE && U <= length_) {
        journalUnreadable_ = journal_.Load(path, U) == VdfJournalState::Unusable;
        length_ = journal_.Length(diskLength_);
        header_.words.assign(1, U);
        if (ReadUnits(0, 1, &unit)) {
            vdf_header_from_bytes(&header_, unit.data(), U);
            const DWORD type = header_.fileType();
            if (type >= 1 && type <= 3 && vdf_header_check(header_, length_) == VDF_HEADER_OK) return VDF_OK;
        }
    }
    Close();
    return VDF_INVALID;
}

void RecoverySource::Close() {
    // The view goes before the descriptor it was made of.
    file_view_close(view_);
    view_ = nullptr;
    if (fd_ >= 0) _close(fd_);
    aheadRuns_.clear();
    aheadBytes_.clear();
    fd_ = -1;
    length_ = 0;
    diskLength_ = 0;
    journal_.Clear();
    journalUnreadable_ = false;
    header_.words.clear();
}

void RecoverySource::PrefetchDataPage(DWORD page, DWORD bytes) const {
    if (!view_ || page == 0) return;
    const uint64_t unit = vdf_unit_of_page(page, header_.pagesPerBitmap());
    file_view_prefetch(view_, unit * header_.unitSize(), std::min(bytes, header_.unitSize()));
}

void RecoverySource::ReadDataPagesAhead(std::vector<DWORD> pages, DWORD bytes) const {
    aheadRuns_.clear();
    if (fd_ < 0 || view_ || pages.empty()) return;
    const DWORD U = header_.unitSize(), B = header_.pagesPerBitmap();
    bytes = std::min(bytes, U);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // Neighbouring units make one piece, whole but for the first bytes of the last; only units that lie
    // wholly in the file on the disk are read here. The room for them is kept from leaf to leaf.
    size_t used = 0;
    for (DWORD page : pages) {
        const uint64_t offset = vdf_unit_of_page(page, B) * U;
        if (offset + U > diskLength_ || offset > uint64_t(INT32_MAX)) continue;
        if (!aheadRuns_.empty() && aheadRuns_.back().offset + aheadRuns_.back().size - bytes + U == offset) {
            aheadRuns_.back().size += U;
            used += U;
        } else {
            aheadRuns_.push_back({offset, used, bytes});
            used += bytes;
        }
    }
    if (aheadBytes_.size() < used) aheadBytes_.resize(used);
    std::vector<FilePiece> pieces;
    pieces.reserve(aheadRuns_.size());
    for (const AheadRun& run : aheadRuns_)
        pieces.push_back({run.offset, uint32_t(run.size), aheadBytes_.data() + run.at});
    bool read = !pieces.empty() && file_read_pieces(fd_, pieces.data(), pieces.size());
    // Without the ring, one piece alone is read as a plain read; several are left to the reads that follow.
    if (!read && pieces.size() == 1)
        read = pread(fd_, pieces[0].out, pieces[0].size, off_t(pieces[0].offset)) == ssize_t(pieces[0].size);
    if (!read) aheadRuns_.clear();
}

bool RecoverySource::ReadFromPagesAhead(uint64_t offset, BYTE* out, size_t size) const {
    auto after = std::upper_bound(aheadRuns_.begin(), aheadRuns_.end(), offset,
                                  [](uint64_t at, const AheadRun& run) { return at < run.offset; });
    if (after == aheadRuns_.begin()) return false;
    const AheadRun& run = *(after - 1);
    if (offset + size > run.offset + run.size) return false;
    std::memcpy(out, aheadBytes_.data() + run.at + (offset - run.offset), size);
    return true;
}

bool RecoverySource::ReadUnits(uint64_t unit, DWORD units, std::vector<BYTE>* buffer) const {
    return ReadUnitBytes(unit, units, size_t(units) * header_.unitSize(), buffer);
}

bool RecoverySource::ReadUnitBytes(uint64_t unit, DWORD units, size_t size, std::vector<BYTE>* buffer) const {
    const DWORD U = header_.unitSize();
    const uint64_t offset = unit * U;
    if (fd_ < 0 || offset + uint64_t(units) * U > length_ || offset > uint64_t(INT32_MAX)) return false;
    buffer->resize(size);
    const auto readDisk = [this](uint64_t at, BYTE* out, size_t count) {
        if (view_) return file_view_read(view_, at, out, count);
        return ReadFromPagesAhead(at, out, count) || reads_.Read(at, out, count);
    };
    return journal_.Read(offset, size_t(size), diskLength_, readDisk, buffer->data());
}

bool RecoverySource::ReadIndexPage(DWORD page, std::vector<BYTE>* buffer) const {
    if (page == 0 || fd_ < 0) return false;
    return ReadUnits(vdf_unit_of_page(page, header_.pagesPerBitmap()), header_.indexPageUnits(), buffer);
}

bool RecoverySource::ReadDataPage(DWORD page, std::vector<BYTE>* buffer) const {
    if (page == 0 || fd_ < 0) return false;
    return ReadUnits(vdf_unit_of_page(page, header_.pagesPerBitmap()), 1, buffer);
}

bool RecoverySource::ReadDataPageStart(DWORD page, DWORD payload, std::vector<BYTE>* buffer) const {
    if (page == 0 || fd_ < 0) return false;
    const size_t size = VDF_DATA_PAGE_HEADER + std::min(payload, header_.dataBytes());
    return ReadUnitBytes(vdf_unit_of_page(page, header_.pagesPerBitmap()), 1, size, buffer);
}

void recovery_walk(const RecoverySource& source, DWORD index, const RecoveryCallbacks& callbacks,
                   RecoveryCounts* counts) {
    if (!source.IsOpen()) return;
    const VdfHeader& h = source.Header();
    if (index >= h.indexCount()) index = 0;
    FoundLeaves found;
    IndexWalk walk(source, &found);
    walk.entryLength = h.desc(index, VDF_D_ENTRY_LENGTH);
    if (walk.entryLength < 4 || walk.entryLength > h.indexPageSize() - VDF_INDEX_PAGE_HEADER) return;
    walk.maxEntries = (h.indexPageSize() - VDF_INDEX_PAGE_HEADER) / walk.entryLength;
    walk.dataBytes = h.dataBytes();
    walk.keySpan = h.keySpan();
    const DWORD root = h.desc(index, VDF_D_ROOT_PAGE);
    if (root == 0) return;
    // The source is read on a thread of its own, leaves ahead of the copying of their records here.
    std::thread reader([&walk, &found, root] {
        walk.Run(root);
        walk.HandOver();
        found.End();
    });
    // The reader is stopped and waited for however this thread leaves.
    struct Joined {
        FoundLeaves& found;
        std::thread& reader;
        ~Joined() {
            found.Stop();
            reader.join();
        }
    } joined{found, reader};
    std::vector<LeafFound> group;
    std::vector<BYTE> record;
    while (found.Take(&group))
        for (const LeafFound& leaf : group) {
            for (const LeafFound::Entry& e : leaf.entries) {
                if (e.held) {
                    record.assign(leaf.bytes.begin() + ptrdiff_t(e.at),
                                  leaf.bytes.begin() + ptrdiff_t(e.at + e.length));
                    if (callbacks.copy && callbacks.copy(record)) ++counts->good;
                }
                ++counts->processed;
            }
            if (callbacks.leafDone) callbacks.leafDone(*counts);
        }
}
