// The built-ins that read and change the elements of the running form: properties by number, tab
// controls, progress bars, colours, rectangles and the text selection. Each takes the element first; with
// no form running they do nothing.
#pragma once

#include "core/vocab/vocab_item.h"

struct ValueCell;

int verb_set_progress_range(ElementRecord* element, ValueCell* low, ValueCell* high, ValueCell* step);
int verb_set_progress_position(ElementRecord* element, ValueCell* position);
int verb_set_element_property(ElementRecord* element, ValueCell* number, ValueCell* value);
int verb_get_element_property(ElementRecord* element, ValueCell* number, ValueCell* result);
int verb_insert_tab(ElementRecord* element, ValueCell* position, ValueCell* text);
int verb_get_current_tab(ElementRecord* element, ValueCell* result);
int verb_get_element_rectangle(ElementRecord* element, ValueCell* x, ValueCell* y, ValueCell* width,
                               ValueCell* height);
int verb_select_tab(ElementRecord* element, ValueCell* position);
int verb_set_element_colour(ElementRecord* element, ValueCell* red, ValueCell* green, ValueCell* blue,
                            ValueCell* selector);
int verb_set_selection(ElementRecord* element, ValueCell* start, ValueCell* end, ValueCell* noScroll);
