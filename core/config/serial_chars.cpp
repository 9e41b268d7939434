/*
 * Holds the serial line's three characters and turns a setting's text into one.
 */
#include "core/config/serial_chars.h"

SerialChar send_term_char = {0, 0};
// On from the start: 0x12 is 'R' (82) less 64.
SerialChar receive_preceed_char = {1, 0x12};
SerialChar receive_term_char = {0, 0};

bool serial_char_from_setting(const std::string& value, SerialChar* out) {
    if (value == "NONE") {
        out->on = 0;
        return true;
    }
    if (value.size() >= 2 && value[0] == '_') {
        out->on = 1;
        out->ch = static_cast<BYTE>(static_cast<BYTE>(value[1]) - 64);
        return true;
    }
    return false;
}
