/*
 * Carries out the built-ins that read and change single elements of the running form. Each one
 * finds the element's control, turns the argument cells into integers or ANSI text, and then sends
 * a window message or calls the hook that the element's kind supplies. Painted pictures have no
 * control, so the property verbs go to their records instead. Positions and sizes are dialog units
 * in the cells and pixels in windows and records. While the form is starting, requests for the
 * focus are only noted in the form run state.
 */
#include "forms/elements/element_verbs.h"

#include "core/base/message_box.h"
#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/elements/element_access.h"
#include "forms/elements/element_pictures.h"
#include "forms/runtime/element_behaviour.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_run_state.h"
#include "platform/base/codepage.h"
#include "platform/controls/control_base.h"
#include "platform/controls/controls.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/tab_control.h"

namespace {

// PBM_SETRANGE packs both limits into one LPARAM as 16-bit words, and 65535 is the most such a
// word holds.
constexpr int kMaxBarValue = 65535;

bool has_tag(DWORD kind) {
    const ElementKindInfo* info = element_kind_info(kind);
    return info && info->hasTag;
}

bool is_check_kind(DWORD kind) {
    return kind == ELEMENT_RADIO_BUTTON || kind == ELEMENT_CHECK_BOX;
}

bool is_edit_kind(DWORD kind) {
    return kind == ELEMENT_EDIT_FIELD || kind == ELEMENT_RICH_EDIT;
}

// Dialog units of the form in pixels, for one coordinate (0 x, 1 y, 2 width, 3 height).
LONG form_units_to_pixels(CFormDialog* dialog, DWORD coordinate, int units) {
    // MapDialogRect scales left and right by the horizontal base unit, and top and bottom by the
    // vertical one. With the same number on all four sides, the side returned decides which scale
    // applies.
    RECT r{units, units, units, units};
    dialog->MapDialogRect(&r);
    return coordinate == 1 || coordinate == 3 ? r.top : r.left;
}

int pixels_to_form_units(CFormDialog* dialog, DWORD coordinate, int pixels) {
    return coordinate == 1 || coordinate == 3 ? CConvert().PixelsToDialogUnitsY(dialog, pixels)
                                              : CConvert().PixelsToDialogUnitsX(dialog, pixels);
}

// Moves or sizes a window: one of its left, top, width or height becomes `pixels`.
void place_window(HWND window, DWORD coordinate, LONG pixels) {
    RECT r = control_rect_in_form(window);
    LONG x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
    // The coordinate indexes this array, so it must be 0 to 3. With 2 and 120 pixels only the
    // width changes, and the other three parts go back to MoveWindow as they were read. MoveWindow
    // expects a child's position in its parent's client coordinates, which is what
    // control_rect_in_form gives.
    LONG* parts[] = {&x, &y, &cx, &cy};
    *parts[coordinate] = pixels;
    ::MoveWindow(window, x, y, cx, cy, TRUE);
}

void set_text(CFormDialog* dialog, const ElementRecord* e, HWND control, const std::string& text) {
    const ElementBehaviour& behaviour = element_behaviour(e->kind);
    // A kind may supply its own way of putting text into its control; the rest take it as their
    // window text. get_text makes the same choice for reading.
    if (behaviour.putText)
        behaviour.putText(*dialog, *e, control, text);
    else
        ::SetWindowText(control, text.c_str());
}

std::string get_text(const ElementRecord* e, HWND control) {
    const ElementBehaviour& behaviour = element_behaviour(e->kind);
    return behaviour.takeText ? behaviour.takeText(*e, control) : window_text(control);
}

// Stores a text as the element's property, as the form item holds texts (OEM), adding the property when the
// element has none.
void store_oem_property(ElementRecord* e, DWORD number, const std::string& oem) {
    int index = CVocab::IndexOfKey(e->propertyNumbers, e->propertyCount, number);
    if (index < 0)
        index = int(AppendPropertySlot(&e->propertyNumbers, &e->propertyCount, &e->propertyValues, number));
    // The slot is fetched only after the possible append, because that call gets the addresses of
    // the arrays and may replace them.
    PropertyValue& slot = e->propertyValues[index];
    // A property can be present without a text cell, so one is made on first use.
    if (!slot.text) slot.text = value_new();
    value_set_text(slot.text, oem);
}

void set_focus_property(ElementRecord* e, HWND control) {
    FormRunState& run = form_run_state();
    // During start-up the focus is not moved. Only the control id is kept, and a later request
    // overwrites an earlier one.
    if (run.formStarting == 1) {
        run.pendingFocus = element_control_id(e);
        return;
    }
    if (!control || e->kind == ELEMENT_GRID) return;
    focus_element_control(control, e->kind);
}

} // namespace

