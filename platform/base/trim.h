// Taking the padding off the ends of a text. What counts as padding is the caller's: blanks alone by
// default, as the system pads its names and fields; tabs and line ends too where a person typed the text
// into a file.
#pragma once

#include <string>

// The text without the padding characters at its start.
std::string trim_left(const std::string& text, const char* padding = " ");
// The text without the padding characters at its end.
std::string trim_right(const std::string& text, const char* padding = " ");
// The text without the padding characters at either end; empty when it holds nothing else.
std::string trimmed(const std::string& text, const char* padding = " ");
