// The print engine's dialogs (page setup, default font), its printer information and its self-contained test
// jobs.
#include <cstdio>
#include <cstring>

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "platform/base/global_memory.h"
#include "platform/commdlg/commdlg.h"
#include "platform/framework/common_dialogs.h"
#include "platform/gdi/printing.h"
#include "platform/window/window.h"
#include "runtime/print/printer.h"

namespace {

// The format must take exactly one int. With "% 4i", 25 becomes "  25" and 12345 becomes " 12345":
// the width is a minimum and the blank flag keeps a place for the sign. Output is cut at 31
// characters.
std::string padded(int value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// Lengths are stored in tenths of a millimetre and the dialog works in hundredths, so a margin of
// 20 mm goes in as 200 * 10 = 2000 and comes back as 2000 / 10 = 200. The division drops the last
// digit: 2549 becomes 254. Cancelling leaves the stored settings as they were.
bool CPrinter::PageSetup() {
    HGLOBAL block = StoredDevModeBlock(false);
    if (!block) return false;
    CPageSetupDialog dialog(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEPRINTER);
    dialog.m_psd.hDevMode = block;
    dialog.m_psd.rtMargin = RECT{leftMargin * 10, topMargin * 10, rightMargin * 10, bottomMargin * 10};
    dialog.m_psd.ptPaperSize = POINT{storedPaperWidth * 10, storedPaperLength * 10};
    const bool confirmed = dialog.DoModal() == IDOK;
    if (confirmed) {
        storedPaperWidth = dialog.m_psd.ptPaperSize.x / 10;
        storedPaperLength = dialog.m_psd.ptPaperSize.y / 10;
        leftMargin = dialog.m_psd.rtMargin.left / 10;
        topMargin = dialog.m_psd.rtMargin.top / 10;
        rightMargin = dialog.m_psd.rtMargin.right / 10;
        bottomMargin = dialog.m_psd.rtMargin.bottom / 10;
        // Orientation and paper size come from the device mode block, so they must be read before
        // the block is freed below.
        if (const DEVMODE* m = dialog.GetDevMode()) {
            storedOrientation = m->dmOrientation;
            storedPaperSize = m->dmPaperSize;
        }
    }
    // The handles are taken from the dialog structure and not from `block`, as the dialog may have
    // replaced the one it was given. Both belong to this method once the dialog has closed.
    if (dialog.m_psd.hDevMode) GlobalFree(dialog.m_psd.hDevMode);
    if (dialog.m_psd.hDevNames) GlobalFree(dialog.m_psd.hDevNames);
    return confirmed;
}

// Presets the font dialog from the defaults. OK fills `current` and returns 1; cancelling returns
// 0, leaves `current` alone and sets useStoredFont, with logFont still holding the defaults.
int CPrinter::ChooseDefaultFont() {
    // Clearing the whole structure also keeps the face name terminated, since the copy below
    // writes at most LF_FACESIZE - 1 characters.
    std::memset(&logFont, 0, sizeof logFont);
    HDC screen = ::GetDC(nullptr);
    // Points become screen pixels: size 12 at 96 pixels per inch gives 12 * 96 / 72 = 16.
    logFont.lfHeight = defaults.size * ::GetDeviceCaps(screen, LOGPIXELSY) / 72;
    ::ReleaseDC(nullptr, screen);
    logFont.lfWeight = defaults.weight;
    print_style_effects(defaults.style, &logFont.lfItalic, &logFont.lfUnderline, &logFont.lfStrikeOut);
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = PRINT_FONT_QUALITY;
    std::strncpy(logFont.lfFaceName, defaults.face.c_str(), LF_FACESIZE - 1);
    CFontDialog dialog(&logFont, CF_BOTH | CF_EFFECTS | CF_NOSCRIPTSEL | CF_INITTOLOGFONTSTRUCT);
    dialog.m_cf.rgbColors = defaults.colour;
    if (dialog.DoModal() != IDOK) {
        useStoredFont = 1;
        return 0;
    }
    dialog.GetCurrentFont(&logFont);
    useStoredFont = 0;
    current.face = LPCSTR(dialog.GetFaceName());
    // The dialog gives the size in tenths of a point: 120 is stored as 12.
    current.size = dialog.GetSize() / 10;
    current.weight = dialog.GetWeight();
    // The style is one number: 1 for plain, plus 1 for italic, 10 for underline and 20 for
    // strikeout, so italic with underline is 12. It is at least 1, which lets GetPrinterInfo take
    // 0 as "no style chosen".
    current.style =
        1 + (dialog.IsItalic() ? 1 : 0) + (dialog.IsUnderline() ? 10 : 0) + (dialog.IsStrikeOut() ? 20 : 0);
    current.colour = dialog.GetColor();
    return 1;
}

// The answer is left in infoText and infoValue. Returns 1 for a number (both are set), 0 for a
// text (infoValue stays 0), and the item's own number when it needs a running job and there is
// none.
int CPrinter::GetPrinterInfo(int item) {
    infoText.clear();
    infoValue = 0;
    // These items need the printer's device context or describe the current job, so they are
    // refused while m_hDC is null. An item added to the switch that depends on the job belongs in
    // this list too.
    static constexpr int kJobItems[] = {5, 6, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 29, 113, 114};
    for (int j : kJobItems)
        if (j == item && !m_hDC) {
            CMessageFile().ShowPrintError(PRINT_MSG_NO_JOB);
            return item;
        }
    auto text = [&](const std::string& t) {
        infoText = t;
        return 0;
    };
    switch (item) {
    case 1:
        infoValue = leftMargin / 10;
        break;
    case 2:
        infoValue = topMargin / 10;
        break;
    case 3:
        infoValue = rightMargin / 10;
        break;
    case 4:
        infoValue = bottomMargin / 10;
        break;
    case 5:
        // Measured from the margin, in whole millimetres: x = 350 with a left margin of 200 gives
        // 15. Item 13 gives the same position without taking off the margin.
        infoValue = (x - leftMargin) / 10;
        break;
    case 6:
        infoValue = (y - topMargin) / 10;
        break;
    case 7:
        infoValue = storedPaperWidth / 10;
        break;
    case 8:
        infoValue = storedPaperLength / 10;
        break;
    case 9:
        // HORZSIZE and VERTSIZE are already in millimetres, so they are not divided by 10.
        infoValue = GetDeviceCaps(HORZSIZE);
        break;
    case 10:
        infoValue = GetDeviceCaps(VERTSIZE);
        break;
    case 11:
        infoValue = textWidth / 10;
        break;
    case 12:
        infoValue = textHeight / 10;
        break;
    case 13:
        infoValue = x / 10;
        break;
    case 14:
        infoValue = y / 10;
        break;
    case 15:
        infoValue = storedOrientation;
        break;
    case 16:
        infoValue = orientation;
        break;
    case 17:
        infoValue = pageWidth / 10;
        break;
    case 18:
        infoValue = pageLength / 10;
        break;
    case 19:
        infoValue = storedPaperSize;
        break;
    case 20:
        infoValue = paperSize;
        break;
    case 29:
        // The box is the real answer here; infoValue stays 0 and the call still returns 1.
        ShowPrinterInfo();
        break;
    case 31:
        // The font items use the chosen font and fall back to the default field by field, an empty
        // face or a 0 counting as not chosen.
        return text(current.face.empty() ? defaults.face : current.face);
    case 32:
        infoValue = current.size ? current.size : defaults.size;
        break;
    case 33:
        infoValue = current.weight ? current.weight : defaults.weight;
        break;
    case 34:
        infoValue = current.style ? current.style : defaults.style;
        break;
    case 41:
        return text(deviceName);
    case 42:
        return text(portName);
    case 113:
        infoValue = pendingX / 10;
        break;
    case 114:
        infoValue = pendingY / 10;
        break;
    default:
        return text(CMessageFile().LoadText(52006));
    }
    // Reached by the numeric items only, since the text items have returned above. The number is
    // padded to six places: 210 becomes "   210".
    infoText = padded(infoValue, "% 6i");
    return 1;
}

std::string CPrinter::FieldText(const std::string& label, int value) {
    return label + padded(value, "% 4i");
}

// Builds one tabbed text and shows it in a single box. The first column holds the stored settings,
// the second the values of the current job; lengths are divided by 10 to show millimetres. The
// font lines show `current` as it is, without the fall back to the defaults that items 31 to 34
// make.
void CPrinter::ShowPrinterInfo() {
    auto n = [](int v) { return padded(v, "% 4i"); };
    std::string t = "\t\tdefault \tused \t\n\n";
    t += "Paper size \t" + n(storedPaperSize) + "\t" + n(paperSize) + "\n";
    t += "Orientation \t" + n(storedOrientation) + "\t" + n(orientation) + "\n\n";
    t += "Paper width \t" + n(storedPaperWidth / 10) + "\t" + n(pageWidth / 10) + "\n";
    t += "Paper length \t" + n(storedPaperLength / 10) + "\t" + n(pageLength / 10) + "\n";
    t += "Print width \t" + n(printableWidth / 10) + "\n";
    t += "Print height \t" + n(printableHeight / 10) + "\n\n";
    t += FieldText("Left margin \t", leftMargin / 10) + "\n";
    t += FieldText("Right margin \t", rightMargin / 10) + "\n";
    t += FieldText("Top margin \t", topMargin / 10) + "\n";
    t += FieldText("Bottom margin \t", bottomMargin / 10) + "\n\n";
    t += "Point to mm factor \t" + n(int(pointFactor)) + "\n\n";
    t += "Font name \t" + current.face + "\n";
    t += FieldText("Font size   \t", current.size) + "\n";
    t += FieldText("Font weight \t", current.weight) + "\n";
    t += FieldText("Font style \t", current.style) + "\n";
    message_box_service().Show(std::string(), t, BOX_ICON_INFORMATION | BOX_OK);
}

// ---- test jobs ----

void CPrinter::TestJobEnd() {
    // The order matters: the page has to be closed before the document, and the document before
    // the printing itself is wound up.
    EndPage();
    EndDoc();
    EndPrinting();
}

void CPrinter::TestPrintBasic(const std::string& kind) {
    // A result other than 0 means that no job was started, so the method leaves without
    // TestJobEnd.
    if (StartPrinting("Print test basic", PRINT_START_DIALOG) != 0) return;
    SetPen(1, 1.5f, 0);
    // Text that is not a number reads as 0 and draws the ellipse. A number without a case still
    // ends the job properly, with nothing drawn by the switch.
    switch (std::atoi(kind.c_str())) {
    case 0:
        ::Ellipse(m_hDC, 100, -100, 1100, -1100);
        break;
    case 1:
        DrawShape(2, 10, 50, 50, 0);
        break;
    case 2:
        PrintBlock("This is a fairly long string to print", 20, 50, 0);
        break;
    case 3:
        PrintText("50", "This is a fairly long string to print", 0);
        break;
    default:
        break;
    }
    TestJobEnd();
}

void CPrinter::TestPrintMargins() {
    if (StartPrinting("Print test margin rectangle", PRINT_START_DIALOG) != 0) return;
    // The height is passed in millimetres, 1 mm short of the text area: a textHeight of 2570 gives
    // (2570 - 10) / 10 = 256.
    DrawShape(1, 0, 300, (textHeight - 10) / 10, 0);
    // The position is in tenths of a millimetre, so the first row starts 10 mm inside both
    // margins. The second row sets x and y again, 10 mm further down, and so does not depend on
    // where the first row ended.
    x = leftMargin + 100;
    y = topMargin + 100;
    PrintText("30", "Left margin:", 0);
    // The margin is printed in its stored unit, so 20 mm appears as 200.
    PrintText("30", padded(leftMargin, "% 4i"), 0);
    x = leftMargin + 100;
    y = topMargin + 200;
    PrintText("30", "Rigt margin:", 0);
    PrintText("30", padded(rightMargin, "% 4i"), 0);
    TestJobEnd();
}

void CPrinter::TestPrintText() {
    if (StartPrinting("Print test text", PRINT_START_DIALOG) != 0) return;
    std::string text;
    // Three copies of 51 characters make a text of 153, meant to be too long for one line.
    for (int i = 0; i < 3; ++i)
        text += "hello this is a faily long string that should wrap ";
    PrintBlock(text, 0, 300, 0);
    PrintText("0", std::string(), 0);
    PrintText("0", std::string(), 0);
    PrintText("30", "Left margin:", 0);
    PrintText("30", padded(leftMargin, "% 4i"), 0);
    PrintText("0", std::string(), 0);
    PrintText("30", "Rigt margin:", 0);
    PrintText("30", padded(rightMargin, "% 4i"), 0);
    TestJobEnd();
}
