// Inside printing: the printers as the layer knows them, and the state of a printer context and its document.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"
#include "platform/gdi/printing.h"

namespace gdi {

struct Dc;

// The printer that writes PDF files into a folder.
extern const char* const kPdfPrinter;

struct PrinterEntry {
    std::string name;      // as the program sees it (ANSI)
    std::string cups_name; // the print server's name (UTF-8); empty for the PDF printer
    std::string comment, location, port;
    bool is_default = false;
    int paper_code = DMPAPER_A4;
    int paper_width = 2100, paper_length = 2970; // tenths of a millimetre, portrait
    int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0; // what the printer cannot print
};

// The print server's printers and the PDF printer, by name; the default one marked.
std::vector<PrinterEntry> list_printers();
bool find_printer(const char* name, PrinterEntry* out);
// The printer's own settings, and settings changed by the fields another record says it holds.
DEVMODE default_devmode(const PrinterEntry& p);
void merge_devmode(DEVMODE* to, const DEVMODE& from);
// The folder of the PDF printer (POSIX path).
std::string pdf_folder();
// Hands a finished PDF file to the print server; false when it could not.
bool cups_submit(const PrinterEntry& p, const std::string& pdf_path, const std::string& title, int copies);

// A printer context's printer, page geometry and document.
struct PrinterDc {
    PrinterEntry printer;
    DEVMODE mode{};
    int dpi = 600;
    int paper_width = 0, paper_length = 0; // tenths of a millimetre, as the page is turned
    int res_x = 0, res_y = 0;              // the printable area in device pixels
    int offset_x = 0, offset_y = 0;        // where it starts on the paper, in device pixels
    int copies = 1;
    ABORTPROC abort_proc = nullptr;
    bool in_doc = false, in_page = false;
    std::string title, path; // the document's name, and the file it ends in when the program named one
    // A file is made whole beside where it ends (its own file, or the PDF folder) and put there only
    // when the document is complete; for the print server it is written to a temporary file.
    std::unique_ptr<FileReplacement> output;
    std::string temp_path;
    int fd = -1;        // what the PDF is written to: the replacement's scratch file or the temporary file
    int sink_error = 0; // the first error writing it (errno)
    cairo_surface_t* pdf = nullptr;
    cairo_surface_t* page = nullptr;      // the page being drawn (a recording)
    cairo_surface_t* last_page = nullptr; // the page finished last
    int pages = 0;
    ~PrinterDc();
    // Ends the document without writing it; removes its file.
    void abandon();
};

int printer_device_caps(Dc* d, int index);
void delete_printer_dc(HDC hdc);

} // namespace gdi
