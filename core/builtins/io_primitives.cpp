/*
 * Reads cells and plain character data for the terminal code and passes folder texts on to the
 * runtime configuration. Nothing is kept here between calls. The two path verbs turn their cell
 * into a text before calling the setter, and a null cell leaves the folder as it was.
 */
#include "core/builtins/io_primitives.h"

#include <cstring>
#include <string>

#include "core/config/runtime_config.h"
#include "core/values/scoped_cell.h"

namespace {

constexpr int KEY_CODE_BYTES = 4;

// The text of a cell up to its first NUL; binary data raises runtime error 29 until it is changed.
std::string path_text(ValueCell* cell) {
    const ConvertedCell text(cell, value_as_text(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED));
    std::string s;
    if (text->buffer) s.assign(text->buffer, strnlen(text->buffer, text->length));
    return s;
}

} // namespace

int pack_key_code(const ValueCell* cell) {
    if (!cell || !cell->buffer) return 0;
    DWORD code = 0;
    for (DWORD i = 0; i < KEY_CODE_BYTES && i < cell->length; ++i) {
        // The cast keeps bytes above 127 from being sign-extended over the other places. "AB"
        // packs to 0x4241.
        BYTE b = static_cast<BYTE>(cell->buffer[i]);
        if (b == 0) break;
        code |= static_cast<DWORD>(b) << (8 * i);
    }
    return static_cast<int>(code);
}

int bit_test(const BYTE* bytes, int n) {
    if (!bytes || n < 0) return 0;
    return (bytes[n / 8] >> (n % 8)) & 1;
}

int is_escaped_by_underscores(const char* text, int position, BYTE switch_byte) {
    if (switch_byte != 0 || !text || position < 1) return 0;
    if (static_cast<size_t>(position) > std::strlen(text) + 1) return 0;
    int underscores = 0;
    // The position counts from 1, so the character before it has index position - 2. In "a__b"
    // position 4 counts two underscores and gives 0.
    for (int i = position - 2; i >= 0 && text[i] == '_'; --i)
        ++underscores;
    return underscores % 2;
}

int verb_set_internal_path(ValueCell* text) {
    if (!text) return 0;
    set_internal_file_path(path_text(text));
    return 0;
}

int verb_set_external_path(ValueCell* text) {
    if (!text) return 0;
    set_external_file_path(path_text(text));
    return 0;
}
