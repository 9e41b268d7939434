// The built-in that shows the standard open-file dialog to a user verb: the files of one extension (or all
// files), starting in a given folder, with the user's choice handed back as a full path and a file name.
#pragma once

#include "core/values/value_cell.h"

// (extension, description, initial folder, title, result path, result name): the two results get the full
// path and the file name chosen, in the OEM code page, or empty texts when the user cancels.
int verb_file_open_dialog(ValueCell* extension, ValueCell* description, ValueCell* initialDir,
                          ValueCell* title, ValueCell* resultPath, ValueCell* resultName);
