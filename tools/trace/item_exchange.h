// The exchange: every use of one word in compiled verbs and file noun lists replaced by another, inside
// one item's definition or over a range of names.
#pragma once

#include <string>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "tools/trace/traced_word.h"

struct FileHandle;

// Whether `next` may stand where `old` stands: keyword statements among themselves, built-ins, verbs and
// forms with the same argument kinds, nouns with standard nouns, files, constants.
bool WordsExchangeable(FileHandle* vocab, const TracedWord& old, const TracedWord& next);

// Replaces the uses of `old` by `next` in a verb or event verb: constants of the same type and value,
// or operands of the old kind and key (keyword statements by kind alone, taking the new word's standard
// number). The number of replacements.
DWORD ReplaceReferences(VocabItem* item, const TracedWord& old, const TracedWord& next);

class CItemExchange {
public:
    CItemExchange(FileHandle* vocab, const TracedWord& old, const TracedWord& next);

    // Exchanges in the verbs, files and forms (with their event verbs) whose names lie from `from` to
    // `to` (OEM; an empty `to` runs to the end). Each changed item is rewritten and listed as its text, a
    // tab and the number of replacements.
    void Exchange(const std::string& from, const std::string& to);

    std::vector<std::string> m_lines;

private:
    DWORD ExchangeInFile(VocabItem* item) const;
    void ExchangeInForm(DWORD address);
    void ExchangeVerb(DWORD address, const std::string& text);

    FileHandle* vocab_;
    const TracedWord& old_;
    const TracedWord& next_;
};
