/*
 * Connects the events of a form and its elements to the verbs that handle them. EventLinesOf says
 * which events a target offers, FindEventBinding looks one up in the loaded form, and
 * CountVerbStatements with EventLineText turns the bound verb into a line of text. BindEventVerb
 * creates a missing verb in the vocab, enters it in the form and stores the form item; the number
 * it returns is what EditBoundVerb opens. Storing can change which form the target holds, so the
 * verb is looked up afresh afterwards.
 */
#include "tools/graphed/event_verbs.h"

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/framework/cwnd.h"
#include "tools/editor/item_editor.h"
#include "tools/graphed/properties_target.h"
#include "tools/host/tool_host.h"

namespace {

using Lines = std::vector<EventLine>;

const Lines kNoEvents = {{NO_EVENTS_LINE_MESSAGE, NO_EVENT_LINE}};
constexpr DWORD kFormEvents[] = {FORM_EVENT_INITIALIZATION, FORM_EVENT_TERMINATION};

// The lines of the events a kind raises, each named by the event's name.
Lines lines_of(std::span<const DWORD> events) {
    // A kind with an empty event table gets the no-events line, so a list is never left without a
    // row.
    Lines lines;
    for (DWORD event : events)
        lines.push_back({CMessageFile::EventNameNumber(LONG(event)), LONG(event)});
    return lines.empty() ? kNoEvents : lines;
}

// The lines by element kind, made once from the kinds' table. The page offers none of the date and time
// picker's events.
const Lines& element_lines(const ElementKindInfo& info) {
    // The result is indexed by kind number below, so the kinds' table must hold its entries in
    // that order, without gaps.
    static const std::vector<Lines> lines = [] {
        std::vector<Lines> made;
        for (const ElementKindInfo& kind : element_kinds())
            made.push_back(kind.kind == ELEMENT_DATE_TIME ? kNoEvents : lines_of(kind.events));
        return made;
    }();
    return lines[info.kind];
}

// The verb bound to the event in the form the target holds: after a store that saved the form as a copy
// instead, the copy's own.
DWORD bound_verb(PropertiesTarget& target, LONG element, DWORD event) {
    const FormEventEntry* binding = FindEventBinding(target.Form(), element, event);
    return binding ? binding->verb : 0;
}

} // namespace

// A negative number other than the form's own is turned away before the cast, which would make it
// a huge kind number. The lists returned are static and stay valid.
const std::vector<EventLine>& EventLinesOf(LONG targetKind) {
    static const Lines kForm = lines_of(kFormEvents);
    if (targetKind == FORM_TARGET_KIND) return kForm;
    const ElementKindInfo* info = targetKind < 0 ? nullptr : element_kind_info(DWORD(targetKind));
    return info ? element_lines(*info) : kNoEvents;
}

// The result points into the form itself, so it goes stale when an element's event array is
// resized or the form is replaced. For the form's two events it is non-null even when nothing is
// bound; the caller must then look for verb 0.
FormEventEntry* FindEventBinding(FormDefinition* form, LONG element, DWORD event) {
    if (!form) return nullptr;
    if (element < 0) {
        if (event == FORM_EVENT_INITIALIZATION) return &form->initEvent;
        if (event == FORM_EVENT_TERMINATION) return &form->terminationEvent;
        return nullptr;
    }
    if (static_cast<DWORD>(element) >= form->elementCount) return nullptr;
    ElementRecord& record = form->elements[element];
    for (DWORD i = 0; i < record.eventCount; ++i)
        if (record.events[i].event == event) return &record.events[i];
    return nullptr;
}

// Keeps "no verb" (-1) apart from "a verb without statements" (0), which EventLineText shows as N
// and 0.
LONG CountVerbStatements(FileHandle* vocab, DWORD verb) {
    if (verb == 0 || !vocab) return -1;
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, verb, &length);
    if (!record) return -1;
    const ScopedVocabItem item(UnpackVocabItem(record, length));
    if (!item) return -1;
    LONG count = 0;
    // Instructions whose kind is exactly INSTRUCTION_STATEMENT are not counted, just those above
    // it.
    for (DWORD i = 0; i < item->verb.instructionCount; ++i)
        if (item->verb.instructions[i].kind > INSTRUCTION_STATEMENT) ++count;
    return count;
}

std::string EventLineText(const std::string& eventText, LONG statements) {
    return eventText + "\t" + (statements < 0 ? std::string("N") : std::to_string(statements));
}

// The form has a fixed slot for each of its two events, and verb 0 marks it unbound; an element's
// binding is a new entry at the end of its event array.
DWORD BindEventVerb(PropertiesTarget& target, LONG element, DWORD event) {
    FileHandle* vocab = vocab_handle();
    FormDefinition* form = target.Form();
    if (!vocab || !form) return 0;
    const DWORD elementWord = element < 0 ? EVENT_OF_FORM : static_cast<DWORD>(element);
    FormEventEntry* binding = FindEventBinding(form, element, event);
    if (element < 0) {
        if (!binding) return 0;
        if (binding->verb == 0) {
            binding->event = event;
            binding->verb =
                CItemCreator().CreateEventVerb(vocab, {target.FormPosition(), elementWord, event});
            binding->entryCount = 0;
        }
        target.StoreFormItem();
        return bound_verb(target, element, event);
    }
    // An element's existing binding is returned without storing the form.
    if (binding) return binding->verb;
    // Checked before the verb is created, so a bad element number leaves no unbound verb in the
    // vocab.
    if (static_cast<DWORD>(element) >= form->elementCount) return 0;
    const DWORD verb = CItemCreator().CreateEventVerb(vocab, {target.FormPosition(), elementWord, event});
    ElementRecord& record = form->elements[element];
    // Takes the new size, then the old one: with 2 events bound it grows from 2 entries to 3. The
    // array may move, so the returned address must replace the old one.
    record.events = static_cast<FormEventEntry*>(mem_resize(record.events,
                                                            sizeof(FormEventEntry) * (record.eventCount + 1),
                                                            sizeof(FormEventEntry) * record.eventCount));
    record.events[record.eventCount] =
        FormEventEntry{event, verb, 0, static_cast<VerbInstruction*>(mem_alloc(1))};
    // Counted once the entry is filled, and before the store, so that the stored form includes it.
    ++record.eventCount;
    target.StoreFormItem();
    return bound_verb(target, element, event);
}

// Returns before hiding anything when there is nothing to edit. Entries in the window list may be
// null, and each window handle is checked again after the editor returns.
void EditBoundVerb(PropertiesTarget& target, DWORD verb, std::initializer_list<CWnd*> hidden) {
    FileHandle* vocab = vocab_handle();
    if (!vocab || verb == 0) return;
    for (CWnd* window : hidden)
        if (window && window->GetSafeHwnd()) window->ShowWindow(SW_HIDE);
    ToolHost& host = tool_host();
    host.ShowTerminal();
    CItemEditor().Run(vocab, verb, target.FormItem());
    host.HideTerminal();
    for (CWnd* window : hidden)
        if (window && window->GetSafeHwnd()) window->ShowWindow(SW_SHOW);
}
