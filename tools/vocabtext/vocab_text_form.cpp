// The readers of form and element blocks: a form block makes a new user form with its objects and form
// properties; an element block adds one element, with the property set of its kind, to a form that is
// already in the vocab. Every key is looked up in the whole block, so a key read twice reads the same.
#include <iterator>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "core/vocab/vocab_write_run.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "runtime/host/interp_services.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// The key of each property in form and element blocks.
struct PropertyKey {
    DWORD number;
    const char* key;
};
constexpr PropertyKey kPropertyKeys[] = {
    {PROPERTY_X, "Horizontal position"},
    {PROPERTY_Y, "Vertical position"},
    {PROPERTY_WIDTH, "Width"},
    {PROPERTY_HEIGHT, "Height"},
    {PROPERTY_GROUP, "Beginning of group"},
    {PROPERTY_TAB_STOP, "Tab stop"},
    {PROPERTY_TEXT, "Text"},
    {PROPERTY_FILE_NAME, "Filename"},
    {PROPERTY_TAB_POSITIONS, "Tab positions"},
    {PROPERTY_SCROLL_BARS, "Scroll bars"},
    {PROPERTY_HELP_ID, "Help ID"},
    {PROPERTY_ENABLED, "Enabled"},
    {PROPERTY_BORDER, "Border style"},
    {PROPERTY_TEXT_LENGTH, "Length of text"},
    {PROPERTY_VISIBLE, "Visible"},
    {PROPERTY_FONT_NAME, "Font name"},
    {PROPERTY_FONT_SIZE, "Font size"},
    {PROPERTY_FONT_WEIGHT, "Font weight"},
    {PROPERTY_FONT_STYLE, "Font style"},
    {PROPERTY_DEFAULT_BUTTON, "Default button"},
    {PROPERTY_STYLE, "Style"},
    {PROPERTY_CHECKED, "Checked"},
    {PROPERTY_COLUMN_WIDTH, "Column width"},
    {PROPERTY_EXIT, "Exit"},
    {PROPERTY_ALIGNMENT, "Alignment"},
    {PROPERTY_INPUT_STYLE, "Text input style"},
    {PROPERTY_TAB_NUMBERS, "Tab numbers"},
    {PROPERTY_FORMAT, "Format string"},
    {PROPERTY_WAVE_FILE, "Wave filename"},
    {PROPERTY_SPLASH_DELAY, "Splash delay"},
    {PROPERTY_ROWS, "Rows"},
    {PROPERTY_COLUMNS, "Columns"},
    {PROPERTY_ROW_HEIGHT, "Row height"},
    {PROPERTY_TAG, "Tag"},
    {PROPERTY_45, "Lower range limit"},
    {PROPERTY_46, "Upper range limit"},
    {PROPERTY_CELL_COLOUR, "Cell color"},
    {PROPERTY_HEADING_COLOUR, "Header color"},
    {PROPERTY_BORDER_COLOUR, "Border color"},
    {PROPERTY_SUBMENU_LEVEL, "Vertical popup menu"},
    {PROPERTY_BACKGROUND_COLOUR, "Background color"},
    {PROPERTY_TEXT_BACKGROUND_COLOUR, "Text background color"},
    {PROPERTY_TEXT_COLOUR, "Text foreground color"},
    {PROPERTY_TOOLTIP, "Tooltip"},
};

const char* key_of(DWORD number) {
    for (const PropertyKey& k : kPropertyKeys)
        if (k.number == number) return k.key;
    return "";
}

// One property of a block: its number and the value a missing line or an empty value gives. The
// element's name (property 7) has no default: it is the "element name" line. A raw text is stored as
// it is read, without the change of code page.
struct PropertyDefault {
    DWORD number;
    const char* otherwise;
    bool raw = false;
};
constexpr PropertyDefault kName{PROPERTY_NAME, nullptr};
constexpr const char* kTag = "your tag";

