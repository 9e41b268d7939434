// The settings of the print engine that the start-up reads and the options sheet changes: margins,
// stored paper, the font styles and the code colours of listings. Lengths are in tenths of a
// millimetre. The print engine's job state (position, device context, header texts) is not here.
#pragma once

#include <string>

#include "platform/base/types.h"

// A font style: face name (at most 31 characters), size in points, weight, style code and colour.
struct PrintStyle {
    std::string faceName;
    int size = 0;
    int weight = 0;
    int styleCode = 0;
    COLORREF colour = 0;
};

constexpr int PRINT_CODE_COLOURS = 5;

struct PrintSettings {
    int useStoredFont = 1;
    int leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    int printableWidth = 0, printableHeight = 0;
    int storedPaperWidth = 0, storedPaperLength = 0;
    int storedOrientation = 0;
    int storedPaperSize = 0;
    int copies = 1;
    int defaultSource = 1;
    float pointFactor = 4.3f;
    PrintStyle currentStyle;
    PrintStyle defaultStyle;
    PrintStyle codeStyle;
    COLORREF codeColours[PRINT_CODE_COLOURS] = {};
    PrintStyle headerStyle;
    PrintStyle footerStyle;
};
