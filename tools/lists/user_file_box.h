// The file and index boxes of the dialogs that choose a user file of the vocab and one of its indexes (the
// list references dialog and the file viewer).
#pragma once

#include <string>

#include "platform/framework/cwnd.h"

// The number of index entries offered for a name that is no user file; its count shows as "?".
constexpr int INDEX_COUNT_PLACEHOLDER = 30;
// The warning when the walk of the vocab meets a record twice.
constexpr LONG MESSAGE_FILE_BOX_DAMAGED_INDEX = 55560;

// Fills the combo box `box` with the names of the vocab's user files (warning 55560 when the vocab's index
// is damaged, with the names found so far) and selects the shell's current item when it is a user file,
// else the first entry.
void fill_user_file_box(CWnd* box);

// The text of the entry selected in the combo box `box` into `text`; false when no entry is selected.
bool selected_box_text(CWnd* box, std::string* text);

// The index box `box` gets the entries 0 to count - 1 (two characters wide, their numbers as item data), the
// first selected; the label `countLabel` shows the text of `prefix` and the count, "?" for the placeholder.
void fill_index_box(CWnd* box, CWnd* countLabel, LONG prefix, int count);
