// The readers of form and element blocks: a form block makes a new user form with its objects and form
// properties; an element block adds one element, with the property set of its kind, to a form that is
// already in the vocab. Every key is looked up in the whole block, so a key read twice reads the same.
#include <iterator>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/element_kinds.h"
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
    // Keys match in this exact case first, then wholly in upper case. The capital first letter
    // matters because GetParameter finds a key anywhere in the block: "Width=" does not match
    // inside "Column width=".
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

// Returns "" for a number without a row. Such a key must not reach GetParameter, which would then
// look for a bare "=" and return the value of the block's first line, so a property read from an
// element block needs a row in the table.
const char* key_of(DWORD number) {
    for (const PropertyKey& k : kPropertyKeys)
        if (k.number == number) return k.key;
    return "";
}

// The form's properties in the order they are read. A new form has the first twelve properties already (in
// the order NewVocabItem gives them); the tag and the background colour join at the end.
struct FormProperty {
    const char* key;
    // Used when the key is not found and also when its value is empty, as GetParameterOr does not
    // tell the two apart.
    const char* otherwise;
    DWORD number;
};
// The form has its own keys instead of going through key_of, because PROPERTY_FILE_NAME is read
// from "Splash filename" here but from "Filename" in an element block.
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

// The kind an element block names by its word: the pushbutton by the message file's name of kind 0, the
// others by the word of their row.
const ElementKindInfo* kind_of_word(const std::string& word) {
    if (word == CMessageFile().ElementName(ELEMENT_PUSHBUTTON)) return element_kind_info(ELEMENT_PUSHBUTTON);
    // The null test must come first: a kind without a word has nullptr here, and a std::string
    // cannot be compared with that.
    for (const ElementKindInfo& k : element_kinds())
        if (k.textWord && word == k.textWord) return &k;
    return nullptr;
}

} // namespace

const char* vocab_text_property_key(DWORD number) {
    return key_of(number);
}

// Gives nullptr both for a kind without a row and for a row without a word, so a caller has to
// test the result before using it as text.
const char* vocab_text_kind_word(DWORD kind) {
    const ElementKindInfo* info = element_kind_info(kind);
    return info ? info->textWord : nullptr;
}

