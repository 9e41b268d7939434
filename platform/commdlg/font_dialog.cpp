// The font dialog: a face from the families the layer knows (the program's own face names and the faces
// installed through fontconfig), a style, a size in points (tenths allowed, "10.5") and, with CF_EFFECTS,
// strike-out, underline and a colour; a sample shows the choice. OK puts it into the caller's LOGFONT, with
// the height for the screen (or the printer context given), and the size in tenths of a point.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/gdi/font_families.h"
#include "platform/gdi/rect.h"

namespace {

// The styles offered, in this order.
struct StyleChoice {
    const char* name;
    bool bold, italic;
};
// The position here is the style's number everywhere: `style_index` computes it, and `init` adds
// the names in this order and selects by it. Reordering the table means changing `style_index`
// too.
constexpr StyleChoice kStyles[] = {
    {"Regular", false, false}, {"Italic", false, true}, {"Bold", true, false}, {"Bold Italic", true, true}};

// Only suggestions: the size is read from the field's text, so others can be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The colours of the colour list, with their names.
struct NamedColour {
    const char* name;
    COLORREF colour;
};
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The resolution the sample is drawn at, and the fallback when the device reports none.
constexpr int kScreenDpi = 96;

struct FontDialogState {
    CHOOSEFONTA* cf = nullptr;
    // Already narrowed to fixed-pitch families when the caller asks for those.
    std::vector<FontFamily> families;
    int dpi = kScreenDpi; // of the device the height is for
};

// What the fields say now.
struct FontChoice {
    std::string face;
    int style = -1;  // index into kStyles, -1 when the text names none
    int tenths = -1; // -1 when the size is not a number
    bool strike = false, underline = false;
    COLORREF colour = 0;
};

// "10", "10.5" or "10,5" in tenths of a point; -1 for anything else.
int parse_size(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    // Six characters are enough for the longest useful form, "1638.0".
    if (t.empty() || t.size() > 6) return -1;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    while (end && *end == ' ')
        ++end;
    if (!end || *end || v <= 0 || v > 1638) return -1;
    // Rounds to the nearest tenth: "10.54" gives 105 and "10.56" gives 106.
    return static_cast<int>(v * 10 + 0.5);
}

std::string size_text(int tenths) {
    char buf[16];
    // Whole sizes get no ".0", so that 100 becomes "10" and is found in the size list; 105 becomes
    // "10.5".
    if (tenths % 10)
        std::snprintf(buf, sizeof buf, "%d.%d", tenths / 10, tenths % 10);
    else
        std::snprintf(buf, sizeof buf, "%d", tenths / 10);
    return buf;
}

int style_index(bool bold, bool italic) {
    // Gives the row in `kStyles`: bold italic is 2 + 1 = 3.
    return (bold ? 2 : 0) + (italic ? 1 : 0);
}

FontChoice current_choice(HWND dlg, const FontDialogState& s) {
    // Read afresh from the controls by both the sample and OK, so no copy of the choice has to be
    // kept up to date. Half-typed text is normal here and shows as -1 in the style or the size.
    FontChoice c;
    c.face = dialog_item_text(dlg, cmb1);
    std::string style = dialog_item_text(dlg, cmb2);
    for (int i = 0; i < 4; ++i)
        if (strcasecmp(style.c_str(), kStyles[i].name) == 0) c.style = i;
    c.tenths = parse_size(dialog_item_text(dlg, cmb3));
    c.strike = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
    c.underline = IsDlgButtonChecked(dlg, chx2) == BST_CHECKED;
    // With no colour selected the index is negative and the caller's own colour stands in.
    LRESULT at = SendDlgItemMessage(dlg, cmb4, CB_GETCURSEL, 0, 0);
    c.colour =
        at >= 0
            ? static_cast<COLORREF>(SendDlgItemMessage(dlg, cmb4, CB_GETITEMDATA, static_cast<WPARAM>(at), 0))
            : s.cf->rgbColors;
    return c;
}

LOGFONT logfont_of(const FontChoice& c, const FontDialogState& s, const LOGFONT& base, int dpi) {
    // What the dialog does not offer, such as precision and quality, keeps the value from `base`;
    // so do underline and strike-out without CF_EFFECTS.
    LOGFONT lf = base;
    // An unknown style counts as Regular, so the sample can be drawn while the user is still
    // typing.
    const StyleChoice& st = kStyles[c.style < 0 ? 0 : c.style];
    // 720 is 72 points per inch times ten. 105 tenths at 96 dots per inch give 14 pixels, negative
    // because the height is that of the characters and not of the cell. An unreadable size counts
    // as 10 points, which gives -13.
    lf.lfHeight = -MulDiv(c.tenths > 0 ? c.tenths : 100, dpi, 720);
    // Zero lets the font mapper choose the width that suits the height.
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfWeight = st.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = st.italic;
    if (s.cf->Flags & CF_EFFECTS) {
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strike;
    }
    // Clearing first and copying at most LF_FACESIZE - 1 characters keeps the name NUL-terminated,
    // with a longer one cut.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::strncpy(lf.lfFaceName, c.face.c_str(), LF_FACESIZE - 1);
    bool fixed = false;
    for (const FontFamily& f : s.families)
        if (strcasecmp(f.name.c_str(), c.face.c_str()) == 0) fixed = f.fixed_pitch;
    lf.lfCharSet = strcasecmp(c.face.c_str(), "Terminal") == 0 ? OEM_CHARSET : ANSI_CHARSET;
    // The low two bits hold the pitch. A face not known as fixed keeps the base's pitch and family
    // if a pitch is set there, else gets the default.
    lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN)
                                : (lf.lfPitchAndFamily & 0x03 ? lf.lfPitchAndFamily : DEFAULT_PITCH);
    return lf;
}

