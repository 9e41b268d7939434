// The bitmap a grid cell is given by the picture verb: from a text value, the BMP file it names
// (LoadBitmapFromFile, 52115 with the name when it cannot be read); from any other value, the BMP image a
// binary value holds, made for the device of the form's `window` (CreateBitmapFromValue, 52117 when it is no
// BMP image; values of other types give none). The caller owns the bitmap.
#pragma once

#include "core/values/value_cell.h"
#include "platform/base/types.h"

HBITMAP grid_picture_bitmap(ValueCell* value, HWND window);
