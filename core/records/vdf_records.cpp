// The record operations: open, create and close of a file, and get, insert, update, delete and
// find by key, with the record locks between stations.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "core/base/message_box.h"
#include "core/records/vdf_engine_internal.h"
#include "core/records/vdf_journal_view.h"
#include "platform/base/file_replace.h"
#include "platform/base/file_view.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"

namespace {

// The lowest key of a typed file: the tag of a number and the most negative number there is.
const BYTE kLowestNumber[9] = {VDF_TAG_NUMBER, 0xFF, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99};

bool read_prefix(int fd, BYTE* bytes, DWORD count) {
    return _lseek(fd, 0, SEEK_SET) == 0 && _read(fd, bytes, count) == int(count);
}

// Whether something that is not a journal or a scratch file lies where one of those of the file at
// `path` belongs; the box (or standard error) then says which path holds what.
bool refused_for_side_files(const char* path) {
    const std::string problem = vdf_side_files_problem(path);
    if (problem.empty()) return false;
    plain_message_box((problem + ".").c_str());
    return true;
}

// What a take of the header lock that set a journal aside had to say, said once the lock is let go.
void say_journal_note(VdfFileBlock* block) {
    if (block->journalNote.empty()) return;
    const std::string note = std::move(block->journalNote);
    block->journalNote.clear();
    plain_message_box(note.c_str());
}

} // namespace

// ---- open, close, create ----

int vdf_open_shared(const char* path, int flags) {
    return file_open_shared(
        map_path(path), [path, flags] { return _open(path, flags | _O_BINARY | _O_REGULAR_ONLY, 0); },
        [](int opened) { _close(opened); });
}

VdfFileBlock* VdfEngineCore::Open(const char* path, bool checkType, int* status, bool readOnly) {
    // Something in the place of a file beside it that is not one (a FIFO where the journal belongs)
    // is never touched: the open is refused, says which, and leaves the file as it is.
    if (refused_for_side_files(path)) {
        *status = VDF_CANNOT_OPEN;
        return nullptr;
    }
    // The open holds the file's open-file lock from here to its close (file_replace.h), so that the
    // file is not replaced under it; a scratch file that a killed replacement left beside it goes,
    // unless the file is only read: that changes nothing in its folder, which it may not write.
    if (readOnly)
        networkLocking_ = 0;
    else
        file_remove_stale_scratch(map_path(path));
    const int fd = vdf_open_shared(path, readOnly ? _O_RDONLY : _O_RDWR);
    if (fd < 0) {
        *status = errno == EBUSY ? VDF_LOCKED : VDF_CANNOT_OPEN;
        return nullptr;
    }
    BYTE first[4];
    const LONG fileLength = _filelength(fd);
    DWORD U = 0;
    if (read_prefix(fd, first, 4)) U = read_le32(first);
    // A unit size that cannot be right, or a file that does not hold its header unit, is refused
    // before anything else is read.
    if (U < VDF_MIN_UNIT_SIZE || U % 4 != 0 || U > VDF_MAX_UNIT_SIZE || fileLength < 0 ||
        DWORD(fileLength) < U) {
        _close(fd);
        *status = VDF_INVALID;
        return nullptr;
    }
    // Until the block is handed over, it is closed and freed on every way out, also when a fatal
    // error unwinds through here.
    struct Guard {
        VdfFileBlock* block;
        ~Guard() {
            if (block) {
                _close(block->fd);
                say_journal_note(block);
                delete block;
            }
        }
    } guard{new VdfFileBlock};
    VdfFileBlock* block = guard.block;
    block->fd = fd;
    block->readOnly = readOnly;
    block->identity = vdf_file_identity(fd);
    // A block without a journal path keeps no journal: it neither makes nor replays nor removes one.
    if (!readOnly) block->journalPath = vdf_journal_path(path);
    block->header.words.assign(U / 4, 0);
    block->header.words[VDF_H_UNIT_SIZE] = U;
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) {
        *status = VDF_LOCKED;
        return nullptr;
    }
    // Taking the header lock replayed a journal that a killed writer left; one that an earlier
    // build left in the old place is replayed and removed here, before the header is read.
    const std::string oldJournal = readOnly ? std::string() : vdf_old_journal_path(path, block->journalPath);
    if (!oldJournal.empty() && vdf_journal_replay(fd, U, oldJournal, &block->journalNote) != 0)
        Fail(block, VDF_FATAL_READ);
    // A file only read is read as it stands. A journal that a killed writer left is not replayed into
    // it but noted; under the header lock no writer is at work, so one found whole now was left so.
    if (readOnly) block->journalPending = VdfJournalView().Load(path, U) != VdfJournalState::Spent;
    std::vector<BYTE> bytes(U);
    VdfHeader fresh;
    bool sound = read_prefix(fd, bytes.data(), U);
    if (sound) {
        vdf_header_from_bytes(&fresh, bytes.data(), U);
        sound = vdf_header_check(fresh, uint64_t(_filelength(fd))) == VDF_HEADER_OK;
    }
    if (sound && checkType && (fresh.fileType() < 1 || fresh.fileType() > 3)) sound = false;
    if (!sound) {
        *status = VDF_INVALID;
        return nullptr;
    }
    block->header = std::move(fresh);
    block->knownLength = uint64_t(_filelength(fd));
    // A spent journal that nobody else keeps is removed (which holds the open-file lock alone for a
    // moment). Under network locking, where the lock may not reach every station, it stays.
    DropJournal(block);
    if (!networkLocking_ && !readOnly) vdf_journal_remove_if_alone(fd, U, block->journalPath);
    file_open_share(fd);
    // The journal is kept open from here on, made now when it is not there: every take of the
    // header lock then looks at its mark through its view, and none looks for it by name.
    OpenJournal(block, true);
    hold.Release();
    say_journal_note(block);
    block->view = file_view_open(fd);
    *status = VDF_OK;
    guard.block = nullptr;
    return block;
}

