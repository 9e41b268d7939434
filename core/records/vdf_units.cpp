// Unit input and output, the header image, byte-range locks, the header lock and the fatal
// errors of the record engine.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/exit_program.h"
#include "core/config/app_settings.h"
#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_lock_wait.h"
#include "core/records/vdf_station_lock.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "platform/base/file_view.h"
#include "platform/base/invariant.h"
#include "platform/base/lowfile.h"

namespace {

// The highest byte position the platform's files reach.
constexpr uint64_t kMaxFilePosition = 0x7FFFFFFF;

// What a scan's run reads of `block` (vdf_run_reads.h).
VdfRunFile run_file(const VdfFileBlock* block) {
    return {block->fd, block->view, block->knownLength, block->header.unitSize()};
}

// Whether this station holds the header lock of `block` (it is the lock of unit 0).
bool header_held(const VdfFileBlock* block) {
    return block->unitZeroLocked && block->headerLockCount > 0;
}

// What letting go of the lock of unit 0 must find: every change made under the header lock has reached
// the file, and the pages the operation freed are clear in the bitmaps, unless a fatal error cut it short.
bool nothing_left_gathered(const VdfFileBlock* block) {
    return block->changedUnits.empty() && block->runUnits.empty() &&
           (block->failing || block->pendingFrees.empty());
}

} // namespace

VdfEngineState& vdf_state() {
    static VdfEngineState state;
    return state;
}

void vdf_set_station(DWORD station) {
    g_app_settings.station = station & 0xFF;
}
DWORD vdf_station() {
    return g_app_settings.station;
}
void vdf_set_network_locking(BYTE on) {
    g_app_settings.networkLocking = on ? 1 : 0;
}
BYTE vdf_network_locking() {
    return g_app_settings.networkLocking ? 1 : 0;
}
bool vdf_run_reads_on() {
    return vdf_state().runReadsOn;
}
void vdf_set_run_reads(bool on) {
    vdf_state().runReadsOn = on;
}
VdfRunReadTrials& vdf_run_read_trials() {
    return vdf_state().runReadTrials;
}
VdfRunReadWay vdf_run_read_way() {
    return vdf_state().runReadTrials.way;
}
void vdf_set_run_read_way(VdfRunReadWay way) {
    vdf_state().runReadTrials = VdfRunReadTrials{};
    vdf_state().runReadTrials.way = way;
}

// ---- units ----

void VdfEngineCore::ReadUnits(VdfFileBlock* block, uint64_t unit, DWORD units, BYTE* buffer) {
    const uint64_t size = uint64_t(units) * block->header.unitSize();
    const uint64_t offset = unit * block->header.unitSize();
    if (offset + size > kMaxFilePosition + 1) Fail(block, VDF_FATAL_READ);
    // The running operation reads what it and the write run it belongs to have changed.
    if (AnyGathered(block, unit, units)) return OverlayChangedUnits(block, unit, units, buffer);
    // A scan's run reads in batches (vdf_run_reads.h).
    if (block->scanHolding && vdf_run_read(&block->runReads, run_file(block), offset, size_t(size), buffer)) {
        vdf_state().io.unitsRead += units;
        return;
    }
    // A unit that was never written lies beyond the end of the file: the file is damaged, and
    // waiting for it would never end.
    if (block->view) {
        if (!file_view_read(block->view, offset, buffer, size)) Fail(block, VDF_FATAL_READ);
    } else if (_lseek(block->fd, LONG(offset), SEEK_SET) != LONG(offset) ||
               _read(block->fd, buffer, unsigned(size)) != int(size)) {
        Fail(block, VDF_FATAL_READ);
    }
    vdf_state().io.unitsRead += units;
}

