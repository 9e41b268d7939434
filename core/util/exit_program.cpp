#include "core/util/exit_program.h"

#include "platform/base/exit_seam.h"

void ExitProgramWithCode(int code) {
    exit_unwind(code);
}
