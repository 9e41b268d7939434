// Printer contexts: the page geometry from the printer and its settings, the document written as PDF through
// cairo page by page (each page recorded first, so that it can also be previewed), the abort procedure, and
// the finished file put into the PDF folder or handed to the print server.
#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/printer_impl.h"

namespace gdi {

namespace {

// An inch has 254 tenths of a millimetre, so a sheet 2100 wide at 600 dpi is 2100 * 600 / 254,
// rounded to 4961 pixels.
int to_pixels(int tenths_mm, int dpi) {
    return MulDiv(tenths_mm, dpi, 254);
}

// Writes the document's bytes to its file, keeping the first failure.
cairo_status_t write_pdf(void* closure, const unsigned char* data, unsigned int length) {
    PrinterDc* p = static_cast<PrinterDc*>(closure);
    // After a failure nothing more is written, so the file cannot go on past a gap; the status
    // returned puts the surface into an error state, which EndPage and EndDoc check along with
    // sink_error.
    if (!p->sink_error) p->sink_error = write_all(p->fd, data, length);
    return p->sink_error ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

// A document name as a file name: separators and control characters become '_'.
std::string file_name_of(const std::string& title) {
    // Separators are replaced so that a title cannot lead into another folder, and the cast keeps
    // bytes from 128 up from counting as control characters. "Report: May." becomes "Report_ May";
    // a title left empty or starting with a dot gets "Document" in front.
    std::string n;
    for (char c : title)
        n += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    while (!n.empty() && (n.back() == ' ' || n.back() == '.'))
        n.pop_back();
    if (n.empty() || n[0] == '.') n = "Document" + n;
    return ansi_to_utf8(n);
}

// Puts the written file under the first free name "<name>.pdf", "<name> (2).pdf", ... of its folder.
bool place_in_folder(FileReplacement* output, const std::string& name, std::string* placed) {
    const std::string& scratch = output->Target();
    const std::string folder = scratch.substr(0, scratch.rfind('/'));
    for (int i = 1; i < 10000; ++i) {
        std::string path = folder + "/" + name + (i == 1 ? "" : " (" + std::to_string(i) + ")") + ".pdf";
        const int err = output->PlaceAsNew(path);
        if (err == 0) {
            *placed = path;
            return true;
        }
        // Only a name already taken leads to the next number; another error ends the search.
        if (err != EEXIST) return false;
    }
    return false;
}

// The pointer lasts only as long as the context does, so it must be looked up again after anything
// that runs the program's own code.
PrinterDc* printer_of(HDC hdc) {
    Dc* d = dc(hdc);
    return d && d->kind == DcKind::Printer ? d->printer.get() : nullptr;
}

} // namespace

// abandon leaves last_page alone so that the page can be previewed after its document has ended;
// it is released here.
PrinterDc::~PrinterDc() {
    abandon();
    if (last_page) cairo_surface_destroy(last_page);
}

// Serves as the clean-up after success too. What it releases it also resets, so a second call
// finds nothing to do.
void PrinterDc::abandon() {
    if (page) cairo_surface_destroy(page);
    page = nullptr;
    if (pdf) {
        // Finishing makes cairo write the rest of the PDF through write_pdf, so it must come
        // before the descriptor is closed.
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
    pdf = nullptr;
    // The descriptor belongs to the FileReplacement when there is one, so it is closed directly
    // only for the temporary file.
    if (output)
        output.reset();
    else if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!temp_path.empty()) ::unlink(temp_path.c_str());
    temp_path.clear();
    in_doc = in_page = false;
}

int printer_device_caps(Dc* d, int index) {
    const PrinterDc& p = *d->printer;
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return DT_RASPRINTER;
    case HORZSIZE:
        // Converts the printable width back to millimetres: 4961 pixels at 600 dpi give 4961 * 254
        // / 6000 = 210. PHYSICALWIDTH below covers the whole sheet instead.
        return MulDiv(p.res_x, 254, p.dpi * 10);
    case VERTSIZE:
        return MulDiv(p.res_y, 254, p.dpi * 10);
    case HORZRES:
        return p.res_x;
    case VERTRES:
        return p.res_y;
    case BITSPIXEL:
        return 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return p.dpi;
    case ASPECTXY:
        return MulDiv(p.dpi, 1414, 1000);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return p.dpi;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return to_pixels(p.paper_width, p.dpi);
    case PHYSICALHEIGHT:
        return to_pixels(p.paper_length, p.dpi);
    case PHYSICALOFFSETX:
        return p.offset_x;
    case PHYSICALOFFSETY:
        return p.offset_y;
    default:
        return 0;
    }
}

void delete_printer_dc(HDC hdc) {
    free_dc(hdc);
}

} // namespace gdi

