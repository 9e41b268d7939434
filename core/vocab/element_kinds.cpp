// The rows of the element kinds (element_kinds.h), a section a kind in the order of the kinds: the kind's
// lists (the default set of a new element, the form editor's properties, the property lines of its vocab
// text blocks and the properties an imported element gets) and its row, which names them with the kind's
// other facts. The table of the rows must hold exactly one row for each kind, at its kind, or it does not
// compile.
#include "core/vocab/element_kinds.h"

#include <array>

#include "core/vocab/form_property_table.h"
#include "core/vocab/vocab_item.h"

namespace {

// The five kFrom entries carry a source code in place of a value, so their number is 0 and their
// text is null. They are shared by the default sets below, and a change here reaches each kind
// that lists them.
constexpr ElementDefaultProperty kFromX{PROPERTY_X, DEFAULT_FROM_X, 0, nullptr};
// The horizontal menu and the script leave this one out: the menu has only an X, and the script
// has no position at all.
constexpr ElementDefaultProperty kFromY{PROPERTY_Y, DEFAULT_FROM_Y, 0, nullptr};
constexpr ElementDefaultProperty kFromWidth{PROPERTY_WIDTH, DEFAULT_FROM_WIDTH, 0, nullptr};
// The default sets of the script and of the four menu kinds name neither a width nor a height.
constexpr ElementDefaultProperty kFromHeight{PROPERTY_HEIGHT, DEFAULT_FROM_HEIGHT, 0, nullptr};
// Each default set below contains this entry, even that of the script, which has no position. The
// multi-line edit field and the rectangle have no default set and so do not use it.
constexpr ElementDefaultProperty kFromName{PROPERTY_NAME, DEFAULT_FROM_NAME, 0, nullptr};
// Builds an entry with a fixed number; the text member stays null. number(PROPERTY_ENABLED, 1)
// becomes {PROPERTY_ENABLED, DEFAULT_NUMBER, 1, nullptr}.
constexpr ElementDefaultProperty number(DWORD property, DWORD value) {
    return {property, DEFAULT_NUMBER, value, nullptr};
}
// Builds an entry with a fixed text; the number member stays 0. Only the pointer is kept, so the
// value must live as long as the table, as string literals do.
constexpr ElementDefaultProperty text(DWORD property, const char* value) {
    return {property, DEFAULT_TEXT, 0, value};
}
// An imported element's name is its block's "element name" line.
constexpr ElementTextDefault kName{PROPERTY_NAME, nullptr};
// One constant serves both the default sets of new elements and the lists for imported ones, so
// the two cannot drift apart in their tag.
constexpr const char* kTag = "your tag";

// The leading true marks the kind as placed, whatever the numbers are: placed(1, 0, 0, 0) of the
// horizontal menu has no size and still counts as placed. The order is x, y, width, height, and
// swapped arguments would compile without a warning.
constexpr ElementPlacement placed(DWORD x, DWORD y, DWORD width, DWORD height) {
    return {true, x, y, width, height};
}
constexpr ElementPlacement kNotPlaced{false, 0, 0, 0, 0};

constexpr ElementGeneralFields kNoGeneralFields{false, false, false, false};

// Used as it stands by the edit field, the multi-line edit field, the date and time picker and the
// rich edit field. A kind with further events repeats these two codes in a list of its own,
// because an array cannot be extended.
constexpr DWORD kFocusEvents[] = {ELEMENT_EVENT_FOCUS_LOST, ELEMENT_EVENT_FOCUS_GOT};
// Shared by the grid and the list view, so a change here touches both. Kinds with their own click
// or selection codes, such as the list box, do not use it.
constexpr DWORD kPointerEvents[] = {ELEMENT_EVENT_FOCUS_LOST, ELEMENT_EVENT_FOCUS_GOT, ELEMENT_EVENT_CLICK,
                                    ELEMENT_EVENT_DOUBLE_CLICK};

// 0: pushbutton
constexpr ElementDefaultProperty kPushbuttonDefaults[] = {kFromX,
                                                          kFromY,
                                                          kFromWidth,
                                                          kFromHeight,
                                                          number(PROPERTY_TAB_STOP, 0),
                                                          kFromName,
                                                          text(PROPERTY_TEXT, "Pushbutton"),
                                                          number(PROPERTY_ENABLED, 1),
                                                          number(PROPERTY_VISIBLE, 1),
                                                          number(PROPERTY_DEFAULT_BUTTON, 0),
                                                          text(PROPERTY_TAG, kTag),
                                                          text(PROPERTY_FILE_NAME, ""),
                                                          text(PROPERTY_TOOLTIP, "")};
// The name is missing here although the default set gives one; this holds for the editor list of
// each kind. A property added to the default set does not show up in the editor until it is added
// here as well.
constexpr DWORD kPushbuttonProperties[] = {
    PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,     PROPERTY_HEIGHT,
    PROPERTY_TEXT,    PROPERTY_TAB_STOP, PROPERTY_ENABLED,   PROPERTY_DEFAULT_BUTTON,
    PROPERTY_VISIBLE, PROPERTY_TAG,      PROPERTY_FILE_NAME, PROPERTY_TOOLTIP};
// The same properties in the same order as in the editor's list, but without the tooltip, which
// makes 11 lines against 12 properties.
constexpr DWORD kPushbuttonTextLines[] = {
    PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,    PROPERTY_HEIGHT,
    PROPERTY_TEXT,    PROPERTY_TAB_STOP, PROPERTY_ENABLED,  PROPERTY_DEFAULT_BUTTON,
    PROPERTY_VISIBLE, PROPERTY_TAG,      PROPERTY_FILE_NAME};
// The values are texts here, while the default set holds numbers: "10", "50", "45" and "12" repeat
// the placement in the row below. A change of the starting size therefore has to be made in both
// places. PROPERTY_GROUP occurs in this list only and not in the other lists of the kind.
constexpr ElementTextDefault kPushbuttonTextDefaults[] = {{PROPERTY_X, "10"},
                                                          {PROPERTY_Y, "50"},
                                                          {PROPERTY_WIDTH, "45"},
                                                          {PROPERTY_HEIGHT, "12"},
                                                          {PROPERTY_GROUP, "0"},
                                                          {PROPERTY_TAB_STOP, "0"},
                                                          kName,
                                                          {PROPERTY_TEXT, "Pushbutton"},
                                                          {PROPERTY_ENABLED, "1"},
                                                          {PROPERTY_VISIBLE, "1"},
                                                          {PROPERTY_DEFAULT_BUTTON, "0"},
                                                          {PROPERTY_TAG, kTag},
                                                          {PROPERTY_FILE_NAME, ""}};
// A list of its own, because the click code is added in front of the two focus codes of
// kFocusEvents.
constexpr DWORD kPushbuttonEvents[] = {ELEMENT_EVENT_BUTTON_CLICKED, ELEMENT_EVENT_FOCUS_LOST,
                                       ELEMENT_EVENT_FOCUS_GOT};
// The rows name their fields, and C++ requires those names to follow the order of the struct's
// declaration. A field that is left out takes its default, as textWord does here. The lists are
// arrays at namespace scope, so they outlive each use of the row.
constexpr ElementKindInfo kPushbutton{.kind = ELEMENT_PUSHBUTTON,
                                      .defaults = kPushbuttonDefaults,
                                      .placement = placed(10, 50, 45, 12),
                                      .properties = kPushbuttonProperties,
                                      .events = kPushbuttonEvents,
                                      .bitmap = 168,
                                      .stylePage = ElementStylePage::Button,
                                      .general = {.enabled = true, .tag = true, .toolTip = true},
                                      .hasTag = true,
                                      .textLines = kPushbuttonTextLines,
                                      .textDefaults = kPushbuttonTextDefaults};

// 1: radio button
constexpr ElementDefaultProperty kRadioButtonDefaults[] = {kFromX,
                                                           kFromY,
                                                           kFromWidth,
                                                           kFromHeight,
                                                           number(PROPERTY_GROUP, 0),
                                                           number(PROPERTY_TAB_STOP, 0),
                                                           kFromName,
                                                           text(PROPERTY_TEXT, "Radio button"),
                                                           number(PROPERTY_ENABLED, 1),
                                                           number(PROPERTY_VISIBLE, 1),
                                                           text(PROPERTY_TAG, kTag),
                                                           text(PROPERTY_TOOLTIP, "")};
// PROPERTY_GROUP appears in the editor lists of the radio button and the rectangle only. The
// remaining properties are those of the check box, in the same order.
constexpr DWORD kRadioButtonProperties[] = {
    PROPERTY_X,        PROPERTY_Y,       PROPERTY_WIDTH,   PROPERTY_HEIGHT, PROPERTY_TEXT,   PROPERTY_GROUP,
    PROPERTY_TAB_STOP, PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_TAG,    PROPERTY_TOOLTIP};
// Equal to the editor's list, entry for entry, yet a separate array, so that the text format can
// stay as it is when the editor's list changes. A new property has to be added to both if it is to
// appear in both.
constexpr DWORD kRadioButtonTextLines[] = {
    PROPERTY_X,        PROPERTY_Y,       PROPERTY_WIDTH,   PROPERTY_HEIGHT, PROPERTY_TEXT,   PROPERTY_GROUP,
    PROPERTY_TAB_STOP, PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_TAG,    PROPERTY_TOOLTIP};
// Position 10, 10 and size 50 by 8 are the row's placement written as text. The name has no fixed
// value: kName carries a null pointer in its place.
constexpr ElementTextDefault kRadioButtonTextDefaults[] = {{PROPERTY_X, "10"},
                                                           {PROPERTY_Y, "10"},
                                                           {PROPERTY_WIDTH, "50"},
                                                           {PROPERTY_HEIGHT, "8"},
                                                           {PROPERTY_GROUP, "0"},
                                                           {PROPERTY_TAB_STOP, "0"},
                                                           kName,
                                                           {PROPERTY_TEXT, "Radio button"},
                                                           {PROPERTY_ENABLED, "1"},
                                                           {PROPERTY_VISIBLE, "1"},
                                                           {PROPERTY_TAG, kTag}};
// Selecting has a code of its own here, different from the ELEMENT_EVENT_BUTTON_CLICKED of the
// pushbutton, so code that handles clicks has to deal with both.
constexpr DWORD kRadioButtonEvents[] = {ELEMENT_EVENT_RADIO_SELECTED, ELEMENT_EVENT_FOCUS_LOST,
                                        ELEMENT_EVENT_FOCUS_GOT};
// The words "Radio button" stand in three places: the default text, the import text and textWord.
// They are separate literals, so changing the caption of new elements leaves textWord as it is,
// and the other way round.
constexpr ElementKindInfo kRadioButton{
    .kind = ELEMENT_RADIO_BUTTON,
    .defaults = kRadioButtonDefaults,
    .placement = placed(10, 10, 50, 8),
    .properties = kRadioButtonProperties,
    .events = kRadioButtonEvents,
    .bitmap = 304,
    .stylePage = ElementStylePage::Style,
    .general = {.enabled = true, .text = true, .tag = true, .toolTip = true},
    .hasTag = true,
    .textWord = "Radio button",
    .textLines = kRadioButtonTextLines,
    .textDefaults = kRadioButtonTextDefaults};

// 2: check box
constexpr ElementDefaultProperty kCheckBoxDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        kFromName,
                                                        text(PROPERTY_TEXT, "Check box"),
                                                        number(PROPERTY_ENABLED, 1),
                                                        number(PROPERTY_VISIBLE, 1),
                                                        text(PROPERTY_TAG, kTag),
                                                        text(PROPERTY_TOOLTIP, "")};
