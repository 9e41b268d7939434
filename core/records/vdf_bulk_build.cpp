// The one-sweep builder of a record file (vdf_bulk_build.h): the records' chains go out as they come,
// through one buffer of units written in file order; each index's keys are gathered (in memory, or in
// sorted runs on the disk past the bound), and at the end every index is written from its sorted keys,
// leaves first, then the bitmaps and the header.
#include "core/records/vdf_bulk_build.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <queue>
#include <thread>
#include <vector>

#include "core/records/vdf_engine.h"
#include "platform/base/file_replace.h"

namespace {

// The bytes of units gathered before they are written in one call.
constexpr size_t kWriteBytes = size_t(8) << 20;
// The most bytes a run being merged reads at once.
constexpr size_t kRunReadBytes = size_t(1) << 20;

uint64_t fingerprint_of(const BYTE* bytes, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xFF51AFD7ED558CCDull);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    for (size_t k = 0; i < n; ++i, ++k)
        tail |= uint64_t(bytes[i]) << (8 * k);
    h = (h ^ tail) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    return h == 0 ? 1 : h;
}

uint64_t big_endian_word(const BYTE* bytes, size_t available) {
    uint64_t w = 0;
    for (size_t i = 0; i < 8; ++i)
        w = (w << 8) | (i < available ? bytes[i] : 0);
    return w;
}

// Units written in file order through one buffer: a caller asks for the units it fills, each at or after
// the ones asked before; they come as zeros, and units passed over are zeros in the buffer (or a hole in
// the file). A unit is cleared when it is asked for, just before the caller fills it. A full buffer is
// written by a thread of its own while the caller fills the other one, and the system is asked to start
// taking what was written to the disk, so that the caller's work, the copying into the file and the disk's
// writing go on at once.
class UnitWriter {
public:
    UnitWriter(int fd, DWORD unitSize)
        : fd_(fd), unitSize_(unitSize), capacity_(std::max<size_t>(kWriteBytes / unitSize, 8)) {
        // Left as they come: every unit is cleared when it is asked for.
        for (std::unique_ptr<BYTE[]>& b : buffers_)
            b.reset(new BYTE[capacity_ * unitSize]);
    }
    ~UnitWriter() { Wait(); }
    UnitWriter(const UnitWriter&) = delete;
    UnitWriter& operator=(const UnitWriter&) = delete;

    // The bytes of `count` units from `unit`, all zero, for the caller to fill; nullptr after a failed write.
    BYTE* Units(uint64_t unit, DWORD count) {
        if (error_) return nullptr;
        if (start_ == end_ || unit + count > start_ + capacity_) {
            if (!Hand()) return nullptr;
            start_ = end_ = unit;
        }
        // The units passed over and those asked for; a unit asked for again keeps what it holds.
        if (unit + count > end_) std::memset(At(end_), 0, size_t(unit + count - end_) * unitSize_);
        end_ = unit + count;
        return At(unit);
    }
    // Writes what the buffers hold, and waits until it is written.
    bool Flush() {
        Hand();
        Wait();
        return error_ == 0;
    }
    // One unit as written so far: from a buffer, or from the file.
    bool Read(uint64_t unit, BYTE* out) {
        if (unit >= start_ && unit < end_) {
            std::memcpy(out, At(unit), unitSize_);
            return true;
        }
        // A unit of the buffer being written is read from the file once it is there.
        if (writing_.joinable() && unit >= writingStart_ && unit < writingEnd_) Wait();
        return pread(fd_, out, unitSize_, off_t(unit * unitSize_)) == ssize_t(unitSize_);
    }
    // Writes one unit in its place at once (after Flush).
    bool Put(uint64_t unit, const BYTE* bytes) {
        if (!error_) error_ = write_all(fd_, bytes, unitSize_, int64_t(unit * unitSize_));
        return error_ == 0;
    }
    int Error() const { return error_; }
    void SetError(int err) {
        if (!error_) error_ = err;
    }

private:
    BYTE* At(uint64_t unit) { return buffers_[active_].get() + size_t(unit - start_) * unitSize_; }

