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
// holds its open-file lock shared (platform/base/file_replace.h), and the
// journal is removed only by a station that can take that lock alone: so a station that keeps a
// descriptor of the journal (from its open of the file) never sees it removed or replaced while the
// file is open. The last
// station to close the file removes a spent journal when it can take the header lock at once, and
// an opener that finds itself alone removes one left behind. Under network locking, where
// byte-range locks may not reach every station, the journal is never removed: the open-file lock
// cannot tell there that no other station has the file open, and a station that keeps a descriptor
// of a journal removed under it writes its next journal into the removed file, which no other
// station sees, so that a kill of it would leave a half-done change that nobody replays. A spent journal
// left beside the file holds nothing; the first opener without network locking that finds itself
// alone (or a check of the file) removes it. Create removes a
// journal left beside an old file of the same name. When the journal cannot be created (a folder
// that takes no new files), nothing is gathered: the units go straight into the file as the
// operation writes them, in the order that keeps what a kill leaves readable (vdf_index.cpp).
//
// The layout: 8 bytes of mark ("VDFJRNL2", all zero when spent), the unit size and the unit count
// (32-bit words), the identity of the record file it was written for (the inode number in 64 bits,
// the time the file was made in 64 bits of seconds and 32 of nanoseconds, 4 bytes of zeros), the
// unit numbers (one word each) and the units. A journal whose counts do not fit its length, whose unit
// size is not the file's, or whose identity is not the file's, holds nothing for that file: it was
// written for a file that another has since replaced, and it is never replayed into the new one.
// Journals of the first layout ("VDFJRNL1": no identity, the unit numbers right after the counts),
// which earlier builds wrote, are still read; since one names no file, it is replayed only when it can
// be shown to belong to the file it lies beside (vdf_first_layout_belongs), the way a copied or restored
// folder may bring one that another file left. One that cannot be is never replayed and never removed:
// the next writer copies it aside, under the journal's name with ".not-replayed", marks the journal spent,
// says so once and opens the file as it stands. Everything is little-endian.
//
// What lies in the journal's place is looked at before anything is opened there: only a regular file
// that is empty or begins with a mark (or the spent one) is a journal. Anything else (a FIFO, a folder,
// a device, a socket, a link, a file that is not a journal) is never opened for use, replayed, truncated
// or removed: the open of the record file is refused and says which path holds what, and the file stays
// exactly as it is. The scratch files of a replacement beside the record file (file_replace.h) are looked
// at the same way, since the open removes those a killed replacement left.
#include "core/records/vdf_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/records/vdf_format.h"
#include "platform/base/byte_order.h"
#include "platform/base/file_replace.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/file_view.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"

