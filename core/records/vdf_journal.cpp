// The journal of a record file, and why it is the way the engine's writes stay whole.
//
// An insert, update or delete changes several units: the record's pages, a leaf (or more, with a
// split or a merge) of every index whose key it touches, a bitmap page, the header. Ordering those
// writes alone cannot make every operation whole: a record entered in one index and not yet in the
// other, an updated record whose new key is entered and whose old key is not yet removed, are states
// that no order avoids. So the units an operation changes are not written as it goes; they are
// gathered in memory (the engine reads its own gathered units back), and when the operation ends,
// still under the header lock:
// 1. every changed unit goes into the journal beside the record file, with the unit numbers, and
//    then the journal's mark, which makes it count: copied into a view of the journal (its pages
//    in the system's memory, which a kill of the process does not take away), or in two write
//    calls where the journal has no view;
// 2. the units are written into the record file, each run of consecutive units in one call;
// 3. the journal is marked spent (its first eight bytes cleared). It must be: units can also be
//    written without the header lock (the page operations of the tools and of the noun values), and
//    a journal replayed after such a write would undo it.
// A change of one unit that lies within one page of the system's memory skips the journal: one
// write call puts all of it or nothing of it into the file. Units that the file already holds as
// they are gathered are not written at all.
//
// A writer killed before step 1 is whole has changed nothing (a journal without its mark is
// ignored); killed later, the journal is whole and the next station that takes
// the header lock writes its units into the file again (which is harmless when some or all of them
// were written) and marks it spent. Every take of the header lock looks at the journal's mark
// first (through a view of it, without a call into the system), so no station reads or writes past
// a change that a killed writer left half done. The check of a file (vdf_check.cpp) does the same
// before it walks. That look needs the journal's descriptor: every open of the record file keeps
// one from its open on, of the journal it found there or made there, so a journal another station
// writes later is the one this station already has open (nobody removes it while the file is open,
// see below). Only an open that could not make the journal looks for it by name at every take.
//
// The record file's own bytes and format stay as they are: the journal is a file of its own, and a
// program that knows nothing of it reads a sound file whenever no writer died. The journal is
// created, written, replayed and removed only under the header lock. Every open of the record file
// holds a shared lock of one byte beyond any the file's own locks reach (its presence), and the
// journal is removed only by a station that can lock that byte alone: so a station that keeps a
// descriptor of the journal (from its open of the file) never sees it removed or replaced while the
// file is open. The last
// station to close the file removes a spent journal when it can take the header lock at once, and
// an opener that finds itself alone removes one left behind. Under network locking, where
// byte-range locks may not reach every station, the journal is never removed: the presence lock
// cannot tell there that no other station has the file open, and a station that keeps a descriptor
// of a journal removed under it writes its next journal into the removed file, which no other
// station sees, so that a kill of it would leave a half-done change that nobody replays. A spent journal
// left beside the file holds nothing; the first opener without network locking that finds itself
// alone (or a check of the file) removes it. Create removes a
// journal left beside an old file of the same name. When the journal cannot be created (a folder
// that takes no new files), nothing is gathered: the units go straight into the file as the
// operation writes them, in the order that keeps what a kill leaves readable (vdf_index.cpp).
//
// The layout: 8 bytes of mark ("VDFJRNL1", all zero when spent), the unit size and the unit count
// (32-bit words), the unit numbers (one word each) and the units. A journal whose counts do not fit
// its length, or whose unit size is not the file's, holds nothing. Everything is little-endian.
#include "core/records/vdf_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/base/byte_order.h"
#include "platform/base/file_view.h"
#include "platform/base/paths.h"

