#include "core/vocab/property_list.h"

#include "core/base/memory.h"

int IsTextProperty(DWORD number) {
    switch (number) {
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 20:
    case 36:
    case 38:
    case 43:
    case 44:
    case 47:
    case 48:
    case 49:
    case 62:
    case 63:
    case 65:
        return 1;
    default:
        return (number >= 51 && number <= 60) || (number >= 67 && number <= 72);
    }
}

DWORD AppendPropertySlot(DWORD** numbers, DWORD* count, PropertyValue** values, DWORD number) {
    const DWORD n = *count;
    *numbers = static_cast<DWORD*>(mem_resize(*numbers, sizeof(DWORD) * (n + 1), sizeof(DWORD) * n));
    *values = static_cast<PropertyValue*>(
        mem_resize(*values, sizeof(PropertyValue) * (n + 1), sizeof(PropertyValue) * n));
    (*numbers)[n] = number;
    (*values)[n].number = 0;
    (*values)[n].text = IsTextProperty(number) ? value_new() : nullptr;
    *count = n + 1;
    return n;
}
