// Open keyed files of this process, one per file on disk however often it is opened, and their locks.
//
// Locks are open-file-description byte-range locks on the database file itself, far above any byte that
// SQLite locks or writes: one byte says the file is open (shared) or open exclusively, one byte per record
// position says the record is locked. The locks belong to this process's one descriptor of the file, so they
// hold against other processes and fall away when the process ends; between the cursors of this process they
// are counted here. The descriptor is closed only after the file's SQLite connection, so that it never drops
// SQLite's own locks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/btrieve/btr_cursor.h"
#include "platform/btrieve/btr_store.h"

struct BtrSharedFile {
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
    int fd = -1;
    BtrStore store;
    int normal_opens = 0;
    int exclusive_opens = 0;
    // Record locks this process holds, by position: the cursors that hold each (0 stands for a lock taken
    // only for the length of one change).
    std::map<int64_t, std::set<DWORD>> record_holders;
};

// The process-wide state of the keyed-file interface: its open files, and its cursors by number with the
// number the next one gets and the salt its position blocks carry. A cursor's file is one of the open files.
struct BtrieveState {
    std::list<std::unique_ptr<BtrSharedFile>> files;
    std::map<DWORD, BtrCursor> cursors;
    DWORD nextCursor = 1;
    DWORD salt = 0;
};
BtrieveState& btrieve_state();

// Opens `path` for one more cursor, normally or exclusively: 0, or 12, 30, 46, 2 as the store gives them, or
// 85 when the file is open exclusively elsewhere (or, for an exclusive open, open at all).
SHORT btr_file_open(const std::string& path, bool exclusive, BtrSharedFile** out);
// Ends one cursor's use; the last one closes the file.
void btr_file_close(BtrSharedFile* file, bool exclusive);

// True when some cursor of this process has the file at `path` open.
bool btr_file_is_open_here(const std::string& path);

// Takes the exclusive open lock on `fd` for replacing the file: 0, 85 when another process has it open, 2.
SHORT btr_lock_for_create(int fd);

// Tries to lock record `pos` for cursor `cursor`: 1 taken (or already held by this process), 0 held by
// another process, -1 when the lock cannot be asked for.
int btr_record_lock_try(BtrSharedFile* file, int64_t pos, DWORD cursor);
// Gives up `cursor`'s hold on `pos`; the lock goes when no cursor of this process holds it any more.
void btr_record_lock_drop(BtrSharedFile* file, int64_t pos, DWORD cursor);
bool btr_record_lock_held(const BtrSharedFile* file, int64_t pos, DWORD cursor);

// Called in the child after fork: the parent's open files are forgotten here (their descriptors closed
// without touching the locks, which stay the parent's).
void btr_files_forget_after_fork();
