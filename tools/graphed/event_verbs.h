// The event verbs of a form as the events and scripts pages of the Properties sheet reach them: the events
// each target offers, the size of the verb bound to an event, the binding made (and the form item stored)
// when a verb is first asked for, and the run of the text-mode item editor on a verb.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/vocab/element_kinds.h"
#include "platform/base/types.h"

class CWnd;
class PropertiesTarget;
struct FileHandle;
struct FormDefinition;
struct FormEventEntry;

// The event that the line of a target without events stands for; its line shows message 597.
constexpr LONG NO_EVENT_LINE = -1;
constexpr LONG NO_EVENTS_LINE_MESSAGE = 597;
// The event of a script element's verb.
constexpr DWORD SCRIPT_EVENT = ELEMENT_EVENT_SCRIPT;

// One line of the events page: the message that names the event and the event number.
struct EventLine {
    LONG message;
    LONG event;
};

// The lines of the events page for an element kind, or for the form (FORM_TARGET_KIND); a kind without
// events gives the one line {597, NO_EVENT_LINE}.
const std::vector<EventLine>& EventLinesOf(LONG targetKind);

// The binding of `event` of the target: the form's initialisation or termination binding for the form
// (element < 0; nullptr for any other event), else the element's first binding with that event; nullptr
// when there is none.
FormEventEntry* FindEventBinding(FormDefinition* form, LONG element, DWORD event);

// The number of statements of the event verb at `verb` (instructions whose kind word is above 256); -1 when
// no verb is bound (verb 0) or its record cannot be read.
LONG CountVerbStatements(FileHandle* vocab, DWORD verb);
// The events page's text of an event line: the message text, a tab, and the statement count or "N".
std::string EventLineText(const std::string& eventText, LONG statements);

// The event verb of `event` of the target, made and bound first when the target has none. The form's own
// events (element < 0) store the form item every time; an element's new binding stores it once made. 0 when
// the form has no such event or the vocab is not open.
DWORD BindEventVerb(PropertiesTarget& target, LONG element, DWORD event);

// Edits the event verb in the text-mode item editor, with the windows hidden while it runs and the terminal
// window shown.
void EditBoundVerb(PropertiesTarget& target, DWORD verb, std::initializer_list<CWnd*> hidden);
