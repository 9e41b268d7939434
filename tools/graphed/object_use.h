// Whether a form's event verbs still use some of its objects: inside an event verb the form's objects are the
// arguments of the call frame, numbered from 0, so a verb uses object k when one of its operands is an
// argument of number k.
#pragma once

#include "platform/base/types.h"

struct FileHandle;
struct FormDefinition;
struct VocabItem;

// Whether the verb has an argument operand of number `first` or above. Its statements are walked in order
// with its conditional blocks kept on the verb's block stack, so that a malformed block is reported as the
// verb code walker reports it (and the walk goes on).
bool VerbUsesObjectsFrom(VocabItem* verb, DWORD first);

// Whether any event verb bound to the form (its initialisation and termination verbs and every binding of
// every element) uses object `first` or a later one. Unbound events and verbs that cannot be read use none.
bool FormUsesObjectsFrom(FileHandle* vocab, const FormDefinition& form, DWORD first);
