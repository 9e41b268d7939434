// Operand resolution and the item caches of verbs, nouns and forms.
#include <cstring>

#include "core/base/memory.h"
#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "core/values/standard_cells.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/noun_record.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/interp/interp_internal.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

// The kind is the low five bits of the record's first little-endian word, so a first word of 0x125
// gives 0x05. A record shorter than four bytes gives 0, which is no item's kind, so the loaders
// below turn it away as they do a record of the wrong kind.
DWORD record_kind(const std::vector<BYTE>& record) {
    return record.size() >= 4 ? read_le32(record.data()) & 0x1F : 0;
}

// The log's line when a changed noun's value had nowhere to go.
constexpr long MESSAGE_NOUN_NOT_WRITTEN = 52155;

// A noun's name as the log shows it (OEM).
std::string noun_name(const ItemIdentity& noun) {
    // The length is bounded because a name that fills the whole field has no terminating zero.
    const char* name = reinterpret_cast<const char*>(noun.name);
    return std::string(name, strnlen(name, ITEM_NAME_SIZE));
}

} // namespace

namespace {
// A plain global, so reaching it needs no check. (Not constinit: clang refuses the std::string members
// of the state as a constant initializer with the C++ library this is built against.)
InterpreterState g_state;
} // namespace

InterpreterState& interpreter_state() {
    return g_state;
}

// The counter starts at 1 so that Jump pumps on exactly the interval's count of backward jumps:
// with an interval of 3, two jumps raise it to 3 and the third pumps and sets it back to 1.
CVerbInterpreter::CVerbInterpreter()
    : pumpCounter(1), pumpInterval(DEFAULT_PUMP_INTERVAL), writeNouns(g_app_settings.writeNounsBack ? 1 : 0) {
}

// Neither this nor ResolveOperand checks its input: there must be a current code, and `index` must
// lie within its instructions.
ResolvedOperand CVerbInterpreter::Operand(VocabContext* context, DWORD index) {
    CodeItem* code = interpreter_state().currentCode;
    return (code->instructions[index].kind & INSTRUCTION_RESOLVED)
               ? ResolvedOperand{code->addresses[index], code->targets[index]}
               : ResolveOperand(context, index);
}

// Turns an instruction's operand word into an address and its sort. Kinds that reach the end of
// the function are stored beside the instruction and found by Operand from then on; verbs, forms
// and arguments return early and are looked up each time.
ResolvedOperand CVerbInterpreter::ResolveOperand(VocabContext* context, DWORD index) {
    CodeItem* code = interpreter_state().currentCode;
    // This must be a reference: the resolved bit is set in the code itself, and the default case
    // hands out the address of this operand word, which has to outlive the call.
    VerbInstruction& instruction = code->instructions[index];
    if (instruction.kind & INSTRUCTION_RESOLVED)
        return ResolvedOperand{code->addresses[index], code->targets[index]};

    DWORD operand = instruction.operand;
    ResolvedOperand r{nullptr, TARGET_NONE};
    switch (instruction_kind(instruction)) {
    case KindBuiltin:
    case KindTest:
    case KindTestReturn:
        r = {const_cast<BuiltinHandler*>(LookupBuiltinHandler(operand)), TARGET_HANDLER};
        break;
    case KindStandardNoun:
        r = {LookupStandardNoun(operand), TARGET_CELL};
        break;
    case KindVerb: {
        // Loading comes before the check, because the load notes the identity that reference_holds
        // compares with the one the code was made to.
        CodeItem* callee = GetVerbCode(context, operand);
        if (!reference_holds(code, index, KindVerb, operand, callee != nullptr))
            return {nullptr, TARGET_NONE};
        return {callee, TARGET_CODE};
    }
    case KindNoun:
        r = {GetNoun(context, operand), TARGET_CELL};
        // The check stands before the resolved bit is set, so a noun that took another's place is
        // never stored as this operand's address.
        if (!reference_holds(code, index, KindNoun, operand, r.address != nullptr))
            return {nullptr, TARGET_NONE};
        break;
    case KindFile:
        r = {GetFileNoun(context, operand), TARGET_FILE};
        if (!reference_holds(code, index, KindFile, operand, r.address != nullptr))
            return {nullptr, TARGET_NONE};
        break;
    case KindArgument:
        // Not stored, since the answer belongs to the frame and not to the code: the next call of
        // the same verb brings other slots.
        return GetArgument(operand);
    case KindLiteral:
        r = {GetLiteral(operand), TARGET_CELL};
        break;
    case KindForm: {
        FormDefinition* form = GetForm(context, operand);
        if (!reference_holds(code, index, KindForm, operand, form != nullptr)) return {nullptr, TARGET_NONE};
        return {form, TARGET_FORM};
    }
    case KindElement:
        r = {GetCurrentElement(operand), TARGET_ELEMENT};
        break;
    default:
        // Any other kind hands over its own operand word.
        r = {&instruction.operand, TARGET_WORD};
        break;
    }
    // A failure is not stored either, so the next run of the statement looks again.
    if (!r.address) return {nullptr, TARGET_NONE};
    // The bit vouches for both arrays. Operand reads them on its word alone, and CallBuiltin makes
    // a statement ready only when all its instructions carry it, after which the handler takes its
    // operands straight from `addresses`.
    instruction.kind |= INSTRUCTION_RESOLVED;
    code->addresses[index] = r.address;
    code->targets[index] = r.target;
    return r;
}

