// Write runs: many operations of one station under one hold of the header lock, whose changes
// reach the file together when the run ends. Each operation still gathers its own units as it goes
// (vdf_units.cpp); when it finishes inside a run they join the run's units instead of being
// written, and the run's end writes them all through one journal and a write call per stretch of
// consecutive units. Reads of the operations inside see the running operation's units first, then
// the run's, then the file. A fatal error throws away the units of the operation it cut short
// only: what the run finished before it is written before the lock is let go (vdf_units.cpp).
#include <algorithm>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/invariant.h"

int VdfEngineCore::BeginWriteRun(VdfFileBlock* block, BYTE networkLocking) {
    networkLocking_ = networkLocking;
    if (networkLocking_ || block->readOnly || block->writeRunLevel != 0 || block->scanHolding)
        return VDF_INVALID;
    if (LockHeader(block) != VDF_OK) return VDF_LOCKED;
    block->writeRunLevel = block->headerLockCount;
    return VDF_OK;
}

void VdfEngineCore::EndWriteRun(VdfFileBlock* block) {
    if (block->writeRunLevel == 0) return;
    networkLocking_ = 0;
    block->writeRunLevel = 0;
    // The run's changes reach the file before anyone else may read it, also when this station
    // keeps the header lock beyond the run.
    if (!block->failing) CommitChanges(block);
    UnlockHeader(block);
}

void VdfEngineCore::KeepForRun(VdfFileBlock* block) {
    OSTREL_ASSERT(block->writeRunLevel != 0 && block->headerLockCount >= block->writeRunLevel,
                  "the operations of a write run run inside the run's hold of the header lock");
    VdfChangedUnits& run = block->runUnits;
    VdfChangedUnits& changed = block->changedUnits;
    while (!changed.empty()) {
        VdfChangedUnits::node_type node = changed.extract(changed.begin());
        auto it = run.lower_bound(node.key());
        if (it != run.end() && it->first == node.key()) {
            it->second.swap(node.mapped());
            KeepSpare(block, std::move(node));
        } else {
            run.insert(it, std::move(node));
        }
    }
}

const std::vector<BYTE>* VdfEngineCore::GatheredUnit(const VdfFileBlock* block, uint64_t unit) {
    for (const VdfChangedUnits* units : {&block->changedUnits, &block->runUnits}) {
        if (units->empty()) continue;
        auto it = units->find(unit);
        if (it != units->end()) return &it->second;
    }
    return nullptr;
}

bool VdfEngineCore::AnyGathered(const VdfFileBlock* block, uint64_t unit, DWORD units) {
    for (const VdfChangedUnits* gathered : {&block->changedUnits, &block->runUnits}) {
        if (gathered->empty()) continue;
        auto it = gathered->lower_bound(unit);
        if (it != gathered->end() && it->first < unit + units) return true;
    }
    return false;
}

uint64_t VdfEngineCore::GatheredLength(const VdfFileBlock* block) {
    uint64_t length = block->knownLength;
    for (const VdfChangedUnits* gathered : {&block->changedUnits, &block->runUnits})
        if (!gathered->empty())
            length = std::max(length, (gathered->rbegin()->first + 1) * block->header.unitSize());
    return length;
}
