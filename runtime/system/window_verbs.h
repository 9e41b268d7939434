// The window, clipboard and help built-ins: the status line, the application help at a context, text
// to and from the clipboard, the place, size, caption and tag of the running form's window, and the
// multi-purpose operation verb (the media player, a media file's tag, the main window minimised or
// restored, the validation tools, the card reader and the German text conversion). Each takes the
// value cells of its row of the built-in table; texts in cells are OEM, texts of windows and the
// clipboard ANSI.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "core/vocab/form_property_table.h"

// Properties of the running form's window.
constexpr int FORM_WINDOW_LEFT = PROPERTY_X;
constexpr int FORM_WINDOW_TOP = PROPERTY_Y;
constexpr int FORM_WINDOW_WIDTH = PROPERTY_WIDTH;
constexpr int FORM_WINDOW_HEIGHT = PROPERTY_HEIGHT;
constexpr int FORM_WINDOW_CAPTION = PROPERTY_TEXT;
constexpr int FORM_WINDOW_TAG = PROPERTY_TAG;

int verb_set_status_text(ValueCell* text);
int verb_show_help_context(ValueCell* context);
int verb_copy_to_clipboard(ValueCell* text);
int verb_paste_from_clipboard(ValueCell* result);
int verb_set_form_window_property(ValueCell* property, ValueCell* value);
int verb_get_form_window_property(ValueCell* property, ValueCell* result);
int verb_system_operation(ValueCell* operation, ValueCell* second, ValueCell* third, ValueCell* fourth,
                          ValueCell* fifth, ValueCell* sixth);

// The card-reading service: no card is read; the text says so.
std::string KvkNotEnabledText(int first, int second);
