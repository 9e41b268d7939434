// The colour dialog: a click on a basic or custom colour chooses it; opened fully, the spectrum (hue across,
// saturation up), the luminance bar and the six fields choose any colour, and "Add to Custom Colors" keeps
// the colour in the caller's custom colours. The swatches, spectrum and bar are drawn by the dialog itself
// over hidden placeholder controls, which give their places.
#include <algorithm>
#include <string>

#include "platform/commdlg/colour_model.h"
#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/rect.h"

namespace {

// The caller's lpCustColors array must have this many entries; painting reads them all.
constexpr int kCustomCount = 16;
constexpr int kCustomColumns = 8;

// What the mouse is dragging between a press and its release.
enum class Drag { None, Spectrum, Luminance };

// The dialog's state, held by ChooseColorA while the dialog runs. `colour` and `hls` describe the
// same colour and are changed together.
struct ColourState {
    CHOOSECOLORA* cc = nullptr;
    COLORREF colour = 0;
    // Kept beside the colour and not derived from it each time, because the conversion loses
    // information: black and greys have no hue of their own. Dragging the luminance to the bottom
    // and up again therefore keeps the hue and saturation.
    Hls hls{};
    int basic = -1; // the basic colour chosen, or -1
    int custom = 0; // the custom colour box with the focus frame; "Add" fills it
    bool full = false;
    bool setting_fields = false; // the fields are being set from the colour: their changes are not input
    Drag drag = Drag::None;
};

// The box of swatch `i` of a grid of `columns` in the placeholder `id`.
RECT swatch_box(HWND dlg, int id, int columns, int rows, int i) {
    // Cells are counted row by row: with 8 columns, swatch 10 is in column 2 of row 1. The box is
    // 3 pixels smaller than its cell on each side, which leaves room for the frame of a chosen
    // swatch; on_press adds those 3 pixels back.
    RECT area = dialog_item_place(dlg, id);
    const int w = (area.right - area.left) / columns, h = (area.bottom - area.top) / rows;
    RECT r{area.left + (i % columns) * w, area.top + (i / columns) * h, 0, 0};
    r.right = r.left + w;
    r.bottom = r.top + h;
    InflateRect(&r, -3, -3);
    return r;
}

void fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Draws the black frame 2 pixels outside the swatch, inside the gap swatch_box leaves. `r` is a
// copy, as it shrinks past the sunken edge before the fill.
void paint_swatch(HDC dc, RECT r, COLORREF c, bool chosen) {
    RECT frame = r;
    InflateRect(&frame, 2, 2);
    if (chosen) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &frame, black);
        DeleteObject(black);
    }
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    InflateRect(&r, -2, -2);
    fill(dc, r, c);
}

// The spectrum: hue from left to right, saturation from the bottom up, at half luminance.
void paint_spectrum(HDC dc, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A bitmap needs at least one pixel each way.
    if (w <= 0 || h <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top one, so `y` runs downwards as it does on the screen.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) return;
    auto* px = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Column 0 has hue 0 and the last column HLS_MAX - 1; the top row has full saturation
            // and the bottom row none. std::max avoids a division by zero when the area is one
            // pixel wide or high.
            COLORREF c = hls_to_rgb({x * (HLS_MAX - 1) / std::max(1, w - 1), HLS_MAX / 2,
                                     HLS_MAX - y * HLS_MAX / std::max(1, h - 1)});
            // A 32-bit bitmap pixel has red in the high colour byte, while a COLORREF has it in
            // the low one: pure red, 0x0000FF, is stored as 0xFF0000. Rows of 32-bit pixels have
            // no padding, so `y * w + x` finds the pixel.
            px[y * w + x] = static_cast<DWORD>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
        }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the device context before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

