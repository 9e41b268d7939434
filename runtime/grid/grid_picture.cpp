/*
 * Turns a cell value into a bitmap, loading text as a file name converted from OEM to ANSI and
 * building any other value against the window's device context.
 */
#include "runtime/grid/grid_picture.h"

#include <string>

#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/framework/cstring.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "runtime/pictures/bitmap_values.h"

HBITMAP grid_picture_bitmap(ValueCell* value, HWND window) {
    if (value->type == VALUE_TEXT)
        return LoadBitmapFromFile(CString(oem_to_ansi(CConvert().ValueToText(value)).c_str()));
    HDC dc = GetDC(window);
    HBITMAP bitmap = CreateBitmapFromValue(dc, *value);
    // The context is needed only while the bitmap is made.
    ReleaseDC(window, dc);
    return bitmap;
}
