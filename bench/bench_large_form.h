// A user form of many edit fields, stored in a vocab, for the benchmarks of the tools that show a form's
// elements.
#pragma once

#include <cstring>
#include <string>

#include "core/base/memory.h"
#include "core/vocab/vocab.h"
#include "forms/creator/element_defaults.h"

// Inserts the form `name` (at most 31 characters) of `elements` edit fields E0, E1, ... into `vocab`.
inline void insert_large_form(FileHandle* vocab, const std::string& name, DWORD elements) {
    VocabItem* item = NewVocabItem(ITEM_USER_FORM);
    std::memcpy(item->name, name.data(), name.size());
    FormDefinition& form = item->form;
    form.elements = static_cast<ElementRecord*>(mem_resize(form.elements, sizeof(ElementRecord) * elements,
                                                           sizeof(ElementRecord) * form.elementCount));
    for (DWORD i = 0; i < elements; ++i) {
        ElementRecord& element = form.elements[i];
        element = ElementRecord{};
        InitElementDefaults(&element, ELEMENT_EDIT_FIELD, "E" + std::to_string(i), 10, 10, 60, 12);
        element.number = i;
        element.kind = ELEMENT_EDIT_FIELD;
        element.events = static_cast<FormEventEntry*>(mem_alloc(1));
    }
    form.elementCount = elements;
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    InsertItemRecord(vocab, record, length);
    mem_free(record);
}
