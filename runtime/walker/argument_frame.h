// ArgumentFrame: what a statement's callee takes after its first word: the number of arguments, the
// kind of each and the label that stands before each in a listing (OEM texts). Built by the verb
// code walker for listings and exports, and by the editors for their checks.
#pragma once

#include <memory>

#include "core/values/value_cell.h"
#include "platform/base/types.h"

struct FileHandle;

struct ArgumentFrame {
    DWORD count;
    DWORD* kinds;      // count argument kinds (ARGUMENT_VALUE and the others of the built-in table)
    ValueCell* labels; // count text cells
};

// The frame of the callee that a statement's operand word names under its kind:
// - standard noun (10), noun (12), file (13), object (14), constant (15), element (26): none;
// - verb (11, also an event verb's call): the verb's object count, every kind ARGUMENT_VALUE, the
//   labels its object prompts without control characters;
// - form (24): the same of the form's objects;
// - any other kind (built-ins and statement words, whose operand is a standard number): the
//   built-in table row's argument count and kinds, the labels the message texts of its argument
//   label numbers without control characters.
// Verbs and forms are read from the vocab; one that cannot be read takes none. The caller frees
// the frame with FreeStringList.
ArgumentFrame* BuildArgumentFrame(FileHandle* vocab, DWORD operand, DWORD kind);

// Frees a counted list of cells with its kind array (an ArgumentFrame); nullptr does nothing.
void FreeStringList(ArgumentFrame* frame);

// A frame owned by its scope, freed also when a fatal error unwinds through it.
struct ArgumentFrameFree {
    void operator()(ArgumentFrame* frame) const { FreeStringList(frame); }
};
using ScopedArgumentFrame = std::unique_ptr<ArgumentFrame, ArgumentFrameFree>;