    // Waits for the buffer being written.
    void Wait() {
        if (!writing_.joinable()) return;
        writing_.join();
        SetError(writingError_);
    }
    // Hands the buffer filled so far to a thread that writes it, and goes on with the other one.
    bool Hand() {
        Wait();
        if (error_ || end_ == start_) return error_ == 0;
        const size_t bytes = size_t(end_ - start_) * unitSize_;
        const int64_t offset = int64_t(start_ * unitSize_);
        writingStart_ = start_;
        writingEnd_ = end_;
        BYTE* data = buffers_[active_].get();
        writing_ = std::thread([this, data, bytes, offset] {
            writingError_ = write_all(fd_, data, bytes, offset);
            if (writingError_ == 0) sync_file_range(fd_, offset, off_t(bytes), SYNC_FILE_RANGE_WRITE);
        });
        active_ = 1 - active_;
        start_ = end_;
        return true;
    }

    int fd_;
    DWORD unitSize_;
    size_t capacity_; // units of each buffer
    std::unique_ptr<BYTE[]> buffers_[2];
    int active_ = 0;               // the buffer being filled
    uint64_t start_ = 0, end_ = 0; // the units it holds, [start_, end_)
    std::thread writing_;          // writes the other buffer
    uint64_t writingStart_ = 0, writingEnd_ = 0;
    int writingError_ = 0;
    int error_ = 0;
};

// The fingerprints of one index's keys, each with the record it belongs to (open addressing).
class FingerprintTable {
public:
    FingerprintTable() : slots_(1024) {}

    // Calls `visit` with the record of every key of fingerprint `fp` until it answers true; true then.
    template <class Visit> bool Any(uint64_t fp, Visit visit) const {
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(fp) & mask; slots_[i].fp != 0; i = (i + 1) & mask)
            if (slots_[i].fp == fp && visit(slots_[i].address)) return true;
        return false;
    }
    void Insert(uint64_t fp, DWORD address) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        Place(fp, address);
        ++used_;
    }

private:
    struct Slot {
        uint64_t fp = 0;
        DWORD address = 0;
    };
    void Place(uint64_t fp, DWORD address) {
        const size_t mask = slots_.size() - 1;
        size_t i = size_t(fp) & mask;
        while (slots_[i].fp != 0)
            i = (i + 1) & mask;
        slots_[i] = {fp, address};
    }
    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.fp != 0) Place(s.fp, s.address);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

// The keys of one index, gathered for sorting: entries of the key in its order form (L bytes), the key
// itself (K bytes) and the record, in memory up to the bound and in sorted runs of a scratch file past it.
class KeySorter {
public:
    KeySorter(DWORD L, DWORD K) : orderLength_(L), keyLength_(K), entrySize_(L + K + 4) {}
    ~KeySorter() {
        if (runFd_ >= 0) close(runFd_);
    }
    KeySorter(const KeySorter&) = delete;
    KeySorter& operator=(const KeySorter&) = delete;

    DWORD EntrySize() const { return entrySize_; }
    // Memory the entries held take once sorted.
    size_t MemoryBytes() const { return count_ * (entrySize_ + sizeof(SortItem)); }
    bool Spilled() const { return !runs_.empty(); }

    void Append(const BYTE* order, const BYTE* key, DWORD address) {
        const size_t at = arena_.size();
        arena_.resize(at + entrySize_);
        std::memcpy(&arena_[at], order, orderLength_);
        std::memcpy(&arena_[at + orderLength_], key, keyLength_);
        write_le32(&arena_[at + orderLength_ + keyLength_], address);
        ++count_;
    }