void VdfEngineCore::ReadUnitPrefix(VdfFileBlock* block, uint64_t unit, DWORD size, BYTE* buffer) {
    const DWORD U = block->header.unitSize();
    const uint64_t offset = unit * U;
    if (GatheredUnit(block, unit)) return ReadUnits(block, unit, 1, buffer);
    // Only a unit known to lie wholly inside the file is read in part; any other is read whole,
    // which fails where it does not.
    if (size >= U || offset + U > block->knownLength || offset + U > kMaxFilePosition + 1)
        return ReadUnits(block, unit, 1, buffer);
    // Units that share the system's memory pages are read through the view. A unit that fills a
    // page alone is read through the descriptor: the first look at a page through a view costs
    // several times a read call, and such a page is seldom looked at often. A scan's run reads in
    // batches (vdf_run_reads.h).
    if (block->scanHolding && vdf_run_read(&block->runReads, run_file(block), offset, size, buffer)) {
        vdf_state().io.unitsRead += 1;
        return;
    }
    const bool throughView = block->view && (U < kMemoryPage || block->scanHolding);
    if (throughView ? !file_view_read(block->view, offset, buffer, size)
                    : _lseek(block->fd, LONG(offset), SEEK_SET) != LONG(offset) ||
                          _read(block->fd, buffer, size) != int(size))
        Fail(block, VDF_FATAL_READ);
    vdf_state().io.unitsRead += 1;
}

// Each unit from what the running operation or its write run has changed or, where they have
// not, from the file.
void VdfEngineCore::OverlayChangedUnits(VdfFileBlock* block, uint64_t unit, DWORD units, BYTE* buffer) {
    const DWORD U = block->header.unitSize();
    for (DWORD k = 0; k < units; ++k) {
        const std::vector<BYTE>* changed = GatheredUnit(block, unit + k);
        if (!changed) {
            ReadUnits(block, unit + k, 1, buffer + size_t(k) * U);
        } else {
            std::memcpy(buffer + size_t(k) * U, changed->data(), U);
        }
    }
}

bool VdfEngineCore::UnitsReadable(VdfFileBlock* block, uint64_t unit, DWORD units) {
    // Under the header lock nobody else changes the file, so the length last seen holds until
    // a unit beyond it is asked for; otherwise the file is looked at again.
    const bool held = block->unitZeroLocked && block->headerLockCount > 0;
    const DWORD U = block->header.unitSize();
    bool looked = false;
    uint64_t length = block->knownLength;
    for (DWORD k = 0; k < units; ++k) {
        if (GatheredUnit(block, unit + k)) continue;
        const uint64_t end = (unit + k + 1) * U;
        if (end <= length && (held || looked)) continue;
        if (!looked) {
            const LONG now = _filelength(block->fd);
            if (now < 0) return false;
            looked = true;
            length = uint64_t(now);
            if (length > block->knownLength) block->knownLength = length;
        }
        if (end > length) return false;
    }
    return true;
}

void VdfEngineCore::WriteUnits(VdfFileBlock* block, uint64_t unit, DWORD units, const BYTE* buffer) {
    OSTREL_ASSERT(!block->readOnly, "a file opened for reading only writes nothing");
    OSTREL_ASSERT(!block->scanHolding, "nothing of the structure changes between two gets of one run");
    // Where no journal can be kept, the units go to the file at once, in the operation's order.
    if (block->headerLockCount == 0 || block->failing || !OpenJournal(block, true))
        return WriteUnitsNow(block, unit, units, buffer);
    const DWORD U = block->header.unitSize();
    if ((unit + units) * U > kMaxFilePosition + 1) Fail(block, VDF_FATAL_WRITE);
    VdfChangedUnits& changed = block->changedUnits;
    for (DWORD k = 0; k < units; ++k) {
        auto it = changed.find(unit + k);
        if (it == changed.end()) {
            // A unit kept from an earlier operation saves an allocation of its bytes and place.
            if (block->spareUnits.empty()) {
                it = changed.emplace(unit + k, std::vector<BYTE>()).first;
            } else {
                VdfChangedUnits::node_type node = std::move(block->spareUnits.back());
                block->spareUnits.pop_back();
                node.key() = unit + k;
                it = changed.insert(std::move(node)).position;
            }
        }
        it->second.assign(buffer + size_t(k) * U, buffer + size_t(k + 1) * U);
    }
    // A page written may be the one a get of this block stood on.
    if (unit != 0) block->cursor.valid = false;
}