// The radio button's list without the group. Ten properties are listed against eleven entries in
// the default set, the difference being the name.
constexpr DWORD kCheckBoxProperties[] = {PROPERTY_X,    PROPERTY_Y,        PROPERTY_WIDTH,   PROPERTY_HEIGHT,
                                         PROPERTY_TEXT, PROPERTY_TAB_STOP, PROPERTY_ENABLED, PROPERTY_VISIBLE,
                                         PROPERTY_TAG,  PROPERTY_TOOLTIP};
// The tooltip comes right after the text here, while the editor's list has it last. The two lists
// hold the same properties, so compare them by content and not by position.
constexpr DWORD kCheckBoxTextLines[] = {
    PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,   PROPERTY_HEIGHT,  PROPERTY_TEXT,
    PROPERTY_TOOLTIP, PROPERTY_TAB_STOP, PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_TAG};
// PROPERTY_GROUP is given a "0" although the default set has no group, so an imported check box
// carries one property that a new one lacks. Position and size repeat the row's placement of 10,
// 10, 50, 8.
constexpr ElementTextDefault kCheckBoxTextDefaults[] = {{PROPERTY_X, "10"},
                                                        {PROPERTY_Y, "10"},
                                                        {PROPERTY_WIDTH, "50"},
                                                        {PROPERTY_HEIGHT, "8"},
                                                        {PROPERTY_GROUP, "0"},
                                                        {PROPERTY_TAB_STOP, "0"},
                                                        kName,
                                                        {PROPERTY_TEXT, "Check box"},
                                                        {PROPERTY_ENABLED, "1"},
                                                        {PROPERTY_VISIBLE, "1"},
                                                        {PROPERTY_TAG, kTag}};
// Checking and unchecking are two separate codes, so a handler that wants every change of state
// has to cover both.
constexpr DWORD kCheckBoxEvents[] = {ELEMENT_EVENT_CHECKED, ELEMENT_EVENT_UNCHECKED, ELEMENT_EVENT_FOCUS_LOST,
                                     ELEMENT_EVENT_FOCUS_GOT};
// NoStyleSettings is a different value from the NoStylePage of other rows, such as the picture; do
// not swap one for the other. The check box shares it with the frame box and the progress bar.
constexpr ElementKindInfo kCheckBox{.kind = ELEMENT_CHECK_BOX,
                                    .defaults = kCheckBoxDefaults,
                                    .placement = placed(10, 10, 50, 8),
                                    .properties = kCheckBoxProperties,
                                    .events = kCheckBoxEvents,
                                    .bitmap = 305,
                                    .stylePage = ElementStylePage::NoStyleSettings,
                                    .general = {.enabled = true, .text = true, .tag = true, .toolTip = true},
                                    .hasTag = true,
                                    .textWord = "Check box",
                                    .textLines = kCheckBoxTextLines,
                                    .textDefaults = kCheckBoxTextDefaults};

// 3: text field
constexpr ElementDefaultProperty kTextFieldDefaults[] = {kFromX,
                                                         kFromY,
                                                         kFromWidth,
                                                         kFromHeight,
                                                         kFromName,
                                                         text(PROPERTY_TEXT, "Textfield"),
                                                         number(PROPERTY_ENABLED, 1),
                                                         number(PROPERTY_BORDER, 0),
                                                         number(PROPERTY_ALIGNMENT, 0),
                                                         number(PROPERTY_VISIBLE, 1)};
// There is no tab stop, tag or tooltip in this list, and the default set has none either. The row
// matches this: its general fields are the enabled state and the text only.
constexpr DWORD kTextFieldProperties[] = {PROPERTY_X,      PROPERTY_Y,         PROPERTY_WIDTH,
                                          PROPERTY_HEIGHT, PROPERTY_TEXT,      PROPERTY_ENABLED,
                                          PROPERTY_BORDER, PROPERTY_ALIGNMENT, PROPERTY_VISIBLE};
// The same nine properties in the same order as in the editor's list.
constexpr DWORD kTextFieldTextLines[] = {PROPERTY_X,      PROPERTY_Y,         PROPERTY_WIDTH,
                                         PROPERTY_HEIGHT, PROPERTY_TEXT,      PROPERTY_ENABLED,
                                         PROPERTY_BORDER, PROPERTY_ALIGNMENT, PROPERTY_VISIBLE};
// Ten entries for nine lines: the extra one is the name, which kName marks as taken from the
// block. Position and size are the 10, 10, 45, 12 of the row's placement.
constexpr ElementTextDefault kTextFieldTextDefaults[] = {{PROPERTY_X, "10"},
                                                         {PROPERTY_Y, "10"},
                                                         {PROPERTY_WIDTH, "45"},
                                                         {PROPERTY_HEIGHT, "12"},
                                                         kName,
                                                         {PROPERTY_TEXT, ""},
                                                         {PROPERTY_ENABLED, "1"},
                                                         {PROPERTY_BORDER, "0"},
                                                         {PROPERTY_ALIGNMENT, "0"},
                                                         {PROPERTY_VISIBLE, "1"}};
// No events are named, so the field keeps its default. This is the only row with the Alignment
// page, and the kind has PROPERTY_ALIGNMENT in each of its lists.
constexpr ElementKindInfo kTextField{.kind = ELEMENT_TEXT_FIELD,
                                     .defaults = kTextFieldDefaults,
                                     .placement = placed(10, 10, 45, 12),
                                     .properties = kTextFieldProperties,
                                     .bitmap = 170,
                                     .stylePage = ElementStylePage::Alignment,
                                     .general = {.enabled = true, .text = true},
                                     .textWord = "Text field",
                                     .textLines = kTextFieldTextLines,
                                     .textDefaults = kTextFieldTextDefaults};

// 4: edit field
constexpr ElementDefaultProperty kEditFieldDefaults[] = {kFromX,
                                                         kFromY,
                                                         kFromWidth,
                                                         kFromHeight,
                                                         number(PROPERTY_TAB_STOP, 0),
                                                         kFromName,
                                                         text(PROPERTY_TEXT, "Edit field"),
                                                         number(PROPERTY_ENABLED, 1),
                                                         number(PROPERTY_BORDER, 1),
                                                         number(PROPERTY_INPUT_STYLE, 0),
                                                         number(PROPERTY_TEXT_LENGTH, 0),
                                                         number(PROPERTY_VISIBLE, 1),
                                                         number(PROPERTY_ALIGNMENT, 0),
                                                         number(PROPERTY_SCROLL_BARS, 0),
                                                         number(PROPERTY_STYLE, 0),
                                                         text(PROPERTY_FORMAT, ""),
                                                         text(PROPERTY_TAG, kTag),
                                                         text(PROPERTY_TOOLTIP, "")};
// Covers the default set completely except for the name: 18 entries there, 17 properties here.
// Keep that in mind when adding a property, since nothing at compile time compares the two lists.
constexpr DWORD kEditFieldProperties[] = {
    PROPERTY_X,        PROPERTY_Y,         PROPERTY_WIDTH,       PROPERTY_HEIGHT,      PROPERTY_TEXT,
    PROPERTY_TAB_STOP, PROPERTY_ENABLED,   PROPERTY_BORDER,      PROPERTY_INPUT_STYLE, PROPERTY_TEXT_LENGTH,
    PROPERTY_VISIBLE,  PROPERTY_ALIGNMENT, PROPERTY_SCROLL_BARS, PROPERTY_STYLE,       PROPERTY_FORMAT,
    PROPERTY_TAG,      PROPERTY_TOOLTIP};
// Equal to the editor's list in content and order, including the tooltip.
constexpr DWORD kEditFieldTextLines[] = {
    PROPERTY_X,        PROPERTY_Y,         PROPERTY_WIDTH,       PROPERTY_HEIGHT,      PROPERTY_TEXT,
    PROPERTY_TAB_STOP, PROPERTY_ENABLED,   PROPERTY_BORDER,      PROPERTY_INPUT_STYLE, PROPERTY_TEXT_LENGTH,
    PROPERTY_VISIBLE,  PROPERTY_ALIGNMENT, PROPERTY_SCROLL_BARS, PROPERTY_STYLE,       PROPERTY_FORMAT,
    PROPERTY_TAG,      PROPERTY_TOOLTIP};
