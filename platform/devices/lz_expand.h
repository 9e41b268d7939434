// Expansion of compressed files in the Win32 manner: files packed as SZDD streams (the format of install
// diskettes) are opened with LZOpenFileA, expanded into a target with LZCopy and closed with LZClose. A
// source that is no SZDD stream is copied through unchanged, so a caller can treat packed and plain files
// alike.
//
// An SZDD file is a 14-byte header ("SZDD" 0x88 0xF0 0x27 0x33, the method 'A', the last character of the
// original name, the expanded length as a 32-bit little-endian number) followed by LZSS data: a flag byte
// whose bits, lowest first, say for the next eight items whether each is one literal byte (bit set) or a back
// reference of two bytes (offset low eight bits; offset high four bits and length - 3). References point into
// a ring of 4096 bytes that starts filled with blanks, with writing beginning at 4096 - 16.
//
// The expanded length in the header is the length of the result: expansion stops there, and a stream that
// ends (or runs out of data) before it is damaged and gives LZERROR_READ. Nothing read from the file is
// trusted without a check; a damaged stream never reads or writes out of bounds.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/types.h"

// Results of the expansion functions (all below zero).
constexpr INT LZERROR_BADINHANDLE = -1;
constexpr INT LZERROR_BADOUTHANDLE = -2;
constexpr INT LZERROR_READ = -3;
constexpr INT LZERROR_WRITE = -4;
constexpr INT LZERROR_GLOBALLOC = -5;
constexpr INT LZERROR_GLOBLOCK = -6;
constexpr INT LZERROR_BADVALUE = -7;
constexpr INT LZERROR_UNKNOWNALG = -8;

// Open styles (the documented values). Sharing flags are accepted and have no effect.
constexpr WORD OF_READ = 0x0000;
constexpr WORD OF_WRITE = 0x0001;
constexpr WORD OF_READWRITE = 0x0002;
constexpr WORD OF_SHARE_COMPAT = 0x0000;
constexpr WORD OF_SHARE_EXCLUSIVE = 0x0010;
constexpr WORD OF_SHARE_DENY_WRITE = 0x0020;
constexpr WORD OF_SHARE_DENY_READ = 0x0030;
constexpr WORD OF_SHARE_DENY_NONE = 0x0040;
constexpr WORD OF_CREATE = 0x1000;

constexpr int OFS_MAXPATHNAME = 128;

// Filled in by LZOpenFileA: the path opened (cut to fit) and, on failure, the system error code.
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

// Handles start here; at most this many files are open at once.
constexpr INT LZ_TABLE_BIAS = 400;
constexpr int MAX_LZFILES = 16;

// Opens `name` (an ANSI path) for reading (OF_READ: an SZDD stream is then expanded by LZCopy), for writing
// (OF_WRITE, OF_READWRITE) or creates it, empty (OF_CREATE). Returns a handle, or LZERROR_BADINHANDLE when
// the file cannot be opened (the system error in `of->nErrCode`), LZERROR_UNKNOWNALG for an SZDD stream of
// another method, LZERROR_READ for a header cut short, LZERROR_GLOBALLOC when too many files are open and
// LZERROR_BADVALUE for styles other than those above. `of` may be null.
INT LZOpenFileA(LPCSTR name, LPOFSTRUCT of, WORD style);
#define LZOpenFile LZOpenFileA
// Writes the expanded source (or its bytes, when it is not packed) to `dest`, from where each stands. Returns
// the number of bytes written, or LZERROR_BADINHANDLE / LZERROR_BADOUTHANDLE for handles that are not open
// (for reading, for writing), LZERROR_READ for a damaged stream or a failed read and LZERROR_WRITE for a
// failed write.
LONG LZCopy(INT source, INT dest);
// Closes a handle; an unknown handle is ignored.
void LZClose(INT file);

// The stream itself, for callers that hold the bytes.
constexpr size_t SZDD_HEADER_SIZE = 14;
struct SzddHeader {
    BYTE method;       // 'A'
    CHAR missing_char; // the last character of the original name
    DWORD length;      // expanded length
};
// 1 with `*header` filled in when `data` begins with an SZDD header of method 'A'; 0 when it is no SZDD
// stream; LZERROR_UNKNOWNALG for another method and LZERROR_READ when the header is cut short.
int szdd_read_header(const BYTE* data, size_t size, SzddHeader* header);

// Expands LZSS data (what follows the header) of `length` expanded bytes. `read` fills up to `max` bytes and
// returns how many (0 at the end, below 0 on failure); `write` takes a run of expanded bytes and returns
// false on failure. Returns `length`, or LZERROR_READ / LZERROR_WRITE.
LONG szdd_expand(const std::function<int(BYTE* buffer, int max)>& read,
                 const std::function<bool(const BYTE* bytes, size_t count)>& write, DWORD length);
