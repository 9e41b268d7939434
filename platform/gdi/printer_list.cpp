// The printers: the print server's destinations, asked for with bounded waits, and the PDF printer; their
// settings, and the print spooler's functions that list and describe them.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/handle_table.h"
#include "platform/base/paths.h"
#include "platform/gdi/cups_client.h"
#include "platform/gdi/printer_impl.h"
#include "platform/registry/registry.h"

namespace gdi {

const char* const kPdfPrinter = "PDF file";

namespace {

// How long a question to the print server may take.
constexpr int kConnectMs = 3000;
constexpr double kReplySeconds = 10.0;

struct Paper {
    short code;
    short width, length; // tenths of a millimetre
};
// The order matters where sizes repeat: paper_code_for takes the first match, so 2159 by 2794
// gives code 1, not 2 or 18, and 2100 by 2970 gives 9, not 10.
constexpr Paper kPapers[] = {
    {1, 2159, 2794},   {2, 2159, 2794},  {3, 2794, 4318},  {4, 4318, 2794},  {5, 2159, 3556},
    {6, 1397, 2159},   {7, 1841, 2667},  {8, 2970, 4200},  {9, 2100, 2970},  {10, 2100, 2970},
    {11, 1480, 2100},  {12, 2570, 3640}, {13, 1820, 2570}, {14, 2159, 3302}, {15, 2150, 2750},
    {16, 2540, 3556},  {17, 2794, 4318}, {18, 2159, 2794}, {19, 984, 2254},  {20, 1048, 2413},
    {21, 1143, 2635},  {22, 1207, 2794}, {23, 1270, 2921}, {24, 4318, 5588}, {25, 5588, 8636},
    {26, 8636, 11176}, {27, 1100, 2200}, {28, 1620, 2290}, {29, 3240, 4580}, {30, 2290, 3240},
    {31, 1140, 1620},  {32, 1140, 2290}, {33, 2500, 3530}, {34, 1760, 2500}, {35, 1760, 1250},
    {36, 1100, 2300},  {37, 984, 1905},  {38, 920, 1651},  {39, 3778, 2794}, {40, 2159, 3048},
    {41, 2159, 3302},
};

// The code of the paper nearest in size, within a millimetre; 0 for none.
short paper_code_for(int width, int length) {
    // The slack is needed because the locale gives whole millimetres: 216 by 279 arrives as 2160
    // by 2790 and still matches 2159 by 2794. Width and length are not swapped, so a turned sheet
    // matches only an entry listed that way round.
    for (const Paper& p : kPapers)
        if (std::abs(p.width - width) <= 10 && std::abs(p.length - length) <= 10) return p.code;
    return 0;
}

// A connection to the print server that gives up after a bounded wait; null when there is none.
struct Server {
    // http stays null both when the client library is missing and when no connection was made, so
    // callers test http alone before using cups.
    const CupsClient* cups = cups_client();
    http_t* http = nullptr;
    Server() {
        if (!cups) return;
        http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                  cups->cupsEncryption(), 1, kConnectMs, nullptr);
        if (http) cups->httpSetTimeout(http, kReplySeconds, nullptr, nullptr);
    }
    ~Server() {
        if (http) cups->httpClose(http);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
};

std::string dest_name(const cups_dest_t& d) {
    std::string n = d.name ? d.name : "";
    if (d.instance) n += std::string("/") + d.instance;
    return n;
}

// cups_name stays empty, which is how the rest of the printing code tells this printer from the
// server's.
PrinterEntry pdf_printer() {
    PrinterEntry p;
    p.name = kPdfPrinter;
    p.comment = "Writes each document as a PDF file";
    p.port = utf8_to_ansi(pdf_folder());
    // The paper of the user's locale.
    if (locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
        // nl_langinfo_l returns these two items as a number in the pointer itself, so the pointer
        // is converted, not followed. The number is in millimetres, hence the factor of 10 below.
        int w = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
        int h = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
        freelocale(loc);
        if (short code = paper_code_for(w * 10, h * 10)) {
            p.paper_code = code;
            // Takes the table's size rather than the rounded one of the locale, so that code and
            // size agree. Without a match the A4 defaults of PrinterEntry stay.
            paper_size_of(code, &p.paper_width, &p.paper_length);
        }
    }
    return p;
}

// The server's default paper and unprintable margins of one printer.
void ask_media(const Server& server, cups_dest_t* dest, PrinterEntry* p) {
    const CupsClient* cups = server.cups;
    http_t* http = server.http;
    cups_dinfo_t* info = cups->cupsCopyDestInfo(http, dest);
    if (!info) return;
    cups_size_t size;
    if (cups->cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 && size.length > 0) {
        // cups_size_t counts hundredths of a millimetre, so 21000 becomes 2100. A size near no
        // table entry gets code 0, which default_devmode turns into DMPAPER_USER.
        p->paper_width = size.width / 10;
        p->paper_length = size.length / 10;
        p->paper_code = paper_code_for(p->paper_width, p->paper_length);
        p->margin_left = size.left / 10;
        p->margin_right = size.right / 10;
        p->margin_top = size.top / 10;
        p->margin_bottom = size.bottom / 10;
    }
    cups->cupsFreeDestInfo(info);
}

// The name is compared before media are asked for, so a search does not question the server about
// printers that do not match. An unreachable server gives an empty list, not an error.
std::vector<PrinterEntry> server_printers(bool with_media, const char* only) {
    std::vector<PrinterEntry> out;
    Server server;
    if (!server.http) return out;
    cups_dest_t* dests = nullptr;
    const CupsClient* cups = server.cups;
    int n = cups->cupsGetDests2(server.http, &dests);
    for (int i = 0; i < n; ++i) {
        PrinterEntry p;
        p.cups_name = dest_name(dests[i]);
        p.name = utf8_to_ansi(p.cups_name);
        if (only && strcasecmp(only, p.name.c_str()) != 0) continue;
        p.is_default = dests[i].is_default != 0;
        if (const char* v = cups->cupsGetOption("printer-info", dests[i].num_options, dests[i].options))
            p.comment = utf8_to_ansi(v);
        if (const char* v = cups->cupsGetOption("printer-location", dests[i].num_options, dests[i].options))
            p.location = utf8_to_ansi(v);
        if (const char* v = cups->cupsGetOption("device-uri", dests[i].num_options, dests[i].options))
            p.port = utf8_to_ansi(v);
        // This takes further requests to the server per printer, so list_printers goes without it.
        if (with_media) ask_media(server, &dests[i], &p);
        out.push_back(p);
    }
    cups->cupsFreeDests(n, dests);
    return out;
}

HandleTable<PrinterEntry, HANDLE>& open_printers() {
    // Made on first use and shared by the spooler functions below; an entry stays in it from
    // OpenPrinter to ClosePrinter.
    static HandleTable<PrinterEntry, HANDLE> table(HandleKind::Printer);
    return table;
}

// Lays out spooler records and their texts in a caller's buffer: the records first, then the texts (and
// settings records) they point to. Counting first, then filling, with the same calls.
class Packer {
public:
    // tail_ is the offset of the next free byte. It starts past the room for the records and
    // advances even when nothing is written, so a pass with a null buffer measures exactly what
    // the filling pass needs.
    Packer(LPBYTE buffer, DWORD size, size_t records) : buffer_(buffer), size_(size), tail_(records) {}
    bool fits() const { return buffer_ && tail_ <= size_; }
    size_t needed() const { return tail_; }
    LPSTR text(const std::string& s) {
        // The terminating zero is counted: "PDF" takes 4 bytes. The pointer returned leads into
        // the caller's buffer, and is null while counting.
        size_t at = tail_;
        tail_ += s.size() + 1;
        if (!fits()) return nullptr;
        std::memcpy(buffer_ + at, s.c_str(), s.size() + 1);
        return reinterpret_cast<LPSTR>(buffer_ + at);
    }
    LPDEVMODE devmode(const DEVMODE& m) {
        // Rounds the offset up to a multiple of 8, as the texts before it can end anywhere: 53
        // becomes (53 + 7) & ~7 = 56.
        tail_ = (tail_ + 7) & ~size_t{7};
        size_t at = tail_;
        tail_ += sizeof m;
        if (!fits()) return nullptr;
        std::memcpy(buffer_ + at, &m, sizeof m);
        return reinterpret_cast<LPDEVMODE>(buffer_ + at);
    }
    // Must be called after the record's texts are added, because the record holds the pointers
    // they returned.
    template <class T> void record(size_t index, const T& r) {
        if (fits()) std::memcpy(buffer_ + index * sizeof(T), &r, sizeof r);
    }

private:
    LPBYTE buffer_;
    size_t size_, tail_;
};

DWORD attributes_of(const PrinterEntry& p) {
    return (p.is_default ? PRINTER_ATTRIBUTE_DEFAULT : 0) |
           (p.cups_name.empty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK);
}

// 0 marks a level that is not supported; pack_all refuses it before pack is called.
size_t record_size(DWORD level) {
    switch (level) {
    case 1:
        return sizeof(PRINTER_INFO_1);
    case 2:
        return sizeof(PRINTER_INFO_2);
    case 4:
        return sizeof(PRINTER_INFO_4);
    case 5:
        return sizeof(PRINTER_INFO_5);
    default:
        return 0;
    }
}

// Runs once to count and once to fill, so it must add the same texts in the same order both times.
// Each level collects its pointers first and stores its record last.
void pack(Packer& out, size_t index, DWORD level, const PrinterEntry& p) {
    switch (level) {
    case 1: {
        PRINTER_INFO_1 r{};
        r.Flags = PRINTER_ENUM_ICON8;
        r.pDescription = out.text(p.name + "," + (p.cups_name.empty() ? "PDF" : "CUPS") + "," + p.location);
        r.pName = out.text(p.name);
        r.pComment = out.text(p.comment);
        out.record(index, r);
        break;
    }
    case 2: {
        PRINTER_INFO_2 r{};
        r.pServerName = nullptr;
        r.pPrinterName = out.text(p.name);
        r.pShareName = out.text("");
        r.pPortName = out.text(p.port);
        r.pDriverName = out.text(p.cups_name.empty() ? "PDF" : "CUPS");
        r.pComment = out.text(p.comment);
        r.pLocation = out.text(p.location);
        r.pDevMode = out.devmode(default_devmode(p));
        r.pSepFile = out.text("");
        r.pPrintProcessor = out.text("");
        r.pDatatype = out.text("RAW");
        r.pParameters = out.text("");
        r.Attributes = attributes_of(p);
        r.Priority = r.DefaultPriority = 1;
        out.record(index, r);
        break;
    }
    case 4: {
        PRINTER_INFO_4 r{};
        r.pPrinterName = out.text(p.name);
        r.Attributes = attributes_of(p);
        out.record(index, r);
        break;
    }
    case 5: {
        PRINTER_INFO_5 r{};
        r.pPrinterName = out.text(p.name);
        r.pPortName = out.text(p.port);
        r.Attributes = attributes_of(p);
        r.DeviceNotSelectedTimeout = 15000;
        r.TransmissionRetryTimeout = 45000;
        out.record(index, r);
        break;
    }
    }
}

// Fills the buffer with records of the printers; the spooler's way of reporting a buffer too small.
BOOL pack_all(const std::vector<PrinterEntry>& list, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    size_t rs = record_size(level);
    if (!rs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Packer count(nullptr, 0, rs * list.size());
    for (size_t i = 0; i < list.size(); ++i)
        pack(count, i, level, list[i]);
    if (needed) *needed = static_cast<DWORD>(count.needed());
    // The size needed has been reported by now, whether the call succeeds or not. An empty list
    // needs 0 bytes, so it succeeds even without a buffer.
    if (size < count.needed() || (count.needed() > 0 && !buffer)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    Packer fill(buffer, size, rs * list.size());
    for (size_t i = 0; i < list.size(); ++i)
        pack(fill, i, level, list[i]);
    return TRUE;
}

} // namespace

std::vector<PrinterEntry> list_printers() {
    // Goes without media, so a server printer in this list carries the A4 defaults of
    // PrinterEntry; find_printer asks for the server's own.
    std::vector<PrinterEntry> list = server_printers(false, nullptr);
    PrinterEntry pdf = pdf_printer();
    // The PDF printer becomes the default only when no server printer is marked, which includes
    // the case of an unreachable server.
    pdf.is_default =
        std::none_of(list.begin(), list.end(), [](const PrinterEntry& p) { return p.is_default; });
    list.push_back(pdf);
    std::sort(list.begin(), list.end(), [](const PrinterEntry& a, const PrinterEntry& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    return list;
}

bool find_printer(const char* name, PrinterEntry* out) {
    if (!name) return false;
    // Tested first, so the PDF printer is found without contacting the server and takes precedence
    // over a server printer of the same name.
    if (strcasecmp(name, kPdfPrinter) == 0) {
        *out = pdf_printer();
        return true;
    }
    std::vector<PrinterEntry> found = server_printers(true, name);
    if (found.empty()) return false;
    *out = found.front();
    return true;
}

DEVMODE default_devmode(const PrinterEntry& p) {
    DEVMODE m{};
    // Copies at most CCHDEVICENAME - 1 bytes into a zeroed record, so a longer name is cut but
    // still terminated.
    std::strncpy(reinterpret_cast<char*>(m.dmDeviceName), p.name.c_str(), CCHDEVICENAME - 1);
    m.dmSpecVersion = 0x0400;
    m.dmSize = sizeof m;
    m.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                 DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_COLLATE;
    m.dmOrientation = DMORIENT_PORTRAIT;
    // A size that matched no table entry has code 0 and is given as a user-defined paper,
    // described by the two measures below.
    m.dmPaperSize = static_cast<short>(p.paper_code ? p.paper_code : DMPAPER_USER);
    m.dmPaperLength = static_cast<short>(p.paper_length);
    m.dmPaperWidth = static_cast<short>(p.paper_width);
    m.dmScale = 100;
    m.dmCopies = 1;
    m.dmDefaultSource = DMBIN_AUTO;
    // Matches the dpi PrinterDc starts with; merge_devmode leaves both resolution fields alone, so
    // a caller's value does not reach them.
    m.dmPrintQuality = 600;
    m.dmYResolution = 600;
    m.dmColor = DMCOLOR_COLOR;
    return m;
}

void merge_devmode(DEVMODE* to, const DEVMODE& from) {
    // Only fields whose bit is set in from are taken, as the others may hold anything. The bits of
    // to stay as they are.
    DWORD f = from.dmFields;
    if (f & DM_ORIENTATION) to->dmOrientation = from.dmOrientation;
    if (f & DM_PAPERSIZE) to->dmPaperSize = from.dmPaperSize;
    if (f & DM_PAPERLENGTH) to->dmPaperLength = from.dmPaperLength;
    if (f & DM_PAPERWIDTH) to->dmPaperWidth = from.dmPaperWidth;
    if (f & DM_COPIES) to->dmCopies = from.dmCopies;
    if (f & DM_DEFAULTSOURCE) to->dmDefaultSource = from.dmDefaultSource;
    if (f & DM_COLOR) to->dmColor = from.dmColor;
    if (f & DM_COLLATE) to->dmCollate = from.dmCollate;
    // A paper code alone gives its size.
    int w, l;
    // CreateDC lets width and length override the code, so the old measures would win if they
    // stayed: code 1 asked of an A4 printer must also change 2100 by 2970 to 2159 by 2794. An
    // unknown code changes neither measure.
    if ((f & DM_PAPERSIZE) && !(f & (DM_PAPERLENGTH | DM_PAPERWIDTH)) &&
        paper_size_of(from.dmPaperSize, &w, &l)) {
        to->dmPaperWidth = static_cast<short>(w);
        to->dmPaperLength = static_cast<short>(l);
    }
}

std::string pdf_folder() {
    std::string folder;
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Print", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        char value[MAX_PATH] = {};
        // One byte less than the array is offered, because a registry string need not be stored
        // with its zero; the last byte of the zeroed array ends it.
        DWORD type = 0, size = sizeof value - 1;
        if (RegQueryValueEx(key, "PDF Folder", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            folder = value;
        RegCloseKey(key);
    }
    // Reached when the value is absent, empty, of another type or too long; the current directory
    // serves then.
    if (folder.empty()) return ".";
    return map_path(folder);
}

bool cups_submit(const PrinterEntry& p, const std::string& pdf_path, const std::string& title, int copies) {
    Server server;
    if (!server.http) return false;
    const CupsClient* cups = server.cups;
    cups_option_t* options = nullptr;
    // A count below 1 is sent as 1. The client library allocates the option list, so it is freed
    // with the library's own function once the job is made.
    int n = cups->cupsAddOption("copies", std::to_string(std::max(1, copies)).c_str(), 0, &options);
    int job = cups->cupsPrintFile2(server.http, p.cups_name.c_str(), pdf_path.c_str(),
                                   ansi_to_utf8(title).c_str(), n, options);
    cups->cupsFreeOptions(n, options);
    return job > 0;
}

} // namespace gdi

using namespace gdi;

bool paper_size_of(int code, int* width, int* length) {
    // Writes through the pointers only on a match; CreateDC relies on that to keep the printer's
    // own size for an unknown code.
    for (const Paper& p : kPapers)
        if (p.code == code) {
            *width = p.width;
            *length = p.length;
            return true;
        }
    return false;
}

BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                  LPDWORD returned) {
    if (returned) *returned = 0;
    // The server is asked anew on each call, so a size learnt from a first call suits the second
    // only while the printers stay the same.
    std::vector<PrinterEntry> list = list_printers();
    // The two filters combine: with both flags, only a default printer of the given name remains.
    // Other flags do not change the list.
    if (flags & PRINTER_ENUM_DEFAULT)
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const PrinterEntry& p) { return !p.is_default; }),
            list.end());
    if ((flags & PRINTER_ENUM_NAME) && name && *name)
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [name](const PrinterEntry& p) { return strcasecmp(p.name.c_str(), name) != 0; }),
            list.end());
    if (!pack_all(list, level, buffer, size, needed)) return FALSE;
    if (returned) *returned = static_cast<DWORD>(list.size());
    return TRUE;
}