// FORMAT is the one entry in this list that sets the third member; the entries with two members
// leave it at its default. The member must be kept when entries are moved or copied to another
// kind.
constexpr ElementTextDefault kEditFieldTextDefaults[] = {
    {PROPERTY_X, "10"},          {PROPERTY_Y, "30"},          {PROPERTY_WIDTH, "45"},
    {PROPERTY_HEIGHT, "12"},     {PROPERTY_TAB_STOP, "0"},    kName,
    {PROPERTY_TEXT, ""},         {PROPERTY_ENABLED, "1"},     {PROPERTY_BORDER, "1"},
    {PROPERTY_INPUT_STYLE, "0"}, {PROPERTY_TEXT_LENGTH, "0"}, {PROPERTY_VISIBLE, "1"},
    {PROPERTY_ALIGNMENT, "0"},   {PROPERTY_SCROLL_BARS, "0"}, {PROPERTY_STYLE, "0"},
    {PROPERTY_FORMAT, "", true}, {PROPERTY_TAG, kTag}};
// All four general fields are on, as for the radio button, the check box and the rich edit field.
// The EditField style page belongs to this row alone; the related multi-line and rich edit fields
// have NoStylePage.
constexpr ElementKindInfo kEditField{.kind = ELEMENT_EDIT_FIELD,
                                     .defaults = kEditFieldDefaults,
                                     .placement = placed(10, 30, 45, 12),
                                     .properties = kEditFieldProperties,
                                     .events = kFocusEvents,
                                     .bitmap = 169,
                                     .stylePage = ElementStylePage::EditField,
                                     .general = {.enabled = true, .text = true, .tag = true, .toolTip = true},
                                     .hasTag = true,
                                     .textWord = "Edit field",
                                     .textLines = kEditFieldTextLines,
                                     .textDefaults = kEditFieldTextDefaults};

// 5: multi-line edit field
constexpr DWORD kMultiLineEditProperties[] = {
    PROPERTY_X,           PROPERTY_Y,       PROPERTY_WIDTH,      PROPERTY_HEIGHT,    PROPERTY_TEXT,
    PROPERTY_TAB_STOP,    PROPERTY_ENABLED, PROPERTY_BORDER,     PROPERTY_ALIGNMENT, PROPERTY_INPUT_STYLE,
    PROPERTY_TEXT_LENGTH, PROPERTY_VISIBLE, PROPERTY_SCROLL_BARS};
// Holds the same 13 properties as the editor's list, but the alignment stands next to the scroll
// bars here and follows the border there.
constexpr DWORD kMultiLineEditTextLines[] = {
    PROPERTY_X,        PROPERTY_Y,         PROPERTY_WIDTH,      PROPERTY_HEIGHT,      PROPERTY_TEXT,
    PROPERTY_TAB_STOP, PROPERTY_ENABLED,   PROPERTY_BORDER,     PROPERTY_INPUT_STYLE, PROPERTY_TEXT_LENGTH,
    PROPERTY_VISIBLE,  PROPERTY_ALIGNMENT, PROPERTY_SCROLL_BARS};
// Position and size start as for the edit field: 10, 30, 45 and 12. Since the row has no
// placement, these texts are the only starting measures the kind has in this table.
constexpr ElementTextDefault kMultiLineEditTextDefaults[] = {
    {PROPERTY_X, "10"},          {PROPERTY_Y, "30"},       {PROPERTY_WIDTH, "45"},
    {PROPERTY_HEIGHT, "12"},     {PROPERTY_TAB_STOP, "0"}, kName,
    {PROPERTY_TEXT, ""},         {PROPERTY_ENABLED, "1"},  {PROPERTY_BORDER, "1"},
    {PROPERTY_INPUT_STYLE, "0"}, {PROPERTY_VISIBLE, "1"},  {PROPERTY_ALIGNMENT, "0"},
    {PROPERTY_SCROLL_BARS, "0"}, {PROPERTY_STYLE, "0"}};
// The row names neither a default set nor a placement, so both fields keep their defaults; code
// that reads them has to cope with that. Bitmap 169 is the same as for the edit field, so a bitmap
// number does not identify a kind.
constexpr ElementKindInfo kMultiLineEdit{.kind = ELEMENT_MULTI_LINE_EDIT,
                                         .properties = kMultiLineEditProperties,
                                         .events = kFocusEvents,
                                         .bitmap = 169,
                                         .stylePage = ElementStylePage::NoStylePage,
                                         .general = {.enabled = true, .text = true},
                                         .textWord = "Multi line edit field",
                                         .textLines = kMultiLineEditTextLines,
                                         .textDefaults = kMultiLineEditTextDefaults};

// 6: list box
constexpr ElementDefaultProperty kListBoxDefaults[] = {kFromX,
                                                       kFromY,
                                                       kFromWidth,
                                                       kFromHeight,
                                                       number(PROPERTY_TAB_STOP, 0),
                                                       kFromName,
                                                       text(PROPERTY_TAB_POSITIONS, "32"),
                                                       number(PROPERTY_STYLE, 0),
                                                       number(PROPERTY_COLUMN_WIDTH, 0),
                                                       number(PROPERTY_VISIBLE, 1),
                                                       number(PROPERTY_ENABLED, 1),
                                                       text(PROPERTY_TAG, kTag),
                                                       text(PROPERTY_TOOLTIP, "")};
// The order is that of the default set without the name, which leaves 12 of its 13 entries. The
// tab positions are held as a text, "32", and not as a number, unlike the column width beside
// them.
constexpr DWORD kListBoxProperties[] = {PROPERTY_X,        PROPERTY_Y,
                                        PROPERTY_WIDTH,    PROPERTY_HEIGHT,
                                        PROPERTY_TAB_STOP, PROPERTY_TAB_POSITIONS,
                                        PROPERTY_STYLE,    PROPERTY_COLUMN_WIDTH,
                                        PROPERTY_VISIBLE,  PROPERTY_ENABLED,
                                        PROPERTY_TAG,      PROPERTY_TOOLTIP};
// Equal to the editor's list, entry for entry. The array is separate all the same, because the row
// refers to the two lists through different fields.
constexpr DWORD kListBoxTextLines[] = {PROPERTY_X,        PROPERTY_Y,
                                       PROPERTY_WIDTH,    PROPERTY_HEIGHT,
                                       PROPERTY_TAB_STOP, PROPERTY_TAB_POSITIONS,
                                       PROPERTY_STYLE,    PROPERTY_COLUMN_WIDTH,
                                       PROPERTY_VISIBLE,  PROPERTY_ENABLED,
                                       PROPERTY_TAG,      PROPERTY_TOOLTIP};
// There is no kName entry here, and the row sets textOverDefaults. The two go together throughout
// the table: the nine kinds with that field set are exactly those whose import list has no kName.
// The default sets of these nine kinds do contain kFromName.
constexpr ElementTextDefault kListBoxTextDefaults[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "50"},           {PROPERTY_WIDTH, "50"},
    {PROPERTY_HEIGHT, "36"}, {PROPERTY_TAB_STOP, "0"},     {PROPERTY_TAB_POSITIONS, "32"},
    {PROPERTY_STYLE, "0"},   {PROPERTY_COLUMN_WIDTH, "0"}, {PROPERTY_VISIBLE, "1"},
    {PROPERTY_ENABLED, "1"}, {PROPERTY_TAG, kTag},         {PROPERTY_TOOLTIP, ""}};
// The double click has a list-specific code, ELEMENT_EVENT_LIST_DOUBLE_CLICK, and not the general
// one from kPointerEvents that the grid and the list view use.
constexpr DWORD kListBoxEvents[] = {ELEMENT_EVENT_LIST_SELECTION, ELEMENT_EVENT_LIST_DOUBLE_CLICK,
                                    ELEMENT_EVENT_FOCUS_LOST, ELEMENT_EVENT_FOCUS_GOT};
// The placement of 10, 50, 50, 36 is also that of the combo box and the list view, and the import
// list repeats it as text. The text is not among the general fields, in line with the lists above,
// which have no PROPERTY_TEXT.
constexpr ElementKindInfo kListBox{.kind = ELEMENT_LIST_BOX,
                                   .defaults = kListBoxDefaults,
                                   .placement = placed(10, 50, 50, 36),
                                   .properties = kListBoxProperties,
                                   .events = kListBoxEvents,
                                   .bitmap = 290,
                                   .stylePage = ElementStylePage::Style,
                                   .general = {.enabled = true, .tag = true, .toolTip = true},
                                   .hasTag = true,
                                   .textWord = "List box",
                                   .textLines = kListBoxTextLines,
                                   .textDefaults = kListBoxTextDefaults,
                                   .textOverDefaults = true};

// 7: combo box
constexpr ElementDefaultProperty kComboBoxDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        kFromName,
                                                        number(PROPERTY_ENABLED, 1),
                                                        number(PROPERTY_VISIBLE, 1),
                                                        number(PROPERTY_STYLE, 0),
                                                        text(PROPERTY_TAG, kTag),
                                                        text(PROPERTY_TOOLTIP, "")};
// There is no PROPERTY_TEXT here and none in the default set, so a combo box starts without a
// caption or content of its own. The ten properties are the default set without the name.
constexpr DWORD kComboBoxProperties[] = {
    PROPERTY_X,       PROPERTY_Y,       PROPERTY_WIDTH, PROPERTY_HEIGHT, PROPERTY_TAB_STOP,
    PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_STYLE, PROPERTY_TAG,    PROPERTY_TOOLTIP};
// The same ten properties as in the editor's list, with the enabled state moved behind the style.
constexpr DWORD kComboBoxTextLines[] = {PROPERTY_X,        PROPERTY_Y,       PROPERTY_WIDTH, PROPERTY_HEIGHT,
                                        PROPERTY_TAB_STOP, PROPERTY_VISIBLE, PROPERTY_STYLE, PROPERTY_ENABLED,
                                        PROPERTY_TAG,      PROPERTY_TOOLTIP};
