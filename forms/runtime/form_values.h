// Reading the properties of a running form and its elements as the form code needs them: the raw stored word
// with its presence, texts converted for windows, and the tests for texts that stand for "nothing" (an empty
// text or one blank; for colours also "-1").
#pragma once

#include <string>

#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab_item.h"
#include "forms/creator/element_defaults.h"

// Control ids of elements: the element number plus this.
constexpr UINT ELEMENT_ID_BASE = 4096;

// The stored 32-bit word of a numeric property; false (and *word 0) when the element or form lacks it.
bool element_property_word(const ElementRecord* element, DWORD number, DWORD* word);
bool form_property_word(const FormDefinition* form, DWORD number, DWORD* word);

// A text property converted from the OEM to the ANSI code page ("" when absent).
std::string element_text(const ElementRecord* element, DWORD number);
std::string form_text(const FormDefinition* form, DWORD number);

// An empty text or a single blank.
bool is_blank_text(const std::string& text);
// A colour text that sets no colour: "-1", empty or a single blank.
bool is_unset_colour(const std::string& text);
