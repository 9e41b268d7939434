// The place, size, caption and tag of the running form's window. Places and sizes are the window's on
// the screen, in the dialog units of that window; the tag is a property of the running form's
// definition in memory (the vocab is not changed).
#include <string>

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/control_base.h"
#include "platform/framework/framework.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/system/system_host.h"
#include "runtime/system/window_verbs.h"

namespace {

// The window's rectangle on the screen.
RECT screen_rect(HWND window) {
    // Zeroed first, so a failed call yields an empty rectangle instead of random values.
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

// Moves the window to `r` (screen coordinates) and repaints it; a child window is placed in its parent.
void move_to(HWND window, RECT r) {
    POINT origin{r.left, r.top};
    HWND parent = ::GetParent(window);
    // GetParent also returns the owner of a popup window, which is placed in screen coordinates,
    // so the style is tested as well. For a real child, MoveWindow wants the parent's client
    // coordinates: with the client area starting at screen x 100, a left edge of 150 becomes 50.
    if (parent && (::GetWindowLong(window, GWL_STYLE) & WS_CHILD)) ::ScreenToClient(parent, &origin);
    ::MoveWindow(window, origin.x, origin.y, r.right - r.left, r.bottom - r.top, TRUE);
}

} // namespace

// Reads the window's present rectangle, changes the one edge or pair of edges the property names,
// and moves the window to the result. Returns 0 in every case, so the caller cannot tell from it
// whether anything changed.
int verb_set_form_window_property(ValueCell* propertyCell, ValueCell* value) {
    CWnd* form = system_host().CurrentFormWindow();
    // The window may be gone while its object still exists, so the handle is tested too. Without a
    // live window nothing is set, not even the tag.
    if (!form || !::IsWindow(form->m_hWnd)) return 0;
    CConvert convert;
    HWND window = form->m_hWnd;
    RECT r = screen_rect(window);
    // Taken before an edge is changed, because the rectangle holds edges and not a size. With
    // edges 100 and 500, a new left of 150 must bring the right edge to 550, or the window would
    // shrink.
    const int width = r.right - r.left, height = r.bottom - r.top;
    switch (convert.ValueToInt(propertyCell)) {
    case FORM_WINDOW_LEFT:
        r.left = convert.DialogUnitsToPixelsX(form, convert.ValueToInt(value));
        r.right = r.left + width;
        move_to(window, r);
        break;
    case FORM_WINDOW_TOP:
        r.top = convert.DialogUnitsToPixelsY(form, convert.ValueToInt(value));
        r.bottom = r.top + height;
        move_to(window, r);
        break;
    case FORM_WINDOW_WIDTH:
        // Only the far edge moves, so the top left corner stays in place.
        r.right = r.left + convert.DialogUnitsToPixelsX(form, convert.ValueToInt(value));
        move_to(window, r);
        break;
    case FORM_WINDOW_HEIGHT:
        r.bottom = r.top + convert.DialogUnitsToPixelsY(form, convert.ValueToInt(value));
        move_to(window, r);
        break;
    case FORM_WINDOW_CAPTION:
        ::SetWindowText(window, oem_to_ansi(convert.ValueToText(value)).c_str());
        break;
    case FORM_WINDOW_TAG:
        // The tag is not a window property: it is written to the running form's definition, and
        // skipped when there is none.
        if (FormDefinition* definition = interpreter_state().currentForm)
            CVocab::SetFormStringProperty(definition, FORM_WINDOW_TAG,
                                          oem_to_ansi(convert.ValueToText(value)));
        break;
    default:
        break;
    }
    return 0;
}

// The counterpart of verb_set_form_window_property, using the opposite conversions. `result` is
// left untouched when there is no live form window, when the property is unknown, or when the tag
// is asked for and no form definition is current. The return value is 0 in these cases too.
int verb_get_form_window_property(ValueCell* propertyCell, ValueCell* result) {
    CWnd* form = system_host().CurrentFormWindow();
    if (!form || !::IsWindow(form->m_hWnd)) return 0;
    CConvert convert;
    HWND window = form->m_hWnd;
    const RECT r = screen_rect(window);
    switch (convert.ValueToInt(propertyCell)) {
    case FORM_WINDOW_LEFT:
        convert.SetIntValue(result, convert.PixelsToDialogUnitsX(form, r.left));
        break;
    case FORM_WINDOW_TOP:
        convert.SetIntValue(result, convert.PixelsToDialogUnitsY(form, r.top));
        break;
    case FORM_WINDOW_WIDTH:
        // Width and height are differences of edges, converted as lengths: edges 150 and 550 pass
        // 400 pixels on.
        convert.SetIntValue(result, convert.PixelsToDialogUnitsX(form, r.right - r.left));
        break;
    case FORM_WINDOW_HEIGHT:
        convert.SetIntValue(result, convert.PixelsToDialogUnitsY(form, r.bottom - r.top));
        break;
    case FORM_WINDOW_CAPTION: {
        convert.TextToValue(result, window_text(window));
        break;
    }
    case FORM_WINDOW_TAG:
        if (const FormDefinition* definition = interpreter_state().currentForm) {
            const std::string tag = GetFormStringProperty(definition, FORM_WINDOW_TAG);
            // The length is passed along with the characters, so the text does not rely on a
            // terminating zero.
            value_set_text(result, tag.data(), static_cast<DWORD>(tag.size()));
        }
        break;
    default:
        break;
    }
    return 0;
}