// Carries PROPERTY_GROUP, which the other lists of this kind do not name, and the name through
// kName. Unlike the list box, the row does not set textOverDefaults.
constexpr ElementTextDefault kComboBoxTextDefaults[] = {{PROPERTY_X, "10"},
                                                        {PROPERTY_Y, "50"},
                                                        {PROPERTY_WIDTH, "50"},
                                                        {PROPERTY_HEIGHT, "36"},
                                                        {PROPERTY_GROUP, "0"},
                                                        {PROPERTY_TAB_STOP, "0"},
                                                        kName,
                                                        {PROPERTY_ENABLED, "1"},
                                                        {PROPERTY_VISIBLE, "1"},
                                                        {PROPERTY_STYLE, "0"},
                                                        {PROPERTY_TAG, kTag}};
// The longest event list in the table, with five codes. Opening, closing and selecting are
// reported separately, so a handler for the selection does not have to watch the list being
// closed.
constexpr DWORD kComboBoxEvents[] = {ELEMENT_EVENT_COMBO_CLOSED, ELEMENT_EVENT_DROP_DOWN,
                                     ELEMENT_EVENT_COMBO_SELECTION, ELEMENT_EVENT_FOCUS_LOST,
                                     ELEMENT_EVENT_FOCUS_GOT};
// Same placement and style page as the list box, but a bitmap of its own, 289 against 290. Each
// kind needs a complete row, as nothing is inherited from a similar one.
constexpr ElementKindInfo kComboBox{.kind = ELEMENT_COMBO_BOX,
                                    .defaults = kComboBoxDefaults,
                                    .placement = placed(10, 50, 50, 36),
                                    .properties = kComboBoxProperties,
                                    .events = kComboBoxEvents,
                                    .bitmap = 289,
                                    .stylePage = ElementStylePage::Style,
                                    .general = {.enabled = true, .tag = true, .toolTip = true},
                                    .hasTag = true,
                                    .textWord = "Combo box",
                                    .textLines = kComboBoxTextLines,
                                    .textDefaults = kComboBoxTextDefaults};

// 8: frame box
constexpr ElementDefaultProperty kFrameBoxDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        kFromName,
                                                        text(PROPERTY_TEXT, " Frame box "),
                                                        number(PROPERTY_VISIBLE, 1)};
// PROPERTY_ENABLED is missing from each list of this kind, and the general fields in the row leave
// the enabled state off to match.
constexpr DWORD kFrameBoxProperties[] = {PROPERTY_X,    PROPERTY_Y,        PROPERTY_WIDTH,  PROPERTY_HEIGHT,
                                         PROPERTY_TEXT, PROPERTY_TAB_STOP, PROPERTY_VISIBLE};
// The same seven properties in the same order as in the editor's list.
constexpr DWORD kFrameBoxTextLines[] = {PROPERTY_X,    PROPERTY_Y,        PROPERTY_WIDTH,  PROPERTY_HEIGHT,
                                        PROPERTY_TEXT, PROPERTY_TAB_STOP, PROPERTY_VISIBLE};
// Position and size repeat the row's placement of 10, 10, 80, 50 as text, so a new size has to be
// entered in both.
constexpr ElementTextDefault kFrameBoxTextDefaults[] = {{PROPERTY_X, "10"},       {PROPERTY_Y, "10"},
                                                        {PROPERTY_WIDTH, "80"},   {PROPERTY_HEIGHT, "50"},
                                                        {PROPERTY_TAB_STOP, "0"}, kName,
                                                        {PROPERTY_TEXT, ""},      {PROPERTY_VISIBLE, "10"}};
// The default caption has a blank on either side, " Frame box ", while textWord has none. Do not
// compare one with the other or merge them into one constant.
constexpr ElementKindInfo kFrameBox{.kind = ELEMENT_FRAME_BOX,
                                    .defaults = kFrameBoxDefaults,
                                    .placement = placed(10, 10, 80, 50),
                                    .properties = kFrameBoxProperties,
                                    .bitmap = 306,
                                    .stylePage = ElementStylePage::NoStyleSettings,
                                    .general = {.text = true},
                                    .hasTag = true,
                                    .textWord = "Frame box",
                                    .textLines = kFrameBoxTextLines,
                                    .textDefaults = kFrameBoxTextDefaults};

// 9: rectangle
constexpr DWORD kRectangleProperties[] = {PROPERTY_X,    PROPERTY_Y,     PROPERTY_WIDTH,    PROPERTY_HEIGHT,
                                          PROPERTY_TEXT, PROPERTY_GROUP, PROPERTY_TAB_STOP, PROPERTY_ENABLED};
// The only kind without text lines and import defaults; it also has no default set, placement or
// events. The row is needed all the same: without it the table would have 23 entries instead of 24
// and would not compile.
constexpr ElementKindInfo kRectangle{.kind = ELEMENT_RECTANGLE,
                                     .properties = kRectangleProperties,
                                     .bitmap = 171,
                                     .stylePage = ElementStylePage::NoStylePage};

// 10: picture
constexpr ElementDefaultProperty kPictureDefaults[] = {kFromX,
                                                       kFromY,
                                                       kFromWidth,
                                                       kFromHeight,
                                                       kFromName,
                                                       text(PROPERTY_FILE_NAME, ""),
                                                       number(PROPERTY_SCROLL_BARS, 0),
                                                       number(PROPERTY_STYLE, 0),
                                                       number(PROPERTY_VISIBLE, 1)};
// The content is given by a file name and not by a text, so PROPERTY_TEXT is absent here and in
// the default set. There is no enabled state either.
constexpr DWORD kPictureProperties[] = {PROPERTY_X,      PROPERTY_Y,         PROPERTY_WIDTH,
                                        PROPERTY_HEIGHT, PROPERTY_FILE_NAME, PROPERTY_SCROLL_BARS,
                                        PROPERTY_STYLE,  PROPERTY_VISIBLE};
// The same eight properties in the same order as in the editor's list.
constexpr DWORD kPictureTextLines[] = {PROPERTY_X,      PROPERTY_Y,         PROPERTY_WIDTH,
                                       PROPERTY_HEIGHT, PROPERTY_FILE_NAME, PROPERTY_SCROLL_BARS,
                                       PROPERTY_STYLE,  PROPERTY_VISIBLE};
// Nine entries for eight lines, the extra one being the name from the block. The size of 40 by 40
// is that of the row's placement.
constexpr ElementTextDefault kPictureTextDefaults[] = {{PROPERTY_X, "10"},
                                                       {PROPERTY_Y, "0"},
                                                       {PROPERTY_WIDTH, "40"},
                                                       {PROPERTY_HEIGHT, "40"},
                                                       kName,
                                                       {PROPERTY_FILE_NAME, "0"},
                                                       {PROPERTY_SCROLL_BARS, "0"},
                                                       {PROPERTY_STYLE, "0"},
                                                       {PROPERTY_VISIBLE, "1"}};
// No general fields, events or tag are named, so these fields keep their defaults. That agrees
// with the lists above, which contain neither a text nor an enabled state, a tag or a tooltip.
constexpr ElementKindInfo kPicture{.kind = ELEMENT_PICTURE,
                                   .defaults = kPictureDefaults,
                                   .placement = placed(10, 10, 40, 40),
                                   .properties = kPictureProperties,
                                   .bitmap = 303,
                                   .stylePage = ElementStylePage::NoStylePage,
                                   .textWord = "Picture window",
                                   .textLines = kPictureTextLines,
                                   .textDefaults = kPictureTextDefaults};

// 11: super text field
constexpr ElementDefaultProperty kSuperTextDefaults[] = {kFromX,
                                                         kFromY,
                                                         kFromWidth,
                                                         kFromHeight,
                                                         kFromName,
                                                         text(PROPERTY_TEXT, "Supertextfield"),
                                                         number(PROPERTY_ENABLED, 1),
                                                         number(PROPERTY_BORDER, 0),
                                                         number(PROPERTY_ALIGNMENT, 0),
                                                         number(PROPERTY_VISIBLE, 1),
                                                         text(PROPERTY_FONT_NAME, "Arial"),
                                                         number(PROPERTY_FONT_SIZE, 10),
                                                         number(PROPERTY_FONT_WEIGHT, 400),
                                                         number(PROPERTY_FONT_STYLE, 1),
                                                         text(PROPERTY_TEXT_BACKGROUND_COLOUR, ""),
                                                         text(PROPERTY_TEXT_COLOUR, "")};
// The text field's nine properties come first, in the same order; then follow four for the font
// and two for the colours. That makes 15, against 16 entries in the default set, which also has
// the name.
constexpr DWORD kSuperTextProperties[] = {PROPERTY_X,          PROPERTY_Y,
                                          PROPERTY_WIDTH,      PROPERTY_HEIGHT,
                                          PROPERTY_TEXT,       PROPERTY_ENABLED,
                                          PROPERTY_BORDER,     PROPERTY_ALIGNMENT,
                                          PROPERTY_VISIBLE,    PROPERTY_FONT_NAME,
                                          PROPERTY_FONT_SIZE,  PROPERTY_FONT_WEIGHT,
                                          PROPERTY_FONT_STYLE, PROPERTY_TEXT_BACKGROUND_COLOUR,
                                          PROPERTY_TEXT_COLOUR};
// Stops after the font: the two colour properties of the editor's list have no line here, which
// leaves 13 of 15.
constexpr DWORD kSuperTextTextLines[] = {
    PROPERTY_X,         PROPERTY_Y,           PROPERTY_WIDTH,     PROPERTY_HEIGHT,  PROPERTY_TEXT,
    PROPERTY_ENABLED,   PROPERTY_BORDER,      PROPERTY_ALIGNMENT, PROPERTY_VISIBLE, PROPERTY_FONT_NAME,
    PROPERTY_FONT_SIZE, PROPERTY_FONT_WEIGHT, PROPERTY_FONT_STYLE};