// Makes the form in two steps: CreateUserForm writes a default record, which is then read back,
// filled from the block and stored at the same address. When this fails, Import skips the rest of
// the text; when the form exists already, Import goes on, and the element blocks that follow can
// still add to that form.
int CVocabText::ImportForm(FileHandle* vocab, std::string block) {
    const std::string shownName = GetParameter(block, "form");
    if (m_stepThrough) Box("Creating form " + shownName, BOX_OK);
    // The vocab is searched and written with the OEM name, and the length check counts its bytes;
    // the ANSI name is kept for the messages.
    const std::string name = to_oem(AnsiText(shownName)).Bytes();
    const std::string problem = vocab_text_name_problem("form", name);
    if (!problem.empty()) {
        m_result = problem + "  This form will not be created";
        return IMPORT_FAILED;
    }
    {
        // The search comes after the box, because Box releases the write run while it waits, so
        // what the vocab held before the box need not hold after it.
        CVocab accessor;
        if (accessor.SearchItem(vocab, name)) {
            m_result = "The item " + shownName + " exists in the Vocab";
            return IMPORT_EXISTS;
        }
    }

    // The objects are read and checked before the form is made.
    CConvert convert;
    const std::string countText = GetParameter(block, "number of objects");
    // The line may be left out, which counts as 0. A negative number passes the check below too
    // and reads no objects, since the loop starts at 1.
    const int objectCount = countText.empty() ? 0 : convert.TextToInt(countText);
    if (objectCount > VOCAB_TEXT_COUNT_MAX) {
        m_result = "The number of objects of the form " + shownName +
                   " is out of range.  This form will not be created";
        return IMPORT_FAILED;
    }
    std::vector<std::string> names, prompts;
    for (int n = 1; n <= objectCount; ++n) {
        // Object numbers start at 1 in the text, while the arrays start at 0. The "=" that
        // GetParameter adds keeps object 1 apart from object 10. A missing line gives an empty
        // text, so both lists keep the declared length.
        names.push_back(GetOemParameter(block, "name of object " + convert.IntToText(n)));
        prompts.push_back(GetOemParameter(block, "prompt for object " + convert.IntToText(n)));
    }

    // From here on the form exists in the vocab, so refusals that depend on the block's name or
    // object count have to come before this call.
    const DWORD address = CItemCreator().CreateUserForm(vocab, name);
    ScopedVocabItem item(vocab_text_read_item(vocab, address));
    if (!item || item_kind(item->kind) != ITEM_USER_FORM) {
        m_result = "The form " + shownName + " cannot be read back from the vocab";
        return IMPORT_FAILED;
    }
    FormDefinition& f = item->form;
    // Without objects in the block, the form keeps the ones it was created with.
    if (!names.empty()) {
        // Both old arrays are freed with the old count, so this must happen before objectCount is
        // overwritten.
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
    // Each row is set, whether or not the block has its key: a block without "Width=" gives a form
    // 200 wide.
    for (const FormProperty& p : kFormProperties) {
        const std::string value = GetParameterOr(block, p.key, p.otherwise);
        if (IsTextProperty(p.number))
            CVocab::SetFormStringProperty(&f, p.number, value);
        else
            CVocab::SetFormIntProperty(&f, p.number, DWORD(convert.TextToInt(value)));
    }

    // The store frees the item even when it fails, so ownership is released to it, and f must not
    // be used after this call.
    if (!vocab_text_store_item(vocab, address, item.release())) {
        m_result = "The form " + shownName + " could not be stored in the vocab";
        return IMPORT_FAILED;
    }
    m_result = "Form creation OK";
    return IMPORT_DONE;
}

// Adds the element to m_pendingForm, the unpacked form kept between blocks, so that a run of
// elements for one form costs one read and one write. The record is built on the stack and joins
// the form only when complete.
int CVocabText::ImportElement(FileHandle* vocab, std::string block) {
    const std::string word = GetParameter(block, "element");
    if (word.empty()) {
        m_result = "An element block must name the kind of its element.  This element will not be created";
        return IMPORT_FAILED;
    }
    const ElementKindInfo* kind = kind_of_word(word);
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

    // For blocks of forms A, A, B within one hold, A is read once, receives both elements, and is
    // stored when the block for B arrives.
    if (m_pendingForm.item && (m_pendingForm.vocab != vocab || m_pendingForm.name != form))
        StorePendingForm();
    // A failed load leaves the item empty. That is not reported yet, because the load is tried
    // again after the box.
    if (!m_pendingForm.item) LoadPendingForm(vocab, form, shownForm);
    // Outside an import's hold of the vocab each block writes its element at once.
    const auto finished = [&](int result) {
        if (m_writeRun && m_writeRun->Holding()) return result;
        StorePendingForm();
        // StorePendingForm returns nothing and leaves its failure in m_storeFailure. It becomes
        // this block's result here and is cleared, or Import would show it a second time.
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
    // Declared after element, so it is destroyed first, while the record it frees still exists.
    struct Owned {
        ElementRecord* e;
        ~Owned() {
            if (e) FreeElementRecord(e);
        }
    } owned{&element};
    element.kind = kind->kind;
    element.events = item_array<FormEventEntry>(0);
    CConvert convert;
    // Kinds with textOverDefaults get their property set from InitElementDefaults, and the table
    // then sets values over it. For the other kinds the table itself is the property set, in the
    // order of its rows.
    if (kind->textOverDefaults) {
        const auto placed = [&](const char* key, const char* otherwise) {
            return DWORD(convert.TextToInt(GetParameterOr(block, key, otherwise)));
        };
        InitElementDefaults(&element, kind->kind, name, placed("Horizontal position", "10"),
                            placed("Vertical position", "50"), placed("Width", "50"), placed("Height", "36"));
        for (const ElementTextDefault& p : kind->textDefaults) {
            const std::string value = GetParameterOr(block, key_of(p.number), p.otherwise);
            if (IsTextProperty(p.number))
                CVocab::SetElementStringProperty(&element, p.number, value);
            else
                CVocab::SetElementIntProperty(&element, p.number, DWORD(convert.TextToInt(value)));
        }
    } else {
        for (const ElementTextDefault& p : kind->textDefaults) {
            // The append may replace the arrays, which is why it takes their addresses; v is
            // therefore bound only afterwards and is not kept for the next round.
            const DWORD slot = AppendPropertySlot(&element.propertyNumbers, &element.propertyCount,
                                                  &element.propertyValues, p.number);
            PropertyValue& v = element.propertyValues[slot];
            // The name has no row in kPropertyKeys and comes from the "element name" line, already
            // converted to OEM.
            if (p.number == PROPERTY_NAME) {
                value_set_text(v.text, name.data(), DWORD(name.size()));
                continue;
            }
            const std::string value = GetParameterOr(block, key_of(p.number), p.otherwise);
            if (!IsTextProperty(p.number)) {
                v.number = DWORD(convert.TextToInt(value));
            } else {
                // A raw property keeps the bytes of the block; other texts are converted from ANSI
                // to OEM like the names.
                const std::string stored = p.raw ? value : to_oem(AnsiText(value)).Bytes();
                value_set_text(v.text, stored.data(), DWORD(stored.size()));
            }
        }
    }

    PendingForm& pending = m_pendingForm;
    FormDefinition& f = pending.item->form;
    // A loaded form has no spare room, so its first new element resizes the array: 5 elements grow
    // to room for 8, 10 to room for 20. Further elements then fit until the room is used up.
    if (f.elementCount == pending.capacity) {
        pending.capacity = pending.capacity < 8 ? 8 : pending.capacity * 2;
        f.elements = static_cast<ElementRecord*>(mem_resize(
            f.elements, sizeof(ElementRecord) * pending.capacity, sizeof(ElementRecord) * f.elementCount));
    }
    // The number is the element's index, taken before the count goes up: the fourth element gets
    // 3.
    element.number = f.elementCount;
    f.elements[f.elementCount++] = element;
    // The form's copy now holds the same arrays, so the guard must let go of them or it would free
    // what the form still points to.
    owned.e = nullptr;
    const ElementRecord& added = f.elements[f.elementCount - 1];
    // Recording the name lets a later block with the same name be refused before the form has been
    // written.
    if (CVocab::IndexOfKey(added.propertyNumbers, added.propertyCount, PROPERTY_NAME) >= 0)
        pending.elementNames.insert(CVocab::GetElementStringProperty(&added, PROPERTY_NAME));
    pending.changed = true;
    m_result = "Element creation OK";
    return finished(IMPORT_DONE);
}

// Fills m_pendingForm only when the form is found and can be unpacked; otherwise it returns
// without a message and leaves the member as it was. Callers test m_pendingForm.item to learn the
// outcome.
void CVocabText::LoadPendingForm(FileHandle* vocab, const std::string& form, const std::string& shownForm) {
    if (form.size() > VOCAB_TEXT_NAME_MAX) return;
    CVocab accessor;
    // After a successful search, m_words[1] holds the item's address and m_words[4] its kind.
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
    // Moved last, because the lines above still read the form through item, which is empty
    // afterwards.
    pending.item = std::move(item);
}

// Empties m_pendingForm whether or not the store succeeds, and drops an unchanged form without
// writing. A failure is left in m_storeFailure for ReportStoreFailure or ImportElement to pick up.
void CVocabText::StorePendingForm() {
    PendingForm pending = std::move(m_pendingForm);
    // A move need not clear plain members such as changed and capacity, so the member is reset. It
    // is done before the store, so a later call finds nothing to write twice.
    m_pendingForm = PendingForm();
    if (!pending.item || !pending.changed) return;
    if (!vocab_text_store_item(pending.vocab, pending.address, pending.item.release()))
        m_storeFailure = "The form " + pending.shownName + " could not be stored in the vocab";
}