void paint_full_part(HWND dlg, HDC dc, const ColourState& s) {
    RECT spectrum = dialog_item_place(dlg, COLOR_RAINBOW);
    paint_spectrum(dc, spectrum);
    // A cross at the colour's hue and saturation.
    const int cx = spectrum.left + s.hls.hue * (spectrum.right - spectrum.left - 1) / (HLS_MAX - 1);
    // The reverse of the spectrum's mapping: full saturation falls on the top row and none on the
    // last. With 101 rows, half saturation is 50 rows down.
    const int cy =
        spectrum.top + (HLS_MAX - s.hls.saturation) * (spectrum.bottom - spectrum.top - 1) / HLS_MAX;
    // FillRect leaves out the right and bottom edges, so each arm of the cross is 13 pixels long
    // and 3 thick, centred on the point.
    fill(dc, RECT{cx - 6, cy - 1, cx + 7, cy + 2}, RGB(0, 0, 0));
    fill(dc, RECT{cx - 1, cy - 6, cx + 2, cy + 7}, RGB(0, 0, 0));
    // The luminance bar for the colour's hue and saturation, lightest at the top, with a mark at its
    // luminance.
    RECT bar = dialog_item_place(dlg, COLOR_LUMSCROLL);
    const int bh = bar.bottom - bar.top;
    // One strip a pixel high for each luminance step. The members of Hls come in the order hue,
    // luminance, saturation.
    for (int y = 0; y < bh; ++y)
        fill(dc, RECT{bar.left, bar.top + y, bar.right, bar.top + y + 1},
             hls_to_rgb({s.hls.hue, HLS_MAX - y * HLS_MAX / std::max(1, bh - 1), s.hls.saturation}));
    const int my = bar.top + (HLS_MAX - s.hls.luminance) * (bh - 1) / HLS_MAX;
    // A triangle pointing left at the bar, from 2 to 8 pixels beside it; on_press accepts presses
    // there as well.
    POINT mark[3] = {{bar.right + 2, my}, {bar.right + 8, my - 5}, {bar.right + 8, my + 5}};
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, black);
    Polygon(dc, mark, 3);
    SelectObject(dc, old);
    DeleteObject(black);
    // The colour and its solid form (the same colour on this display).
    RECT current = dialog_item_place(dlg, COLOR_CURRENT);
    DrawEdge(dc, &current, EDGE_SUNKEN, BF_RECT);
    InflateRect(&current, -2, -2);
    fill(dc, current, s.colour);
}

// BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
void paint(HWND dlg, const ColourState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    for (int i = 0; i < BASIC_COLOUR_ROWS * BASIC_COLOUR_COLUMNS; ++i)
        paint_swatch(dc, swatch_box(dlg, COLOR_BOX1, BASIC_COLOUR_COLUMNS, BASIC_COLOUR_ROWS, i),
                     kBasicColours[i], i == s.basic);
    // Read from the caller's array at each painting, so "Add" has just to store a colour and ask
    // for a repaint.
    for (int i = 0; i < kCustomCount; ++i)
        paint_swatch(dc, swatch_box(dlg, COLOR_CUSTOM1, kCustomColumns, kCustomCount / kCustomColumns, i),
                     s.cc->lpCustColors[i], i == s.custom);
    if (s.full) paint_full_part(dlg, dc, s);
    EndPaint(dlg, &ps);
}

void set_field(HWND dlg, int id, int value) {
    SetDlgItemInt(dlg, id, static_cast<UINT>(value), FALSE);
}

// Shows the colour in the six fields and redraws what depends on it.
void show_colour(HWND dlg, ColourState* s) {
    // Setting a field's text sends EN_CHANGE at once, during the call. Without this flag
    // on_field_changed would take each number for typed input and recompute the colour from fields
    // that are only partly updated.
    s->setting_fields = true;
    set_field(dlg, COLOR_HUE, s->hls.hue);
    set_field(dlg, COLOR_SAT, s->hls.saturation);
    set_field(dlg, COLOR_LUM, s->hls.luminance);
    set_field(dlg, COLOR_RED, GetRValue(s->colour));
    set_field(dlg, COLOR_GREEN, GetGValue(s->colour));
    set_field(dlg, COLOR_BLUE, GetBValue(s->colour));
    s->setting_fields = false;
    InvalidateRect(dlg, nullptr, FALSE);
}