// The font entries repeat the default set as texts: the numbers 10, 400 and 1 there are "10",
// "400" and "1" here. Change them in both lists if new and imported fields are to look the same.
constexpr ElementTextDefault kSuperTextTextDefaults[] = {{PROPERTY_X, "10"},
                                                         {PROPERTY_Y, "10"},
                                                         {PROPERTY_WIDTH, "45"},
                                                         {PROPERTY_HEIGHT, "12"},
                                                         kName,
                                                         {PROPERTY_TEXT, "Supertextfiels"},
                                                         {PROPERTY_ENABLED, "1"},
                                                         {PROPERTY_BORDER, "0"},
                                                         {PROPERTY_ALIGNMENT, "0"},
                                                         {PROPERTY_VISIBLE, "1"},
                                                         {PROPERTY_FONT_NAME, "Arial"},
                                                         {PROPERTY_FONT_SIZE, "10"},
                                                         {PROPERTY_FONT_WEIGHT, "400"},
                                                         {PROPERTY_FONT_STYLE, "1"}};
// Placed like the plain text field at 10, 10 with 45 by 12, but without its Alignment page,
// although the alignment is a property here too. Font and colours have no switch among the general
// fields.
constexpr ElementKindInfo kSuperText{.kind = ELEMENT_SUPER_TEXT,
                                     .defaults = kSuperTextDefaults,
                                     .placement = placed(10, 10, 45, 12),
                                     .properties = kSuperTextProperties,
                                     .bitmap = 311,
                                     .stylePage = ElementStylePage::NoStylePage,
                                     .general = {.enabled = true, .text = true},
                                     .textWord = "Super text field",
                                     .textLines = kSuperTextTextLines,
                                     .textDefaults = kSuperTextTextDefaults};

// 12: menu
constexpr ElementDefaultProperty kMenuDefaults[] = {kFromX, kFromName, text(PROPERTY_TEXT, ""),
                                                    number(PROPERTY_ENABLED, 1)};
// X is the only coordinate; the default set has no Y, width or height either. The menu item adds a
// Y.
constexpr DWORD kMenuProperties[] = {PROPERTY_X, PROPERTY_ENABLED, PROPERTY_TEXT};
// The three properties of the editor's list in the same order.
constexpr DWORD kMenuTextLines[] = {PROPERTY_X, PROPERTY_ENABLED, PROPERTY_TEXT};
// The name is not listed because the row sets textOverDefaults; the default set holds it as
// kFromName. The order differs from the text lines, with the text before the enabled state.
constexpr ElementTextDefault kMenuTextDefaults[] = {
    {PROPERTY_X, "10"}, {PROPERTY_TEXT, " "}, {PROPERTY_ENABLED, "1"}};
// Only the x of the placement carries a value, in keeping with a default set that has an X and no
// Y or size. The menu field is set on four rows: this one, the menu item, the separator and the
// submenu item.
constexpr ElementKindInfo kMenu{.kind = ELEMENT_MENU,
                                .defaults = kMenuDefaults,
                                .placement = placed(1, 0, 0, 0),
                                .properties = kMenuProperties,
                                .bitmap = 171,
                                .stylePage = ElementStylePage::NoStylePage,
                                .menu = true,
                                .textWord = "Horizontal menu item",
                                .textLines = kMenuTextLines,
                                .textDefaults = kMenuTextDefaults,
                                .textOverDefaults = true};

// 13: menu item
constexpr ElementDefaultProperty kMenuItemDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromName,
                                                        text(PROPERTY_TEXT, ""),
                                                        number(PROPERTY_ENABLED, 1),
                                                        number(PROPERTY_EXIT, 0),
                                                        number(PROPERTY_CHECKED, 0)};
// The horizontal menu's three properties plus a Y, the exit mark and the check mark. The submenu
// item has the same list with its level in place of PROPERTY_EXIT.
constexpr DWORD kMenuItemProperties[] = {PROPERTY_X,    PROPERTY_Y,    PROPERTY_ENABLED,
                                         PROPERTY_TEXT, PROPERTY_EXIT, PROPERTY_CHECKED};
// Equal to the editor's list, entry for entry.
constexpr DWORD kMenuItemTextLines[] = {PROPERTY_X,    PROPERTY_Y,    PROPERTY_ENABLED,
                                        PROPERTY_TEXT, PROPERTY_EXIT, PROPERTY_CHECKED};
// One entry for each text line and no name, which goes with the textOverDefaults of the row. The
// order differs from the lines, with the text before the enabled state.
constexpr ElementTextDefault kMenuItemTextDefaults[] = {{PROPERTY_X, "10"},   {PROPERTY_Y, "50"},
                                                        {PROPERTY_TEXT, " "}, {PROPERTY_ENABLED, "1"},
                                                        {PROPERTY_EXIT, "0"}, {PROPERTY_CHECKED, "0"}};
// The menu item is the only one of the four menu kinds with an event; the rows of the menu, the
// separator and the submenu item name none.
constexpr DWORD kMenuItemEvents[] = {ELEMENT_EVENT_MENU_CHOSEN};
// The width and height in the placement are 0 because the kind has no size properties, so do not
// read them as a real size. Both coordinates are 1, while the horizontal menu has 1 and 0.
constexpr ElementKindInfo kMenuItem{.kind = ELEMENT_MENU_ITEM,
                                    .defaults = kMenuItemDefaults,
                                    .placement = placed(1, 1, 0, 0),
                                    .properties = kMenuItemProperties,
                                    .events = kMenuItemEvents,
                                    .bitmap = 171,
                                    .stylePage = ElementStylePage::NoStylePage,
                                    .menu = true,
                                    .textWord = "Vertical menu item",
                                    .textLines = kMenuItemTextLines,
                                    .textDefaults = kMenuItemTextDefaults,
                                    .textOverDefaults = true};

// 14: menu separator
constexpr ElementDefaultProperty kMenuSeparatorDefaults[] = {kFromX, kFromY, kFromName};
// A separator has a position and nothing else to edit: no text, no enabled state and no check
// mark.
constexpr DWORD kMenuSeparatorProperties[] = {PROPERTY_X, PROPERTY_Y};
// The same two properties as in the editor's list.
constexpr DWORD kMenuSeparatorTextLines[] = {PROPERTY_X, PROPERTY_Y};
// Two entries, one for each text line. The name is missing as in the other menu kinds.
constexpr ElementTextDefault kMenuSeparatorTextDefaults[] = {{PROPERTY_X, "10"}, {PROPERTY_Y, "50"}};
// The name still comes into the element through kFromName in the default set, although neither the
// editor nor the text lines mention it. No events are named, so a separator has none to offer a
// script.
constexpr ElementKindInfo kMenuSeparator{.kind = ELEMENT_MENU_SEPARATOR,
                                         .defaults = kMenuSeparatorDefaults,
                                         .placement = placed(1, 1, 0, 0),
                                         .properties = kMenuSeparatorProperties,
                                         .bitmap = 171,
                                         .stylePage = ElementStylePage::NoStylePage,
                                         .menu = true,
                                         .textWord = "Vertical menu separator",
                                         .textLines = kMenuSeparatorTextLines,
                                         .textDefaults = kMenuSeparatorTextDefaults,
                                         .textOverDefaults = true};

// 15: tab control
constexpr ElementDefaultProperty kTabControlDefaults[] = {kFromX,
                                                          kFromY,
                                                          kFromWidth,
                                                          kFromHeight,
                                                          number(PROPERTY_TAB_STOP, 0),
                                                          kFromName,
                                                          number(PROPERTY_ENABLED, 1),
                                                          number(PROPERTY_VISIBLE, 1),
                                                          number(PROPERTY_STYLE, 0)};
// There is no tag, tooltip or text here. The eight properties follow the default set, which has
// the name besides.
constexpr DWORD kTabControlProperties[] = {PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,
                                           PROPERTY_HEIGHT,  PROPERTY_TAB_STOP, PROPERTY_ENABLED,
                                           PROPERTY_VISIBLE, PROPERTY_STYLE};
// The same eight properties as in the editor's list, with the tab stop moved to the end.
constexpr DWORD kTabControlTextLines[] = {PROPERTY_X,      PROPERTY_Y,       PROPERTY_WIDTH,
                                          PROPERTY_HEIGHT, PROPERTY_ENABLED, PROPERTY_VISIBLE,
                                          PROPERTY_STYLE,  PROPERTY_TAB_STOP};
// An imported tab control does not start like a new one: tab stop and style are "1" here and 0 in
// the default set. PROPERTY_TAB_NUMBERS and PROPERTY_GROUP occur in this list but in none of the
// kind's others.
constexpr ElementTextDefault kTabControlTextDefaults[] = {{PROPERTY_X, "10"},
                                                          {PROPERTY_Y, "50"},
                                                          {PROPERTY_WIDTH, "50"},
                                                          {PROPERTY_HEIGHT, "50"},
                                                          {PROPERTY_GROUP, "0"},
                                                          {PROPERTY_TAB_STOP, "1"},
                                                          kName,
                                                          {PROPERTY_ENABLED, "1"},
                                                          {PROPERTY_VISIBLE, "1"},
                                                          {PROPERTY_TAB_NUMBERS, "1"},
                                                          {PROPERTY_STYLE, "1"}};
