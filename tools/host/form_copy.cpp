/*
 * Copies a form in two passes over its event verbs. The form is inserted first, because the copied
 * verbs carry its record position in their keys. The first pass inserts a copy of each bound verb,
 * points the binding at it and notes the old and new positions of script verbs. The second pass
 * uses those pairs to redirect calls inside the copies.
 */
#include "tools/host/form_copy.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"

namespace {

// The instruction that runs the event verb at a record position.
constexpr DWORD RUN_EVENT_VERB_CODE = 395;
// Where a packed verb record keeps its instruction count and its instructions.
constexpr DWORD VERB_INSTRUCTION_COUNT_OFFSET = 36;
constexpr DWORD VERB_INSTRUCTIONS_OFFSET = 76;
constexpr DWORD VERB_INSTRUCTION_SIZE = 8;
// Where an event verb record keeps its key (form, element, event).
constexpr DWORD EVENT_VERB_KEY_OFFSET = 4;
constexpr DWORD EVENT_VERB_KEY_SIZE = 12;

// Rewrites every instruction 395 whose operand is `before` in the verb record at `verb`; the instructions
// read are those inside the record as its count says.
void redirect_calls(FileHandle* vocab, DWORD verb, DWORD before, DWORD after) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, verb, &length);
    if (!record) return;
    bool changed = false;
    // A shorter record has no instructions, and the unsigned subtraction below would wrap round.
    if (length >= VERB_INSTRUCTIONS_OFFSET) {
        const DWORD count = read_le32(record + VERB_INSTRUCTION_COUNT_OFFSET);
        // The whole instructions that fit in the record, which limit the loop when the count says
        // more: a length of 100 gives (100 - 76) / 8 = 3.
        const DWORD room = (length - VERB_INSTRUCTIONS_OFFSET) / VERB_INSTRUCTION_SIZE;
        for (DWORD i = 0; i < count && i < room; ++i) {
            BYTE* at = record + VERB_INSTRUCTIONS_OFFSET + VERB_INSTRUCTION_SIZE * i;
            if (read_le32(at) == RUN_EVENT_VERB_CODE && read_le32(at + 4) == before) {
                write_le32(at + 4, after);
                changed = true;
            }
        }
    }
    // The record is written back only when an operand was replaced.
    if (changed) UpdateItemRecord(vocab, verb, record, length);
    mem_free(record);
}

// Every event verb binding of the form: the form's two entries, then each element's.
std::vector<FormEventEntry*> event_bindings(FormDefinition* form) {
    // The pointers lead into the form itself, so they hold only while its element and event arrays
    // stay in place.
    std::vector<FormEventEntry*> bindings = {&form->initEvent, &form->terminationEvent};
    for (DWORD e = 0; e < form->elementCount; ++e)
        for (DWORD i = 0; i < form->elements[e].eventCount; ++i)
            bindings.push_back(&form->elements[e].events[i]);
    return bindings;
}

} // namespace

DWORD InsertFormCopy(FileHandle* vocab, VocabItem** form, const std::string& oemName) {
    item_set_name((*form)->name, oemName.data(), oemName.size());
    DWORD length = 0;
    BYTE* record = PackVocabItem(*form, &length);
    *form = nullptr;
    if (!record) return 0;
    InsertItemRecord(vocab, record, length);
    *form = UnpackVocabItem(record, length);
    CVocab accessor;
    if (!*form || !accessor.SearchItem(vocab, oemName)) return 0;
    // The insertion's outcome is learned by searching for the new name; the position found becomes
    // the form part of each copied verb's key.
    const DWORD position = accessor.m_words[1];

    std::vector<std::pair<DWORD, DWORD>> scripts;
    FormDefinition& copy = (*form)->form;
    auto copy_verb = [&](FormEventEntry* binding, bool script) {
        if (binding->verb == 0) return;
        DWORD verbLength = 0;
        BYTE* verbRecord = ReadPackedItem(vocab, binding->verb, &verbLength);
        if (!verbRecord) return;
        // The record must hold the whole key, 4 + 12 = 16 bytes, before it is changed and read as
        // one.
        if (verbLength >= EVENT_VERB_KEY_OFFSET + EVENT_VERB_KEY_SIZE) {
            // Only the first of the three key words changes; element and event stay, so the copy
            // answers to the same event of the new form. The change is made in the record in
            // memory, which is then inserted as a new item.
            write_le32(verbRecord + EVENT_VERB_KEY_OFFSET, position);
            InsertItemRecord(vocab, verbRecord, verbLength);
            ValueCell key;
            value_init(&key);
            vocab_name_key(&key, verbRecord + EVENT_VERB_KEY_OFFSET, EVENT_VERB_KEY_SIZE);
            DWORD address = 0, kindWord = 0;
            if (SearchItemUnit(vocab, &key, &address, &kindWord) == 1) {
                // The pair has to be noted before the next line overwrites the old position.
                if (script) scripts.emplace_back(binding->verb, address);
                binding->verb = address;
            }
            value_free_buffer(&key);
        }
        mem_free(verbRecord);
    };
    copy_verb(&copy.initEvent, false);
    copy_verb(&copy.terminationEvent, false);
    for (DWORD e = 0; e < copy.elementCount; ++e)
        for (DWORD i = 0; i < copy.elements[e].eventCount; ++i)
            copy_verb(&copy.elements[e].events[i], is_called_by_name(copy.elements[e]));
    // Runs after all the copying, since a verb may call a script whose copy is made later. The
    // bindings now name the copies, so the calls are changed there.
    for (const auto& [before, after] : scripts)
        for (FormEventEntry* binding : event_bindings(&copy))
            if (binding->verb != 0) redirect_calls(vocab, binding->verb, before, after);
    return position;
}
