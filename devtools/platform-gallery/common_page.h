// The gallery's common controls page: a dialog from the gallery's resource text with a tab control, a list
// view in report view, progress bars, an up-down control with its buddy, date-time pickers of each format, a
// month calendar and a rich edit.
#pragma once

#include "platform/window/window.h"

// Creates the page's dialog, filled with something to show; null when it cannot be made.
HWND create_common_page();