// Changing the tab is the only event. The focus codes are not included although the kind has a tab
// stop.
constexpr DWORD kTabControlEvents[] = {ELEMENT_EVENT_TAB_CHANGED};
// Of the general fields only the enabled state is on, which fits the lists above without text, tag
// and tooltip. The placement of 10, 50, 50, 50 is repeated as text in the import list.
constexpr ElementKindInfo kTabControl{.kind = ELEMENT_TAB_CONTROL,
                                      .defaults = kTabControlDefaults,
                                      .placement = placed(10, 50, 50, 50),
                                      .properties = kTabControlProperties,
                                      .events = kTabControlEvents,
                                      .bitmap = 309,
                                      .stylePage = ElementStylePage::Style,
                                      .general = {.enabled = true},
                                      .textWord = "Tab control",
                                      .textLines = kTabControlTextLines,
                                      .textDefaults = kTabControlTextDefaults};

// 16: script
constexpr ElementDefaultProperty kScriptDefaults[] = {number(PROPERTY_STYLE, 0), kFromName,
                                                      text(PROPERTY_TAG, kTag)};
// No coordinates, size, visibility or enabled state: a script has nothing to show on a form, so
// only its style and tag can be edited.
constexpr DWORD kScriptProperties[] = {PROPERTY_STYLE, PROPERTY_TAG};
// The same two properties as in the editor's list.
constexpr DWORD kScriptTextLines[] = {PROPERTY_STYLE, PROPERTY_TAG};
// Three entries for two lines; the third is the name, which matters here because a script is
// called by it.
constexpr ElementTextDefault kScriptTextDefaults[] = {{PROPERTY_STYLE, "0"}, kName, {PROPERTY_TAG, kTag}};
// The one event code, which no other kind uses.
constexpr DWORD kScriptEvents[] = {ELEMENT_EVENT_SCRIPT};
// The only row with calledByName set, so is_called_by_name answers true for scripts alone. No
// placement is named, in line with a default set that has no coordinates. To make another kind
// callable by name, set the field in its row; the function needs no change.
constexpr ElementKindInfo kScript{.kind = ELEMENT_SCRIPT,
                                  .defaults = kScriptDefaults,
                                  .properties = kScriptProperties,
                                  .events = kScriptEvents,
                                  .bitmap = 171,
                                  .stylePage = ElementStylePage::NoStylePage,
                                  .calledByName = true,
                                  .textWord = "Script",
                                  .textLines = kScriptTextLines,
                                  .textDefaults = kScriptTextDefaults};

// 17: grid
constexpr ElementDefaultProperty kGridDefaults[] = {kFromX,
                                                    kFromY,
                                                    kFromWidth,
                                                    kFromHeight,
                                                    number(PROPERTY_TAB_STOP, 0),
                                                    kFromName,
                                                    number(PROPERTY_ENABLED, 1),
                                                    number(PROPERTY_VISIBLE, 1),
                                                    number(PROPERTY_ROWS, 4),
                                                    number(PROPERTY_COLUMNS, 3),
                                                    number(PROPERTY_ROW_HEIGHT, 15),
                                                    number(PROPERTY_COLUMN_WIDTH, 25),
                                                    text(PROPERTY_TAG, kTag),
                                                    text(PROPERTY_CELL_COLOUR, ""),
                                                    text(PROPERTY_HEADING_COLOUR, ""),
                                                    text(PROPERTY_BORDER_COLOUR, ""),
                                                    number(PROPERTY_STYLE, 0),
                                                    number(PROPERTY_BORDER, 0),
                                                    text(PROPERTY_FONT_NAME, ""),
                                                    number(PROPERTY_FONT_SIZE, 0),
                                                    number(PROPERTY_FONT_WEIGHT, 0),
                                                    number(PROPERTY_FONT_STYLE, 0)};
// 21 properties, the default set without the name. The font style stands before size and weight
// here but after them in the default set, so positions in the two lists do not correspond.
constexpr DWORD kGridProperties[] = {PROPERTY_X,
                                     PROPERTY_Y,
                                     PROPERTY_WIDTH,
                                     PROPERTY_HEIGHT,
                                     PROPERTY_TAB_STOP,
                                     PROPERTY_ENABLED,
                                     PROPERTY_VISIBLE,
                                     PROPERTY_ROWS,
                                     PROPERTY_COLUMNS,
                                     PROPERTY_ROW_HEIGHT,
                                     PROPERTY_COLUMN_WIDTH,
                                     PROPERTY_TAG,
                                     PROPERTY_CELL_COLOUR,
                                     PROPERTY_HEADING_COLOUR,
                                     PROPERTY_BORDER_COLOUR,
                                     PROPERTY_STYLE,
                                     PROPERTY_BORDER,
                                     PROPERTY_FONT_NAME,
                                     PROPERTY_FONT_STYLE,
                                     PROPERTY_FONT_SIZE,
                                     PROPERTY_FONT_WEIGHT};
// The same 21 properties as in the editor's list, with two differences in order: visible comes
// before enabled, and the font style comes last.
constexpr DWORD kGridTextLines[] = {PROPERTY_X,
                                    PROPERTY_Y,
                                    PROPERTY_WIDTH,
                                    PROPERTY_HEIGHT,
                                    PROPERTY_TAB_STOP,
                                    PROPERTY_VISIBLE,
                                    PROPERTY_ENABLED,
                                    PROPERTY_ROWS,
                                    PROPERTY_COLUMNS,
                                    PROPERTY_ROW_HEIGHT,
                                    PROPERTY_COLUMN_WIDTH,
                                    PROPERTY_TAG,
                                    PROPERTY_CELL_COLOUR,
                                    PROPERTY_HEADING_COLOUR,
                                    PROPERTY_BORDER_COLOUR,
                                    PROPERTY_STYLE,
                                    PROPERTY_BORDER,
                                    PROPERTY_FONT_NAME,
                                    PROPERTY_FONT_SIZE,
                                    PROPERTY_FONT_WEIGHT,
                                    PROPERTY_FONT_STYLE};
// Rows, columns, row height and column width are the 4, 3, 15 and 25 of the default set written as
// texts. The three colours and the font name set the third member, as the format of the edit field
// does; the other entries leave it at its default.
constexpr ElementTextDefault kGridTextDefaults[] = {{PROPERTY_X, "10"},
                                                    {PROPERTY_Y, "30"},
                                                    {PROPERTY_WIDTH, "60"},
                                                    {PROPERTY_HEIGHT, "40"},
                                                    {PROPERTY_TAB_STOP, "10"},
                                                    kName,
                                                    {PROPERTY_ENABLED, "1"},
                                                    {PROPERTY_VISIBLE, "1"},
                                                    {PROPERTY_ROWS, "4"},
                                                    {PROPERTY_COLUMNS, "3"},
                                                    {PROPERTY_ROW_HEIGHT, "15"},
                                                    {PROPERTY_COLUMN_WIDTH, "25"},
                                                    {PROPERTY_TAG, kTag},
                                                    {PROPERTY_CELL_COLOUR, "", true},
                                                    {PROPERTY_HEADING_COLOUR, "", true},
                                                    {PROPERTY_BORDER_COLOUR, "", true},
                                                    {PROPERTY_STYLE, "0"},
                                                    {PROPERTY_BORDER, "25"},
                                                    {PROPERTY_FONT_NAME, "", true},
                                                    {PROPERTY_FONT_SIZE, "0"},
                                                    {PROPERTY_FONT_WEIGHT, "0"},
                                                    {PROPERTY_FONT_STYLE, "0"}};
// The only row with the Grid style page. The tooltip is off among the general fields, and the kind
// has no PROPERTY_TOOLTIP; across the table that field is on exactly where the editor's list has
// the property. Keep the two in step when adding a tooltip.
constexpr ElementKindInfo kGrid{.kind = ELEMENT_GRID,
                                .defaults = kGridDefaults,
                                .placement = placed(10, 30, 60, 40),
                                .properties = kGridProperties,
                                .events = kPointerEvents,
                                .bitmap = 313,
                                .stylePage = ElementStylePage::Grid,
                                .general = {.enabled = true, .tag = true},
                                .hasTag = true,
                                .textWord = "Grid",
                                .textLines = kGridTextLines,
                                .textDefaults = kGridTextDefaults};

// 18: progress bar
constexpr ElementDefaultProperty kProgressBarDefaults[] = {kFromX,
                                                           kFromY,
                                                           kFromWidth,
                                                           kFromHeight,
                                                           kFromName,
                                                           number(PROPERTY_VISIBLE, 1),
                                                           text(PROPERTY_TAG, kTag)};
// No tab stop and no enabled state, here or in the default set; the general fields in the row
// accordingly switch on the tag only.
constexpr DWORD kProgressBarProperties[] = {PROPERTY_X,      PROPERTY_Y,       PROPERTY_WIDTH,
                                            PROPERTY_HEIGHT, PROPERTY_VISIBLE, PROPERTY_TAG};
// The same six properties in the same order as in the editor's list.
constexpr DWORD kProgressBarTextLines[] = {PROPERTY_X,      PROPERTY_Y,       PROPERTY_WIDTH,
                                           PROPERTY_HEIGHT, PROPERTY_VISIBLE, PROPERTY_TAG};
// PROPERTY_45 and PROPERTY_46 are named in this list only, so an imported progress bar gets them
// with "0" and "100", while the default set of a new one does not contain them. Position and size
// repeat the placement of 10, 40, 70, 10.
constexpr ElementTextDefault kProgressBarTextDefaults[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "40"}, {PROPERTY_WIDTH, "70"}, {PROPERTY_HEIGHT, "10"}, kName,
    {PROPERTY_VISIBLE, "1"}, {PROPERTY_45, "0"}, {PROPERTY_46, "100"},   {PROPERTY_TAG, kTag}};
// No events are named. The style page is NoStyleSettings, as for the check box and the frame box,
// and not the NoStylePage of kinds such as the picture.
constexpr ElementKindInfo kProgressBar{.kind = ELEMENT_PROGRESS_BAR,
                                       .defaults = kProgressBarDefaults,
                                       .placement = placed(10, 40, 70, 10),
                                       .properties = kProgressBarProperties,
                                       .bitmap = 312,
                                       .stylePage = ElementStylePage::NoStyleSettings,
                                       .general = {.tag = true},
                                       .hasTag = true,
                                       .textWord = "Progress bar",
                                       .textLines = kProgressBarTextLines,
                                       .textDefaults = kProgressBarTextDefaults};

