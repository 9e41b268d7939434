// The pictures of a running form that the dialog itself looks after: pictures painted on the form's
// background on every paint (BMP files through the DIB helpers, other formats through CPicture, or the
// form's one shared DIB given by a value), and the bitmaps of pushbuttons. A painted picture's missing or
// unreadable file is reported once in a run of the form; the form goes on without it.
#pragma once

#include <string>

#include "platform/base/types.h"

class CDC;

// Words of a painted picture's record: left, top, width, height (pixels of the client area), style,
// visible, source (1 the file, 0 the form's shared picture) and a word kept at 0.
constexpr int PICTURE_RECORD_WORDS = 8;
enum PictureRecordWord {
    PICTURE_LEFT,
    PICTURE_TOP,
    PICTURE_WIDTH,
    PICTURE_HEIGHT,
    PICTURE_STYLE,
    PICTURE_VISIBLE,
    PICTURE_SOURCE
};

// Picture styles (property 28 of a picture element).
constexpr UINT PICTURE_STYLE_WINDOW = 0;
constexpr UINT PICTURE_STYLE_BMP = 1;
constexpr UINT PICTURE_STYLE_BMP_STRETCHED = 2;
constexpr UINT PICTURE_STYLE_ANY = 3;
constexpr UINT PICTURE_STYLE_ANY_STRETCHED = 4;

struct PaintedPicture {
    UINT words[PICTURE_RECORD_WORDS] = {};
    std::string file; // ANSI
    // Set once the picture's fault has been reported; the picture is then left out until it changes.
    bool* reported = nullptr;
};

// Paints one picture by its record; `sharedDib` is the form's shared DIB. False when the pictures after it
// are not to be painted on this paint (a style the form does not know, a file or DIB that cannot be drawn).
bool paint_picture(CDC& dc, const PaintedPicture& picture, HGLOBAL sharedDib);

// The bitmap of a pushbutton's picture property (OEM, leading blanks removed): a picture number gives the
// program's own button picture, any other text names a BMP file. Null when there is none.
HBITMAP load_button_bitmap(const std::string& oemPicture);