int VdfEngineCore::CloseBlock(VdfFileBlock* block) {
    if (block->readOnly) networkLocking_ = 0;
    // What a hold of the header lock that is still on changed reaches the file first.
    if (!block->failing) CommitChanges(block);
    ReleaseEverything(block);
    // The last open of the file removes a spent journal, when it can take the header lock at once
    // (a close never fails on the way).
    DropJournal(block);
    const int fd = block->fd;
    const LONG U = LONG(block->header.unitSize());
    if (!networkLocking_ && !block->journalPath.empty() && _lseek(fd, 0, SEEK_SET) == 0 &&
        _locking(fd, _LK_NBLCK, U) == 0) {
        vdf_journal_remove_if_alone(fd, DWORD(U), block->journalPath);
        if (_lseek(fd, 0, SEEK_SET) == 0) _locking(fd, _LK_UNLCK, U);
    }
    file_view_close(block->view);
    say_journal_note(block);
    delete block;
    return _close(fd) == 0 ? VDF_OK : VDF_INVALID;
}

int VdfEngineCore::Create(const char* path, BYTE* headerBuffer, DWORD op) {
    BYTE* unit = headerBuffer + VDF_PREFIX_SIZE;
    const DWORD U = read_le32(unit);
    if (U < VDF_MIN_UNIT_SIZE || U % 4 != 0 || U > VDF_MAX_UNIT_SIZE) return VDF_INVALID;
    VdfHeader h;
    vdf_header_from_bytes(&h, unit, U);
    // A new file starts empty: no bitmaps, no pages, no records, every index empty.
    for (DWORD w = VDF_H_BITMAP_COUNT; w <= VDF_H_RECORD_COUNT; ++w)
        h.at(w) = 0;
    if (h.indexCount() <= (U - VDF_HEADER_FIXED_SIZE) / VDF_DESCRIPTOR_SIZE) {
        for (DWORD i = 0; i < h.indexCount(); ++i) {
            h.desc(i, VDF_D_ROOT_PAGE) = 0;
            h.desc(i, VDF_D_DEPTH) = 0;
        }
    }
    if (vdf_header_check(h, UINT64_MAX) != VDF_HEADER_OK) return VDF_INVALID;
    vdf_header_to_bytes(h, unit);
    if (refused_for_side_files(path)) return VDF_INVALID;

    const int fd = _open(path, _O_RDWR | _O_CREAT | _O_BINARY | _O_REGULAR_ONLY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return VDF_INVALID;
    VdfFileBlock scratch;
    scratch.fd = fd;
    scratch.header = h;
    int status = LockRange(&scratch, 0, 0x7FFFFFFF, (op & VDF_LOCK_BITS) ? LOCK_WAIT : LOCK_TRY);
    if (status == 0) {
        status = (_lseek(fd, 0, SEEK_SET) == 0 && _write(fd, unit, U) == int(U)) ? VDF_OK : VDF_INVALID;
        // A journal left beside an old file of this name, or in the old place, belongs to no file now.
        if (status == VDF_OK && file_open_alone(fd)) vdf_remove_journals(path);
        LockRange(&scratch, 0, 0x7FFFFFFF, LOCK_UNLOCK);
    } else {
        status = VDF_LOCKED;
    }
    if (_close(fd) != 0) return VDF_INVALID;
    return status;
}

// ---- helpers of the record operations ----

// The bytes of a stored record from which its keys are built: the key span, or the whole record
// when it is shorter or the file has no span. Bytes beyond a record count as zero in its keys.
void VdfEngineCore::ReadStoredRecord(VdfFileBlock* block, DWORD address, std::vector<BYTE>* record) {
    const DWORD span = block->header.keySpan();
    if (span != 0) {
        record->assign(span, 0);
        const DWORD total = ReadChain(block, address, record->data(), span);
        if (total < span) record->resize(total);
        return;
    }
    ReadWholeRecord(block, address, record);
}

// The whole record of a chain; a length beyond what the pages in use can hold is a broken chain.
void VdfEngineCore::ReadWholeRecord(VdfFileBlock* block, DWORD first, std::vector<BYTE>* record) {
    const DWORD total = ChainLength(block, first);
    if (uint64_t(total) > uint64_t(block->header.at(VDF_H_PAGES_IN_USE)) * block->header.dataBytes())
        Fail(block, VDF_FATAL_LINK);
    record->assign(total, 0);
    ReadChain(block, first, record->data(), total);
}

// Update and delete take the record only when no other station holds it; a lock this station
// holds is given up. 0, or 3 when another holds it.
int VdfEngineCore::RecordLockStep(VdfFileBlock* block, DWORD address) {
    if (HoldsRecord(block, address)) {
        UnlockRecord(block, address);
        return VDF_OK;
    }
    return RecordLockedElsewhere(block, address) ? VDF_LOCKED : VDF_OK;
}

// The current record may have been deleted by another station since it was read (and its page
// freed or used again): it still stands when its page is in use as the first page of a chain
// and the key it was reached by still leads to it.
bool VdfEngineCore::CurrentRecordStands(VdfFileBlock* block) {
    const DWORD address = block->currentRecord;
    if (!PageInUse(block, address)) return false;
    std::vector<BYTE> unit(block->header.unitSize());
    ReadDataPagePrefix(block, address, VDF_DATA_PAGE_HEADER, unit.data());
    if (read_le32(&unit[VDF_P_PREV]) != 0) return false;
    if (block->currentKeyRecord == address && !block->currentKey.empty() &&
        block->currentKeyIndex < block->header.indexCount())
        return IndexSearch(block, block->currentKeyIndex, block->currentKey.data(), VDF_SEARCH_EQUAL) ==
               address;
    return true;
}

void vdf_remember_current(VdfFileBlock* block, DWORD address, DWORD index, const std::vector<BYTE>& key) {
    block->currentRecord = address;
    block->currentKeyRecord = address;
    block->currentKeyIndex = index;
    block->currentKey = key;
    block->writtenRecord = 0;
}

// ---- the operations ----

int VdfEngineCore::Get(VdfFileBlock* block, DWORD op, DWORD keyNumber, const BYTE* key, BYTE* data,
                       DWORD* length, std::vector<BYTE>* foundKey) {
    if (keyNumber >= block->header.indexCount()) return VDF_INVALID;
    const DWORD code = op & VDF_OP_CODE_MASK;
    const DWORD K = block->header.desc(keyNumber, VDF_D_KEY_LENGTH);
    const bool typed = block->header.typed();
    std::vector<BYTE>& search = block->getSearchKey;
    search.assign(key, key + K);
    int mode = int(code);
    if (code == VDF_OP_GET_FIRST) {
        mode = VDF_SEARCH_GREATER_OR_EQUAL;
        std::fill(search.begin(), search.end(), 0);
        if (typed) std::memcpy(search.data(), kLowestNumber, std::min<DWORD>(K, sizeof kLowestNumber));
    } else if (code == VDF_OP_GET_LAST) {
        mode = VDF_SEARCH_LESS_OR_EQUAL;
        std::fill(search.begin(), search.end(), 0xFF);
        if (typed) search[0] = VDF_TAG_TEXT;
    }
    const bool keep = (op & (VDF_LOCK_WAIT_KEEP | VDF_LOCK_KEEP)) != 0;
    const bool noWait = (op & (VDF_LOCK_KEEP | VDF_NO_WAIT)) != 0;
    // The caller's buffer holds *length bytes; a key-span read never reads past it.
    DWORD limit = *length;
    if ((op & VDF_READ_KEY_SPAN) && block->header.keySpan() != 0)
        limit = std::min(limit, block->header.keySpan());

    DWORD address = 0;
    bool tookLock = false;
    std::vector<BYTE>& entryKey = block->getEntryKey;
    VdfLeafSpot spot;
    VdfHeaderHold hold(this, block);
    for (;;) {
        if (hold.Take() != VDF_OK) return VDF_LOCKED;
        // Within a scan's run the header read at its first get holds for the run: nothing writes.
        if (!block->scanHolding || !block->scanHeaderRead) ReadHeader(block);
        block->scanHeaderRead = block->scanHolding;
        // A get by the key the last get found (the next or the previous record) goes on from
        // where that one stood, when nothing has changed there.
        address = ContinueSearch(block, keyNumber, search.data(), mode, block->cursor, &entryKey, &spot);
        if (address == kCannotContinue)
            address = IndexSearch(block, keyNumber, search.data(), mode, &entryKey, &spot);
        if (address == 0) {
            block->cursor.valid = false;
            return VDF_NOT_FOUND;
        }
        if (HoldsRecord(block, address)) {
            if (keep) return VDF_DUPLICATE;
            break;
        }
        if (keep) {
            if (LockRecord(block, address, LOCK_TRY) == 0) {
                AddHeld(block, address);
                tookLock = true;
                break;
            }
        } else if (!RecordLockedElsewhere(block, address)) {
            break;
        }
        hold.Release();
        if (noWait) return VDF_LOCKED;
        // A scan never waits while its run holds the header lock.
        if (block->scanHolding) return kWaitOutsideRun;
        // Wait for the other station without holding the header, then look again: the record may
        // have changed or gone meanwhile.
        if (LockRecord(block, address, LOCK_WAIT) != 0) return VDF_LOCKED;
        LockRecord(block, address, LOCK_UNLOCK);
    }

    vdf_remember_current(block, address, keyNumber, entryKey);
    const DWORD total = ReadChain(block, address, data, limit);
    // The keys are built from what was read, or, when the caller's buffer holds only the first
    // bytes, from the stored record (its key span, or all of it), however short the record is.
    std::vector<BYTE> stored;
    const BYTE* keyBytes = data;
    DWORD keyBytesLength = total;
    if (total > limit) {
        const DWORD span = block->header.keySpan();
        stored.assign(span ? std::min(span, total) : total, 0);
        ReadChain(block, address, stored.data(), DWORD(stored.size()));
        keyBytes = stored.data();
        keyBytesLength = DWORD(stored.size());
    }
    // A record that the index holds under another key than its own would send a walk by its key
    // back to where it came from.
    std::vector<BYTE>& own = block->getRecordKey;
    BuildKey(block, keyBytes, keyBytesLength, keyNumber, &own, false);
    if (vdf_compare_keys(own.data(), entryKey.data(), K, typed) != 0)
        Damage(block, VDF_FATAL_LINK, "index %u: the entry of record %u does not hold the record's key",
               keyNumber, address);
    if (foundKey) BuildKey(block, keyBytes, keyBytesLength, keyNumber, foundKey, true);
    VdfCursor& cursor = block->cursor;
    cursor.valid = true;
    cursor.index = keyNumber;
    cursor.leaf = spot.page;
    cursor.slot = spot.slot;
    cursor.address = address;
    cursor.key = entryKey;
    cursor.headerGeneration = block->headerGeneration;
    int status = VDF_OK;
    if (total > *length) {
        // The record was not handed over whole: a lock taken for it is not kept either.
        if (tookLock) UnlockRecord(block, address);
        status = VDF_TOO_LONG;
    } else {
        *length = total;
    }
    return status;
}

// An insert writes the record's pages first, then its index entries, then the header; a kill
// on the way leaves at worst pages that nothing names (and, with several indexes, a record that
// some of them hold and others not, which a later delete clears). Keys already present are found
// before anything is written, so a refused insert writes nothing.
int VdfEngineCore::Insert(VdfFileBlock* block, const BYTE* record, DWORD length) {
    if (block->readOnly) return VDF_INVALID; // a file opened for reading only is not written
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) return VDF_LOCKED;
    ReadHeader(block);
    const DWORD count = block->header.indexCount();
    std::vector<std::vector<BYTE>> keys(count);
    for (DWORD i = 0; i < count; ++i) {
        BuildKey(block, record, length, i, &keys[i], false);
        if (IndexSearch(block, i, keys[i].data(), VDF_SEARCH_EQUAL) != 0) return VDF_DUPLICATE;
    }
    // The record's first page is written whole by the chain; a kill before that leaves it marked
    // used, named by nothing.
    const DWORD address = AllocatePages(block, 1, false);
    WriteChain(block, address, record, length, true);
    for (DWORD i = 0; i < count; ++i)
        if (IndexInsert(block, i, keys[i].data(), address) != 0)
            Damage(block, VDF_FATAL_LINK, "index %u: a key that a search did not find is there", i);
    ++block->header.at(VDF_H_RECORD_COUNT);
    FinishChange(block);
    hold.Release();
    block->writtenRecord = address;
    block->writtenKeys = std::move(keys);
    return VDF_OK;
}

