// What the form editor has other tools do: open an event verb in the text-mode item editor, remove an
// element through the trace dialog's in-form mode, and print the recap of a form or of one of its
// elements.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// The text of the box of an action this version does not carry out.
constexpr const char* FORM_EDITOR_ACTION_NOT_AVAILABLE =
    "This command is not available in this version of Ostrel 5.";

// Edits the event verb at `verb` of the vocab with `parentForm` as its form.
void EditEventVerb(FileHandle* vocab, DWORD verb, VocabItem* parentForm);
// Asks about and removes the element of the form (ANSI names); true when it was removed.
bool RemoveFormElement(const std::string& formName, const std::string& elementName);
// Prints the recap of the form at `formPosition`, or of its element `elementIndex`.
void PrintFormRecap(FileHandle* vocab, DWORD formPosition);
void PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex);
