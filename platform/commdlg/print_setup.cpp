/*
 * Turns the caller's DEVMODE and DEVNAMES blocks into a PrinterChoice and back, and runs the
 * controls that edit one. Reading starts from a printer's own default settings, lays the caller's
 * fields over them and then normalises, so later code can rely on the paper code, orientation and
 * copies being in order. The setup dialog edits its own copy of the choice, which replaces the
 * caller's only on OK. A change of printer goes through the same merge and normalise steps as
 * reading. Failures while reading or writing the blocks are reported through set_commdlg_error.
 */
#include "platform/commdlg/print_setup.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

#include "platform/base/global_memory.h"
#include "platform/commdlg/commdlg_common.h"
#include "platform/commdlg/dialog_ids.h"
#include "platform/controls/controls.h"

namespace {

// The code is a short because it is compared with, and stored into, the short dmPaperSize and
// dmDefaultSource fields.
struct Named {
    short code;
    const char* name;
};

// The papers offered, by their codes.
constexpr Named kPaperNames[] = {
    {1, "Letter"},
    {2, "Letter Small"},
    {3, "Tabloid"},
    {4, "Ledger"},
    {5, "Legal"},
    {6, "Statement"},
    {7, "Executive"},
    {8, "A3"},
    {9, "A4"},
    {10, "A4 Small"},
    {11, "A5"},
    {12, "B4 (JIS)"},
    {13, "B5 (JIS)"},
    {14, "Folio"},
    {15, "Quarto"},
    {16, "10x14"},
    {17, "11x17"},
    {18, "Note"},
    {19, "Envelope #9"},
    {20, "Envelope #10"},
    {21, "Envelope #11"},
    {22, "Envelope #12"},
    {23, "Envelope #14"},
    {24, "C size sheet"},
    {25, "D size sheet"},
    {26, "E size sheet"},
    {27, "Envelope DL"},
    {28, "Envelope C5"},
    {29, "Envelope C3"},
    {30, "Envelope C4"},
    {31, "Envelope C6"},
    {32, "Envelope C65"},
    {33, "Envelope B4"},
    {34, "Envelope B5"},
    {35, "Envelope B6"},
    {36, "Envelope"},
    {37, "Envelope Monarch"},
    {38, "6 3/4 Envelope"},
    {39, "US Std Fanfold"},
    {40, "German Std Fanfold"},
    {41, "German Legal Fanfold"},
};

// The paper sources: the printing system picks the tray itself, so only automatic selection is offered, and
// a source the caller asked for is kept.
constexpr Named kSources[] = {{1, "Upper Tray"},
                              {2, "Lower Tray"},
                              {3, "Middle Tray"},
                              {4, "Manual Feed"},
                              {5, "Envelope"},
                              {6, "Manual Envelope"},
                              {DMBIN_AUTO, "Automatically Select"}};

// Null for a code outside the table is an expected answer: fill_paper_group uses it to leave out a
// source it has no name for.
const char* name_of(const Named* table, size_t n, int code) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].code == code) return table[i].name;
    return nullptr;
}

// The DEVMODE in a global block (as much of it as the block holds), or a zeroed one for none.
bool read_devmode_block(HGLOBAL h, DEVMODE* out) {
    *out = DEVMODE{};
    // The zeroed result names no field and no device, so the caller ends up with the default
    // printer's settings.
    if (!h) return true;
    const void* p = GlobalLock(h);
    // No error code is set here; read_printer_choice sets it, whereas read_devnames_device sets
    // its own.
    if (!p) return false;
    // The block may be shorter than a DEVMODE, in which case the remaining fields stay zero, or
    // longer, in which case its tail is ignored.
    std::memcpy(out, p, std::min(GlobalSize(h), sizeof *out));
    GlobalUnlock(h);
    return true;
}

// The device named by a DEVNAMES block ("" for no block); false for a damaged one.
bool read_devnames_device(HGLOBAL h, std::string* device) {
    device->clear();
    if (!h) return true;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    if (!p) {
        set_commdlg_error(CDERR_MEMLOCKFAILURE);
        return false;
    }
    const size_t size = GlobalSize(h);
    bool ok = size >= sizeof(DEVNAMES);
    if (ok) {
        const WORD at = reinterpret_cast<const DEVNAMES*>(p)->wDeviceOffset;
        // The offset is compared with the size first, so that `size - at` cannot wrap around. The
        // search then demands a terminator inside the block, which keeps the assign below from
        // running past its end. With a 20-byte block, an offset of 30 gives null without touching
        // memory.
        const void* end = at < size ? std::memchr(p + at, 0, size - at) : nullptr;
        // An offset smaller than the header would take the offsets themselves for text.
        ok = at >= sizeof(DEVNAMES) && end;
        if (ok) device->assign(reinterpret_cast<const char*>(p + at));
    }
    GlobalUnlock(h);
    if (!ok) set_commdlg_error(PDERR_INITFAILURE);
    return ok;
}