namespace {

constexpr BYTE kMark[8] = {'V', 'D', 'F', 'J', 'R', 'N', 'L', '2'};
constexpr BYTE kFirstMark[8] = {'V', 'D', 'F', 'J', 'R', 'N', 'L', '1'}; // the layout without identity
constexpr size_t kHead = 40;      // mark, unit size, unit count, identity
constexpr size_t kFirstHead = 16; // mark, unit size, unit count
// The largest journal read back: far beyond what one operation changes (a record of the largest
// length and a split in every index), and small enough to hold in memory.
constexpr uint64_t kLargestJournal = uint64_t(1) << 30;

bool write_all_at(int fd, const BYTE* bytes, size_t size, uint64_t offset) {
    return write_all(fd, bytes, size, int64_t(offset)) == 0;
}

bool is_mark(const BYTE* mark) {
    return std::memcmp(mark, kMark, sizeof kMark) == 0 || std::memcmp(mark, kFirstMark, sizeof kMark) == 0;
}

// What the regular file at `path` is: 1 a journal (empty, made and not yet given its spent mark, or
// beginning with a mark or the spent one), 0 something else, -1 nothing that can be read.
int journal_file(const std::string& path) {
    const int fd = vdf_journal_open(path, O_RDONLY);
    if (fd < 0) return -1;
    BYTE mark[sizeof kMark] = {};
    const ssize_t n = pread(fd, mark, sizeof mark, 0);
    close(fd);
    const BYTE spent[sizeof kMark] = {};
    if (n < 0) return -1;
    return n == 0 ||
           (n == ssize_t(sizeof mark) && (is_mark(mark) || std::memcmp(mark, spent, sizeof mark) == 0));
}

// What the journal's place at `path` holds when it is not a journal (nothing there, or a journal: null).
// A regular file that cannot be read is taken as a journal: the engine then finds it cannot use it.
const char* journal_place_kind(const std::string& path) {
    if (const char* kind = non_regular_kind(path.c_str())) return kind;
    return journal_file(path) == 0 ? "a file that is not a journal" : nullptr;
}

// Whether the identity a journal names is the file's: the inode numbers must agree, and the times
// the file was made where both know it (a station that does not see them takes the inode alone).
bool same_identity(const BYTE* stored, const VdfFileIdentity& file) {
    if (read_le64(stored) != file.inode) return false;
    const int64_t seconds = int64_t(read_le64(stored + 8));
    const uint32_t nanoseconds = read_le32(stored + 16);
    const bool storedKnown = seconds != 0 || nanoseconds != 0;
    const bool fileKnown = file.bornSeconds != 0 || file.bornNanoseconds != 0;
    return !storedKnown || !fileKnown || (seconds == file.bornSeconds && nanoseconds == file.bornNanoseconds);
}

// Whether a journal last written at `written` is older than the file `file`: then it was written for a file
// that this one has replaced (where the system does not say when the file was made, it is not).
bool written_before(const timespec& written, const VdfFileIdentity& file) {
    if (file.bornSeconds == 0 && file.bornNanoseconds == 0) return false;
    return int64_t(written.tv_sec) < file.bornSeconds ||
           (int64_t(written.tv_sec) == file.bornSeconds && uint32_t(written.tv_nsec) < file.bornNanoseconds);
}

bool read_all(int fd, BYTE* bytes, size_t size, uint64_t offset) {
    return read_up_to(fd, bytes, size, offset) == int64_t(size);
}

// The record file's header unit and length as the file at `fd` holds them now.
bool read_record_header(int fd, DWORD unitSize, VdfHeader* header, uint64_t* length) {
    struct stat st;
    if (fstat(fd, &st) != 0 || uint64_t(st.st_size) < unitSize) return false;
    std::vector<BYTE> bytes(unitSize);
    if (!read_all(fd, bytes.data(), unitSize, 0)) return false;
    vdf_header_from_bytes(header, bytes.data(), unitSize);
    *length = uint64_t(st.st_size);
    return true;
}

// Whether the file at `fd` already holds the first unit of `units` as the journal has it, from its start
// to the end of the memory page it starts in (the header's owner byte aside). The writer writes a
// journal's units into the file in their order, the first first, and a kill cuts a write at a memory page
// at the earliest: a file that holds that much is the one the writer of the journal was writing.
bool holds_first_unit(int fd, DWORD unitSize, const VdfChangedUnits& units) {
    const auto& [unit, image] = *units.begin();
    const uint64_t offset = unit * unitSize;
    const size_t size = size_t(std::min<uint64_t>(unitSize, kMemoryPage - offset % kMemoryPage));
    std::vector<BYTE> held(size);
    if (!read_all(fd, held.data(), size, offset)) return false;
    if (unit == 0 && size > 7) held[7] = image[7];
    return std::memcmp(held.data(), image.data(), size) == 0;
}

// Whether the journal at `journalFd` was last written while the record file at `fd` was what it is: after
// the file was made (where the system keeps that time) and no later than the file was last written. A writer
// writes its journal and then the file; a journal brought beside a file later is newer than the file's
// last write, and one copied with the time it had is older than the copied file.
bool written_in_files_time(int journalFd, int fd) {
    struct stat journal, file;
    if (fstat(journalFd, &journal) != 0 || fstat(fd, &file) != 0) return false;
    if (written_before(journal.st_mtim, vdf_file_identity(fd))) return false;
    return journal.st_mtim.tv_sec < file.st_mtim.tv_sec ||
           (journal.st_mtim.tv_sec == file.st_mtim.tv_sec && journal.st_mtim.tv_nsec <= file.st_mtim.tv_nsec);
}

// Whether the file, with `units` in place, is a file of its own layout: the header the replay leaves (the
// journal's, or the file's when the journal holds none) has the file's layout, passes the header checks
// for the length the replay leaves and keeps every bitmap group the file has, and every unit named lies
// within its bitmap groups.
bool fits_files_layout(int fd, DWORD unitSize, const VdfChangedUnits& units) {
    VdfHeader file;
    uint64_t length = 0;
    if (!read_record_header(fd, unitSize, &file, &length)) return false;
    VdfHeader after = file;
    const auto header = units.find(0);
    if (header != units.end()) vdf_header_from_bytes(&after, header->second.data(), unitSize);
    const uint64_t replayed = std::max(length, (units.rbegin()->first + 1) * unitSize);
    if (!vdf_same_layout(file, after) || vdf_header_check(after, replayed) != VDF_HEADER_OK ||
        after.at(VDF_H_BITMAP_COUNT) < file.at(VDF_H_BITMAP_COUNT))
        return false;
    const DWORD groups = after.at(VDF_H_BITMAP_COUNT);
    const uint64_t unitsInGroups =
        groups == 0 ? 1 : vdf_unit_of_bitmap(groups - 1, after.pagesPerBitmap()) + after.pagesPerBitmap() + 1;
    return units.rbegin()->first < unitsInGroups;
}

} // namespace

