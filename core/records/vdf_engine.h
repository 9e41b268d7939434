// The record engine of the system's own record files: the operations on records by key (get in
// seven comparison modes, insert, update, delete), open, create and close, record and header
// locks between stations, the B+ tree indexes, and the unit-level page storage below them.
//
// This header is the engine's face: what its callers use, and the lock protocol they may count on.
// The block of an open file, the units, pages, indexes and journal beneath the face are the engine's
// own (vdf_engine_internal.h, which only the files of this folder include).
//
// What it owns: the engine object keeps one thing, the network-locking switch that the call
// running on it was given (every entry point that takes one sets it first: Execute, Scan,
// PageOperation, BeginWriteRun); nothing else outlives a call. Everything lives in the file and in
// one `VdfFileBlock` per open file, which the handle's `engineBlock` owns from open to close: the
// descriptor, the file view, the header image as read last, the record locks held, the current
// record, the cursor of the last get and the journal's descriptor. Process-wide state (open-file
// list, I/O counters) sits in `VdfEngineState`; the station number and the network-locking switch
// are settings of the application, read from their one home (core/config/app_settings.h).
//
// The lock protocol. Stations are descriptors: every lock is a byte-range lock of the descriptor
// of one open file, so two processes, or two opens in one process, exclude each other.
//
// What guards what:
// - The header lock (the lock of unit 0) guards the structure: the header, the bitmaps, every
//   index page and the links and bytes of every chain. Every operation that reads or changes any
//   of them takes it first and reads the header again under it; the header image of a block is
//   trusted only while the lock is held. Without network locking it nests within one block.
// - Under network locking the owner byte (byte 7 of the header, the top byte of the flags) names
//   the station that holds the header lock, for stations whose byte-range locks do not reach each
//   other. It is written after the lock of unit 0 is had and cleared before that lock is let go;
//   the header lock does not nest then. While its number stands there, the station also holds the
//   lock of a byte of its own (vdf_station_lock.h): a byte whose station holds no such lock any
//   more names a station that ended while it held the file, and the next station takes it back.
// - A record lock (the lock of the unit of the record's first page) guards one record against
//   being read, changed or deleted by another station: a get waits for it or reports it (3),
//   update and delete refuse it (3). Locks held are listed in `heldLocks` (ascending) and end with
//   update, delete, unlock, close or a fatal error.
// - Create locks the whole file while it writes the first header.
// - The journal beside the file (vdf_journal.cpp) belongs to the header lock: whoever takes the
//   lock of unit 0 first replays a whole journal that a killed writer left, and every change made
//   under the header lock reaches the file through the journal when the operation ends, before
//   the lock is let go. A journal names the file it was written for (its inode and birth time) and
//   is replayed only into that file, never into one that has replaced it. Something that is no
//   journal in its place (a FIFO, a folder, a link) is never touched: the open is refused and says so.
// - The open-file lock (platform/base/file_replace.h): every open, from the first step of Open to
//   the close, holds byte 0x80000000 shared. So the journal is removed only when nobody else has
//   the file open, and a replacement of the file (a restore, a create over it, any write beside and
//   rename) takes that byte exclusively without waiting and is refused while another program has
//   the file open: no program ever goes on writing into a file that was replaced under it. An
//   open that finds the byte held exclusively tries again for a few seconds, and opens the path
//   again when it has come to name a new file. Bytes 0x80000001 to 0x80000100 are the stations'
//   (vdf_station_lock.h); nobody waits for any of these bytes while holding another lock.
// - A file opened for reading only (VDF_READ_ONLY: the program's own message and standards files,
//   which may lie in a folder the user cannot write) holds every lock shared, the only kind a
//   descriptor that cannot write may take (platform/base/lowfile.h): its header lock shuts out
//   every writer's and no other reader's, and it marks no owner byte (such an open goes as
//   without network locking). It writes nothing and makes, replays and removes nothing beside the
//   file (no journal, no scratch file); its writes are refused (16). A journal that a killed writer
//   left whole beside it stays as it is, for the next writer to replay; the open says so
//   (`journalPending`) and the file is read as it stands.
//
// Who may hold what while holding what:
// - A record lock is taken (kept by a get with a lock bit) only while the header lock is held.
//   Letting one go (unlock, update, delete, close, the end of a process) needs no header lock.
// - Nobody waits for a record lock while holding the header lock: a get that finds the record
//   held lets go of the header, waits until it could take the record, gives it back at once and
//   searches again. That brief take outside the header lock guards nothing and reads nothing.
// - A station may hold record locks while it waits for the header lock; since nobody waits for a
//   record while holding the header lock, no two stations wait for each other.
//
// How long anyone waits:
// - Every wait is bounded: for a lock another holds, VDF_LOCK_WAIT_LIMIT_MS; for a foreign owner
//   byte, VDF_OWNER_WAIT_LIMIT_MS (after which fatal 24). Limits are counted on the replaceable
//   clock (platform/base/clock.h) and a wait lasts at least a quarter second of real time however
//   fast that clock runs (vdf_lock_wait.h). A station waiting for a lock sleeps in the system and
//   has it as soon as the holder lets go; under a clock put in by a test it tries again after
//   pauses that grow from 1 to 16 ms until that clock's limit has run out. A foreign owner byte is
//   looked at again after such pauses.
// - A holder keeps the header lock for one operation, or for one run of a scan: at most
//   VDF_RUN_STEPS gets and no longer than VDF_RUN_MICROSECONDS past its start (looked at after
//   every VDF_RUN_CLOCK_STEPS gets, so plus at most that many gets), then lets go and yields the processor
//   before the next run. A station asleep for the header lock during a long scan is woken when a run lets go
//   and contends for the lock with the scan's next run; the system grants it in no promised order.
//
// What a run may assume:
// - While a station holds the header lock, no other station takes a record lock, so the set of
//   record locks held by others can only shrink. One question over the whole record-lock area
//   (everything after unit 0) that finds no lock of another answers every record asked for until
//   the header lock is let go; only when it finds one is each record asked for by itself. The
//   answer is forgotten whenever the lock of unit 0 is let go.
// - Nothing of the structure changes between two gets of one run: the header read by its first
//   get holds for the run, and a get-next goes on from the leaf and slot the last get stood on, as
//   the run read that leaf. Across runs and single gets it does so only while every
//   header read since was word for word the one that get read and the leaf still holds the same
//   entry in that slot; any write of the block to a page forgets the cursor.
// - A run never waits: at a record another holds it ends, and that get is made by itself, which
//   waits or reports exactly as a single get does.
//
// The writes of one locked operation are gathered and reach the file together through the journal,
// so that a process killed at any instant leaves the file as it was before the operation or as it
// is after it (vdf_journal.cpp). Within the operation they are still ordered so that, where no
// journal can be kept, a kill between any two leaves at worst pages marked used that nothing names
// or a record that some indexes hold and others not (vdf_pages.cpp, vdf_index.cpp).
// Faults that mean a damaged file or a failing disk end the program through the exit helper with
// codes 13 to 18 and 24, after this station's locks are released.
//
// Record addresses held across operations. A record's address is its key for as long as it lives, but
// a freed record's pages go to the next insert, and the engine keeps no note of who still holds an
// address. A program that keeps addresses read from a shared file (the interpreter's loaded verbs name
// vocab items by record address) checks, when it first uses one, that the record still holds what the
// address was taken for: the vocab's runs compare the kind and name the record held when the referring
// verb was read (runtime/interp/item_identity.h) and stop with an error that names the item otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/records/vdf_format.h"
#include "core/records/vdf_run_reads.h"
#include "platform/base/types.h"

