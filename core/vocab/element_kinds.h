// The kinds of form elements, 0 to 23, and what the system knows of each kind beyond what a running form
// does with it: one row a kind (element_kinds.cpp), read by the item creator, the form editors, the
// Properties sheet, the vocab text and the walkers instead of each listing the kinds again. What a running
// form makes of an element of the kind (its control, its set-up, the events of its notifications, how the
// verbs put and take its text and colours) is the forms' row of the same kind,
// forms/runtime/element_behaviour.h.
//
// A stored form may hold any kind word; a word above 23 has no row, and each reader treats it as the kind
// of nothing it knows.
#pragma once

#include <span>

#include "platform/base/types.h"

struct ElementRecord;

// The element kinds: the kind word of an ElementRecord.
constexpr DWORD ELEMENT_PUSHBUTTON = 0;
constexpr DWORD ELEMENT_RADIO_BUTTON = 1;
constexpr DWORD ELEMENT_CHECK_BOX = 2;
constexpr DWORD ELEMENT_TEXT_FIELD = 3;
constexpr DWORD ELEMENT_EDIT_FIELD = 4;
constexpr DWORD ELEMENT_MULTI_LINE_EDIT = 5;
constexpr DWORD ELEMENT_LIST_BOX = 6;
constexpr DWORD ELEMENT_COMBO_BOX = 7;
constexpr DWORD ELEMENT_FRAME_BOX = 8;
constexpr DWORD ELEMENT_RECTANGLE = 9;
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
constexpr DWORD ELEMENT_KIND_COUNT = 24;

// The events of elements (the event numbers of their bindings); 0 and 1 are the form's own.
constexpr DWORD ELEMENT_EVENT_CLICK = 2;
constexpr DWORD ELEMENT_EVENT_DOUBLE_CLICK = 3;
constexpr DWORD ELEMENT_EVENT_DROP_DOWN = 6;
constexpr DWORD ELEMENT_EVENT_CHECKED = 7;
constexpr DWORD ELEMENT_EVENT_UNCHECKED = 8;
constexpr DWORD ELEMENT_EVENT_RADIO_SELECTED = 9;
constexpr DWORD ELEMENT_EVENT_BUTTON_CLICKED = 10;
constexpr DWORD ELEMENT_EVENT_FOCUS_LOST = 11;
constexpr DWORD ELEMENT_EVENT_FOCUS_GOT = 12;
constexpr DWORD ELEMENT_EVENT_LIST_SELECTION = 13;
constexpr DWORD ELEMENT_EVENT_LIST_DOUBLE_CLICK = 14;
constexpr DWORD ELEMENT_EVENT_COMBO_SELECTION = 15;
constexpr DWORD ELEMENT_EVENT_COMBO_CLOSED = 16;
constexpr DWORD ELEMENT_EVENT_MENU_CHOSEN = 17;
constexpr DWORD ELEMENT_EVENT_TAB_CHANGED = 18;
constexpr DWORD ELEMENT_EVENT_SCRIPT = 19;

// Where a property of a new element takes its first value from: the place, size or name the creator is
// given, or the number or text of the default set.
enum ElementDefaultSource : BYTE {
    DEFAULT_FROM_X,
    DEFAULT_FROM_Y,
    DEFAULT_FROM_WIDTH,
    DEFAULT_FROM_HEIGHT,
    DEFAULT_FROM_NAME,
    DEFAULT_NUMBER,
    DEFAULT_TEXT,
};

// One property of a new element: its number and where its value comes from.
struct ElementDefaultProperty {
    DWORD number;
    ElementDefaultSource source;
    DWORD value;
    const char* text;
};

// The place and size the form editor gives a new element of the kind; a kind without a place (the script)
// is not placed.
struct ElementPlacement {
    bool placed;
    DWORD x, y, width, height;
};

// One property of an element block of the vocab text: its number and the value a missing line or an empty
// value gives. The element's name (property 7) has no default: it is the block's "element name" line. A raw
// text is stored as it is read, without the change of code page.
struct ElementTextDefault {
    DWORD number;
    const char* otherwise;
    bool raw = false;
};

// The page the Properties sheet shows on its tab 1 for the kind: a page of its own, or the message-only page
// with one of its two messages.
enum class ElementStylePage : BYTE {
    Style,
    Button,
    Alignment,
    EditField,
    Grid,
    NoStyleSettings,
    NoStylePage
};

// The fields of the Properties sheet's General page that the kind shows besides place, size, visibility and
// tab order.
struct ElementGeneralFields {
    bool enabled = false;
    bool text = false;
    bool tag = false;
    bool toolTip = false;
};

// One kind's row. A row names what its kind has; what it leaves out is empty, false or none.
struct ElementKindInfo {
    DWORD kind = 0;
    // Creating: the properties a new element gets, in stored order (none for the kinds that are never
    // created, 5 and 9), and the place and size the form editor gives it.
    std::span<const ElementDefaultProperty> defaults = {};
    ElementPlacement placement = {false, 0, 0, 0, 0};
    // The form editor's lists: the properties it offers, in the order they are added (those of a new element
    // but its name), and the events the kind raises, in the order they are listed.
    std::span<const DWORD> properties = {};
    std::span<const DWORD> events = {};
    // The Properties sheet: the kind's picture (a bitmap resource), its page on tab 1, its General page.
    int bitmap = 0;
    ElementStylePage stylePage = ElementStylePage::NoStylePage;
    ElementGeneralFields general = {};
    // Running forms: whether the tag verbs read and write the element's tag (property 43), and whether the
    // kind belongs to menu forms (the Add dialog offers it for them; a dialog makes no control of it).
    bool hasTag = false;
    bool menu = false;
    // Walking: whether code calls the element's first event verb by the element's name (the script), so that
    // the walkers, the editor and the text name the call by the element.
    bool calledByName = false;
    // The vocab text: the word of the kind's element blocks (none for the pushbutton, whose word is its name
    // in the message file, nor for the rectangle, which the import does not read), the properties its blocks
    // are written with, in order, and the properties an imported element gets: these in order, or, when
    // `textOverDefaults`, the default set with these read over it.
    const char* textWord = nullptr;
    std::span<const DWORD> textLines = {};
    std::span<const ElementTextDefault> textDefaults = {};
    bool textOverDefaults = false;
};

// The rows, ELEMENT_KIND_COUNT of them, each at its kind.
std::span<const ElementKindInfo> element_kinds();
// The row of a kind; nullptr for a kind word that names none (24 and above).
const ElementKindInfo* element_kind_info(DWORD kind);
// Whether code calls the element's first event verb by the element's name (its kind's `calledByName`).
bool is_called_by_name(const ElementRecord& element);
