// Exchanging one word for another.
#include "tools/trace/item_exchange.h"

#include <cstring>

#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "runtime/walker/argument_frame.h"
#include "tools/trace/item_trace.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

constexpr DWORD kStandardNounKind = 10;

bool is_keyword_kind(DWORD kind) {
    return kind == 1 || kind == 2 || kind == 3 || kind == 23 || kind == 25;
}
bool is_builtin_kind(DWORD kind) {
    return kind == 7 || kind == 8 || kind == 9;
}
bool is_noun_kind(DWORD kind) {
    return kind == kStandardNounKind || kind == ITEM_USER_NOUN;
}

// Same argument count and the same argument kind at every position.
bool same_arguments(FileHandle* vocab, const TracedWord& a, const TracedWord& b) {
    ArgumentFrame* first = BuildArgumentFrame(vocab, a.key, item_kind(a.kind));
    ArgumentFrame* second = BuildArgumentFrame(vocab, b.key, item_kind(b.kind));
    // The counts must agree before the loop runs, because it indexes both arrays up to the first
    // one's count. Kinds {1, 2} against {1, 3} pass at i = 0 and end with false at i = 1. A frame
    // that could not be built also gives false.
    bool same = first && second && first->count == second->count;
    for (DWORD i = 0; same && i < first->count; ++i)
        same = first->kinds[i] == second->kinds[i];
    FreeStringList(first);
    FreeStringList(second);
    return same;
}

bool operand_matches(const VerbInstruction& in, const TracedWord& old) {
    // Kinds are compared without their flag bits, so an operand matches whatever flags it carries.
    if (item_kind(in.kind) != item_kind(old.kind)) return false;
    // For keyword statements the operand plays no part: each instruction of the old kind matches.
    return is_keyword_kind(item_kind(old.kind)) || in.operand == old.key;
}

void replace_operand(VerbInstruction* in, const TracedWord& next) {
    // Only the kind bits change; the bits outside ITEM_KIND_MASK belong to the place of use and
    // must survive the exchange.
    in->kind = (in->kind & ~ITEM_KIND_MASK) | item_kind(next.kind);
    in->operand = next.key;
}

std::string name_text(const VocabItem* item) {
    return item_ansi_name(item).Bytes();
}

} // namespace

// The old word's group picks the rule, and the first matching test decides. A kind that no test
// covers is refused.
bool WordsExchangeable(FileHandle* vocab, const TracedWord& old, const TracedWord& next) {
    const DWORD from = item_kind(old.kind), to = item_kind(next.kind);
    if (is_keyword_kind(from)) return is_keyword_kind(to);
    if (is_builtin_kind(from)) return is_builtin_kind(to) && same_arguments(vocab, old, next);
    if (is_noun_kind(from)) return is_noun_kind(to);
    // Needs the unmasked kinds, and must precede the next test: an event verb has the kind
    // ITEM_USER_VERB too and would pass there as an ordinary verb.
    if (item_is_event_verb(old.kind) || item_is_event_verb(next.kind)) return false;
    if (from == ITEM_USER_VERB || from == ITEM_USER_FORM)
        return to == from && same_arguments(vocab, old, next);
    if (from == ITEM_USER_FILE || from == WORD_KIND_CONSTANT) return to == from;
    return false;
}

// Changes the item in memory only; the caller has to write it when the number returned is not 0.
DWORD ReplaceReferences(VocabItem* item, const TracedWord& old, const TracedWord& next) {
    if (item_kind(item->kind) != ITEM_USER_VERB) return 0;
    VerbItemPart& verb = item->verb;
    DWORD count = 0;
    // Constants are found by value in the verb's constant table. The instructions are left alone,
    // so one replaced cell serves all instructions that refer to it.
    if (item_kind(old.kind) == WORD_KIND_CONSTANT) {
        for (DWORD i = 0; i < verb.constantCount; ++i)
            if (SameConstant(&verb.constants[i], const_cast<ValueCell*>(old.value.get()))) {
                value_copy(next.value.get(), &verb.constants[i]);
                ++count;
            }
        return count;
    }
    for (DWORD i = 0; i < verb.instructionCount; ++i)
        if (operand_matches(verb.instructions[i], old)) {
            replace_operand(&verb.instructions[i], next);
            ++count;
        }
    return count;
}

