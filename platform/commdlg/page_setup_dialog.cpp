// The page-setup dialog: a sample of the page as it lies with its margins, the paper and its source, the
// orientation, the four margins in millimetres or inches, and a Printer button that opens the printer setup.
// OK checks the margins against the least ones and the paper and hands back the paper size, the margins and
// the printer's settings.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/commdlg/print_setup.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"

namespace {

// The margin fields, left, top, right and bottom, with the names their messages use.
constexpr int kMarginFields[4] = {edt4, edt5, edt6, edt7};
constexpr const char* kMarginNames[4] = {"left", "top", "right", "bottom"};

LONG& side(RECT& r, int i) {
    LONG* sides[4] = {&r.left, &r.top, &r.right, &r.bottom};
    return *sides[i];
}

// The lengths of the caller's unit.
struct Unit {
    bool metric = true; // hundredths of a millimetre; else thousandths of an inch
    int from_tenths_mm(int tenths) const {
        return metric ? tenths * 10 : static_cast<int>(std::lround(tenths * 1000.0 / 254));
    }
    int to_tenths_mm(int n) const {
        return metric ? n / 10 : static_cast<int>(std::lround(n * 254.0 / 1000));
    }
    // 2050 hundredths as "20.5" (millimetres), 750 thousandths as "0.75" (inches).
    std::string text(int n) const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", n / (metric ? 100.0 : 1000.0));
        std::string t = buf;
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }
    // A typed length ("20.5", "20,5"); -1 for anything else.
    int parse(std::string t) const {
        std::replace(t.begin(), t.end(), ',', '.');
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        if (t.empty() || t.size() > 8 || t[0] == '-' || t[0] == '+') return -1;
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (*end || !std::isfinite(v) || v > 10000) return -1;
        return static_cast<int>(std::lround(v * (metric ? 100 : 1000)));
    }
    const char* name() const { return metric ? "millimeters" : "inches"; }
};

// The user's measurement system: inches where the locale measures in them.
bool locale_is_metric() {
    bool metric = true;
    if (locale_t loc = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr))) {
        metric = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc)[0] != 2;
        freelocale(loc);
    }
    return metric;
}

struct PageSetupState {
    PAGESETUPDLGA* psd = nullptr;
    PrinterChoice choice;
    Unit unit;
    RECT margins{};       // in the unit: the ones to start with, then those chosen
    RECT min_margins{};   // in the unit
    std::string shown[4]; // the margin texts as first shown, so that untouched ones keep their exact value
};

RECT printer_min_margins(const gdi::PrinterEntry& p, const Unit& u) {
    return RECT{u.from_tenths_mm(p.margin_left), u.from_tenths_mm(p.margin_top),
                u.from_tenths_mm(p.margin_right), u.from_tenths_mm(p.margin_bottom)};
}

// The paper as it lies, in the unit.
POINT paper_in_unit(const DEVMODE& m, const Unit& u) {
    SIZE s = paper_as_turned(m);
    return POINT{u.from_tenths_mm(s.cx), u.from_tenths_mm(s.cy)};
}

void set_margin_fields(HWND dlg, PageSetupState* s) {
    for (int i = 0; i < 4; ++i) {
        s->shown[i] = s->unit.text(side(s->margins, i));
        SetDlgItemText(dlg, kMarginFields[i], s->shown[i].c_str());
    }
}

void redraw_sample(HWND dlg) {
    RECT r = dialog_item_place(dlg, rct1);
    InflateRect(&r, 2, 2);
    InvalidateRect(dlg, &r, TRUE);
}

// The margins the fields hold now (unreadable ones as 0).
RECT typed_margins(HWND dlg, const PageSetupState& s) {
    RECT m = s.margins;
    for (int i = 0; i < 4; ++i) {
        std::string t = dialog_item_text(dlg, kMarginFields[i]);
        if (t != s.shown[i]) side(m, i) = std::max(0, s.unit.parse(t));
    }
    return m;
}