int vdf_journal_open(const std::string& journalPath, int flags, mode_t mode) {
    const int fd = open_regular_file(journalPath.c_str(), flags | O_NOFOLLOW, mode);
    // A record file whose name leaves no room for ".journal" has no journal, and can have none.
    if (fd < 0 && errno == ENAMETOOLONG) errno = ENOENT;
    return fd;
}

std::string vdf_side_file_text(const std::string& owner, const std::string& path, const char* what,
                               const char* kind) {
    return owner + " cannot be used while " + path + ", where " + what + " belongs, is " + kind +
           ": move it away, then try again";
}

std::string vdf_journal_place_problem(const std::string& recordPath) {
    const std::string path = vdf_journal_path(recordPath);
    if (const char* kind = journal_place_kind(path))
        return vdf_side_file_text(recordPath, path, "its journal", kind);
    const std::string old = vdf_old_journal_path(recordPath, path);
    if (const char* kind = old.empty() ? nullptr : journal_place_kind(old))
        return vdf_side_file_text(recordPath, old, "the journal an earlier build kept", kind);
    return {};
}

std::string vdf_side_files_problem(const std::string& recordPath) {
    const std::string journal = vdf_journal_place_problem(recordPath);
    if (!journal.empty()) return journal;
    const char* kind = nullptr;
    const std::string scratch = file_scratch_blocked(map_path(recordPath), &kind);
    if (scratch.empty()) return {};
    return vdf_side_file_text(recordPath, scratch, "a scratch file of its replacement", kind);
}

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

void vdf_remove_journals(const std::string& recordPath) {
    const std::string journal = vdf_journal_path(recordPath);
    const std::string old = vdf_old_journal_path(recordPath, journal);
    // Only what is a journal goes; anything else in its place stays as it is.
    if (journal_file(journal) == 1) unlink(journal.c_str());
    if (!old.empty() && journal_file(old) == 1) unlink(old.c_str());
}

VdfFileIdentity vdf_file_identity(int fd) {
    VdfFileIdentity identity;
    struct statx st = {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) return identity;
    identity.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        identity.bornSeconds = st.stx_btime.tv_sec;
        identity.bornNanoseconds = st.stx_btime.tv_nsec;
    }
    return identity;
}

bool vdf_journal_write(int journalFd, FileView* view, DWORD unitSize, const VdfFileIdentity& identity,
                       const VdfChangedUnits& units, std::vector<BYTE>* scratch) {
    const size_t count = units.size();
    const size_t data = kHead + 4 * count;
    // The head, its mark still the spent one, and the unit numbers.
    std::vector<BYTE>& bytes = *scratch;
    bytes.assign(data, 0);
    write_le32(&bytes[8], unitSize);
    write_le32(&bytes[12], DWORD(count));
    write_le64(&bytes[16], identity.inode);
    write_le64(&bytes[24], uint64_t(identity.bornSeconds));
    write_le32(&bytes[32], identity.bornNanoseconds);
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
        if (!write_all_at(journalFd, bytes.data(), bytes.size(), 0)) return false;
    }
    // The mark last: until it is there, the journal holds nothing.
    return (view && file_view_write(view, 0, kMark, sizeof kMark)) ||
           write_all_at(journalFd, kMark, sizeof kMark, 0);
}

