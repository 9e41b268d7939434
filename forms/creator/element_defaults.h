// The default property sets of new form elements, as the element kinds' table gives them
// (core/vocab/element_kinds.h): for every element kind that can be added to a form, its property numbers
// in stored order with their first values, and the position and size the form editor gives a new element
// of the kind. Text properties get text cells (OEM code page); the element's name is property 7.
#pragma once

#include <string>

#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab_item.h"

// Fills the property count, numbers and values of `element` (whose property arrays are empty) with
// the default set of `kind`; the name, x, y, width and height take the places the set gives them
// (kinds without a position ignore what they do not use). The caller sets the number, kind and
// events. False, with nothing changed, for a kind without a default set (5, 9 and above 23).
bool InitElementDefaults(ElementRecord* element, DWORD kind, const std::string& name, DWORD x, DWORD y,
                         DWORD width, DWORD height);

// The x, y, width and height the form editor gives a new element of `kind`; false for a kind
// without a default set or without a position (the script element).
bool DefaultElementPlacement(DWORD kind, DWORD* x, DWORD* y, DWORD* width, DWORD* height);

// The default sets of twelve kinds by name.
void InitListBoxElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                        DWORD height);
void InitFrameBoxElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                         DWORD height);
void InitPictureElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                        DWORD height);
void InitSuperTextElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                          DWORD height);
void InitMenuElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                     DWORD height);
void InitMenuItemElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                         DWORD height);
void InitMenuSeparatorElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                              DWORD height);
void InitSubmenuItemElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                            DWORD height);
void InitDateTimeElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                         DWORD height);
void InitMonthCalendarElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                              DWORD height);
void InitRichEditElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                         DWORD height);
void InitListViewElement(ElementRecord* element, const std::string& name, DWORD x, DWORD y, DWORD width,
                         DWORD height);