// Chooses a colour given as RGB and derives its hue, luminance and saturation. `basic` is left
// alone, so callers set it themselves.
void choose(HWND dlg, ColourState* s, COLORREF c) {
    s->colour = c;
    s->hls = rgb_to_hls(c);
    show_colour(dlg, s);
}

// Stores the values as given and derives the RGB colour from them; converting back could shift
// them by rounding or lose the hue. The result no longer counts as a basic colour.
void choose_hls(HWND dlg, ColourState* s, Hls hls) {
    s->hls = hls;
    s->colour = hls_to_rgb(hls);
    s->basic = -1;
    show_colour(dlg, s);
}

// The controls of the fully open part.
constexpr int kFullPart[] = {COLOR_SOLID_LEFT, COLOR_HUEACCEL,   COLOR_HUE,   COLOR_SATACCEL,
                             COLOR_SAT,        COLOR_LUMACCEL,   COLOR_LUM,   COLOR_REDACCEL,
                             COLOR_RED,        COLOR_GREENACCEL, COLOR_GREEN, COLOR_BLUEACCEL,
                             COLOR_BLUE,       COLOR_ADD};
constexpr int kBasicWidth = 148; // dialog units; the template's width is the fully open one
constexpr int kFullWidth = 298;

// Opens the dialog fully, or cuts it to its basic part with the controls of the other part hidden.
void set_full(HWND dlg, ColourState* s, bool full) {
    s->full = full;
    // `width` starts in dialog units, and MapDialogRect turns it into pixels for the dialog's
    // font.
    RECT window, client, width{0, 0, full ? kFullWidth : kBasicWidth, 0};
    GetWindowRect(dlg, &window);
    GetClientRect(dlg, &client);
    MapDialogRect(dlg, &width);
    // The width is wanted for the client area, but SetWindowPos takes the whole window's. With a
    // window of 310 and a client area of 300, 10 is added for the borders.
    const int frame = (window.right - window.left) - (client.right - client.left);
    SetWindowPos(dlg, nullptr, 0, 0, width.right + frame, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (int id : kFullPart)
        show_dialog_item(dlg, id, full);
    // Once open, the dialog is not cut back by the button, so the button has no more use.
    if (full) EnableWindow(GetDlgItem(dlg, COLOR_MIX), FALSE);
    // Erases the background too, because controls have appeared or gone.
    InvalidateRect(dlg, nullptr, TRUE);
}

// A value typed into one of the six fields.
void on_field_changed(HWND dlg, ColourState* s, int id) {
    // Ignores changes the dialog makes itself, as in show_colour and further down here.
    if (s->setting_fields) return;
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(dlg, id, &ok, FALSE));
    // An empty field gives no number, as while a value is being retyped; the colour stays as it
    // was.
    if (!ok) return;
    if (id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE) {
        // The number is limited for the colour but the typed text stays: 300 counts as 255 while
        // the field still shows 300. Just the other group of three fields is rewritten, so the
        // user's typing is not disturbed.
        v = std::min(v, 255);
        BYTE r = GetRValue(s->colour), g = GetGValue(s->colour), b = GetBValue(s->colour);
        (id == COLOR_RED ? r : id == COLOR_GREEN ? g : b) = static_cast<BYTE>(v);
        s->basic = -1;
        s->colour = RGB(r, g, b);
        s->hls = rgb_to_hls(s->colour);
        s->setting_fields = true;
        set_field(dlg, COLOR_HUE, s->hls.hue);
        set_field(dlg, COLOR_SAT, s->hls.saturation);
        set_field(dlg, COLOR_LUM, s->hls.luminance);
        s->setting_fields = false;
    } else {
        Hls h = s->hls;
        // Hue goes round in a circle, so it ends one below HLS_MAX; saturation and luminance can
        // reach HLS_MAX itself.
        if (id == COLOR_HUE) h.hue = std::min(v, HLS_MAX - 1);
        if (id == COLOR_SAT) h.saturation = std::min(v, HLS_MAX);
        if (id == COLOR_LUM) h.luminance = std::min(v, HLS_MAX);
        s->hls = h;
        s->colour = hls_to_rgb(h);
        s->basic = -1;
        s->setting_fields = true;
        set_field(dlg, COLOR_RED, GetRValue(s->colour));
        set_field(dlg, COLOR_GREEN, GetGValue(s->colour));
        set_field(dlg, COLOR_BLUE, GetBValue(s->colour));
        s->setting_fields = false;
    }
    InvalidateRect(dlg, nullptr, FALSE);
}