struct VdfHandle;
struct ValueCell;

// Operation codes (low byte of the operation word).
enum FileOp : DWORD {
    VDF_OP_CLOSE = 0,
    VDF_OP_CREATE = 1,
    VDF_OP_DELETE = 2,
    VDF_OP_GET_EQUAL = 3,
    VDF_OP_GET_GREATER = 4,
    VDF_OP_GET_GREATER_OR_EQUAL = 5,
    VDF_OP_GET_LAST = 6,
    VDF_OP_GET_LESS = 7,
    VDF_OP_GET_LESS_OR_EQUAL = 8,
    VDF_OP_GET_FIRST = 9,
    VDF_OP_INSERT = 10,
    VDF_OP_OPEN = 11,
    VDF_OP_RESET = 12,
    VDF_OP_STAT = 13,
    VDF_OP_UNLOCK = 14,
    VDF_OP_UPDATE = 15,
    VDF_OP_DESCRIPTION = 20,
    VDF_OP_FIND_ADDRESS = 21,
    VDF_OP_POSITION = 25,
    VDF_OP_OPEN_UNCHECKED = 26,
    VDF_OP_LOCK_HEADER = 27,
    VDF_OP_UNLOCK_HEADER = 28,
    VDF_OP_RECORD_COUNT = 29,
};

