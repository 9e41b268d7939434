// Vocab item records: a packed verb, event verb, file, form or noun record unpacked as the vocab store
// reads it, listed by the verb code walker as the item editor shows it, and packed back. A record that
// unpacks must pack to a record that unpacks again and packs to the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "runtime/walker/verb_code_walker.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/fuzz_vocab.h"

namespace {

// Every listing the walker makes of the item. Each call moves on by at least one instruction, so a
// walk that takes more calls than there are instructions does not end.
void list(VocabItem* item) {
    VerbCodeWalker walker;
    FileHandle* vocab = vocab_handle();
    const DWORD kind = item_kind(item->kind);
    if (kind == ITEM_USER_VERB || kind == ITEM_USER_FILE) {
        const DWORD count = kind == ITEM_USER_VERB ? item->verb.instructionCount : item->file.operandCount;
        DWORD index = 0, number = 0, calls = 0;
        while (!walker.VerbListingToText(vocab, item, nullptr, &index, &number).empty())
            if (++calls > count) fuzz_fail("the listing of a verb does not end");
        index = 0, number = 0, calls = 0;
        for (;;) {
            walker.VerbToText(vocab, item, nullptr, &index, &number);
            if (index >= count) break;
            if (++calls > count) fuzz_fail("the export of a verb does not end");
        }
    }
    if (kind == ITEM_USER_VERB)
        for (DWORD n = 0; n <= 2 * item->verb.objectCount && n < 64; ++n)
            walker.FormObjectsToText(vocab, item, n, false);
    if (kind == ITEM_USER_FORM)
        for (DWORD n = 0; n <= 2 * item->form.objectCount && n < 64; ++n)
            walker.FormObjectsToText(vocab, item, n, true);
    if (kind == ITEM_USER_FILE) walker.FileItemToText(item);
}

struct BlockDeleter {
    void operator()(BYTE* block) const { mem_free(block); }
};
using BlockPtr = std::unique_ptr<BYTE, BlockDeleter>;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_open_data_files();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VocabItem* unpacked = nullptr;
    if (vocab_record_unpack(data, size, &unpacked) != VOCAB_RECORD_OK) return 0;
    ScopedVocabItem item(unpacked);

    fuzz_open_empty_vocab();
    fuzz_guarded([&] { list(item.get()); });
    fuzz_close_vocab();

    // A number no record can hold (not finite, or beyond the exponent) ends the program as it packs.
    DWORD length = 0;
    BYTE* raw = nullptr;
    if (fuzz_guarded([&] { raw = PackVocabItem(item.release(), &length); }) != -1) return 0;
    BlockPtr packed(raw);
    if (!packed) return 0;
    VocabItem* again = nullptr;
    if (vocab_record_unpack(packed.get(), length, &again) != VOCAB_RECORD_OK)
        fuzz_fail("a packed item does not unpack");
    DWORD length2 = 0;
    BlockPtr repacked(PackVocabItem(again, &length2));
    if (!repacked || length2 != length || std::memcmp(packed.get(), repacked.get(), length) != 0)
        fuzz_fail("an item packs differently the second time");
    return 0;
}
