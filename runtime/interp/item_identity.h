// What a reference to a vocab item stands for while a run has the vocab open beside other programs.
//
// Items refer to each other by record position, and a record freed by another program (a forget, a
// merge that overwrites a form, an import over a name) is taken by the next insert. A run that read
// a verb before such a change and loads what it calls afterwards would find another item at the
// position. So each loaded verb and form keeps, for every position it refers to, the kind and name
// the record held when the verb or form was read (its references), and each cached item keeps the
// kind and name it was read with. An operand is checked once, the first time it is resolved: the
// item the cache holds under the position must be the one the reference was made to, or the run
// stops with an error that names it. A position that held no item when the verb was read names none,
// whatever comes there later. An item whose name another program removed keeps its position (its name
// then holds its own position) and counts as the same item, whether the names went before or after
// either read; a renamed one does not, since a record of the same kind under another name cannot be
// told from a new item.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

struct ItemIdentity {
    DWORD kindWord = 0; // the kind word without its marks
    BYTE name[ITEM_NAME_SIZE] = {};
};

// The identity of a record's first 36 bytes (the kind word and the name); false when it is shorter.
bool item_identity_of(const BYTE* header, size_t length, ItemIdentity* identity);

// Whether the record found under `key` is the item a reference made to `expected` names: the same kind
// and name, or the same kind with its name removed on either side (the names were removed between the two
// reads).
bool same_item(const ItemIdentity& expected, const ItemIdentity& found, DWORD key);

// The references of one loaded verb or form: positions in ascending order with the identity each had.
class ItemReferences {
public:
    void Add(DWORD key, const ItemIdentity& identity);
    // The identity noted for `key`, nullptr when none was.
    const ItemIdentity* Find(DWORD key) const;
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<DWORD, ItemIdentity>> entries_;
};

// The text of a stop at a reference whose item another program removed or replaced (OEM): what the run
// meant, its name (or the event verb it was) and its record position.
std::string removed_item_text(const ItemIdentity& expected, DWORD key);
