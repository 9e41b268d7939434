// Record files: the header as an open reads it, then a bounded walk of every index in both directions,
// reading each record's chain, and the structural check of the whole file. Damage must end in a status,
// a report or the engine's fatal end with its damage code; never in a crash or a walk that goes on for ever.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Records read per index and direction: enough to pass several leaves of the seeds' indexes.
constexpr int kSteps = 200;
constexpr DWORD kIndexes = 8;

// Gets record after record from `first` on with `next`, the found key being the next search key.
void walk(CVdfEngine& engine, VdfFileBlock* block, DWORD index, DWORD first, DWORD next) {
    const DWORD K = vdf_block_header(block).desc(index, VDF_D_KEY_LENGTH);
    std::vector<BYTE> key(K, 0), found, record(4096);
    DWORD op = first;
    for (int step = 0; step < kSteps; ++step) {
        DWORD length = DWORD(record.size());
        const int status = engine.Get(block, op, index, key.data(), record.data(), &length, &found);
        if (status != VDF_OK && status != VDF_TOO_LONG) return;
        if (found.size() < K) fuzz_fail("a get gave a key shorter than the index's keys");
        key.assign(found.begin(), found.begin() + K);
        op = next;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("file.vdf", data, size);

    VdfCheckReport report;
    vdf_check_file(path.c_str(), &report);

    CVdfEngine engine;
    VdfFileBlock* block = nullptr;
    fuzz_guarded([&] {
        int status = 0;
        block = engine.Open(path.c_str(), false, &status);
        if (!block) return;
        const DWORD indexes = std::min(vdf_block_header(block).indexCount(), kIndexes);
        for (DWORD index = 0; index < indexes; ++index) {
            walk(engine, block, index, VDF_OP_GET_FIRST, VDF_OP_GET_GREATER);
            walk(engine, block, index, VDF_OP_GET_LAST, VDF_OP_GET_LESS);
        }
    });
    if (block) engine.CloseBlock(block);
    return 0;
}