// The page, scaled into the sample's place, with a shadow and the margins dotted.
void paint_sample(HWND dlg, const PageSetupState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    if (!(s.psd->Flags & PSD_DISABLEPAGEPAINTING)) {
        DEVMODE m = s.choice.mode;
        read_paper_group(dlg, &m);
        const SIZE paper = paper_as_turned(m);
        const RECT place = dialog_item_place(dlg, rct1);
        const int box_w = place.right - place.left - 3, box_h = place.bottom - place.top - 3;
        int w = box_w, h = MulDiv(box_w, paper.cy, std::max<LONG>(1, paper.cx));
        if (h > box_h) {
            h = box_h;
            w = MulDiv(box_h, paper.cx, std::max<LONG>(1, paper.cy));
        }
        RECT page{place.left + (box_w - w) / 2, place.top + (box_h - h) / 2, 0, 0};
        page.right = page.left + w;
        page.bottom = page.top + h;
        RECT shadow = page;
        OffsetRect(&shadow, 3, 3);
        FillRect(dc, &shadow, GetSysColorBrush(COLOR_3DDKSHADOW));
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, page.left, page.top, page.right, page.bottom);
        if (!(s.psd->Flags & PSD_DISABLEMARGINS)) {
            const RECT typed = typed_margins(dlg, s);
            const int paper_w = s.unit.from_tenths_mm(paper.cx), paper_h = s.unit.from_tenths_mm(paper.cy);
            RECT inner{page.left + MulDiv(w, typed.left, std::max(1, paper_w)),
                       page.top + MulDiv(h, typed.top, std::max(1, paper_h)),
                       page.right - MulDiv(w, typed.right, std::max(1, paper_w)),
                       page.bottom - MulDiv(h, typed.bottom, std::max(1, paper_h))};
            if (inner.left < inner.right && inner.top < inner.bottom) {
                HPEN dotted = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
                SelectObject(dc, dotted);
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
                SelectObject(dc, GetStockObject(BLACK_PEN));
                DeleteObject(dotted);
            }
        }
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
    }
    EndPaint(dlg, &ps);
}

void init(HWND dlg, PageSetupState* s) {
    const DWORD flags = s->psd->Flags;
    fill_paper_group(dlg, s->choice.mode);
    set_margin_fields(dlg, s);
    char group[48];
    std::snprintf(group, sizeof group, "Margins (%s)", s->unit.name());
    SetDlgItemText(dlg, grp4, group);
    for (int id : {stc2, cmb2, stc3, cmb3})
        EnableWindow(GetDlgItem(dlg, id), !(flags & PSD_DISABLEPAPER));
    for (int id : {rad1, rad2})
        EnableWindow(GetDlgItem(dlg, id), !(flags & PSD_DISABLEORIENTATION));
    for (int id : {stc15, edt4, stc16, edt6, stc17, edt5, stc18, edt7})
        EnableWindow(GetDlgItem(dlg, id), !(flags & PSD_DISABLEMARGINS));
    EnableWindow(GetDlgItem(dlg, psh3), !(flags & PSD_DISABLEPRINTER));
    show_dialog_item(dlg, pshHelp, flags & PSD_SHOWHELP);
}

void refuse(HWND dlg, int field, const std::string& text) {
    refuse_field(dlg, field, text, "Page Setup");
}

// Checks the margins and keeps the choice; false (after saying why) when they cannot be taken.
bool take_choice(HWND dlg, PageSetupState* s) {
    read_paper_group(dlg, &s->choice.mode);
    if (!(s->psd->Flags & PSD_DISABLEMARGINS)) {
        RECT m = s->margins;
        for (int i = 0; i < 4; ++i) {
            std::string t = dialog_item_text(dlg, kMarginFields[i]);
            if (t == s->shown[i]) continue;
            side(m, i) = s->unit.parse(t);
            if (side(m, i) < 0) {
                refuse(dlg, kMarginFields[i],
                       std::string("Enter the ") + kMarginNames[i] + " margin as a number of " +
                           s->unit.name() + ".");
                return false;
            }
        }
        // A margin the user changed may not come closer to the edge than the printer can print.
        for (int i = 0; i < 4; ++i)
            if (dialog_item_text(dlg, kMarginFields[i]) != s->shown[i] &&
                side(m, i) < side(s->min_margins, i)) {
                refuse(dlg, kMarginFields[i],
                       std::string("The ") + kMarginNames[i] + " margin must be at least " +
                           s->unit.text(side(s->min_margins, i)) + " " + s->unit.name() +
                           ": the printer cannot print closer to the edge.");
                return false;
            }
        // Opposite margins must leave some paper; the field named is the one of the pair the user changed.
        const POINT paper = paper_in_unit(s->choice.mode, s->unit);
        auto pair_field = [&](int first, int second) {
            const bool changed = dialog_item_text(dlg, kMarginFields[second]) != s->shown[second];
            return kMarginFields[changed ? second : first];
        };
        if (m.left + m.right >= paper.x) {
            refuse(dlg, pair_field(0, 2), "The left and right margins leave no room on the paper.");
            return false;
        }
        if (m.top + m.bottom >= paper.y) {
            refuse(dlg, pair_field(1, 3), "The top and bottom margins leave no room on the paper.");
            return false;
        }
        s->margins = m;
    }
    return true;
}

