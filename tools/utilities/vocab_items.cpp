/*
 * Reads one vocab record and unpacks it, giving an empty holder when the handle is null or no
 * record is read.
 */
#include "tools/utilities/vocab_items.h"

#include <cstring>

#include "core/vocab/vocab.h"

ScopedVocabItem read_vocab_item(FileHandle* vocab, DWORD address) {
    if (!vocab) return ScopedVocabItem();
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, address, &length);
    if (!record) return ScopedVocabItem();
    // The unpacking frees the record.
    return ScopedVocabItem(UnpackVocabItem(record, length));
}