bool vdf_journal_spend(int journalFd, FileView* view) {
    const BYTE zeros[sizeof kMark] = {};
    return (view && file_view_write(view, 0, zeros, sizeof zeros)) ||
           write_all_at(journalFd, zeros, sizeof zeros, 0);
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
        if (!write_all_at(fd, run.data(), run.size(), first * unitSize)) return false;
    }
    return true;
}

bool vdf_journal_marked(int journalFd, FileView* view) {
    BYTE mark[sizeof kMark] = {};
    if (view && file_view_read(view, 0, mark, sizeof mark)) return is_mark(mark);
    const ssize_t n = pread(journalFd, mark, sizeof mark, 0);
    return n < 0 || (n == ssize_t(sizeof mark) && is_mark(mark));
}

bool vdf_journal_prepare(int journalFd) {
    struct stat st;
    if (fstat(journalFd, &st) != 0) return false;
    return st.st_size >= off_t(sizeof kMark) || vdf_journal_spend(journalFd, nullptr);
}

VdfJournalState vdf_journal_read(int journalFd, DWORD unitSize, const VdfFileIdentity& identity,
                                 VdfChangedUnits* units) {
    units->clear();
    struct stat st;
    if (fstat(journalFd, &st) != 0) return VdfJournalState::Unusable;
    const uint64_t length = uint64_t(st.st_size);
    BYTE head[kHead];
    if (length < kFirstHead || length > kLargestJournal) return VdfJournalState::Spent;
    if (!read_all(journalFd, head, kFirstHead, 0)) return VdfJournalState::Unusable;
    const bool first = std::memcmp(head, kFirstMark, sizeof kMark) == 0;
    if (!first && std::memcmp(head, kMark, sizeof kMark) != 0) return VdfJournalState::Spent;
    const size_t headSize = first ? kFirstHead : kHead;
    if (length < headSize) return VdfJournalState::Spent;
    if (!first && !read_all(journalFd, head + kFirstHead, kHead - kFirstHead, kFirstHead))
        return VdfJournalState::Unusable;
    // A journal of another file (one that this file has replaced) holds nothing for this one. One of the
    // first layout does not name its file: whether it belongs to this one is for the reader to ask.
    if (!first && !same_identity(&head[16], identity)) return VdfJournalState::Spent;
    const DWORD count = read_le32(&head[12]);
    // A journal of another unit size, or one whose counts do not fit its length, was never whole.
    if (read_le32(&head[8]) != unitSize || unitSize == 0 ||
        headSize + uint64_t(count) * (4 + uint64_t(unitSize)) > length)
        return VdfJournalState::Spent;
    const size_t data = headSize + 4 * size_t(count);
    const size_t end = data + size_t(count) * unitSize;
    std::vector<BYTE> bytes(end);
    if (!read_all(journalFd, bytes.data(), bytes.size(), 0)) return VdfJournalState::Unusable;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* image = &bytes[data + i * unitSize];
        (*units)[read_le32(&bytes[headSize + 4 * i])].assign(image, image + unitSize);
    }
    return first ? VdfJournalState::FirstLayout : VdfJournalState::Whole;
}

bool vdf_first_layout_belongs(int journalFd, int fd, DWORD unitSize, const VdfChangedUnits& units) {
    if (units.empty()) return true;
    return fits_files_layout(fd, unitSize, units) &&
           (holds_first_unit(fd, unitSize, units) || written_in_files_time(journalFd, fd));
}

VdfJournalState vdf_journal_read_for(int journalFd, int fd, DWORD unitSize, VdfChangedUnits* units) {
    const VdfJournalState state = vdf_journal_read(journalFd, unitSize, vdf_file_identity(fd), units);
    if (state != VdfJournalState::FirstLayout) return state;
    if (vdf_first_layout_belongs(journalFd, fd, unitSize, *units)) return VdfJournalState::Whole;
    units->clear();
    return VdfJournalState::Unproven;
}

