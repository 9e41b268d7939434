// The few settings of the application object that the runtime core's helpers read. The shell keeps
// them up to date (at start-up and whenever the options change them); until it does, they hold the
// values a fresh start would give.
#pragma once

#include <string>

struct AppSettings {
    // The settings file: `ostrel.des` in the working directory.
    std::string settings_path = "ostrel.des";
    // 1 when the settings key "DECIMAL" is "US" (decimal point, comma as thousands separator), else 0.
    int us_number_format = 1;
    // 1 when the registry setting "Lower To Upper Case" is on, else 0.
    int lower_to_upper = 0;
};

extern AppSettings app_settings;
