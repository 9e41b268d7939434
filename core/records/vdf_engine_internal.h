// The record engine's own insides, beneath its face (vdf_engine.h): the block of an open file, the
// engine's work on it (the operations by key, the index pages, the page storage, the units and the
// journal, the locks), and the hold of the header lock. Only the files of this folder and the
// engine's own tests include it (scripts/check-layers refuses any other include); every other caller
// goes through CVdfEngine and the functions of vdf_engine.h.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_format.h"
#include "core/records/vdf_journal.h"
#include "core/records/vdf_run_reads.h"
#include "platform/base/types.h"

struct FileView;

// Index search modes (the get operation codes).
constexpr int VDF_SEARCH_EQUAL = 3;
constexpr int VDF_SEARCH_GREATER = 4;
constexpr int VDF_SEARCH_GREATER_OR_EQUAL = 5;
constexpr int VDF_SEARCH_LESS = 7;
constexpr int VDF_SEARCH_LESS_OR_EQUAL = 8;

// Where a search stands in the leaves of an index.
struct VdfLeafSpot {
    DWORD page = 0;
    DWORD slot = 0;
};

// Where the last get stood in its index. The next get whose search key is the key found then
// goes on from that leaf and slot instead of searching from the root, as long as every header
// read since was word for word the header that get read (the block's header generation is the
// same) and the leaf still holds that key and record address in that slot; any write of this
// block through a page forgets it.
struct VdfCursor {
    bool valid = false;
    DWORD index = 0;
    DWORD leaf = 0;
    DWORD slot = 0;
    DWORD address = 0;
    std::vector<BYTE> key;         // the entry's key, keyLength bytes
    uint64_t headerGeneration = 0; // the block's header generation when it was set
};

// The block of one open file.
struct VdfFileBlock {
    int fd = -1;
    FileView* view = nullptr; // the file seen in memory, on a local file system (file_view.h)
    uint64_t knownLength = 0; // the file's length as last seen; it only grows
    VdfHeader fresh;          // the header as read last, before it is checked and taken
    // The words of the last header read that passed the checks, and how many times a header read
    // found other words than those: a header read word for word as the last one needs no checks.
    std::vector<DWORD> checkedHeader;
    uint64_t headerGeneration = 0;
    DWORD headerLockCount = 0;
    DWORD currentRecord = 0;
    std::vector<DWORD> heldLocks; // record addresses, ascending
    VdfHeader header;

    // The leaf key by which the current record was last reached, so that an update can make
    // sure the record still stands where it was (another station may have deleted it).
    DWORD currentKeyRecord = 0;
    DWORD currentKeyIndex = 0;
    std::vector<BYTE> currentKey;

    // The index keys (one per index) of the record the last insert or update wrote, and its address; 0 once
    // a get has read a record since, or the record is deleted. An insert leaves the current record as it
    // was; these only let a step through the file layer go on from the record just written.
    DWORD writtenRecord = 0;
    std::vector<std::vector<BYTE>> writtenKeys;

    VdfCursor cursor;

    // Page numbers the running operation has freed, as runs (first page -> count) in page order;
    // their bitmap bits are cleared when it has written everything else.
    std::map<DWORD, DWORD> pendingFrees;

