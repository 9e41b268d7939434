/*
 * Turns one cell into another by a numbered operation. The verb reads the number, brings a text
 * into ANSI, and sends operation 6 to text_to_number, which writes the result cell itself. The
 * other operations go through converted, whose string is put back into OEM before it is stored.
 */
#include "runtime/verbs/convert_text.h"

#include <algorithm>
#include <string>

#include "core/config/app_settings.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "platform/base/codepage.h"
#include "platform/base/number_text.h"

namespace {

// A number text: blanks anywhere, at most one '.', one '-' and one '+', digits otherwise.
bool is_number_text(const std::string& text) {
    // Only the counts of points and signs are tested. An empty or all-blank text passes, so it
    // gives a double, not the integer 0.
    int points = 0, minus = 0, plus = 0;
    for (char c : text) {
        if (c == ' ') continue;
        if (c == '.')
            ++points;
        else if (c == '-')
            ++minus;
        else if (c == '+')
            ++plus;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1 && minus <= 1 && plus <= 1;
}

// Operation 6: the text read with the decimal convention of the settings.
void text_to_number(const std::string& ansi, ValueCell* result) {
    CHelper helper;
    // Without the US format the separators go first, while the comma still marks the decimals;
    // only then does it become the point that is_number_text accepts.
    std::string text = g_app_settings.usNumberFormat
                           ? helper.RemoveThousandsSeparators(ansi, 1)
                           : helper.CommaToPoint(helper.RemoveThousandsSeparators(ansi, 0));
    if (is_number_text(text))
        value_set_double(result, leading_number_after_blanks(text));
    else
        value_set_int(result, 0);
}

std::string converted(const std::string& ansi, int operation) {
    CConvert convert;
    std::string text = ansi;
    switch (operation) {
    case CONVERT_UPPER_CASE:
        text = ansi_upper(text);
        break;
    case CONVERT_LOWER_CASE:
        text = ansi_lower(text);
        break;
    case CONVERT_REVERSE:
        std::reverse(text.begin(), text.end());
        break;
    case CONVERT_TRIM_LEADING:
        // In an all-blank text the search gives npos, which min turns into the whole length, so
        // nothing is left.
        text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
        break;
    case CONVERT_TRIM_TRAILING:
        // In an all-blank text npos + 1 wraps to 0 and the whole text is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        break;
    case CONVERT_DATE_TO_DAY:
        text = convert.IntToText(convert.DateToJulianDay(text));
        break;
    case CONVERT_DAY_TO_DATE:
        text = convert.JulianDayToDate(text);
        break;
    case CONVERT_WEEKDAY:
        text = convert.IntToText(convert.DayOfWeek(text));
        break;
    case CONVERT_TO_CODES:
        text = convert.TextToCodeList(text);
        break;
    case CONVERT_FROM_CODES:
        text = convert.CodeListToText(text);
        break;
    // An unknown number, such as 7, hands the text back unchanged, and the verb still stores it in
    // the result.
    default:
        break;
    }
    return text;
}

} // namespace

int verb_convert_text(ValueCell* value, ValueCell* operation, ValueCell* result) {
    if (!value || !operation || !result) return 0;
    const int op = CConvert().TextToInt(CConvert().ValueToText(operation));
    if (op == 0) return 0;
    if (value->type == VALUE_TEXT) {
        // The length comes from the cell, so a zero byte inside the text does not end it.
        const std::string ansi =
            oem_to_ansi(std::string_view(value->buffer ? value->buffer : "", value->length));
        if (op == CONVERT_TO_NUMBER) {
            text_to_number(ansi, result);
        } else {
            const std::string oem = ansi_to_oem(converted(ansi, op));
            value_set_text(result, oem.data(), static_cast<DWORD>(oem.size()));
        }
    } else if (value_is_number_type(value->type) && op == CONVERT_TO_NUMBER) {
        value_copy(value, result);
    }
    return 0;
}
