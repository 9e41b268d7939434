// Bitmap handles for the places that give a picture to a window: pushbuttons, grid cells and the print
// verbs. A bitmap comes from a BMP file, from a binary value that holds a BMP file's image, or from one of
// the program's own button pictures by its number. The caller owns the bitmap and deletes it.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"

struct ValueCell;

// The number of the first and the last of the program's own button pictures.
constexpr int STOCK_PICTURE_FIRST = 1;
constexpr int STOCK_PICTURE_LAST = 35;
// The bitmap resource every picture number outside the table gives: the stop picture.
constexpr int STOCK_BITMAP_DEFAULT = 211;

// A BMP file (ANSI path) as a DIB section of its own size; null, after the runtime error "The picture cannot
// be loaded from the file " followed by the name, when it cannot be read.
HBITMAP LoadBitmapFromFile(const CString& fileName);

// A binary value holding a BMP file's image as a bitmap for `dc`. A value of another type gives null without
// a word; a binary value that is no readable BMP image gives null after the runtime error "The value is not a
// picture in BMP format.".
HBITMAP CreateBitmapFromValue(HDC dc, const ValueCell& value);

// The bitmap resource of a button picture number; STOCK_BITMAP_DEFAULT for a number the table lacks.
int StockBitmapId(int n);

// The button picture of that number as a bitmap (the default picture for a number the table lacks).
HBITMAP LoadStockBitmap(int n);
