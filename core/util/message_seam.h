// The calls of the message service that the configuration and the helpers make. The message
// service puts its functions in place when the program starts; until then (and in tests that do
// not replace them) errors and warnings go to standard error and message texts are empty.
#pragma once

#include <string>

struct MessageSeam {
    // The error box of a message number.
    void (*showError)(long number);
    // A warning box with a text.
    void (*showWarning)(const std::string& text);
    // The text of a message number.
    std::string (*loadText)(long number);
};

// Puts `seam` in place (the caller keeps it); nullptr restores the defaults.
void set_message_seam(const MessageSeam* seam);

void message_show_error(long number);
void message_show_warning(const std::string& text);
std::string message_load_text(long number);