int verb_set_progress_range(ElementRecord* element, ValueCell* low, ValueCell* high, ValueCell* step) {
    HWND control = element_control(element);
    if (!control) return 0;
    int l = value_int(low), h = value_int(high), s = value_int(step);
    // Values out of range are replaced by defaults, not cut to the nearest limit: a high of 70000
    // becomes 100, not 65535. Zero is allowed for the low end only, so a missing high or step,
    // which reads as 0, becomes 100 or 10.
    if (l < 0 || l > kMaxBarValue) l = 0;
    if (h <= 0 || h > kMaxBarValue) h = 100;
    if (s <= 0 || s > kMaxBarValue) s = 10;
    ::SendMessage(control, PBM_SETRANGE, 0, MAKELPARAM(WORD(l), WORD(h)));
    // The progress bar answers with its previous step, and that is the verb's return value.
    return int(::SendMessage(control, PBM_SETSTEP, WPARAM(s), 0));
}

int verb_set_progress_position(ElementRecord* element, ValueCell* position) {
    HWND control = element_control(element);
    if (!control) return 0;
    int p = value_int(position);
    // A position out of range restarts the bar at 0; it does not fill it.
    if (p < 0 || p > kMaxBarValue) p = 0;
    return int(::SendMessage(control, PBM_SETPOS, WPARAM(p), 0));
}

int verb_set_element_property(ElementRecord* e, ValueCell* number, ValueCell* value) {
    CFormDialog* dialog = running_dialog();
    if (!dialog || !e) return 0;
    const DWORD property = DWORD(value_int(number));
    HWND control = element_control(e);
    const bool painted = is_painted_picture(e);
    // The value is read as a number only by the properties that take one (a text is no number).
    const auto v = [value] { return value_int(value); };
    switch (property) {
    // The property number itself serves as the index of the record word and as the coordinate in
    // place_window. X, Y, width and height must therefore stay 0 to 3 in this order, matching the
    // record's layout.
    case PROPERTY_X:
    case PROPERTY_Y:
    case PROPERTY_WIDTH:
    case PROPERTY_HEIGHT:
        if (painted) {
            set_painted_picture_word(dialog, e, property,
                                     property == PROPERTY_Y || property == PROPERTY_HEIGHT
                                         ? CConvert().DialogUnitsToPixelsY(dialog, v())
                                         : CConvert().DialogUnitsToPixelsX(dialog, v()));
            // The whole form is redrawn, since both the picture's old place and its new one need
            // painting.
            dialog->Invalidate(TRUE);
        } else if (control) {
            place_window(control, property, form_units_to_pixels(dialog, property, v()));
        }
        break;
    case PROPERTY_TEXT:
        if (control) set_text(dialog, e, control, value_ansi(value));
        break;
    case PROPERTY_PICTURE:
        set_picture_property(dialog, e, control, value);
        break;
    case PROPERTY_ENABLED:
        if (!painted && control) ::EnableWindow(control, v() != 0);
        break;
    case PROPERTY_FOCUS:
        if (v() != 0) set_focus_property(e, control);
        break;
    case PROPERTY_VISIBLE:
        if (painted)
            set_painted_picture_visible(dialog, e, v() != 0);
        else if (control && !is_picture_window(e))
            ::ShowWindow(control, v() != 0 ? SW_SHOWNORMAL : SW_HIDE);
        break;
    case PROPERTY_CHECKED:
        // The button states are 0 unchecked, 1 checked and 2 indeterminate; other numbers are
        // ignored.
        if (control && is_check_kind(e->kind) && v() >= 0 && v() <= 2)
            ::SendMessage(control, BM_SETCHECK, WPARAM(v()), 0);
        break;
    case PROPERTY_TAG:
        // The tag lives in the element's property list and not in a window, so no control is
        // needed. Its text stays in OEM, without the ANSI step other texts take.
        if (has_tag(e->kind))
            store_oem_property(e, PROPERTY_TAG, value ? CConvert().ValueToText(value) : std::string());
        break;
    case PROPERTY_READ_ONLY:
        if (control && is_edit_kind(e->kind)) ::SendMessage(control, EM_SETREADONLY, v() != 0, 0);
        break;
    default:
        break;
    }
    return 0;
}

