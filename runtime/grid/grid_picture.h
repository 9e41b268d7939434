// The bitmap a grid cell is given by the picture verb: from a text value, the BMP file it names (52115 with
// the name when it cannot be read); from a binary value, the BMP image it holds (52117 when it does not
// start with "BM"). Other values give none. The caller owns the bitmap.
#pragma once

#include "core/values/value_cell.h"
#include "platform/base/types.h"

HBITMAP grid_picture_bitmap(ValueCell* value);
