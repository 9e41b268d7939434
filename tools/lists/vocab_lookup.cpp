/*
 * Looks up a vocab item by its ANSI name and hands back its position and kind, from which the
 * whole record can then be read.
 */
#include "tools/lists/vocab_lookup.h"

#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "tools/utilities/vocab_items.h"

FoundItem find_vocab_item(const std::string& ansiName) {
    FoundItem item;
    FileHandle* vocab = vocab_handle();
    CVocab accessor;
    if (ansiName.empty() || !vocab || !accessor.SearchItem(vocab, AnsiText(ansiName))) return item;
    item.found = true;
    // After a successful search, word 1 holds the record position and word 4 the kind word.
    item.position = accessor.m_words[1];
    item.kind = item_kind(accessor.m_words[4]);
    return item;
}

ScopedVocabItem read_found_item(const FoundItem& item) {
    return item.found ? read_vocab_item(vocab_handle(), item.position) : ScopedVocabItem();
}
