// The rich edit control as plain text, built on the edit control: its window procedure handles the rich
// edit's own messages and passes everything else to the edit's procedure, and it answers the edit's questions
// about notifications (the event mask) and colours (its background and the character format's text colour).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/controls/control_base.h"
#include "platform/controls/edit_hooks.h"
#include "platform/controls/rich_edit.h"

namespace {

// Text, selection and font stay with the edit control and are fetched from it by message when
// needed; RichState, in a second slot, holds just what the edit does not know. rich_proc sees each
// message first: on_hook answers the edit's two private questions, on_rich_message takes the rich
// edit's own number range, and to_edit forwards the rest. A format change becomes a new font
// handed to the edit, while colours wait in RichState until the edit asks for them. Positions are
// byte offsets into the window text.
constexpr int k_rich_slot = 1; // the edit's state is in slot 0
constexpr size_t k_limit_when_zero = 65536;

// back counts only while back_set is true, and text only while auto_colour is false. The brush is
// a cache, valid for brush_colour.
struct RichState {
    bool version2 = false; // "RichEdit20A": a search without FR_DOWN runs backward
    DWORD events = ENM_NONE;
    bool back_set = false;
    COLORREF back = 0;
    bool auto_colour = true;
    COLORREF text = 0;
    HFONT font = nullptr; // made from a character format; owned
    HBRUSH brush = nullptr;
    COLORREF brush_colour = 0;
    ~RichState() {
        if (font) DeleteObject(font);
        if (brush) DeleteObject(brush);
    }
};

// Calls the edit's procedure directly. Sending the message to the window instead would enter
// rich_proc again and never end for messages it forwards.
LRESULT to_edit(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProc(edit_control_proc(), h, msg, wp, lp);
}

COLORREF back_colour(RichState* r) {
    return r->back_set ? r->back : GetSysColor(COLOR_WINDOW);
}

// Compares with the colour in force now, so a changed system colour also renews the brush. The
// state keeps ownership; whoever receives the brush must not delete it.
HBRUSH back_brush(RichState* r) {
    COLORREF c = back_colour(r);
    if (!r->brush || r->brush_colour != c) {
        if (r->brush) DeleteObject(r->brush);
        r->brush = CreateSolidBrush(c);
        r->brush_colour = c;
    }
    return r->brush;
}

// The format of all the text, read from the font in use.
CHARFORMATA current_format(HWND h, RichState* r) {
    CHARFORMATA cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask =
        CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_FACE | CFM_COLOR | CFM_CHARSET;
    LOGFONT lf{};
    GetObject(control_font(reinterpret_cast<HFONT>(to_edit(h, WM_GETFONT, 0, 0))), sizeof lf, &lf);
    // Weight is reduced to bold or not bold, the only two that set_format can write back.
    if (lf.lfWeight >= FW_BOLD) cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic) cf.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline) cf.dwEffects |= CFE_UNDERLINE;
    if (lf.lfStrikeOut) cf.dwEffects |= CFE_STRIKEOUT;
    if (r->auto_colour) cf.dwEffects |= CFE_AUTOCOLOR;
    cf.crTextColor = r->auto_colour ? GetSysColor(COLOR_WINDOWTEXT) : r->text;
    // A height of -16 gives 16 * 1440 / 96 = 240 twips, which is 12 points. The sign only tells
    // how the font mapper reads the height.
    cf.yHeight = std::abs(lf.lfHeight) * 1440 / 96; // pixels at 96 per inch to twips
    cf.bCharSet = lf.lfCharSet;
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    std::memcpy(cf.szFaceName, lf.lfFaceName, sizeof cf.szFaceName);
    cf.szFaceName[LF_FACESIZE - 1] = 0;
    return cf;
}