bool vdf_journal_set_aside(int journalFd, FileView* view, const std::string& journalPath,
                           std::string* aside) {
    struct stat st;
    if (fstat(journalFd, &st) != 0 || uint64_t(st.st_size) > kLargestJournal) return false;
    std::vector<BYTE> bytes(size_t(st.st_size));
    if (!read_all(journalFd, bytes.data(), bytes.size(), 0)) return false;
    // A name of its own that nothing else has: the first of ".not-replayed", ".not-replayed-2", ... free.
    int copy = -1;
    for (int n = 1; copy < 0 && n <= 100; ++n) {
        *aside = journalPath + ".not-replayed" + (n == 1 ? std::string() : "-" + std::to_string(n));
        copy = open(aside->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0666);
        if (copy < 0 && errno != EEXIST) return false;
    }
    if (copy < 0) return false;
    // The copy keeps the journal's times, which say when its writer wrote it.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    const bool copied =
        write_all(copy, bytes.data(), bytes.size(), 0) == 0 && futimens(copy, times) == 0 && fsync(copy) == 0;
    close(copy);
    if (!copied) {
        unlink(aside->c_str());
        return false;
    }
    return vdf_journal_spend(journalFd, view);
}

std::string vdf_journal_set_aside_text(const std::string& journalPath, const std::string& aside) {
    const std::string suffix = ".journal";
    const bool named = journalPath.size() > suffix.size() &&
                       journalPath.compare(journalPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    const std::string file = named ? journalPath.substr(0, journalPath.size() - suffix.size()) : "its file";
    return "The journal " + journalPath +
           " was written by an earlier build, which named no file in it, and " +
           "it cannot be shown to belong to " + file + ": it is not replayed into that file, which opens " +
           "as it is, and it is kept as " + aside + ".";
}

void vdf_journal_remove_if_alone(int fd, DWORD unitSize, const std::string& journalPath) {
    const int journalFd = vdf_journal_open(journalPath, O_RDONLY);
    if (journalFd < 0) return;
    VdfChangedUnits units;
    const bool spent =
        vdf_journal_read(journalFd, unitSize, vdf_file_identity(fd), &units) == VdfJournalState::Spent;
    close(journalFd);
    if (spent && file_open_alone(fd)) unlink(journalPath.c_str());
}

int vdf_journal_recover(int fd, DWORD unitSize, const std::string& recordPath, std::string* note) {
    const std::string path = vdf_journal_path(recordPath);
    const std::string old = vdf_old_journal_path(recordPath, path);
    return vdf_journal_replay(fd, unitSize, old.empty() ? path : old, note);
}

int vdf_journal_replay(int fd, DWORD unitSize, const std::string& path, std::string* note) {
    const int journalFd = vdf_journal_open(path, O_RDWR);
    if (journalFd < 0) return errno == ENOENT ? 0 : -1;
    VdfChangedUnits units;
    const VdfJournalState state = vdf_journal_read_for(journalFd, fd, unitSize, &units);
    int status = state == VdfJournalState::Unusable ? -1 : 0;
    if (state == VdfJournalState::Unproven) {
        std::string aside;
        if (vdf_journal_set_aside(journalFd, nullptr, path, &aside))
            *note = vdf_journal_set_aside_text(path, aside);
        else
            status = -1;
    }
    if (state == VdfJournalState::Whole) {
        // The owner byte of the header stays as the file holds it: the station that holds the lock.
        auto header = units.find(0);
        if (header != units.end() && unitSize > 7 && pread(fd, &header->second[7], 1, 7) != 1) status = -1;
        if (status == 0 && !vdf_write_changed_units(fd, unitSize, units, nullptr)) status = -1;
        if (status == 0 && !vdf_journal_spend(journalFd, nullptr)) status = -1;
    }
    close(journalFd);
    // The caller keeps the file open: its open-file lock goes back to shared.
    if (status == 0 && file_open_alone(fd)) {
        unlink(path.c_str());
        file_open_share(fd);
    }
    return status;
}