ValueCell* CVerbInterpreter::GetLiteral(DWORD index) {
    CodeItem* code = interpreter_state().currentCode;
    return code ? code_item_literal(code, index) : nullptr;
}

// Reads the slots that CallItem filled for the innermost frame. The address is the caller's own,
// so a change to a noun argument reaches the caller; only literals were copied for the callee.
ResolvedOperand CVerbInterpreter::GetArgument(DWORD index) {
    const InterpreterState& s = interpreter_state();
    if (s.frames.empty()) return {nullptr, TARGET_NONE};
    const CallFrame& frame = s.frames.back();
    // An index beyond the arguments the frame received names nothing.
    if (index >= frame.argumentCount) return {nullptr, TARGET_NONE};
    const ArgumentSlot& slot = frame.slots[index];
    return {slot.value, slot.target};
}

// The number is searched for among the form's elements, not used as an index. The result points
// into the form and lasts no longer than it does.
ElementRecord* CVerbInterpreter::GetCurrentElement(DWORD number) {
    FormDefinition* form = interpreter_state().currentForm;
    if (!form) return nullptr;
    // An element number the form does not have names nothing.
    int index = FindElementIndex(form, number);
    return index < 0 ? nullptr : &form->elements[index];
}

// Every kind but a standard noun is tried as a noun; if the key names some other item, LoadNoun
// finds the wrong kind and the result is nullptr.
ValueCell* CVerbInterpreter::ResolveFieldReference(VocabContext* context, DWORD operand, DWORD kind) {
    if (kind == KindStandardNoun) return LookupStandardNoun(operand);
    return GetNoun(context, operand);
}

// pointer_set_insert returns 1 when the key was already there and leaves the entry's position in
// pointerSetIndex. After a failed load the key stays in the set with no code written to it. The
// cache owns the code.
CodeItem* CVerbInterpreter::GetVerbCode(VocabContext* context, DWORD key) {
    SortedPointerSet* cache = &interpreter_state().verbCache;
    if (pointer_set_insert(cache, key) == 1)
        return reinterpret_cast<CodeItem*>(cache->values[values_state().pointerSetIndex]);
    // Kept before loading, because pointerSetIndex is shared by the caches and another insert
    // would overwrite it.
    DWORD entry = values_state().pointerSetIndex;
    CodeItem* code = LoadVerbCode(context, key);
    if (code) cache->values[entry] = reinterpret_cast<uintptr_t>(code);
    return code;
}

CodeItem* CVerbInterpreter::LoadVerbCode(VocabContext* context, DWORD key) {
    std::vector<BYTE> record;
    if (!context || !context->ReadItemRecord(key, &record)) return nullptr;
    // A key that names an item of another kind is not code.
    if (record_kind(record) != KindVerb) return nullptr;
    CodeItem* code = code_item_from_record(record.data(), record.size());
    if (!code) return nullptr;
    // Noted only once the code is built, so a failed load leaves no identity behind.
    note_loaded_item(KindVerb, key, record);
    note_code_references(context, code);
    return code;
}

