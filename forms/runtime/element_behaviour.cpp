// The rows of what forms make of each element kind (element_behaviour.h): the pieces several kinds share,
// then a section a kind in the order of the kinds with what is the kind's own, then the table of the rows.
// The table must hold exactly one row for each kind, at its kind, or it does not compile.
#include "forms/runtime/element_behaviour.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "core/util/convert.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/runtime/form_dialog.h"
#include "forms/runtime/form_pictures.h"
#include "forms/runtime/form_run_state.h"
#include "forms/runtime/form_values.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/control_base.h"
#include "platform/controls/controls.h"
#include "platform/controls/date_time.h"
#include "platform/controls/list_view.h"
#include "platform/controls/rich_edit.h"
#include "platform/controls/tab_control.h"
#include "runtime/verbs/value_mask.h"

namespace {

constexpr WORD kAtomButton = 0x80, kAtomEdit = 0x81, kAtomStatic = 0x82, kAtomListBox = 0x83,
               kAtomComboBox = 0x85;
constexpr DWORD kPictureEditorStyle = 0x50800000;
constexpr DWORD kMultiLine = 0x1004; // ES_MULTILINE | ES_WANTRETURN
constexpr size_t kMaxTabStops = 32;
// The input style of an edit field whose text follows its format (a value mask), and whose length is not
// limited.
constexpr DWORD kMaskedInputStyle = 5;
constexpr DWORD kReadOnlyInputStyle = 3;

// The value comes back unsigned, so a caller that needs a signed count or width casts it.
DWORD prop(const ElementRecord& e, DWORD number) {
    return GetElementIntProperty(&e, number);
}

// ---- pieces of several kinds ----

DWORD text_alignment_bits(DWORD selector) {
    // Selector 3 and the default both align left, but SS_LEFT wraps long text at word ends while
    // SS_LEFTNOWORDWRAP cuts it off at the edge.
    switch (selector) {
    case 1:
        return SS_RIGHT;
    case 2:
        return SS_CENTER;
    case 3:
        return SS_LEFT;
    default:
        return SS_LEFTNOWORDWRAP;
    }
}

DWORD edit_alignment_bits(DWORD selector) {
    return selector == 1 ? ES_RIGHT : selector == 2 ? ES_CENTER : 0;
}

// CLR_NONE stands for a colour left unset. A control that does not know that value must not be
// sent it, which is why set_up_rich_edit tests is_unset_colour first.
COLORREF colour_or_none(const std::string& text) {
    return is_unset_colour(text) ? CLR_NONE : static_cast<COLORREF>(CConvert().TextToColor(text));
}

// Up to 32 runs of decimal digits of a text, zeros dropped.
std::vector<int> tab_positions(const std::string& text) {
    // Anything that is not a digit only separates numbers, signs and points included: "10, 0, -25"
    // gives 10 and 25, and "1.5" gives 1 and 5.
    std::vector<int> stops;
    size_t i = 0;
    while (i < text.size() && stops.size() < kMaxTabStops) {
        // The cast matters because isdigit is undefined for a negative char, which a letter above
        // 127 is where char is signed.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Clamping at each digit keeps the sum from overflowing a 32-bit long: the largest
            // value kept is 134217727, and ten times that plus 9 is 1342177279, still below
            // 2147483647. So "999999999" ends as 134217727.
            value = std::min(value * 10 + (text[i] - '0'), 0x7FFFFFFL);
            ++i;
        }
        if (value != 0) stops.push_back(int(value));
    }
    return stops;
}

void set_up_tool_tip(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    dialog.AddToolTip(e, control);
}

// The caller passes the event its kind raises for a click. A button sends the focus codes only
// when it has BS_NOTIFY, which is why the button kinds that raise events set that style.
int button_event(WORD code, int clicked) {
    if (code == BN_SETFOCUS) return ELEMENT_EVENT_FOCUS_GOT;
    if (code == BN_KILLFOCUS) return ELEMENT_EVENT_FOCUS_LOST;
    return code == BN_CLICKED ? clicked : NO_ELEMENT_EVENT;
}