bool inside(const RECT& r, POINT p) {
    // The right and bottom edges are outside, so a point on the border of two cells belongs to one
    // of them.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Turns the mouse position into a colour, with the same mapping the painting uses, so the cross or
// the mark ends up under the pointer. A drag in the spectrum keeps the luminance, and one on the
// bar keeps hue and saturation.
void track(HWND dlg, ColourState* s, POINT p) {
    if (s->drag == Drag::Spectrum) {
        RECT r = dialog_item_place(dlg, COLOR_RAINBOW);
        // During a capture the pointer may be outside the area, even at negative coordinates; the
        // nearest edge is then taken.
        int x = std::clamp(static_cast<int>(p.x - r.left), 0, static_cast<int>(r.right - r.left - 1));
        int y = std::clamp(static_cast<int>(p.y - r.top), 0, static_cast<int>(r.bottom - r.top - 1));
        choose_hls(dlg, s,
                   {x * (HLS_MAX - 1) / std::max(1, static_cast<int>(r.right - r.left - 1)), s->hls.luminance,
                    HLS_MAX - y * HLS_MAX / std::max(1, static_cast<int>(r.bottom - r.top - 1))});
    } else if (s->drag == Drag::Luminance) {
        RECT r = dialog_item_place(dlg, COLOR_LUMSCROLL);
        int y = std::clamp(static_cast<int>(p.y - r.top), 0, static_cast<int>(r.bottom - r.top - 1));
        choose_hls(dlg, s,
                   {s->hls.hue, HLS_MAX - y * HLS_MAX / std::max(1, static_cast<int>(r.bottom - r.top - 1)),
                    s->hls.saturation});
    }
}

void on_press(HWND dlg, ColourState* s, POINT p) {
    for (int i = 0; i < BASIC_COLOUR_ROWS * BASIC_COLOUR_COLUMNS; ++i) {
        RECT r = swatch_box(dlg, COLOR_BOX1, BASIC_COLOUR_COLUMNS, BASIC_COLOUR_ROWS, i);
        // Undoes the shrinking of swatch_box, so a click in the gap around a swatch also chooses
        // it.
        InflateRect(&r, 3, 3);
        if (inside(r, p)) {
            // Set before choose, which repaints with the frame but does not touch `basic`.
            s->basic = i;
            choose(dlg, s, kBasicColours[i]);
            return;
        }
    }
    for (int i = 0; i < kCustomCount; ++i) {
        RECT r = swatch_box(dlg, COLOR_CUSTOM1, kCustomColumns, kCustomCount / kCustomColumns, i);
        InflateRect(&r, 3, 3);
        if (inside(r, p)) {
            // The clicked box also becomes the one that "Add" fills next.
            s->custom = i;
            s->basic = -1;
            choose(dlg, s, s->cc->lpCustColors[i]);
            return;
        }
    }
    // The spectrum and the bar are not shown in the basic dialog, so presses on their places mean
    // nothing.
    if (!s->full) return;
    if (inside(dialog_item_place(dlg, COLOR_RAINBOW), p))
        s->drag = Drag::Spectrum;
    else if (RECT bar = dialog_item_place(dlg, COLOR_LUMSCROLL);
             inside(RECT{bar.left, bar.top, bar.right + 10, bar.bottom}, p))
        s->drag = Drag::Luminance;
    else
        return;
    // With the capture, moves and the release reach the dialog even when the pointer leaves the
    // window. The track call that follows makes a plain click choose a colour without any
    // movement.
    SetCapture(dlg);
    track(dlg, s, p);
}

void init(HWND dlg, ColourState* s) {
    const DWORD flags = s->cc->Flags;
    show_dialog_item(dlg, pshHelp, flags & CC_SHOWHELP);
    // Three digits are enough for the fields' ranges and keep the typed number small.
    SendDlgItemMessage(dlg, COLOR_HUE, EM_LIMITTEXT, 3, 0);
    for (int id : {COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE})
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, 3, 0);
    // Without CC_RGBINIT the dialog starts at black. The mask drops the high byte, which is no
    // part of the colour and would spoil the comparison with the basic colours.
    COLORREF start = (flags & CC_RGBINIT) ? s->cc->rgbResult & 0xFFFFFF : 0;
    // Stops at the first match, so one swatch is framed even if a colour occurs twice.
    for (int i = 0; i < BASIC_COLOUR_ROWS * BASIC_COLOUR_COLUMNS && s->basic < 0; ++i)
        if (kBasicColours[i] == start) s->basic = i;
    choose(dlg, s, start);
    // CC_PREVENTFULLOPEN wins when both flags are given.
    set_full(dlg, s, (flags & CC_FULLOPEN) && !(flags & CC_PREVENTFULLOPEN));
    // set_full disables the button only when it opens the full part, so the closed case needs it
    // done here.
    if (flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dlg, COLOR_MIX), FALSE);
}

