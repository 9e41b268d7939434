// The built-in verbs that set the terminal's colours for the text written next.
#pragma once

#include "core/values/value_cell.h"

// The colour number (0 to 7) becomes the foreground (background) colour of the terminal.
int verb_set_foreground(ValueCell* colour);
int verb_set_background(ValueCell* colour);