using namespace gdi;

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR, const DEVMODE* mode) {
    auto p = std::make_shared<PrinterDc>();
    if (!find_printer(device, &p->printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    p->mode = default_devmode(p->printer);
    if (mode) merge_devmode(&p->mode, *mode);
    // The paper: its code's size, or the length and width the settings give for it.
    int w = p->printer.paper_width, l = p->printer.paper_length;
    // The printer's own size stands unless the code is in the table, since paper_size_of writes
    // only on a match; measures above 0 in the settings then override either.
    paper_size_of(p->mode.dmPaperSize, &w, &l);
    if (p->mode.dmPaperWidth > 0) w = p->mode.dmPaperWidth;
    if (p->mode.dmPaperLength > 0) l = p->mode.dmPaperLength;
    int ml = p->printer.margin_left, mt = p->printer.margin_top, mr = p->printer.margin_right,
        mb = p->printer.margin_bottom;
    if (p->mode.dmOrientation == DMORIENT_LANDSCAPE) {
        std::swap(w, l);
        int left = ml;
        // Turns the margins with the sheet, a quarter clockwise: the left margin becomes the top,
        // the top the right, the right the bottom and the bottom the left. Left, top, right,
        // bottom of 1, 2, 3, 4 end as 4, 1, 2, 3.
        ml = mb, mb = mr, mr = mt, mt = left;
    }
    p->paper_width = w;
    p->paper_length = l;
    // Margins wider than the paper would give a size of zero or less; the floor of 1 keeps the
    // page extents usable.
    p->res_x = std::max(1, to_pixels(w - ml - mr, p->dpi));
    p->res_y = std::max(1, to_pixels(l - mt - mb, p->dpi));
    p->offset_x = to_pixels(ml, p->dpi);
    p->offset_y = to_pixels(mt, p->dpi);
    p->copies = std::max<int>(1, p->mode.dmCopies);
    auto d = std::make_unique<Dc>();
    d->kind = DcKind::Printer;
    d->printer = std::move(p);
    return add_dc(std::move(d));
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrinterDc* p = printer_of(hdc);
    if (!p) return SP_ERROR;
    p->abort_proc = proc;
    return 1;
}

int StartDoc(HDC hdc, const DOCINFO* doc) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !doc || p->in_doc) return SP_ERROR;
    p->title = doc->lpszDocName && *doc->lpszDocName ? doc->lpszDocName : "Document";
    // A file is written beside where it ends (in the PDF folder under a name of this program and job, as
    // the document's own name is chosen only when it is complete), and for a print server into the
    // temporary folder.
    if (doc->lpszOutput && *doc->lpszOutput) {
        p->path = map_path(doc->lpszOutput);
        p->output = std::make_unique<FileReplacement>(p->path, FilePathKind::System);
    } else if (p->printer.cups_name.empty()) {
        // An empty path with output set is what tells EndDoc to choose the name from the title.
        p->path.clear();
        const std::string dir = pdf_folder();
        if (make_directories(dir) != 0) return SP_ERROR;
        file_remove_stale_scratches_in(dir);
        p->output = std::make_unique<FileReplacement>(dir + "/.print-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(gdi::gdi_state().nextPrintJob),
                                                      FilePathKind::System);
    } else {
        p->path.clear();
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/.print-XXXXXX";
        // mkstemp fills in the X's in the string itself, so pattern holds the real name
        // afterwards. It goes into temp_path only on success, so abandon does not unlink a file
        // that was not made.
        p->fd = ::mkstemp(pattern.data());
        if (p->fd < 0) return SP_ERROR;
        p->temp_path = pattern;
    }
    if (p->output) {
        if (p->output->Begin() != 0) {
            p->output.reset();
            return SP_ERROR;
        }
        p->fd = p->output->Fd();
    }
    // Cleared before the surface exists, as write_pdf writes nothing while an earlier document's
    // error is kept.
    p->sink_error = 0;
    // cairo measures PDF pages in points, 72 to an inch: 2100 by 2970 becomes about 595 by 842.
    p->pdf = cairo_pdf_surface_create_for_stream(write_pdf, p, p->paper_width * 72.0 / 254,
                                                 p->paper_length * 72.0 / 254);
    if (cairo_surface_status(p->pdf) != CAIRO_STATUS_SUCCESS) {
        p->abandon();
        return SP_ERROR;
    }
    cairo_pdf_surface_set_metadata(p->pdf, CAIRO_PDF_METADATA_TITLE, ansi_to_utf8(p->title).c_str());
    p->in_doc = true;
    p->pages = 0;
    return gdi::gdi_state().nextPrintJob++;
}

