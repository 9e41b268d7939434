/*
 * Reads a verb's argument as a whole number and hands it to the terminal engine as a colour; a
 * null argument changes nothing, and both verbs return 0.
 */
#include "runtime/terminal/terminal_colour_verbs.h"

#include "core/values/scoped_cell.h"
#include "runtime/terminal/terminal.h"

namespace {

int colour_number(ValueCell* cell) {
    const ConvertedCell number(
        cell, value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT));
    return static_cast<int>(value_to_long(number.get()));
}

} // namespace

int verb_set_foreground(ValueCell* colour) {
    if (!colour) return 0;
    terminal_set_foreground(colour_number(colour));
    return 0;
}

int verb_set_background(ValueCell* colour) {
    if (!colour) return 0;
    terminal_set_background(colour_number(colour));
    return 0;
}
