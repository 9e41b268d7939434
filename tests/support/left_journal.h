// What a writer killed in the middle of an insert leaves beside a record file: its journal, whole, and the
// file as it was before the insert. The next program that opens the file for writing replays the journal.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_journal.h"
#include "platform/base/exit_seam.h"

// Inserts `record` into the record file at `path` and stops the writer after its journal is whole and
// before its first write into the file. True when the journal is left there.
inline bool leave_whole_journal(const std::string& path, const std::vector<BYTE>& record) {
    constexpr int kStopped = 99;
    CVdfEngine engine;
    int status = 0;
    VdfFileBlock* block = engine.Open(path.c_str(), false, &status);
    if (!block) return false;
    int left = 2; // the journal is written before the first call, the file after the second
    vdf_state().beforeUnitWrite = [&] {
        if (--left == 0) exit_unwind(kStopped);
    };
    const int code = run_guarded([&] { return engine.Insert(block, record.data(), DWORD(record.size())); });
    vdf_state().beforeUnitWrite = nullptr;
    engine.CloseBlock(block);
    return code == kStopped && std::filesystem::exists(vdf_journal_path(path));
}