// An update whose keys stay as they were rewrites the record's chain only, which a kill leaves
// either old or new. When keys change, the new keys are entered, the chain rewritten and the old
// keys removed.
int VdfEngineCore::Update(VdfFileBlock* block, const BYTE* record, DWORD length) {
    if (block->readOnly) return VDF_INVALID; // a file opened for reading only is not written
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) return VDF_LOCKED;
    ReadHeader(block);
    if (block->currentRecord == 0) return VDF_NOT_FOUND;
    if (!CurrentRecordStands(block)) {
        block->currentRecord = 0;
        return VDF_NOT_FOUND;
    }
    const DWORD address = block->currentRecord;
    if (RecordLockStep(block, address) != VDF_OK) return VDF_LOCKED;
    std::vector<BYTE> stored;
    ReadStoredRecord(block, address, &stored);

    const VdfHeader& h = block->header;
    const DWORD count = h.indexCount();
    std::vector<std::vector<BYTE>> oldKeys(count), newKeys(count);
    std::vector<bool> differs(count);
    for (DWORD i = 0; i < count; ++i) {
        BuildKey(block, stored.data(), DWORD(stored.size()), i, &oldKeys[i], false);
        BuildKey(block, record, length, i, &newKeys[i], false);
        differs[i] = vdf_compare_keys(oldKeys[i].data(), newKeys[i].data(), h.desc(i, VDF_D_KEY_LENGTH),
                                      h.typed()) != 0;
        if (differs[i] && IndexSearch(block, i, newKeys[i].data(), VDF_SEARCH_EQUAL) != 0)
            return VDF_DUPLICATE;
    }
    for (DWORD i = 0; i < count; ++i)
        if (differs[i] && IndexInsert(block, i, newKeys[i].data(), address) != 0)
            Damage(block, VDF_FATAL_LINK, "index %u: a key that a search did not find is there", i);
    WriteChain(block, address, record, length);
    for (DWORD i = 0; i < count; ++i)
        if (differs[i]) RemoveRecordKey(block, i, oldKeys[i].data(), address);
    if (block->currentKeyRecord == address && block->currentKeyIndex < count) {
        const DWORD K = h.desc(block->currentKeyIndex, VDF_D_KEY_LENGTH);
        block->currentKey.assign(newKeys[block->currentKeyIndex].begin(),
                                 newKeys[block->currentKeyIndex].begin() + K);
    }
    FinishChange(block);
    hold.Release();
    block->writtenRecord = address;
    block->writtenKeys = std::move(newKeys);
    return VDF_OK;
}