// An edit field whose input style is masked filters what is typed through its format and shows its number
// formatted when it is left; whether it has been left since it last got the focus is the run's.
void format_edit_field(const ElementRecord& e, WORD code, HWND control) {
    FormRunState& run = form_run_state();
    // Clearing the mark starts a new round of typing: from here EN_UPDATE filters the text until
    // the field is left.
    if (code == EN_SETFOCUS) {
        run.maskedEditLeft = 0;
        return;
    }
    if (code != EN_KILLFOCUS && code != EN_UPDATE) return;
    // Set before the text is rewritten below, because SetWindowText can send EN_UPDATE while this
    // call is still running, and the mark makes that nested call return without filtering the
    // formatted number. Fields that are not masked set it too, as the input style is tested
    // afterwards.
    if (code == EN_KILLFOCUS) run.maskedEditLeft = 1;
    if (GetElementIntProperty(&e, PROPERTY_INPUT_STYLE) != kMaskedInputStyle) return;
    const std::string mask = CVocab::GetElementStringProperty(&e, PROPERTY_FORMAT);
    const std::string text = window_text(control);
    if (mask.empty() || text.empty()) return;
    if (code == EN_KILLFOCUS) {
        const std::string shown = FormatNumberWithMask(mask, text);
        if (shown != text) ::SetWindowText(control, shown.c_str());
        return;
    }
    if (run.maskedEditLeft != 0) return;
    const std::string filtered = ApplyEditMask(mask, text);
    // This test also ends the recursion: the replacement below raises EN_UPDATE again, and the
    // nested call finds the text already filtered. It relies on ApplyEditMask giving back its own
    // result unchanged.
    if (filtered == text) return;
    ::SendMessage(control, EM_SETSEL, 0, LPARAM(text.size()));
    // The whole text was selected just before, so the replacement takes its place and leaves the
    // caret at its end. FALSE in EM_REPLACESEL keeps the change out of the undo buffer.
    if (e.kind != ELEMENT_RICH_EDIT) ::SendMessage(control, EM_SCROLLCARET, 0, 0);
    ::SendMessage(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(filtered.c_str()));
}

// The edit fields: their text follows its mask as it is typed and when the field is left.
int edit_field_event(CFormDialog&, const ElementRecord& e, WORD code, HWND control) {
    format_edit_field(e, code, control);
    return code == EN_SETFOCUS    ? ELEMENT_EVENT_FOCUS_GOT
           : code == EN_KILLFOCUS ? ELEMENT_EVENT_FOCUS_LOST
                                  : NO_ELEMENT_EVENT;
}

// The common controls that tell focus, clicks and double clicks.
int pointer_event(CFormDialog&, const ElementRecord&, UINT code) {
    switch (code) {
    case NM_KILLFOCUS:
        return ELEMENT_EVENT_FOCUS_LOST;
    case NM_SETFOCUS:
        return ELEMENT_EVENT_FOCUS_GOT;
    case NM_DBLCLK:
        return ELEMENT_EVENT_DOUBLE_CLICK;
    case NM_CLICK:
        return ELEMENT_EVENT_CLICK;
    default:
        return NO_ELEMENT_EVENT;
    }
}

// Each field is padded with zeros to a fixed width, so hour 9 becomes "09"; without the time the
// last three fields read "00 00 00". Even six fields of 65535 take only 35 characters, so the
// buffer holds the whole stamp.
std::string stamp_of(const SYSTEMTIME& t, bool withTime) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u %02u %02u %02u %02u %02u", t.wYear, t.wMonth, t.wDay,
                  withTime ? t.wHour : 0u, withTime ? t.wMinute : 0u, withTime ? t.wSecond : 0u);
    return text;
}

// The text fields, plain and super.
ElementControlClass static_text_control(const ElementRecord& e, bool) {
    DWORD style = SS_NOPREFIX | text_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    // Only the value 1 draws a border here, while the edit kinds take any value but 0.
    if (prop(e, PROPERTY_BORDER) == 1) style |= WS_BORDER;
    return {kAtomStatic, nullptr, style, ""};
}

// ---- 0: pushbutton ----

ElementControlClass pushbutton_control(const ElementRecord& e, bool editorMode) {
    DWORD style = BS_NOTIFY;
    if (prop(e, PROPERTY_DEFAULT_BUTTON) == 1) style |= BS_DEFPUSHBUTTON;
    std::string picture = CVocab::GetElementStringProperty(&e, PROPERTY_FILE_NAME);
    picture.erase(0, picture.find_first_not_of(' ') == std::string::npos ? picture.size()
                                                                         : picture.find_first_not_of(' '));
    // BS_BITMAP makes the button show an image in place of its text. The editor's button keeps its
    // text, since the image is put in by set_up_pushbutton, which belongs to a running form.
    if (!editorMode && !picture.empty()) style |= BS_BITMAP;
    return {kAtomButton, nullptr, style, ""};
}