    bool unitZeroLocked = false; // this descriptor holds the byte-range lock of unit 0
    bool stationHeld = false;    // it holds its station's byte (network locking, vdf_station_lock.h)
    // What one question over the whole record-lock area found during this hold of the header
    // lock; forgotten when the lock of unit 0 is let go.
    enum class ForeignLocks { Unknown, None, Some } foreignLocks = ForeignLocks::Unknown;
    bool scanHolding = false;    // a scan holds the header lock over a run of gets (see VdfEngineCore::Scan)
    bool scanHeaderRead = false; // the header was read under the run's hold
    // The leaf the last get of the run stood on, as read in the run (page 0: none).
    DWORD scanLeafPage = 0;
    std::vector<BYTE> scanLeaf;
    // What the run has read ahead of the file (vdf_run_reads.h); forgotten when the run lets go.
    VdfRunReads runReads;
    // Room for one unit that ReadChain reads the pages of a chain into, kept from record to record.
    std::vector<BYTE> chainUnit;
    // Room a get builds its keys in, kept from get to get: the key it searches by, the key of the
    // index entry it found, and the key built from the record read.
    std::vector<BYTE> getSearchKey, getEntryKey, getRecordKey;
    bool failing = false; // a fatal error is being handled
    // Opened for reading only (VDF_READ_ONLY): nothing is written, and a journal a killed writer left
    // beside the file was found whole (or unreadable) and not replayed.
    bool readOnly = false;
    bool journalPending = false;

    // The journal beside the file (vdf_journal.cpp): its path (empty: none is kept), this block's
    // descriptor of it (kept from the end of open on; -1 before, or when it could not be made), and the units
    // the running operation has changed, which reach the file when it ends.
    std::string journalPath;
    VdfFileIdentity identity; // of the record file, written into each journal and checked at each replay
    int journalFd = -1;
    bool journalRefused = false;     // the journal could not be created: the units go to the file at once
    std::string journalNote;         // what a take of the header lock that set a journal aside has to say
    FileView* journalView = nullptr; // the journal seen in memory, for the look at its mark
    VdfChangedUnits changedUnits;
    // A write run (VdfEngineCore::BeginWriteRun): the header-lock count of its hold (0: no run is on),
    // and the units of the operations it has finished, which reach the file together when it ends.
    DWORD writeRunLevel = 0;
    VdfChangedUnits runUnits;
    std::vector<BYTE> journalScratch;                   // the bytes of the last journal written
    std::vector<VdfChangedUnits::node_type> spareUnits; // units of earlier operations, kept for reuse
};

// Makes the record at `address`, reached through index `index` by its index entry `key`, the current record.
void vdf_remember_current(VdfFileBlock* block, DWORD address, DWORD index, const std::vector<BYTE>& key);

class VdfEngineCore {
public:
    // An engine with a switch of its own, or one that works on the switch of the face that runs it.
    VdfEngineCore() : networkLocking_(ownSwitch_) {}
    explicit VdfEngineCore(BYTE& networkLocking) : networkLocking_(networkLocking) {}
    VdfEngineCore(const VdfEngineCore&) = delete;
    VdfEngineCore& operator=(const VdfEngineCore&) = delete;