// All operands that name the same key get the same cell, so a value set by one statement is seen
// by the others. The cell belongs to the cache.
ValueCell* CVerbInterpreter::GetNoun(VocabContext* context, DWORD key) {
    SortedPointerSet* cache = &interpreter_state().nounCache;
    if (pointer_set_insert(cache, key) == 1)
        return reinterpret_cast<ValueCell*>(cache->values[values_state().pointerSetIndex]);
    DWORD entry = values_state().pointerSetIndex;
    ItemIdentity read;
    ValueCell* cell = LoadNoun(context, key, &read);
    if (!cell) return nullptr;
    cache->values[entry] = reinterpret_cast<uintptr_t>(cell);
    note_loaded_item(KindNoun, key, read);
    return cell;
}

// Returns a new cell that the caller owns and does not touch the cache. `read` may be null;
// otherwise it receives the identity from the same record as the value.
ValueCell* CVerbInterpreter::LoadNoun(VocabContext* context, DWORD key, ItemIdentity* read) {
    std::vector<BYTE> record;
    if (!context || !context->ReadItemRecord(key, &record)) return nullptr;
    if (record_kind(record) != KindNoun) return nullptr;
    ValueCell* cell = value_new();
    if (!noun_record_value(record.data(), record.size(), cell)) {
        value_delete(cell);
        return nullptr;
    }
    // A value just read counts as unchanged; with the flag left set, WriteNounBack would rewrite
    // nouns that were merely read.
    cell->flags &= static_cast<BYTE>(~VALUE_FLAG_CHANGED);
    if (read) item_identity_of(record.data(), record.size(), read);
    return cell;
}

// Returns 0 when the value was written or had not changed, and -1 when a changed value could not
// be written. It uses the context of the latest run, so before any run nothing is written.
int CVerbInterpreter::WriteNounBack(DWORD key, ValueCell* cell) {
    VocabContext* context = interpreter_state().runContext;
    if (!context) return -1;
    if (!(cell->flags & VALUE_FLAG_CHANGED)) return 0;
    if (!writeNouns) return -1;

    // Numbers are stored in BCD form.
    if (value_is_number_type(cell->type)) value_number_to_bcd(cell);
    std::vector<BYTE> old;
    // A record shorter than the header counts as unread, as the rebuild below takes the header's
    // bytes from it.
    const bool read = context->ReadItemRecord(key, &old) && old.size() >= ITEM_HEADER_SIZE;
    // The value goes only to the noun it was read from: when another program removed or replaced that noun
    // meanwhile, the record under the key is no longer its, and the log says that the value was not written.
    const ItemIdentity* noun = loaded_item(KindNoun, key);
    ItemIdentity now;
    // With no identity noted for the key there is nothing to compare, and the write goes ahead if
    // the record was read.
    if (noun && (!read || !item_identity_of(old.data(), old.size(), &now) || !same_item(*noun, now, key))) {
        CUtilities().AppendToLog(g_app_settings.logPath, CMessageFile().LoadText(MESSAGE_NOUN_NOT_WRITTEN) +
                                                             noun_name(*noun) + "\r\n");
        return -1;
    }
    if (!read) return -1;
    DWORD length = 0;
    // The first word and the bytes after it come from the record as it stands now; the value comes
    // from the cell.
    BYTE* record = noun_record_build(read_le32(old.data()), old.data() + 4, cell, &length);
    bool written = context->RewriteItemRecord(key, record, length);
    mem_free(record);
    return written ? 0 : -1;
}

// No frame may still be running this code: unlike ClearFormCache, this does not return from the
// frames first.
void CVerbInterpreter::ClearVerbCache() {
    SortedPointerSet* cache = &interpreter_state().verbCache;
    for (DWORD i = 0; i < cache->count; ++i) {
        CodeItem* code = reinterpret_cast<CodeItem*>(cache->values[i]);
        // References are filed under the code's address, which a later allocation may reuse, so
        // they go before the code does.
        forget_references(code);
        code_item_free(code);
    }
    pointer_set_free(cache);
    forget_loaded_items(KindVerb);
}