void paint_sample(HWND dlg, const FontDialogState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    FontChoice c = current_choice(dlg, s);
    RECT r = dialog_item_place(dlg, stc5);
    // Without a face nothing is drawn, but BeginPaint and EndPaint still run, since they are what
    // marks the window as painted.
    if (!c.face.empty()) {
        // Uses the screen's resolution even when the result is meant for a printer; at the
        // printer's, the sample would come out far too large.
        LOGFONT lf = logfont_of(c, s, s.cf->lpLogFont ? *s.cf->lpLogFont : LOGFONT{}, kScreenDpi);
        HFONT font = CreateFontIndirect(&lf);
        // The restore below undoes the clipping and also takes the new font out of the context,
        // which must happen before the font is deleted.
        int saved = SaveDC(dc);
        // Keeps a large size, such as 72 points, from drawing over the neighbouring controls.
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, (s.cf->Flags & CF_EFFECTS) ? c.colour : GetSysColor(COLOR_WINDOWTEXT));
        DrawText(dc, "AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        RestoreDC(dc, saved);
        DeleteObject(font);
    }
    EndPaint(dlg, &ps);
}

void redraw_sample(HWND dlg) {
    RECT r = dialog_item_place(dlg, stc5);
    InvalidateRect(dlg, &r, TRUE);
}

// Checks the fields and puts the choice into the caller's structure; false (after saying why) when a field
// cannot be taken.
bool take_choice(HWND dlg, FontDialogState* s) {
    CHOOSEFONTA* cf = s->cf;
    // All checks work on this copy, and the caller's structure is written only after the last has
    // passed, so a refused field leaves it unchanged.
    FontChoice c = current_choice(dlg, *s);
    bool known_face = false;
    for (const FontFamily& f : s->families)
        if (strcasecmp(f.name.c_str(), c.face.c_str()) == 0) {
            known_face = true;
            // Takes the list's spelling, so a face typed as "arial" is handed back as the family
            // is named.
            c.face = f.name;
        }
    // An unlisted face is accepted unless the caller insists on existing fonts; an empty one is
    // refused in either case.
    if (c.face.empty() || ((cf->Flags & CF_FORCEFONTEXIST) && !known_face)) {
        refuse_field(dlg, cmb1, "There is no font with that name.\nChoose a font from the list of fonts.",
                     "Font");
        return false;
    }
    if (c.style < 0 && (cf->Flags & CF_FORCEFONTEXIST)) {
        refuse_field(dlg, cmb2,
                     "This font is not available in that style.\nChoose a style from the list of styles.",
                     "Font");
        return false;
    }
    if (c.tenths < 0) {
        refuse_field(dlg, cmb3, "Size must be a number.", "Font");
        return false;
    }
    // The caller's limits are whole points, the choice is in tenths: limits of 8 and 12 become 80
    // and 120, so 12.5 points (125) is refused.
    if ((cf->Flags & CF_LIMITSIZE) && (c.tenths < cf->nSizeMin * 10 || c.tenths > cf->nSizeMax * 10)) {
        char text[80];
        std::snprintf(text, sizeof text, "Size must be between %d and %d points.", cf->nSizeMin,
                      cf->nSizeMax);
        refuse_field(dlg, cmb3, text, "Font");
        return false;
    }
    // A style that names none gets this far only without CF_FORCEFONTEXIST. It has to become a
    // valid index before `kStyles` is read with it below.
    if (c.style < 0) c.style = 0;
    // The caller's LOGFONT serves as the base only when flagged as filled in; otherwise its
    // contents mean nothing and a zeroed one is used.
    LOGFONT base = cf->lpLogFont && (cf->Flags & CF_INITTOLOGFONTSTRUCT) ? *cf->lpLogFont : LOGFONT{};
    *cf->lpLogFont = logfont_of(c, *s, base, s->dpi);
    cf->iPointSize = c.tenths;
    if (cf->Flags & CF_EFFECTS) cf->rgbColors = c.colour;
    const StyleChoice& st = kStyles[c.style];
    cf->nFontType =
        static_cast<WORD>(SCREEN_FONTTYPE | ((cf->Flags & CF_PRINTERFONTS) ? PRINTER_FONTTYPE : 0) |
                          (st.bold ? BOLD_FONTTYPE : 0) | (st.italic ? ITALIC_FONTTYPE : 0) |
                          (!st.bold && !st.italic ? REGULAR_FONTTYPE : 0));
    // The caller's buffer must have room for the longest name, "Bold Italic", which takes 12 bytes
    // with its NUL.
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) std::strcpy(cf->lpszStyle, st.name);
    return true;
}

