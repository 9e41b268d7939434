#include "forms/creator/element_defaults.h"

#include <cstring>
#include <iterator>

#include "core/vocab/form_properties.h"

namespace {

enum Source : BYTE { FROM_X, FROM_Y, FROM_WIDTH, FROM_HEIGHT, FROM_NAME, NUMBER, TEXT };

struct DefaultProperty {
    DWORD number;
    Source source;
    DWORD value;
    const char* text;
};

constexpr DefaultProperty X{PROPERTY_X, FROM_X, 0, nullptr};
constexpr DefaultProperty Y{PROPERTY_Y, FROM_Y, 0, nullptr};
constexpr DefaultProperty W{PROPERTY_WIDTH, FROM_WIDTH, 0, nullptr};
constexpr DefaultProperty H{PROPERTY_HEIGHT, FROM_HEIGHT, 0, nullptr};
constexpr DefaultProperty NAME{PROPERTY_NAME, FROM_NAME, 0, nullptr};
constexpr DefaultProperty N(DWORD number, DWORD value) {
    return {number, NUMBER, value, nullptr};
}
constexpr DefaultProperty T(DWORD number, const char* text) {
    return {number, TEXT, 0, text};
}

constexpr const char* kTag = "your tag";

constexpr DefaultProperty kPushbutton[] = {X,
                                           Y,
                                           W,
                                           H,
                                           N(PROPERTY_TAB_STOP, 0),
                                           NAME,
                                           T(PROPERTY_TEXT, "Pushbutton"),
                                           N(PROPERTY_ENABLED, 1),
                                           N(PROPERTY_VISIBLE, 1),
                                           N(PROPERTY_DEFAULT_BUTTON, 0),
                                           T(PROPERTY_TAG, kTag),
                                           T(PROPERTY_FILE_NAME, ""),
                                           T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kRadioButton[] = {X,
                                            Y,
                                            W,
                                            H,
                                            N(PROPERTY_GROUP, 0),
                                            N(PROPERTY_TAB_STOP, 0),
                                            NAME,
                                            T(PROPERTY_TEXT, "Radio button"),
                                            N(PROPERTY_ENABLED, 1),
                                            N(PROPERTY_VISIBLE, 1),
                                            T(PROPERTY_TAG, kTag),
                                            T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kCheckBox[] = {X,
                                         Y,
                                         W,
                                         H,
                                         N(PROPERTY_TAB_STOP, 0),
                                         NAME,
                                         T(PROPERTY_TEXT, "Check box"),
                                         N(PROPERTY_ENABLED, 1),
                                         N(PROPERTY_VISIBLE, 1),
                                         T(PROPERTY_TAG, kTag),
                                         T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kTextField[] = {X,
                                          Y,
                                          W,
                                          H,
                                          NAME,
                                          T(PROPERTY_TEXT, "Textfield"),
                                          N(PROPERTY_ENABLED, 1),
                                          N(PROPERTY_BORDER, 0),
                                          N(PROPERTY_ALIGNMENT, 0),
                                          N(PROPERTY_VISIBLE, 1)};
constexpr DefaultProperty kEditField[] = {X,
                                          Y,
                                          W,
                                          H,
                                          N(PROPERTY_TAB_STOP, 0),
                                          NAME,
                                          T(PROPERTY_TEXT, "Edit field"),
                                          N(PROPERTY_ENABLED, 1),
                                          N(PROPERTY_BORDER, 1),
                                          N(PROPERTY_INPUT_STYLE, 0),
                                          N(PROPERTY_TEXT_LENGTH, 0),
                                          N(PROPERTY_VISIBLE, 1),
                                          N(PROPERTY_ALIGNMENT, 0),
                                          N(PROPERTY_SCROLL_BARS, 0),
                                          N(PROPERTY_STYLE, 0),
                                          T(PROPERTY_FORMAT, ""),
                                          T(PROPERTY_TAG, kTag),
                                          T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kListBox[] = {X,
                                        Y,
                                        W,
                                        H,
                                        N(PROPERTY_TAB_STOP, 0),
                                        NAME,
                                        T(PROPERTY_TAB_POSITIONS, "32"),
                                        N(PROPERTY_STYLE, 0),
                                        N(PROPERTY_COLUMN_WIDTH, 0),
                                        N(PROPERTY_VISIBLE, 1),
                                        N(PROPERTY_ENABLED, 1),
                                        T(PROPERTY_TAG, kTag),
                                        T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kComboBox[] = {X,
                                         Y,
                                         W,
                                         H,
                                         N(PROPERTY_TAB_STOP, 0),
                                         NAME,
                                         N(PROPERTY_ENABLED, 1),
                                         N(PROPERTY_VISIBLE, 1),
                                         N(PROPERTY_STYLE, 0),
                                         T(PROPERTY_TAG, kTag),
                                         T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kFrameBox[] = {
    X, Y, W, H, N(PROPERTY_TAB_STOP, 0), NAME, T(PROPERTY_TEXT, " Frame box "), N(PROPERTY_VISIBLE, 1)};
constexpr DefaultProperty kPicture[] = {X,
                                        Y,
                                        W,
                                        H,
                                        NAME,
                                        T(PROPERTY_FILE_NAME, ""),
                                        N(PROPERTY_SCROLL_BARS, 0),
                                        N(PROPERTY_STYLE, 0),
                                        N(PROPERTY_VISIBLE, 1)};
constexpr DefaultProperty kSuperText[] = {X,
                                          Y,
                                          W,
                                          H,
                                          NAME,
                                          T(PROPERTY_TEXT, "Supertextfield"),
                                          N(PROPERTY_ENABLED, 1),
                                          N(PROPERTY_BORDER, 0),
                                          N(PROPERTY_ALIGNMENT, 0),
                                          N(PROPERTY_VISIBLE, 1),
                                          T(PROPERTY_FONT_NAME, "Arial"),
                                          N(PROPERTY_FONT_SIZE, 10),
                                          N(PROPERTY_FONT_WEIGHT, 400),
                                          N(PROPERTY_FONT_STYLE, 1),
                                          T(PROPERTY_TEXT_BACKGROUND_COLOUR, ""),
                                          T(PROPERTY_TEXT_COLOUR, "")};
constexpr DefaultProperty kMenu[] = {X, NAME, T(PROPERTY_TEXT, ""), N(PROPERTY_ENABLED, 1)};
constexpr DefaultProperty kMenuItem[] = {
    X, Y, NAME, T(PROPERTY_TEXT, ""), N(PROPERTY_ENABLED, 1), N(PROPERTY_EXIT, 0), N(PROPERTY_CHECKED, 0)};
constexpr DefaultProperty kMenuSeparator[] = {X, Y, NAME};
constexpr DefaultProperty kTabControl[] = {X,
                                           Y,
                                           W,
                                           H,
                                           N(PROPERTY_TAB_STOP, 0),
                                           NAME,
                                           N(PROPERTY_ENABLED, 1),
                                           N(PROPERTY_VISIBLE, 1),
                                           N(PROPERTY_STYLE, 0)};
constexpr DefaultProperty kScript[] = {N(PROPERTY_STYLE, 0), NAME, T(PROPERTY_TAG, kTag)};
constexpr DefaultProperty kGrid[] = {X,
                                     Y,
                                     W,
                                     H,
                                     N(PROPERTY_TAB_STOP, 0),
                                     NAME,
                                     N(PROPERTY_ENABLED, 1),
                                     N(PROPERTY_VISIBLE, 1),
                                     N(PROPERTY_ROWS, 4),
                                     N(PROPERTY_COLUMNS, 3),
                                     N(PROPERTY_ROW_HEIGHT, 15),
                                     N(PROPERTY_COLUMN_WIDTH, 25),
                                     T(PROPERTY_TAG, kTag),
                                     T(PROPERTY_CELL_COLOUR, ""),
                                     T(PROPERTY_HEADING_COLOUR, ""),
                                     T(PROPERTY_BORDER_COLOUR, ""),
                                     N(PROPERTY_STYLE, 0),
                                     N(PROPERTY_BORDER, 0),
                                     T(PROPERTY_FONT_NAME, ""),
                                     N(PROPERTY_FONT_SIZE, 0),
                                     N(PROPERTY_FONT_WEIGHT, 0),
                                     N(PROPERTY_FONT_STYLE, 0)};
constexpr DefaultProperty kProgressBar[] = {X, Y, W, H, NAME, N(PROPERTY_VISIBLE, 1), T(PROPERTY_TAG, kTag)};
constexpr DefaultProperty kSubmenuItem[] = {X,
                                            Y,
                                            NAME,
                                            T(PROPERTY_TEXT, ""),
                                            N(PROPERTY_ENABLED, 1),
                                            N(PROPERTY_SUBMENU_LEVEL, 21),
                                            N(PROPERTY_CHECKED, 0)};
constexpr DefaultProperty kDateTime[] = {X,
                                         Y,
                                         W,
                                         H,
                                         N(PROPERTY_TAB_STOP, 0),
                                         NAME,
                                         N(PROPERTY_ENABLED, 1),
                                         N(PROPERTY_VISIBLE, 1),
                                         N(PROPERTY_STYLE, 0),
                                         T(PROPERTY_TAG, kTag),
                                         T(PROPERTY_FORMAT, "")};
constexpr DefaultProperty kMonthCalendar[] = {X,
                                              Y,
                                              W,
                                              H,
                                              N(PROPERTY_TAB_STOP, 0),
                                              NAME,
                                              N(PROPERTY_ENABLED, 1),
                                              N(PROPERTY_VISIBLE, 1),
                                              N(PROPERTY_STYLE, 0),
                                              T(PROPERTY_TAG, kTag)};
constexpr DefaultProperty kRichEdit[] = {X,
                                         Y,
                                         W,
                                         H,
                                         N(PROPERTY_TAB_STOP, 0),
                                         NAME,
                                         T(PROPERTY_TEXT, "Rich edit field"),
                                         N(PROPERTY_ENABLED, 1),
                                         N(PROPERTY_BORDER, 1),
                                         N(PROPERTY_INPUT_STYLE, 0),
                                         N(PROPERTY_TEXT_LENGTH, 0),
                                         N(PROPERTY_VISIBLE, 1),
                                         N(PROPERTY_ALIGNMENT, 0),
                                         N(PROPERTY_SCROLL_BARS, 0),
                                         N(PROPERTY_STYLE, 0),
                                         T(PROPERTY_FORMAT, ""),
                                         T(PROPERTY_TAG, kTag),
                                         T(PROPERTY_BACKGROUND_COLOUR, ""),
                                         T(PROPERTY_TOOLTIP, "")};
constexpr DefaultProperty kListView[] = {NAME,
                                         X,
                                         Y,
                                         W,
                                         H,
                                         N(PROPERTY_TAB_STOP, 0),
                                         N(PROPERTY_STYLE, 0),
                                         N(PROPERTY_COLUMN_WIDTH, 100),
                                         N(PROPERTY_COLUMNS, 2),
                                         N(PROPERTY_VISIBLE, 1),
                                         N(PROPERTY_ENABLED, 1),
                                         T(PROPERTY_TAG, kTag),
                                         T(PROPERTY_BACKGROUND_COLOUR, " "),
                                         T(PROPERTY_TEXT_BACKGROUND_COLOUR, " "),
                                         T(PROPERTY_TEXT_COLOUR, " "),
                                         T(PROPERTY_TOOLTIP, "")};

struct KindDefaults {
    DWORD kind;
    const DefaultProperty* properties;
    DWORD count;
    bool placed;
    DWORD x, y, width, height;
};

template <size_t N>
constexpr KindDefaults kind_defaults(DWORD kind, const DefaultProperty (&set)[N], DWORD x, DWORD y,
                                     DWORD width, DWORD height) {
    return {kind, set, DWORD(N), true, x, y, width, height};
}

constexpr KindDefaults kDefaults[] = {
    kind_defaults(ELEMENT_PUSHBUTTON, kPushbutton, 10, 50, 45, 12),
    kind_defaults(ELEMENT_RADIO_BUTTON, kRadioButton, 10, 10, 50, 8),
    kind_defaults(ELEMENT_CHECK_BOX, kCheckBox, 10, 10, 50, 8),
    kind_defaults(ELEMENT_TEXT_FIELD, kTextField, 10, 10, 45, 12),
    kind_defaults(ELEMENT_EDIT_FIELD, kEditField, 10, 30, 45, 12),
    kind_defaults(ELEMENT_LIST_BOX, kListBox, 10, 50, 50, 36),
    kind_defaults(ELEMENT_COMBO_BOX, kComboBox, 10, 50, 50, 36),
    kind_defaults(ELEMENT_FRAME_BOX, kFrameBox, 10, 10, 80, 50),
    kind_defaults(ELEMENT_PICTURE, kPicture, 10, 10, 40, 40),
    kind_defaults(ELEMENT_SUPER_TEXT, kSuperText, 10, 10, 45, 12),
    kind_defaults(ELEMENT_MENU, kMenu, 1, 0, 0, 0),
    kind_defaults(ELEMENT_MENU_ITEM, kMenuItem, 1, 1, 0, 0),
    kind_defaults(ELEMENT_MENU_SEPARATOR, kMenuSeparator, 1, 1, 0, 0),
    kind_defaults(ELEMENT_TAB_CONTROL, kTabControl, 10, 50, 50, 50),
    {ELEMENT_SCRIPT, kScript, DWORD(std::size(kScript)), false, 0, 0, 0, 0},
    kind_defaults(ELEMENT_GRID, kGrid, 10, 30, 60, 40),
    kind_defaults(ELEMENT_PROGRESS_BAR, kProgressBar, 10, 40, 70, 10),
    kind_defaults(ELEMENT_SUBMENU_ITEM, kSubmenuItem, 1, 1, 0, 0),
    kind_defaults(ELEMENT_DATE_TIME, kDateTime, 10, 30, 100, 12),
    kind_defaults(ELEMENT_MONTH_CALENDAR, kMonthCalendar, 10, 30, 60, 40),
    kind_defaults(ELEMENT_RICH_EDIT, kRichEdit, 10, 30, 65, 12),
    kind_defaults(ELEMENT_LIST_VIEW, kListView, 10, 50, 50, 36),
};

const KindDefaults* defaults_of(DWORD kind) {
    for (const KindDefaults& d : kDefaults)
        if (d.kind == kind) return &d;
    return nullptr;
}

} // namespace

bool InitElementDefaults(ElementRecord* element, DWORD kind, const std::string& name, DWORD x, DWORD y,
                         DWORD width, DWORD height) {
    const KindDefaults* defaults = defaults_of(kind);
    if (!defaults) return false;
    for (DWORD i = 0; i < defaults->count; ++i) {
        const DefaultProperty& p = defaults->properties[i];
        const DWORD slot = AppendPropertySlot(&element->propertyNumbers, &element->propertyCount,
                                              &element->propertyValues, p.number);
        PropertyValue& value = element->propertyValues[slot];
        switch (p.source) {
        case FROM_X:
            value.number = x;
            break;
        case FROM_Y:
            value.number = y;
            break;
        case FROM_WIDTH:
            value.number = width;
            break;
        case FROM_HEIGHT:
            value.number = height;
            break;
        case FROM_NAME:
            value_set_text(value.text, name.data(), DWORD(name.size()));
            break;
        case NUMBER:
            value.number = p.value;
            break;
        case TEXT:
            value_set_text(value.text, p.text, DWORD(std::strlen(p.text)));
            break;
        }
    }
    return true;
}

bool DefaultElementPlacement(DWORD kind, DWORD* x, DWORD* y, DWORD* width, DWORD* height) {
    const KindDefaults* defaults = defaults_of(kind);
    if (!defaults || !defaults->placed) return false;
    *x = defaults->x;
    *y = defaults->y;
    *width = defaults->width;
    *height = defaults->height;
    return true;
}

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
