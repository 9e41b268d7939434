// CHelper: the small text, path and window helpers of the dialogs and the print engine: number texts with
// decimal and thousands separators, double quotes, paths and file names, a bitmap blit, window placements
// kept in the registry, upper-casing of fields while the user types, and the question that lets the user stop
// a long loop. Built on the stack.
#pragma once

#include <string>

class CWnd;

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

    // Windows.
    // Copies the top-left `width` x `height` of bitmap resource `bitmap_id` to (x, y) of the window's client
    // area.
    void DrawBitmap(CWnd* window, int x, int y, int width, int height, int bitmap_id);
    // The window's placement as the text "flags,show,minx,miny,maxx,maxy,left,top,right,bottom" in the
    // registry section "Initialization" under `value_name`; flags 2 when it is maximised. Restoring ignores
    // an empty or malformed text.
    void SaveWindowPlacement(CWnd* window, const std::string& value_name);
    void RestoreWindowPlacement(CWnd* window, const std::string& value_name);
    // For a field's change notification: with "Lower To Upper Case" on, the text in upper case (ANSI
    // letters), set again only when that changes it, with the selection put back. An edit's text that opens a
    // double quote is left alone.
    void UpperCaseEdit(CWnd* dialog, int control_id);
    void UpperCaseRichEdit(CWnd* dialog, int control_id);
    void UpperCaseComboBox(CWnd* dialog, int control_id);
    // Takes one keyboard message off the queue; a key press asks "OK to resume, Cancel to terminate". 1 when
    // the user chose to stop.
    int AskAbortProcedure();

private:
    int lowerToUpper; // the application's "Lower To Upper Case" setting, copied at construction
};
