/*
 * Shows the error before exiting, because the exit call does not return to this function.
 */
#include "core/startup/startup_settings.h"

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/config/runtime_config.h"

void settings_load_runtime_or_exit() {
    if (settings_load_runtime()) return;
    message_show_error(51006);
    ExitProgramWithCode(21);
}
