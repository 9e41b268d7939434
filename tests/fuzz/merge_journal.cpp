// Merge journals: the plan of a merge read back from beside the vocab. Whatever the file holds, a journal
// that reads has every key at 32 bytes and a stage the merge knows, and writing it again gives the very
// bytes it was read from (its form has one way to write each journal).
#include <cstdint>
#include <string>

#include "core/vocab/merge_journal.h"
#include "platform/base/file_rewrite.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    MergeJournal journal;
    if (!merge_journal_parse(bytes, &journal)) return 0;
    if (journal.stage > 4) fuzz_fail("a journal reads with a stage no merge has");
    for (const auto& key : journal.deletions)
        if (key.size() != 32) fuzz_fail("a deletion key is not 32 bytes");
    for (const auto& item : journal.items)
        if (item.key.size() != 32) fuzz_fail("an item key is not 32 bytes");
    const std::string path = fuzz_path("OLVOCAB.VDF.merge");
    {
        MergeJournalHold hold;
        if (!merge_journal_write(path, journal, &hold)) fuzz_fail("a journal that reads cannot be written");
    }
    std::string written;
    if (read_whole_file(path, &written, size + 1) != 0 || written != bytes)
        fuzz_fail("a journal written again differs from the bytes it was read from");
    return 0;
}
