/*
 * Moves values between a dialog's controls and the variables of its window object, in the
 * direction given by m_bSaveAndValidate. UpdateData builds the CDataExchange and calls
 * DoDataExchange, which runs the DDX and DDV functions. Each DDX function looks up its control and
 * records it as the last one; a DDV check relies on that record, so it must directly follow the
 * DDX call for its value. A refused value shows a message, returns the focus to the recorded
 * control and throws, which ends the pass and makes UpdateData return FALSE.
 */
#include "platform/framework/ddx.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <strings.h>
#include <type_traits>

#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/app_calls.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/framework_state.h"

namespace {

// The framework's data-exchange messages.
const char* const kWholeNumber = "Enter a whole number.";
const char* const kNotNegative = "Enter a whole number of 0 or more.";
const char* const kNumber = "Enter a number.";

// The message comes first because Fail throws. Since this never returns, callers can go on below
// it as if the value were valid.
[[noreturn]] void refuse(CDataExchange* dx, const CString& text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    dx->Fail();
}

// Sets a control's text only when it differs, so that an unchanged field does not flicker or notify.
void set_window_text(HWND h, LPCSTR text) {
    if (AfxGetWindowText(h) != text) ::SetWindowText(h, text);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole number with blanks around it and an optional sign; false for anything else or a value beyond 64
// bits.
bool parse_whole(const CString& text, bool allow_minus, long long* out) {
    const char* p = text;
    while (is_blank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        if (negative && !allow_minus) return false;
        ++p;
    }
    // At least one digit must follow directly, so empty text, a lone sign and "+ 5" are refused.
    if (*p < '0' || *p > '9') return false;
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Stops before v * 10 + 9 could pass ULLONG_MAX; a wrapped value might otherwise look like
        // a small valid number.
        if (v > (ULLONG_MAX - 9) / 10) return false;
        v = v * 10 + static_cast<unsigned>(*p - '0');
    }
    while (is_blank(*p))
        ++p;
    // Leftover characters refuse the text, as in "12a". Holding the magnitude to LLONG_MAX lets
    // the sign be applied without overflow.
    if (*p || v > static_cast<unsigned long long>(LLONG_MAX)) return false;
    *out = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return true;
}

// Created on first use and kept for the life of the process. It fixes the decimal point for
// parsing, so "1.5" reads the same whatever locale the program has set.
locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

bool parse_real(const CString& text, double* out) {
    const char* p = text;
    char* end = nullptr;
    errno = 0;
    double v = strtod_l(p, &end, c_locale());
    // If end has not moved, there was no number, which covers empty text. ERANGE is set by strtod
    // for values too large or too small for a double; errno is cleared beforehand because success
    // does not reset it.
    if (end == p || errno == ERANGE) return false;
    while (is_blank(*end))
        ++end;
    if (*end) return false;
    *out = v;
    return true;
}

// Loading formats the value into the control and returns. Saving writes value only after the text
// has passed, so a refused entry leaves it unchanged.
template <class T> void exchange_whole(CDataExchange* dx, int id, T& value) {
    HWND h = dx->PrepareEditCtrl(id);
    constexpr bool is_signed = std::is_signed_v<T>;
    if (!dx->m_bSaveAndValidate) {
        CString t;
        if constexpr (is_signed)
            t.Format("%lld", static_cast<long long>(value));
        else
            t.Format("%llu", static_cast<unsigned long long>(value));
        set_window_text(h, t);
        return;
    }
    // The wide type lets the limits be checked before narrowing: 4294967296 in a 32-bit UINT field
    // is refused, where a direct cast would store 0.
    long long v = 0;
    bool ok =
        parse_whole(AfxGetWindowText(h), is_signed, &v) &&
        v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
        static_cast<unsigned long long>(v) <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!ok) {
        // The fixed limits fit BYTE, the only one-byte type that a DDX_Text overload passes in.
        if constexpr (sizeof(T) == 1) {
            refuse(dx, "Enter a whole number from 0 to 255.");
        } else if constexpr (is_signed) {
            refuse(dx, kWholeNumber);
        } else {
            refuse(dx, kNotNegative);
        }
    }
    value = static_cast<T>(v);
}

template <class T> void exchange_real(CDataExchange* dx, int id, T& value, int digits) {
    HWND h = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        CString t;
        // digits is the count that the type can hold reliably. A float 0.1 shows as 0.1 with
        // FLT_DIG, but would show as 0.100000001490116 with the 15 digits of a double.
        t.Format("%.*g", digits, static_cast<double>(value));
        set_window_text(h, t);
        return;
    }
    double v = 0;
    if (!parse_real(AfxGetWindowText(h), &v)) refuse(dx, kNumber);
    value = static_cast<T>(v);
}

