// What the marking dialogs do with the marks of a vocab: reset them, keep only the marked items
// (selective save) and strip the names and texts of the marked items (remove names).
#pragma once

#include <functional>

#include "platform/base/types.h"

struct FileHandle;

// Sets the marks of every item to `marks` (0 or ITEM_MARK_BIT), rewriting only the records that change;
// `visit` sees each listed item's position and kind word as it was. False when the listing repeated a
// position (it stopped there).
bool ResetItemMarks(FileHandle* handle, DWORD marks, const std::function<void(DWORD, DWORD)>& visit = {});

// How many items selective save would delete: those without the mark, event verbs included.
DWORD CountUnmarkedItems(FileHandle* handle);

// Selective save: deletes every item without the mark (an event verb by its key) and clears the mark of
// the others. `progress` gets the pass counter. The number of items deleted.
DWORD KeepMarkedItems(FileHandle* handle, const std::function<void(DWORD)>& progress = {});

// The name a stripped item gets: a zero byte, then its record position, so stripped names stay distinct
// in the name index.
void StrippedName(BYTE name[32], DWORD address);

// Remove names: every item carrying a mark loses its marks; one with the mark proper also loses its name
// (not an event verb) and, for verbs and event verbs, its label names, object names, prompts and comments,
// for files the comments of its noun list. With `keepFiles` files and the nouns of their noun lists keep
// their names and texts. The number of items stripped.
DWORD RemoveMarkedNames(FileHandle* handle, bool keepFiles);
