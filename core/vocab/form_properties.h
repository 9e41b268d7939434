// Properties of unpacked forms and elements: parallel arrays of property numbers and values, the
// values of text properties being text cells (OEM code page), all others numbers.
#pragma once

#include <string>

#include "core/vocab/property_list.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"

// The form property that holds a form's help id, and the one that holds its style, 9 for a menu form (an
// element's name is PROPERTY_NAME).
constexpr DWORD FORM_HELP_ID_PROPERTY = PROPERTY_HELP_ID;
constexpr DWORD FORM_STYLE_PROPERTY = PROPERTY_STYLE;
constexpr DWORD FORM_STYLE_MENU = 9;

// Index of the element with that element number, or -1.
int FindElementIndex(const FormDefinition* form, DWORD elementNumber);
// Kind of the element with that element number, or -1.
LONG GetElementType(const FormDefinition* form, DWORD elementNumber);
// Property 7 of the element, or "no name".
std::string GetElementName(const ElementRecord* element);
// The bitmap resource that the editors' lists show for an element kind.
int ElementBitmapId(LONG kind);

// Numeric getters give the low 16 bits of the value, 0 when the property is absent; text getters
// give the cell's text as stored, an empty text when absent.
DWORD GetFormIntProperty(const FormDefinition* form, DWORD number);
std::string GetFormStringProperty(const FormDefinition* form, DWORD number);
// The same text as a window shows it (ANSI).
AnsiText GetFormAnsiProperty(const FormDefinition* form, DWORD number);
DWORD GetElementIntProperty(const ElementRecord* element, DWORD number);
// (The element text getter and the setters are members of CVocab, core/vocab/vocab.h.)

// Stores `value` only when the element at `elementIndex` already has the property: 1, else 0.
int ReplaceElementProperty(FormDefinition* form, DWORD elementIndex, DWORD number, DWORD value);
