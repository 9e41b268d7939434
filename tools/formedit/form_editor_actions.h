// What the form editor has other tools do: open an event verb in the text-mode item editor, remove an
// element through the trace dialog's in-form mode, and print the recap of a form or of one of its
// elements.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// Edits the event verb at `verb` of the vocab in the item editor, with `parentForm` as its form.
void EditEventVerb(FileHandle* vocab, DWORD verb, VocabItem* parentForm);
// Lists the uses of the element in its form and removes it when the developer agrees (the trace dialog in
// its in-form mode; ANSI names); true when it was removed.
bool RemoveFormElement(const std::string& formName, const std::string& elementName);
// Prints the recap of the form at `formPosition`, or of its element `elementIndex`.
void PrintFormRecap(FileHandle* vocab, DWORD formPosition);
void PrintElementRecap(FileHandle* vocab, DWORD formPosition, DWORD elementIndex);
