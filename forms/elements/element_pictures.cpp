/*
 * Changes the pictures of pushbuttons, picture windows and painted pictures on a running form. All
 * lasting state sits on the dialog: an element's control id is looked up in an id list, and its
 * position there is the index into the arrays beside it. Painted pictures have no window, only a
 * run of words in one flat array, so a change is written to the record and the area is then
 * invalidated for the form to repaint.
 */
#include "forms/elements/element_pictures.h"

#include "core/values/value_cell.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "forms/elements/element_access.h"
#include "forms/pictures/bitmap_wnd.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_pictures.h"
#include "platform/base/global_memory.h"
#include "platform/controls/controls.h"
#include "runtime/pictures/bitmap_values.h"
#include "runtime/pictures/dib_helpers.h"

namespace {

DWORD picture_style(const ElementRecord* e) {
    return GetElementIntProperty(e, PROPERTY_STYLE);
}

int index_of(const CUIntArray& ids, UINT id) {
    // The position found is used as an index into the dialog's parallel arrays, so callers must
    // rule out -1 first.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == id) return int(i);
    return -1;
}

// The index of the element's painted picture record, or -1.
int painted_index(CFormDialog* dialog, const ElementRecord* e) {
    const int i = index_of(dialog->m_paintedPictureIds, element_control_id(e));
    // A listed id does not prove that its record exists, so the whole record must also fit in the
    // word array: index 2 needs at least 3 * PICTURE_RECORD_WORDS words.
    return i >= 0 && (i + 1) * PICTURE_RECORD_WORDS <= dialog->m_pictureRecords.GetSize() ? i : -1;
}

void invalidate_painted(CFormDialog* dialog, int i) {
    const INT_PTR at = INT_PTR(i) * PICTURE_RECORD_WORDS;
    const auto& words = dialog->m_pictureRecords;
    // The record holds a width and a height, while RECT wants right and bottom edges: left 10 and
    // width 50 give right 60.
    RECT r{LONG(words[at + PICTURE_LEFT]), LONG(words[at + PICTURE_TOP]),
           LONG(words[at + PICTURE_LEFT] + words[at + PICTURE_WIDTH]),
           LONG(words[at + PICTURE_TOP] + words[at + PICTURE_HEIGHT])};
    dialog->InvalidateRect(&r, TRUE);
}

// A picture changed: its fault, if any, is reported again.
void forget_report(CFormDialog* dialog, int i) {
    if (size_t(i) < dialog->m_pictureReported.size()) dialog->m_pictureReported[size_t(i)] = false;
}

HGLOBAL dib_of_value(ValueCell* value) {
    if (!value || value->type != VALUE_BINARY || !value->buffer) return nullptr;
    return DibFromBmpImage(reinterpret_cast<const BYTE*>(value->buffer), value->length);
}

void set_button_picture(CFormDialog* dialog, HWND control, ValueCell* value) {
    if (!control || !value) return;
    HBITMAP bitmap = nullptr;
    // The value's type picks the source of the bitmap. Any other type, or a bitmap that cannot be
    // loaded, leaves the button's present picture alone.
    switch (value->type) {
    case VALUE_TEXT:
        bitmap = LoadBitmapFromFile(value_ansi(value).c_str());
        break;
    case VALUE_BCD:
    case VALUE_INT:
        bitmap = LoadStockBitmap(value_int(value));
        break;
    case VALUE_BINARY: {
        HDC screen = ::GetDC(dialog->GetSafeHwnd());
        bitmap = CreateBitmapFromValue(screen, *value);
        ::ReleaseDC(dialog->GetSafeHwnd(), screen);
        break;
    }
    default:
        return;
    }
    if (!bitmap) return;
    // A button made without a picture shows one from now on.
    ::SetWindowLong(control, GWL_STYLE, ::GetWindowLong(control, GWL_STYLE) | BS_BITMAP);
    ::SendMessage(control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    // BM_SETIMAGE does not make the button the owner of the bitmap, so the dialog keeps the
    // handle.
    dialog->m_bitmaps.push_back(bitmap);
}

void set_window_picture(CFormDialog* dialog, const ElementRecord* e, ValueCell* value) {
    const int i = index_of(dialog->m_windowedPictureIds, element_control_id(e));
    // The id list and the window list are separate arrays, so the index is checked against the
    // second one too.
    if (i < 0 || size_t(i) >= dialog->m_bitmapWindows.size() || !value) return;
    CBitmapWnd& window = *dialog->m_bitmapWindows[size_t(i)];
    if (value->type == VALUE_BINARY)
        window.SetDib(dib_of_value(value));
    else
        window.SetFileName(value_ansi(value));
    window.Invalidate(TRUE);
}

void set_painted_picture(CFormDialog* dialog, const ElementRecord* e, ValueCell* value) {
    const int i = painted_index(dialog, e);
    if (i < 0 || !value) return;
    // This word says where the picture comes from: 0 for the form's shared image, 1 for the file
    // name at the same index in m_pictureFiles.
    const INT_PTR source = INT_PTR(i) * PICTURE_RECORD_WORDS + PICTURE_SOURCE;
    if (value->type == VALUE_BINARY) {
        // Every painted picture shown from a value shows this one image.
        if (dialog->m_sharedDib) GlobalFree(dialog->m_sharedDib);
        dialog->m_sharedDib = dib_of_value(value);
        // Marked before the loop, so that this picture is also among those whose fault may be
        // reported again.
        dialog->m_pictureRecords[source] = 0;
        for (INT_PTR p = 0; p < dialog->m_paintedPictureIds.GetSize(); ++p)
            if (dialog->m_pictureRecords[p * PICTURE_RECORD_WORDS + PICTURE_SOURCE] == 0)
                forget_report(dialog, int(p));
    } else {
        dialog->m_pictureFiles[i] = value_ansi(value).c_str();
        dialog->m_pictureRecords[source] = 1;
        forget_report(dialog, i);
    }
    invalidate_painted(dialog, i);
}

} // namespace

bool is_painted_picture(const ElementRecord* e) {
    // Styles outside 0 to 4 are neither painted nor a picture window, so set_picture_property does
    // nothing for them.
    return e && e->kind == ELEMENT_PICTURE && picture_style(e) >= 1 && picture_style(e) <= 4;
}

bool is_picture_window(const ElementRecord* e) {
    return e && e->kind == ELEMENT_PICTURE && picture_style(e) == 0;
}

UINT painted_picture_word(CFormDialog* dialog, const ElementRecord* e, DWORD word) {
    const int i = painted_index(dialog, e);
    return i < 0 ? 0 : dialog->m_pictureRecords[INT_PTR(i) * PICTURE_RECORD_WORDS + INT_PTR(word)];
}

void set_painted_picture_word(CFormDialog* dialog, const ElementRecord* e, DWORD word, UINT value) {
    const int i = painted_index(dialog, e);
    // Only the record changes here. The caller must invalidate the form before the new value can
    // be seen, as verb_set_element_property does.
    if (i >= 0) dialog->m_pictureRecords[INT_PTR(i) * PICTURE_RECORD_WORDS + INT_PTR(word)] = value;
}

void set_painted_picture_visible(CFormDialog* dialog, const ElementRecord* e, bool visible) {
    const int i = painted_index(dialog, e);
    if (i < 0) return;
    dialog->m_pictureRecords[INT_PTR(i) * PICTURE_RECORD_WORDS + PICTURE_VISIBLE] = visible ? 1 : 0;
    invalidate_painted(dialog, i);
}

void set_picture_property(CFormDialog* dialog, const ElementRecord* e, HWND control, ValueCell* value) {
    if (e->kind == ELEMENT_PUSHBUTTON)
        set_button_picture(dialog, control, value);
    else if (is_picture_window(e))
        set_window_picture(dialog, e, value);
    else if (is_painted_picture(e))
        set_painted_picture(dialog, e, value);
}