// The choice the dialog starts with, from the caller's LOGFONT (or size and style).
FontChoice starting_choice(const FontDialogState& s) {
    const CHOOSEFONTA* cf = s.cf;
    FontChoice c;
    c.colour = cf->rgbColors;
    // Only a first value: a LOGFONT with a height replaces it below, while a height of 0 says
    // nothing about the size and leaves it.
    c.tenths = cf->iPointSize > 0 ? cf->iPointSize : -1;
    if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
        const LOGFONT& lf = *cf->lpLogFont;
        // The length is bounded because a face name may fill the whole array without a NUL.
        c.face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
        // Weights from semibold (600) up count as bold, since the dialog knows only two.
        c.style = style_index(lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
        c.strike = lf.lfStrikeOut;
        c.underline = lf.lfUnderline;
        if (lf.lfHeight < 0) {
            // A character height in pixels stands for the whole point size nearest it (13 pixels at 96 dots
            // per inch are 10 points), so that a size given in points comes back as it went in.
            c.tenths = MulDiv(-lf.lfHeight, 72, s.dpi) * 10;
        } else if (lf.lfHeight > 0) {
            // A cell height: the size is what remains without the internal leading.
            HDC screen = GetDC(nullptr);
            LOGFONT at = lf;
            // The height is in the device's pixels but is measured on the screen, so it is scaled
            // first: 100 pixels at 600 dots per inch become 16.
            at.lfHeight = MulDiv(lf.lfHeight, kScreenDpi, s.dpi);
            HFONT font = CreateFontIndirect(&at);
            HGDIOBJ old = SelectObject(screen, font);
            TEXTMETRIC tm{};
            GetTextMetrics(screen, &tm);
            // The old font goes back in before the new one is deleted, as a selected font must not
            // be.
            SelectObject(screen, old);
            DeleteObject(font);
            ReleaseDC(nullptr, screen);
            // Back to tenths of a point at the screen's resolution: a cell of 16 pixels with a
            // leading of 3 leaves 13, which gives 98.
            c.tenths = MulDiv(tm.tmHeight - tm.tmInternalLeading, 720, kScreenDpi);
        }
    }
    // A style name from the caller outranks the LOGFONT's weight and slant; a name not in the
    // table changes nothing.
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle)
        for (int i = 0; i < 4; ++i)
            if (strcasecmp(cf->lpszStyle, kStyles[i].name) == 0) c.style = i;
    if (c.style < 0) c.style = 0;
    return c;
}