// Bits above the operation code.
constexpr DWORD VDF_OP_CODE_MASK = 0xFF;
constexpr DWORD VDF_READ_KEY_SPAN = 0x100;  // get: read only the key span of the record
constexpr DWORD VDF_LOCK_WAIT_KEEP = 0x200; // get: keep the record lock, wait for it
constexpr DWORD VDF_LOCK_KEEP = 0x400;      // get: keep the record lock, do not wait
constexpr DWORD VDF_WAIT = 0x800;           // get: wait while another holds the record
constexpr DWORD VDF_NO_WAIT = 0x1000;       // get: do not wait, keep no lock
constexpr DWORD VDF_LOCK_BITS = 0x1E00;
constexpr DWORD VDF_READ_ONLY = 0x2000; // open: read the file only, write nothing (see the lock protocol)

// Statuses.
enum VdfStatus : int {
    VDF_OK = 0,
    VDF_NOT_FOUND = 1,
    VDF_DUPLICATE = 2,
    VDF_LOCKED = 3,
    VDF_CANNOT_OPEN = 8,
    VDF_TOO_LONG = 9,
    VDF_INVALID = 16,
};

// Exit codes of the fatal errors.
enum VdfFatal : int {
    VDF_FATAL_BITMAP = 13,       // a page to free is free, or one to mark is in use
    VDF_FATAL_LINK = 14,         // a broken link in a chain or an index level
    VDF_FATAL_READ = 15,         // seek or read failure, a unit beyond the end of the file
    VDF_FATAL_WRITE = 16,        // seek or write failure while writing
    VDF_FATAL_KEY_MISSING = 17,  // a key that must be in an index is not found
    VDF_FATAL_SHORT_RECORD = 18, // a stored record shorter than the key span
    VDF_FATAL_HEADER_LOCK = 24,  // header-lock violation under network locking
};

// What a fatal error's code means, in words.
const char* vdf_fatal_text(int code);

// Page operations.
enum VdfPageOp : int {
    VDF_PAGE_READ = 0,
    VDF_PAGE_WRITE = 1,
    VDF_PAGE_READ_CHAIN = 2,
    VDF_PAGE_GET_APP_BYTE = 3,
    VDF_PAGE_SET_UPPER_FLAGS = 4,
    VDF_PAGE_GET_LOWER_FLAGS = 5,
    VDF_PAGE_SET_LOWER_FLAGS = 6,
    VDF_PAGE_WRITE_CHAIN = 7,
    VDF_PAGE_DELETE_KEY = 8,
    VDF_PAGE_FREE = 9,
    VDF_PAGE_FREE_CHAIN = 10,
    VDF_PAGE_MARK_USED = 11,
    VDF_PAGE_WRITE_HEADER = 12,
};

// Unit kinds of page operations 0 and 1.
enum VdfUnitKind : DWORD {
    VDF_KIND_HEADER = 0,
    VDF_KIND_BITMAP = 1,
    VDF_KIND_DATA = 2,
    VDF_KIND_INDEX = 3,
};

// How long a station waits for a lock another holds, and for a foreign owner byte to clear,
// before it gives up (milliseconds of the replaceable clock).
constexpr DWORD VDF_LOCK_WAIT_LIMIT_MS = 60000;
constexpr DWORD VDF_OWNER_WAIT_LIMIT_MS = 30000;

