#include "runtime/terminal/terminal_colour_verbs.h"

#include "runtime/terminal/terminal.h"

namespace {

int colour_number(ValueCell* cell) {
    ValueCell* number = value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT);
    LONG n = value_to_long(number);
    if (number != cell) value_delete(number);
    return static_cast<int>(n);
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