    // Writes the entries held, sorted, as one more run of the scratch file in `folder`: 0 or an errno value.
    int Spill(const std::string& folder) {
        if (count_ == 0) return 0;
        if (runFd_ < 0) {
            std::string pattern = folder + "/.k5keysXXXXXX";
            runFd_ = mkstemp(pattern.data());
            if (runFd_ < 0) return errno;
            // Unnamed from here on: the file goes with its descriptor.
            unlink(pattern.c_str());
        }
        std::vector<BYTE> out;
        out.reserve(std::min(count_ * entrySize_, kWriteBytes));
        int err = 0;
        const uint64_t first = runBytes_;
        SortedEach([&](const BYTE* e) {
            out.insert(out.end(), e, e + entrySize_);
            if (out.size() >= kWriteBytes && err == 0) {
                err = write_all(runFd_, out.data(), out.size(), int64_t(runBytes_));
                runBytes_ += out.size();
                out.clear();
            }
        });
        if (err == 0 && !out.empty()) {
            err = write_all(runFd_, out.data(), out.size(), int64_t(runBytes_));
            runBytes_ += out.size();
        }
        runs_.push_back({first, count_});
        Clear();
        return err;
    }

    // Hands every entry held so far to `visit` (in no particular order), leaving them held: 0 or an errno
    // value.
    template <class Visit> int EachHeld(Visit visit) {
        std::vector<BYTE> bytes;
        for (const Run& run : runs_) {
            for (size_t done = 0; done < run.count;) {
                const size_t n = std::min(run.count - done, std::max<size_t>(kRunReadBytes / entrySize_, 1));
                bytes.resize(n * entrySize_);
                const off_t at = off_t(run.offset + done * entrySize_);
                if (pread(runFd_, bytes.data(), bytes.size(), at) != ssize_t(bytes.size())) return EIO;
                for (size_t i = 0; i < n; ++i)
                    visit(&bytes[i * entrySize_]);
                done += n;
            }
        }
        for (size_t i = 0; i < count_; ++i)
            visit(Entry(i));
        return 0;
    }

    // Hands every entry to `take` in key order: 0, or the errno value of a failed write or read.
    template <class Take> int Each(const std::string& folder, size_t memoryBound, Take take) {
        if (runs_.empty()) {
            SortedEach(take);
            Clear();
            return 0;
        }
        if (const int err = Spill(folder)) return err;
        return Merge(memoryBound, take);
    }

private:
    struct SortItem {
        uint64_t a, b; // the first 16 bytes of the order form
        uint32_t entry;
    };
    struct Run {
        uint64_t offset;
        size_t count;
    };

    const BYTE* Entry(size_t i) const { return &arena_[i * entrySize_]; }

    template <class Take> void SortedEach(Take take) {
        bool sorted = true;
        for (size_t i = 1; i < count_ && sorted; ++i)
            sorted = std::memcmp(Entry(i - 1), Entry(i), orderLength_) < 0;
        if (sorted) {
            for (size_t i = 0; i < count_; ++i)
                take(Entry(i));
            return;
        }
        std::vector<SortItem> items(count_);
        for (size_t i = 0; i < count_; ++i) {
            const BYTE* e = Entry(i);
            items[i] = {big_endian_word(e, orderLength_),
                        big_endian_word(e + 8, orderLength_ > 8 ? orderLength_ - 8 : 0), uint32_t(i)};
        }
        const DWORD rest = orderLength_ > 16 ? orderLength_ - 16 : 0;
        std::sort(items.begin(), items.end(), [this, rest](const SortItem& x, const SortItem& y) {
            if (x.a != y.a) return x.a < y.a;
            if (x.b != y.b) return x.b < y.b;
            return rest != 0 && std::memcmp(Entry(x.entry) + 16, Entry(y.entry) + 16, rest) < 0;
        });
        for (const SortItem& item : items)
            take(Entry(item.entry));
    }

    void Clear() {
        std::vector<BYTE>().swap(arena_);
        count_ = 0;
    }

    // A run being read: its next entries in a buffer.
    struct Cursor {
        uint64_t next;    // file offset of the next entry not yet in the buffer
        size_t remaining; // entries not yet in the buffer
        std::vector<BYTE> buffer;
        size_t at = 0, held = 0; // entry positions in the buffer
    };

