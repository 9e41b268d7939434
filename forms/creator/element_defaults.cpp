/*
 * Builds the starting properties of a new form element from its kind's table row, so a kind's
 * defaults are changed in the table and not here. A shared lookup treats a missing row and an
 * empty set alike, and both the property fill and the placement query go through it. The functions
 * at the end bind one kind each and forward to the fill.
 */
#include "forms/creator/element_defaults.h"

#include <cstring>

#include "core/vocab/form_properties.h"

namespace {

// The kind's row when it has a default set.
const ElementKindInfo* defaults_of(DWORD kind) {
    const ElementKindInfo* info = element_kind_info(kind);
    return info && !info->defaults.empty() ? info : nullptr;
}

} // namespace

bool InitElementDefaults(ElementRecord* element, DWORD kind, const std::string& name, DWORD x, DWORD y,
                         DWORD width, DWORD height) {
    const ElementKindInfo* info = defaults_of(kind);
    if (!info) return false;
    // Slots are appended in table order, so a second call on the same element would add the set
    // again.
    for (const ElementDefaultProperty& p : info->defaults) {
        const DWORD slot = AppendPropertySlot(&element->propertyNumbers, &element->propertyCount,
                                              &element->propertyValues, p.number);
        // Looked up after the append, which receives the array's address and so can replace the
        // array.
        PropertyValue& value = element->propertyValues[slot];
        // With x = 40, a DEFAULT_FROM_X entry stores 40, while a DEFAULT_NUMBER entry stores
        // p.value whatever the caller passed.
        switch (p.source) {
        case DEFAULT_FROM_X:
            value.number = x;
            break;
        case DEFAULT_FROM_Y:
            value.number = y;
            break;
        case DEFAULT_FROM_WIDTH:
            value.number = width;
            break;
        case DEFAULT_FROM_HEIGHT:
            value.number = height;
            break;
        case DEFAULT_FROM_NAME:
            value_set_text(value.text, name.data(), DWORD(name.size()));
            break;
        case DEFAULT_NUMBER:
            value.number = p.value;
            break;
        case DEFAULT_TEXT:
            // The table text must be non-null and zero-terminated, as strlen measures it.
            value_set_text(value.text, p.text, DWORD(std::strlen(p.text)));
            break;
        }
    }
    return true;
}

bool DefaultElementPlacement(DWORD kind, DWORD* x, DWORD* y, DWORD* width, DWORD* height) {
    const ElementKindInfo* info = defaults_of(kind);
    // On false the four outputs keep the caller's values.
    if (!info || !info->placement.placed) return false;
    *x = info->placement.x;
    *y = info->placement.y;
    *width = info->placement.width;
    *height = info->placement.height;
    return true;
}

// The bool result is dropped.
#define NAMED_DEFAULT_SET(function, kind)                                                                    \
    void function(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,            \
                  DWORD height) {                                                                            \
        InitElementDefaults(element, kind, name, x, y, width, height);                                       \
    }

NAMED_DEFAULT_SET(InitListBoxElement, ELEMENT_LIST_BOX)
NAMED_DEFAULT_SET(InitFrameBoxElement, ELEMENT_FRAME_BOX)
NAMED_DEFAULT_SET(InitPictureElement, ELEMENT_PICTURE)
NAMED_DEFAULT_SET(InitSuperTextElement, ELEMENT_SUPER_TEXT)
NAMED_DEFAULT_SET(InitMenuElement, ELEMENT_MENU)
NAMED_DEFAULT_SET(InitMenuItemElement, ELEMENT_MENU_ITEM)
NAMED_DEFAULT_SET(InitMenuSeparatorElement, ELEMENT_MENU_SEPARATOR)
NAMED_DEFAULT_SET(InitSubmenuItemElement, ELEMENT_SUBMENU_ITEM)
NAMED_DEFAULT_SET(InitDateTimeElement, ELEMENT_DATE_TIME)
NAMED_DEFAULT_SET(InitMonthCalendarElement, ELEMENT_MONTH_CALENDAR)
NAMED_DEFAULT_SET(InitRichEditElement, ELEMENT_RICH_EDIT)
NAMED_DEFAULT_SET(InitListViewElement, ELEMENT_LIST_VIEW)
