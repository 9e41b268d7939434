// New items, freeing items, and the names of items.
#include <cstring>

#include "core/base/memory.h"
#include "core/vocab/item_arrays.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/byte_order.h"

// Creates and frees unpacked items and reads and writes their 32-byte name field. NewVocabItem
// allocates one block and fills the part that belongs to the kind, and FreeVocabItem releases all
// three parts whatever the kind. That works only while the parts a kind does not use stay zeroed,
// since no count is set here. Names are raw OEM bytes without a guaranteed terminator, except that
// event verbs keep three binary words there.
void item_set_name(BYTE* name, const char* text, size_t length) {
    std::memset(name, 0, ITEM_NAME_SIZE);
    // A text of 32 bytes or more leaves no terminating zero, so readers must stop at
    // ITEM_NAME_SIZE themselves.
    std::memcpy(name, text, length < ITEM_NAME_SIZE ? length : ITEM_NAME_SIZE);
}

void event_verb_name(BYTE* name, DWORD formAddress, DWORD elementIndex, DWORD eventNumber) {
    // Clears the 20 bytes behind the three words, so equal numbers give equal name fields byte for
    // byte.
    std::memset(name, 0, ITEM_NAME_SIZE);
    write_le32(name, formAddress);
    write_le32(name + 4, elementIndex);
    write_le32(name + 8, eventNumber);
}

// Does not check the kind: an ordinary name would come back as three meaningless numbers, so the
// caller must know that the item is an event verb.
void event_verb_name_parts(const BYTE* name, DWORD* formAddress, DWORD* elementIndex, DWORD* eventNumber) {
    *formAddress = read_le32(name);
    *elementIndex = read_le32(name + 4);
    *eventNumber = read_le32(name + 8);
}

namespace {

// Label names and targets share labelCount, and object names and prompts share objectCount. The
// counts are not set here and must already be 0.
void new_verb_part(VerbItemPart* verb) {
    verb->instructions = item_array<VerbInstruction>(0);
    verb->constants = cell_array_new(0);
    verb->labelTargets = item_array<DWORD>(0);
    verb->labelNames = cell_array_new(0);
    verb->objectNames = cell_array_new(0);
    verb->objectPrompts = cell_array_new(0);
    verb->comments = cell_array_new(0);
    verb->blockIf = item_array<DWORD>(0);
    verb->blockElse = item_array<DWORD>(0);
    verb->blockEndIf = item_array<DWORD>(0);
    verb->blockInElse = item_array<DWORD>(0);
}

void new_file_part(FileItemPart* file) {
    file->operands = item_array<VerbInstruction>(0);
    file->indexLengths = item_array<DWORD>(0);
    file->literals = cell_array_new(0);
    // Every file item gets both cells, ODBC or not. They are single cells, so they go back through
    // value_delete and not with a cell array.
    file->sqlTableName = value_new();
    file->sqlDsnFileName = value_new();
}

// The properties of a new form, in this order.
constexpr DWORD kNewFormProperties[] = {PROPERTY_X,         PROPERTY_Y,         PROPERTY_WIDTH,
                                        PROPERTY_HEIGHT,    PROPERTY_TEXT,      PROPERTY_HELP_ID,
                                        PROPERTY_STYLE,     PROPERTY_FONT_NAME, PROPERTY_FONT_SIZE,
                                        PROPERTY_FILE_NAME, PROPERTY_WAVE_FILE, PROPERTY_SPLASH_DELAY};

void new_form_part(FormDefinition* form) {
    form->initEvent.event = FORM_EVENT_INITIALIZATION;
    form->initEvent.entries = item_array<VerbInstruction>(0);
    form->terminationEvent.event = FORM_EVENT_TERMINATION;
    form->terminationEvent.entries = item_array<VerbInstruction>(0);
    form->propertyNumbers = item_array<DWORD>(0);
    form->propertyValues = item_array<PropertyValue>(0);
    // The append takes the addresses of both arrays and their shared count, so the arrays must
    // exist and the count must be 0 before the loop.
    for (DWORD number : kNewFormProperties)
        AppendPropertySlot(&form->propertyNumbers, &form->propertyCount, &form->propertyValues, number);
    form->cells = cell_array_new(0);
    form->objectNames = cell_array_new(0);
    form->objectPrompts = cell_array_new(0);
    form->elements = item_array<ElementRecord>(0);
}

// Each cell array is released with its count, so a count must match its array at this point.
void free_verb_part(VerbItemPart* verb) {
    item_array_free(verb->instructions);
    cell_array_free(verb->constants, verb->constantCount);
    item_array_free(verb->labelTargets);
    cell_array_free(verb->labelNames, verb->labelCount);
    cell_array_free(verb->objectNames, verb->objectCount);
    cell_array_free(verb->objectPrompts, verb->objectCount);
    cell_array_free(verb->comments, verb->commentCount);
    item_array_free(verb->blockIf);
    item_array_free(verb->blockElse);
    item_array_free(verb->blockEndIf);
    item_array_free(verb->blockInElse);
    // Must come last, because the calls above still read the counts it clears.
    std::memset(verb, 0, sizeof *verb);
}

void free_file_part(FileItemPart* file) {
    item_array_free(file->operands);
    item_array_free(file->indexLengths);
    cell_array_free(file->literals, file->literalCount);
    value_delete(file->sqlTableName);
    value_delete(file->sqlDsnFileName);
    std::memset(file, 0, sizeof *file);
}

} // namespace

