// The binding of the file layer to the keyed-file interface (BTRCALL): which interface operation a
// record operation and its lock bits become, the call itself, and the file status each interface
// status stands for. Also the statistics of a keyed file that the file-attribute built-in reads.
#pragma once

#include <string>

#include "platform/base/types.h"

// Interface operation of each FileOp code; BTRIEVE_NO_OPERATION for codes it does not serve.
constexpr WORD BTRIEVE_NO_OPERATION = 65535;
constexpr DWORD BTRIEVE_OPERATION_MAP_SIZE = 30;
extern const WORD BtrieveOperationMap[BTRIEVE_OPERATION_MAP_SIZE];
WORD btrieve_operation_of(DWORD code);

// The lock bias added to the operation for the lock bits of a FileOp word: 0x200 and 0x800 give
// 300, 0x400 and 0x1000 give 400, none 0.
WORD BtrieveLockBias(DWORD op);

// File status of each interface status below 100; 100 and above are 16.
constexpr int BTRIEVE_STATUS_MAP_SIZE = 100;
extern const BYTE BtrieveStatusMap[BTRIEVE_STATUS_MAP_SIZE];
int btrieve_file_status(int btrieveStatus);

// One interface call. `length` goes in as the data buffer's size and comes back as the length of
// what was returned, cut to 16 bits. `keyLength` is the real size of the key buffer (at most 255).
int btrieve_call(WORD operation, void* positionBlock, void* data, WORD* length, void* key, BYTE keyLength,
                 CHAR keyNumber);

// Statistics of the keyed file `name`: selector 101 record count, 102 number of keys, 103 page
// size, any other 0. A failed open gives its status (20 after message 52111); an empty name shows
// a box and gives 0; a failed statistics call or close gives its status.
long btrieve_file_statistic(const std::string& name, int selector);
