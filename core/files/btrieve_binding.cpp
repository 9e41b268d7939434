/*
 * Translates record operations into BTRCALL calls and the interface's results back into file
 * statuses. A caller looks up the operation in one table, adds the lock bias, makes the call and
 * passes the raw status through the second table. Both tables are constant and the position block
 * comes from the caller, so a keyed file's state is not kept here. The statistics function runs
 * its own open, stat and close on a local block and returns raw statuses without mapping them.
 */
#include "core/files/btrieve_binding.h"

#include <cstring>
#include <vector>

#include "core/base/message_box.h"
#include "core/files/file_layer.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "platform/base/byte_order.h"
#include "platform/btrieve/btrieve.h"

namespace {

constexpr WORD N = BTRIEVE_NO_OPERATION;

// Buffers of the statistics call.
constexpr DWORD kStatDataSize = 1920;
constexpr DWORD kStatKeySize = 64;
// Open mode of the statistics call.
constexpr CHAR kStatOpenMode = 13;

} // namespace

const WORD BtrieveOperationMap[BTRIEVE_OPERATION_MAP_SIZE] = {
    BTR_OP_CLOSE,                // 0 close
    BTR_OP_CREATE,               // 1 create
    BTR_OP_DELETE,               // 2 delete
    BTR_OP_GET_EQUAL,            // 3 get equal
    BTR_OP_GET_GREATER,          // 4 get greater
    BTR_OP_GET_GREATER_OR_EQUAL, // 5 get greater or equal
    BTR_OP_GET_LAST,             // 6 get last
    BTR_OP_GET_LESS,             // 7 get less
    BTR_OP_GET_LESS_OR_EQUAL,    // 8 get less or equal
    BTR_OP_GET_FIRST,            // 9 get first
    BTR_OP_INSERT,               // 10 insert
    BTR_OP_OPEN,                 // 11 open
    BTR_OP_RESET,                // 12 reset
    BTR_OP_STAT,                 // 13 stat
    BTR_OP_UNLOCK,               // 14 unlock
    BTR_OP_UPDATE,               // 15 update
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    N,
    N,                   // 16 to 24
    BTR_OP_GET_POSITION, // 25 position
    N,
    N,
    N,
    N, // 26 to 29
};

// Codes past the table and unused entries inside it both give BTRIEVE_NO_OPERATION, so one test
// covers them. Make it before adding a lock bias: 65535 + 300 cut to a WORD would be 299.
WORD btrieve_operation_of(DWORD code) {
    return code < BTRIEVE_OPERATION_MAP_SIZE ? BtrieveOperationMap[code] : BTRIEVE_NO_OPERATION;
}

// The waiting bits are tested first, so an operation that carries both kinds gets the waiting
// lock.
WORD BtrieveLockBias(DWORD op) {
    if (op & (VDF_LOCK_WAIT_KEEP | VDF_WAIT)) return BTR_MULTIPLE_WAIT_LOCK;
    if (op & (VDF_LOCK_KEEP | VDF_NO_WAIT)) return BTR_MULTIPLE_NOWAIT_LOCK;
    return 0;
}

const BYTE BtrieveStatusMap[BTRIEVE_STATUS_MAP_SIZE] = {
    0,  16, 16, 16, 1,  2,  16, 16, 16, 1,  // 0-9
    16, 8,  8,  8,  16, 16, 16, 16, 14, 16, // 10-19
    13, 9,  9,  16, 16, 16, 16, 16, 16, 9,  // 20-29
    8,  16, 16, 16, 16, 16, 16, 16, 16, 16, // 30-39
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, // 40-49
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, // 50-59
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, // 60-69
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, // 70-79
    16, 16, 16, 16, 3,  3,  16, 16, 16, 16, // 80-89
    16, 16, 16, 16, 16, 16, 16, 16, 16, 14, // 90-99
};

// The range test comes before the lookup because the raw status is the index. Raw 4 and 9 both
// become 1, while -1 or 100 gives FILE_STATUS_INTERNAL_ERROR.
int btrieve_file_status(int btrieveStatus) {
    if (btrieveStatus < 0 || btrieveStatus >= BTRIEVE_STATUS_MAP_SIZE) return FILE_STATUS_INTERNAL_ERROR;
    return BtrieveStatusMap[btrieveStatus];
}

int btrieve_call(WORD operation, void* positionBlock, void* data, WORD* length, void* key, BYTE keyLength,
                 CHAR keyNumber) {
    // BTRCALL takes the address of a DWORD, so a WORD's address cannot be passed on. A null length
    // goes in as 0 and nothing is written back.
    DWORD wide = length ? *length : 0;
    const SHORT status = BTRCALL(operation, positionBlock, data, &wide, key, keyLength, keyNumber);
    if (length) *length = static_cast<WORD>(wide);
    return status;
}

long btrieve_file_statistic(const std::string& name, int selector) {
    if (name.empty()) {
        plain_message_box("Filename is missing. Function aborted.");
        return 0;
    }
    std::vector<BYTE> block(FILE_POSITION_BLOCK_SIZE, 0);
    // The name goes in the key buffer with its terminating zero; the interface reads at most 255 bytes.
    std::vector<BYTE> nameKey(name.begin(), name.end());
    nameKey.push_back(0);
    // Counts the terminating zero: a 10-character name gives 11.
    const BYTE nameSize =
        static_cast<BYTE>(nameKey.size() < FILE_KEY_BUFFER_SIZE ? nameKey.size() : FILE_KEY_BUFFER_SIZE);
    WORD length = 0;
    int status =
        btrieve_call(BTR_OP_OPEN, block.data(), nullptr, &length, nameKey.data(), nameSize, kStatOpenMode);
    if (status != BTR_OK) {
        if (status == 20) CMessageFile().ShowError(52111);
        return status;
    }
    std::vector<BYTE> data(kStatDataSize, 0);
    std::vector<BYTE> key(kStatKeySize, 0);
    length = static_cast<WORD>(kStatDataSize);
    status = btrieve_call(BTR_OP_STAT, block.data(), data.data(), &length, key.data(), kStatKeySize, -1);
    // Starting from the status lets a failed statistics call still reach the close below.
    long result = status;
    if (status == BTR_OK) {
        switch (selector) {
        case 101:
            result = static_cast<long>(read_le32(data.data() + 6));
            break;
        case 102:
            result = data[4];
            break;
        case 103:
            result = read_le16(data.data() + 2);
            break;
        default:
            result = 0;
            break;
        }
    }
    // The close runs whatever the statistics call gave, as the open succeeded; its own failure
    // replaces the result.
    length = 0;
    const int closed =
        btrieve_call(BTR_OP_CLOSE, block.data(), nullptr, &length, key.data(), kStatKeySize, 0);
    return closed != BTR_OK ? closed : result;
}
