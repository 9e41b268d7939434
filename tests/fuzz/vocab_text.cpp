// The vocab text import: a text of file, verb, form, noun, element and event verb blocks imported into an
// empty vocab, verbs compiled into code. Whatever the text holds, the import ends, the vocab it leaves
// opens and lists every item it holds, and the export of each of its items ends.
#include <cstdint>
#include <string>
#include <vector>

#include "core/values/value_cell.h"
#include "core/vocab/vocab.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_vocab.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

// Walks the vocab by name; each item is listed once, so the walk ends after the records it holds. Each item
// with a plain name is exported.
void list_vocab() {
    FileHandle* vocab = vocab_handle();
    const DWORD records = GetVocabRecordCount(vocab);
    const CellPtr name(value_new());
    DWORD command = VocabListFirstCommand(), address = 0, kind = 0, listed = 0;
    std::vector<std::string> names;
    while (VocabListNext(vocab, name.get(), &command, VOCAB_INDEX_NAME, &address, &kind)) {
        if (++listed > records) fuzz_fail("the vocab lists more items than it holds");
        if (!item_is_event_verb(kind)) names.push_back(CVocab().GetDisplayName(vocab, address));
    }
    for (const std::string& item : names)
        CVocabText().ExportText(item);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_data_files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_open_empty_vocab();
    fuzz_guarded([&] {
        CVocabText importer;
        importer.Import(std::string(reinterpret_cast<const char*>(data), size));
        list_vocab();
    });
    fuzz_close_vocab();
    return 0;
}
