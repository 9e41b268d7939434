// Value masks: the short texts that say how a number is typed into a field and shown, and how the format
// verb turns a value into a text.
//
// A numeric mask is "N.D" (or "N,D"): at most N characters typed and at most D decimals (D one digit), shown
// N wide with D decimals; a leading 0 pads the display with zeros and drops the thousands separators, a
// leading + always shows the sign. A mask that begins with "%" is one conversion of the C library's format
// language (a floating-point one for numbers, a string one for texts) with literal text around it. For
// texts only, a plain whole number n cuts or pads the text to n characters.
//
// Invariant: every mask is read by our own parser. No mask text ever reaches a library format call: what is
// printed is laid out here, from the mask's flags, width, precision and conversion as parsed, with exactly
// the one argument that conversion takes, and widths and precisions are held to VALUE_MASK_WIDTH_MAX and
// VALUE_MASK_PRECISION_MAX. A percent mask with more than one conversion, or with one of another kind than
// its value needs, formats as the mask's own text.
#pragma once

#include <string>

#include "core/values/value_cell.h"

// The widest field and the most decimals a mask can ask for; larger figures count as these.
constexpr int VALUE_MASK_WIDTH_MAX = 1024;
constexpr int VALUE_MASK_PRECISION_MAX = 100;

// The text of a masked edit field while the user types: what the mask allows of `text` (ANSI), with the
// error beep for each character it refuses. A mask that reads as no number (0, or a percent mask) leaves
// the text as it is. The decimal character is the runtime configuration's.
std::string ApplyEditMask(const std::string& mask, const std::string& text);

// The display text (ANSI) of a number typed as `text` (ANSI, in the application's number form, thousands
// separators allowed), by a numeric or percent mask. A text that is no number shows as 0.
std::string FormatNumberWithMask(const std::string& mask, const std::string& text);

// (value, mask, result): the value as a text by the mask (numbers and the text "0" by their number, other
// texts by width or by a string conversion); the result becomes a text cell (OEM). Binary data leave the
// result as it is.
int verb_format_value(ValueCell* value, ValueCell* mask, ValueCell* result);
