// Piece reads: many small reads of one file handed to the system in one call, through a ring of
// requests the system shares with the process (io_uring), for a reader that needs only the first
// bytes of many units lying apart. A read call copies every byte between the pieces as well; the
// ring copies only the pieces, and costs one call for many of them.
//
// Each thread has its own ring, made at its first piece read and kept until the thread ends. Where
// the system offers no such ring (an old kernel, or one that refuses it), `file_read_pieces` says
// so at once and the caller reads another way.
#pragma once

#include <cstddef>
#include <cstdint>

// One piece of the file: `size` bytes at `offset`, copied to `out`.
struct FilePiece {
    uint64_t offset;
    uint32_t size;
    void* out;
};

// Reads every piece whole into its place. False when a piece could not be read whole (it lies past
// the end of the file, or the read failed) or when the system offers no ring: the places may then
// hold some of the pieces, and the caller reads them the usual way, which reports what went wrong.
bool file_read_pieces(int fd, const FilePiece* pieces, size_t count);

// Piece reads are made where the system offers them; tests switch them off to run the readers'
// other path.
void file_pieces_set_allowed(bool allowed);