void set_up_pushbutton(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    std::string picture = CVocab::GetElementStringProperty(&e, PROPERTY_FILE_NAME);
    // npos is the largest size_t, so min turns "nothing but blanks" into the whole length and the
    // name becomes empty. The trimming must match pushbutton_control, or the style bit and the
    // image would not go together.
    picture.erase(0, std::min(picture.find_first_not_of(' '), picture.size()));
    if (!picture.empty() && control) {
        HBITMAP bitmap = load_button_bitmap(picture);
        if (bitmap) {
            ::SendMessage(control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            // BM_SETIMAGE does not hand the bitmap over, so the dialog keeps it and deletes it in
            // its destructor. A bitmap that fails to load is neither sent nor kept.
            dialog.m_bitmaps.push_back(bitmap);
        }
    }
    dialog.AddToolTip(e, control);
}

int pushbutton_event(CFormDialog&, const ElementRecord&, WORD code, HWND) {
    return button_event(code, ELEMENT_EVENT_BUTTON_CLICKED);
}

// ---- 1: radio button ----

ElementControlClass radio_button_control(const ElementRecord&, bool) {
    return {kAtomButton, nullptr, BS_NOTIFY | BS_AUTORADIOBUTTON, ""};
}

// A click selects; the click on a button that stays unselected raises nothing.
int radio_button_event(CFormDialog&, const ElementRecord&, WORD code, HWND control) {
    const bool clicked = code == BN_CLICKED;
    // An automatic radio button updates its mark before it sends BN_CLICKED, so BM_GETCHECK
    // already answers with the new state.
    if (clicked && ::SendMessage(control, BM_GETCHECK, 0, 0) == 0) return NO_ELEMENT_EVENT;
    return button_event(code, ELEMENT_EVENT_RADIO_SELECTED);
}

// ---- 2: check box ----

ElementControlClass check_box_control(const ElementRecord&, bool) {
    return {kAtomButton, nullptr, BS_NOTIFY | BS_AUTOCHECKBOX, ""};
}

int check_box_event(CFormDialog&, const ElementRecord&, WORD code, HWND control) {
    // Clicks are settled below by the new state, so only the other codes go through button_event,
    // and its click argument never comes into play.
    if (code != BN_CLICKED) return button_event(code, NO_ELEMENT_EVENT);
    const LRESULT check = ::SendMessage(control, BM_GETCHECK, 0, 0);
    return check == BST_CHECKED     ? ELEMENT_EVENT_CHECKED
           : check == BST_UNCHECKED ? ELEMENT_EVENT_UNCHECKED
                                    : NO_ELEMENT_EVENT;
}

// ---- 4: edit field ----

ElementControlClass edit_field_control(const ElementRecord& e, bool) {
    DWORD style = prop(e, PROPERTY_STYLE) == 1 ? kMultiLine : 0;
    if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
    switch (prop(e, PROPERTY_INPUT_STYLE)) {
    case 1:
    // The masked style 5 shares the lower-case bit with style 1; its filtering is done in
    // format_edit_field, not by a style bit.
    case 5:
        style |= ES_LOWERCASE;
        break;
    case 2:
        style |= ES_UPPERCASE;
        break;
    case 3:
        style |= ES_READONLY;
        break;
    case 4:
        style |= ES_NUMBER;
        break;
    case 9:
        style |= ES_PASSWORD;
        break;
    default:
        break;
    }
    style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    // Value 9 sets no scrolling at all, so a single line takes no more text than fits its width;
    // any value not listed, 0 included, scrolls sideways as one types.
    switch (prop(e, PROPERTY_SCROLL_BARS)) {
    case 1:
        style |= ES_AUTOVSCROLL;
        break;
    case 2:
        style |= WS_HSCROLL;
        break;
    case 3:
        style |= WS_VSCROLL;
        break;
    case 4:
        style |= WS_HSCROLL | WS_VSCROLL;
        break;
    case 9:
        break;
    default:
        style |= ES_AUTOHSCROLL;
        break;
    }
    return {kAtomEdit, nullptr, style, ""};
}

void set_up_edit_field(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    // A masked field is left at the control's own limit. For the others a length of 0 does not
    // forbid typing: EM_LIMITTEXT takes 0 as the largest length the control allows.
    if (prop(e, PROPERTY_INPUT_STYLE) != kMaskedInputStyle)
        ::SendMessage(control, EM_LIMITTEXT, prop(e, PROPERTY_TEXT_LENGTH), 0);
    dialog.AddToolTip(e, control);
}

// ---- 5: multi-line edit field ----

ElementControlClass multi_line_edit_control(const ElementRecord& e, bool) {
    DWORD style = kMultiLine;
    if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
    // Values 4, 5 and 9 add no bit here. A field of style 5 is still filtered, because this kind's
    // row uses edit_field_event as well.
    switch (prop(e, PROPERTY_INPUT_STYLE)) {
    case 1:
        style |= ES_LOWERCASE;
        break;
    case 2:
        style |= ES_UPPERCASE;
        break;
    case 3:
        style |= ES_READONLY;
        break;
    default:
        break;
    }
    style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    // The numbers mean something else than in edit_field_control: 1 scrolls sideways as one types,
    // 2 shows the vertical bar and 3 the horizontal one, and anything else scrolls down as lines
    // are added.
    switch (prop(e, PROPERTY_SCROLL_BARS)) {
    case 1:
        style |= ES_AUTOHSCROLL;
        break;
    case 2:
        style |= WS_VSCROLL;
        break;
    case 3:
        style |= WS_HSCROLL;
        break;
    default:
        style |= ES_AUTOVSCROLL;
        break;
    }
    return {kAtomEdit, nullptr, style, ""};
}

void set_up_multi_line_edit(CFormDialog&, const ElementRecord& e, HWND control) {
    ::SendMessage(control, EM_LIMITTEXT, prop(e, PROPERTY_TEXT_LENGTH), 0);
}

// ---- 6: list box ----

ElementControlClass list_box_control(const ElementRecord& e, bool) {
    const DWORD style28 = prop(e, PROPERTY_STYLE);
    DWORD style = 0xA000C3;
    if (style28 == 1) style |= LBS_MULTIPLESEL;
    if (style28 == 2) style |= LBS_MULTICOLUMN;
    return {kAtomListBox, nullptr, style, ""};
}

void set_up_list_box(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    // LB_SETTABSTOPS counts in dialog units, so the positions go to the control as they are
    // written, while the column width below is wanted in pixels and has to be converted.
    std::vector<int> stops = tab_positions(CVocab::GetElementStringProperty(&e, PROPERTY_TAB_POSITIONS));
    if (!stops.empty())
        ::SendMessage(control, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    // A column width has a meaning only in a multi-column list box, which is style 2; 0 keeps the
    // width the control chooses itself.
    if (prop(e, PROPERTY_STYLE) == 2 && prop(e, PROPERTY_COLUMN_WIDTH) != 0)
        ::SendMessage(control, LB_SETCOLUMNWIDTH,
                      CConvert().DialogUnitsToPixelsX(&dialog, int(prop(e, PROPERTY_COLUMN_WIDTH))), 0);
    dialog.AddToolTip(e, control);
}

int list_box_event(CFormDialog&, const ElementRecord&, WORD code, HWND) {
    switch (code) {
    case LBN_SELCHANGE:
        return ELEMENT_EVENT_LIST_SELECTION;
    case LBN_DBLCLK:
        return ELEMENT_EVENT_LIST_DOUBLE_CLICK;
    case LBN_SETFOCUS:
        return ELEMENT_EVENT_FOCUS_GOT;
    case LBN_KILLFOCUS:
        return ELEMENT_EVENT_FOCUS_LOST;
    default:
        return NO_ELEMENT_EVENT;
    }
}

// ---- 7: combo box ----

ElementControlClass combo_box_control(const ElementRecord& e, bool) {
    const DWORD style28 = prop(e, PROPERTY_STYLE);
    DWORD style = 0x200340;
    style |= style28 == 1 ? CBS_DROPDOWNLIST : style28 == 2 ? CBS_SIMPLE : CBS_DROPDOWN;
    return {kAtomComboBox, nullptr, style, ""};
}

int combo_box_event(CFormDialog&, const ElementRecord&, WORD code, HWND) {
    // Windows does not promise whether CBN_SELCHANGE or CBN_CLOSEUP comes first, so whatever
    // answers these events must not count on their order.
    switch (code) {
    case CBN_SELCHANGE:
        return ELEMENT_EVENT_COMBO_SELECTION;
    case CBN_SETFOCUS:
        return ELEMENT_EVENT_FOCUS_GOT;
    case CBN_KILLFOCUS:
        return ELEMENT_EVENT_FOCUS_LOST;
    case CBN_DROPDOWN:
        return ELEMENT_EVENT_DROP_DOWN;
    case CBN_CLOSEUP:
        return ELEMENT_EVENT_COMBO_CLOSED;
    default:
        return NO_ELEMENT_EVENT;
    }
}

// ---- 8: frame box ----

ElementControlClass frame_box_control(const ElementRecord&, bool) {
    return {kAtomButton, nullptr, BS_GROUPBOX, ""};
}

// ---- 9: rectangle ----

ElementControlClass rectangle_control(const ElementRecord&, bool) {
    return {kAtomStatic, nullptr, SS_BLACKRECT, ""};
}

// ---- 10: picture ----

// The graphical editor shows a placeholder; a running form's dialog draws its pictures itself, in a window
// of its own (style 0) or painted on the form.
ElementControlClass picture_control(const ElementRecord&, bool) {
    return {kAtomStatic, nullptr, kPictureEditorStyle, "Picture window"};
}

void enlist_picture(CFormDialog& dialog, const ElementRecord& e, UINT id) {
    // While the template is built no window exists yet, so only the id is noted. Style 0 goes to
    // the list SetUpPictureWindows reads, any other style to the one SetUpPaintedPictures reads.
    if (GetElementIntProperty(&e, PROPERTY_STYLE) == 0) {
        dialog.m_windowedPictureIds.Add(id);
        ++dialog.m_windowedPictureCount;
    } else {
        dialog.m_paintedPictureIds.Add(id);
    }
}

// ---- 11: super text field ----

void enlist_super_text(CFormDialog& dialog, const ElementRecord&, UINT id) {
    // The place in this list matters: SetUpColouredTexts and OnCtlColor find a text's colours and
    // brush by it.
    dialog.m_colouredTextIds.Add(id);
}

// Its font comes from its own properties; the text is drawn once, without waiting for a paint.
void put_super_text(CFormDialog& dialog, const ElementRecord& e, HWND control, const std::string& text) {
    // The font goes first because setting the text draws it at once in the current font;
    // ValidateRect then drops the paint still pending for the control.
    dialog.SetSuperTextFont(e, control);
    ::SetWindowText(control, text.c_str());
    ::ValidateRect(control, nullptr);
}

void set_up_super_text(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    put_super_text(dialog, e, control, element_text(&e, PROPERTY_TEXT));
}

// ---- 15: tab control ----

ElementControlClass tab_control_control(const ElementRecord& e, bool) {
    const DWORD style28 = prop(e, PROPERTY_STYLE);
    DWORD style = 0x8000;
    // The property works as two switches: 1 adds 0x400, 2 adds 0x200 and 3 adds both, so style 3
    // gives 0x8600 in all.
    if (style28 == 1 || style28 == 3) style |= 0x400;
    if (style28 == 2 || style28 == 3) style |= 0x200;
    return {0, "SysTabControl32", style, ""};
}

// A click that changes the tab tells both the change and the click: it raises the event once.
int tab_control_event(CFormDialog& dialog, const ElementRecord& e, UINT code) {
    HWND tab = ::GetDlgItem(dialog.m_hWnd, int(e.number + ELEMENT_ID_BASE));
    if (code == TCN_SELCHANGE) {
        // The change comes from a click when the tab control holds the mouse capture; an NM_CLICK
        // follows then, and the mark tells it to keep quiet. A change by keyboard finds no capture
        // and leaves the mark false.
        dialog.m_tabClickChanged = tab && ::GetCapture() == tab;
        return ELEMENT_EVENT_TAB_CHANGED;
    }
    if (code != NM_CLICK) return NO_ELEMENT_EVENT;
    const bool changed = dialog.m_tabClickChanged;
    // The mark serves one click only. A later click on the tab already shown finds it false and
    // raises ELEMENT_EVENT_TAB_CHANGED by itself.
    dialog.m_tabClickChanged = false;
    return changed ? NO_ELEMENT_EVENT : ELEMENT_EVENT_TAB_CHANGED;
}

// ---- 17: grid ----

// The graphical editor shows a placeholder; a running form's dialog makes the one grid itself.
ElementControlClass grid_control(const ElementRecord&, bool) {
    return {kAtomStatic, nullptr, WS_BORDER, "Grid"};
}

void enlist_grid(CFormDialog& dialog, const ElementRecord&, UINT id) {
    dialog.m_gridIds.Add(id);
    ++dialog.m_gridCount;
}

// The grid's texts are its cells', which the grid verbs reach.
void put_no_text(CFormDialog&, const ElementRecord&, HWND, const std::string&) {}

// The row needs this function although it gives nothing: an empty takeText would mean that the
// window's text is taken.
std::string take_no_text(const ElementRecord&, HWND) {
    return std::string();
}

// ---- 18: progress bar ----

ElementControlClass progress_bar_control(const ElementRecord&, bool) {
    // The class comes from the common controls library, which must be initialised before the
    // dialog is created, or the dialog fails to open.
    return {0, "msctls_progress32", 0, ""};
}

// ---- 20: date and time picker ----

ElementControlClass date_time_control(const ElementRecord& e, bool) {
    const DWORD style28 = prop(e, PROPERTY_STYLE);
    DWORD style = style28 == 1 ? 0 : style28 == 2 ? 9 : style28 == 3 ? 1 : 4;
    return {0, "SysDateTimePick32", style, ""};
}

void set_up_date_time(CFormDialog&, const ElementRecord& e, HWND control) {
    // A blank format is not sent, so the control keeps the format its style bits give.
    const std::string format = element_text(&e, PROPERTY_FORMAT);
    if (!is_blank_text(format))
        ::SendMessage(control, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format.c_str()));
}

int date_time_event(CFormDialog&, const ElementRecord&, UINT code) {
    return code == NM_KILLFOCUS  ? ELEMENT_EVENT_FOCUS_LOST
           : code == NM_SETFOCUS ? ELEMENT_EVENT_FOCUS_GOT
                                 : NO_ELEMENT_EVENT;
}

// Its text is a stamp "YYYY MM DD hh mm ss".
void put_date_time(CFormDialog&, const ElementRecord&, HWND control, const std::string& text) {
    SYSTEMTIME time = CConvert().StampToSystemTime(text);
    ::SendMessage(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

std::string take_date_time(const ElementRecord&, HWND control) {
    SYSTEMTIME time{};
    ::SendMessage(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return stamp_of(time, true);
}

// Selectors 20 to 25 colour the parts of its drop-down calendar.
void colour_date_time(HWND control, int which, COLORREF colour) {
    // The selectors are the control's own part numbers plus 20: 22 becomes part 2, the background
    // of the calendar's title. Selectors outside the range are ignored.
    if (which >= 20 && which <= 25) ::SendMessage(control, DTM_SETMCCOLOR, WPARAM(which - 20), colour);
}

// ---- 21: month calendar ----

DWORD month_calendar_bits(DWORD selector) {
    // Selectors 1 to 3 combine the bits 0x10 and 8. Selectors 10 to 13 repeat the choices from
    // none to both with 4 added, so 13 gives 4 + 0x18 = 0x1C.
    switch (selector) {
    case 1:
        return 0x10;
    case 2:
        return 8;
    case 3:
        return 0x18;
    case 10:
        return 4;
    case 11:
        return 0x14;
    case 12:
        return 0xC;
    case 13:
        return 0x1C;
    default:
        return 0;
    }
}

ElementControlClass month_calendar_control(const ElementRecord& e, bool) {
    // The bit 2 is set for every calendar and makes it one that selects ranges;
    // set_up_month_calendar depends on it, and take_month_calendar asks for the range first
    // because of it.
    return {0, "SysMonthCal32", 2 | month_calendar_bits(prop(e, PROPERTY_STYLE)), ""};
}

// The range is held to one day, so the calendar acts as if it selected a single date.
void set_up_month_calendar(CFormDialog&, const ElementRecord&, HWND control) {
    ::SendMessage(control, MCM_SETMAXSELCOUNT, 1, 0);
}

// Its text is the stamp of today's date, "YYYY MM DD 00 00 00".
void put_month_calendar(CFormDialog&, const ElementRecord&, HWND control, const std::string& text) {
    SYSTEMTIME time = CConvert().StampToSystemTime(text);
    ::SendMessage(control, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&time));
}

std::string take_month_calendar(const ElementRecord&, HWND control) {
    // A calendar that selects ranges (as a form's do) answers only for its range, whose first day is the
    // start of the selection.
    SYSTEMTIME time{};
    SYSTEMTIME range[2]{};
    if (::SendMessage(control, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range)))
        time = range[0];
    else
        ::SendMessage(control, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&time));
    return stamp_of(time, false);
}

// Selectors 10 to 15 colour its parts.
void colour_month_calendar(HWND control, int which, COLORREF colour) {
    // The part numbers start at 10 here: 14 becomes part 4, the background of the month.
    if (which >= 10 && which <= 15) ::SendMessage(control, MCM_SETCOLOR, WPARAM(which - 10), colour);
}

// ---- 22: rich edit field ----

ElementControlClass rich_edit_control(const ElementRecord& e, bool) {
    DWORD style = prop(e, PROPERTY_STYLE) == 1 ? kMultiLine : 0;
    if (prop(e, PROPERTY_BORDER)) style |= WS_BORDER;
    style |= edit_alignment_bits(prop(e, PROPERTY_ALIGNMENT));
    const DWORD bars = prop(e, PROPERTY_SCROLL_BARS);
    // Only 1 and 9 are told apart. The values 2 to 4, which show bars in the plain edit field,
    // just scroll sideways here as one types.
    if (bars == 1)
        style |= ES_AUTOVSCROLL;
    else if (bars != 9)
        style |= ES_AUTOHSCROLL;
    // The class is known only after the rich edit library has been loaded, so that has to happen
    // before the dialog is created.
    return {0, "RICHEDIT", style, ""};
}

void set_up_rich_edit(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    ::SendMessage(control, EM_EXLIMITTEXT, 0, prop(e, PROPERTY_TEXT_LENGTH));
    if (prop(e, PROPERTY_INPUT_STYLE) == kReadOnlyInputStyle) ::SendMessage(control, EM_SETREADONLY, TRUE, 0);
    const std::string background = CVocab::GetElementStringProperty(&e, PROPERTY_BACKGROUND_COLOUR);
    // An unset colour has to be held back, because this message would take CLR_NONE for a real
    // colour.
    if (!is_unset_colour(background)) ::SendMessage(control, EM_SETBKGNDCOLOR, 0, colour_or_none(background));
    dialog.AddToolTip(e, control);
}

// Selector 0 colours its background.
void colour_rich_edit(HWND control, int which, COLORREF colour) {
    if (which != 0) return;
    ::SendMessage(control, EM_SETBKGNDCOLOR, 0, colour);
    ::InvalidateRect(control, nullptr, TRUE);
    ::UpdateWindow(control);
}

// ---- 23: list view ----

ElementControlClass list_view_control(const ElementRecord& e, bool) {
    DWORD style = 0x800008 | 1; // LVS_REPORT
    if (prop(e, PROPERTY_STYLE) == 1) style |= 0x4000;
    return {0, "SysListView32", style, ""};
}

void set_up_list_view(CFormDialog& dialog, const ElementRecord& e, HWND control) {
    ::SendMessage(control, LVM_SETBKCOLOR, 0,
                  colour_or_none(CVocab::GetElementStringProperty(&e, PROPERTY_BACKGROUND_COLOUR)));
    ::SendMessage(control, LVM_SETTEXTBKCOLOR, 0,
                  colour_or_none(CVocab::GetElementStringProperty(&e, PROPERTY_TEXT_BACKGROUND_COLOUR)));
    ::SendMessage(control, LVM_SETTEXTCOLOR, 0,
                  colour_or_none(CVocab::GetElementStringProperty(&e, PROPERTY_TEXT_COLOUR)));
    // Only styles 0 and 1 get columns here; the comparison is unsigned, so a negative value does
    // not pass it.
    if (prop(e, PROPERTY_STYLE) <= 1) {
        // At least one column is made. With a count of 3 the loop gives "Col 1" to "Col 3" at
        // positions 0 to 2, all of one width.
        const int columns = std::max(1, int(prop(e, PROPERTY_COLUMNS)));
        const int width = CConvert().DialogUnitsToPixelsX(&dialog, int(prop(e, PROPERTY_COLUMN_WIDTH)));
        for (int c = 1; c <= columns; ++c) {
            std::string title = "Col " + CConvert().IntToText(c);
            LVCOLUMN column{};
            column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            column.fmt = LVCFMT_LEFT;
            column.cx = width;
            // The title must live until the message returns; the control takes its own copy, so
            // the string may go at the end of each turn.
            column.pszText = title.data();
            ::SendMessage(control, LVM_INSERTCOLUMN, WPARAM(c - 1), reinterpret_cast<LPARAM>(&column));
        }
    }
    dialog.AddToolTip(e, control);
}

// Selectors 0 to 2 colour its background, its texts' background and its texts.
void colour_list_view(HWND control, int which, COLORREF colour) {
    const UINT messages[] = {LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR, LVM_SETTEXTCOLOR};
    // The selector is the index into the table above, so this test has to stand before the table
    // is read.
    if (which < 0 || which > 2) return;
    ::SendMessage(control, messages[which], 0, colour);
    ::InvalidateRect(control, nullptr, TRUE);
}

// ---- the table ----

// clang-format off
constexpr std::array<ElementBehaviour, ELEMENT_KIND_COUNT> kRows = std::to_array<ElementBehaviour>({
    {.kind = ELEMENT_PUSHBUTTON, .control = pushbutton_control, .setUp = set_up_pushbutton,
     .commandEvent = pushbutton_event},
    {.kind = ELEMENT_RADIO_BUTTON, .control = radio_button_control, .setUp = set_up_tool_tip,
     .commandEvent = radio_button_event},
    {.kind = ELEMENT_CHECK_BOX, .control = check_box_control, .setUp = set_up_tool_tip,
     .commandEvent = check_box_event},
    {.kind = ELEMENT_TEXT_FIELD, .control = static_text_control},
    {.kind = ELEMENT_EDIT_FIELD, .control = edit_field_control, .setUp = set_up_edit_field,
     .commandEvent = edit_field_event},
    {.kind = ELEMENT_MULTI_LINE_EDIT, .control = multi_line_edit_control, .setUp = set_up_multi_line_edit,
     .commandEvent = edit_field_event},
    {.kind = ELEMENT_LIST_BOX, .control = list_box_control, .setUp = set_up_list_box,
     .commandEvent = list_box_event},
    {.kind = ELEMENT_COMBO_BOX, .control = combo_box_control, .setUp = set_up_tool_tip,
     .commandEvent = combo_box_event},
    {.kind = ELEMENT_FRAME_BOX, .control = frame_box_control},
    {.kind = ELEMENT_RECTANGLE, .control = rectangle_control},
    {.kind = ELEMENT_PICTURE, .control = picture_control, .drawnByDialog = true, .enlist = enlist_picture},
    {.kind = ELEMENT_SUPER_TEXT, .control = static_text_control, .enlist = enlist_super_text,
     .setUp = set_up_super_text, .putText = put_super_text},
    {.kind = ELEMENT_MENU},
    {.kind = ELEMENT_MENU_ITEM},
    {.kind = ELEMENT_MENU_SEPARATOR},
    {.kind = ELEMENT_TAB_CONTROL, .control = tab_control_control, .notifyEvent = tab_control_event},
    {.kind = ELEMENT_SCRIPT},
    {.kind = ELEMENT_GRID, .control = grid_control, .drawnByDialog = true, .enlist = enlist_grid,
     .notifyEvent = pointer_event, .putText = put_no_text, .takeText = take_no_text},
    {.kind = ELEMENT_PROGRESS_BAR, .control = progress_bar_control},
    {.kind = ELEMENT_SUBMENU_ITEM},
    {.kind = ELEMENT_DATE_TIME, .control = date_time_control, .setUp = set_up_date_time,
     .notifyEvent = date_time_event, .putText = put_date_time, .takeText = take_date_time,
     .setColour = colour_date_time},
    {.kind = ELEMENT_MONTH_CALENDAR, .control = month_calendar_control, .setUp = set_up_month_calendar,
     .putText = put_month_calendar, .takeText = take_month_calendar, .setColour = colour_month_calendar},
    {.kind = ELEMENT_RICH_EDIT, .control = rich_edit_control, .setUp = set_up_rich_edit,
     .commandEvent = edit_field_event, .setColour = colour_rich_edit},
    {.kind = ELEMENT_LIST_VIEW, .control = list_view_control, .setUp = set_up_list_view,
     .notifyEvent = pointer_event, .setColour = colour_list_view},
});
// clang-format on

constexpr bool rows_stand_at_their_kinds() {
    // The size of the array catches a missing or extra row; this loop catches one in the wrong
    // place. With the rows of the list box and the combo box exchanged, kRows[6].kind would be 7.
    for (DWORD kind = 0; kind < ELEMENT_KIND_COUNT; ++kind)
        if (kRows[kind].kind != kind) return false;
    return true;
}
static_assert(rows_stand_at_their_kinds(), "the row of each kind stands at its kind");

constexpr ElementBehaviour kNoBehaviour{};

} // namespace

const ElementBehaviour& element_behaviour(DWORD kind) {
    // The kind is unsigned, so the one comparison covers every value outside the table. Both rows
    // are static, so the reference stays valid for the whole run; a caller still has to test a
    // handler for null before calling it.
    return kind < ELEMENT_KIND_COUNT ? kRows[kind] : kNoBehaviour;
}

void focus_element_control(HWND control, DWORD kind) {
    ::SetFocus(control);
    // The focus comes first, so EN_SETFOCUS has been handled before the selection is made. With
    // 65535 as the end, the whole of a text up to that length is selected.
    if (kind == ELEMENT_EDIT_FIELD || kind == ELEMENT_RICH_EDIT) ::SendMessage(control, EM_SETSEL, 0, 65535);
    if (kind == ELEMENT_EDIT_FIELD) ::SendMessage(control, EM_SCROLLCARET, 0, 0);
}
