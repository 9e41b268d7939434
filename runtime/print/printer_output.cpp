// The print engine's output: fields and lines, word-wrapped blocks, shapes and bitmaps, the page break they
// share, and the number texts of fields.
#include "runtime/print/printer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"

namespace {

// The integer at the start of a width text ("+20", "-1", "12.2"), 0 when there is none.
int leading_int(const std::string& text) {
    // The clamp comes before the narrowing to int, so a huge number cannot wrap. "+20" gives 20,
    // "12.2" gives 12 and "-1" stays -1, which PrintText reads as "as wide as the text".
    return int(std::clamp<long>(std::strtol(text.c_str(), nullptr, 10), -PRINT_MAX_MM, PRINT_MAX_MM));
}

// The most decimals a mask can ask for.
constexpr int kMaxDecimals = 20;

} // namespace

// A pending position counts as set when either coordinate is nonzero; it then replaces y as well
// and lifts the margins. Otherwise y stays where the last item left it and only x restarts: left
// margin 200 and offset 15 mm give x = 350. The pending position is not cleared here, but by the
// callers once they have drawn.
CPrinter::MarginsInForce CPrinter::PlaceAt(int xOffset) {
    ComputeOffsets();
    if (pendingX || pendingY) {
        x = pendingX + print_tenths(xOffset);
        y = pendingY;
        return MarginsInForce{0, 0, 0, 0};
    }
    x = leftMargin + print_tenths(xOffset);
    return MarginsInForce{leftMargin, topMargin, rightMargin, bottomMargin};
}

// An item ending exactly on the bottom margin still fits: with page length 2790 and bottom margin
// 250, height 60 at y = 2480 stays and at 2481 breaks. Only y is moved, so callers must compute
// their rectangle after this call.
void CPrinter::BreakPageIfNeeded(int height, int top, int bottom) {
    // A header or footer that does not fit is drawn where it was asked for: breaking the page there would
    // start the next page's header, and so on without end.
    if (inRunningText_ || y + height <= pageLength - bottom) return;
    // A failed page end or start is only reported; the caller still goes on to draw.
    if (EndPage() <= 0) CMessageFile().ShowPrintError(52002);
    if (StartPage() <= 0) CMessageFile().ShowPrintError(52003);
    y = top;
}