BOOL handle(HWND dlg, PageSetupState* s, UINT msg, WPARAM wp) {
    if (msg == WM_PAINT) {
        paint_sample(dlg, *s);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case psh3:
        read_paper_group(dlg, &s->choice.mode);
        if (run_printer_setup(dlg, &s->choice, s->psd->Flags & PSD_SHOWHELP)) {
            fill_paper_group(dlg, s->choice.mode);
            if (!(s->psd->Flags & PSD_MINMARGINS))
                s->min_margins = printer_min_margins(s->choice.printer, s->unit);
            redraw_sample(dlg);
        }
        return TRUE;
    case cmb2:
    case cmb3:
    case rad1:
    case rad2:
    case edt4:
    case edt5:
    case edt6:
    case edt7:
        redraw_sample(dlg);
        return TRUE;
    }
    return FALSE;
}

// The paper size, margins and least margins handed back, in the caller's unit.
void hand_back_lengths(PAGESETUPDLGA* psd, const PageSetupState& s) {
    psd->Flags = (psd->Flags & ~(PSD_INHUNDREDTHSOFMILLIMETERS | PSD_INTHOUSANDTHSOFINCHES)) |
                 (s.unit.metric ? PSD_INHUNDREDTHSOFMILLIMETERS : PSD_INTHOUSANDTHSOFINCHES);
    psd->ptPaperSize = paper_in_unit(s.choice.mode, s.unit);
}

} // namespace

BOOL PageSetupDlgA(LPPAGESETUPDLGA psd) {
    if (!commdlg_struct_ok(psd, psd ? psd->lStructSize : 0, sizeof(PAGESETUPDLGA))) return FALSE;
    PageSetupState s;
    s.psd = psd;
    if (psd->Flags & PSD_INTHOUSANDTHSOFINCHES)
        s.unit.metric = false;
    else if (!(psd->Flags & PSD_INHUNDREDTHSOFMILLIMETERS))
        s.unit.metric = locale_is_metric();
    if (psd->Flags & PSD_RETURNDEFAULT) {
        if (psd->hDevMode || psd->hDevNames) {
            set_commdlg_error(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        s.choice = default_printer_choice();
        hand_back_lengths(psd, s);
        psd->rtMinMargin = printer_min_margins(s.choice.printer, s.unit);
        return write_printer_choice(s.choice, false, &psd->hDevMode, &psd->hDevNames);
    }
    if (!read_printer_choice(psd->hDevMode, psd->hDevNames, &s.choice)) return FALSE;
    // A paper of its own size: the size the caller gives.
    if (s.choice.mode.dmPaperSize == DMPAPER_USER && psd->ptPaperSize.x > 0 && psd->ptPaperSize.y > 0) {
        const bool landscape = s.choice.mode.dmOrientation == DMORIENT_LANDSCAPE;
        const int w = s.unit.to_tenths_mm(psd->ptPaperSize.x), l = s.unit.to_tenths_mm(psd->ptPaperSize.y);
        s.choice.mode.dmPaperWidth = static_cast<short>(std::clamp(landscape ? l : w, 1, 32767));
        s.choice.mode.dmPaperLength = static_cast<short>(std::clamp(landscape ? w : l, 1, 32767));
    }
    const int inch = s.unit.metric ? 2500 : 1000;
    s.margins = (psd->Flags & PSD_MARGINS) ? psd->rtMargin : RECT{inch, inch, inch, inch};
    s.min_margins =
        (psd->Flags & PSD_MINMARGINS) ? psd->rtMinMargin : printer_min_margins(s.choice.printer, s.unit);
    DialogTemplate tmpl;
    if (!load_commdlg_template(PAGESETUPDLGORD, &tmpl)) return FALSE;
    if (run_commdlg(tmpl, psd->hwndOwner, commdlg_proc<PageSetupState, init, take_choice, handle>, &s) !=
        IDOK)
        return FALSE;
    hand_back_lengths(psd, s);
    psd->rtMargin = s.margins;
    return write_printer_choice(s.choice, false, &psd->hDevMode, &psd->hDevNames);
}
