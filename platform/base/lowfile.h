// Low-level files as the C run time offers them: numbered descriptors, 32-bit positions and byte-range locks.
//
// Every call returns -1 and sets errno on failure. Paths are ANSI and go through the path mapping (paths.h).
// Reads and writes use pread/pwrite at a position kept for each descriptor, so a descriptor's position moves
// only through its own calls. Files are always binary: _O_TEXT is accepted and treated as _O_BINARY (no CR/LF
// or Ctrl+Z translation). Descriptors are not inherited by started programs.
//
// Locks are open-file-description locks (F_OFD_SETLK): a lock belongs to the descriptor that took it. Two
// descriptors exclude each other even in one process, and closing a descriptor (or ending the process)
// releases exactly that descriptor's locks. As on the original platform, a descriptor cannot lock a range
// that overlaps one it already holds, and unlocking needs exactly a range it locked before. The locks are
// advisory: reads and writes are not refused inside another descriptor's range. A descriptor opened for
// reading only takes shared locks, since the system gives it no other kind: they shut out the locks of
// descriptors that may write, not those of other readers, and `_locked_elsewhere` asks it the same way.
#pragma once

#include "platform/base/types.h"

// Open flags (documented values).
constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0008;
constexpr int _O_CREAT = 0x0100;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0400;
constexpr int _O_TEXT = 0x4000;
constexpr int _O_BINARY = 0x8000;
constexpr int _O_NOINHERIT = 0x0080;
// Our own: only a regular file is opened; a FIFO, a device or a socket under the name is refused at once
// with EACCES, as a folder always is (regular_file.h). For files that must hold data, such as record
// files; print and sequential files may well be devices.
constexpr int _O_REGULAR_ONLY = 0x10000;

// Permission of a created file: without _S_IWRITE it is created read-only.
constexpr int _S_IREAD = 0x0100;
constexpr int _S_IWRITE = 0x0080;

// Locking modes.
constexpr int _LK_UNLCK = 0;  // unlock a range locked before
constexpr int _LK_LOCK = 1;   // lock; tries 10 times, a second apart, then fails with EDEADLOCK
constexpr int _LK_NBLCK = 2;  // lock; fails at once with EACCES
constexpr int _LK_RLCK = 3;   // as _LK_LOCK
constexpr int _LK_NBRLCK = 4; // as _LK_NBLCK

// Attempts of a waiting lock and the pause between them (through the replaceable clock's Sleep).
constexpr int kLockAttempts = 10;
constexpr DWORD kLockRetryMs = 1000;

// Opens or creates a file. `pmode` is read only with _O_CREAT.
int _open(const char* path, int oflag, int pmode = _S_IREAD | _S_IWRITE);
int _close(int fd);
// Reads up to `count` bytes at the position and moves it on; 0 at the end of the file.
int _read(int fd, void* buffer, unsigned int count);
// Writes `count` bytes at the position (at the end with _O_APPEND) and moves it on. A short write on a full
// disk returns the count written; nothing written gives -1 with ENOSPC.
int _write(int fd, const void* buffer, unsigned int count);
// Moves the position (SEEK_SET, SEEK_CUR, SEEK_END); EINVAL for a bad origin or a result below 0 or above
// 0x7FFFFFFF. Returns the new position.
LONG _lseek(int fd, LONG offset, int origin);
LONG _tell(int fd);
LONG _filelength(int fd);
// Cuts or extends (with zero bytes) the file to `size`; the position stays.
int _chsize(int fd, LONG size);
// Writes the file's data through to the disk.
int _commit(int fd);
// Locks or unlocks `nbytes` bytes from the current position. A length of 0 locks nothing and succeeds.
int _locking(int fd, int mode, LONG nbytes);
// Locks `nbytes` bytes from the current position, waiting up to `ms` milliseconds of real time (not the
// replaceable clock's) for other descriptors to let go of them. The waiter sleeps in the system and wakes
// as soon as the range is free. 0, or -1 with errno: EACCES when the time ran out or the range overlaps
// one this descriptor holds (which is not waited for), EAGAIN when the system could not time the wait.
// One thread at a time waits on a descriptor.
int _locking_within(int fd, LONG nbytes, DWORD ms);
// Whether another descriptor holds a lock on any of `nbytes` bytes from the current position: 1 when
// one does, 0 when none does, -1 on failure. Takes no lock; the answer is what a lock taken and
// given back at once would have told.
int _locked_elsewhere(int fd, LONG nbytes);
