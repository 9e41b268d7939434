// The references of the interpreter's loaded verbs and forms, and what its caches read: the check that a
// run uses, under each record position its loaded code names, the item the code was made to
// (item_identity.h).
#include <string>
#include <utility>

#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

// The kinds of operands that name vocab items by record position.
bool names_an_item(DWORD kind) {
    return kind == KindVerb || kind == KindNoun || kind == KindFile || kind == KindForm;
}

// What the record under `key` holds now, when the vocab can tell.
bool identity_now(VocabContext* context, DWORD key, ItemIdentity* identity) {
    BYTE header[ITEM_HEADER_SIZE];
    return context && context->ReadItemHeader(key, header) &&
           item_identity_of(header, sizeof header, identity);
}

void note_reference(VocabContext* context, ItemReferences* references, DWORD key) {
    if (key == 0 || references->Find(key)) return;
    // A position that held no item when the code was read names none: whatever an insert puts there later is
    // not what the code meant (kind 0 is no item's).
    ItemIdentity identity;
    if (!identity_now(context, key, &identity)) identity = ItemIdentity();
    references->Add(key, identity);
}

void keep_references(const void* referrer, ItemReferences&& references) {
    InterpreterState& s = interpreter_state();
    if (references.Empty())
        s.references.erase(referrer);
    else
        s.references[referrer] = std::move(references);
}

} // namespace

void note_loaded_item(DWORD cacheKind, DWORD key, const std::vector<BYTE>& record) {
    ItemIdentity identity;
    if (item_identity_of(record.data(), record.size(), &identity)) note_loaded_item(cacheKind, key, identity);
}

void note_loaded_item(DWORD cacheKind, DWORD key, const ItemIdentity& identity) {
    interpreter_state().loadedItems[{cacheKind, key}] = identity;
}

const ItemIdentity* loaded_item(DWORD cacheKind, DWORD key) {
    const auto& items = interpreter_state().loadedItems;
    auto at = items.find({cacheKind, key});
    return at == items.end() ? nullptr : &at->second;
}

void note_code_references(VocabContext* context, const CodeItem* code) {
    if (!context || !context->TellsItemHeaders()) return;
    ItemReferences references;
    for (DWORD i = 0; i < code->instructionCount; ++i)
        if (names_an_item(instruction_kind(code->instructions[i])))
            note_reference(context, &references, code->instructions[i].operand);
    keep_references(code, std::move(references));
}

void note_form_references(VocabContext* context, const FormDefinition* form) {
    if (!context || !context->TellsItemHeaders()) return;
    ItemReferences references;
    note_reference(context, &references, form->initEvent.verb);
    note_reference(context, &references, form->terminationEvent.verb);
    for (DWORD e = 0; e < form->elementCount; ++e)
        for (DWORD k = 0; k < form->elements[e].eventCount; ++k)
            note_reference(context, &references, form->elements[e].events[k].verb);
    keep_references(form, std::move(references));
}

bool reference_holds_first_time(CodeItem* code, DWORD index, DWORD cacheKind, DWORD key, bool loaded) {
    InterpreterState& s = interpreter_state();
    auto table = s.references.find(code);
    const ItemIdentity* expected = table == s.references.end() ? nullptr : table->second.Find(key);
    if (expected) {
        const ItemIdentity* found = loaded ? loaded_item(cacheKind, key) : nullptr;
        // A position that held nothing then and holds nothing now is only a word that cannot be found.
        if (!found && expected->kindWord == 0) return false;
        if (!found || !same_item(*expected, *found, key)) {
            // A reference to a position that held nothing names the kind its operand wants.
            ItemIdentity named = *expected;
            if (named.kindWord == 0) named.kindWord = cacheKind;
            s.stopDetail = removed_item_text(named, key);
            return false;
        }
    }
    if (!loaded) return false;
    code->statementFlags[index] |= CODE_REFERENCE_CHECKED;
    return true;
}

bool loaded_item_is_current(VocabContext* context, DWORD cacheKind, DWORD key) {
    const ItemIdentity* found = loaded_item(cacheKind, key);
    ItemIdentity now;
    if (!found || !identity_now(context, key, &now) || same_item(now, *found, key)) return true;
    interpreter_state().stopDetail = removed_item_text(*found, key);
    return false;
}

void forget_references(const void* referrer) {
    interpreter_state().references.erase(referrer);
}

void forget_loaded_items(DWORD cacheKind) {
    auto& items = interpreter_state().loadedItems;
    for (auto at = items.lower_bound({cacheKind, 0}); at != items.end() && at->first.first == cacheKind;)
        at = items.erase(at);
}