void VdfEngineCore::WriteUnitsNow(VdfFileBlock* block, uint64_t unit, DWORD units, const BYTE* buffer) {
    OSTREL_ASSERT(!block->readOnly, "a file opened for reading only writes nothing");
    if (vdf_state().beforeUnitWrite) vdf_state().beforeUnitWrite();
    const uint64_t size = uint64_t(units) * block->header.unitSize();
    const uint64_t offset = unit * block->header.unitSize();
    if (offset + size > kMaxFilePosition + 1) Fail(block, VDF_FATAL_WRITE);
    // Always one write call, never a copy into the view: a process killed during the call has
    // written all of a unit or nothing of it (within one page of the system's memory).
    if (_lseek(block->fd, LONG(offset), SEEK_SET) != LONG(offset) ||
        _write(block->fd, buffer, unsigned(size)) != int(size))
        Fail(block, VDF_FATAL_WRITE);
    if (offset + size > block->knownLength) block->knownLength = offset + size;
    if (unit != 0) block->cursor.valid = false;
    vdf_state().io.unitsWritten += units;
}

// ---- the journal (vdf_journal.cpp) ----

void VdfEngineCore::CommitChanges(VdfFileBlock* block) {
    if (!WriteGathered(block)) Fail(block, VDF_FATAL_WRITE);
}

bool VdfEngineCore::WriteGathered(VdfFileBlock* block) {
    // The write run's units join the running operation's, which are the later ones.
    VdfChangedUnits units;
    units.swap(block->changedUnits);
    while (!block->runUnits.empty()) {
        VdfChangedUnits::node_type node = block->runUnits.extract(block->runUnits.begin());
        if (units.count(node.key())) {
            KeepSpare(block, std::move(node));
        } else {
            units.insert(std::move(node));
        }
    }
    if (units.empty()) return true;
    OSTREL_ASSERT(block->unitZeroLocked, "the gathered units reach the file still under the header lock");
    const DWORD U = block->header.unitSize();
    // Every operation writes the header at its end; one that left it as it was needs no write.
    auto header = units.find(0);
    if (header != units.end() && block->view) {
        std::vector<BYTE>& onDisk = block->journalScratch;
        onDisk.resize(U);
        if (file_view_read(block->view, 0, onDisk.data(), U) && onDisk == header->second)
            KeepSpare(block, units.extract(header));
    }
    if (!units.empty()) {
        const uint64_t first = units.begin()->first * U;
        const bool oneWrite = units.size() == 1 && first / kMemoryPage == (first + U - 1) / kMemoryPage;
        const bool journaled = !oneWrite && OpenJournal(block, true);
        const std::function<void()>& beforeWrite = vdf_state().beforeUnitWrite;
        if (journaled) {
            if (beforeWrite) beforeWrite();
            if (!vdf_journal_write(block->journalFd, block->journalView, U, block->identity, units,
                                   &block->journalScratch))
                return false;
        }
        if (!vdf_write_changed_units(block->fd, U, units, beforeWrite)) return false;
        if (journaled) {
            if (beforeWrite) beforeWrite();
            if (!vdf_journal_spend(block->journalFd, block->journalView)) return false;
        }
        const uint64_t end = (units.rbegin()->first + 1) * U;
        if (end > block->knownLength) block->knownLength = end;
        vdf_state().io.unitsWritten += units.size();
    }
    while (!units.empty())
        KeepSpare(block, units.extract(units.begin()));
    return true;
}

void VdfEngineCore::KeepSpare(VdfFileBlock* block, VdfChangedUnits::node_type unit) {
    // As many as a usual operation changes; the units of a larger one are freed.
    constexpr size_t kSpareUnits = 32;
    if (block->spareUnits.size() < kSpareUnits) block->spareUnits.push_back(std::move(unit));
}