BOOL OpenPrinter(LPCSTR name, HANDLE* printer, LPVOID) {
    if (!printer) return FALSE;
    *printer = nullptr;
    // The entry is a copy taken at opening, so later changes at the server do not show through the
    // handle.
    auto p = std::make_unique<PrinterEntry>();
    if (!name || !find_printer(name, p.get())) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *printer = open_printers().add(std::move(p));
    return *printer != nullptr;
}

BOOL ClosePrinter(HANDLE printer) {
    if (!open_printers().take(printer)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
    PrinterEntry* p = open_printers().get(printer);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return pack_all({*p}, level, buffer, size, needed);
}

LONG DocumentProperties(HWND, HANDLE printer, LPSTR name, DEVMODE* out, const DEVMODE* in, DWORD mode) {
    PrinterEntry found;
    PrinterEntry* p = open_printers().get(printer);
    // A valid handle wins over the name. found lives in this function, so p stays good until it
    // returns.
    if (!p) {
        if (!find_printer(name, &found)) return -1;
        p = &found;
    }
    // Mode 0 asks how large a settings record is, so that the caller can allocate one.
    if (mode == 0) return sizeof(DEVMODE);
    if (!(mode & DM_OUT_BUFFER) || !out) return IDOK_PROPERTIES;
    // Built in a local record and stored last, so in and out may be the same record.
    DEVMODE m = default_devmode(*p);
    if ((mode & DM_IN_BUFFER) && in) merge_devmode(&m, *in);
    *out = m;
    return IDOK_PROPERTIES;
}

BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size) {
    if (!size) return FALSE;
    std::string name = kPdfPrinter;
    for (const PrinterEntry& p : list_printers())
        if (p.is_default) name = p.name;
    // The size counts the terminating zero, 9 for "PDF file", and is reported on success as well
    // as for a buffer too small.
    DWORD want = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < want) {
        *size = want;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), want);
    *size = want;
    return TRUE;
}