// The form's properties in the order they are read. A new form has the first twelve properties already (in
// the order NewVocabItem gives them); the tag and the background colour join at the end.
struct FormProperty {
    const char* key;
    const char* otherwise;
    DWORD number;
};
constexpr FormProperty kFormProperties[] = {
    {"Horizontal position", "0", PROPERTY_X},
    {"Vertical position", "0", PROPERTY_Y},
    {"Width", "200", PROPERTY_WIDTH},
    {"Height", "100", PROPERTY_HEIGHT},
    {"Text", "Form", PROPERTY_TEXT},
    {"Help ID", "0", PROPERTY_HELP_ID},
    {"Style", "0", PROPERTY_STYLE},
    {"Font name", " ", PROPERTY_FONT_NAME},
    {"Font size", "0", PROPERTY_FONT_SIZE},
    {"Splash delay", "0", PROPERTY_SPLASH_DELAY},
    {"Splash filename", " ", PROPERTY_FILE_NAME},
    {"Wave filename", " ", PROPERTY_WAVE_FILE},
    {"Tag", "My tag", PROPERTY_TAG},
    {"Background color", " ", PROPERTY_BACKGROUND_COLOUR},
};

// The multi-line edit field, which has no default set of its own.
constexpr DWORD kMultiLineEditKind = 5;