int verb_get_element_property(ElementRecord* e, ValueCell* number, ValueCell* result) {
    CFormDialog* dialog = running_dialog();
    if (!dialog || !e) return 0;
    const DWORD property = DWORD(value_int(number));
    HWND control = element_control(e);
    switch (property) {
    case PROPERTY_X:
    case PROPERTY_Y:
    case PROPERTY_WIDTH:
    case PROPERTY_HEIGHT: {
        // A grid can be moved through verb_set_element_property, but its place is not reported,
        // and the result cell keeps its old value.
        if (e->kind == ELEMENT_GRID) break;
        LONG pixels = 0;
        if (is_painted_picture(e)) {
            pixels = LONG(painted_picture_word(dialog, e, property));
        } else if (control) {
            const RECT r = control_rect_in_form(control);
            const LONG parts[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
            pixels = parts[property];
        } else {
            // This leaves the switch, so an element with neither record nor control writes no
            // result rather than a false 0.
            break;
        }
        set_int_result(result, pixels_to_form_units(dialog, property, int(pixels)));
        break;
    }
    case PROPERTY_TEXT:
        if (control) set_text_result(result, get_text(e, control));
        break;
    case PROPERTY_ENABLED:
        if (control) set_int_result(result, ::IsWindowEnabled(control) ? 1 : 0);
        break;
    case PROPERTY_FOCUS:
        if (control) set_int_result(result, (::SendMessage(control, BM_GETSTATE, 0, 0) & BST_FOCUS) ? 1 : 0);
        break;
    case PROPERTY_VISIBLE:
        // Reading this property only shows a message; the result cell is not written.
        message_box_service().Show("", "Get property visible not supported", BOX_OK);
        break;
    case PROPERTY_CHECKED:
        if (control && is_check_kind(e->kind))
            set_int_result(result, int(::SendMessage(control, BM_GETCHECK, 0, 0)));
        break;
    case PROPERTY_TAG:
        // The tag is already OEM, so it goes straight into the cell. Through set_text_result it
        // would be converted a second time.
        if (has_tag(e->kind)) value_set_text(result, CVocab::GetElementStringProperty(e, PROPERTY_TAG));
        break;
    case PROPERTY_READ_ONLY:
        if (control && is_edit_kind(e->kind))
            set_int_result(result, (::GetWindowLong(control, GWL_STYLE) & ES_READONLY) ? 1 : 0);
        break;
    default:
        break;
    }
    return 0;
}

int verb_insert_tab(ElementRecord* element, ValueCell* position, ValueCell* text) {
    HWND control = element_control(element);
    if (!control) return 0;
    // TCITEM wants a writable character pointer, so the title is a local copy that lives until the
    // message returns.
    std::string title = value_ansi(text);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    item.iImage = -1;
    // Positions count from 1 and tab indexes from 0: position 3 inserts at index 2, while 1, 0 and
    // negative numbers all insert at the front.
    const int at = value_int(position);
    ::SendMessage(control, TCM_INSERTITEM, WPARAM(at <= 0 ? 0 : at - 1), reinterpret_cast<LPARAM>(&item));
    return 0;
}

int verb_get_current_tab(ElementRecord* element, ValueCell* result) {
    HWND control = element_control(element);
    // With no tab selected the message returns -1, which becomes 0.
    if (control) set_int_result(result, int(::SendMessage(control, TCM_GETCURSEL, 0, 0)) + 1);
    return 0;
}

int verb_select_tab(ElementRecord* element, ValueCell* position) {
    HWND control = element_control(element);
    if (!control) return 0;
    // The return value is the index of the tab selected before, counted from 0, or -1 if there was
    // none. It is not a position counted from 1.
    return int(::SendMessage(control, TCM_SETCURSEL, WPARAM(value_int(position) - 1), 0));
}

int verb_get_element_rectangle(ElementRecord* element, ValueCell* x, ValueCell* y, ValueCell* width,
                               ValueCell* height) {
    CFormDialog* dialog = running_dialog();
    HWND control = element_control(element);
    if (!dialog || !control) return 0;
    const RECT r = control_rect_in_form(control);
    CConvert convert;
    // The rectangle reported lies inside the control: 5 units in from the left, right and bottom
    // edges and 25 down from the top. A control at 0, 0 measuring 100 by 100 units gives x 5, y
    // 25, width 90 and height 70.
    set_int_result(x, convert.PixelsToDialogUnitsX(dialog, r.left) + 5);
    set_int_result(y, convert.PixelsToDialogUnitsY(dialog, r.top) + 25);
    set_int_result(width, convert.PixelsToDialogUnitsX(dialog, r.right - r.left) - 10);
    set_int_result(height, convert.PixelsToDialogUnitsY(dialog, r.bottom - r.top) - 30);
    return 0;
}

int verb_set_element_colour(ElementRecord* element, ValueCell* red, ValueCell* green, ValueCell* blue,
                            ValueCell* selector) {
    HWND control = element_control(element);
    if (!control) return 0;
    // COLORREF holds red in the lowest byte, then green, then blue. Each part is masked to 8 bits
    // so that it cannot spill into its neighbour: red 255, green 128 and blue 0 make 0x0080FF, and
    // a part of 256 counts as 0.
    const COLORREF colour =
        COLORREF((value_int(red) & 255) | (value_int(green) & 255) << 8 | (value_int(blue) & 255) << 16);
    const ElementBehaviour& behaviour = element_behaviour(element->kind);
    // What the selector means is left to the kind's hook; kinds without a hook ignore the call.
    if (behaviour.setColour) behaviour.setColour(control, value_int(selector), colour);
    return 0;
}

int verb_set_selection(ElementRecord* element, ValueCell* start, ValueCell* end, ValueCell* noScroll) {
    HWND control = element_control(element);
    if (!control) return 0;
    FormRunState& run = form_run_state();
    // As in set_focus_property, start-up only records which control is to get the focus. The start
    // and end of the selection are not kept.
    if (run.formStarting == 1) {
        run.pendingFocus = element_control_id(element);
        return 0;
    }
    ::SetFocus(control);
    ::SendMessage(control, EM_SETSEL, WPARAM(value_int(start)), LPARAM(value_int(end)));
    // A missing noScroll reads as 0, so the caret is scrolled into view unless the caller asks
    // otherwise.
    if (value_int(noScroll) == 0) ::SendMessage(control, EM_SCROLLCARET, 0, 0);
    return 0;
}
