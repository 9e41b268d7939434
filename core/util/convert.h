// CConvert: conversions between texts, integers, numbers, colours, dates and code lists, built on the
// stack and dropped after use. Texts exchanged with windows are ANSI; texts in value cells are OEM.
#pragma once

#include <ctime>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/types.h"

struct ValueCell;
class CWnd;

class CConvert {
public:
    CConvert();

    // Cells. The reads raise the value cells' runtime errors (3 not a number, 29 binary data as a
    // text) and try again when the error service returns.
    std::string ValueToText(ValueCell* cell);        // the cell's text (numbers as their text), OEM
    AnsiText ValueToAnsiText(ValueCell* cell);       // the same text as a window shows it
    int ValueToInt(ValueCell* cell);                 // binary data give 0
    float ValueToFloat(ValueCell* cell);             // binary data give 0
    std::string ValueToDisplayText(ValueCell* cell); // for a window: ANSI text, numbers, "binary data"
    void SetIntValue(ValueCell* cell, int value);
    void SetDoubleValue(ValueCell* cell, double value);
    void TextToValue(ValueCell* cell, const std::string& text); // an ANSI text becomes the cell's OEM text
    // An int, a number or a text according to the look of the text.
    void ParseToValue(ValueCell* cell, const std::string& text);

    // Numbers and texts.
    std::string IntToText(int value);       // decimal, no padding
    std::string FloatToText(float value);   // six decimals ("12.500000")
    int TextToInt(const std::string& text); // the leading decimal integer, 0 when there is none
    // -1 for an empty text or at the first character that is not a hexadecimal digit; the value
    // wraps around in 32 bits.
    int HexTextToInt(const std::string& text);
    std::string IntToHexText(int value); // upper case, no leading zeros
    std::string TypeName(int type);

    // Colours: "red,green,blue" to red + green x 256 + blue x 65536; -1 for "", "0" and " ".
    int TextToColor(const std::string& text);
    std::string ColorToText(COLORREF color);

    std::string OptionCodeText(int code);
    std::string LineKindName(int kind);

    // Dialog units of a window whose dialog font decides them.
    int PixelsToDialogUnitsX(CWnd* window, int pixels);
    int PixelsToDialogUnitsY(CWnd* window, int pixels);
    int DialogUnitsToPixelsX(CWnd* window, int units);
    int DialogUnitsToPixelsY(CWnd* window, int units);

    // Dates and times (local time).
    std::string TimeToDateStamp(time_t time); // "YYYY MM DD 00 00 00"
    std::string TimeToStamp(time_t time);     // "YYYY MM DD HH MM SS"
    SYSTEMTIME StampToSystemTime(const std::string& stamp);
    int DateToJulianDay(const std::string& date);        // YYYYMMDD; 0 unless 8 characters
    std::string JulianDayToDate(const std::string& day); // YYYYMMDD
    int DayOfWeek(const std::string& date);              // 0 Saturday ... 6 Friday; 0 unless 8 characters

    // Characters.
    std::string GermanToOem(const std::string& text);
    std::string TextToCodeList(const std::string& text); // "AB" gives "65-66"
    std::string CodeListToText(const std::string& text);

private:
    int lastType;       // type of the last cell converted
    int usNumberFormat; // the application's number-format flag, copied at construction
};
