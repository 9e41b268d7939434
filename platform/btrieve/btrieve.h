// The keyed-file interface: one entry point, BTRCALL, with the interface's operation numbers, lock biases,
// statuses, file and key specifications. Each file is a SQLite database of its own; record locks are
// byte-range locks on that database file, so they hold between processes.
//
// The position block (128 bytes) belongs to the caller. It carries a checked reference to an open cursor,
// never a pointer: a block that was never opened, was closed, or holds garbage gives status 3.
#pragma once

#include "platform/base/types.h"

constexpr DWORD BTR_POSITION_BLOCK_SIZE = 128;
constexpr DWORD BTR_MAX_KEY_LENGTH = 255;

// Operations.
constexpr WORD BTR_OP_OPEN = 0;
constexpr WORD BTR_OP_CLOSE = 1;
constexpr WORD BTR_OP_INSERT = 2;
constexpr WORD BTR_OP_UPDATE = 3;
constexpr WORD BTR_OP_DELETE = 4;
constexpr WORD BTR_OP_GET_EQUAL = 5;
constexpr WORD BTR_OP_GET_NEXT = 6;
constexpr WORD BTR_OP_GET_PREVIOUS = 7;
constexpr WORD BTR_OP_GET_GREATER = 8;
constexpr WORD BTR_OP_GET_GREATER_OR_EQUAL = 9;
constexpr WORD BTR_OP_GET_LESS = 10;
constexpr WORD BTR_OP_GET_LESS_OR_EQUAL = 11;
constexpr WORD BTR_OP_GET_FIRST = 12;
constexpr WORD BTR_OP_GET_LAST = 13;
constexpr WORD BTR_OP_CREATE = 14;
constexpr WORD BTR_OP_STAT = 15;
constexpr WORD BTR_OP_GET_POSITION = 22;
constexpr WORD BTR_OP_GET_DIRECT = 23;
constexpr WORD BTR_OP_UNLOCK = 27;
constexpr WORD BTR_OP_RESET = 28;

// Lock biases, added to a get operation.
constexpr WORD BTR_SINGLE_WAIT_LOCK = 100;
constexpr WORD BTR_SINGLE_NOWAIT_LOCK = 200;
constexpr WORD BTR_MULTIPLE_WAIT_LOCK = 300;
constexpr WORD BTR_MULTIPLE_NOWAIT_LOCK = 400;

// Open modes (the key number of an open). Any other value opens normally.
constexpr CHAR BTR_MODE_NORMAL = 0;
constexpr CHAR BTR_MODE_ACCELERATED = -1;
constexpr CHAR BTR_MODE_READ_ONLY = -2;
constexpr CHAR BTR_MODE_VERIFY = -3;
constexpr CHAR BTR_MODE_EXCLUSIVE = -4;

// Key numbers of an unlock: 0 and above release the single record lock; these release multiple record locks.
constexpr CHAR BTR_UNLOCK_ONE_MULTIPLE = -1; // the record whose 4-byte position is in the data buffer
constexpr CHAR BTR_UNLOCK_ALL_MULTIPLE = -2;

// Key number of a create that must not replace an existing file.
constexpr CHAR BTR_CREATE_NO_REPLACE = -1;

