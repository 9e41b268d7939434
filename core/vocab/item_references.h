// The references of vocab items to one another (record positions), the marks the marking utilities keep
// in the vocab records, and the reference walk that marks an item with everything it needs.
//
// References, in walk order: a verb's or event verb's code entries of operand kind 11, 12, 13 or 24; a
// file's noun-list entries of kind 12; a form's initialization verb, its termination verb, then each
// element's event verbs in element and event order (each when nonzero). Nouns refer to nothing.
#pragma once

#include <functional>

#include "core/vocab/vocab_item.h"

struct FileHandle;

// Which field of the item a reference sits in.
enum class ItemReferenceRole { CodeEntry, FileNoun, FormInitialization, FormTermination, ElementEvent };

// Calls `visit` for every reference of the item in walk order; the position may be rewritten in place.
void ForEachItemReference(VocabItem* item, const std::function<void(ItemReferenceRole, DWORD&)>& visit);

// Sets the item's marks at `address` to `marks` (a combination of ITEM_MARK_BITS), rewriting its record
// only when they change. The kind word found (marks as they were) goes to *kindWord when given. 1 when the
// record was rewritten, 0 when it kept its marks or could not be read or rewritten (51010).
int SetItemMarks(FileHandle* handle, DWORD address, DWORD marks, DWORD* kindWord = nullptr);

// Marks the item at `address` and every item reachable from it, each before its references are followed,
// so a cycle ends at the first item met twice. An item carrying the mark already is left as it is (a
// record with only the second mark counts as unmarked here). The result is the number of items this call
// marked. The walk keeps its own work list: a chain of any length takes no stack.
DWORD WalkItemReferences(FileHandle* handle, DWORD address);