template <class T> void check_range(CDataExchange* dx, T value, T min, T max) {
    // Both bounds are allowed values, and loading is not checked at all. By the time a range is
    // refused, the preceding DDX call has already stored the value.
    if (!dx->m_bSaveAndValidate || (value >= min && value <= max)) return;
    CString text;
    if constexpr (std::is_floating_point_v<T>)
        text.Format("Enter a number from %.*g to %.*g.", std::is_same_v<T, float> ? FLT_DIG : DBL_DIG,
                    static_cast<double>(min), std::is_same_v<T, float> ? FLT_DIG : DBL_DIG,
                    static_cast<double>(max));
    else if constexpr (std::is_signed_v<T>)
        text.Format("Enter a whole number from %lld to %lld.", static_cast<long long>(min),
                    static_cast<long long>(max));
    else
        text.Format("Enter a whole number from %llu to %llu.", static_cast<unsigned long long>(min),
                    static_cast<unsigned long long>(max));
    refuse(dx, text);
}

bool is_class(HWND h, const char* name) {
    char cls[64];
    ::GetClassName(h, cls, sizeof cls);
    // Window class names are not case-sensitive, so the comparison is not either.
    return strcasecmp(cls, name) == 0;
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    if (!h) {
        char what[64];
        std::snprintf(what, sizeof what, "data exchange: the dialog has no control %d", id);
        AfxProgramFault(what);
    }
    m_hWndLastControl = h;
    // Cleared for every control; PrepareEditCtrl sets it again afterwards, so the two steps there
    // must keep their order.
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

// Throws in both directions, but moves the focus only when saving.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        HWND dialog = m_pDlgWnd->m_hWnd;
        // WM_NEXTDLGCTL lets the dialog update its default button along with the focus, which a
        // bare SetFocus would not do. TRUE says that wParam is a window handle.
        if (::IsChild(dialog, m_hWndLastControl))
            ::SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
        else
            ::SetFocus(m_hWndLastControl);
        // Selects all the text, so that typing replaces the refused entry.
        if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = AfxGetWindowText(h);
    else
        set_window_text(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    exchange_whole(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    exchange_whole(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
    exchange_whole(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, short& value) {
    exchange_whole(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, BYTE& value) {
    exchange_whole(dx, id, value);
}
void DDX_Text(CDataExchange* dx, int id, float& value) {
    exchange_real(dx, id, value, FLT_DIG);
}
void DDX_Text(CDataExchange* dx, int id, double& value) {
    exchange_real(dx, id, value, DBL_DIG);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
        return;
    }
    // The button states run from 0 to 2 (unchecked, checked, indeterminate). Anything else, such
    // as 5, loads as 0, and the caller's variable is changed too.
    if (value < 0 || value > 2) value = 0;
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// id names the first button of the group, and value is a zero-based position among its radio
// buttons: with the second of three checked, saving gives 1. With none checked it gives -1, and
// loading -1 clears them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) value = -1;
    int index = 0;
    do {
        if (::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (dx->m_bSaveAndValidate) {
                if (::SendMessage(h, BM_GETCHECK, 0, 0)) value = index;
            } else {
                ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            // Only radio buttons advance the index, so a label or edit box between them does not
            // shift the numbers.
            ++index;
        }
        // Follows sibling order until the next WS_GROUP control. The test comes after the first
        // pass because the starting button usually has that style itself.
        h = ::GetWindow(h, GW_HWNDNEXT);
    } while (h && !(::GetWindowLong(h, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    // No selection reads as -1, and loading -1 clears the selection; DDX_LBIndex works the same
    // way for a single-selection list box.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Direction is not checked: the first pass attaches the object and later passes return here,
    // so UpdateData can run repeatedly.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h))
        AfxProgramFault("data exchange: a control is already taken by another object");
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (dx->m_bSaveAndValidate && value.GetLength() > count) {
        CString text;
        text.Format("Enter no more than %d characters.", count);
        refuse(dx, text);
    }
    // Reached when loading and after a passed check. The limit goes to the control recorded by the
    // preceding DDX_Text, and a combo box needs its own message for it.
    HWND h = dx->m_hWndLastControl;
    if (h && dx->m_bEditLastControl)
        ::SendMessage(h, is_class(h, WC_COMBOBOX) ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(count),
                      0);
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD min, DWORD max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxFloat(CDataExchange* dx, float value, float min, float max) {
    check_range(dx, value, min, max);
}
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max) {
    check_range(dx, value, min, max);
}

// ---- A window's data exchange (cwnd.h).

BOOL CWnd::UpdateData(BOOL save_and_validate) {
    CDataExchange dx(this, save_and_validate);
    AfxState& s = afx_state();
    // Keeps the earlier window so that nested UpdateData calls put it back. Restore does so on
    // every way out, including an exception that no handler below catches.
    HWND outer = s.lockout_notify;
    s.lockout_notify = m_hWnd;
    struct Restore {
        HWND outer;
        ~Restore() { afx_state().lockout_notify = outer; }
    } restore{outer};
    // Restore is declared outside the try, so lockout_notify still names this window while a
    // handler reports an error.
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        // refuse has already told the user, so this exception is dropped silently. Its handler
        // must stay ahead of the one for its base CException, which would show a second message.
        e->Delete();
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION, 0);
        e->Delete();
    }
    return FALSE;
}