// The bounds of one run of a scan: at most this many gets, and no more once this much real time
// has passed since the run took the header lock.
constexpr DWORD VDF_RUN_STEPS = 256;
constexpr DWORD VDF_RUN_MICROSECONDS = 1000;
constexpr DWORD VDF_RUN_CLOCK_STEPS = 8; // a run looks at the clock after every this many gets

// Called by a scan with each record it read whole and the key found with it; false ends the scan.
using VdfScanVisitor =
    std::function<bool(const BYTE* record, DWORD length, const std::vector<BYTE>& foundKey)>;

// The block of one open file (the engine's own: vdf_engine_internal.h). What its callers read of it:
// the file's descriptor, the header as the engine read it last, the current record (the one the last
// get or page operation reached, 0 when none), how many record locks it holds, and whether an open for
// reading only found a journal that a killed writer left beside the file (VDF_READ_ONLY).
struct VdfFileBlock;
int vdf_block_fd(const VdfFileBlock* block);
const VdfHeader& vdf_block_header(const VdfFileBlock* block);
DWORD vdf_block_current_record(const VdfFileBlock* block);
size_t vdf_block_record_locks(const VdfFileBlock* block);
bool vdf_block_journal_pending(const VdfFileBlock* block);

// Units read and written by this process, for measurements.
struct VdfIoCounters {
    uint64_t unitsRead = 0;
    uint64_t unitsWritten = 0;
};

// The open files of this format, in opening order.
struct VdfOpenEntry {
    VdfHandle* handle;
    VdfFileBlock* block;
};
using VdfOpenFileList = std::vector<VdfOpenEntry>;

// The engine's process-wide state, reached through `vdf_state` only.
struct VdfEngineState {
    VdfOpenFileList openFiles;      // every open file of this format, in opening order
    VdfIoCounters io;               // units read and written
    std::string lastDamage;         // what the last fatal error found, for the tools that report it
    bool runReadsOn = true;         // scans read in batches (vdf_run_reads.h); off only for a measurement
    VdfRunReadTrials runReadTrials; // how batches are read on this machine (vdf_run_reads.h)
    // Called before every write of units; tests stop a writer there to see what a kill between
    // two writes leaves.
    std::function<void()> beforeUnitWrite;
};
VdfEngineState& vdf_state();

// The start-up settings the engine works with: this station's number (kept to 0 to 255) and the
// network-locking switch (0 or 1), in their home among the application's settings.
void vdf_set_station(DWORD station);
DWORD vdf_station();
void vdf_set_network_locking(BYTE on);
BYTE vdf_network_locking();
// The engine's face. Each call is carried out by the engine's own work (vdf_engine_internal.h) on this
// object's network-locking switch, which the entry points that take one set first.
class CVdfEngine {
public:
    CVdfEngine() = default;

