// The default property sets of new form elements: for every element kind that can be added to a
// form, its property numbers in stored order with their first values, and the position and size the
// form editor gives a new element of the kind. Text properties get text cells (OEM code page); the
// element's name is property 7.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

// Element kinds with a default set.
constexpr DWORD ELEMENT_PUSHBUTTON = 0;
constexpr DWORD ELEMENT_RADIO_BUTTON = 1;
constexpr DWORD ELEMENT_CHECK_BOX = 2;
constexpr DWORD ELEMENT_TEXT_FIELD = 3;
constexpr DWORD ELEMENT_EDIT_FIELD = 4;
constexpr DWORD ELEMENT_LIST_BOX = 6;
constexpr DWORD ELEMENT_COMBO_BOX = 7;
constexpr DWORD ELEMENT_FRAME_BOX = 8;
constexpr DWORD ELEMENT_PICTURE = 10;
constexpr DWORD ELEMENT_SUPER_TEXT = 11;
constexpr DWORD ELEMENT_MENU = 12;
constexpr DWORD ELEMENT_MENU_ITEM = 13;
constexpr DWORD ELEMENT_MENU_SEPARATOR = 14;
constexpr DWORD ELEMENT_TAB_CONTROL = 15;
constexpr DWORD ELEMENT_SCRIPT = 16;
constexpr DWORD ELEMENT_GRID = 17;
constexpr DWORD ELEMENT_PROGRESS_BAR = 18;
constexpr DWORD ELEMENT_SUBMENU_ITEM = 19;
constexpr DWORD ELEMENT_DATE_TIME = 20;
constexpr DWORD ELEMENT_MONTH_CALENDAR = 21;
constexpr DWORD ELEMENT_RICH_EDIT = 22;
constexpr DWORD ELEMENT_LIST_VIEW = 23;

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