    // The entry points of the face (CVdfEngine; vdf_engine.h says what each does): Execute,
    // PageOperation, ReadDescription, and below Get, Scan, the write runs, Insert, Open, CloseBlock,
    // Create and ChainLength.
    int Execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data, DWORD* length,
                BYTE networkLocking);
    int PageOperation(VdfFileBlock* block, int op, DWORD page, DWORD kind, void* buffer, BYTE** newBuffer,
                      DWORD* value, BYTE networkLocking);
    DWORD GetOwnerStation(VdfFileBlock* block);
    // Nothing happens in a file opened for reading only.
    void SetOwnerStation(VdfFileBlock* block, DWORD station);
    int ReadDescription(const char* path, BYTE* buffer, DWORD bufferSize);

    // Key cells of the operations by key: made the search key of an index of key length K before
    // the operation, and turned back into a text or number value after it.
    static void PrepareKey(ValueCell* cell, DWORD K, bool typed);
    static void RestoreKey(ValueCell* cell, bool typed);

    // The operations by key, on an open block (Execute checks the handle and prepares the key).
    // `key` holds the search key of `keyLength` bytes of the index.
    int Get(VdfFileBlock* block, DWORD op, DWORD keyNumber, const BYTE* key, BYTE* data, DWORD* length,
            std::vector<BYTE>* foundKey);
    int Scan(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, std::vector<BYTE>* key,
             BYTE* data, DWORD* length, std::vector<BYTE>* foundKey, const VdfScanVisitor& visit,
             BYTE networkLocking);
    int BeginWriteRun(VdfFileBlock* block, BYTE networkLocking);
    void EndWriteRun(VdfFileBlock* block);
    int Insert(VdfFileBlock* block, const BYTE* record, DWORD length);
    int Update(VdfFileBlock* block, const BYTE* record, DWORD length);
    int Delete(VdfFileBlock* block, DWORD keyNumber, const BYTE* key);
    int FindAddress(VdfFileBlock* block, DWORD keyNumber, const BYTE* key, DWORD* address);
    int UnlockRecord(VdfFileBlock* block, DWORD address);
    VdfFileBlock* Open(const char* path, bool checkType, int* status, bool readOnly = false);
    int CloseBlock(VdfFileBlock* block);
    int Create(const char* path, BYTE* headerBuffer, DWORD op);

    // Header lock. 0, or 3 when the lock could not be had within the wait limit.
    int LockHeader(VdfFileBlock* block);
    void UnlockHeader(VdfFileBlock* block);

    // Index.
    // The record address that a search of `index` for `key` in `mode` finds (0 when none), the key
    // of its entry and the leaf spot of it.
    DWORD IndexSearch(VdfFileBlock* block, DWORD index, const BYTE* key, int mode,
                      std::vector<BYTE>* entryKey = nullptr, VdfLeafSpot* spot = nullptr);
    // The same search from where the last get stood, or kCannotContinue when that cannot be used.
    static constexpr DWORD kCannotContinue = 0xFFFFFFFF;
    DWORD ContinueSearch(VdfFileBlock* block, DWORD index, const BYTE* key, int mode, const VdfCursor& cursor,
                         std::vector<BYTE>* entryKey, VdfLeafSpot* spot);
    int IndexInsert(VdfFileBlock* block, DWORD index, const BYTE* key, DWORD address);
    int IndexDelete(VdfFileBlock* block, DWORD index, const BYTE* key);
    // True when some leaf entry of `index` names the record `address` (a walk of every leaf).
    bool IndexHolds(VdfFileBlock* block, DWORD index, DWORD address);
    static int SearchPage(const BYTE* page, const BYTE* key, DWORD E, DWORD K, DWORD count, bool typed,
                          DWORD* position);
    // The key of `index` for a record image of `recordLength` bytes (bytes beyond it count as
    // zero). With `noCut` a field-position key takes the whole field.
    void BuildKey(const VdfFileBlock* block, const BYTE* record, DWORD recordLength, DWORD index,
                  std::vector<BYTE>* key, bool noCut);

    // Page storage. A run of pages taken is written as zeros unless the caller writes every
    // unit of it itself before anything names it (`cleared` false).
    DWORD AllocatePages(VdfFileBlock* block, DWORD n, bool cleared = true);
    void FreePages(VdfFileBlock* block, DWORD page, DWORD n);
    // Clears the bitmap bits of the pages the operation freed.
    void ApplyFrees(VdfFileBlock* block);
    // Ends a change of the file: the header, then the bitmap bits of the freed pages.
    void FinishChange(VdfFileBlock* block);
    void MarkPagesUsed(VdfFileBlock* block, DWORD page, DWORD n);
    DWORD ReadChain(VdfFileBlock* block, DWORD first, BYTE* data, DWORD limit);
    // Writes a record's chain from page `first`; with `fresh` the page was just taken and no chain
    // stands there yet (its bytes are not read).
    void WriteChain(VdfFileBlock* block, DWORD first, const BYTE* data, DWORD length, bool fresh = false);
    void FreeChain(VdfFileBlock* block, DWORD first);
    DWORD ChainLength(VdfFileBlock* block, DWORD first);

    // Units.
    void ReadHeader(VdfFileBlock* block);
    void WriteHeader(VdfFileBlock* block);
    void ReadUnits(VdfFileBlock* block, uint64_t unit, DWORD units, BYTE* buffer);
    // The first `size` bytes of one unit (at least those; `buffer` holds a whole unit), failing
    // as a read of the whole unit would.
    void ReadUnitPrefix(VdfFileBlock* block, uint64_t unit, DWORD size, BYTE* buffer);
    // Under the header lock the units are gathered until the operation ends (CommitChanges), or
    // the write run it belongs to; otherwise, or where no journal can be kept, they are written at once.
    void WriteUnits(VdfFileBlock* block, uint64_t unit, DWORD units, const BYTE* buffer);
    // Writes the units gathered under the header lock (and those of a write run's finished
    // operations) into the file, through the journal when there are more than one.
    void CommitChanges(VdfFileBlock* block);
    // True when `units` units from `unit` can be read: each one is gathered or lies inside the file.
    bool UnitsReadable(VdfFileBlock* block, uint64_t unit, DWORD units);
    // The first `size` bytes of a data page (at least its links; `buffer` holds a whole unit).
    void ReadDataPagePrefix(VdfFileBlock* block, DWORD page, DWORD size, BYTE* buffer);
    void WriteDataPage(VdfFileBlock* block, DWORD page, const BYTE* buffer);
    void ReadBitmap(VdfFileBlock* block, DWORD group, BYTE* buffer);
    void WriteBitmap(VdfFileBlock* block, DWORD group, const BYTE* buffer);
    bool PageInUse(VdfFileBlock* block, DWORD page);

    // Ends the program with a fatal error after releasing this station's locks of the file.
    [[noreturn]] void Fail(VdfFileBlock* block, int code);
    // The same for damage that a walk found, with what it found (printf style) kept in
    // `vdf_state().lastDamage`.
    [[noreturn]] void Damage(VdfFileBlock* block, int code, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

private:
    enum LockMode { LOCK_UNLOCK, LOCK_WAIT, LOCK_TRY };
    int LockRange(VdfFileBlock* block, uint64_t offset, DWORD length, LockMode mode);
    int LockRecord(VdfFileBlock* block, DWORD address, LockMode mode);
    bool HoldsRecord(const VdfFileBlock* block, DWORD address) const;
    bool RecordLockedElsewhere(VdfFileBlock* block, DWORD address);
    bool AnyRecordLockedElsewhere(VdfFileBlock* block);
    void ForgetForeignLocks(VdfFileBlock* block);
    // What Get returns inside a scan's run when it would have to wait for a record another station
    // holds: the run ends, and the get is made again by itself.
    static constexpr int kWaitOutsideRun = -1;
    void AddHeld(VdfFileBlock* block, DWORD address);
    void RemoveHeld(VdfFileBlock* block, DWORD address);
    void ReleaseAllRecordLocks(VdfFileBlock* block);
    void ReleaseEverything(VdfFileBlock* block);
    void WriteUnitsNow(VdfFileBlock* block, uint64_t unit, DWORD units, const BYTE* buffer);
    // Copies gathered units that lie in the `units` units from `unit` over what was read of them.
    void OverlayChangedUnits(VdfFileBlock* block, uint64_t unit, DWORD units, BYTE* buffer);
    // A unit as the running operation or the write run's finished ones left it, or nullptr.
    static const std::vector<BYTE>* GatheredUnit(const VdfFileBlock* block, uint64_t unit);
    static bool AnyGathered(const VdfFileBlock* block, uint64_t unit, DWORD units);
    // The file's length once the gathered units are in it.
    static uint64_t GatheredLength(const VdfFileBlock* block);
    // Keeps the units of an operation that ends inside a write run for the run's end.
    void KeepForRun(VdfFileBlock* block);
    // CommitChanges without the fatal error: false when a write failed.
    bool WriteGathered(VdfFileBlock* block);
    // On each take of the header lock: a whole journal that a killed writer left is replayed.
    void RecoverJournal(VdfFileBlock* block);
    bool OpenJournal(VdfFileBlock* block, bool create);
    void KeepSpare(VdfFileBlock* block, VdfChangedUnits::node_type unit);
    void DropJournal(VdfFileBlock* block);
    BYTE ReadOwnerByte(VdfFileBlock* block);
    void WriteOwnerByte(VdfFileBlock* block, BYTE station);
    // Lets go of this station's byte when the block holds it.
    void ReleaseStation(VdfFileBlock* block);
    int RecordLockStep(VdfFileBlock* block, DWORD address);
    void RemoveRecordKey(VdfFileBlock* block, DWORD index, const BYTE* key, DWORD address);
    void ReadStoredRecord(VdfFileBlock* block, DWORD address, std::vector<BYTE>* record);
    void ReadWholeRecord(VdfFileBlock* block, DWORD first, std::vector<BYTE>* record);
    bool CurrentRecordStands(VdfFileBlock* block);
    void ReadIndexPage(VdfFileBlock* block, DWORD index, DWORD page, BYTE* buffer, int expectedLevel);
    void WriteIndexPage(VdfFileBlock* block, DWORD page, const BYTE* buffer);
    struct Promoted;
    // Moves from `page` (in `buffer`, at `level`) along its level while `key` lies at or beyond
    // the first key of the next page, searching each page; returns the page it stops at, with the
    // search's position and result.
    DWORD MoveRight(VdfFileBlock* block, DWORD index, DWORD page, std::vector<BYTE>* buffer, const BYTE* key,
                    int level, DWORD* pos, int* r);
    int InsertIntoPage(VdfFileBlock* block, DWORD index, DWORD* page, std::vector<BYTE>* buffer,
                       const BYTE* key, DWORD address, Promoted* promoted, int level);
    int SplitInsert(VdfFileBlock* block, DWORD index, DWORD page, std::vector<BYTE>* buffer, DWORD position,
                    DWORD pointer, const BYTE* key, Promoted* promoted);
    void UnlinkIndexPage(VdfFileBlock* block, DWORD index, DWORD page, int level);
    void ReadWholeIndexPage(VdfFileBlock* block, DWORD page, BYTE* buffer);
    DWORD PickEntry(VdfFileBlock* block, DWORD index, const BYTE* key, int mode, std::vector<BYTE>* page,
                    DWORD pageNumber, DWORD pos, int r, std::vector<BYTE>* entryKey, VdfLeafSpot* spot);
    [[noreturn]] void EndWith(VdfFileBlock* block, int code);

    // The network-locking switch of the call running on this engine: its own, or its face's.
    BYTE ownSwitch_ = 0;
    BYTE& networkLocking_;
};

// A hold of a block's header lock for a scope: `Take` takes it (0, or 3 when it could not be had
// within the wait limit), `Release` or the end of the scope lets go of it. A fatal error that
// unwinds through the scope has let go of every lock of the block already, so the hold leaves them
// alone then; a fatal error of letting go itself (a write that fails) goes on to the caller.
class VdfHeaderHold {
public:
    VdfHeaderHold(VdfEngineCore* engine, VdfFileBlock* block)
        : engine_(engine), block_(block), unwinding_(std::uncaught_exceptions()) {}
    ~VdfHeaderHold() noexcept(false) {
        if (held_ && std::uncaught_exceptions() == unwinding_) engine_->UnlockHeader(block_);
    }
    VdfHeaderHold(const VdfHeaderHold&) = delete;
    VdfHeaderHold& operator=(const VdfHeaderHold&) = delete;

    int Take() {
        if (held_) return VDF_OK;
        const int status = engine_->LockHeader(block_);
        held_ = status == VDF_OK;
        return status;
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        engine_->UnlockHeader(block_);
    }

private:
    VdfEngineCore* engine_;
    VdfFileBlock* block_;
    int unwinding_;
    bool held_ = false;
};
