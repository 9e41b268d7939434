// The process-wide runtime configuration. Only the settings that the value cells read are here
// yet; reading them from the settings file comes with the settings reader.
#pragma once

#include "platform/base/types.h"

struct RuntimeConfiguration {
    // Number form: 0 numbers are BCD, 1 they are doubles.
    BYTE math_float = 0;
    // Decimal and thousands characters of number texts ('.' and ',', or ',' and '.' in the
    // European setting).
    char decimal_char = '.';
    char thousands_char = ',';
};

// The one configuration of the process, read directly by its users.
extern RuntimeConfiguration runtime_config;
