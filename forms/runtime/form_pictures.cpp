/*
 * Paints one picture record of a form and loads bitmaps for pushbuttons. paint_picture builds the
 * target rectangle from the record's words and hands the work to paint_bmp or paint_any according
 * to the style. Faults go through report_once, whose flag lies outside the record and outlasts the
 * call. Once it is set, later paints of a picture with a supported style return true at once,
 * without touching the file or showing the message again.
 */
#include "forms/runtime/form_pictures.h"

#include <string>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "forms/pictures/picture.h"
#include "platform/base/codepage.h"
#include "platform/base/global_memory.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "runtime/pictures/bitmap_values.h"
#include "runtime/pictures/dib_helpers.h"

namespace {

// Reports a picture's fault the first time only; false once it has been reported.
bool report_once(const PaintedPicture& p, const std::string& text) {
    // With a null flag pointer nothing is remembered, and the message appears at each call.
    if (p.reported) {
        if (*p.reported) return false;
        *p.reported = true;
    }
    CMessageFile().ShowRuntimeError(0, text);
    return true;
}

bool file_missing(const PaintedPicture& p) {
    if (CHelper().FileExists(p.file)) return false;
    report_once(p, "Unable to find the picture file " + p.file + ".  Are you sure it exists?");
    return true;
}

bool already_reported(const PaintedPicture& p) {
    return p.reported && *p.reported;
}

// Styles 1 and 2: a BMP file, or the shared DIB, at its natural size clipped to the record's rectangle or
// stretched over it.
bool paint_bmp(CDC& dc, const PaintedPicture& p, const RECT& to, HGLOBAL sharedDib) {
    HGLOBAL dib = sharedDib;
    const bool fromFile = p.words[PICTURE_SOURCE] == 1;
    if (fromFile) {
        // A missing or unopenable file gives true although nothing is drawn; false is kept for a
        // file that yields no DIB, a null handle or a failed palette.
        if (file_missing(p)) return true;
        CFile file;
        if (!file.Open(p.file.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
            report_once(
                p, "Unable to open the bitmap file.  Are you sure it exists?  Cannot continue with picture.");
            return true;
        }
        dib = ReadDibFile(file);
        if (!dib) {
            // No message is shown here, but setting the flag keeps later paints from reading the
            // file again.
            if (p.reported) *p.reported = true;
            return false;
        }
    }
    if (!dib) {
        report_once(p, "The handle to the bitmap is NULL.  Cannot continue with picture.");
        return false;
    }
    // Pictures of 16 bits and more have no colour table and are drawn without a palette.
    CPalette palette;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    const LONG width = DibWidth(bytes), height = DibHeight(bytes);
    const bool coloured = DibColorCount(bytes) != 0;
    // The size and colour count are copied out first, as the pointer must not be used after the
    // unlock.
    GlobalUnlock(dib);
    bool drawn = true;
    if (coloured && !MakeDibPalette(dib, palette)) {
        report_once(p,
                    "Unable to allocate memory for the bitmap palette.  Low on memory.  Cannot continue with "
                    "picture.");
        drawn = false;
    } else if (p.words[PICTURE_VISIBLE] == 1) {
        // At natural size the source is as large as the target, so nothing is scaled. With a 100
        // by 50 record and a 400 by 200 bitmap, that style shows a 100 by 50 part, while the
        // stretched one shrinks the whole bitmap to a quarter each way.
        const RECT source = p.words[PICTURE_STYLE] == PICTURE_STYLE_BMP
                                ? RECT{0, 0, LONG(p.words[PICTURE_WIDTH]), LONG(p.words[PICTURE_HEIGHT])}
                                : RECT{0, 0, width, height};
        DrawDib(dc.GetSafeHdc(), to, dib, source, coloured ? &palette : nullptr);
    }
    // Only a DIB read here is freed; the shared one is the caller's and must survive for later
    // paints.
    if (fromFile) GlobalFree(dib);
    return drawn;
}

// Styles 3 and 4: a picture file of any format at its natural size or stretched.
void paint_any(CDC& dc, const PaintedPicture& p, const RECT& to) {
    if (file_missing(p)) return;
    CPicture picture;
    if (!picture.LoadFromFile(p.file.c_str())) {
        report_once(
            p, "Unable to open the bitmap file.  Are you sure it exists?  Cannot continue with picture.");
        return;
    }
    picture.MeasureOnDC(&dc);
    // Tested after loading, so a hidden picture still has its file faults reported.
    if (p.words[PICTURE_VISIBLE] != 1) return;
    if (p.words[PICTURE_STYLE] == PICTURE_STYLE_ANY)
        picture.Render(&dc, to.left, to.top, picture.m_width, picture.m_height, 0, 0);
    else
        picture.Render(&dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0);
}

} // namespace

bool paint_picture(CDC& dc, const PaintedPicture& p, HGLOBAL sharedDib) {
    const UINT style = p.words[PICTURE_STYLE];
    const RECT to{LONG(p.words[PICTURE_LEFT]), LONG(p.words[PICTURE_TOP]),
                  LONG(p.words[PICTURE_LEFT] + p.words[PICTURE_WIDTH]),
                  LONG(p.words[PICTURE_TOP] + p.words[PICTURE_HEIGHT])};
    if (style == PICTURE_STYLE_BMP || style == PICTURE_STYLE_BMP_STRETCHED)
        return already_reported(p) || paint_bmp(dc, p, to, sharedDib);
    if (style == PICTURE_STYLE_ANY || style == PICTURE_STYLE_ANY_STRETCHED) {
        if (!already_reported(p)) paint_any(dc, p, to);
        return true;
    }
    report_once(p, "Styles greater than 4 not supported.  Cannot continue with picture.");
    return false;
}

// Text that converts to a nonzero number picks a stock bitmap; anything that gives 0, the text "0"
// included, is taken as a file name and converted from the OEM to the ANSI code page first.
HBITMAP load_button_bitmap(const std::string& oemPicture) {
    const int number = CConvert().TextToInt(oemPicture);
    if (number != 0) return LoadStockBitmap(number);
    return LoadBitmapFromFile(oem_to_ansi(oemPicture).c_str());
}
