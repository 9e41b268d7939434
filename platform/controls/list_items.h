// The items of list boxes and combo boxes: texts with item data, the sort order and the searches.
//
// Sorting uses one collation, defined here so that lists come out the same everywhere. Texts are ANSI. Each
// character has a class and a base: characters that are neither letters nor digits come first, by byte value;
// then the digits 0 to 9; then the letters by their base letter, an accented letter counting as its plain
// letter (e with an accent as e, the ae ligature as a, the sharp s as s). Two texts are compared by the
// classes and bases of their characters, a text that is a prefix of another first; when those are all equal,
// a plain letter comes before its accented forms, compared by byte value; case is not a difference at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

struct ListItem {
    std::string text;
    UINT_PTR data = 0;
    bool selected = false;
};

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int list_collate(std::string_view a, std::string_view b);

// The index a new text takes in a sorted list: after every item that sorts before it or equal to it.
int list_sorted_position(const std::vector<ListItem>& items, std::string_view text);

// Whether an item's text equals `text` (`exact`) or begins with it, without regard to case.
bool list_text_matches(std::string_view item, std::string_view text, bool exact);

// Searches for the first item, after `start` and wrapping round to `start` itself, whose text begins with
// `text`
// (`exact`: equals `text`), without regard to case. A `start` of -1 or outside the list searches from the
// first item. Returns the index or -1.
int list_find(const std::vector<ListItem>& items, int start, std::string_view text, bool exact);