// 19: submenu item
constexpr ElementDefaultProperty kSubmenuItemDefaults[] = {kFromX,
                                                           kFromY,
                                                           kFromName,
                                                           text(PROPERTY_TEXT, ""),
                                                           number(PROPERTY_ENABLED, 1),
                                                           number(PROPERTY_SUBMENU_LEVEL, 21),
                                                           number(PROPERTY_CHECKED, 0)};
// The menu item's list with PROPERTY_SUBMENU_LEVEL in the place of PROPERTY_EXIT; the rest is the
// same and in the same order.
constexpr DWORD kSubmenuItemProperties[] = {
    PROPERTY_X, PROPERTY_Y, PROPERTY_ENABLED, PROPERTY_TEXT, PROPERTY_SUBMENU_LEVEL, PROPERTY_CHECKED};
// Equal to the editor's list, entry for entry.
constexpr DWORD kSubmenuItemTextLines[] = {
    PROPERTY_X, PROPERTY_Y, PROPERTY_ENABLED, PROPERTY_TEXT, PROPERTY_SUBMENU_LEVEL, PROPERTY_CHECKED};
// One entry for each of the six lines, with the text before the enabled state. There is no name,
// as in the other menu kinds, and the row sets textOverDefaults.
constexpr ElementTextDefault kSubmenuItemTextDefaults[] = {{PROPERTY_X, "10"},
                                                           {PROPERTY_Y, "50"},
                                                           {PROPERTY_TEXT, " "},
                                                           {PROPERTY_ENABLED, "1"},
                                                           {PROPERTY_SUBMENU_LEVEL, "0"},
                                                           {PROPERTY_CHECKED, "0"}};
// This kind stands apart from the menu kinds 12 to 14 because the table follows the kind codes.
// Code that wants all menu kinds should therefore test the menu field and not a range of codes.
// Unlike the menu item, the row names no events.
constexpr ElementKindInfo kSubmenuItem{.kind = ELEMENT_SUBMENU_ITEM,
                                       .defaults = kSubmenuItemDefaults,
                                       .placement = placed(1, 1, 0, 0),
                                       .properties = kSubmenuItemProperties,
                                       .bitmap = 171,
                                       .stylePage = ElementStylePage::NoStylePage,
                                       .menu = true,
                                       .textWord = "Vertical popup menu",
                                       .textLines = kSubmenuItemTextLines,
                                       .textDefaults = kSubmenuItemTextDefaults,
                                       .textOverDefaults = true};

// 20: date and time picker
constexpr ElementDefaultProperty kDateTimeDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        kFromName,
                                                        number(PROPERTY_ENABLED, 1),
                                                        number(PROPERTY_VISIBLE, 1),
                                                        number(PROPERTY_STYLE, 0),
                                                        text(PROPERTY_TAG, kTag),
                                                        text(PROPERTY_FORMAT, "")};
// The tag stands before the style here, while the default set has it after. The format is shared
// with the edit field and the rich edit field.
constexpr DWORD kDateTimeProperties[] = {
    PROPERTY_X,       PROPERTY_Y,       PROPERTY_WIDTH, PROPERTY_HEIGHT, PROPERTY_TAB_STOP,
    PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_TAG,   PROPERTY_STYLE,  PROPERTY_FORMAT};
// The same ten properties as in the editor's list, with the style before the tag.
constexpr DWORD kDateTimeTextLines[] = {
    PROPERTY_X,       PROPERTY_Y,       PROPERTY_WIDTH, PROPERTY_HEIGHT, PROPERTY_TAB_STOP,
    PROPERTY_ENABLED, PROPERTY_VISIBLE, PROPERTY_STYLE, PROPERTY_TAG,    PROPERTY_FORMAT};
// These measures are independent of the row's placement: 50 by 36 at 10, 50 here against 100 by 12
// at 10, 30 there. Changing one does not change the other.
constexpr ElementTextDefault kDateTimeTextDefaults[] = {
    {PROPERTY_X, "10"},       {PROPERTY_Y, "50"},      {PROPERTY_WIDTH, "50"},  {PROPERTY_HEIGHT, "36"},
    {PROPERTY_TAB_STOP, "0"}, {PROPERTY_ENABLED, "1"}, {PROPERTY_VISIBLE, "1"}, {PROPERTY_STYLE, "0"},
    {PROPERTY_TAG, kTag},     {PROPERTY_FORMAT, " "}};
// The focus events come from the shared list, so the picker has no event of its own for a changed
// date. The tooltip is off, as the kind has no such property.
constexpr ElementKindInfo kDateTime{.kind = ELEMENT_DATE_TIME,
                                    .defaults = kDateTimeDefaults,
                                    .placement = placed(10, 30, 100, 12),
                                    .properties = kDateTimeProperties,
                                    .events = kFocusEvents,
                                    .bitmap = 307,
                                    .stylePage = ElementStylePage::Style,
                                    .general = {.enabled = true, .tag = true},
                                    .hasTag = true,
                                    .textWord = "Date and Time picker",
                                    .textLines = kDateTimeTextLines,
                                    .textDefaults = kDateTimeTextDefaults,
                                    .textOverDefaults = true};

// 21: month calendar
constexpr ElementDefaultProperty kMonthCalendarDefaults[] = {kFromX,
                                                             kFromY,
                                                             kFromWidth,
                                                             kFromHeight,
                                                             number(PROPERTY_TAB_STOP, 0),
                                                             kFromName,
                                                             number(PROPERTY_ENABLED, 1),
                                                             number(PROPERTY_VISIBLE, 1),
                                                             number(PROPERTY_STYLE, 0),
                                                             text(PROPERTY_TAG, kTag)};
// The date and time picker's list without the format; again the tag comes before the style.
constexpr DWORD kMonthCalendarProperties[] = {PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,
                                              PROPERTY_HEIGHT,  PROPERTY_TAB_STOP, PROPERTY_ENABLED,
                                              PROPERTY_VISIBLE, PROPERTY_TAG,      PROPERTY_STYLE};
// The same nine properties as in the editor's list, with the style before the tag.
constexpr DWORD kMonthCalendarTextLines[] = {PROPERTY_X,       PROPERTY_Y,        PROPERTY_WIDTH,
                                             PROPERTY_HEIGHT,  PROPERTY_TAB_STOP, PROPERTY_ENABLED,
                                             PROPERTY_VISIBLE, PROPERTY_STYLE,    PROPERTY_TAG};
// Nine entries, one for each text line and in the same order, without a name. The size is 50 by 36
// here, while the placement in the row says 60 by 40.
constexpr ElementTextDefault kMonthCalendarTextDefaults[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "50"},       {PROPERTY_WIDTH, "50"},
    {PROPERTY_HEIGHT, "36"}, {PROPERTY_TAB_STOP, "0"}, {PROPERTY_ENABLED, "1"},
    {PROPERTY_VISIBLE, "1"}, {PROPERTY_STYLE, "0"},    {PROPERTY_TAG, kTag}};
// No events are named, not even the focus events that the date and time picker has, although both
// kinds have a tab stop. The placement of 10, 30, 60, 40 is the same as the grid's.
constexpr ElementKindInfo kMonthCalendar{.kind = ELEMENT_MONTH_CALENDAR,
                                         .defaults = kMonthCalendarDefaults,
                                         .placement = placed(10, 30, 60, 40),
                                         .properties = kMonthCalendarProperties,
                                         .bitmap = 308,
                                         .stylePage = ElementStylePage::Style,
                                         .general = {.enabled = true, .tag = true},
                                         .hasTag = true,
                                         .textWord = "Month calendar",
                                         .textLines = kMonthCalendarTextLines,
                                         .textDefaults = kMonthCalendarTextDefaults,
                                         .textOverDefaults = true};

// 22: rich edit field
constexpr ElementDefaultProperty kRichEditDefaults[] = {kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        kFromName,
                                                        text(PROPERTY_TEXT, "Rich edit field"),
                                                        number(PROPERTY_ENABLED, 1),
                                                        number(PROPERTY_BORDER, 1),
                                                        number(PROPERTY_INPUT_STYLE, 0),
                                                        number(PROPERTY_TEXT_LENGTH, 0),
                                                        number(PROPERTY_VISIBLE, 1),
                                                        number(PROPERTY_ALIGNMENT, 0),
                                                        number(PROPERTY_SCROLL_BARS, 0),
                                                        number(PROPERTY_STYLE, 0),
                                                        text(PROPERTY_FORMAT, ""),
                                                        text(PROPERTY_TAG, kTag),
                                                        text(PROPERTY_BACKGROUND_COLOUR, ""),
                                                        text(PROPERTY_TOOLTIP, "")};
// The edit field's 17 properties in the same order, with the background colour inserted before the
// tooltip. A property that both kinds should have must be added to each of their lists.
constexpr DWORD kRichEditProperties[] = {PROPERTY_X,
                                         PROPERTY_Y,
                                         PROPERTY_WIDTH,
                                         PROPERTY_HEIGHT,
                                         PROPERTY_TEXT,
                                         PROPERTY_TAB_STOP,
                                         PROPERTY_ENABLED,
                                         PROPERTY_BORDER,
                                         PROPERTY_INPUT_STYLE,
                                         PROPERTY_TEXT_LENGTH,
                                         PROPERTY_VISIBLE,
                                         PROPERTY_ALIGNMENT,
                                         PROPERTY_SCROLL_BARS,
                                         PROPERTY_STYLE,
                                         PROPERTY_FORMAT,
                                         PROPERTY_TAG,
                                         PROPERTY_BACKGROUND_COLOUR,
                                         PROPERTY_TOOLTIP};