// A listed paper code's size is the paper's; orientation and copies within their ranges.
void normalise(DEVMODE* m) {
    int w, l;
    if (paper_size_of(m->dmPaperSize, &w, &l)) {
        m->dmPaperWidth = static_cast<short>(w);
        m->dmPaperLength = static_cast<short>(l);
    } else {
        // A code without a known size is treated as a custom paper, and its width and length stay
        // as they were given.
        m->dmPaperSize = DMPAPER_USER;
    }
    if (m->dmOrientation != DMORIENT_LANDSCAPE) m->dmOrientation = DMORIENT_PORTRAIT;
    // A count of 0, as in a zeroed DEVMODE, becomes 1, and 12000 becomes 9999, the same limit the
    // print dialog checks against.
    m->dmCopies = static_cast<short>(std::clamp<int>(m->dmCopies, 1, 9999));
    m->dmCollate = m->dmCollate ? 1 : 0;
}

// The printer of that name, with its paper and unprintable edges, marked when it is the default one.
bool printer_named(const std::string& name, gdi::PrinterEntry* p) {
    if (name.empty() || !gdi::find_printer(name.c_str(), p)) return false;
    char def[256] = {};
    DWORD size = sizeof def;
    // When the default printer cannot be asked for, the entry is simply not marked. Names are
    // compared without regard to case, as in read_printer_choice.
    p->is_default = GetDefaultPrinter(def, &size) && strcasecmp(def, name.c_str()) == 0;
    return true;
}

// Every change of printer starts here, so settings that are not deliberately carried over come
// from the new printer.
PrinterChoice choice_for(const gdi::PrinterEntry& p) {
    PrinterChoice c;
    c.printer = p;
    c.mode = gdi::default_devmode(p);
    normalise(&c.mode);
    return c;
}

// Makes `*h` a block of at least `size` bytes (zeroed when new) and locks it; null when it cannot.
void* block_of(HGLOBAL* h, size_t size) {
    // A block that is too small is freed and not copied, so its old contents are lost and the
    // caller's handle changes; callers must write everything they need. After success the caller
    // must also unlock the block.
    if (*h && GlobalSize(*h) < size) {
        GlobalFree(*h);
        *h = nullptr;
    }
    if (!*h) *h = GlobalAlloc(GHND, size);
    return *h ? GlobalLock(*h) : nullptr;
}

void set_text(HWND dlg, int id, const std::string& text) {
    SetDlgItemText(dlg, id, text.c_str());
}

void describe_printer(HWND dlg, const gdi::PrinterEntry& p) {
    set_text(dlg, stc12, "Ready");
    // An empty cups_name marks the PDF writer; write_printer_choice uses the same test to pick the
    // driver name.
    set_text(dlg, stc11, p.cups_name.empty() ? "PDF file writer" : "Print server printer");
    set_text(dlg, stc14, p.location.empty() ? p.port : p.location);
    set_text(dlg, stc13, p.comment);
}

