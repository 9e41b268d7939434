/*
 * Turns value cells into calls on the one print engine that app_printer returns. Numbers outside a
 * verb's range are replaced by a fallback before they reach the engine, and printed texts are
 * converted first. Drawing verbs stop at job_open when no job is running, whereas headers,
 * footers, stored styles and many settings can be set beforehand and take effect when a job or
 * page starts. Outcomes for the user go into a result cell; the verb's own return value is 1,
 * except that lines and fields written without a job return what the output device gives.
 */
#include "runtime/print/print_verbs.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/printing.h"
#include "platform/window/images.h"
#include "runtime/device/output_device.h"
#include "runtime/print/printer.h"

namespace {

CPrinter& engine() {
    return app_printer();
}

// True with a job open; without one the print-error box says so.
bool job_open() {
    if (engine().JobOpen()) return true;
    CMessageFile().ShowPrintError(PRINT_MSG_NO_JOB);
    return false;
}

int int_of(ValueCell* cell) {
    return CConvert().ValueToInt(cell);
}
std::string ansi_text_of(ValueCell* cell) {
    return oem_to_ansi(CConvert().ValueToText(cell));
}
// Replaces instead of clamping: for the range 0 to 20000 with fallback 0, the value 20001 becomes
// 0, not 20000.
int in_range_or(int value, int low, int high, int fallback) {
    return value < low || value > high ? fallback : value;
}
void set_result(ValueCell* result, int value) {
    CConvert().SetIntValue(result, value);
}

// A colour from three components; a component outside 0-255 counts as 0.
COLORREF colour_of(ValueCell* red, ValueCell* green, ValueCell* blue) {
    const int r = in_range_or(int_of(red), 0, 255, 0);
    const int g = in_range_or(int_of(green), 0, 255, 0);
    const int b = in_range_or(int_of(blue), 0, 255, 0);
    // COLORREF keeps red in the low byte: 255, 128, 0 gives 0x0080FF.
    return COLORREF(r | g << 8 | b << 16);
}

// The style a which-style cell names when it is a number 1-4 (stored without a job), else 0 (the current
// style, which needs one).
int stored_style_of(ValueCell* which) {
    // The type is tested before the value, so a text cell holding "2" still means the current
    // style.
    if (!value_is_number_type(which->type)) return 0;
    return in_range_or(int_of(which), 1, 4, 0);
}

// A picture cell as a bitmap: a text names a BMP file, binary data holds a BMP file's image.
HBITMAP bitmap_of(ValueCell* picture) {
    // Other cell types, unreadable files and undecodable bytes all give null, on which
    // verb_print_bitmap prints nothing and shows no message.
    if (picture->type == VALUE_TEXT) {
        const std::string file = ansi_text_of(picture);
        return static_cast<HBITMAP>(LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    if (picture->type != VALUE_BINARY) return nullptr;
    DibImage image;
    if (bmp_decode_file(reinterpret_cast<const BYTE*>(picture->buffer), picture->length, &image) !=
        DibStatus::Ok)
        return nullptr;
    return bitmap_from_dib_image(image, false, false);
}

} // namespace

// Meant for codes of 0 or less; 0 and unlisted codes count as general failure.
int print_end_page_status(int code) {
    switch (code) {
    case SP_APPABORT:
        return 22;
    case SP_USERABORT:
        return 23;
    case SP_OUTOFDISK:
        return 24;
    case SP_OUTOFMEMORY:
        return 25;
    default:
        return 21;
    }
}

// SP_APPABORT has no case here and gives 31, unlike the end-of-page mapping.
int print_end_job_status(int code) {
    switch (code) {
    case SP_USERABORT:
        return 32;
    case SP_OUTOFDISK:
        return 33;
    case SP_OUTOFMEMORY:
        return 34;
    default:
        return 31;
    }
}

int verb_print_start(ValueCell* name, ValueCell* mode, ValueCell* result) {
    const int m = in_range_or(int_of(mode), 0, 2, 0);
    // The result is 0 for a started job, otherwise the engine's own error code.
    set_result(result, engine().StartPrinting(ansi_text_of(name), m));
    return 1;
}

// Without a job the unconverted cell goes to the output device, with the printer selected as its
// target; no error box appears.
int verb_print_line(ValueCell* text) {
    if (!engine().JobOpen()) {
        output_device_state().selector = OUTPUT_PRINTER;
        return device_write_value(text);
    }
    engine().PrintText("0", ansi_text_of(text), 0);
    return 1;
}

int verb_print_field(ValueCell* width, ValueCell* value) {
    if (!engine().JobOpen()) {
        output_device_state().selector = OUTPUT_PRINTER;
        return device_write_formatted(width, value);
    }
    // The width travels as text, and the last argument tells the engine whether the value is
    // something other than text.
    engine().PrintText(CConvert().ValueToText(width), ansi_text_of(value), value->type != VALUE_TEXT);
    return 1;
}

int verb_print_block(ValueCell* text, ValueCell* xOffset, ValueCell* width, ValueCell* alignment) {
    if (!job_open()) return 1;
    engine().PrintBlock(ansi_text_of(text), in_range_or(int_of(xOffset), 0, 20000, 0),
                        in_range_or(int_of(width), 0, 20000, 0), in_range_or(int_of(alignment), 0, 2, 0));
    return 1;
}

int verb_print_bitmap(ValueCell* picture, ValueCell* xOffset, ValueCell* width, ValueCell* height) {
    if (!job_open()) return 1;
    if (HBITMAP bitmap = bitmap_of(picture))
        engine().PrintBitmap(bitmap, int_of(xOffset), int_of(width), int_of(height));
    return 1;
}

int verb_print_shape(ValueCell* kind, ValueCell* xOffset, ValueCell* width, ValueCell* height,
                     ValueCell* corner) {
    if (!job_open()) return 1;
    engine().DrawShape(int_of(kind), int_of(xOffset), int_of(width), int_of(height), int_of(corner));
    return 1;
}

int verb_print_grid(ValueCell* name, ValueCell* xOffset, ValueCell* lineStyle, ValueCell* scale) {
    if (!job_open()) return 1;
    float s = CConvert().ValueToFloat(scale);
    // A scale out of range falls back to 0.4, so both 0 and 5.5 print at 0.4.
    if (s < 0.1f || s > 5.0f) s = 0.4f;
    // Line styles run to 12 because PrintGrid reads 10 to 12 as styles 0 to 2 without cell
    // colours.
    engine().PrintGrid(ansi_text_of(name), int_of(xOffset), in_range_or(int_of(lineStyle), 0, 12, 0), s);
    return 1;
}

// Needs no job: StartPrinting already starts the first page, so a header meant for page one must
// be set before it. EndDoc switches it off again.
int verb_print_header(ValueCell* text, ValueCell* distance, ValueCell* alignment) {
    engine().SetHeader(ansi_text_of(text), int_of(distance), int_of(alignment));
    return 1;
}

int verb_print_footer(ValueCell* text, ValueCell* distance, ValueCell* alignment) {
    // The distance is measured up from the bottom edge of the page and is checked when a page
    // starts, not here.
    engine().SetFooter(ansi_text_of(text), int_of(distance), int_of(alignment));
    return 1;
}

int verb_print_pen(ValueCell* kind, ValueCell* width, ValueCell* red, ValueCell* green, ValueCell* blue) {
    if (!job_open()) return 1;
    engine().SetPen(int_of(kind), CConvert().ValueToFloat(width), colour_of(red, green, blue));
    return 1;
}

int verb_print_brush(ValueCell* kind, ValueCell* red, ValueCell* green, ValueCell* blue) {
    if (!job_open()) return 1;
    engine().SetBrush(int_of(kind), colour_of(red, green, blue));
    return 1;
}

// Starts a page without ending the one before, which is the work of verb_print_end_page. With a
// job open the result is 0 whatever StartPage returns.
int verb_print_new_page(ValueCell* result) {
    if (!engine().JobOpen()) {
        set_result(result, PRINT_STATUS_NO_JOB);
        return 1;
    }
    engine().StartPage();
    set_result(result, 0);
    return 1;
}

int verb_print_end_page(ValueCell* result) {
    if (!engine().JobOpen()) {
        set_result(result, PRINT_STATUS_NO_JOB);
        return 1;
    }
    const int code = engine().EndPage();
    // Positive codes are success. After a cancel EndPage returns 1, so the user's program sees 0
    // here.
    set_result(result, code > 0 ? 0 : print_end_page_status(code));
    return 1;
}

int verb_print_end(ValueCell* result) {
    if (!engine().JobOpen()) {
        set_result(result, PRINT_STATUS_NO_JOB);
        return 1;
    }
    const int code = engine().EndDoc();
    // The device context and the cancel box are released only after a successful EndDoc, which
    // includes the 1 it returns after a cancel. After a failure they stay until EndPrinting runs,
    // for instance from the next StartPrinting.
    if (code > 0) {
        engine().EndPrinting();
        set_result(result, 0);
    } else {
        set_result(result, print_end_job_status(code));
    }
    return 1;
}

// Style codes are 0 (keep the stored one) to 22, and the underline-and-strikeout codes 31 and 32.
int verb_print_font(ValueCell* face, ValueCell* size, ValueCell* weight, ValueCell* style, ValueCell* which) {
    // SetFont takes 0 as not given, so a size of 2000 leaves the stored size as it was.
    const int s = in_range_or(int_of(size), 0, 1632, 0);
    const int w = in_range_or(int_of(weight), 0, 1000, 0);
    // The verb sets the codes 0-22; any other, the printer's own 31 and 32 among them, counts as 0.
    const int code = in_range_or(int_of(style), 0, 22, 0);
    const int slot = stored_style_of(which);
    // Slots 1 to 4 are merely stored, so they can be set before the job; the current style belongs
    // to a running one.
    if (slot == STYLE_CURRENT && !job_open()) return 1;
    engine().SetFont(ansi_text_of(face), s, w, code, slot);
    return 1;
}

// Unlike the font values, 0 is a real colour here: three zeros set black and do not keep the old
// colour.
int verb_print_colour(ValueCell* red, ValueCell* green, ValueCell* blue, ValueCell* which) {
    const int slot = stored_style_of(which);
    if (slot == STYLE_CURRENT && !job_open()) return 1;
    engine().SetColour(colour_of(red, green, blue), slot);
    return 1;
}

int verb_print_char(ValueCell* code) {
    // A code outside 0 to 255 prints 63, the question mark. The byte is passed as it is, without
    // the OEM conversion that texts get.
    const int c = in_range_or(int_of(code), 0, 255, 63);
    if (!job_open()) return 1;
    engine().PrintText("-1", std::string(1, char(c)), 0);
    return 1;
}

int verb_printer_info(ValueCell* item, ValueCell* result) {
    CPrinter& p = engine();
    // A return of 1 means the answer is the number in infoValue; otherwise it is the ANSI text in
    // infoText, converted back to OEM for the cell.
    if (p.GetPrinterInfo(in_range_or(int_of(item), 0, 99, 0)) == 1) {
        set_result(result, p.infoValue);
    } else {
        const std::string text = ansi_to_oem(p.infoText);
        value_set_text(result, text.data(), DWORD(text.size()));
    }
    return 1;
}

int verb_printer_setting(ValueCell* item, ValueCell* value) {
    CPrinter& p = engine();
    // The value is read both as text and as a number. Clamping comes before the narrowing to int
    // and before abs, so neither can overflow; the sign is dropped, so "-15" gives 15, and text
    // without leading digits gives 0.
    const std::string text = CConvert().ValueToText(value);
    const int n =
        std::abs(int(std::clamp<long>(std::strtol(text.c_str(), nullptr, 10), -PRINT_MAX_MM, PRINT_MAX_MM)));
    switch (int_of(item)) {
    case 1:
        p.leftMargin = print_tenths(n);
        break;
    case 2:
        p.topMargin = print_tenths(n);
        break;
    case 3:
        p.rightMargin = print_tenths(n);
        break;
    case 4:
        p.bottomMargin = print_tenths(n);
        break;
    // Items 5 and 6 move the print position, counted from the margin. An offset equal to the
    // printable size or larger leaves the position alone and shows a message.
    case 5:
        if (!job_open()) break;
        if (p.leftMargin + print_tenths(n) < p.leftMargin + p.printableWidth)
            p.x = p.leftMargin + print_tenths(n);
        else
            CMessageFile().ShowPrintError(52007);
        break;
    case 6:
        if (!job_open()) break;
        if (p.topMargin + print_tenths(n) < p.topMargin + p.printableHeight)
            p.y = p.topMargin + print_tenths(n);
        else
            CMessageFile().ShowPrintError(52008);
        break;
    // The stored paper values are read when a job is opened, so a change does not affect the
    // running one.
    case 7:
        p.storedPaperWidth = print_tenths(n);
        break;
    case 8:
        p.storedPaperLength = print_tenths(n);
        break;
    // Items 13 and 14 set the pending offsets, which StartPage clears again.
    case 13:
        if (job_open()) p.pendingX = print_tenths(n);
        break;
    case 14:
        if (job_open()) p.pendingY = print_tenths(n);
        break;
    case 15:
        p.storedOrientation = n;
        break;
    case 19:
        p.storedPaperSize = n;
        break;
    case 20:
        p.copies = n;
        break;
    case 21:
        p.defaultSource = n;
        break;
    case 31:
        // A face name is cut to 31 bytes, since LOGFONT holds 32 with the terminator.
        p.defaults.face = oem_to_ansi(text).substr(0, 31);
        break;
    case 32:
        p.defaults.size = n;
        break;
    case 33:
        p.defaults.weight = n;
        break;
    case 34:
        p.defaults.style = n;
        break;
    case 35:
        p.defaults.colour = COLORREF(n);
        break;
    case 41:
        p.printerName = oem_to_ansi(text);
        break;
    case 901:
        p.TestPrintBasic(text);
        break;
    case 902:
        p.TestPrintMargins();
        break;
    case 903:
        p.TestPrintText();
        break;
    default:
        break;
    }
    return 1;
}

int verb_print_page_setup(ValueCell* result) {
    // The user's result is inverted: 0 means the dialog succeeded, 1 that it did not.
    set_result(result, engine().PageSetup() ? 0 : 1);
    return 1;
}

int verb_print_choose_font(ValueCell* kind, ValueCell* result) {
    (void)kind;
    set_result(result, engine().ChooseDefaultFont() == 1 ? 0 : 1);
    return 1;
}
