// What the print, printer-setup and page-setup dialogs share: the printer and settings a dialog works on,
// read from the caller's DEVMODE and DEVNAMES blocks and handed back in them; the printer group (choice of
// printer with its type, place and comment) and the paper group (paper size, source and orientation) of their
// templates; and the printer-setup dialog, which the other two open for their Properties and Printer buttons.
//
// A PrinterChoice always holds complete settings: those of its printer, changed by the fields the caller's
// DEVMODE names, with the paper size in tenths of a millimetre agreeing with the paper code wherever the code
// is one of the listed papers.
#pragma once

#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/gdi/printer_impl.h"

struct PrinterChoice {
    gdi::PrinterEntry printer;
    DEVMODE mode{};
};

// The printer and settings a dialog starts with: the printer the DEVNAMES block names, else the one the
// DEVMODE's device name names, else (or when that printer is gone) the default printer; its settings changed
// by the DEVMODE's fields. Null blocks name nothing. False, with CDERR_MEMLOCKFAILURE, for a handle that is
// no global block, and with PDERR_INITFAILURE for a DEVNAMES block whose offsets lie outside it.
bool read_printer_choice(HGLOBAL dev_mode, HGLOBAL dev_names, PrinterChoice* out);
// The default printer with its own settings.
PrinterChoice default_printer_choice();
// Puts the choice into the caller's blocks, reusing each when it is large enough and replacing it otherwise;
// `to_file` makes the output "FILE:". False, with CDERR_MEMALLOCFAILURE, when a block cannot be had.
bool write_printer_choice(const PrinterChoice& c, bool to_file, HGLOBAL* dev_mode, HGLOBAL* dev_names);
// A context of the chosen printer with the chosen settings; null when it cannot be made.
HDC printer_choice_dc(const PrinterChoice& c);

// The paper chosen in a DEVMODE, in tenths of a millimetre as it lies (landscape turns it).
SIZE paper_as_turned(const DEVMODE& m);

// The printer group: cmb4 lists the printers (the chosen one selected), stc11 to stc14 describe it.
void fill_printer_group(HWND dlg, const std::vector<gdi::PrinterEntry>& printers, const PrinterChoice& c);
// After a change of cmb4: the choice moves to the printer now selected, keeping paper, orientation, copies
// and collation; the description follows. False when the selection names no printer any more.
bool take_printer_change(HWND dlg, PrinterChoice* c);

// The paper group: cmb2 lists the papers (with "Custom size" for a paper of its own size), cmb3 the paper
// sources, rad1 and rad2 the orientation.
void fill_paper_group(HWND dlg, const DEVMODE& m);
// The paper group's state into the settings.
void read_paper_group(HWND dlg, DEVMODE* m);

// Runs the printer-setup dialog for `owner` on `c`; true (with `c` changed) when confirmed.
bool run_printer_setup(HWND owner, PrinterChoice* c, bool show_help);
