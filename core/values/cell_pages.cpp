/*
 * Both readers share one check of the cell, and the ANSI writer goes through the OEM one, which
 * passes on the bytes.
 */
#include "core/values/cell_pages.h"

// The cell's length, not a NUL, decides where the copy ends.
OemText cell_oem_text(const ValueCell* cell) {
    if (!cell || !cell->buffer || cell->type != VALUE_TEXT) return OemText();
    return OemText(std::string(cell->buffer, cell->length));
}

AnsiText cell_ansi_text(const ValueCell* cell) {
    return to_ansi(cell_oem_text(cell));
}

void value_set_text(ValueCell* cell, const AnsiText& text) {
    value_set_text(cell, to_oem(text));
}

void value_set_text(ValueCell* cell, const OemText& text) {
    value_set_text(cell, text.Bytes());
}