    bool Refill(Cursor* c, size_t bufferEntries, int* err) {
        const size_t n = std::min(c->remaining, bufferEntries);
        c->buffer.resize(n * entrySize_);
        size_t done = 0;
        while (done < n * entrySize_) {
            const ssize_t got =
                pread(runFd_, c->buffer.data() + done, n * entrySize_ - done, off_t(c->next + done));
            if (got <= 0) {
                *err = got < 0 ? errno : EIO;
                return false;
            }
            done += size_t(got);
        }
        c->next += n * entrySize_;
        c->remaining -= n;
        c->at = 0;
        c->held = n;
        return n > 0;
    }

    template <class Take> int Merge(size_t memoryBound, Take take) {
        const size_t perRun = std::clamp<size_t>(memoryBound / (2 * runs_.size()), entrySize_, kRunReadBytes);
        const size_t bufferEntries = std::max<size_t>(perRun / entrySize_, 1);
        std::vector<Cursor> cursors(runs_.size());
        int err = 0;
        auto head = [&](size_t r) { return cursors[r].buffer.data() + cursors[r].at * entrySize_; };
        auto later = [&](size_t x, size_t y) { return std::memcmp(head(x), head(y), orderLength_) > 0; };
        std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
        for (size_t r = 0; r < runs_.size(); ++r) {
            cursors[r].next = runs_[r].offset;
            cursors[r].remaining = runs_[r].count;
            if (Refill(&cursors[r], bufferEntries, &err)) heap.push(r);
            if (err) return err;
        }
        while (!heap.empty()) {
            const size_t r = heap.top();
            heap.pop();
            take(head(r));
            Cursor& c = cursors[r];
            if (++c.at < c.held || Refill(&c, bufferEntries, &err)) heap.push(r);
            if (err) return err;
        }
        return 0;
    }

    DWORD orderLength_, keyLength_, entrySize_;
    std::vector<BYTE> arena_;
    size_t count_ = 0;
    int runFd_ = -1;
    uint64_t runBytes_ = 0;
    std::vector<Run> runs_;
};

// What one index of the file being built needs to know of its keys.
struct IndexKeys {
    DWORD K = 0, L = 0;
    // While the keys come in ascending order (the index a walk follows), a key above the last one is new and
    // no fingerprint is kept; the first key that is not makes the table of every key so far.
    bool ascending = true;
    std::vector<BYTE> last;
    FingerprintTable fingerprints;
    std::unique_ptr<KeySorter> sorter;
    std::vector<BYTE> key, order; // of the record being added
    uint64_t fp = 0;
};

} // namespace

struct VdfBulkBuilder::Build {
    Build(const VdfHeader& layout, int fd, const std::string& folder, size_t bound)
        : header(layout), writer(fd, layout.unitSize()), scratchFolder(folder), memoryBound(bound) {
        const DWORD count = header.indexCount();
        indexes.resize(count);
        for (DWORD i = 0; i < count; ++i) {
            IndexKeys& x = indexes[i];
            x.K = header.desc(i, VDF_D_KEY_LENGTH);
            x.L = vdf_order_key_length(x.K, header.typed());
            x.sorter = std::make_unique<KeySorter>(x.L, x.K);
            x.order.resize(x.L);
            x.last.assign(x.L, 0);
        }
        unit.resize(header.unitSize());
    }

    VdfHeader header;
    UnitWriter writer;
    std::string scratchFolder;
    size_t memoryBound;
    std::vector<IndexKeys> indexes;
    DWORD nextPage = 1; // the first page number not yet taken
    DWORD records = 0;
    bool spilled = false;
    std::vector<BYTE> unit, readBack, readKey, readOrder;

    DWORD B() const { return header.pagesPerBitmap(); }
    DWORD D() const { return header.dataBytes(); }

