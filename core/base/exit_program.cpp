/*
 * Hands the code to the installed handler, if any, then unwinds.
 */
#include "core/base/exit_program.h"

#include "core/base/core_services.h"
#include "platform/base/exit_seam.h"

void ExitProgramWithCode(int code) {
    if (void (*handler)(int) = core_services().exitProgram) handler(code);
    exit_unwind(code);
}
