// Classifying typed words.
#include "tools/trace/traced_word.h"

#include "core/standards/standard_lookup.h"
#include "core/values/value_cell.h"
#include "core/vocab/vocab.h"

namespace {

// INT, BCD and DOUBLE cells all count as numbers, so SameConstant can match a constant of one type
// with one of another.
bool is_number(const ValueCell* cell) {
    return cell->type == VALUE_INT || cell->type == VALUE_BCD || cell->type == VALUE_DOUBLE;
}

} // namespace

// Tries a literal first, then a vocab item, then a standard word, so an item hides a standard word
// of the same name. On false, kind and key keep their earlier values, but the value cell has been
// overwritten.
bool ClassifyWord(FileHandle* vocab, const std::string& oemText, TracedWord* word) {
    value_set_text(word->value.get(), oemText);
    word->item = false;
    if (value_classify(word->value.get()) != 0) {
        value_parse_literal(word->value.get());
        ValueCell* cell = word->value.get();
        // The whole text after the opening quote is the constant; only a closing quote at its very end,
        // as the listings show texts, is not part of it.
        if (cell->type == VALUE_TEXT && cell->length > 0 && cell->buffer[cell->length - 1] == '"')
            value_drop_last_char(cell);
        word->kind = WORD_KIND_CONSTANT;
        word->key = 0;
        return true;
    }
    CVocab accessor;
    if (!oemText.empty() && accessor.SearchItem(vocab, oemText)) {
        word->kind = accessor.m_words[4];
        word->key = accessor.m_words[1];
        word->item = true;
        return true;
    }
    LONG number = 0, kind = 0;
    if (standard_find_by_name(word->value.get(), &number, &kind)) {
        // The lookup was handed this same cell, so the typed text is set again before the word
        // goes back to the caller.
        value_set_text(word->value.get(), oemText);
        word->kind = DWORD(kind);
        word->key = DWORD(number);
        return true;
    }
    return false;
}

bool SameConstant(ValueCell* a, ValueCell* b) {
    const bool numbers = is_number(a) && is_number(b);
    const bool texts = a->type == VALUE_TEXT && b->type == VALUE_TEXT;
    if (!numbers && !texts) return false;
    ScopedCell equal;
    // The comparison takes its operator as a text cell, here an equals sign padded to two
    // characters.
    value_set_text(equal.get(), "= ");
    return value_compare_op(a, equal.get(), b) != 0;
}