    // The record whose chain starts at `address`, read back from what was written.
    bool ReadRecord(DWORD address, std::vector<BYTE>* record) {
        if (!writer.Read(vdf_unit_of_page(address, B()), unit.data())) return false;
        const DWORD total = read_le32(unit.data() + VDF_P_REMAINING);
        record->assign(total, 0);
        for (DWORD done = 0, page = address;; ++page) {
            if (page != address && !writer.Read(vdf_unit_of_page(page, B()), unit.data())) return false;
            const DWORD n = std::min(total - done, D());
            std::memcpy(record->data() + done, unit.data() + VDF_DATA_PAGE_HEADER, n);
            done += n;
            if (done >= total) return true;
        }
    }

    // True when the record at `address` has the key of index `i` of the record being added.
    bool SameKey(DWORD i, DWORD address) {
        IndexKeys& x = indexes[i];
        if (!ReadRecord(address, &readBack)) {
            writer.SetError(EIO);
            return false;
        }
        vdf_build_key(header, readBack.data(), DWORD(readBack.size()), i, &readKey, false);
        readOrder.resize(x.L);
        vdf_order_key(readKey.data(), x.K, header.typed(), readOrder.data());
        return std::memcmp(readOrder.data(), x.order.data(), x.L) == 0;
    }

    // The fingerprints of every key index `i` holds so far; the index keeps them from now on.
    void MakeFingerprints(DWORD i) {
        IndexKeys& x = indexes[i];
        x.ascending = false;
        const DWORD L = x.L, K = x.K;
        const int err = x.sorter->EachHeld([&](const BYTE* entry) {
            x.fingerprints.Insert(fingerprint_of(entry, L), read_le32(entry + L + K));
        });
        if (err) writer.SetError(err);
    }

    // Writes a record's chain on the next page numbers: its address, or 0 after a failed write.
    DWORD WriteChain(const BYTE* record, DWORD length) {
        const DWORD pages = length == 0 ? 1 : (length - 1) / D() + 1;
        if (uint64_t(nextPage) + pages >= 0xFFFFFFF0ull) {
            writer.SetError(EFBIG);
            return 0;
        }
        const DWORD address = nextPage;
        for (DWORD j = 0; j < pages; ++j) {
            BYTE* u = writer.Units(vdf_unit_of_page(address + j, B()), 1);
            if (!u) return 0;
            const DWORD done = j * D();
            const DWORD n = std::min(length - done, D());
            write_le32(u + VDF_P_NEXT, j + 1 < pages ? address + j + 1 : 0);
            write_le32(u + VDF_P_PREV, j > 0 ? address + j - 1 : 0);
            write_le32(u + VDF_P_REMAINING, length - done);
            std::memcpy(u + VDF_DATA_PAGE_HEADER, record + done, n);
        }
        nextPage += pages;
        return address;
    }

    int Add(const BYTE* record, DWORD length) {
        if (writer.Error()) return VDF_INVALID;
        for (DWORD i = 0; i < indexes.size(); ++i) {
            IndexKeys& x = indexes[i];
            vdf_build_key(header, record, length, i, &x.key, false);
            vdf_order_key(x.key.data(), x.K, header.typed(), x.order.data());
            x.fp = fingerprint_of(x.order.data(), x.L);
        }
        for (DWORD i = 0; i < indexes.size(); ++i) {
            IndexKeys& x = indexes[i];
            if (x.ascending && (records == 0 || std::memcmp(x.order.data(), x.last.data(), x.L) > 0))
                continue;
            if (x.ascending) MakeFingerprints(i);
            if (x.fingerprints.Any(x.fp, [&](DWORD address) { return SameKey(i, address); }))
                return VDF_DUPLICATE;
        }
        if (writer.Error()) return VDF_INVALID;
        const DWORD address = WriteChain(record, length);
        if (address == 0) return VDF_INVALID;
        size_t memory = 0;
        for (IndexKeys& x : indexes) {
            if (x.ascending)
                std::memcpy(x.last.data(), x.order.data(), x.L);
            else
                x.fingerprints.Insert(x.fp, address);
            x.sorter->Append(x.order.data(), x.key.data(), address);
            memory += x.sorter->MemoryBytes();
        }
        ++records;
        if (memory > memoryBound) {
            spilled = true;
            for (IndexKeys& x : indexes)
                if (const int err = x.sorter->Spill(scratchFolder)) writer.SetError(err);
        }
        return VDF_OK;
    }