    // One record operation (see FileOp). Returns a status.
    int Execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data, DWORD* length,
                BYTE networkLocking);
    // Unit-level access for the file tools (see VdfPageOp). Returns 0, or 16 for a refused request
    // (3 when the header lock could not be had).
    int PageOperation(VdfFileBlock* block, int op, DWORD page, DWORD kind, void* buffer, BYTE** newBuffer,
                      DWORD* value, BYTE networkLocking);
    // Builds a header buffer (20-byte prefix and header unit) from a description text; the
    // buffer holds `bufferSize` bytes. 0 or 16.
    int ReadDescription(const char* path, BYTE* buffer, DWORD bufferSize);

    // The operations by key, on an open block (Execute checks the handle and prepares the key).
    // `key` holds the search key of `keyLength` bytes of the index.
    int Get(VdfFileBlock* block, DWORD op, DWORD keyNumber, const BYTE* key, BYTE* data, DWORD* length,
            std::vector<BYTE>* foundKey);
    // A scan: get `first`, then get `then` by the key each get found, as a loop of Get would, in
    // runs of gets under one hold of the header lock (bounded by VDF_RUN_STEPS and
    // VDF_RUN_MICROSECONDS, the lock let go between runs). Every record read whole goes to `visit`,
    // which runs under the header lock and must not use this block. The scan ends with the first
    // get whose status is not 0 (returned, with what that get left in `data`, *length, `key` and
    // `foundKey`, exactly as Get leaves them), or with 0 when `visit` says so. `key` holds the
    // search key of the first get and, after each get that found a record, that record's key;
    // *length is the size of `data`. A record another station holds ends the run before it and is
    // got by itself, waited for or reported as Get does. `networkLocking` is the switch that
    // Execute takes.
    int Scan(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, std::vector<BYTE>* key,
             BYTE* data, DWORD* length, std::vector<BYTE>* foundKey, const VdfScanVisitor& visit,
             BYTE networkLocking);
    // A write run: operations of this station under one hold of the header lock whose changes are
    // gathered and reach the file together, through the journal, when the run ends, instead of at
    // the end of each operation. The operations inside read what the run has written; a kill leaves
    // the file as before the run or as after it; a fatal error inside writes what the operations
    // finished before it (not the one it cut short) and lets go. Without network locking only (the
    // header lock nests there). Begin returns 0, 3 when the header lock could not be had, or 16
    // (network locking, a file opened for reading only, a run already on, a scan's run).
    int BeginWriteRun(VdfFileBlock* block, BYTE networkLocking);
    void EndWriteRun(VdfFileBlock* block);
    int Insert(VdfFileBlock* block, const BYTE* record, DWORD length);
    // Opens a file into a new block (nullptr and a status on failure); with `readOnly` for reading
    // only (VDF_READ_ONLY).
    VdfFileBlock* Open(const char* path, bool checkType, int* status, bool readOnly = false);
    // Closes a block: releases its record locks, frees it, closes the descriptor. 0 or 16.
    int CloseBlock(VdfFileBlock* block);
    int Create(const char* path, BYTE* headerBuffer, DWORD op);
    // The length of the record whose chain begins at page `first`, as its first page says.
    DWORD ChainLength(VdfFileBlock* block, DWORD first);

private:
    // The network-locking switch of the call running on this engine.
    BYTE networkLocking_ = 0;
};

// Compares two keys of `K` bytes in the key order of the file: bytewise for untyped files; for
// typed files number keys (tag 1) first, by value, then the others bytewise after the tag.
int vdf_compare_keys(const BYTE* a, const BYTE* b, DWORD K, bool typed);
// Compares two stored 8-byte decimal numbers by value.
int vdf_compare_bcd(const BYTE* a, const BYTE* b);

// The key of `index` for a record image of `recordLength` bytes in a file of header `h`, as
// CVdfEngine::BuildKey builds it.
void vdf_build_key(const VdfHeader& h, const BYTE* record, DWORD recordLength, DWORD index,
                   std::vector<BYTE>* key, bool noCut);
// A key of `K` bytes turned into bytes (vdf_order_key_length of them) whose plain bytewise order is
// the file's key order: two keys compare equal exactly when these bytes are the same.
DWORD vdf_order_key_length(DWORD K, bool typed);
void vdf_order_key(const BYTE* key, DWORD K, bool typed, BYTE* out);

// The text key, in index `keyNumber`, of the record an open handle stands on, whole: of the record the last
// insert or update wrote when one did after the last get, else of the current record when that get reached it
// through that index. It is the bytes of the index entry after a typed file's tag, up to its last nonzero
// byte, zero bytes inside included. A get gives its key back only up to the first zero byte (`RestoreKey`);
// this is the key to search by to find exactly that record again. False when there is no such key, or it is
// a number.
bool vdf_current_text_key(const VdfHandle* handle, DWORD keyNumber, std::string* key);

// Opens the record file at the program's path `path` with the low-level `flags` (_O_RDONLY or
// _O_RDWR), holding its open-file lock shared as every open of a record file does (the lock
// protocol above): the descriptor, or -1 with errno (EBUSY while a replacement held the lock).
int vdf_open_shared(const char* path, int flags);

// `CVdfEngine::Execute` with the process-wide network-locking switch.
int vdf_execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data, DWORD* length);
