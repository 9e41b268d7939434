// CHelper: the small text and path helpers of the dialogs and the print engine: number texts with
// decimal and thousands separators, double quotes, paths and file names. Built on the stack.
#pragma once

#include <string>

class CHelper {
public:
    CHelper();

    // Number texts.
    std::string CommaToPoint(const std::string& text); // the first ',' becomes '.'
    std::string PointToComma(const std::string& text); // the first '.' becomes ','
    // Mode 1 (US) removes every ',', any other mode every '.'.
    std::string RemoveThousandsSeparators(const std::string& text, int mode);
    // Mode 1 inserts ',' with '.' as the decimal separator, any other mode '.' with ','. Leading
    // blanks, sign and zeros stay as they are.
    std::string InsertThousandsSeparators(const std::string& text, int mode);

    // Double quotes.
    std::string CloseQuote(const std::string& text); // a text that opens a quote gets one at the end
    std::string
    StripQuotes(const std::string& text); // a text that opens a quote loses its first and last character
    std::string CutAtQuote(const std::string& text); // leading quotes dropped, cut before the next one

    // Paths and names.
    bool FileExists(const std::string& path);
    std::string AddTrailingBackslash(const std::string& path);
    std::string StripExtension(const std::string& name); // before the first '.'
    std::string FileNamePart(const std::string& path);   // after the last '\'
    std::string EnsureSuffix(const std::string& text, char suffix);
    std::string ReplaceChar(const std::string& text, char from, char to);

private:
    int lowerToUpper; // the application's "Lower To Upper Case" setting, copied at construction
};
