/*
 * Properties are found by a linear search of the number array, and the index of the hit picks the
 * value from the parallel value array. Readers go through find_value and answer a missing property
 * with 0, an empty text or "no name". The Set functions go through find_or_append and so add what
 * is missing, while ReplaceElementProperty refuses to. Text goes in converted from ANSI to OEM and
 * comes out as stored, unless an Ansi getter converts it back.
 */
#include "core/vocab/form_properties.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "platform/base/codepage.h"

// The first match wins when a number occurs twice, and an empty array gives -1 without being read.
int CVocab::IndexOfKey(const DWORD* array, DWORD n, DWORD value) {
    for (DWORD i = 0; i < n; ++i)
        if (array[i] == value) return int(i);
    return -1;
}

int FindElementIndex(const FormDefinition* form, DWORD elementNumber) {
    for (DWORD i = 0; i < form->elementCount; ++i)
        if (form->elements[i].number == elementNumber) return int(i);
    return -1;
}

LONG GetElementType(const FormDefinition* form, DWORD elementNumber) {
    int index = FindElementIndex(form, elementNumber);
    return index < 0 ? -1 : LONG(form->elements[index].kind);
}

// The form marker is tested before the table lookup because it is no element kind. Kind 24, for
// example, has no row and gets 171.
int ElementBitmapId(LONG kind) {
    // The form marker (the value that stands for the form wherever an element is expected) has a picture of
    // its own; a kind word that names no kind shows the plain element's.
    constexpr int kFormBitmap = 296, kPlainElementBitmap = 171;
    if (kind == LONG(EVENT_OF_FORM)) return kFormBitmap;
    const ElementKindInfo* info = element_kind_info(DWORD(kind));
    return info ? info->bitmap : kPlainElementBitmap;
}

namespace {

const PropertyValue* find_value(const DWORD* numbers, const PropertyValue* values, DWORD count,
                                DWORD number) {
    int index = CVocab::IndexOfKey(numbers, count, number);
    return index < 0 ? nullptr : &values[index];
}

// The arrays and the count come in by address because an append may replace them, so the index is
// applied to *values only afterwards. Don't keep the returned pointer across another append.
PropertyValue* find_or_append(DWORD** numbers, DWORD* count, PropertyValue** values, DWORD number) {
    int index = CVocab::IndexOfKey(*numbers, *count, number);
    if (index < 0) index = int(AppendPropertySlot(numbers, count, values, number));
    return &(*values)[index];
}

// Makes the cell when the value has none yet. Type and length are set before value_fit_buffer,
// which has nothing but the cell to size the buffer by. The conversion takes a byte count, so a
// zero byte inside the text does not end it.
void store_ansi_text(PropertyValue* value, const std::string& ansiText) {
    if (!value->text) value->text = value_new();
    ValueCell* cell = value->text;
    cell->type = VALUE_TEXT;
    cell->length = DWORD(ansiText.size());
    value_fit_buffer(cell);
    CharToOemBuffA(ansiText.data(), cell->buffer, DWORD(ansiText.size()));
}

} // namespace

std::string GetElementName(const ElementRecord* element) {
    const PropertyValue* v =
        find_value(element->propertyNumbers, element->propertyValues, element->propertyCount, PROPERTY_NAME);
    // The fallback stands for a missing name property; a name that is present but empty comes back
    // empty.
    return v ? value_bytes(v->text) : std::string("no name");
}

DWORD GetFormIntProperty(const FormDefinition* form, DWORD number) {
    const PropertyValue* v =
        find_value(form->propertyNumbers, form->propertyValues, form->propertyCount, number);
    // The setter stores all 32 bits but this reads the low 16: a stored 0x12345 comes back as
    // 0x2345.
    return v ? (v->number & 0xFFFF) : 0;
}

std::string GetFormStringProperty(const FormDefinition* form, DWORD number) {
    const PropertyValue* v =
        find_value(form->propertyNumbers, form->propertyValues, form->propertyCount, number);
    return v ? value_bytes(v->text) : std::string();
}

AnsiText GetFormAnsiProperty(const FormDefinition* form, DWORD number) {
    return to_ansi(OemText(GetFormStringProperty(form, number)));
}

DWORD GetElementIntProperty(const ElementRecord* element, DWORD number) {
    const PropertyValue* v =
        find_value(element->propertyNumbers, element->propertyValues, element->propertyCount, number);
    return v ? (v->number & 0xFFFF) : 0;
}

std::string CVocab::GetElementStringProperty(const ElementRecord* element, DWORD number) {
    const PropertyValue* v =
        find_value(element->propertyNumbers, element->propertyValues, element->propertyCount, number);
    return v ? value_bytes(v->text) : std::string();
}

AnsiText CVocab::GetElementAnsiProperty(const ElementRecord* element, DWORD number) {
    return to_ansi(OemText(GetElementStringProperty(element, number)));
}

int CVocab::SetFormIntProperty(FormDefinition* form, DWORD number, DWORD value) {
    find_or_append(&form->propertyNumbers, &form->propertyCount, &form->propertyValues, number)->number =
        value;
    return 1;
}

int CVocab::SetFormStringProperty(FormDefinition* form, DWORD number, const std::string& ansiText) {
    store_ansi_text(
        find_or_append(&form->propertyNumbers, &form->propertyCount, &form->propertyValues, number),
        ansiText);
    return 1;
}

int CVocab::SetElementIntProperty(ElementRecord* element, DWORD number, DWORD value) {
    find_or_append(&element->propertyNumbers, &element->propertyCount, &element->propertyValues, number)
        ->number = value;
    return 1;
}

int CVocab::SetElementStringProperty(ElementRecord* element, DWORD number, const std::string& ansiText) {
    store_ansi_text(
        find_or_append(&element->propertyNumbers, &element->propertyCount, &element->propertyValues, number),
        ansiText);
    return 1;
}

// Takes the index of the element, not its element number; FindElementIndex turns one into the
// other.
int ReplaceElementProperty(FormDefinition* form, DWORD elementIndex, DWORD number, DWORD value) {
    if (elementIndex >= form->elementCount) return 0;
    ElementRecord* element = &form->elements[elementIndex];
    int index = CVocab::IndexOfKey(element->propertyNumbers, element->propertyCount, number);
    if (index < 0) return 0;
    // Changes the number alone; a text cell of the same value stays as it was.
    element->propertyValues[index].number = value;
    return 1;
}
