/*
 * Calls the registered handler, if there is one, before unwinding, so a handler that returns still
 * ends the program.
 */
#include "core/util/exit_program.h"

#include "platform/base/exit_seam.h"

namespace {
ExitProgramHandler g_handler = nullptr;
} // namespace

void set_exit_program_handler(ExitProgramHandler handler) {
    g_handler = handler;
}

void ExitProgramWithCode(int code) {
    if (g_handler) g_handler(code);
    exit_unwind(code);
}
