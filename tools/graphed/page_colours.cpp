/*
 * Gives the property pages their shared colour and font handling: reading a colour from text,
 * running the common dialogs, and placing and drawing the colour swatch. The dialog functions
 * change the caller's colour or point size only when the user accepts.
 */
#include "tools/graphed/page_colours.h"

#include <cstring>

#include "core/util/convert.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/rect.h"
#include "platform/window/window.h"

namespace {

// The custom colours every colour dialog of the pages starts with.
constexpr COLORREF kCustomColours[16] = {
    RGB(255, 0, 0),     RGB(0, 255, 0),    RGB(0, 0, 255),     RGB(0, 255, 255),
    RGB(255, 0, 255),   RGB(255, 255, 0),  RGB(255, 255, 255), RGB(0, 0, 0),
    RGB(210, 11, 70),   RGB(10, 109, 62),  RGB(54, 26, 198),   RGB(90, 173, 235),
    RGB(217, 170, 216), RGB(181, 146, 26), RGB(159, 159, 159), RGB(91, 91, 91),
};

} // namespace

COLORREF ColourFromText(const std::string& text, COLORREF fallback) {
    // Empty text and a single space both count as no colour set.
    if (text.empty() || text == " ") return fallback;
    const int colour = CConvert().TextToColor(text);
    return colour < 0 ? fallback : static_cast<COLORREF>(colour);
}

bool ChoosePageColour(COLORREF* colour) {
    COLORREF custom[16];
    // The dialog writes the user's custom colours back into the array it is given, so it gets a
    // copy and the constant set stays the same for the next one.
    std::memcpy(custom, kCustomColours, sizeof custom);
    CHOOSECOLORA choice{};
    choice.lStructSize = sizeof choice;
    choice.rgbResult = *colour;
    choice.lpCustColors = custom;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice)) return false;
    *colour = choice.rgbResult;
    return true;
}

LOGFONT PageLogFont(const std::string& face, LONG points) {
    LOGFONT font{};
    HDC screen = GetDC(nullptr);
    // Converts points to pixels: 12 points at 96 pixels per inch give -16. The negative sign asks
    // for character height instead of cell height.
    font.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfQuality = PROOF_QUALITY;
    // Copies one byte less than the array holds; the zeroed structure then supplies the terminator
    // even for a name that is too long.
    std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
    return font;
}

bool ChoosePageFont(LOGFONT* font, DWORD flags, INT* tenths) {
    CHOOSEFONTA choice{};
    choice.lStructSize = sizeof choice;
    choice.lpLogFont = font;
    choice.Flags = flags | CF_SCREENFONTS | CF_NOSCRIPTSEL | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&choice)) return false;
    *tenths = choice.iPointSize;
    return true;
}

RECT SwatchBeside(const CWnd& page, int button, int gap) {
    RECT box{};
    if (HWND control = ::GetDlgItem(page.m_hWnd, button)) {
        ::GetWindowRect(control, &box);
        ::MapWindowPoints(nullptr, page.m_hWnd, reinterpret_cast<POINT*>(&box), 2);
    }
    const int width = box.right - box.left;
    // The swatch has the button's size and lies to its left: a button from 200 to 280 with a gap
    // of 7 gives 113 to 193. If the button is not found, the rectangle is empty.
    return {box.left - width - gap, box.top, box.right - width - gap, box.bottom};
}

void DrawSwatch(CDC& dc, const RECT& swatch, COLORREF colour) {
    CBrush fill(colour);
    CBrush* old = dc.SelectObject(&fill);
    dc.Rectangle(&swatch);
    // The old brush must go back before `fill` is destroyed, as a brush still selected into a
    // device context must not be deleted.
    dc.SelectObject(old);
}
