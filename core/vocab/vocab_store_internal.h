// Engine calls of the vocab store, with network locking off.
#pragma once

#include "core/vocab/vocab.h"

// The process-wide state of the vocab store: the program's vocab handle (the vocab opened at start-up,
// or nullptr) and the vocab-open flag. Other parts reach it through vocab_handle() and vocab_open_flag()
// (vocab.h) and their setters.
struct VocabState {
    FileHandle* handle = nullptr;
    bool open = false;
};
VocabState& vocab_state();

int vocab_execute(FileHandle* handle, ValueCell* key, DWORD op, DWORD index, void* data, DWORD* length);
int vocab_page_op(FileHandle* handle, int op, DWORD page, DWORD kind, void* buffer, BYTE** newBuffer,
                  DWORD* value);
// A write run of the record engine on the vocab's file (CVdfEngine::BeginWriteRun): 0, or the
// status that kept it from beginning.
int vocab_begin_write_run(FileHandle* handle);
void vocab_end_write_run(FileHandle* handle);
// The first 36 bytes of the record that begins at `address` (its kind word and name) and the
// record's length; false when the address is not the first page of a record.
bool vocab_first_page(FileHandle* handle, DWORD address, BYTE header[ITEM_HEADER_SIZE], DWORD* recordLength);
// True when an item record begins at `address`: its name leads to it through index 0.
bool vocab_item_at(FileHandle* handle, DWORD address);