INT_PTR colour_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        init(dlg, commdlg_keep_state<ColourState>(dlg, lp));
        // Enter takes the colour shown.
        SetFocus(GetDlgItem(dlg, IDOK));
        // FALSE tells the dialog manager to leave the focus where it was just put.
        return FALSE;
    }
    ColourState* s = commdlg_state<ColourState>(dlg);
    // Messages can arrive before WM_INITDIALOG has stored the state.
    if (!s) return FALSE;
    switch (msg) {
    case WM_PAINT:
        paint(dlg, *s);
        return TRUE;
    case WM_LBUTTONDOWN:
        on_press(dlg, s, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return TRUE;
    case WM_MOUSEMOVE:
        if (s->drag != Drag::None) track(dlg, s, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return TRUE;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (s->drag != Drag::None) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED during the call; that
            // message then finds no drag to end. Losing the capture to another window ends the
            // drag the same way.
            s->drag = Drag::None;
            if (msg == WM_LBUTTONUP) ReleaseCapture();
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            // The caller's result is written only here, so cancelling leaves it unchanged.
            s->cc->rgbResult = s->colour;
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case COLOR_MIX:
            set_full(dlg, s, true);
            SetFocus(GetDlgItem(dlg, COLOR_RED));
            return TRUE;
        case COLOR_ADD:
            // Goes straight into the caller's array, so an added colour stays even when the dialog
            // is cancelled. The next box follows, and after box 15 comes box 0 again.
            s->cc->lpCustColors[s->custom] = s->colour;
            s->custom = (s->custom + 1) % kCustomCount;
            InvalidateRect(dlg, nullptr, FALSE);
            return TRUE;
        case COLOR_HUE:
        case COLOR_SAT:
        case COLOR_LUM:
        case COLOR_RED:
        case COLOR_GREEN:
        case COLOR_BLUE:
            // Edit controls send other notifications too, such as focus changes, which do not
            // alter the value.
            if (HIWORD(wp) == EN_CHANGE) on_field_changed(dlg, s, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
    if (!commdlg_struct_ok(cc, cc ? cc->lStructSize : 0, sizeof(CHOOSECOLORA))) return FALSE;
    // The array is read at the first painting, so a missing one is refused before the dialog
    // opens.
    if (!cc->lpCustColors) {
        set_commdlg_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    DialogTemplate tmpl;
    if (!load_commdlg_template(DLG_COLOR, &tmpl)) return FALSE;
    // Lives on this stack frame; run_commdlg returns after the dialog has ended, so the pointer
    // stays good for as long as the dialog uses it.
    ColourState s;
    s.cc = cc;
    return run_commdlg(tmpl, cc->hwndOwner, colour_dialog_proc, &s) == IDOK;
}