// Equal to the editor's list, entry for entry, with 18 lines.
constexpr DWORD kRichEditTextLines[] = {PROPERTY_X,
                                        PROPERTY_Y,
                                        PROPERTY_WIDTH,
                                        PROPERTY_HEIGHT,
                                        PROPERTY_TEXT,
                                        PROPERTY_TAB_STOP,
                                        PROPERTY_ENABLED,
                                        PROPERTY_BORDER,
                                        PROPERTY_INPUT_STYLE,
                                        PROPERTY_TEXT_LENGTH,
                                        PROPERTY_VISIBLE,
                                        PROPERTY_ALIGNMENT,
                                        PROPERTY_SCROLL_BARS,
                                        PROPERTY_STYLE,
                                        PROPERTY_FORMAT,
                                        PROPERTY_TAG,
                                        PROPERTY_BACKGROUND_COLOUR,
                                        PROPERTY_TOOLTIP};
// Border and alignment differ from a new element: "0" and "1" here, 1 and 0 in the default set.
// Position and size also stand apart from the row's placement, with 50 by 36 here against 65 by 12
// there. There is no name entry, in line with textOverDefaults in the row.
constexpr ElementTextDefault kRichEditTextDefaults[] = {{PROPERTY_X, "10"},
                                                        {PROPERTY_Y, "50"},
                                                        {PROPERTY_WIDTH, "50"},
                                                        {PROPERTY_HEIGHT, "36"},
                                                        {PROPERTY_TAB_STOP, "0"},
                                                        {PROPERTY_TEXT, " "},
                                                        {PROPERTY_ENABLED, "1"},
                                                        {PROPERTY_BORDER, "0"},
                                                        {PROPERTY_INPUT_STYLE, "0"},
                                                        {PROPERTY_TEXT_LENGTH, "0"},
                                                        {PROPERTY_VISIBLE, "1"},
                                                        {PROPERTY_ALIGNMENT, "1"},
                                                        {PROPERTY_SCROLL_BARS, "0"},
                                                        {PROPERTY_STYLE, "0"},
                                                        {PROPERTY_FORMAT, ""},
                                                        {PROPERTY_TAG, kTag},
                                                        {PROPERTY_BACKGROUND_COLOUR, " "},
                                                        {PROPERTY_TOOLTIP, ""}};
// Events and general fields are the same as for the edit field, but the style page is NoStylePage,
// so the style properties are reached through the editor's property list only.
constexpr ElementKindInfo kRichEdit{.kind = ELEMENT_RICH_EDIT,
                                    .defaults = kRichEditDefaults,
                                    .placement = placed(10, 30, 65, 12),
                                    .properties = kRichEditProperties,
                                    .events = kFocusEvents,
                                    .bitmap = 310,
                                    .stylePage = ElementStylePage::NoStylePage,
                                    .general = {.enabled = true, .text = true, .tag = true, .toolTip = true},
                                    .hasTag = true,
                                    .textWord = "Rich edit field",
                                    .textLines = kRichEditTextLines,
                                    .textDefaults = kRichEditTextDefaults,
                                    .textOverDefaults = true};

// 23: list view
constexpr ElementDefaultProperty kListViewDefaults[] = {kFromName,
                                                        kFromX,
                                                        kFromY,
                                                        kFromWidth,
                                                        kFromHeight,
                                                        number(PROPERTY_TAB_STOP, 0),
                                                        number(PROPERTY_STYLE, 0),
                                                        number(PROPERTY_COLUMN_WIDTH, 100),
                                                        number(PROPERTY_COLUMNS, 2),
                                                        number(PROPERTY_VISIBLE, 1),
                                                        number(PROPERTY_ENABLED, 1),
                                                        text(PROPERTY_TAG, kTag),
                                                        text(PROPERTY_BACKGROUND_COLOUR, " "),
                                                        text(PROPERTY_TEXT_BACKGROUND_COLOUR, " "),
                                                        text(PROPERTY_TEXT_COLOUR, " "),
                                                        text(PROPERTY_TOOLTIP, "")};
// The only kind with all three of background, text background and text colour; the super text
// field lacks the first and the rich edit field has only the first. The 15 properties are the
// default set without the name.
constexpr DWORD kListViewProperties[] = {PROPERTY_X,
                                         PROPERTY_Y,
                                         PROPERTY_WIDTH,
                                         PROPERTY_HEIGHT,
                                         PROPERTY_TAB_STOP,
                                         PROPERTY_STYLE,
                                         PROPERTY_COLUMN_WIDTH,
                                         PROPERTY_COLUMNS,
                                         PROPERTY_VISIBLE,
                                         PROPERTY_ENABLED,
                                         PROPERTY_TAG,
                                         PROPERTY_BACKGROUND_COLOUR,
                                         PROPERTY_TEXT_BACKGROUND_COLOUR,
                                         PROPERTY_TEXT_COLOUR,
                                         PROPERTY_TOOLTIP};
// Equal to the editor's list, entry for entry.
constexpr DWORD kListViewTextLines[] = {PROPERTY_X,
                                        PROPERTY_Y,
                                        PROPERTY_WIDTH,
                                        PROPERTY_HEIGHT,
                                        PROPERTY_TAB_STOP,
                                        PROPERTY_STYLE,
                                        PROPERTY_COLUMN_WIDTH,
                                        PROPERTY_COLUMNS,
                                        PROPERTY_VISIBLE,
                                        PROPERTY_ENABLED,
                                        PROPERTY_TAG,
                                        PROPERTY_BACKGROUND_COLOUR,
                                        PROPERTY_TEXT_BACKGROUND_COLOUR,
                                        PROPERTY_TEXT_COLOUR,
                                        PROPERTY_TOOLTIP};
// One entry for each of the 15 text lines, in the same order. The numbers match the default set,
// for example "100" for the column width and "2" for the columns. The three colours hold a single
// blank in both places, so code that reads them must not expect a number there.
constexpr ElementTextDefault kListViewTextDefaults[] = {{PROPERTY_X, "10"},
                                                        {PROPERTY_Y, "50"},
                                                        {PROPERTY_WIDTH, "50"},
                                                        {PROPERTY_HEIGHT, "36"},
                                                        {PROPERTY_TAB_STOP, "0"},
                                                        {PROPERTY_STYLE, "0"},
                                                        {PROPERTY_COLUMN_WIDTH, "100"},
                                                        {PROPERTY_COLUMNS, "2"},
                                                        {PROPERTY_VISIBLE, "1"},
                                                        {PROPERTY_ENABLED, "1"},
                                                        {PROPERTY_TAG, kTag},
                                                        {PROPERTY_BACKGROUND_COLOUR, " "},
                                                        {PROPERTY_TEXT_BACKGROUND_COLOUR, " "},
                                                        {PROPERTY_TEXT_COLOUR, " "},
                                                        {PROPERTY_TOOLTIP, ""}};

// Shares kPointerEvents with the grid, so it reports clicks but has no code for a changed
// selection as the list box does. Its default set is the only one that starts with the name.
constexpr ElementKindInfo kListView{.kind = ELEMENT_LIST_VIEW,
                                    .defaults = kListViewDefaults,
                                    .placement = placed(10, 50, 50, 36),
                                    .properties = kListViewProperties,
                                    .events = kPointerEvents,
                                    .bitmap = 291,
                                    .stylePage = ElementStylePage::NoStylePage,
                                    .general = {.enabled = true, .tag = true, .toolTip = true},
                                    .hasTag = true,
                                    .textWord = "List control",
                                    .textLines = kListViewTextLines,
                                    .textDefaults = kListViewTextDefaults,
                                    .textOverDefaults = true};

// to_array takes its size from the number of rows, and that size has to equal ELEMENT_KIND_COUNT
// or the initialisation does not compile. The rows are copied into the table, but the lists they
// refer to are not. A new kind needs its section above, its code and its place in this order.
constexpr std::array<ElementKindInfo, ELEMENT_KIND_COUNT> kRows = std::to_array<ElementKindInfo>({
    kPushbutton,  kRadioButton, kCheckBox,      kTextField,     kEditField, kMultiLineEdit,
    kListBox,     kComboBox,    kFrameBox,      kRectangle,     kPicture,   kSuperText,
    kMenu,        kMenuItem,    kMenuSeparator, kTabControl,    kScript,    kGrid,
    kProgressBar, kSubmenuItem, kDateTime,      kMonthCalendar, kRichEdit,  kListView,
});

// The array size guards the number of rows; this guards their order. If script and grid changed
// places, kRows[16].kind would be 17 and the result false. A row entered twice is found in the
// same way, since one of its two places does not match its kind.
constexpr bool rows_stand_at_their_kinds() {
    for (DWORD kind = 0; kind < ELEMENT_KIND_COUNT; ++kind)
        if (kRows[kind].kind != kind) return false;
    return true;
}
// element_kind_info takes a row by its index without looking at the kind in it, so a misplaced row
// has to stop the build here instead of giving wrong facts at run time.
static_assert(rows_stand_at_their_kinds(), "the row of each kind stands at its kind");

} // namespace

// The index in the span is the kind's code. The span refers to the constant table itself, so it
// stays valid for the whole run and nothing has to be released.
std::span<const ElementKindInfo> element_kinds() {
    return kRows;
}

// Returns null for a code outside the table, so a caller with a kind read from a record has to
// test the result before using it.
const ElementKindInfo* element_kind_info(DWORD kind) {
    // DWORD is unsigned, so the one comparison covers every bad code; a -1 converted to it becomes
    // a huge number and fails as well.
    return kind < ELEMENT_KIND_COUNT ? &kRows[kind] : nullptr;
}

// An element of an unknown kind counts as not called by name: the null pointer ends the test
// before calledByName is read.
bool is_called_by_name(const ElementRecord& element) {
    const ElementKindInfo* info = element_kind_info(element.kind);
    return info && info->calledByName;
}