// A delete removes the record's index entries first, then frees its pages, after the header.
int VdfEngineCore::Delete(VdfFileBlock* block, DWORD keyNumber, const BYTE* key) {
    if (block->readOnly) return VDF_INVALID; // a file opened for reading only is not written
    if (keyNumber >= block->header.indexCount()) return VDF_INVALID;
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) return VDF_LOCKED;
    ReadHeader(block);
    const DWORD address = IndexSearch(block, keyNumber, key, VDF_SEARCH_EQUAL);
    if (address == 0) return VDF_NOT_FOUND;
    if (RecordLockStep(block, address) != VDF_OK) return VDF_LOCKED;
    std::vector<BYTE> stored;
    ReadStoredRecord(block, address, &stored);
    std::vector<BYTE> k;
    for (DWORD i = 0; i < block->header.indexCount(); ++i) {
        BuildKey(block, stored.data(), DWORD(stored.size()), i, &k, false);
        RemoveRecordKey(block, i, k.data(), address);
    }
    FreeChain(block, address);
    --block->header.at(VDF_H_RECORD_COUNT);
    // A record that is gone is no longer current.
    if (block->currentRecord == address) block->currentRecord = 0;
    if (block->currentKeyRecord == address) block->currentKeyRecord = 0;
    if (block->writtenRecord == address) block->writtenRecord = 0;
    FinishChange(block);
    return VDF_OK;
}

// Removes a record's key from an index. A key that is missing is damage (fatal 17), unless the
// index holds no entry of the record at all: then an insert or delete that a kill cut short left
// the record out of this index, and there is nothing to remove.
void VdfEngineCore::RemoveRecordKey(VdfFileBlock* block, DWORD index, const BYTE* key, DWORD address) {
    if (IndexDelete(block, index, key) == 0) return;
    if (IndexHolds(block, index, address)) Fail(block, VDF_FATAL_KEY_MISSING);
}

int VdfEngineCore::FindAddress(VdfFileBlock* block, DWORD keyNumber, const BYTE* key, DWORD* address) {
    if (keyNumber >= block->header.indexCount()) return VDF_INVALID;
    VdfHeaderHold hold(this, block);
    if (hold.Take() != VDF_OK) return VDF_LOCKED;
    ReadHeader(block);
    *address = IndexSearch(block, keyNumber, key, VDF_SEARCH_EQUAL);
    hold.Release();
    return *address ? VDF_OK : VDF_NOT_FOUND;
}