    // Writes index `i` from its sorted keys on the index pages from `firstPage`: the page number after them.
    DWORD WriteIndex(DWORD i, DWORD firstPage) {
        const DWORD E = header.desc(i, VDF_D_ENTRY_LENGTH), M = header.desc(i, VDF_D_ENTRIES_PER_PAGE);
        const DWORD PU = header.indexPageUnits(), K = indexes[i].K;
        header.desc(i, VDF_D_ROOT_PAGE) = 0;
        header.desc(i, VDF_D_DEPTH) = 0;
        if (records == 0) {
            // An index without keys has no pages.
            indexes[i].sorter.reset();
            return firstPage;
        }
        // The pages of each level, from the leaves up to the root, which is a level of one page.
        std::vector<size_t> pages;
        for (size_t n = records;;) {
            pages.push_back((n + M - 1) / M);
            if (pages.back() == 1) break;
            n = pages.back();
        }
        std::vector<DWORD> levelStart(pages.size());
        DWORD next = firstPage;
        for (size_t l = 0; l < pages.size(); ++l) {
            levelStart[l] = next;
            next += DWORD(pages[l]) * PU;
        }

        // The entries of one level, page by page: each page gets an even share, its links and level.
        struct Level {
            size_t entries = 0, pageCount = 0, page = 0, inPage = 0, share = 0;
            DWORD start = 0, level = 0;
            BYTE* bytes = nullptr;
        };
        std::vector<BYTE> childKeys; // the first key of each page of the level being written
        std::vector<BYTE> nextKeys;
        auto shareOf = [](const Level& v, size_t page) {
            return v.entries / v.pageCount + (page < v.entries % v.pageCount ? 1 : 0);
        };
        auto put = [&](Level& v, DWORD pointer, const BYTE* key) {
            if (v.inPage == 0) {
                const DWORD number = v.start + DWORD(v.page) * PU;
                v.bytes = writer.Units(vdf_unit_of_page(number, B()), PU);
                if (!v.bytes) return;
                v.share = shareOf(v, v.page);
                write_le32(v.bytes + VDF_P_NEXT, v.page + 1 < v.pageCount ? number + PU : 0);
                write_le32(v.bytes + VDF_P_PREV, v.page > 0 ? number - PU : 0);
                write_le32(v.bytes + VDF_P_LEVEL, v.level);
                write_le32(v.bytes + VDF_P_COUNT, DWORD(v.share));
                nextKeys.insert(nextKeys.end(), key, key + K);
            }
            if (!v.bytes) return;
            BYTE* e = v.bytes + VDF_INDEX_PAGE_HEADER + v.inPage * E;
            write_le32(e, pointer);
            std::memcpy(e + 4, key, K);
            if (++v.inPage == v.share) {
                v.inPage = 0;
                ++v.page;
            }
        };
        for (size_t l = 0; l < pages.size(); ++l) {
            Level v;
            v.entries = l == 0 ? records : pages[l - 1];
            v.pageCount = pages[l];
            v.start = levelStart[l];
            v.level = DWORD(l);
            nextKeys.clear();
            auto putLevel = [&](DWORD pointer, const BYTE* key) { put(v, pointer, key); };
            if (l == 0) {
                const DWORD L = indexes[i].L;
                const int err = indexes[i].sorter->Each(scratchFolder, memoryBound, [&](const BYTE* entry) {
                    putLevel(read_le32(entry + L + K), entry + L);
                });
                if (err) writer.SetError(err);
                indexes[i].sorter.reset();
            } else {
                for (size_t c = 0; c < v.entries; ++c)
                    putLevel(levelStart[l - 1] + DWORD(c) * PU, &childKeys[c * K]);
            }
            if (writer.Error()) return next;
            childKeys.swap(nextKeys);
        }
        header.desc(i, VDF_D_ROOT_PAGE) = levelStart.back();
        header.desc(i, VDF_D_DEPTH) = DWORD(pages.size());
        return next;
    }