// Kinds whose property set the importer lays out itself, in stored order.
constexpr PropertyDefault kPushbutton[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kRadioButton[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kCheckBox[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kTextField[] = {{PROPERTY_X, "10"},
                                          {PROPERTY_Y, "10"},
                                          {PROPERTY_WIDTH, "45"},
                                          {PROPERTY_HEIGHT, "12"},
                                          kName,
                                          {PROPERTY_TEXT, ""},
                                          {PROPERTY_ENABLED, "1"},
                                          {PROPERTY_BORDER, "0"},
                                          {PROPERTY_ALIGNMENT, "0"},
                                          {PROPERTY_VISIBLE, "1"}};
constexpr PropertyDefault kEditField[] = {
    {PROPERTY_X, "10"},          {PROPERTY_Y, "30"},          {PROPERTY_WIDTH, "45"},
    {PROPERTY_HEIGHT, "12"},     {PROPERTY_TAB_STOP, "0"},    kName,
    {PROPERTY_TEXT, ""},         {PROPERTY_ENABLED, "1"},     {PROPERTY_BORDER, "1"},
    {PROPERTY_INPUT_STYLE, "0"}, {PROPERTY_TEXT_LENGTH, "0"}, {PROPERTY_VISIBLE, "1"},
    {PROPERTY_ALIGNMENT, "0"},   {PROPERTY_SCROLL_BARS, "0"}, {PROPERTY_STYLE, "0"},
    {PROPERTY_FORMAT, "", true}, {PROPERTY_TAG, kTag}};
constexpr PropertyDefault kMultiLineEdit[] = {
    {PROPERTY_X, "10"},          {PROPERTY_Y, "30"},       {PROPERTY_WIDTH, "45"},
    {PROPERTY_HEIGHT, "12"},     {PROPERTY_TAB_STOP, "0"}, kName,
    {PROPERTY_TEXT, ""},         {PROPERTY_ENABLED, "1"},  {PROPERTY_BORDER, "1"},
    {PROPERTY_INPUT_STYLE, "0"}, {PROPERTY_VISIBLE, "1"},  {PROPERTY_ALIGNMENT, "0"},
    {PROPERTY_SCROLL_BARS, "0"}, {PROPERTY_STYLE, "0"}};
constexpr PropertyDefault kComboBox[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kFrameBox[] = {{PROPERTY_X, "10"},       {PROPERTY_Y, "10"},
                                         {PROPERTY_WIDTH, "80"},   {PROPERTY_HEIGHT, "50"},
                                         {PROPERTY_TAB_STOP, "0"}, kName,
                                         {PROPERTY_TEXT, ""},      {PROPERTY_VISIBLE, "10"}};
constexpr PropertyDefault kPicture[] = {{PROPERTY_X, "10"},
                                        {PROPERTY_Y, "0"},
                                        {PROPERTY_WIDTH, "40"},
                                        {PROPERTY_HEIGHT, "40"},
                                        kName,
                                        {PROPERTY_FILE_NAME, "0"},
                                        {PROPERTY_SCROLL_BARS, "0"},
                                        {PROPERTY_STYLE, "0"},
                                        {PROPERTY_VISIBLE, "1"}};
constexpr PropertyDefault kSuperText[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kTabControl[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kScript[] = {{PROPERTY_STYLE, "0"}, kName, {PROPERTY_TAG, kTag}};
constexpr PropertyDefault kGrid[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kProgressBar[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "40"}, {PROPERTY_WIDTH, "70"}, {PROPERTY_HEIGHT, "10"}, kName,
    {PROPERTY_VISIBLE, "1"}, {PROPERTY_45, "0"}, {PROPERTY_46, "100"},   {PROPERTY_TAG, kTag}};

// Kinds whose property set comes from the forms' default sets: the keys that overwrite it.
constexpr PropertyDefault kListBoxKeys[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "50"},           {PROPERTY_WIDTH, "50"},
    {PROPERTY_HEIGHT, "36"}, {PROPERTY_TAB_STOP, "0"},     {PROPERTY_TAB_POSITIONS, "32"},
    {PROPERTY_STYLE, "0"},   {PROPERTY_COLUMN_WIDTH, "0"}, {PROPERTY_VISIBLE, "1"},
    {PROPERTY_ENABLED, "1"}, {PROPERTY_TAG, kTag},         {PROPERTY_TOOLTIP, ""}};
constexpr PropertyDefault kListViewKeys[] = {{PROPERTY_X, "10"},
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
constexpr PropertyDefault kMenuKeys[] = {{PROPERTY_X, "10"}, {PROPERTY_TEXT, " "}, {PROPERTY_ENABLED, "1"}};
constexpr PropertyDefault kMenuItemKeys[] = {{PROPERTY_X, "10"},   {PROPERTY_Y, "50"},
                                             {PROPERTY_TEXT, " "}, {PROPERTY_ENABLED, "1"},
                                             {PROPERTY_EXIT, "0"}, {PROPERTY_CHECKED, "0"}};
constexpr PropertyDefault kMenuSeparatorKeys[] = {{PROPERTY_X, "10"}, {PROPERTY_Y, "50"}};
constexpr PropertyDefault kSubmenuItemKeys[] = {{PROPERTY_X, "10"},
                                                {PROPERTY_Y, "50"},
                                                {PROPERTY_TEXT, " "},
                                                {PROPERTY_ENABLED, "1"},
                                                {PROPERTY_SUBMENU_LEVEL, "0"},
                                                {PROPERTY_CHECKED, "0"}};
constexpr PropertyDefault kDateTimeKeys[] = {
    {PROPERTY_X, "10"},       {PROPERTY_Y, "50"},      {PROPERTY_WIDTH, "50"},  {PROPERTY_HEIGHT, "36"},
    {PROPERTY_TAB_STOP, "0"}, {PROPERTY_ENABLED, "1"}, {PROPERTY_VISIBLE, "1"}, {PROPERTY_STYLE, "0"},
    {PROPERTY_TAG, kTag},     {PROPERTY_FORMAT, " "}};
constexpr PropertyDefault kMonthCalendarKeys[] = {
    {PROPERTY_X, "10"},      {PROPERTY_Y, "50"},       {PROPERTY_WIDTH, "50"},
    {PROPERTY_HEIGHT, "36"}, {PROPERTY_TAB_STOP, "0"}, {PROPERTY_ENABLED, "1"},
    {PROPERTY_VISIBLE, "1"}, {PROPERTY_STYLE, "0"},    {PROPERTY_TAG, kTag}};
constexpr PropertyDefault kRichEditKeys[] = {{PROPERTY_X, "10"},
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

// An element kind as a block names it. The pushbutton's word is the message file's name of kind 0.
struct ElementKind {
    DWORD kind;
    const char* word;
    const PropertyDefault* properties;
    DWORD count;
    bool fromDefaultSet;
};

template <size_t N>
constexpr ElementKind built_here(DWORD kind, const char* word, const PropertyDefault (&set)[N]) {
    return {kind, word, set, DWORD(N), false};
}
template <size_t N>
constexpr ElementKind from_default_set(DWORD kind, const char* word, const PropertyDefault (&keys)[N]) {
    return {kind, word, keys, DWORD(N), true};
}

// In the order the words are compared. The rectangle has no word.
constexpr ElementKind kElementKinds[] = {
    built_here(ELEMENT_PUSHBUTTON, nullptr, kPushbutton),
    built_here(ELEMENT_RADIO_BUTTON, "Radio button", kRadioButton),
    built_here(ELEMENT_CHECK_BOX, "Check box", kCheckBox),
    built_here(ELEMENT_TEXT_FIELD, "Text field", kTextField),
    built_here(ELEMENT_EDIT_FIELD, "Edit field", kEditField),
    built_here(kMultiLineEditKind, "Multi line edit field", kMultiLineEdit),
    from_default_set(ELEMENT_LIST_BOX, "List box", kListBoxKeys),
    from_default_set(ELEMENT_LIST_VIEW, "List control", kListViewKeys),
    built_here(ELEMENT_COMBO_BOX, "Combo box", kComboBox),
    built_here(ELEMENT_FRAME_BOX, "Frame box", kFrameBox),
    built_here(ELEMENT_PICTURE, "Picture window", kPicture),
    built_here(ELEMENT_SUPER_TEXT, "Super text field", kSuperText),
    from_default_set(ELEMENT_MENU, "Horizontal menu item", kMenuKeys),
    from_default_set(ELEMENT_MENU_ITEM, "Vertical menu item", kMenuItemKeys),
    from_default_set(ELEMENT_MENU_SEPARATOR, "Vertical menu separator", kMenuSeparatorKeys),
    from_default_set(ELEMENT_SUBMENU_ITEM, "Vertical popup menu", kSubmenuItemKeys),
    built_here(ELEMENT_TAB_CONTROL, "Tab control", kTabControl),
    built_here(ELEMENT_SCRIPT, "Script", kScript),
    built_here(ELEMENT_GRID, "Grid", kGrid),
    from_default_set(ELEMENT_DATE_TIME, "Date and Time picker", kDateTimeKeys),
    from_default_set(ELEMENT_MONTH_CALENDAR, "Month calendar", kMonthCalendarKeys),
    from_default_set(ELEMENT_RICH_EDIT, "Rich edit field", kRichEditKeys),
    // The word the element list names a progress bar by, so that such an element reads back.
    built_here(ELEMENT_PROGRESS_BAR, "Progress bar", kProgressBar),
};

const ElementKind* kind_of_word(const std::string& word) {
    if (word == CMessageFile().ElementName(ELEMENT_PUSHBUTTON)) return &kElementKinds[0];
    for (const ElementKind& k : kElementKinds)
        if (k.word && word == k.word) return &k;
    return nullptr;
}

} // namespace

const char* vocab_text_property_key(DWORD number) {
    return key_of(number);
}

const char* vocab_text_kind_word(DWORD kind) {
    if (kind == ELEMENT_PUSHBUTTON) return nullptr;
    for (const ElementKind& k : kElementKinds)
        if (k.kind == kind) return k.word;
    return nullptr;
}

int CVocabText::ImportForm(FileHandle* vocab, std::string block) {
    const std::string shownName = GetParameter(block, "form");
    if (m_stepThrough) Box("Creating form " + shownName, BOX_OK);
    const std::string name = to_oem(AnsiText(shownName)).Bytes();
    const std::string problem = vocab_text_name_problem("form", name);
    if (!problem.empty()) {
        m_result = problem + "  This form will not be created";
        return IMPORT_FAILED;
    }
    {
        CVocab accessor;
        if (accessor.SearchItem(vocab, name)) {
            m_result = "The item " + shownName + " exists in the Vocab";
            return IMPORT_EXISTS;
        }
    }

    // The objects are read and checked before the form is made.
    CConvert convert;
    const std::string countText = GetParameter(block, "number of objects");
    const int objectCount = countText.empty() ? 0 : convert.TextToInt(countText);
    if (objectCount > VOCAB_TEXT_COUNT_MAX) {
        m_result = "The number of objects of the form " + shownName +
                   " is out of range.  This form will not be created";
        return IMPORT_FAILED;
    }
    std::vector<std::string> names, prompts;
    for (int n = 1; n <= objectCount; ++n) {
        names.push_back(GetOemParameter(block, "name of object " + convert.IntToText(n)));
        prompts.push_back(GetOemParameter(block, "prompt for object " + convert.IntToText(n)));
    }

    const DWORD address = CItemCreator().CreateUserForm(vocab, name);
    ScopedVocabItem item(vocab_text_read_item(vocab, address));
    if (!item || item_kind(item->kind) != ITEM_USER_FORM) {
        m_result = "The form " + shownName + " cannot be read back from the vocab";
        return IMPORT_FAILED;
    }
    FormDefinition& f = item->form;
    if (!names.empty()) {
        cell_array_free(f.objectNames, f.objectCount);
        cell_array_free(f.objectPrompts, f.objectCount);
        f.objectCount = DWORD(names.size());
        f.objectNames = cell_array_new(f.objectCount);
        f.objectPrompts = cell_array_new(f.objectCount);
        for (DWORD o = 0; o < f.objectCount; ++o) {
            value_set_text(&f.objectNames[o], names[o].data(), DWORD(names[o].size()));
            value_set_text(&f.objectPrompts[o], prompts[o].data(), DWORD(prompts[o].size()));
        }
    }
    for (const FormProperty& p : kFormProperties) {
        const std::string value = GetParameterOr(block, p.key, p.otherwise);
        if (IsTextProperty(p.number))
            CVocab::SetFormStringProperty(&f, p.number, value);
        else
            CVocab::SetFormIntProperty(&f, p.number, DWORD(convert.TextToInt(value)));
    }

    if (!vocab_text_store_item(vocab, address, item.release())) {
        m_result = "The form " + shownName + " could not be stored in the vocab";
        return IMPORT_FAILED;
    }
    m_result = "Form creation OK";
    return IMPORT_DONE;
}

int CVocabText::ImportElement(FileHandle* vocab, std::string block) {
    const std::string word = GetParameter(block, "element");
    if (word.empty()) {
        m_result = "An element block must name the kind of its element.  This element will not be created";
        return IMPORT_FAILED;
    }
    const ElementKind* kind = kind_of_word(word);
    if (!kind) {
        m_result = "The element " + word + " is not recognized or supported.";
        return IMPORT_FAILED;
    }
    const std::string shownName = GetParameter(block, "element name");
    const std::string name = to_oem(AnsiText(shownName)).Bytes();
    if (name.empty()) {
        m_result = "An element must have a name.  This element will not be created";
        return IMPORT_FAILED;
    }
    const std::string shownForm = GetParameter(block, "parent form");
    const std::string form = to_oem(AnsiText(shownForm)).Bytes();

    if (m_pendingForm.item && (m_pendingForm.vocab != vocab || m_pendingForm.name != form))
        StorePendingForm();
    if (!m_pendingForm.item) LoadPendingForm(vocab, form, shownForm);
    // Outside an import's hold of the vocab each block writes its element at once.
    const auto finished = [&](int result) {
        if (m_writeRun && m_writeRun->Holding()) return result;
        StorePendingForm();
        if (m_storeFailure.empty()) return result;
        m_result = m_storeFailure;
        m_storeFailure.clear();
        return IMPORT_FAILED;
    };
    if (m_pendingForm.item && m_pendingForm.elementNames.count(name)) {
        m_result = "The element " + shownName + " in the form " + shownForm +
                   " already exists and therefore will not be created.";
        return finished(IMPORT_EXISTS);
    }
    interpreter_host().SetStatusText("Creating element " + name + "-" + form);
    // The box writes the pending form and lets go of the vocab while it waits: the form is read again.
    if (m_stepThrough) Box("Creating element " + shownName + " - " + shownForm, BOX_OK);
    if (!m_pendingForm.item) LoadPendingForm(vocab, form, shownForm);
    if (!m_pendingForm.item) {
        m_result = "The form for the element " + shownName + " does not exist.  Aborting.";
        return IMPORT_FAILED;
    }

    // The new element's record, owned here until it joins the form.
    ElementRecord element{};
    struct Owned {
        ElementRecord* e;
        ~Owned() {
            if (e) FreeElementRecord(e);
        }
    } owned{&element};
    element.kind = kind->kind;
    element.events = item_array<FormEventEntry>(0);
    CConvert convert;
    if (kind->fromDefaultSet) {
        const auto placed = [&](const char* key, const char* otherwise) {
            return DWORD(convert.TextToInt(GetParameterOr(block, key, otherwise)));
        };
        InitElementDefaults(&element, kind->kind, name, placed("Horizontal position", "10"),
                            placed("Vertical position", "50"), placed("Width", "50"), placed("Height", "36"));
        for (DWORD i = 0; i < kind->count; ++i) {
            const PropertyDefault& p = kind->properties[i];
            const std::string value = GetParameterOr(block, key_of(p.number), p.otherwise);
            if (IsTextProperty(p.number))
                CVocab::SetElementStringProperty(&element, p.number, value);
            else
                CVocab::SetElementIntProperty(&element, p.number, DWORD(convert.TextToInt(value)));
        }
    } else {
        for (DWORD i = 0; i < kind->count; ++i) {
            const PropertyDefault& p = kind->properties[i];
            const DWORD slot = AppendPropertySlot(&element.propertyNumbers, &element.propertyCount,
                                                  &element.propertyValues, p.number);
            PropertyValue& v = element.propertyValues[slot];
            if (p.number == PROPERTY_NAME) {
                value_set_text(v.text, name.data(), DWORD(name.size()));
                continue;
            }
            const std::string value = GetParameterOr(block, key_of(p.number), p.otherwise);
            if (!IsTextProperty(p.number)) {
                v.number = DWORD(convert.TextToInt(value));
            } else {
                const std::string stored = p.raw ? value : to_oem(AnsiText(value)).Bytes();
                value_set_text(v.text, stored.data(), DWORD(stored.size()));
            }
        }
    }

    PendingForm& pending = m_pendingForm;
    FormDefinition& f = pending.item->form;
    if (f.elementCount == pending.capacity) {
        pending.capacity = pending.capacity < 8 ? 8 : pending.capacity * 2;
        f.elements = static_cast<ElementRecord*>(mem_resize(
            f.elements, sizeof(ElementRecord) * pending.capacity, sizeof(ElementRecord) * f.elementCount));
    }
    element.number = f.elementCount;
    f.elements[f.elementCount++] = element;
    owned.e = nullptr;
    const ElementRecord& added = f.elements[f.elementCount - 1];
    if (CVocab::IndexOfKey(added.propertyNumbers, added.propertyCount, PROPERTY_NAME) >= 0)
        pending.elementNames.insert(CVocab::GetElementStringProperty(&added, PROPERTY_NAME));
    pending.changed = true;
    m_result = "Element creation OK";
    return finished(IMPORT_DONE);
}

void CVocabText::LoadPendingForm(FileHandle* vocab, const std::string& form, const std::string& shownForm) {
    if (form.size() > VOCAB_TEXT_NAME_MAX) return;
    CVocab accessor;
    if (!accessor.SearchItem(vocab, form) || item_kind(accessor.m_words[4]) != ITEM_USER_FORM) return;
    const DWORD address = accessor.m_words[1];
    ScopedVocabItem item(vocab_text_read_item(vocab, address));
    if (!item || item_kind(item->kind) != ITEM_USER_FORM) return;
    PendingForm& pending = m_pendingForm;
    pending.vocab = vocab;
    pending.address = address;
    pending.name = form;
    pending.shownName = shownForm;
    pending.capacity = item->form.elementCount;
    pending.elementNames.clear();
    for (DWORD i = 0; i < item->form.elementCount; ++i) {
        const ElementRecord& e = item->form.elements[i];
        if (CVocab::IndexOfKey(e.propertyNumbers, e.propertyCount, PROPERTY_NAME) >= 0)
            pending.elementNames.insert(CVocab::GetElementStringProperty(&e, PROPERTY_NAME));
    }
    pending.changed = false;
    pending.item = std::move(item);
}

void CVocabText::StorePendingForm() {
    PendingForm pending = std::move(m_pendingForm);
    m_pendingForm = PendingForm();
    if (!pending.item || !pending.changed) return;
    if (!vocab_text_store_item(pending.vocab, pending.address, pending.item.release()))
        m_storeFailure = "The form " + pending.shownName + " could not be stored in the vocab";
}