// Statuses.
constexpr SHORT BTR_OK = 0;
constexpr SHORT BTR_INVALID_OPERATION = 1;
constexpr SHORT BTR_IO_ERROR = 2;
constexpr SHORT BTR_FILE_NOT_OPEN = 3;
constexpr SHORT BTR_KEY_NOT_FOUND = 4;
constexpr SHORT BTR_DUPLICATE_KEY = 5;
constexpr SHORT BTR_INVALID_KEY_NUMBER = 6;
constexpr SHORT BTR_DIFFERENT_KEY_NUMBER = 7;
constexpr SHORT BTR_INVALID_POSITIONING = 8;
constexpr SHORT BTR_END_OF_FILE = 9;
constexpr SHORT BTR_KEY_NOT_MODIFIABLE = 10;
constexpr SHORT BTR_INVALID_FILE_NAME = 11;
constexpr SHORT BTR_FILE_NOT_FOUND = 12;
constexpr SHORT BTR_DISK_FULL = 18;
constexpr SHORT BTR_KEY_BUFFER_TOO_SHORT = 21;
constexpr SHORT BTR_DATA_BUFFER_TOO_SHORT = 22;
constexpr SHORT BTR_PAGE_SIZE_ERROR = 24;
constexpr SHORT BTR_CREATE_IO_ERROR = 25;
constexpr SHORT BTR_NUMBER_OF_KEYS = 26;
constexpr SHORT BTR_INVALID_KEY_POSITION = 27;
constexpr SHORT BTR_INVALID_RECORD_LENGTH = 28;
constexpr SHORT BTR_INVALID_KEY_LENGTH = 29;
constexpr SHORT BTR_NOT_A_BTRIEVE_FILE = 30;
constexpr SHORT BTR_INVALID_RECORD_ADDRESS = 43;
constexpr SHORT BTR_INVALID_KEY_FLAGS = 45;
constexpr SHORT BTR_ACCESS_DENIED = 46;
constexpr SHORT BTR_INVALID_KEY_TYPE = 49;
constexpr SHORT BTR_FILE_EXISTS = 59;
constexpr SHORT BTR_CONFLICT = 80;
constexpr SHORT BTR_RECORD_LOCKED = 84;
constexpr SHORT BTR_FILE_LOCKED = 85;
constexpr SHORT BTR_INCOMPATIBLE_LOCK_TYPE = 93;

// File flags of a file specification.
constexpr WORD BTR_FILE_VARIABLE_LENGTH = 0x0001;

// Key flags of a key segment specification.
constexpr WORD BTR_KEY_DUPLICATES = 0x0001;
constexpr WORD BTR_KEY_MODIFIABLE = 0x0002;
constexpr WORD BTR_KEY_BINARY = 0x0004;
constexpr WORD BTR_KEY_NULL = 0x0008;
constexpr WORD BTR_KEY_SEGMENTED = 0x0010;
constexpr WORD BTR_KEY_ALTERNATE_COLLATION = 0x0020;
constexpr WORD BTR_KEY_DESCENDING = 0x0040;
constexpr WORD BTR_KEY_EXTENDED_TYPE = 0x0100;
constexpr WORD BTR_KEY_CASE_INSENSITIVE = 0x0400;

// Extended key types that files here can use.
constexpr BYTE BTR_TYPE_STRING = 0;
constexpr BYTE BTR_TYPE_INTEGER = 1;
constexpr BYTE BTR_TYPE_ZSTRING = 11;
constexpr BYTE BTR_TYPE_UNSIGNED_BINARY = 14;

// Layout of the file specification that create takes and stat gives back in the data buffer (little-endian):
//   0 record length (16 bits; the fixed part of a variable-length record)
//   2 page size (16 bits)
//   4 number of keys (8 bits)
//   5 not used
//   6 stat: number of records (32 bits); create: not used
//  10 file flags (16 bits)
//  12 not used (4 bytes)
//  16 one 16-byte specification per key segment, the segments of each key in a row:
//      0 position (16 bits, from 1)   2 length (16 bits)   4 key flags (16 bits)
//      6 stat: number of distinct values of the key (32 bits); create: not used
//     10 extended type   11 null value   12 not used (4 bytes)
constexpr DWORD BTR_FILE_SPEC_SIZE = 16;
constexpr DWORD BTR_KEY_SPEC_SIZE = 16;

// One call. `data_length` is the data buffer's size going in and the length of what came back coming out.
// `key_length` is the size of the key buffer: a key that does not fit gives status 21, and a file name is
// read up to its terminating zero within it. A status comes back; 0 is success.
SHORT BTRCALL(WORD operation, LPVOID position_block, LPVOID data_buffer, DWORD* data_length,
              LPVOID key_buffer, BYTE key_length, CHAR key_number);

// How long a wait lock waits for a record that another holder keeps locked before it gives status 84.
constexpr DWORD BTR_LOCK_WAIT_LIMIT_MS = 30000;
// How often a waiting lock tries again.
constexpr DWORD BTR_LOCK_RETRY_MS = 50;
