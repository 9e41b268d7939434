// Forms made in memory for the tests: a form item whose properties and elements are set one by one, with
// event bindings, packed into the record the vocab stores when a run needs it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_item.h"

class FormItem {
public:
    explicit FormItem(const std::string& name = "FORM") : item_(NewVocabItem(ITEM_USER_FORM)) {
        item_set_name(item_->name, name.data(), name.size());
    }

    FormDefinition* form() { return &item_->form; }
    ElementRecord& element(DWORD index) { return item_->form.elements[index]; }

    FormItem& Set(DWORD number, DWORD value) {
        FormDefinition& f = item_->form;
        Slot(&f.propertyNumbers, &f.propertyCount, &f.propertyValues, number)->number = value;
        return *this;
    }
    FormItem& SetText(DWORD number, const std::string& oem) {
        FormDefinition& f = item_->form;
        PropertyValue* v = Slot(&f.propertyNumbers, &f.propertyCount, &f.propertyValues, number);
        value_set_text(v->text, oem.data(), DWORD(oem.size()));
        return *this;
    }

    // Appends an element of `kind` numbered by its position, with its place and size and, when visible,
    // property 19.
    DWORD Add(DWORD kind, DWORD x = 0, DWORD y = 0, DWORD cx = 40, DWORD cy = 12, bool visible = true) {
        FormDefinition& f = item_->form;
        const DWORD n = f.elementCount;
        f.elements = static_cast<ElementRecord*>(
            mem_resize(f.elements, sizeof(ElementRecord) * (n + 1), sizeof(ElementRecord) * n));
        ElementRecord& e = f.elements[n];
        std::memset(&e, 0, sizeof e);
        e.number = n;
        e.kind = kind;
        e.propertyNumbers = item_array<DWORD>(0);
        e.propertyValues = item_array<PropertyValue>(0);
        e.events = item_array<FormEventEntry>(0);
        f.elementCount = n + 1;
        Prop(n, 0, x).Prop(n, 1, y).Prop(n, 2, cx).Prop(n, 3, cy);
        if (visible) Prop(n, 19, 1);
        return n;
    }
    FormItem& Prop(DWORD index, DWORD number, DWORD value) {
        ElementRecord& e = element(index);
        Slot(&e.propertyNumbers, &e.propertyCount, &e.propertyValues, number)->number = value;
        return *this;
    }
    FormItem& Text(DWORD index, DWORD number, const std::string& oem) {
        ElementRecord& e = element(index);
        PropertyValue* v = Slot(&e.propertyNumbers, &e.propertyCount, &e.propertyValues, number);
        value_set_text(v->text, oem.data(), DWORD(oem.size()));
        return *this;
    }
    FormItem& Bind(DWORD index, DWORD event, DWORD verb) {
        ElementRecord& e = element(index);
        const DWORD n = e.eventCount;
        e.events = static_cast<FormEventEntry*>(
            mem_resize(e.events, sizeof(FormEventEntry) * (n + 1), sizeof(FormEventEntry) * n));
        e.events[n] = FormEventEntry{event, verb, 0, item_array<VerbInstruction>(0)};
        e.eventCount = n + 1;
        return *this;
    }

    // The record the vocab stores (the item itself stays).
    std::vector<BYTE> Record() {
        DWORD length = 0;
        std::vector<BYTE> bytes = Packed(&length);
        return bytes;
    }

private:
    PropertyValue* Slot(DWORD** numbers, DWORD* count, PropertyValue** values, DWORD number) {
        for (DWORD i = 0; i < *count; ++i)
            if ((*numbers)[i] == number) return &(*values)[i];
        const DWORD at = AppendPropertySlot(numbers, count, values, number);
        return &(*values)[at];
    }
    std::vector<BYTE> Packed(DWORD* length) {
        // Packing a whole item frees it, so the item is packed without a placeholder element added for it.
        Add(ELEMENT_KIND_PLACEHOLDER);
        BYTE* record = pack_form_without_element(item_.get(), item_->form.elementCount - 1, length);
        FreeElementRecord(&item_->form.elements[--item_->form.elementCount]);
        std::vector<BYTE> bytes(record, record + *length);
        mem_free(record);
        return bytes;
    }
    static constexpr DWORD ELEMENT_KIND_PLACEHOLDER = 16;
    ScopedVocabItem item_;
};
