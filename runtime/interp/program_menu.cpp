/*
 * Builds the shared menu state on the first call, with no rows.
 */
#include "runtime/interp/program_menu.h"

ProgramMenuState& program_menu_state() {
    static ProgramMenuState state;
    return state;
}