// Applies the parts of `in` its mask names to all the text.
bool set_format(HWND h, RichState* r, const CHARFORMATA* in) {
    // The size check comes before any other field is read. A longer structure is accepted, and
    // just its CHARFORMATA part is used.
    if (!in || in->cbSize < sizeof(CHARFORMATA)) return false;
    // Starting from the present format lets the parts missing from the mask survive into the new
    // font.
    CHARFORMATA cf = current_format(h, r);
    auto effect = [&](DWORD mask, DWORD bit) {
        // Clears the bit before copying the caller's, so an effect can be turned off as well as
        // on.
        if (in->dwMask & mask) cf.dwEffects = (cf.dwEffects & ~bit) | (in->dwEffects & bit);
    };
    effect(CFM_BOLD, CFE_BOLD);
    effect(CFM_ITALIC, CFE_ITALIC);
    effect(CFM_UNDERLINE, CFE_UNDERLINE);
    effect(CFM_STRIKEOUT, CFE_STRIKEOUT);
    if (in->dwMask & CFM_SIZE) cf.yHeight = in->yHeight;
    if (in->dwMask & CFM_FACE) std::memcpy(cf.szFaceName, in->szFaceName, sizeof cf.szFaceName);
    if (in->dwMask & CFM_CHARSET) cf.bCharSet = in->bCharSet;
    if (in->dwMask & CFM_COLOR) {
        // Colour is not part of a font, so it goes into the state, where on_hook finds it at the
        // next drawing.
        r->auto_colour = (in->dwEffects & CFE_AUTOCOLOR) != 0;
        r->text = in->crTextColor;
    }
    LOGFONT lf{};
    // Adding 720, half of 1440, rounds to the nearest pixel: 200 twips give 19920 / 1440 = 13. The
    // minus sign asks for character height rather than cell height.
    lf.lfHeight = -static_cast<LONG>((cf.yHeight * 96 + 720) / 1440);
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfCharSet = cf.bCharSet;
    std::memcpy(lf.lfFaceName, cf.szFaceName, sizeof lf.lfFaceName);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT font = CreateFontIndirect(&lf);
    // The edit receives the new font before the old one is deleted, so it is never left with a
    // dead handle.
    to_edit(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (r->font) DeleteObject(r->font);
    r->font = font;
    return true;
}

std::string all_text(HWND h) {
    return window_text(h);
}

// A letter is recognised by having different lower and upper forms, which takes in accented
// letters too. Digits and the underscore have no case and are listed by hand.
bool word_char(BYTE c) {
    return (c >= '0' && c <= '9') || c == '_' || ansi_lower_char(c) != ansi_upper_char(c);
}

bool matches_at(const std::string& t, size_t at, const std::string& what, WPARAM flags) {
    if (at + what.size() > t.size()) return false;
    for (size_t k = 0; k < what.size(); ++k) {
        // The casts keep characters above 127 from turning negative where char is signed.
        BYTE a = static_cast<BYTE>(t[at + k]), b = static_cast<BYTE>(what[k]);
        if ((flags & FR_MATCHCASE) ? a != b : ansi_lower_char(a) != ansi_lower_char(b)) return false;
    }
    // Only the characters just outside the match are tested, and the ends of the text count as
    // boundaries: "cat" is refused in "concat" because of the n before it.
    if (flags & FR_WHOLEWORD) {
        if (at > 0 && word_char(static_cast<BYTE>(t[at - 1]))) return false;
        size_t end = at + what.size();
        if (end < t.size() && word_char(static_cast<BYTE>(t[end]))) return false;
    }
    return true;
}

// The first match of the search in its range (forward), or the last one before cpMin down to cpMax
// (backward).
LONG find(HWND h, RichState* r, WPARAM flags, const CHARRANGE& range, LPCSTR what_text, CHARRANGE* found) {
    if (!what_text) return -1;
    std::string t = all_text(h), what = what_text;
    LONG n = static_cast<LONG>(t.size());
    // The older class searches forward whatever FR_DOWN says.
    bool forward = !r->version2 || (flags & FR_DOWN);
    if (forward) {
        LONG from = std::clamp(range.cpMin, LONG{0}, n), to = range.cpMax < 0 ? n : std::min(range.cpMax, n);
        // The whole match must fit before the range's end. In "abcabc", searching "bc" in 2 to 5
        // finds nothing, as the match at 4 would end at 6.
        for (LONG at = from; at + static_cast<LONG>(what.size()) <= to; ++at)
            if (matches_at(t, static_cast<size_t>(at), what, flags)) {
                if (found) *found = CHARRANGE{at, at + static_cast<LONG>(what.size())};
                return at;
            }
        return -1;
    }
    // Here cpMin is the upper end and a match must finish by it. In "abcabc", "bc" from 5 down to
    // 0 starts at 5 - 2 = 3 and is found at 1. A negative cpMin means the end of the text.
    LONG from = range.cpMin < 0 ? n : std::min(range.cpMin, n), to = std::max(LONG{0}, range.cpMax);
    for (LONG at = from - static_cast<LONG>(what.size()); at >= to; --at)
        if (matches_at(t, static_cast<size_t>(at), what, flags)) {
            if (found) *found = CHARRANGE{at, at + static_cast<LONG>(what.size())};
            return at;
        }
    return -1;
}

// Uses the pointer form of EM_GETSEL, because its packed return value has only 16 bits for each
// end.
CHARRANGE selection(HWND h) {
    DWORD a = 0, b = 0;
    to_edit(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return CHARRANGE{static_cast<LONG>(a), static_cast<LONG>(b)};
}

// The caller's buffer must have room for the range and a closing zero, which the returned count
// leaves out. A negative cpMax means the end of the text; any other end before the start gives an
// empty string.
LONG copy_range(HWND h, CHARRANGE range, LPSTR out) {
    if (!out) return 0;
    std::string t = all_text(h);
    LONG n = static_cast<LONG>(t.size());
    LONG a = std::clamp(range.cpMin, LONG{0}, n), b = range.cpMax < 0 ? n : std::clamp(range.cpMax, a, n);
    std::memcpy(out, t.data() + a, static_cast<size_t>(b - a));
    out[b - a] = 0;
    return b - a;
}

LRESULT on_hook(RichState* r, UINT msg, WPARAM wp) {
    if (msg == EM_PRIVATE_COLORS) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, r->auto_colour ? GetSysColor(COLOR_WINDOWTEXT) : r->text);
        SetBkColor(dc, back_colour(r));
        return reinterpret_cast<LRESULT>(back_brush(r));
    }
    // The notification code is in the low word. Codes without a case here are let through whatever
    // the event mask holds.
    switch (static_cast<WORD>(wp)) {
    case EN_CHANGE:
        return (r->events & ENM_CHANGE) != 0;
    case EN_UPDATE:
        return (r->events & ENM_UPDATE) != 0;
    case EN_HSCROLL:
    case EN_VSCROLL:
        return (r->events & ENM_SCROLL) != 0;
    default:
        return TRUE;
    }
}