CItemExchange::CItemExchange(FileHandle* vocab, const TracedWord& old, const TracedWord& next)
    : vocab_(vocab), old_(old), next_(next) {}

DWORD CItemExchange::ExchangeInFile(VocabItem* item) const {
    // In a file's list only nouns are exchanged; for another kind of word the file is left
    // untouched.
    if (!is_noun_kind(item_kind(old_.kind))) return 0;
    DWORD count = 0;
    for (DWORD i = 0; i < item->file.operandCount; ++i)
        if (operand_matches(item->file.operands[i], old_)) {
            replace_operand(&item->file.operands[i], next_);
            ++count;
        }
    return count;
}

void CItemExchange::ExchangeVerb(DWORD address, const std::string& text) {
    ScopedVocabItem item(ReadVocabItem(vocab_, address));
    if (!item) return;
    const DWORD count = ReplaceReferences(item.get(), old_, next_);
    // A verb without a use is neither rewritten nor listed.
    if (count == 0) return;
    // release() gives up the item here, so `item` must not be used afterwards; the line below
    // needs only the count and the text.
    WriteVocabItem(vocab_, address, item.release());
    m_lines.push_back(text + "\t" + std::to_string(count));
}

// The form record itself is only read. What changes are its event verbs, which are items of their
// own, reached through the addresses the form holds.
void CItemExchange::ExchangeInForm(DWORD address) {
    ScopedVocabItem form(ReadVocabItem(vocab_, address));
    if (!form) return;
    const std::string formText = " (" + name_text(form.get()) + ")";
    CMessageFile messages;
    // Builds the list text from the verb's key, which holds the form address, element index and
    // event number. An event of an element reads "event (element) (form)", one of the form itself
    // "event (form)".
    const auto event_text = [&](DWORD verb) {
        DWORD formAddress = 0, element = 0, event = 0;
        BYTE name[ITEM_NAME_SIZE];
        const std::string key = RecordNameAt(vocab_, verb);
        // The key may be shorter than the name field: a key of 5 bytes fills name[0] to name[4]
        // and the rest stays zero. A longer key is cut at ITEM_NAME_SIZE.
        std::memset(name, 0, sizeof name);
        std::memcpy(name, key.data(), key.size() < sizeof name ? key.size() : sizeof name);
        event_verb_name_parts(name, &formAddress, &element, &event);
        std::string text = messages.EventAnsiName(LONG(event)).Bytes();
        if (element != EVENT_OF_FORM) text += " (" + ElementListName(form.get(), element) + ")";
        return text + formText;
    };
    const FormDefinition& definition = form->form;
    // An address of 0 means that no verb is bound to the event.
    if (definition.initEvent.verb)
        ExchangeVerb(definition.initEvent.verb, event_text(definition.initEvent.verb));
    if (definition.terminationEvent.verb)
        ExchangeVerb(definition.terminationEvent.verb, event_text(definition.terminationEvent.verb));
    for (DWORD e = 0; e < definition.elementCount; ++e)
        for (DWORD v = 0; v < definition.elements[e].eventCount; ++v)
            if (definition.elements[e].events[v].verb)
                ExchangeVerb(definition.elements[e].events[v].verb,
                             event_text(definition.elements[e].events[v].verb));
}

void CItemExchange::Exchange(const std::string& from, const std::string& to) {
    m_lines.clear();
    // One pass over the range for each kind, so the lines come out grouped: verbs, then files,
    // then the event verbs of forms.
    for (DWORD kind : {ITEM_USER_VERB, ITEM_USER_FILE, ITEM_USER_FORM})
        ListVocabRange(vocab_, kind, from, to, [&](const ListedItem& listed) {
            if (kind == ITEM_USER_VERB) {
                ExchangeVerb(listed.address, to_ansi(OemText(listed.name)).Bytes());
            } else if (kind == ITEM_USER_FILE) {
                ScopedVocabItem item(ReadVocabItem(vocab_, listed.address));
                // Leaves only the callback for this item, not the whole exchange.
                if (!item) return;
                const DWORD count = ExchangeInFile(item.get());
                if (count == 0) return;
                WriteVocabItem(vocab_, listed.address, item.release());
                m_lines.push_back(to_ansi(OemText(listed.name)).Bytes() + "\t" + std::to_string(count));
            } else {
                ExchangeInForm(listed.address);
            }
        });
}
