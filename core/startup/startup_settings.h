// The start-up's step that reads the runtime configuration. It sits above the configuration and
// the helpers: a failed reading is shown through the message service and ends the program.
#pragma once

// Reads the configuration and, when that fails, shows message 51006 and ends the program with exit
// code 21 (it does not return then).
void settings_load_runtime_or_exit();