void VdfEngineCore::RecoverJournal(VdfFileBlock* block) {
    OSTREL_ASSERT(block->unitZeroLocked, "the journal is replayed only under the header lock");
    // The open kept the journal's descriptor (it found the journal or made it), and nobody removes
    // it while this block has the file open: its mark is looked at through its view. Only while
    // the file opens, and in a block that could not make it (a folder that takes no new files from
    // this station, where another may still make one), is it looked for by name.
    if (!OpenJournal(block, false) || !vdf_journal_marked(block->journalFd, block->journalView)) return;
    VdfChangedUnits units;
    const VdfJournalState state =
        vdf_journal_read_for(block->journalFd, block->fd, block->header.unitSize(), &units);
    if (state == VdfJournalState::Unusable) Fail(block, VDF_FATAL_READ);
    // One of an earlier build that cannot be shown to belong to this file is copied aside (and the
    // journal marked spent); the open says so once the header lock is let go.
    if (state == VdfJournalState::Unproven) {
        std::string aside;
        if (!vdf_journal_set_aside(block->journalFd, block->journalView, block->journalPath, &aside))
            Fail(block, VDF_FATAL_WRITE);
        block->journalNote = vdf_journal_set_aside_text(block->journalPath, aside);
        return;
    }
    if (state == VdfJournalState::Whole) {
        const DWORD U = block->header.unitSize();
        // The owner byte stays as the file holds it: this station's, under network locking.
        auto header = units.find(0);
        if (header != units.end()) header->second[7] = ReadOwnerByte(block);
        if (!vdf_write_changed_units(block->fd, U, units, vdf_state().beforeUnitWrite))
            Fail(block, VDF_FATAL_WRITE);
        const uint64_t end = (units.rbegin()->first + 1) * U;
        if (end > block->knownLength) block->knownLength = end;
        block->cursor.valid = false;
    }
    // A journal cut short before it was whole is dropped: its writer changed nothing in the file.
    if (!vdf_journal_spend(block->journalFd, block->journalView)) Fail(block, VDF_FATAL_WRITE);
}

bool VdfEngineCore::OpenJournal(VdfFileBlock* block, bool create) {
    if (block->journalFd >= 0) return true;
    // A journal that could not be made is not tried again while the file stays open.
    if (block->journalPath.empty() || (create && block->journalRefused)) return false;
    OSTREL_ASSERT(!block->readOnly, "a file opened for reading only makes nothing beside the file");
    OSTREL_ASSERT(block->unitZeroLocked, "the journal is created and opened only under the header lock");
    // A journal made takes the record file's permissions.
    struct stat st;
    const mode_t mode = !create ? 0 : fstat(block->fd, &st) == 0 ? (st.st_mode & 0666) : 0644;
    int fd = vdf_journal_open(block->journalPath, O_RDWR | (create ? O_CREAT : 0), mode);
    if (fd >= 0 && !vdf_journal_prepare(fd)) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        if (create) block->journalRefused = true;
        return false;
    }
    block->journalFd = fd;
    block->journalView = file_view_open(fd);
    return true;
}

void VdfEngineCore::DropJournal(VdfFileBlock* block) {
    file_view_close(block->journalView);
    block->journalView = nullptr;
    if (block->journalFd >= 0) close(block->journalFd);
    block->journalFd = -1;
}

void VdfEngineCore::ReadDataPagePrefix(VdfFileBlock* block, DWORD page, DWORD size, BYTE* buffer) {
    if (!vdf_pages_in_groups(block->header, page, 1)) Fail(block, VDF_FATAL_READ);
    ReadUnitPrefix(block, vdf_unit_of_page(page, block->header.pagesPerBitmap()), size, buffer);
}

void VdfEngineCore::WriteDataPage(VdfFileBlock* block, DWORD page, const BYTE* buffer) {
    if (!vdf_pages_in_groups(block->header, page, 1)) Fail(block, VDF_FATAL_WRITE);
    WriteUnits(block, vdf_unit_of_page(page, block->header.pagesPerBitmap()), 1, buffer);
}

void VdfEngineCore::ReadWholeIndexPage(VdfFileBlock* block, DWORD page, BYTE* buffer) {
    const DWORD units = block->header.indexPageUnits();
    if (!vdf_pages_in_groups(block->header, page, units)) Fail(block, VDF_FATAL_READ);
    ReadUnits(block, vdf_unit_of_page(page, block->header.pagesPerBitmap()), units, buffer);
}

void VdfEngineCore::WriteIndexPage(VdfFileBlock* block, DWORD page, const BYTE* buffer) {
    const DWORD units = block->header.indexPageUnits();
    if (!vdf_pages_in_groups(block->header, page, units)) Fail(block, VDF_FATAL_WRITE);
    WriteUnits(block, vdf_unit_of_page(page, block->header.pagesPerBitmap()), units, buffer);
}

void VdfEngineCore::ReadBitmap(VdfFileBlock* block, DWORD group, BYTE* buffer) {
    if (group >= block->header.at(VDF_H_BITMAP_COUNT)) Fail(block, VDF_FATAL_READ);
    ReadUnits(block, vdf_unit_of_bitmap(group, block->header.pagesPerBitmap()), 1, buffer);
}

