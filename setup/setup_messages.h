// The setup program's texts, fetched by number: from the message file "setupmsg.txt" of the folder the setup
// starts in, which translates the whole setup, or else from the 39 English texts built in.
//
// The message file holds one entry a line: the number in decimal digits, "=", one enclosing character, the
// text, one enclosing character, and a carriage return and line feed (1="Ostrel 5 Setup"). The two enclosing
// characters are dropped, whatever they are. An entry counts only at the start of a line, so that the entry
// of 21 never answers for 1.
#pragma once

#include <string>
#include <string_view>

constexpr int SETUP_MESSAGE_COUNT = 39;
constexpr const char* SETUP_MESSAGE_FILE = "setupmsg.txt";
// Shown when the message file that was there at the start can no longer be read.
constexpr const char* SETUP_MESSAGE_FILE_UNREADABLE = "Unable to open the file SETUPMSG.TXT";

// Built-in text `n` (1 to 39); "This message number does not exist" for any other number.
std::string setup_builtin_message(int n);

// The text of entry `n` in the message file's text `file_text` (which ends at its first null byte). Empty
// when there is no entry, when the entry has no line end after it, or when its text is empty.
std::string setup_message_from_text(std::string_view file_text, int n);
