// What the file dialogs share: reading and setting control texts, showing groups of controls, and the
// file-open dialog of their browse buttons.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/base/types.h"

class CBitmap;
class CWnd;

// The window text of a control of `dialog` (ANSI), "" when there is no such control.
std::string control_text(const CWnd* dialog, int id);
// Sets a control's text to a message text (converted to ANSI).
void set_message_text(CWnd* dialog, int id, LONG message);
// Shows or hides the controls.
void show_controls(CWnd* dialog, std::initializer_list<int> ids, bool show);
// Limits the text of an edit control to `chars` characters.
void limit_edit(CWnd* dialog, int id, int chars);
// Puts the bitmap resource `resource`, loaded into `picture` (which keeps it for the button), on a button.
void set_button_picture(CWnd* dialog, int id, CBitmap* picture, UINT resource);
// Enables or disables a control.
void enable_control(CWnd* dialog, int id, bool enable);
// A control's text read as the C library's atoi reads it: blanks, a sign and digits; 0 without digits.
int control_int(const CWnd* dialog, int id);
// A text read as the C library's atoi reads it.
int text_to_int(const std::string& text);
// The text without leading and trailing blanks.
std::string trimmed(const std::string& text);

// The file-open dialog of a browse button: initial directory ".", the file name and filter given, a hidden
// read-only box, the path must exist, the current directory stays. The full path chosen, "" for none.
std::string browse_for_file(CWnd* parent, const char* fileName, const char* filter, const std::string& title);