void VdfEngineCore::WriteBitmap(VdfFileBlock* block, DWORD group, const BYTE* buffer) {
    if (group >= block->header.at(VDF_H_BITMAP_COUNT)) Fail(block, VDF_FATAL_WRITE);
    WriteUnits(block, vdf_unit_of_bitmap(group, block->header.pagesPerBitmap()), 1, buffer);
}

// ---- the header image ----

void VdfEngineCore::ReadHeader(VdfFileBlock* block) {
    const DWORD U = block->header.unitSize();
    std::vector<BYTE> bytes(U);
    ReadUnits(block, 0, 1, bytes.data());
    VdfHeader& fresh = block->fresh;
    vdf_header_from_bytes(&fresh, bytes.data(), U);
    // The header as it was read last time has been checked already: the file's length only grows.
    if (fresh.words == block->checkedHeader) {
        std::swap(block->header, fresh);
        return;
    }
    // Another station or a tool may have written a damaged header: nothing of it is used then.
    // The file may have grown since its length was last seen.
    // Units a write run has gathered count as the file's: its header names them.
    bool sound = fresh.unitSize() == U && vdf_header_check(fresh, GatheredLength(block)) == VDF_HEADER_OK;
    if (!sound && fresh.unitSize() == U) {
        const LONG length = _filelength(block->fd);
        if (length >= 0 && uint64_t(length) > block->knownLength) block->knownLength = uint64_t(length);
        sound = length >= 0 && vdf_header_check(fresh, GatheredLength(block)) == VDF_HEADER_OK;
    }
    if (!sound) Fail(block, VDF_FATAL_READ);
    block->checkedHeader = fresh.words;
    ++block->headerGeneration;
    std::swap(block->header, fresh);
}

void VdfEngineCore::WriteHeader(VdfFileBlock* block) {
    std::vector<BYTE> bytes(block->header.unitSize());
    vdf_header_to_bytes(block->header, bytes.data());
    WriteUnits(block, 0, 1, bytes.data());
}

// ---- byte-range locks ----

int VdfEngineCore::LockRange(VdfFileBlock* block, uint64_t offset, DWORD length, LockMode mode) {
    if (offset > kMaxFilePosition || _lseek(block->fd, LONG(offset), SEEK_SET) != LONG(offset)) {
        if (block->failing) return -1;
        Fail(block, VDF_FATAL_READ);
    }
    if (mode == LOCK_UNLOCK) {
        if (_locking(block->fd, _LK_UNLCK, LONG(length)) != 0 && !block->failing) Fail(block, VDF_FATAL_READ);
        return 0;
    }
    if (_locking(block->fd, _LK_NBLCK, LONG(length)) == 0) return 0;
    if (mode == LOCK_TRY) return VDF_LOCKED;
    // Wait for the other station to let go, but never without end.
    VdfLockWait wait(VDF_LOCK_WAIT_LIMIT_MS);
    return wait.Take(block->fd, LONG(offset), LONG(length)) ? 0 : VDF_LOCKED;
}

int VdfEngineCore::LockRecord(VdfFileBlock* block, DWORD address, LockMode mode) {
    OSTREL_ASSERT(mode != LOCK_WAIT || !block->unitZeroLocked,
                  "nobody waits for a record lock while holding the header lock");
    if (!vdf_pages_in_groups(block->header, address, 1)) Fail(block, VDF_FATAL_READ);
    const uint64_t unit = vdf_unit_of_page(address, block->header.pagesPerBitmap());
    return LockRange(block, unit * block->header.unitSize(), block->header.unitSize(), mode);
}

