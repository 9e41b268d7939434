// Reading the properties of a running form and its elements as the form code needs them: the raw stored word
// with its presence, texts converted for windows, and the tests for texts that stand for "nothing" (an empty
// text or one blank; for colours also "-1").
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

// The element kinds of a form.
enum ElementKind : DWORD {
    ELEMENT_PUSHBUTTON = 0,
    ELEMENT_RADIO_BUTTON = 1,
    ELEMENT_CHECK_BOX = 2,
    ELEMENT_TEXT_FIELD = 3,
    ELEMENT_EDIT_FIELD = 4,
    ELEMENT_MULTI_LINE_EDIT = 5,
    ELEMENT_LIST_BOX = 6,
    ELEMENT_COMBO_BOX = 7,
    ELEMENT_FRAME_BOX = 8,
    ELEMENT_RECTANGLE = 9,
    ELEMENT_PICTURE = 10,
    ELEMENT_SUPER_TEXT = 11,
    ELEMENT_MENU = 12,
    ELEMENT_MENU_ITEM = 13,
    ELEMENT_MENU_SEPARATOR = 14,
    ELEMENT_TAB_CONTROL = 15,
    ELEMENT_SCRIPT = 16,
    ELEMENT_GRID = 17,
    ELEMENT_PROGRESS_BAR = 18,
    ELEMENT_SUBMENU_ITEM = 19,
    ELEMENT_DATE_TIME_PICKER = 20,
    ELEMENT_MONTH_CALENDAR = 21,
    ELEMENT_RICH_EDIT = 22,
    ELEMENT_LIST_VIEW = 23,
};

// Control ids of elements: the element number plus this.
constexpr UINT ELEMENT_ID_BASE = 4096;
// The form style that makes a menu form.
constexpr DWORD FORM_STYLE_MENU = 9;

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