// Measures with the font selected in the context. Empty text is measured as a blank so that an
// empty line still advances y, and the absolute value is needed because in MM_LOMETRIC the bottom
// lies below zero.
int CPrinter::MeasureLine(const std::string& text) {
    RECT r{0, 0, 0, 0};
    const std::string probe = text.empty() ? std::string(" ") : text;
    ::DrawText(m_hDC, probe.c_str(), int(probe.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return std::abs(int(r.bottom - r.top));
}

// The wrapping flags must match those PrintBlock draws with, or the text would wrap into a
// different height than the one reserved for it.
int CPrinter::MeasureBlock(const std::string& text, int width) {
    RECT r{0, 0, width, 0};
    ::DrawText(m_hDC, text.c_str(), int(text.size()), &r,
               DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX);
    return std::abs(int(r.bottom - r.top));
}

// Width 0 prints a whole line and moves y down; any other width prints a field and moves only x,
// so that fields line up side by side. A positive width is in millimetres, a negative one takes
// the text's own extent.
int CPrinter::PrintText(const std::string& widthText, const std::string& text, int numberFlag) {
    if (!m_hDC) {
        CMessageFile().ShowPrintError(PRINT_MSG_NO_JOB);
        return 1;
    }
    const int width = leading_int(widthText);
    ComputeOffsets();
    const int lineHeight = MeasureLine(text);
    int left = leftMargin, top = topMargin, right = rightMargin, bottom = bottomMargin;
    if (pendingX || pendingY) {
        x = pendingX;
        y = pendingY;
        left = top = right = bottom = 0;
    } else if (width == 0) {
        x = leftMargin;
    }
    // Fields are cut to what is left of the line: page width 2150, x = 1900 and right margin 200
    // leave 50, so a 20 mm field shrinks from 200 to 50. With no room left nothing is drawn.
    const int room = pageWidth - x - right;
    int fieldWidth;
    if (width == 0) {
        fieldWidth = room;
    } else if (width > 0) {
        fieldWidth = std::min(print_tenths(width), room);
    } else {
        SIZE size{};
        ::GetTextExtentPoint32(m_hDC, text.c_str(), int(text.size()), &size);
        fieldWidth = std::min(int(size.cx), room);
    }
    if (fieldWidth > 0) {
        BreakPageIfNeeded(lineHeight, top, bottom);
        RECT r = ToDeviceRect(x, y, fieldWidth, lineHeight);
        if (width == 0) {
            ::DrawText(m_hDC, text.c_str(), int(text.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            x = left;
            y += lineHeight;
        } else {
            std::string shown = text;
            UINT format = DT_SINGLELINE | DT_NOPREFIX;
            if (numberFlag) {
                shown = FormatNumber(text, widthText);
                // Without clipping, a number wider than its field runs out to the left instead of
                // losing digits.
                format |= DT_RIGHT | DT_NOCLIP;
            } else if (!widthText.empty() && widthText[0] == '+') {
                format |= DT_RIGHT | DT_NOCLIP;
            } else {
                format |= DT_LEFT;
            }
            ::DrawText(m_hDC, shown.c_str(), int(shown.size()), &r, format);
            x += fieldWidth;
        }
    }
    // A pending position serves one item only.
    pendingX = pendingY = 0;
    return 0;
}

// The number is formatted by one conversion of our own choosing: the mask only says how many decimals (the
// digits after its point, capped) and whether the sign is always shown; no format text is built from it.
std::string CPrinter::FormatNumber(const std::string& number, const std::string& mask) const {
    CHelper helper;
    const bool usPoint = g_app_settings.usNumberFormat == 1;
    std::string n = number, m = mask;
    if (!usPoint) {
        // The mask scan and the conversion below work with a decimal point, so comma notation is
        // turned into it first and back at the end.
        n = helper.CommaToPoint(n);
        m = helper.CommaToPoint(m);
    }
    n = helper.RemoveThousandsSeparators(n, 1);
    const size_t point = m.find('.');
    // Mask "+12.2" turns 1234.567 into "+1234.57" before the separators go in. Without a point in
    // the mask the number keeps its own decimals.
    if (point != std::string::npos) {
        int decimals = 0;
        // Capping at every digit keeps the product small however long the mask is.
        for (size_t i = point + 1; i < m.size() && m[i] >= '0' && m[i] <= '9'; ++i)
            decimals = std::min(decimals * 10 + (m[i] - '0'), kMaxDecimals);
        const bool sign = m.find('+') != std::string::npos;
        // The largest double has 309 digits before the point; with sign, point and 20 decimals it
        // still fits.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, sign ? "%+.*f" : "%.*f", decimals,
                      std::strtod(n.c_str(), nullptr));
        n = buffer;
    }
    if (usPoint) return helper.InsertThousandsSeparators(n, 1);
    return helper.InsertThousandsSeparators(helper.PointToComma(n), 0);
}

// A block is never split over pages: one taller than the space between the margins in force is
// refused with 1.
int CPrinter::PrintBlock(const std::string& text, int xOffset, int width, int alignment) {
    const MarginsInForce m = PlaceAt(xOffset);
    const int blockWidth = std::min(print_tenths(width), pageWidth - x - m.right);
    if (blockWidth <= 0) return 0;
    const int height = MeasureBlock(text, blockWidth);
    if (height > pageLength - m.bottom - m.top) {
        CMessageFile().ShowPrintError(52004);
        return 1;
    }
    BreakPageIfNeeded(height, m.top, m.bottom);
    RECT r = ToDeviceRect(x, y, blockWidth, height);
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT | DT_NOCLIP, DT_CENTER};
    // Alignment 0 is left, 1 right, 2 centred; with any other value nothing is drawn, yet y still
    // advances by the block's height.
    if (alignment >= 0 && alignment <= 2)
        ::DrawText(m_hDC, text.c_str(), int(text.size()), &r,
                   kAlign[alignment] | DT_WORDBREAK | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_NOPREFIX);
    x = m.left;
    y += height;
    pendingX = pendingY = 0;
    return 0;
}

int CPrinter::DrawShape(int kind, int xOffset, int width, int height, int corner) {
    const MarginsInForce m = PlaceAt(xOffset);
    int shapeWidth = print_tenths(width);
    // Width 0 is kept out of the limit so that a vertical line can be drawn; other widths are cut
    // to the right margin.
    if (shapeWidth != 0) shapeWidth = std::min(shapeWidth, pageWidth - x - m.right);
    if (shapeWidth < 0) return 0;
    const int shapeHeight = print_tenths(height);
    if (shapeHeight > pageLength - m.bottom - m.top) {
        CMessageFile().ShowPrintError(52005);
        return 1;
    }
    BreakPageIfNeeded(shapeHeight, m.top, m.bottom);
    const RECT r = ToDeviceRect(x, y, shapeWidth, shapeHeight);
    switch (kind) {
    case 0:
        ::MoveToEx(m_hDC, r.left, r.top, nullptr);
        ::LineTo(m_hDC, r.right, r.bottom);
        break;
    case 1:
        ::Rectangle(m_hDC, r.left, r.top, r.right, r.bottom);
        break;
    case 2:
        ::RoundRect(m_hDC, r.left, r.top, r.right, r.bottom, print_tenths(corner), print_tenths(corner));
        break;
    case 3:
        ::Ellipse(m_hDC, r.left, r.top, r.right, r.bottom);
        break;
    default:
        break;
    }
    x = m.left;
    y += shapeHeight;
    pendingX = pendingY = 0;
    return 0;
}

// Takes ownership of the bitmap and deletes it on every path, so the caller must not use the
// handle afterwards.
int CPrinter::PrintBitmap(HBITMAP bitmap, int xOffset, int width, int height) {
    BITMAP info{};
    ::GetObject(bitmap, sizeof info, &info);
    // A side given as 0 follows from the bitmap's proportions, in whole millimetres: 400 x 200
    // pixels at height 30 become 60 wide.
    if (width == 0) {
        if (height == 0) CMessageFile().ShowPrintError(52011);
        width = info.bmHeight ? int(float(info.bmWidth) / float(info.bmHeight) * float(height)) : 0;
    } else if (height == 0) {
        height = info.bmWidth ? int(float(info.bmHeight) / float(info.bmWidth) * float(width)) : 0;
    }
    const MarginsInForce m = PlaceAt(xOffset);
    const int boxWidth = std::min(print_tenths(width), pageWidth - x - m.right);
    const int boxHeight = print_tenths(height);
    if (boxWidth >= 0 && boxHeight >= 0 && m_hDC) {
        if (boxHeight > pageLength - m.bottom - m.top) {
            CMessageFile().ShowPrintError(52010);
        } else {
            BreakPageIfNeeded(boxHeight, m.top, m.bottom);
            const RECT r = ToDeviceRect(x, y, boxWidth, boxHeight);
            HDC memory = ::CreateCompatibleDC(m_hDC);
            // The previous bitmap is kept to be selected back, since GDI does not delete a bitmap
            // properly while a context holds it.
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            ::SetStretchBltMode(m_hDC, COLORONCOLOR);
            ::StretchBlt(m_hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, info.bmWidth,
                         info.bmHeight, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            x = m.left;
            y += boxHeight;
            pendingX = pendingY = 0;
        }
    }
    ::DeleteObject(bitmap);
    return 0;
}