// What a lock of the record taken and given back at once would tell, without taking it. While
// this station holds the header lock, no other takes a record lock, so the locks of others can
// only go: when one question over the whole record-lock area found none during this hold, no
// record needs asking for until the hold ends.
bool VdfEngineCore::RecordLockedElsewhere(VdfFileBlock* block, DWORD address) {
    if (!vdf_pages_in_groups(block->header, address, 1)) Fail(block, VDF_FATAL_READ);
    using ForeignLocks = VdfFileBlock::ForeignLocks;
    OSTREL_ASSERT(block->foreignLocks == ForeignLocks::Unknown || header_held(block),
                  "what the question over the record-lock area found is forgotten when unit 0 is let go");
    if (block->unitZeroLocked && block->headerLockCount > 0) {
        if (block->foreignLocks == ForeignLocks::Unknown)
            block->foreignLocks = AnyRecordLockedElsewhere(block) ? ForeignLocks::Some : ForeignLocks::None;
        if (block->foreignLocks == ForeignLocks::None) return false;
    }
    const DWORD U = block->header.unitSize();
    const uint64_t offset = vdf_unit_of_page(address, block->header.pagesPerBitmap()) * U;
    if (offset > kMaxFilePosition || _lseek(block->fd, LONG(offset), SEEK_SET) != LONG(offset))
        Fail(block, VDF_FATAL_READ);
    const int held = _locked_elsewhere(block->fd, LONG(U));
    if (held < 0) Fail(block, VDF_FATAL_READ);
    return held != 0;
}

// Whether another descriptor holds a lock anywhere after the header unit: on a record, or on the
// whole file while it is created.
bool VdfEngineCore::AnyRecordLockedElsewhere(VdfFileBlock* block) {
    const DWORD U = block->header.unitSize();
    if (_lseek(block->fd, LONG(U), SEEK_SET) != LONG(U)) Fail(block, VDF_FATAL_READ);
    const int held = _locked_elsewhere(block->fd, LONG(kMaxFilePosition + 1 - U));
    if (held < 0) Fail(block, VDF_FATAL_READ);
    return held != 0;
}

void VdfEngineCore::ForgetForeignLocks(VdfFileBlock* block) {
    block->foreignLocks = VdfFileBlock::ForeignLocks::Unknown;
}

bool VdfEngineCore::HoldsRecord(const VdfFileBlock* block, DWORD address) const {
    auto it = std::lower_bound(block->heldLocks.begin(), block->heldLocks.end(), address);
    return it != block->heldLocks.end() && *it == address;
}

void VdfEngineCore::AddHeld(VdfFileBlock* block, DWORD address) {
    OSTREL_ASSERT(header_held(block), "a record lock is taken only while the header lock is held");
    auto it = std::lower_bound(block->heldLocks.begin(), block->heldLocks.end(), address);
    if (it == block->heldLocks.end() || *it != address) it = block->heldLocks.insert(it, address);
    OSTREL_ASSERT((it == block->heldLocks.begin() || *(it - 1) < *it) &&
                      (it + 1 == block->heldLocks.end() || *it < *(it + 1)),
                  "the record locks held are listed ascending");
}

void VdfEngineCore::RemoveHeld(VdfFileBlock* block, DWORD address) {
    auto it = std::lower_bound(block->heldLocks.begin(), block->heldLocks.end(), address);
    if (it != block->heldLocks.end() && *it == address) block->heldLocks.erase(it);
}

void VdfEngineCore::ReleaseAllRecordLocks(VdfFileBlock* block) {
    std::vector<DWORD> held;
    held.swap(block->heldLocks);
    for (DWORD address : held) {
        const uint64_t unit = vdf_unit_of_page(address, block->header.pagesPerBitmap());
        LockRange(block, unit * block->header.unitSize(), block->header.unitSize(), LOCK_UNLOCK);
    }
}

int VdfEngineCore::UnlockRecord(VdfFileBlock* block, DWORD address) {
    if (!HoldsRecord(block, address)) return VDF_NOT_FOUND;
    RemoveHeld(block, address);
    LockRecord(block, address, LOCK_UNLOCK);
    return VDF_OK;
}

// ---- the header lock ----

BYTE VdfEngineCore::ReadOwnerByte(VdfFileBlock* block) {
    BYTE owner = 0;
    if (block->view && file_view_read(block->view, 4 + 3, &owner, 1)) return owner;
    std::vector<BYTE> unit(block->header.unitSize());
    ReadUnits(block, 0, 1, unit.data());
    return unit[4 + 3];
}