LRESULT on_rich_message(HWND h, RichState* r, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case EM_SETEVENTMASK: {
        DWORD old = r->events;
        r->events = static_cast<DWORD>(lp);
        return static_cast<LRESULT>(old);
    }
    case EM_GETEVENTMASK:
        return static_cast<LRESULT>(r->events);
    case EM_SETBKGNDCOLOR: {
        // The old colour has to be read before the fields change. A nonzero wParam returns to the
        // system colour, and the colour in lParam is then ignored.
        COLORREF old = back_colour(r);
        r->back_set = wp == 0;
        r->back = static_cast<COLORREF>(lp);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case EM_SETCHARFORMAT:
        // wParam, which names the characters to format, is not looked at, as one format covers all
        // the text.
        return set_format(h, r, reinterpret_cast<const CHARFORMATA*>(lp)) ? TRUE : FALSE;
    case EM_GETCHARFORMAT: {
        CHARFORMATA* out = reinterpret_cast<CHARFORMATA*>(lp);
        if (!out || out->cbSize < sizeof(CHARFORMATA)) return 0;
        *out = current_format(h, r);
        return static_cast<LRESULT>(out->dwMask);
    }
    case EM_EXLIMITTEXT:
        // Zero is replaced by 65536 before it reaches the edit.
        return to_edit(h, EM_LIMITTEXT, lp ? static_cast<WPARAM>(lp) : k_limit_when_zero, 0);
    case EM_EXGETSEL:
        if (lp) *reinterpret_cast<CHARRANGE*>(lp) = selection(h);
        return 0;
    case EM_EXSETSEL: {
        const CHARRANGE* cr = reinterpret_cast<const CHARRANGE*>(lp);
        if (!cr) return 0;
        to_edit(h, EM_SETSEL, static_cast<WPARAM>(cr->cpMin), static_cast<LPARAM>(cr->cpMax));
        // Reads the selection back, so the answer is what the edit really selected and not what
        // was asked for.
        return selection(h).cpMax;
    }
    case EM_EXLINEFROMCHAR:
        return to_edit(h, EM_LINEFROMCHAR, static_cast<WPARAM>(lp), 0);
    case EM_GETSELTEXT:
        return copy_range(h, selection(h), reinterpret_cast<LPSTR>(lp));
    case EM_GETTEXTRANGE: {
        TEXTRANGEA* tr = reinterpret_cast<TEXTRANGEA*>(lp);
        return tr ? copy_range(h, tr->chrg, tr->lpstrText) : 0;
    }
    case EM_FINDTEXT: {
        const FINDTEXTA* ft = reinterpret_cast<const FINDTEXTA*>(lp);
        return ft ? find(h, r, wp, ft->chrg, ft->lpstrText, nullptr) : -1;
    }
    case EM_FINDTEXTEX: {
        FINDTEXTEXA* ft = reinterpret_cast<FINDTEXTEXA*>(lp);
        // chrgText is written only on a match; after -1 it keeps its former content.
        return ft ? find(h, r, wp, ft->chrg, ft->lpstrText, &ft->chrgText) : -1;
    }
    case EM_SELECTIONTYPE: {
        CHARRANGE sel = selection(h);
        return sel.cpMin == sel.cpMax ? SEL_EMPTY : SEL_TEXT;
    }
    case EM_CANPASTE:
        return IsClipboardFormatAvailable(CF_TEXT);
    default:
        return to_edit(h, msg, wp, lp);
    }
}

// The template argument makes one window procedure for each class, so the version is known without
// looking up the class name.
template <bool V2> LRESULT rich_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    RichState* r = control_state_for<RichState>(h, msg, k_rich_slot);
    if (!r) return to_edit(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        // Must be recorded before the edit's own creation work, which follows in the same message.
        r->version2 = V2;
        return to_edit(h, msg, wp, lp);
    case EM_PRIVATE_NOTIFYGATE:
    case EM_PRIVATE_COLORS:
        return on_hook(r, msg, wp);
    default:
        break;
    }
    // These are the lowest and highest of the rich edit's message numbers. A new message outside
    // them needs this test widened, or it goes straight to the edit.
    if (msg >= EM_CANPASTE && msg <= EM_FINDTEXTEX) return on_rich_message(h, r, msg, wp, lp);
    return to_edit(h, msg, wp, lp);
}

} // namespace

void register_richedit_classes() {
    register_control_class(RICHEDIT_CLASS10A, rich_proc<false>, CS_DBLCLKS, IDC_IBEAM, 2);
    register_control_class(RICHEDIT_CLASSA, rich_proc<true>, CS_DBLCLKS, IDC_IBEAM, 2);
}
