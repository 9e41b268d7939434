/*
 * Grows a property list's two parallel arrays in step, giving a text cell to those entries the
 * property table marks as text.
 */
#include "core/vocab/property_list.h"

#include "core/base/memory.h"

int IsTextProperty(DWORD number) {
    // The bound is tested first, so a number beyond the table never indexes it.
    return number < FORM_PROPERTY_COUNT && FORM_PROPERTY_ROWS[number].text ? 1 : 0;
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
