// The value-cell conversions of CConvert.
#include "core/util/convert.h"

#include <charconv>
#include <cstring>

#include "core/util/helper.h"
#include "core/values/scoped_cell.h"
#include "core/values/value_cell.h"
#include "platform/base/codepage.h"

namespace {

// The bytes of a text cell up to its first NUL.
std::string text_before_nul(const ValueCell* cell) {
    std::string s = value_bytes(cell);
    size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

// The C library's atof, without regard to the process locale: leading blanks, then the longest
// prefix that reads as a decimal number with an optional exponent; 0 when there is none.
double read_double(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." alone is
    // not.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j and moves i only when a digit follows, so "2e" and "2e+" read as 2.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    // from_chars does not accept a leading '+', unlike atof.
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    double x = 0;
    // A number out of range leaves x untouched, so "1e999" gives 0.
    std::from_chars(number.data(), number.data() + number.size(), x, std::chars_format::general);
    return x;
}

} // namespace

std::string CConvert::ValueToText(ValueCell* cell) {
    lastType = cell->type;
    const ConvertedCell text(cell, value_as_text(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED));
    // The text is copied out while the holder of the converted cell is still alive; the caller
    // gets a string of its own.
    return text_before_nul(text.get());
}

AnsiText CConvert::ValueToAnsiText(ValueCell* cell) {
    return to_ansi(OemText(ValueToText(cell)));
}

int CConvert::ValueToInt(ValueCell* cell) {
    lastType = cell->type;
    // Binary data are answered here, so they never reach the number conversion.
    if (cell->type == VALUE_BINARY) return 0;
    const ConvertedCell number(
        cell, value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT));
    return value_to_long(number.get());
}

float CConvert::ValueToFloat(ValueCell* cell) {
    lastType = cell->type;
    if (cell->type == VALUE_BINARY) return 0;
    // Unlike ValueToInt, this does not pass CONVERT_ALLOW_INT, because the result is read as a
    // double.
    const ConvertedCell number(cell, value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED));
    return static_cast<float>(value_to_double(number.get()));
}

std::string CConvert::ValueToDisplayText(ValueCell* cell) {
    lastType = cell->type;
    switch (cell->type) {
    case VALUE_TEXT:
        return ValueToAnsiText(cell).Bytes();
    case VALUE_DOUBLE:
    case VALUE_BCD:
        // Goes through a float, so only about seven significant digits survive: 16777217 shows as
        // "16777216.000000".
        return FloatToText(ValueToFloat(cell));
    case VALUE_INT:
        return IntToText(ValueToInt(cell));
    case VALUE_BINARY:
        return "binary data";
    default:
        return "";
    }
}

void CConvert::SetIntValue(ValueCell* cell, int value) {
    value_set_int(cell, value);
}

void CConvert::SetDoubleValue(ValueCell* cell, double value) {
    value_set_double(cell, value);
}

void CConvert::TextToValue(ValueCell* cell, const std::string& text) {
    const std::string oem = ansi_to_oem(text);
    value_set_text(cell, oem.data(), static_cast<DWORD>(oem.size()));
}

// Tries int, then number, then text. Without the US format the first comma becomes a point
// beforehand, so "12,5" is stored as 12.5. Texts of more than 10 characters stay texts, even when
// they consist of digits.
void CConvert::ParseToValue(ValueCell* cell, const std::string& given) {
    if (given == "0") {
        SetIntValue(cell, 0);
        return;
    }
    std::string text = usNumberFormat ? given : CHelper().CommaToPoint(given);
    if (text.size() > 10) {
        TextToValue(cell, text);
        return;
    }
    // A sign or a point ends the int case, so "-5" is stored as a double. An empty text has no
    // character to fail the test and becomes the int 0; "007" becomes 7.
    bool digits = true;
    for (char c : text)
        if (c < '0' || c > '9') digits = false;
    if (digits) {
        SetIntValue(cell, TextToInt(text));
        return;
    }
    double x = read_double(text);
    // read_double also gives 0 when it finds no number, so "abc" and "0.00" both stay texts. It
    // reads the longest numeric prefix, so "12abc" is stored as 12.
    if (x != 0)
        SetDoubleValue(cell, x);
    else
        TextToValue(cell, text);
}
