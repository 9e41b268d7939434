// The picture side of the element properties: where a picture element's picture comes from (property 12),
// and the records of painted pictures, which stand in for a window for their position, size and visibility.
#pragma once

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

class CFormDialog;
struct ValueCell;

// A picture element painted by the form (style 1 to 4), or shown in a picture window (style 0).
bool is_painted_picture(const ElementRecord* element);
bool is_picture_window(const ElementRecord* element);

// A word of a painted picture's record (PICTURE_LEFT ...); 0 for an element without a record.
UINT painted_picture_word(CFormDialog* dialog, const ElementRecord* element, DWORD word);
void set_painted_picture_word(CFormDialog* dialog, const ElementRecord* element, DWORD word, UINT value);
// Shows or hides a painted picture at the next paint.
void set_painted_picture_visible(CFormDialog* dialog, const ElementRecord* element, bool visible);

// Property 12: a pushbutton's bitmap (a BMP file name, a button picture number or a BMP image), a picture
// window's file or image, or a painted picture's file or the form's shared image.
void set_picture_property(CFormDialog* dialog, const ElementRecord* element, HWND control, ValueCell* value);