void VdfEngineCore::WriteOwnerByte(VdfFileBlock* block, BYTE station) {
    OSTREL_ASSERT(
        block->unitZeroLocked,
        "the owner byte is written after the lock of unit 0 is had and cleared before it is let go");
    OSTREL_ASSERT(!block->readOnly, "a file opened for reading only marks no owner byte");
    // Through the view the owner byte is one byte stored, which needs no call into the system.
    if (!block->view || !file_view_write(block->view, 4 + 3, &station, 1)) {
        std::vector<BYTE> unit(block->header.unitSize());
        ReadUnits(block, 0, 1, unit.data());
        unit[4 + 3] = station;
        WriteUnitsNow(block, 0, 1, unit.data());
    }
    DWORD& flags = block->header.at(VDF_H_FLAGS);
    flags = (flags & 0x00FFFFFF) | (DWORD(station) << VDF_FLAG_OWNER_SHIFT);
}

int VdfEngineCore::LockHeader(VdfFileBlock* block) {
    const DWORD U = block->header.unitSize();
    // The gets of a scan's run nest inside the run's hold, with network locking too.
    if (block->scanHolding) {
        OSTREL_ASSERT(header_held(block),
                      "the gets of a scan's run nest inside the run's hold of the header lock");
        ++block->headerLockCount;
        return VDF_OK;
    }
    if (!networkLocking_) {
        if (block->headerLockCount == 0) {
            if (LockRange(block, 0, U, LOCK_WAIT) != 0) return VDF_LOCKED;
            block->unitZeroLocked = true;
            ForgetForeignLocks(block);
            block->headerLockCount = 1;
            RecoverJournal(block);
            return VDF_OK;
        }
        OSTREL_ASSERT(block->unitZeroLocked,
                      "the header lock is the lock of unit 0: it nests within a hold of it");
        ++block->headerLockCount;
        return VDF_OK;
    }
    // Under network locking the owner byte in the header marks the station that holds the lock,
    // for stations whose byte-range locks do not reach each other.
    if (block->headerLockCount != 0) Fail(block, VDF_FATAL_HEADER_LOCK); // no nesting here
    if (LockRange(block, 0, U, LOCK_WAIT) != 0) return VDF_LOCKED;
    block->unitZeroLocked = true;
    ForgetForeignLocks(block);
    const BYTE station = BYTE(vdf_station());
    block->stationHeld = vdf_station_hold(block->fd, station);
    BYTE owner = ReadOwnerByte(block);
    // A station that ended while it held the file left its number behind, and holds no lock of its
    // byte any more: the byte is taken back at once. One that is there is waited for, but not for ever.
    if (owner != 0 && owner != station && vdf_station_alive(block->fd, owner)) {
        VdfLockWait wait(VDF_OWNER_WAIT_LIMIT_MS);
        while (owner != 0 && owner != station && vdf_station_alive(block->fd, owner)) {
            if (!wait.Pause()) Fail(block, VDF_FATAL_HEADER_LOCK);
            owner = ReadOwnerByte(block);
        }
    }
    WriteOwnerByte(block, station);
    if (ReadOwnerByte(block) != station || block->headerLockCount != 0) Fail(block, VDF_FATAL_HEADER_LOCK);
    block->headerLockCount = 1;
    RecoverJournal(block);
    return VDF_OK;
}

void VdfEngineCore::UnlockHeader(VdfFileBlock* block) {
    const DWORD U = block->header.unitSize();
    if (block->scanHolding && block->headerLockCount > 1) {
        --block->headerLockCount;
        return;
    }
    if (!networkLocking_) {
        if (block->headerLockCount == 0) return;
        // What the hold changed reaches the file before anyone else may read it.
        if (block->headerLockCount == 1 && !block->failing) CommitChanges(block);
        if (--block->headerLockCount == 0) {
            OSTREL_ASSERT(
                nothing_left_gathered(block),
                "every change made under the header lock reaches the file before the lock is let go");
            LockRange(block, 0, U, LOCK_UNLOCK);
            block->unitZeroLocked = false;
            ForgetForeignLocks(block);
        }
        return;
    }
    if (!block->failing) CommitChanges(block);
    if (ReadOwnerByte(block) != BYTE(vdf_station())) Fail(block, VDF_FATAL_HEADER_LOCK);
    WriteOwnerByte(block, 0);
    if (block->headerLockCount != 1) Fail(block, VDF_FATAL_HEADER_LOCK);
    block->headerLockCount = 0;
    OSTREL_ASSERT(nothing_left_gathered(block),
                  "every change made under the header lock reaches the file before the lock is let go");
    ReleaseStation(block);
    LockRange(block, 0, U, LOCK_UNLOCK);
    block->unitZeroLocked = false;
    ForgetForeignLocks(block);
}

