// The reader of event-verb blocks: the event verb of a form's initialization or termination, or of an
// element's event, compiled from the block's lines and bound to its form or element.
//
// The verb is made and compiled before the form is told of it, and taken out again when either step
// fails, so a block that fails leaves the vocab as it was and the same block, once mended, imports.
#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_internal.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "tools/vocabtext/vocab_text.h"
#include "tools/vocabtext/vocab_text_internal.h"

namespace {

// Element events in the order their names are compared with the event's name.
constexpr DWORD kElementEvents[] = {2, 3, 4, 5, 10, 9, 7, 8, 11, 12, 16, 6, 15, 13, 14, 17, 18, 19};

// The number of an event's name, or -1.
LONG event_number(const std::string& name) {
    if (name == "Initialization") return LONG(FORM_EVENT_INITIALIZATION);
    if (name == "Termination") return LONG(FORM_EVENT_TERMINATION);
    CMessageFile messages;
    for (DWORD event : kElementEvents)
        if (name == messages.EventName(LONG(event))) return LONG(event);
    return -1;
}

// Takes the event verb of that key out of the vocab again.
void delete_event_verb(FileHandle* vocab, const EventVerbKey& key) {
    BYTE name[ITEM_NAME_SIZE];
    event_verb_name(name, key.form, key.element, key.event);
    ScopedCell cell;
    value_set_text(cell.get(), reinterpret_cast<const char*>(name), ITEM_NAME_SIZE);
    DeleteItemByKey(vocab, cell.get());
}

} // namespace

int CVocabText::ImportEventVerb(FileHandle* vocab, std::string block) {
    const std::string event = GetParameter(block, "eventverb");
    block = m_remainder;
    if (event.empty()) {
        m_result = "An event verb block must name its event.  This event verb will not be created";
        return IMPORT_FAILED;
    }
    const std::string shownForm = GetParameter(block, "parent form");
    if (shownForm.empty()) {
        m_result = "The form " + shownForm + " for the event " + event + " does not exist.  Aborting.";
        return IMPORT_FAILED;
    }
    block = m_remainder;
    const std::string shownElement = GetParameter(block, "parent element");
    block = m_remainder;
    const std::string form = to_oem(AnsiText(shownForm)).Bytes();
    const std::string element = to_oem(AnsiText(shownElement)).Bytes();

    SplitLines(block);
    if (m_words.empty()) {
        m_result = "The event " + event + " of element " + shownElement + " of form " + shownForm +
                   " has no lines, therefore this event will not be created.";
        return IMPORT_EXISTS;
    }
    if (m_stepThrough)
        Box("Creating event " + event + " of element " + shownElement + " of form " + shownForm, BOX_OK);
    const LONG number = event_number(event);
    if (number < 0) {
        m_result = "The event " + event + " is not recognized or supported.";
        return IMPORT_FAILED;
    }

    // The form, which must be a form.
    DWORD formAddress = 0;
    {
        CVocab accessor;
        if (form.size() <= VOCAB_TEXT_NAME_MAX && accessor.SearchItem(vocab, form) &&
            item_kind(accessor.m_words[4]) == ITEM_USER_FORM)
            formAddress = accessor.m_words[1];
    }
    const std::string noForm = "The parent form " + shownForm + " for the event " + event +
                               " does not exists.  Aborting the creation of this event";
    if (!formAddress) {
        m_result = noForm;
        return IMPORT_FAILED;
    }
    const bool ofForm = number == LONG(FORM_EVENT_INITIALIZATION) || number == LONG(FORM_EVENT_TERMINATION);
    CVocab lookup;
    switch (lookup.FindEvent(vocab, form, element, DWORD(number))) {
    case 1:
        m_result = "The event " + event + " already exists and will not be created.";
        return IMPORT_EXISTS;
    case 2:
        m_result = noForm;
        return IMPORT_FAILED;
    case 3:
        m_result = "The parent element " + shownElement + " for the event " + event +
                   " does not exists.  Aborting the creation of this event";
        return IMPORT_FAILED;
    default:
        break;
    }
    const DWORD elementIndex = ofForm ? EVENT_OF_FORM : lookup.m_words[2];

    // The verb, made and compiled first.
    const EventVerbKey key{formAddress, elementIndex, DWORD(number)};
    const DWORD verb = CItemCreator().CreateEventVerb(vocab, key);
    const std::string body = block;
    if (ImportVerb(vocab, body, verb, formAddress) != IMPORT_DONE) {
        delete_event_verb(vocab, key);
        return IMPORT_FAILED;
    }

    // Then the form is told of it.
    ScopedVocabItem item(vocab_text_read_item(vocab, formAddress));
    if (!item || item_kind(item->kind) != ITEM_USER_FORM ||
        (!ofForm && elementIndex >= item->form.elementCount)) {
        delete_event_verb(vocab, key);
        m_result = noForm;
        return IMPORT_FAILED;
    }
    FormDefinition& f = item->form;
    if (number == LONG(FORM_EVENT_INITIALIZATION)) {
        f.initEvent.event = FORM_EVENT_INITIALIZATION;
        f.initEvent.verb = verb;
    } else if (number == LONG(FORM_EVENT_TERMINATION)) {
        f.terminationEvent.event = FORM_EVENT_TERMINATION;
        f.terminationEvent.verb = verb;
    } else {
        ElementRecord& e = f.elements[elementIndex];
        e.events = static_cast<FormEventEntry*>(mem_resize(
            e.events, sizeof(FormEventEntry) * (e.eventCount + 1), sizeof(FormEventEntry) * e.eventCount));
        FormEventEntry& entry = e.events[e.eventCount++];
        entry.event = DWORD(number);
        entry.verb = verb;
        entry.entryCount = 0;
        entry.entries = item_array<VerbInstruction>(0);
    }
    if (!vocab_text_store_item(vocab, formAddress, item.release())) {
        delete_event_verb(vocab, key);
        m_result = "The form " + shownForm + " could not be stored in the vocab";
        return IMPORT_FAILED;
    }
    m_result = "Eventverb creation OK";
    return IMPORT_DONE;
}
