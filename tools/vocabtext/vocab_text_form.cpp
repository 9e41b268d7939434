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
#include "runtime/interp/interp_services.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// The key of each property in form and element blocks.
struct PropertyKey {
    DWORD number;
    const char* key;
};
constexpr PropertyKey kPropertyKeys[] = {
    {0, "Horizontal position"},
    {1, "Vertical position"},
    {2, "Width"},
    {3, "Height"},
    {5, "Beginning of group"},
    {6, "Tab stop"},
    {8, "Text"},
    {9, "Filename"},
    {11, "Tab positions"},
    {13, "Scroll bars"},
    {14, "Help ID"},
    {15, "Enabled"},
    {16, "Border style"},
    {17, "Length of text"},
    {19, "Visible"},
    {20, "Font name"},
    {21, "Font size"},
    {22, "Font weight"},
    {23, "Font style"},
    {27, "Default button"},
    {28, "Style"},
    {29, "Checked"},
    {30, "Column width"},
    {31, "Exit"},
    {32, "Alignment"},
    {34, "Text input style"},
    {35, "Tab numbers"},
    {36, "Format string"},
    {38, "Wave filename"},
    {39, "Splash delay"},
    {40, "Rows"},
    {41, "Columns"},
    {42, "Row height"},
    {43, "Tag"},
    {45, "Lower range limit"},
    {46, "Upper range limit"},
    {47, "Cell color"},
    {48, "Header color"},
    {49, "Border color"},
    {50, "Vertical popup menu"},
    {52, "Background color"},
    {53, "Text background color"},
    {54, "Text foreground color"},
    {55, "Tooltip"},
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

// The form's properties in the order they are read. A new form has the first twelve numbers already
// (in the order 0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39); the tag and the background colour join at the end.
struct FormProperty {
    const char* key;
    const char* otherwise;
    DWORD number;
};
constexpr FormProperty kFormProperties[] = {
    {"Horizontal position", "0", 0},
    {"Vertical position", "0", 1},
    {"Width", "200", 2},
    {"Height", "100", 3},
    {"Text", "Form", 8},
    {"Help ID", "0", 14},
    {"Style", "0", 28},
    {"Font name", " ", 20},
    {"Font size", "0", 21},
    {"Splash delay", "0", 39},
    {"Splash filename", " ", 9},
    {"Wave filename", " ", 38},
    {"Tag", "My tag", 43},
    {"Background color", " ", 52},
};

// The multi-line edit field, which has no default set of its own.
constexpr DWORD kMultiLineEditKind = 5;

// Kinds whose property set the importer lays out itself, in stored order.
constexpr PropertyDefault kPushbutton[] = {
    {0, "10"},         {1, "50"}, {2, "45"}, {3, "12"}, {5, "0"},   {6, "0"}, kName,
    {8, "Pushbutton"}, {15, "1"}, {19, "1"}, {27, "0"}, {43, kTag}, {9, ""}};
constexpr PropertyDefault kRadioButton[] = {{0, "10"}, {1, "10"}, {2, "50"}, {3, "8"},
                                            {5, "0"},  {6, "0"},  kName,     {8, "Radio button"},
                                            {15, "1"}, {19, "1"}, {43, kTag}};
constexpr PropertyDefault kCheckBox[] = {{0, "10"}, {1, "10"}, {2, "50"}, {3, "8"},
                                         {5, "0"},  {6, "0"},  kName,     {8, "Check box"},
                                         {15, "1"}, {19, "1"}, {43, kTag}};
constexpr PropertyDefault kTextField[] = {{0, "10"}, {1, "10"}, {2, "45"}, {3, "12"}, kName,
                                          {8, ""},   {15, "1"}, {16, "0"}, {32, "0"}, {19, "1"}};
constexpr PropertyDefault kEditField[] = {
    {0, "10"}, {1, "30"}, {2, "45"}, {3, "12"}, {6, "0"},  kName,     {8, ""},        {15, "1"}, {16, "1"},
    {34, "0"}, {17, "0"}, {19, "1"}, {32, "0"}, {13, "0"}, {28, "0"}, {36, "", true}, {43, kTag}};
constexpr PropertyDefault kMultiLineEdit[] = {{0, "10"}, {1, "30"}, {2, "45"}, {3, "12"}, {6, "0"},
                                              kName,     {8, ""},   {15, "1"}, {16, "1"}, {34, "0"},
                                              {19, "1"}, {32, "0"}, {13, "0"}, {28, "0"}};
constexpr PropertyDefault kComboBox[] = {{0, "10"}, {1, "50"}, {2, "50"}, {3, "36"}, {5, "0"},  {6, "0"},
                                         kName,     {15, "1"}, {19, "1"}, {28, "0"}, {43, kTag}};
constexpr PropertyDefault kFrameBox[] = {{0, "10"}, {1, "10"}, {2, "80"}, {3, "50"},
                                         {6, "0"},  kName,     {8, ""},   {19, "10"}};
constexpr PropertyDefault kPicture[] = {{0, "10"}, {1, "0"},  {2, "40"}, {3, "40"}, kName,
                                        {9, "0"},  {13, "0"}, {28, "0"}, {19, "1"}};
constexpr PropertyDefault kSuperText[] = {
    {0, "10"}, {1, "10"}, {2, "45"}, {3, "12"},     kName,      {8, "Supertextfiels"}, {15, "1"},
    {16, "0"}, {32, "0"}, {19, "1"}, {20, "Arial"}, {21, "10"}, {22, "400"},           {23, "1"}};
constexpr PropertyDefault kTabControl[] = {{0, "10"}, {1, "50"}, {2, "50"}, {3, "50"}, {5, "0"}, {6, "1"},
                                           kName,     {15, "1"}, {19, "1"}, {35, "1"}, {28, "1"}};
constexpr PropertyDefault kScript[] = {{28, "0"}, kName, {43, kTag}};
constexpr PropertyDefault kGrid[] = {{0, "10"},      {1, "30"},  {2, "60"},  {3, "40"},      {6, "10"},
                                     kName,          {15, "1"},  {19, "1"},  {40, "4"},      {41, "3"},
                                     {42, "15"},     {30, "25"}, {43, kTag}, {47, "", true}, {48, "", true},
                                     {49, "", true}, {28, "0"},  {16, "25"}, {20, "", true}, {21, "0"},
                                     {22, "0"},      {23, "0"}};
constexpr PropertyDefault kProgressBar[] = {{0, "10"}, {1, "40"}, {2, "70"},   {3, "10"}, kName,
                                            {19, "1"}, {45, "0"}, {46, "100"}, {43, kTag}};

// Kinds whose property set comes from the forms' default sets: the keys that overwrite it.
constexpr PropertyDefault kListBoxKeys[] = {{0, "10"}, {1, "50"},  {2, "50"},  {3, "36"},
                                            {6, "0"},  {11, "32"}, {28, "0"},  {30, "0"},
                                            {19, "1"}, {15, "1"},  {43, kTag}, {55, ""}};
constexpr PropertyDefault kListViewKeys[] = {{0, "10"},  {1, "50"},   {2, "50"}, {3, "36"}, {6, "0"},
                                             {28, "0"},  {30, "100"}, {41, "2"}, {19, "1"}, {15, "1"},
                                             {43, kTag}, {52, " "},   {53, " "}, {54, " "}, {55, ""}};
constexpr PropertyDefault kMenuKeys[] = {{0, "10"}, {8, " "}, {15, "1"}};
constexpr PropertyDefault kMenuItemKeys[] = {{0, "10"}, {1, "50"}, {8, " "}, {15, "1"}, {31, "0"}, {29, "0"}};
constexpr PropertyDefault kMenuSeparatorKeys[] = {{0, "10"}, {1, "50"}};
constexpr PropertyDefault kSubmenuItemKeys[] = {{0, "10"}, {1, "50"}, {8, " "},
                                                {15, "1"}, {50, "0"}, {29, "0"}};
constexpr PropertyDefault kDateTimeKeys[] = {{0, "10"}, {1, "50"}, {2, "50"}, {3, "36"},  {6, "0"},
                                             {15, "1"}, {19, "1"}, {28, "0"}, {43, kTag}, {36, " "}};
constexpr PropertyDefault kMonthCalendarKeys[] = {{0, "10"}, {1, "50"}, {2, "50"}, {3, "36"}, {6, "0"},
                                                  {15, "1"}, {19, "1"}, {28, "0"}, {43, kTag}};
constexpr PropertyDefault kRichEditKeys[] = {
    {0, "10"}, {1, "50"}, {2, "50"}, {3, "36"}, {6, "0"},  {8, " "}, {15, "1"},  {16, "0"}, {34, "0"},
    {17, "0"}, {19, "1"}, {32, "1"}, {13, "0"}, {28, "0"}, {36, ""}, {43, kTag}, {52, " "}, {55, ""}};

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
