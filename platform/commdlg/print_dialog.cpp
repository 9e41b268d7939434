// The print dialog: the printer (its Properties button opens the printer setup for paper and orientation),
// print to file, all pages, the selection or a range of pages, the number of copies and collation. OK checks
// the range and the copies and hands the choice back in the caller's DEVMODE and DEVNAMES blocks, with a
// printer context when asked for. The same function gives the default printer without a dialog and runs the
// printer-setup dialog on its own.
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

constexpr int kMaxCopies = 9999;

struct PrintState {
    PRINTDLGA* pd = nullptr;
    PrinterChoice choice;
    std::vector<gdi::PrinterEntry> printers;
    bool to_file = false;
};

bool copies_in_devmode(const PRINTDLGA& pd) {
    return (pd.Flags & PD_USEDEVMODECOPIESANDCOLLATE) != 0;
}

void set_number(HWND dlg, int id, int n) {
    SetDlgItemText(dlg, id, std::to_string(n).c_str());
}

// A field's whole number, or -1 when it holds none.
long field_number(HWND dlg, int id) {
    std::string t = dialog_item_text(dlg, id);
    if (t.empty() || t.size() > 9) return -1;
    char* end = nullptr;
    long n = std::strtol(t.c_str(), &end, 10);
    return *end ? -1 : n;
}

void refuse(HWND dlg, int field, const std::string& text) {
    refuse_field(dlg, field, text, "Print");
}

