// The text of an edit control: the characters, the selection, the text limit, the typing filters of the
// styles and the one-level undo. No drawing and no messages here; the edit control (edit.cpp) drives it.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

struct EditText {
    std::string text; // ANSI; lines of a multi-line control are separated by "\r\n"
    int anchor = 0;   // where the selection started
    int caret = 0;    // where it ends; the caret stands here
    size_t limit = 0; // most characters the user may enter; 0 = no limit
    bool upper = false, lower = false, number = false, multiline = false;

    // The undo state: the text and selection before the last change, and whether there is one.
    std::string undo_text;
    int undo_anchor = 0, undo_caret = 0;
    bool can_undo = false;
    // The caret position where typing would continue the current undo step, or -1.
    int typing_at = -1;

    int sel_start() const { return anchor < caret ? anchor : caret; }
    int sel_end() const { return anchor < caret ? caret : anchor; }
    int length() const { return static_cast<int>(text.size()); }
};

// How an insertion went.
struct EditChange {
    bool changed = false;   // the text is different now
    bool truncated = false; // some or all of the text did not fit the limit
    bool refused = false;   // a typed character the number style does not take
};

// Sets the selection from `start` (the anchor) to `end` (the caret), each clamped to the text; an end of -1
// or past the text means the end. A negative start removes the selection and keeps the caret where it is.
void edit_set_selection(EditText* e, int start, int end);

// Replaces the whole text (the limit does not apply); empties the undo buffer. Case styles convert the text.
EditChange edit_set_text(EditText* e, std::string_view text);

// Replaces the selection with `text` and puts the caret after it: the case styles convert the text, and text
// beyond the limit is cut off. `undoable` saves the previous state for undo. `typed` marks one typed
// character: consecutive typing forms one undo step, and the number style refuses anything but digits.
EditChange edit_replace_selection(EditText* e, std::string_view text, bool undoable, bool typed);

// Deletes the selection, or when it is empty the character before (backspace) or after the caret; a line
// break
// "\r\n" goes as one. Undoable.
EditChange edit_delete(EditText* e, bool backward);

// Swaps the text and selection with the undo state. False when there is nothing to undo.
bool edit_undo(EditText* e);
void edit_empty_undo(EditText* e);

// The start of the word at or before `pos` and the end of the word at or after it (words are runs of
// characters that are not blanks; line breaks also end words).
int edit_word_start(const EditText& e, int pos);
int edit_word_end(const EditText& e, int pos);