// Selects the line of a combo box whose data is `code`; -1 when there is none.
LRESULT select_by_data(HWND dlg, int id, int code) {
    const LRESULT n = SendDlgItemMessage(dlg, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i)
        if (SendDlgItemMessage(dlg, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == code) {
            SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return i;
        }
    return -1;
}

void add_line(HWND dlg, int id, const char* text, int code) {
    LRESULT at = SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The code is attached at the index CB_ADDSTRING returned, because a sorted combo box need not
    // put the new line last.
    SendDlgItemMessage(dlg, id, CB_SETITEMDATA, static_cast<WPARAM>(at), code);
}

// With nothing selected the caller's `otherwise` comes back, which lets read_paper_group keep the
// present setting.
int selected_data(HWND dlg, int id, int otherwise) {
    LRESULT at = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    return at < 0 ? otherwise
                  : static_cast<int>(SendDlgItemMessage(dlg, id, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

struct SetupState {
    PrinterChoice choice;
    std::vector<gdi::PrinterEntry> printers;
    bool show_help = false;
};

void init_setup(HWND dlg, SetupState* s) {
    fill_printer_group(dlg, s->printers, s->choice);
    fill_paper_group(dlg, s->choice.mode);
    show_dialog_item(dlg, pshHelp, s->show_help);
}

// Nothing can be refused here, since the paper group holds only list selections and radio buttons.
// The printer is already in the choice, put there by handle_setup when it changed.
bool take_setup(HWND dlg, SetupState* s) {
    read_paper_group(dlg, &s->choice.mode);
    return true;
}

BOOL handle_setup(HWND dlg, SetupState* s, UINT msg, WPARAM wp) {
    if (msg != WM_COMMAND || LOWORD(wp) != cmb4 || HIWORD(wp) != CBN_SELCHANGE) return FALSE;
    // The paper controls are read before the printer changes, because fill_paper_group rewrites
    // them from the settings; without this, paper or orientation picked since the last read would
    // be lost.
    read_paper_group(dlg, &s->choice.mode);
    if (take_printer_change(dlg, &s->choice)) fill_paper_group(dlg, s->choice.mode);
    return TRUE;
}

} // namespace

PrinterChoice default_printer_choice() {
    char def[256] = {};
    DWORD size = sizeof def;
    gdi::PrinterEntry p;
    // When there is no default printer, or it can no longer be found, the PDF printer takes its
    // place.
    if (!GetDefaultPrinter(def, &size) || !printer_named(def, &p)) printer_named(gdi::kPdfPrinter, &p);
    return choice_for(p);
}

bool read_printer_choice(HGLOBAL dev_mode, HGLOBAL dev_names, PrinterChoice* out) {
    DEVMODE given;
    if (!read_devmode_block(dev_mode, &given)) {
        set_commdlg_error(CDERR_MEMLOCKFAILURE);
        return false;
    }
    std::string device;
    if (!read_devnames_device(dev_names, &device)) return false;
    // The device name is a fixed array that may be full without a terminator, so its length is
    // bounded by CCHDEVICENAME.
    if (device.empty())
        device.assign(reinterpret_cast<const char*>(given.dmDeviceName),
                      strnlen(reinterpret_cast<const char*>(given.dmDeviceName), CCHDEVICENAME));
    *out = default_printer_choice();
    gdi::PrinterEntry named;
    // The lookup is skipped when the default printer is already the one named. A failed lookup
    // leaves the default in place and is no error.
    if (!device.empty() && strcasecmp(device.c_str(), out->printer.name.c_str()) != 0 &&
        printer_named(device, &named))
        *out = choice_for(named);
    // Merging comes after the printer is settled, so the caller's fields win over that printer's
    // defaults. Normalising must follow, since a merged paper code may disagree with the width and
    // length.
    gdi::merge_devmode(&out->mode, given);
    normalise(&out->mode);
    return true;
}

bool write_printer_choice(const PrinterChoice& c, bool to_file, HGLOBAL* dev_mode, HGLOBAL* dev_names) {
    void* mode = block_of(dev_mode, sizeof(DEVMODE));
    if (!mode) {
        set_commdlg_error(CDERR_MEMALLOCFAILURE);
        return false;
    }
    std::memcpy(mode, &c.mode, sizeof c.mode);
    GlobalUnlock(*dev_mode);

    const std::string driver = c.printer.cups_name.empty() ? "PDF" : "CUPS";
    const std::string output = to_file ? "FILE:" : c.printer.port;
    // The 3 is for the terminators of the three strings. For "CUPS", a printer called "Office" and
    // "FILE:", the size is 8 + 4 + 6 + 5 + 3 = 26, with the strings at offsets 8, 13 and 20.
    const size_t size = sizeof(DEVNAMES) + driver.size() + c.printer.name.size() + output.size() + 3;
    BYTE* names = static_cast<BYTE*>(block_of(dev_names, size));
    if (!names) {
        set_commdlg_error(CDERR_MEMALLOCFAILURE);
        return false;
    }
    DEVNAMES header{};
    size_t at = sizeof header;
    // Appends one string with its terminator and records where it starts, in bytes from the start
    // of the block. Each call moves `at` on, beginning just behind the room kept for the header.
    auto put = [&](const std::string& text, WORD* offset) {
        *offset = static_cast<WORD>(at);
        std::memcpy(names + at, text.c_str(), text.size() + 1);
        at += text.size() + 1;
    };
    put(driver, &header.wDriverOffset);
    put(c.printer.name, &header.wDeviceOffset);
    put(output, &header.wOutputOffset);
    header.wDefault = c.printer.is_default ? DN_DEFAULTPRN : 0;
    // The header goes in last, once the calls above have filled in its offsets.
    std::memcpy(names, &header, sizeof header);
    GlobalUnlock(*dev_names);
    return true;
}

HDC printer_choice_dc(const PrinterChoice& c) {
    return CreateDC(nullptr, c.printer.name.c_str(), nullptr, &c.mode);
}

SIZE paper_as_turned(const DEVMODE& m) {
    // A4 is stored as 2100 by 2970 whichever way it lies; landscape gives 2970 by 2100.
    if (m.dmOrientation == DMORIENT_LANDSCAPE) return SIZE{m.dmPaperLength, m.dmPaperWidth};
    return SIZE{m.dmPaperWidth, m.dmPaperLength};
}

void fill_printer_group(HWND dlg, const std::vector<gdi::PrinterEntry>& printers, const PrinterChoice& c) {
    // The list is emptied first because the print dialog fills the group again after its
    // Properties button, which would otherwise double the lines.
    SendDlgItemMessage(dlg, cmb4, CB_RESETCONTENT, 0, 0);
    for (const gdi::PrinterEntry& p : printers)
        SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
    LRESULT at = SendDlgItemMessage(dlg, cmb4, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(c.printer.name.c_str()));
    // A chosen printer that is not in the list gets a line of its own, so the selection still
    // shows the choice.
    if (at < 0)
        at = SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.printer.name.c_str()));
    SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    describe_printer(dlg, c.printer);
}

bool take_printer_change(HWND dlg, PrinterChoice* c) {
    std::string name = dialog_item_text(dlg, cmb4);
    gdi::PrinterEntry p;
    if (!printer_named(name, &p)) return false;
    PrinterChoice next = choice_for(p);
    DEVMODE kept = c->mode;
    // Replacing dmFields limits what the merge carries over. The paper source is not among these
    // fields, so it comes from the new printer, while width and length are included so that a
    // custom size survives.
    kept.dmFields = DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION | DM_COPIES | DM_COLLATE;
    gdi::merge_devmode(&next.mode, kept);
    normalise(&next.mode);
    *c = next;
    describe_printer(dlg, c->printer);
    return true;
}

void fill_paper_group(HWND dlg, const DEVMODE& m) {
    SendDlgItemMessage(dlg, cmb2, CB_RESETCONTENT, 0, 0);
    for (const Named& p : kPaperNames)
        add_line(dlg, cmb2, p.name, p.code);
    // A code missing from the table, such as DMPAPER_USER, gets the extra line; a listed one, such
    // as 9 for "A4", is just selected.
    if (select_by_data(dlg, cmb2, m.dmPaperSize) < 0) {
        add_line(dlg, cmb2, "Custom size", DMPAPER_USER);
        select_by_data(dlg, cmb2, DMPAPER_USER);
    }
    SendDlgItemMessage(dlg, cmb3, CB_RESETCONTENT, 0, 0);
    add_line(dlg, cmb3, name_of(kSources, std::size(kSources), DMBIN_AUTO), DMBIN_AUTO);
    // Source 4 gives the two lines "Automatically Select" and "Manual Feed". A code without a name
    // adds no line, and the selection below falls back to automatic.
    if (const char* source = name_of(kSources, std::size(kSources), m.dmDefaultSource);
        source && m.dmDefaultSource != DMBIN_AUTO)
        add_line(dlg, cmb3, source, m.dmDefaultSource);
    if (select_by_data(dlg, cmb3, m.dmDefaultSource) < 0) select_by_data(dlg, cmb3, DMBIN_AUTO);
    CheckRadioButton(dlg, rad1, rad2, m.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
}

void read_paper_group(HWND dlg, DEVMODE* m) {
    m->dmPaperSize = static_cast<short>(selected_data(dlg, cmb2, m->dmPaperSize));
    m->dmDefaultSource = static_cast<short>(selected_data(dlg, cmb3, m->dmDefaultSource));
    m->dmOrientation = IsDlgButtonChecked(dlg, rad2) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    int w, l;
    // The size has to follow a newly selected code. Where no size is known for the code, the
    // earlier width and length remain.
    if (paper_size_of(m->dmPaperSize, &w, &l)) {
        m->dmPaperWidth = static_cast<short>(w);
        m->dmPaperLength = static_cast<short>(l);
    }
}

bool run_printer_setup(HWND owner, PrinterChoice* c, bool show_help) {
    DialogTemplate tmpl;
    if (!load_commdlg_template(PRNSETUPDLGORD, &tmpl)) return false;
    SetupState s;
    // The dialog works on this copy, so cancelling leaves `*c` as it was even after the printer
    // was changed in the dialog.
    s.choice = *c;
    s.printers = gdi::list_printers();
    s.show_help = show_help;
    if (run_commdlg(tmpl, owner, commdlg_proc<SetupState, init_setup, take_setup, handle_setup>, &s) != IDOK)
        return false;
    *c = s.choice;
    return true;
}
