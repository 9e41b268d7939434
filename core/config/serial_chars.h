// The serial line's characters: a character sent after each output, one that ends and one that
// comes before received data. Set at start-up from the settings file and by the settings built-in;
// used by the serial output device.
#pragma once

#include <string>

#include "core/config/runtime_config.h"

extern SerialChar send_term_char;
extern SerialChar receive_preceed_char;
extern SerialChar receive_term_char;

// Settings keys of the three characters and the values the settings file stands for when a key is
// missing.
constexpr const char* SEND_TERM_CHAR_KEY = "SEND TERM CHAR";
constexpr const char* RECEIVE_PRECEED_CHAR_KEY = "RECEIVE PRECEED CHAR";
constexpr const char* RECEIVE_TERM_CHAR_KEY = "RECEIVE TERM CHAR";
constexpr const char* SEND_TERM_CHAR_DEFAULT = "NONE";
constexpr const char* RECEIVE_PRECEED_CHAR_DEFAULT = "_R";
constexpr const char* RECEIVE_TERM_CHAR_DEFAULT = "NONE";

// Applies a setting's value: "NONE" turns the character off (it keeps its code); '_' and a
// character c turn it on with the code c - 64 ("_M" is CR). Any other value leaves it as it was
// and gives false.
bool serial_char_from_setting(const std::string& value, SerialChar* out);