VocabItem* NewVocabItem(DWORD kind) {
    VocabItem* item = item_array<VocabItem>(1);
    // Keeps the low five bits and the event flag and drops the marks: 0x1008B becomes 0x8B, an
    // event verb.
    item->kind = kind & NEW_ITEM_KIND_MASK;
    // item_kind also drops the event flag, so 0x8B arrives here as 11 and takes the verb case.
    switch (item_kind(item->kind)) {
    case ITEM_USER_VERB:
        new_verb_part(&item->verb);
        break;
    case ITEM_USER_FILE:
        new_file_part(&item->file);
        break;
    case ITEM_USER_FORM:
        new_form_part(&item->form);
        break;
    default:
        break;
    }
    return item;
}

// Keeps the event number and the verb address; only the entries go. The binding itself belongs to
// the caller.
void FreeFormEventEntry(FormEventEntry* entry) {
    item_array_free(entry->entries);
    entry->entries = nullptr;
    entry->entryCount = 0;
}

void FreeElementRecord(ElementRecord* element) {
    item_array_free(element->propertyNumbers);
    // Without a values array the count is not used, so an element with a count but no array can
    // still be freed.
    if (element->propertyValues) {
        for (DWORD i = 0; i < element->propertyCount; ++i)
            property_value_free(&element->propertyValues[i]);
        item_array_free(element->propertyValues);
    }
    if (element->events) {
        for (DWORD i = 0; i < element->eventCount; ++i)
            FreeFormEventEntry(&element->events[i]);
        item_array_free(element->events);
    }
    std::memset(element, 0, sizeof *element);
}

void FreeFormItemPart(FormDefinition* form) {
    FreeFormEventEntry(&form->initEvent);
    FreeFormEventEntry(&form->terminationEvent);
    item_array_free(form->propertyNumbers);
    if (form->propertyValues) {
        for (DWORD i = 0; i < form->propertyCount; ++i)
            property_value_free(&form->propertyValues[i]);
        item_array_free(form->propertyValues);
    }
    cell_array_free(form->cells, form->cellCount);
    cell_array_free(form->objectNames, form->objectCount);
    cell_array_free(form->objectPrompts, form->objectCount);
    if (form->elements) {
        for (DWORD i = 0; i < form->elementCount; ++i)
            FreeElementRecord(&form->elements[i]);
        item_array_free(form->elements);
    }
    // Clears the event numbers too, so the termination event reads 0 instead of 1; the result is
    // not the same as a new form.
    std::memset(form, 0, sizeof *form);
}

void FreeVocabItem(VocabItem* item) {
    if (!item) return;
    free_verb_part(&item->verb);
    free_file_part(&item->file);
    FreeFormItemPart(&item->form);
    // The parts lie inside this block, so it goes after them.
    mem_free(item);
}

OemText item_oem_name(const VocabItem* item) {
    const char* name = reinterpret_cast<const char*>(item->name);
    return OemText(std::string(name, strnlen(name, ITEM_NAME_SIZE)));
}

AnsiText item_ansi_name(const VocabItem* item) {
    return to_ansi(item_oem_name(item));
}

// The array has 17 bytes, but only the 16 that a record stores are searched.
AnsiText file_short_ansi_name(const FileItemPart& file) {
    return to_ansi(OemText(std::string(file.shortName, strnlen(file.shortName, FILE_SHORT_NAME_SIZE))));
}
