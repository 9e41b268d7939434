// Scans: one get after another along an index, served in bounded runs under one hold of the
// header lock, so that a long scan costs one lock of unit 0 and one question over the record-lock
// area per run instead of per record, and a station that wants the header waits at most a run.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "core/records/vdf_engine_internal.h"

namespace {

// Whether a run that began at `start` has used up its time.
bool run_over(std::chrono::steady_clock::time_point start) {
    return std::chrono::steady_clock::now() - start >= std::chrono::microseconds(VDF_RUN_MICROSECONDS);
}

} // namespace

int VdfEngineCore::Scan(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, std::vector<BYTE>* key,
                        BYTE* data, DWORD* length, std::vector<BYTE>* foundKey, const VdfScanVisitor& visit,
                        BYTE networkLocking) {
    networkLocking_ = block->readOnly ? 0 : networkLocking;
    if (keyNumber >= block->header.indexCount()) return VDF_INVALID;
    const DWORD K = block->header.desc(keyNumber, VDF_D_KEY_LENGTH);
    if (key->size() < K) key->resize(K, 0);
    const DWORD capacity = *length;
    DWORD op = first;
    // One get, by itself or inside a run; on 0 the found key is the next search key.
    auto get = [&] {
        *length = capacity;
        const int status = Get(block, op, keyNumber, key->data(), data, length, foundKey);
        if (status == VDF_OK) {
            key->assign(foundKey->begin(), foundKey->begin() + K);
            op = then;
        }
        return status;
    };
    block->runReads.backwards = then == VDF_OP_GET_LESS || then == VDF_OP_GET_LESS_OR_EQUAL;
    for (;;) {
        VdfHeaderHold hold(this, block);
        if (hold.Take() != VDF_OK) return VDF_LOCKED;
        block->scanHolding = true;
        block->scanHeaderRead = false;
        block->scanLeafPage = 0;
        block->runReads.Forget();
        const auto start = std::chrono::steady_clock::now();
        int status = VDF_OK;
        bool goOn = true;
        for (DWORD steps = 1;; ++steps) {
            block->runReads.getsLeft = VDF_RUN_STEPS - steps + 1;
            status = get();
            if (status != VDF_OK) break;
            goOn = visit(data, *length, *foundKey);
            if (!goOn || steps >= VDF_RUN_STEPS || (steps % VDF_RUN_CLOCK_STEPS == 0 && run_over(start)))
                break;
        }
        block->scanHolding = false;
        block->runReads.Forget();
        hold.Release();
        if (status == kWaitOutsideRun) {
            // The record another station holds is got by itself: waited for, or reported.
            status = get();
            if (status == VDF_OK) goOn = visit(data, *length, *foundKey);
        }
        if (status != VDF_OK || !goOn) return status;
        // A station that waits for the header gets its turn before the next run.
        std::this_thread::yield();
    }
}
