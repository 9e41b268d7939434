// The pictures of a running form that the dialog itself looks after: pictures painted on the form's
// background from a file on every paint, windows showing a picture file, and bitmaps of pushbuttons.
// Missing or unreadable files are reported as runtime errors and the form goes on.
#pragma once

#include <string>

#include "platform/base/types.h"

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

struct PaintedPicture {
    UINT words[PICTURE_RECORD_WORDS] = {};
    std::string file; // ANSI
};

// Paints one picture by its record. False when the pictures after it are not to be painted on this paint
// (a style the form does not know, or a file that cannot be read as a bitmap).
bool paint_picture(HDC dc, const PaintedPicture& picture);

// A child window of `parent` showing the picture file (read when it is made) in the given rectangle; *bitmap
// receives the picture shown (nullptr when none), which the caller frees after the window.
HWND create_picture_window(HWND parent, const RECT& rect, UINT id, DWORD style, const std::string& file,
                           HBITMAP* bitmap);

// The bitmap of a pushbutton whose picture property is a BMP file name (OEM); nullptr when there is none.
HBITMAP load_button_bitmap(const std::string& oemFileName);