void init(HWND dlg, FontDialogState* s) {
    const DWORD flags = s->cf->Flags;
    show_dialog_item(dlg, psh3, flags & CF_APPLY);
    show_dialog_item(dlg, pshHelp, flags & CF_SHOWHELP);
    // The effects are hidden as a group. Their controls are still filled below, so reading them
    // works the same either way.
    for (int id : {grp1, chx1, chx2, stc4, cmb4})
        show_dialog_item(dlg, id, flags & CF_EFFECTS);
    for (const FontFamily& f : s->families)
        SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    for (const StyleChoice& st : kStyles)
        SendDlgItemMessage(dlg, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(st.name));
    for (int size : kSizes) {
        std::string t = std::to_string(size);
        SendDlgItemMessage(dlg, cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    FontChoice c = starting_choice(*s);
    bool listed = false;
    for (const NamedColour& nc : kColours) {
        LRESULT at = SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(nc.name));
        SendDlgItemMessage(dlg, cmb4, CB_SETITEMDATA, static_cast<WPARAM>(at),
                           static_cast<LPARAM>(nc.colour));
        // Only the low 24 bits are the colour, so anything in the top byte is left out of the
        // comparison.
        if (nc.colour == (c.colour & 0xFFFFFF)) {
            SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
            listed = true;
        }
    }
    // A colour outside the table gets an entry of its own, so that pressing OK without touching
    // the list returns it as it came.
    if (!listed) {
        LRESULT at = SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom"));
        SendDlgItemMessage(dlg, cmb4, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(c.colour));
        SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    // The face: the one named when it is listed (in the list's spelling), else as named, else the first.
    LRESULT face = SendDlgItemMessage(dlg, cmb1, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(c.face.c_str()));
    if (face >= 0)
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(face), 0);
    else if (!c.face.empty())
        SetDlgItemText(dlg, cmb1, c.face.c_str());
    else
        SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, static_cast<WPARAM>(c.style), 0);
    // With no starting size known the field is left as it is, and OK refuses it until it holds a
    // number.
    if (c.tenths > 0) {
        std::string t = size_text(c.tenths);
        LRESULT at = SendDlgItemMessage(dlg, cmb3, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(t.c_str()));
        // A size in the list is selected; another, such as "10.5", is put in as text.
        if (at >= 0)
            SendDlgItemMessage(dlg, cmb3, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        else
            SetDlgItemText(dlg, cmb3, t.c_str());
    }
    CheckDlgButton(dlg, chx1, c.strike ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, chx2, c.underline ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(dlg, stc6, "The same font is used on the screen and on the printer.");
}

BOOL handle(HWND dlg, FontDialogState* s, UINT msg, WPARAM wp) {
    if (msg == WM_PAINT) {
        paint_sample(dlg, *s);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    const WORD code = HIWORD(wp);
    switch (LOWORD(wp)) {
    case cmb1:
    case cmb2:
    case cmb3:
    case cmb4:
        // This only marks the sample for painting. The fields are read when WM_PAINT arrives, so
        // several changes in a row can share one repaint.
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) redraw_sample(dlg);
        return TRUE;
    case chx1:
    case chx2:
        redraw_sample(dlg);
        return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
    // The size is read only from a non-null pointer; null passes 0 and leaves the refusal to the
    // check.
    if (!commdlg_struct_ok(cf, cf ? cf->lStructSize : 0, sizeof(CHOOSEFONTA))) return FALSE;
    // Required even when it carries no starting values, since the result is written through it.
    if (!cf->lpLogFont) {
        set_commdlg_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
        set_commdlg_error(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    FontDialogState s;
    s.cf = cf;
    for (FontFamily& f : font_families())
        if (!(cf->Flags & CF_FIXEDPITCHONLY) || f.fixed_pitch) s.families.push_back(std::move(f));
    // `init` falls back to selecting the first family, so the list must not be empty.
    if (s.families.empty()) {
        set_commdlg_error(CFERR_NOFONTS);
        return FALSE;
    }
    // Heights are then in the printer's pixels: 10 points at 600 dots per inch give -83 instead of
    // the screen's -13.
    if ((cf->Flags & CF_PRINTERFONTS) && cf->hDC) s.dpi = GetDeviceCaps(cf->hDC, LOGPIXELSY);
    // The resolution is a divisor when the starting height is converted, so it must be positive.
    if (s.dpi <= 0) s.dpi = kScreenDpi;
    DialogTemplate tmpl;
    if (!load_commdlg_template(FONTDLGORD, &tmpl)) return FALSE;
    // `s` lives on this stack frame and is used for as long as the dialog runs. The results are
    // already in `cf` by the time this returns, put there by `take_choice`.
    return run_commdlg(tmpl, cf->hwndOwner, commdlg_proc<FontDialogState, init, take_choice, handle>, &s) ==
           IDOK;
}