void init(HWND dlg, PrintState* s) {
    const PRINTDLGA& pd = *s->pd;
    const DWORD flags = pd.Flags;
    fill_printer_group(dlg, s->printers, s->choice);
    show_dialog_item(dlg, chx1, !(flags & PD_HIDEPRINTTOFILE));
    EnableWindow(GetDlgItem(dlg, chx1), !(flags & PD_DISABLEPRINTTOFILE));
    CheckDlgButton(dlg, chx1, (flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    show_dialog_item(dlg, pshHelp, flags & PD_SHOWHELP);

    const bool pages = !(flags & PD_NOPAGENUMS);
    for (int id : {rad3, stc2, edt1, stc3, edt2})
        EnableWindow(GetDlgItem(dlg, id), pages);
    EnableWindow(GetDlgItem(dlg, rad2), !(flags & PD_NOSELECTION));
    int range = rad1;
    if ((flags & PD_PAGENUMS) && pages) range = rad3;
    if ((flags & PD_SELECTION) && !(flags & PD_NOSELECTION)) range = rad2;
    CheckRadioButton(dlg, rad1, rad3, range);
    if (pages) {
        set_number(dlg, edt1, pd.nFromPage);
        set_number(dlg, edt2, pd.nToPage);
    }

    const bool devmode_copies = copies_in_devmode(pd);
    set_number(dlg, edt3, devmode_copies ? s->choice.mode.dmCopies : (pd.nCopies ? pd.nCopies : 1));
    const bool collate = devmode_copies ? s->choice.mode.dmCollate != 0 : (flags & PD_COLLATE) != 0;
    CheckDlgButton(dlg, chx2, collate ? BST_CHECKED : BST_UNCHECKED);
}

// Checks the range and the copies and keeps the choice; false (after saying why) when a field cannot be
// taken.
bool take_choice(HWND dlg, PrintState* s) {
    PRINTDLGA& pd = *s->pd;
    const bool range = IsDlgButtonChecked(dlg, rad3) == BST_CHECKED;
    long from = 0, to = 0;
    if (range) {
        const long lo = pd.nMinPage, hi = pd.nMaxPage;
        char text[96];
        std::snprintf(text, sizeof text, "Enter a page number between %ld and %ld.", lo, hi);
        from = field_number(dlg, edt1);
        to = field_number(dlg, edt2);
        if (to < 0 && dialog_item_text(dlg, edt2).empty()) to = from; // one page
        if (from < lo || from > hi) {
            refuse(dlg, edt1, text);
            return false;
        }
        if (to < lo || to > hi) {
            refuse(dlg, edt2, text);
            return false;
        }
        if (from > to) {
            refuse(dlg, edt1, "The first page of the range comes after its last page.");
            return false;
        }
    }
    const long copies = field_number(dlg, edt3);
    if (copies < 1 || copies > kMaxCopies) {
        refuse(dlg, edt3, "Enter a number of copies between 1 and " + std::to_string(kMaxCopies) + ".");
        return false;
    }
    const bool collate = IsDlgButtonChecked(dlg, chx2) == BST_CHECKED;
    pd.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
    if (range) {
        pd.Flags |= PD_PAGENUMS;
        pd.nFromPage = static_cast<WORD>(from);
        pd.nToPage = static_cast<WORD>(to);
    } else if (IsDlgButtonChecked(dlg, rad2) == BST_CHECKED) {
        pd.Flags |= PD_SELECTION;
    }
    s->to_file = IsWindowVisible(GetDlgItem(dlg, chx1)) && IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
    if (s->to_file) pd.Flags |= PD_PRINTTOFILE;
    // The copies go where the caller takes them from; the other place asks for one.
    if (copies_in_devmode(pd)) {
        s->choice.mode.dmCopies = static_cast<short>(copies);
        s->choice.mode.dmCollate = collate;
        pd.nCopies = 1;
    } else {
        s->choice.mode.dmCopies = 1;
        s->choice.mode.dmCollate = 0;
        pd.nCopies = static_cast<WORD>(copies);
        if (collate) pd.Flags |= PD_COLLATE;
    }
    return true;
}

// Typing a page number chooses the range.
void on_page_field(HWND dlg, WORD code) {
    if (code == EN_CHANGE && GetFocus() && GetParent(GetFocus()) == dlg &&
        (GetDlgCtrlID(GetFocus()) == edt1 || GetDlgCtrlID(GetFocus()) == edt2))
        CheckRadioButton(dlg, rad1, rad3, rad3);
}

BOOL handle(HWND dlg, PrintState* s, UINT msg, WPARAM wp) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
    case cmb4:
        if (HIWORD(wp) == CBN_SELCHANGE) take_printer_change(dlg, &s->choice);
        return TRUE;
    case psh2:
        if (run_printer_setup(dlg, &s->choice, s->pd->Flags & PD_SHOWHELP))
            fill_printer_group(dlg, s->printers, s->choice);
        return TRUE;
    case edt1:
    case edt2:
        on_page_field(dlg, HIWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// Hands the choice back, with the printer context asked for.
BOOL hand_back(PRINTDLGA* pd, const PrinterChoice& c, bool to_file) {
    if (!write_printer_choice(c, to_file, &pd->hDevMode, &pd->hDevNames)) return FALSE;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        pd->hDC = printer_choice_dc(c);
        if (!pd->hDC) {
            set_commdlg_error(PDERR_CREATEICFAILURE);
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BOOL PrintDlgA(LPPRINTDLGA pd) {
    if (!commdlg_struct_ok(pd, pd ? pd->lStructSize : 0, sizeof(PRINTDLGA))) return FALSE;
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames) {
            set_commdlg_error(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        return hand_back(pd, default_printer_choice(), false);
    }
    PrintState s;
    s.pd = pd;
    if (!read_printer_choice(pd->hDevMode, pd->hDevNames, &s.choice)) return FALSE;
    if (pd->Flags & PD_PRINTSETUP) {
        if (!run_printer_setup(pd->hwndOwner, &s.choice, pd->Flags & PD_SHOWHELP)) return FALSE;
        return hand_back(pd, s.choice, false);
    }
    if (!(pd->Flags & PD_NOPAGENUMS) && pd->nMinPage > pd->nMaxPage) {
        set_commdlg_error(PDERR_INITFAILURE);
        return FALSE;
    }
    DialogTemplate tmpl;
    if (!load_commdlg_template(PRINTDLGORD, &tmpl)) return FALSE;
    s.printers = gdi::list_printers();
    if (run_commdlg(tmpl, pd->hwndOwner, commdlg_proc<PrintState, init, take_choice, handle>, &s) != IDOK)
        return FALSE;
    return hand_back(pd, s.choice, s.to_file);
}