    int Finish() {
        const DWORD dataEnd = nextPage; // pages [1, dataEnd) hold the records
        const DWORD PU = header.indexPageUnits();
        DWORD indexStart = dataEnd;
        // A big index page takes four page numbers of one bitmap byte.
        if (PU > 1) indexStart += (PU - (indexStart - 1) % PU) % PU;
        DWORD indexEnd = indexStart;
        for (DWORD i = 0; i < indexes.size() && !writer.Error(); ++i)
            indexEnd = WriteIndex(i, indexEnd);
        if (!writer.Flush()) return writer.Error();
        const DWORD lastPage = records == 0 ? 0 : indexEnd - 1;

        // The bitmaps: the data pages and the index pages in use.
        const DWORD U = header.unitSize(), Bp = B();
        const DWORD groups = lastPage == 0 ? 0 : (lastPage - 1) / Bp + 1;
        auto used = [&](DWORD page) {
            return (page >= 1 && page < dataEnd) || (page >= indexStart && page < indexEnd);
        };
        DWORD hintGroup = groups, hintByte = 0, inUse = 0;
        std::vector<BYTE> bitmap(U);
        for (DWORD g = 0; g < groups; ++g) {
            std::fill(bitmap.begin(), bitmap.end(), 0);
            for (DWORD b = 0; b < U; ++b) {
                const DWORD first = g * Bp + b * 8 + 1;
                if (first > lastPage) break;
                BYTE bits = 0;
                for (DWORD k = 0; k < 8; ++k)
                    if (used(first + k)) bits |= BYTE(1u << k);
                bitmap[b] = bits;
                inUse += DWORD(__builtin_popcount(bits));
            }
            for (DWORD b = 0; b < U && hintGroup == groups; ++b)
                if (bitmap[b] != 0xFF) hintGroup = g, hintByte = b;
            if (!writer.Put(vdf_unit_of_bitmap(g, Bp), bitmap.data())) return writer.Error();
        }
        // Every page taken: the hint stays on the last byte, as the last allocation leaves it.
        if (hintGroup == groups) hintGroup = groups > 0 ? groups - 1 : 0, hintByte = groups > 0 ? U - 1 : 0;

        VdfHeader& h = header;
        for (size_t w = vdf_header_used_size(h) / 4; w < h.words.size(); ++w)
            h.words[w] = 0;
        h.at(VDF_H_FLAGS) &= ~(DWORD(0xFF) << VDF_FLAG_OWNER_SHIFT);
        h.at(VDF_H_BITMAP_COUNT) = groups;
        h.at(VDF_H_HINT_GROUP) = hintGroup;
        h.at(VDF_H_HINT_BYTE) = hintByte;
        h.at(VDF_H_PAGES_IN_USE) = inUse;
        h.at(VDF_H_INDEX_UNITS) = indexEnd - indexStart;
        h.at(VDF_H_RECORD_COUNT) = records;
        std::vector<BYTE> bytes(U);
        vdf_header_to_bytes(h, bytes.data());
        writer.Put(0, bytes.data());
        return writer.Error();
    }
};

VdfBulkBuilder::VdfBulkBuilder(const VdfHeader& layout, int fd, const std::string& scratchFolder,
                               size_t memoryBound)
    : build_(std::make_unique<Build>(layout, fd, scratchFolder, memoryBound)) {}

VdfBulkBuilder::~VdfBulkBuilder() = default;

int VdfBulkBuilder::Add(const BYTE* record, DWORD length) {
    return build_->Add(record, length);
}

int VdfBulkBuilder::Finish() {
    return build_->Finish();
}

DWORD VdfBulkBuilder::RecordCount() const {
    return build_->records;
}

bool VdfBulkBuilder::SortedOnDisk() const {
    return build_->spilled;
}
