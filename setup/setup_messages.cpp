/*
 * Finds a setup text by number, either in a built-in table or in the text of a message file. The
 * two differ on an unknown number: the table answers with a sentence saying so, the file lookup
 * with an empty string.
 */
#include "setup/setup_messages.h"

namespace {

// Message n stands at index n - 1, so an entry inserted in the middle renumbers all that follow.
// Spaces at the ends count, because callers join texts: 27, a path, 28 and another path make one
// status line.
const char* const kBuiltin[SETUP_MESSAGE_COUNT] = {
    "Ostrel 5 Setup",
    "Version 5.42 build 35",
    "Source",
    "Diskettes, compressed files",
    "CD ROM, regular files",
    "Source drive, directory",
    "Destination drive, directory",
    "Installation Options",
    "Install Ostrel and Ostrel utilities",
    "Install the Ostrel help files",
    "Install the Ostrel tutorial in the Tutorial subdirectory",
    "Cancel",
    "Install",
    "Make your choices, then click on the install button",
    "You are installing over an existing version of OSTREL",
    "Careful!",
    "Exit",
    "Creating the Ostrel directory",
    "Creating the help directory",
    "Creating the tutorial directory",
    " error(s) during the installation.\r\nRepeat the installation or rectify the problem(s) manually",
    "Error",
    "Installation not OK",
    "Installation complete",
    "Exit, correct the problem and start again",
    "Installation not terminated.  Aborting",
    "Copying  ",
    " to ",
    "Unable to install the file ",
    "\r\nThe file may already exist.  Continue ?",
    " to the registry",
    "Please insert disk # ",
    "Disk Change!",
    "The directory ",
    " does not exist or does not contain the proper files.  Aborting",
    " to the registry",
    " ",
    "Creating the Utility directory",
    "Install Ostrel 4",
};

} // namespace

std::string setup_builtin_message(int n) {
    if (n < 1 || n > SETUP_MESSAGE_COUNT) return "This message number does not exist";
    return kBuiltin[n - 1];
}

std::string setup_message_from_text(std::string_view file_text, int n) {
    file_text = file_text.substr(0, file_text.find('\0'));
    // With the "=" in the key, 1 does not match a line starting "12=".
    const std::string key = std::to_string(n) + "=";
    for (size_t at = 0; at < file_text.size();) {
        if (file_text.compare(at, key.size(), key) == 0) {
            // The opening enclosing character is skipped; the closing one stands just before the line end.
            const size_t begin = at + key.size() + 1;
            const size_t end = file_text.find("\r\n", at + key.size());
            // For 5="CD" begin is 3 and end is 6, so 6 - 1 - 3 = 2 characters are taken. A value
            // too short for both enclosing characters gives an empty text.
            if (end == std::string_view::npos || end < begin + 1) return "";
            return std::string(file_text.substr(begin, end - 1 - begin));
        }
        const size_t line_end = file_text.find('\n', at);
        if (line_end == std::string_view::npos) break;
        at = line_end + 1;
    }
    return "";
}
