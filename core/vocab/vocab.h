// CVocab: the accessor of the vocab that every user builds on the stack.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

class CVocab {
public:
    CVocab() = default;

    // Properties of unpacked forms and elements. Getters give the text as stored (OEM); setters
    // find the property or append it (AppendPropertySlot), take an ANSI text into the OEM code page,
    // and give 1.
    static int IndexOfKey(const DWORD* array, DWORD n, DWORD value);
    static std::string GetElementStringProperty(const ElementRecord* element, DWORD number);
    static int SetFormIntProperty(FormDefinition* form, DWORD number, DWORD value);
    static int SetFormStringProperty(FormDefinition* form, DWORD number, const std::string& ansiText);
    static int SetElementIntProperty(ElementRecord* element, DWORD number, DWORD value);
    static int SetElementStringProperty(ElementRecord* element, DWORD number, const std::string& ansiText);
};
