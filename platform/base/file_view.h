// File views: a whole low-level file (lowfile.h) seen in memory, for a reader that looks at many
// small pieces of a shared file between its locks. Copying out of a view costs no call into the
// system and shows at once what any process wrote to the file, by its own view or by a write,
// just as a read would; copying into it is a write that every process sees at once.
//
// Only files on a local file system get a view: on a network file system another station's
// writes may reach this machine's memory late, so `file_view_open` gives none there and the
// caller reads and writes the descriptor as before. A piece of the file that another process cut
// off, or a disk that fails under a view, makes the copy report failure instead of ending the
// program.
//
// A view holds the descriptor's file, not the descriptor: close the view before the descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileView;

// A page of the system's memory (on the machines the program runs on): what a view shows at a time.
constexpr uint32_t kMemoryPage = 4096;

// A view of the open file `fd`, or nullptr when the file gets none (not a regular file on a local
// file system, views switched off, or no address space).
FileView* file_view_open(int fd);
void file_view_close(FileView* view);

// Copies `size` bytes at `offset` out of the file. False when they do not all lie inside the file
// or cannot be read.
bool file_view_read(FileView* view, uint64_t offset, void* out, size_t size);
// Copies `size` bytes into the file at `offset`, growing the file when they reach beyond its end.
// False when they cannot be written.
bool file_view_write(FileView* view, uint64_t offset, const void* in, size_t size);

// True when every page of the system's memory that `size` bytes at `offset` touch has been copied
// out of or into this view before: looking at them again costs no first touch of a page (unless the
// system has taken them back since, which costs only that touch).
bool file_view_shown(const FileView* view, uint64_t offset, size_t size);

// Tells the processor that `size` bytes at `offset` will be copied out soon, so that a reader of many
// pieces scattered over a file has the next ones on the way while it copies this one. Costs no call into
// the system, never fails and marks nothing as shown; bytes beyond the file, or pages the system has not
// yet given the view, are passed over.
void file_view_prefetch(const FileView* view, uint64_t offset, size_t size);

// Views are given by default; tests switch them off to run the readers' other path.
void file_view_set_allowed(bool allowed);
