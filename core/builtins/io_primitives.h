// Small helpers of the terminal input editors and the screen capture, and the built-in verbs that
// set the folders of internal and external user files.
#pragma once

#include "core/values/value_cell.h"

// The bytes of the cell's text up to its first NUL (at most four), packed the first lowest: the
// form of the key codes of the runtime configuration.
int pack_key_code(const ValueCell* cell);

// 1 when bit n mod 8 of byte n / 8 is set, else 0 (0 for a negative n).
int bit_test(const BYTE* bytes, int n);

// 1 when the character at `position` (counting from 1) is preceded by an odd number of consecutive
// '_' characters, else 0; always 0 when `switch_byte` is not 0. Positions up to the terminating NUL
// count; beyond it the result is 0.
int is_escaped_by_underscores(const char* text, int position, BYTE switch_byte);

// The folder of internal (external) user files becomes the text of the cell; every open user file
// is closed first.
int verb_set_internal_path(ValueCell* text);
int verb_set_external_path(ValueCell* text);
