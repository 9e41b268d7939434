// The built-ins that fill and read the list boxes and combo boxes of the running form (list-box messages
// for a list box, combo-box messages for any other kind), and the fill of a list box with a directory
// listing or the printers. Items count from 1; the control's "no item" answer becomes 0.
#pragma once

#include "core/vocab/vocab_item.h"

struct ValueCell;

int verb_list_count(ElementRecord* element, ValueCell* result);
int verb_list_get_item_data(ElementRecord* element, ValueCell* item, ValueCell* result);
int verb_list_set_item_data(ElementRecord* element, ValueCell* item, ValueCell* value);
int verb_list_get_text(ElementRecord* element, ValueCell* item, ValueCell* result);
int verb_list_get_selection(ElementRecord* element, ValueCell* result);
int verb_list_select(ElementRecord* element, ValueCell* item);
int verb_list_add(ElementRecord* element, ValueCell* text, ValueCell* result);
int verb_list_delete(ElementRecord* element, ValueCell* item);
int verb_list_insert(ElementRecord* element, ValueCell* text, ValueCell* item);
int verb_list_clear(ElementRecord* element);
int verb_list_find(ElementRecord* element, ValueCell* text, ValueCell* result);
int verb_list_fill(ElementRecord* element, ValueCell* what, ValueCell* pattern, ValueCell* attributes);