int StartPage(HDC hdc) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !p->in_doc || p->in_page) return SP_ERROR;
    // The recording covers the printable area only, in device pixels from its corner; EndPage adds
    // the offset on the paper.
    cairo_rectangle_t extents{0, 0, static_cast<double>(p->res_x), static_cast<double>(p->res_y)};
    p->page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    p->in_page = true;
    ++p->pages;
    return 1;
}

namespace {

// Asks the abort procedure whether to go on; it may pump messages, and so abort the document itself.
int ask_abort_proc(HDC hdc, PrinterDc* p) {
    if (!p->abort_proc) return 1;
    // The procedure may abort the document or delete the context, so p is not used after this call
    // and the context is looked up anew.
    if (!p->abort_proc(hdc, 0)) {
        if (PrinterDc* still = printer_of(hdc)) still->abandon();
        return SP_APPABORT;
    }
    PrinterDc* still = printer_of(hdc);
    return still && still->in_doc ? 1 : SP_ERROR;
}

int write_error(PrinterDc* p) {
    return p->sink_error == ENOSPC || p->sink_error == EDQUOT ? SP_OUTOFDISK : SP_ERROR;
}

} // namespace

int EndPage(HDC hdc) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !p->in_page) return SP_ERROR;
    int go_on = ask_abort_proc(hdc, p);
    if (go_on <= 0) return go_on;
    p = printer_of(hdc);
    cairo_t* cr = cairo_create(p->pdf);
    // One device pixel becomes 72 / 600 = 0.12 points, so the offsets below can stay in device
    // pixels.
    cairo_scale(cr, 72.0 / p->dpi, 72.0 / p->dpi);
    cairo_set_source_surface(cr, p->page, p->offset_x, p->offset_y);
    cairo_paint(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // The recording passes to last_page for printer_page_bitmap instead of being freed; clearing
    // page keeps abandon from destroying it too.
    if (p->last_page) cairo_surface_destroy(p->last_page);
    p->last_page = p->page;
    p->page = nullptr;
    p->in_page = false;
    if (cairo_surface_status(p->pdf) != CAIRO_STATUS_SUCCESS || p->sink_error) {
        int e = write_error(p);
        p->abandon();
        return e;
    }
    return 1;
}

int EndDoc(HDC hdc) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !p->in_doc) return SP_ERROR;
    // EndPage asks the abort procedure itself, so it is asked once on either path.
    if (p->in_page) {
        int r = EndPage(hdc);
        if (r <= 0) return r;
    } else {
        int go_on = ask_abort_proc(hdc, p);
        if (go_on <= 0) return go_on;
    }
    p = printer_of(hdc);
    // The end of the PDF is written only here, so success can be judged only afterwards, and the
    // file put in place only after that.
    cairo_surface_finish(p->pdf);
    bool written = cairo_surface_status(p->pdf) == CAIRO_STATUS_SUCCESS && !p->sink_error;
    if (!written) {
        int e = write_error(p);
        p->abandon();
        return e;
    }
    cairo_surface_destroy(p->pdf);
    p->pdf = nullptr;
    bool done;
    if (!p->path.empty()) {
        done = p->output->Commit() == 0;
    } else if (p->output) {
        done = place_in_folder(p->output.get(), file_name_of(p->title), &p->path);
    } else {
        ::close(p->fd);
        // Keeps abandon from closing a descriptor number that may be in use again by then.
        p->fd = -1;
        done = cups_submit(p->printer, p->temp_path, p->title, p->copies);
    }
    // Must follow the submission, as it deletes the temporary file; it also clears in_doc so that
    // another document can start.
    p->abandon();
    return done ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !p->in_doc) return SP_ERROR;
    p->abandon();
    return 1;
}

HBITMAP printer_page_bitmap(HDC hdc, int width) {
    PrinterDc* p = printer_of(hdc);
    if (!p || !p->last_page || width <= 0) return nullptr;
    int paper_x = to_pixels(p->paper_width, p->dpi), paper_y = to_pixels(p->paper_length, p->dpi);
    // Keeps the proportions of the whole sheet: A4 at 600 dpi is 4961 by 7016 pixels, so a width
    // of 620 gives a height of 877.
    int height = std::max(1, MulDiv(width, paper_y, paper_x));
    HBITMAP bm = new_bitmap(width, height, false);
    Bitmap* b = bitmap(bm);
    if (!b) return nullptr;
    cairo_t* cr = cairo_create(b->surface);
    // The recording is transparent wherever nothing was drawn, so the paper is painted white
    // first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double scale = static_cast<double>(width) / paper_x;
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, p->last_page, p->offset_x, p->offset_y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(b->surface);
    return bm;
}
