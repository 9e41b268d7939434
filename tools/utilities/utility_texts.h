// What the vocab utilities' dialogs share: message texts in the ANSI code page, and F1's topic of the menu
// help file.
#pragma once

#include <string>

#include "core/messages/message_file.h"
#include "platform/devices/help.h"
#include "platform/window/window.h"

// The menu help file the utilities' topics are in.
constexpr const char* UTILITIES_HELP_FILE = "ostmenu.chm";

inline std::string utility_text(LONG number) {
    return CMessageFile().LoadText(number);
}

// For help on a window, the menu help file at `context`.
inline void show_utility_help(HWND window, const HELPINFO* info, DWORD context) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(window, UTILITIES_HELP_FILE, HH_HELP_CONTEXT, context);
}
