/*
 * Looks up properties by number in the parallel number and value arrays of an element or form, and
 * converts texts on the way out. Presence is reported apart from the value, so callers can tell a
 * stored 0 from a missing property.
 */
#include "forms/runtime/form_values.h"

#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"

namespace {

// `word` is written on both paths, so a caller may reuse one variable for several lookups without
// seeing an older value.
bool find_word(const DWORD* numbers, const PropertyValue* values, DWORD count, DWORD number, DWORD* word) {
    int at = CVocab::IndexOfKey(numbers, count, number);
    *word = at < 0 ? 0 : values[at].number;
    return at >= 0;
}

} // namespace

bool element_property_word(const ElementRecord* element, DWORD number, DWORD* word) {
    return find_word(element->propertyNumbers, element->propertyValues, element->propertyCount, number, word);
}

bool form_property_word(const FormDefinition* form, DWORD number, DWORD* word) {
    return find_word(form->propertyNumbers, form->propertyValues, form->propertyCount, number, word);
}

std::string element_text(const ElementRecord* element, DWORD number) {
    return oem_to_ansi(CVocab::GetElementStringProperty(element, number));
}

std::string form_text(const FormDefinition* form, DWORD number) {
    return oem_to_ansi(GetFormStringProperty(form, number));
}

bool is_blank_text(const std::string& text) {
    // Only one blank counts; a text of two blanks is not blank here.
    return text.empty() || text == " ";
}

bool is_unset_colour(const std::string& text) {
    return is_blank_text(text) || text == "-1";
}