namespace {

constexpr BYTE kMark[8] = {'V', 'D', 'F', 'J', 'R', 'N', 'L', '1'};
constexpr size_t kHead = 16; // mark, unit size, unit count
// The largest journal read back: far beyond what one operation changes (a record of the largest
// length and a split in every index), and small enough to hold in memory.
constexpr uint64_t kLargestJournal = uint64_t(1) << 30;

bool write_all(int fd, const BYTE* bytes, size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t n = pwrite(fd, bytes, size, off_t(offset));
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

bool read_all(int fd, BYTE* bytes, size_t size, uint64_t offset) {
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, off_t(offset));
        if (n <= 0) return false;
        bytes += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

} // namespace

std::string vdf_journal_path(const std::string& recordPath) {
    // Made absolute: the journal is opened long after the record file, when the current folder
    // may be another.
    const std::string mapped = map_path(recordPath);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(mapped, error);
    return (error ? mapped : absolute.string()) + ".journal";
}

std::string vdf_old_journal_path(const std::string& recordPath, const std::string& journalPath) {
    // The old place of journals: the program's own path with ".journal", taken as the system's
    // path as it stands. Only a journal a crash left there is looked at, and only when none is in
    // its place.
    const std::string old = recordPath + ".journal";
    struct stat st;
    if (old == journalPath || lstat(journalPath.c_str(), &st) == 0 || errno != ENOENT ||
        lstat(old.c_str(), &st) != 0)
        return {};
    return old;
}

bool vdf_journal_write(int journalFd, FileView* view, DWORD unitSize, const VdfChangedUnits& units,
                       std::vector<BYTE>* scratch) {
    const size_t count = units.size();
    const size_t data = kHead + 4 * count;
    // The head, its mark still the spent one, and the unit numbers.
    std::vector<BYTE>& bytes = *scratch;
    bytes.assign(data, 0);
    write_le32(&bytes[8], unitSize);
    write_le32(&bytes[12], DWORD(count));
    size_t at = kHead;
    for (const auto& entry : units) {
        write_le32(&bytes[at], DWORD(entry.first));
        at += 4;
    }
    // Then the units: copied into the view one by one, or gathered behind the head for one write.
    bool viewed = view && file_view_write(view, 0, bytes.data(), data);
    size_t offset = data;
    for (auto it = units.begin(); viewed && it != units.end(); ++it, offset += unitSize)
        viewed = file_view_write(view, offset, it->second.data(), unitSize);
    if (!viewed) {
        for (const auto& entry : units)
            bytes.insert(bytes.end(), entry.second.begin(), entry.second.end());
        if (!write_all(journalFd, bytes.data(), bytes.size(), 0)) return false;
    }
    // The mark last: until it is there, the journal holds nothing.
    return (view && file_view_write(view, 0, kMark, sizeof kMark)) ||
           write_all(journalFd, kMark, sizeof kMark, 0);
}

bool vdf_journal_spend(int journalFd, FileView* view) {
    const BYTE zeros[sizeof kMark] = {};
    return (view && file_view_write(view, 0, zeros, sizeof zeros)) ||
           write_all(journalFd, zeros, sizeof zeros, 0);
}

bool vdf_write_changed_units(int fd, DWORD unitSize, const VdfChangedUnits& units,
                             const std::function<void()>& beforeWrite) {
    std::vector<BYTE> run;
    for (auto it = units.begin(); it != units.end();) {
        const uint64_t first = it->first;
        run.clear();
        uint64_t next = first;
        for (; it != units.end() && it->first == next; ++it, ++next)
            run.insert(run.end(), it->second.begin(), it->second.end());
        if (beforeWrite) beforeWrite();
        if (!write_all(fd, run.data(), run.size(), first * unitSize)) return false;
    }
    return true;
}

bool vdf_journal_marked(int journalFd, FileView* view) {
    BYTE mark[sizeof kMark] = {};
    if (view && file_view_read(view, 0, mark, sizeof mark)) return std::memcmp(mark, kMark, sizeof mark) == 0;
    const ssize_t n = pread(journalFd, mark, sizeof mark, 0);
    return n < 0 || (n == ssize_t(sizeof mark) && std::memcmp(mark, kMark, sizeof mark) == 0);
}

bool vdf_journal_prepare(int journalFd) {
    struct stat st;
    if (fstat(journalFd, &st) != 0) return false;
    return st.st_size >= off_t(sizeof kMark) || vdf_journal_spend(journalFd, nullptr);
}

VdfJournalState vdf_journal_read(int journalFd, DWORD unitSize, VdfChangedUnits* units) {
    units->clear();
    struct stat st;
    if (fstat(journalFd, &st) != 0) return VdfJournalState::Unusable;
    const uint64_t length = uint64_t(st.st_size);
    BYTE head[kHead];
    if (length < kHead || length > kLargestJournal) return VdfJournalState::Spent;
    if (!read_all(journalFd, head, kHead, 0)) return VdfJournalState::Unusable;
    const DWORD count = read_le32(&head[12]);
    // A journal of another unit size, or one whose counts do not fit its length, was never whole.
    if (std::memcmp(head, kMark, sizeof kMark) != 0 || read_le32(&head[8]) != unitSize || unitSize == 0 ||
        kHead + uint64_t(count) * (4 + uint64_t(unitSize)) > length)
        return VdfJournalState::Spent;
    const size_t data = kHead + 4 * size_t(count);
    const size_t end = data + size_t(count) * unitSize;
    std::vector<BYTE> bytes(end);
    if (!read_all(journalFd, bytes.data(), bytes.size(), 0)) return VdfJournalState::Unusable;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* image = &bytes[data + i * unitSize];
        (*units)[read_le32(&bytes[kHead + 4 * i])].assign(image, image + unitSize);
    }
    return VdfJournalState::Whole;
}