void VdfEngineCore::ReleaseStation(VdfFileBlock* block) {
    if (!block->stationHeld) return;
    vdf_station_release(block->fd, BYTE(vdf_station()));
    block->stationHeld = false;
}

DWORD VdfEngineCore::GetOwnerStation(VdfFileBlock* block) {
    ReadHeader(block);
    return block->header.ownerStation();
}

void VdfEngineCore::SetOwnerStation(VdfFileBlock* block, DWORD station) {
    if (block->readOnly) return;
    ReadHeader(block);
    DWORD& flags = block->header.at(VDF_H_FLAGS);
    flags = (flags & 0x00FFFFFF) | ((station & 0xFF) << VDF_FLAG_OWNER_SHIFT);
    WriteHeader(block);
}

// ---- fatal errors ----

// Lets go of every lock this station holds on the file: the header lock (with its owner mark
// under network locking) and the record locks. Failures on the way are ignored.
void VdfEngineCore::ReleaseEverything(VdfFileBlock* block) {
    const bool wasFailing = block->failing;
    block->failing = true;
    block->scanHolding = false;
    block->runReads.Forget();
    // What an operation cut short had changed never reaches the file; what the operations of a
    // write run finished before it does, journal first, while the header lock is still held.
    block->changedUnits.clear();
    block->writeRunLevel = 0;
    if (!block->runUnits.empty() && block->unitZeroLocked && !wasFailing) WriteGathered(block);
    block->runUnits.clear();
    const DWORD U = block->header.unitSize();
    if (!networkLocking_) {
        if (block->headerLockCount > 0) {
            block->headerLockCount = 1;
            UnlockHeader(block);
        }
    } else {
        std::vector<BYTE> unit(U);
        if (_lseek(block->fd, 0, SEEK_SET) == 0 && _read(block->fd, unit.data(), U) == int(U) &&
            unit[7] == BYTE(vdf_station()) && block->headerLockCount > 0) {
            unit[7] = 0;
            if (_lseek(block->fd, 0, SEEK_SET) == 0) _write(block->fd, unit.data(), U);
        }
        block->headerLockCount = 0;
    }
    ReleaseStation(block);
    if (block->unitZeroLocked) {
        LockRange(block, 0, U, LOCK_UNLOCK);
        block->unitZeroLocked = false;
    }
    ForgetForeignLocks(block);
    ReleaseAllRecordLocks(block);
    // Pages that an operation cut short had freed stay marked used.
    block->pendingFrees.clear();
    block->failing = wasFailing;
}

void VdfEngineCore::Damage(VdfFileBlock* block, int code, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    vdf_state().lastDamage = text;
    EndWith(block, code);
}

void VdfEngineCore::Fail(VdfFileBlock* block, int code) {
    vdf_state().lastDamage.clear();
    EndWith(block, code);
}

void VdfEngineCore::EndWith(VdfFileBlock* block, int code) {
    if (!block->failing) {
        // Under network locking the owner mark is this station's when it holds the header lock,
        // or when the failure came while it was taking it.
        if (networkLocking_ && block->headerLockCount == 0 && block->unitZeroLocked)
            block->headerLockCount = 1;
        ReleaseEverything(block);
    }
    // Through the program's exit helper, so that the end is shown and logged like any other.
    ExitProgramWithCode(code);
}

const char* vdf_fatal_text(int code) {
    switch (code) {
    case VDF_FATAL_BITMAP:
        return "a page to free is free, or a page to take is in use";
    case VDF_FATAL_LINK:
        return "a broken link or keys out of order";
    case VDF_FATAL_READ:
        return "a unit cannot be read or lies beyond the end of the file";
    case VDF_FATAL_WRITE:
        return "a unit cannot be written";
    case VDF_FATAL_KEY_MISSING:
        return "a key that must be in an index is missing";
    case VDF_FATAL_SHORT_RECORD:
        return "a stored record is shorter than the key span";
    case VDF_FATAL_HEADER_LOCK:
        return "the header lock was broken";
    default:
        return "an unknown fault";
    }
}