void CVerbInterpreter::ClearNounCache() {
    SortedPointerSet* cache = &interpreter_state().nounCache;
    for (DWORD i = 0; i < cache->count; ++i) {
        ValueCell* cell = reinterpret_cast<ValueCell*>(cache->values[i]);
        if (!cell) continue;
        // The result is ignored: a value that cannot be written is lost, but the remaining nouns
        // still get their turn.
        WriteNounBack(static_cast<DWORD>(cache->keys[i]), cell);
        value_delete(cell);
    }
    pointer_set_free(cache);
    // This has to follow the loop, because WriteNounBack compares each record with the identity
    // noted here.
    forget_loaded_items(KindNoun);
}

// The cache holds the whole VocabItem, which is what ClearFormCache frees; callers get the form
// inside it and must not free it.
FormDefinition* CVerbInterpreter::GetForm(VocabContext* context, DWORD key) {
    SortedPointerSet* cache = &interpreter_state().formCache;
    if (pointer_set_insert(cache, key) == 1)
        return &reinterpret_cast<VocabItem*>(cache->values[values_state().pointerSetIndex])->form;
    DWORD entry = values_state().pointerSetIndex;
    VocabItem* item = LoadForm(context, key);
    if (!item) return nullptr;
    cache->values[entry] = reinterpret_cast<uintptr_t>(item);
    return &item->form;
}

VocabItem* CVerbInterpreter::LoadForm(VocabContext* context, DWORD key) {
    std::vector<BYTE> record;
    if (!context || !context->ReadItemRecord(key, &record)) return nullptr;
    if (record_kind(record) != KindForm) return nullptr;
    // The vector's memory ends with this function, so the item is unpacked from a block of its
    // own.
    BYTE* block = static_cast<BYTE*>(mem_alloc(record.size()));
    std::memcpy(block, record.data(), record.size());
    // A damaged form record ends the program as the vocab store decides; the block is freed there.
    VocabItem* item = UnpackVocabItem(block, record.size());
    if (!item) return nullptr;
    note_loaded_item(KindForm, key, record);
    note_form_references(context, &item->form);
    return item;
}

void CVerbInterpreter::ClearFormCache() {
    // Frames may point at the forms about to be freed, so all of them, verbs included, are left
    // first.
    ReturnFromAll();
    SortedPointerSet* cache = &interpreter_state().formCache;
    for (DWORD i = 0; i < cache->count; ++i) {
        VocabItem* item = reinterpret_cast<VocabItem*>(cache->values[i]);
        // LoadForm filed the references under the address of the form, not of the item.
        if (item) forget_references(&item->form);
        FreeVocabItem(item);
    }
    pointer_set_free(cache);
    forget_loaded_items(KindForm);
    // GetCurrentElement and CallItem would otherwise read a freed form.
    interpreter_state().currentForm = nullptr;
}

// The reverse of the lookups: finds the key whose item stands at `address`, by a linear search. 0
// means not found, as it does for kinds other than standard nouns, nouns and files.
DWORD CVerbInterpreter::FindItemKey(DWORD kind, const void* address) const {
    if (kind == KindStandardNoun) {
        int slot = standard_noun_slot(static_cast<const ValueCell*>(address));
        if (slot < 0) return 0;
        // Maps the cell's slot back to a standard's number: if entry 12 is a standard noun with
        // index 3, slot 3 gives 12. The first match wins.
        for (DWORD n = 0; n < static_cast<DWORD>(STANDARD_COUNT); ++n)
            if (StandardsTable[n].kind == KindStandardNoun &&
                StandardsTable[n].index == static_cast<DWORD>(slot))
                return n;
        return 0;
    }
    const InterpreterState& s = interpreter_state();
    const SortedPointerSet* cache = kind == KindNoun   ? &s.nounCache
                                    : kind == KindFile ? &s.fileCache
                                                       : nullptr;
    if (!cache) return 0;
    for (DWORD i = 0; i < cache->count; ++i) {
        if (!cache->values[i]) continue;
        const void* item = reinterpret_cast<const void*>(cache->values[i]);
        // A file is known by its handle, not by the cache entry that holds it.
        if (kind == KindFile) item = file_cache_handle(item);
        if (item == address) return static_cast<DWORD>(cache->keys[i]);
    }
    return 0;
}