namespace {

// The byte whose shared locks tell who has the record file open: beyond the highest byte position
// of the file, which every record and whole-file lock stays below.
constexpr off_t kPresenceByte = off_t(0x80000000);

bool presence_lock(int fd, short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kPresenceByte;
    fl.l_len = 1;
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return true;
}

} // namespace

bool vdf_presence_share(int fd) {
    return presence_lock(fd, F_RDLCK);
}

bool vdf_presence_alone(int fd) {
    return presence_lock(fd, F_WRLCK);
}

void vdf_presence_release(int fd) {
    presence_lock(fd, F_UNLCK);
}

void vdf_journal_remove_if_alone(int fd, DWORD unitSize, const std::string& journalPath) {
    const int journalFd = open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (journalFd < 0) return;
    VdfChangedUnits units;
    const bool spent = vdf_journal_read(journalFd, unitSize, &units) == VdfJournalState::Spent;
    close(journalFd);
    if (spent && vdf_presence_alone(fd)) unlink(journalPath.c_str());
}

int vdf_journal_recover(int fd, DWORD unitSize, const std::string& recordPath) {
    const std::string path = vdf_journal_path(recordPath);
    const std::string old = vdf_old_journal_path(recordPath, path);
    return vdf_journal_replay(fd, unitSize, old.empty() ? path : old);
}

int vdf_journal_replay(int fd, DWORD unitSize, const std::string& path) {
    const int journalFd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (journalFd < 0) return errno == ENOENT ? 0 : -1;
    VdfChangedUnits units;
    const VdfJournalState state = vdf_journal_read(journalFd, unitSize, &units);
    int status = state == VdfJournalState::Unusable ? -1 : 0;
    if (state == VdfJournalState::Whole) {
        // The owner byte of the header stays as the file holds it: the station that holds the lock.
        auto header = units.find(0);
        if (header != units.end() && unitSize > 7 && pread(fd, &header->second[7], 1, 7) != 1) status = -1;
        if (status == 0 && !vdf_write_changed_units(fd, unitSize, units, nullptr)) status = -1;
        if (status == 0 && !vdf_journal_spend(journalFd, nullptr)) status = -1;
    }
    close(journalFd);
    if (status == 0 && vdf_presence_alone(fd)) {
        unlink(path.c_str());
        vdf_presence_release(fd);
    }
    return status;
}
