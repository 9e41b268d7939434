// The engine's face (vdf_engine.h): each entry point of CVdfEngine is carried out by the engine's own
// work (VdfEngineCore, vdf_engine_internal.h) on the face's network-locking switch, which the core
// reads and sets as the call runs; and what the callers read of an open block.
#include "core/records/vdf_engine.h"

#include "core/records/vdf_engine_internal.h"

// Forwards each call to a temporary VdfEngineCore that lives only until the call's return value is
// ready. The core is built on a reference to `networkLocking_`, so a switch set by one call is
// still there for the next; a default-built core would work on its own switch and lose it.
// Whatever else must last between calls lives in the block the caller passes back in. The free
// functions at the end read that block directly and take no lock.
int CVdfEngine::Execute(VdfHandle* handle, ValueCell* keyCell, DWORD op, DWORD keyNumber, void* data,
                        DWORD* length, BYTE networkLocking) {
    return VdfEngineCore(networkLocking_)
        .Execute(handle, keyCell, op, keyNumber, data, length, networkLocking);
}

int CVdfEngine::PageOperation(VdfFileBlock* block, int op, DWORD page, DWORD kind, void* buffer,
                              BYTE** newBuffer, DWORD* value, BYTE networkLocking) {
    return VdfEngineCore(networkLocking_)
        .PageOperation(block, op, page, kind, buffer, newBuffer, value, networkLocking);
}

int CVdfEngine::ReadDescription(const char* path, BYTE* buffer, DWORD bufferSize) {
    return VdfEngineCore(networkLocking_).ReadDescription(path, buffer, bufferSize);
}

// Has no switch parameter, so it runs on what the last call left in `networkLocking_`: after an
// Execute given 1 it runs with 1, on a new engine with 0.
int CVdfEngine::Get(VdfFileBlock* block, DWORD op, DWORD keyNumber, const BYTE* key, BYTE* data,
                    DWORD* length, std::vector<BYTE>* foundKey) {
    return VdfEngineCore(networkLocking_).Get(block, op, keyNumber, key, data, length, foundKey);
}

int CVdfEngine::Scan(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, std::vector<BYTE>* key,
                     BYTE* data, DWORD* length, std::vector<BYTE>* foundKey, const VdfScanVisitor& visit,
                     BYTE networkLocking) {
    return VdfEngineCore(networkLocking_)
        .Scan(block, first, then, keyNumber, key, data, length, foundKey, visit, networkLocking);
}

int CVdfEngine::BeginWriteRun(VdfFileBlock* block, BYTE networkLocking) {
    return VdfEngineCore(networkLocking_).BeginWriteRun(block, networkLocking);
}

void CVdfEngine::EndWriteRun(VdfFileBlock* block) {
    VdfEngineCore(networkLocking_).EndWriteRun(block);
}

int CVdfEngine::Insert(VdfFileBlock* block, const BYTE* record, DWORD length) {
    return VdfEngineCore(networkLocking_).Insert(block, record, length);
}

// The caller owns the block returned and ends it with CloseBlock; destroying the engine object
// closes nothing.
VdfFileBlock* CVdfEngine::Open(const char* path, bool checkType, int* status, bool readOnly) {
    return VdfEngineCore(networkLocking_).Open(path, checkType, status, readOnly);
}

int CVdfEngine::CloseBlock(VdfFileBlock* block) {
    return VdfEngineCore(networkLocking_).CloseBlock(block);
}

int CVdfEngine::Create(const char* path, BYTE* headerBuffer, DWORD op) {
    return VdfEngineCore(networkLocking_).Create(path, headerBuffer, op);
}

DWORD CVdfEngine::ChainLength(VdfFileBlock* block, DWORD first) {
    return VdfEngineCore(networkLocking_).ChainLength(block, first);
}

int vdf_block_fd(const VdfFileBlock* block) {
    return block->fd;
}

// Refers into the block itself, so the values change when the engine reads the header again, and
// the reference dangles once CloseBlock has freed the block. Copy what must outlast either.
const VdfHeader& vdf_block_header(const VdfFileBlock* block) {
    return block->header;
}

DWORD vdf_block_current_record(const VdfFileBlock* block) {
    return block->currentRecord;
}

// `block` is dereferenced unchecked, as in the other readers here, so the nullptr of a failed Open
// must not reach them.
size_t vdf_block_record_locks(const VdfFileBlock* block) {
    return block->heldLocks.size();
}

bool vdf_block_journal_pending(const VdfFileBlock* block) {
    return block->journalPending;
}
