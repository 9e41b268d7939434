// Printing: the printers, their settings (DEVMODE) and printer contexts, which write each document as a PDF
// file.
//
// The printers are the destinations of the printing system (CUPS), each reached with a bounded wait, and "PDF
// file", which is always there and writes each document into the folder named by the setting "PDF Folder"
// (user registry, section "Print" of the program's key; the working directory when it is missing or empty) as
// the document's name with ".pdf", numbered where that name is taken. Without a running print server only
// "PDF file" is listed, and nothing fails. A document for a print server's printer is written to a temporary
// PDF file and handed to the server when it ends.
//
// A printer context draws on the printable area of the page at 600 dots an inch: device (0, 0) is its
// top-left corner, PHYSICALOFFSETX/Y say where that lies on the paper. Text stays text in the PDF. Drawing
// combines only by copying: raster operations other than copying, reading pixels back and palettes are not
// offered, as RASTERCAPS tells. Each page's drawing is kept until the next page starts, for previews.
#pragma once

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

// Device capabilities of printers.
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int DT_RASPRINTER = 2;

// Printer settings, in the 148-byte form the program stores.
constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;
struct DEVMODE {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre
    short dmPaperWidth;  // tenths of a millimetre
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
};
static_assert(sizeof(DEVMODE) == 148);
typedef DEVMODE* LPDEVMODE;

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLOR = 0x00000800;
constexpr DWORD DM_DUPLEX = 0x00001000;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr DWORD DM_COLLATE = 0x00008000;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_USER = 256;
constexpr short DMBIN_AUTO = 7;
constexpr short DMCOLOR_MONOCHROME = 1;
constexpr short DMCOLOR_COLOR = 2;
// The paper of a paper-size code, in tenths of a millimetre (portrait); false for codes this layer does not
// know.
bool paper_size_of(int code, int* width, int* length);

// DocumentProperties modes.
constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_PROMPT = 4;
constexpr DWORD DM_IN_BUFFER = 8;
constexpr LONG IDOK_PROPERTIES = 1;

// A context of the printer named `device` (`driver` and `output` are not used), set up from `mode` where
// given (orientation, paper size code, paper length and width, copies), else from the printer's own settings.
// Null with ERROR_INVALID_PRINTER_NAME for a printer that does not exist.
constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* mode);

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file to write the PDF to instead, or null
    LPCSTR lpszDatatype;
    DWORD fwType;
};
typedef BOOL (*ABORTPROC)(HDC hdc, int error);
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// A job number above 0, or SP_ERROR (no printer context, a document already started, a file that cannot be
// made).
int StartDoc(HDC hdc, const DOCINFO* doc);
// Above 0, or SP_ERROR outside a document.
int StartPage(HDC hdc);
// Calls the abort procedure (which may pump messages and abort the document); returns above 0, SP_APPABORT
// when the procedure asked to stop (the document is then abandoned), SP_ERROR outside a page or document.
int EndPage(HDC hdc);
// Writes the document (a page still open is ended first) and closes the file or hands it to the print server.
// Above 0, SP_APPABORT when the abort procedure stopped it, SP_OUTOFDISK or SP_ERROR when it could not be
// written.
int EndDoc(HDC hdc);
// Abandons the document: nothing is written. Above 0, SP_ERROR without a document.
int AbortDoc(HDC hdc);
// The procedure EndPage and EndDoc call; it returns FALSE to stop the document.
int SetAbortProc(HDC hdc, ABORTPROC proc);

// The printer list in the print spooler's manner.
struct PRINTER_INFO_1 {
    DWORD Flags;
    LPSTR pDescription;
    LPSTR pName;
    LPSTR pComment;
};
struct PRINTER_INFO_2 {
    LPSTR pServerName;
    LPSTR pPrinterName;
    LPSTR pShareName;
    LPSTR pPortName;
    LPSTR pDriverName;
    LPSTR pComment;
    LPSTR pLocation;
    LPDEVMODE pDevMode;
    LPSTR pSepFile;
    LPSTR pPrintProcessor;
    LPSTR pDatatype;
    LPSTR pParameters;
    LPVOID pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
struct PRINTER_INFO_4 {
    LPSTR pPrinterName;
    LPSTR pServerName;
    DWORD Attributes;
};
struct PRINTER_INFO_5 {
    LPSTR pPrinterName;
    LPSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};
constexpr DWORD PRINTER_ENUM_DEFAULT = 0x00000001;
constexpr DWORD PRINTER_ENUM_LOCAL = 0x00000002;
constexpr DWORD PRINTER_ENUM_CONNECTIONS = 0x00000004;
constexpr DWORD PRINTER_ENUM_NAME = 0x00000008;
constexpr DWORD PRINTER_ENUM_ICON8 = 0x00800000;
constexpr DWORD PRINTER_ATTRIBUTE_DEFAULT = 0x00000004;
constexpr DWORD PRINTER_ATTRIBUTE_NETWORK = 0x00000010;
constexpr DWORD PRINTER_ATTRIBUTE_LOCAL = 0x00000040;

// Fills `buffer` with `*returned` records of `level` (1, 2, 4 or 5), their texts after them; with too small a
// buffer FALSE, ERROR_INSUFFICIENT_BUFFER and the size needed in `*needed`. PRINTER_ENUM_DEFAULT lists only
// the default printer.
BOOL EnumPrinters(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                  LPDWORD returned);
BOOL OpenPrinter(LPCSTR name, HANDLE* printer, LPVOID defaults);
BOOL ClosePrinter(HANDLE printer);
// One record of `level` (1, 2, 4 or 5) for an open printer, as EnumPrinters gives them.
BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// With mode 0 the size of the printer's settings; with DM_OUT_BUFFER its settings into `out`, changed by the
// fields set in `in` with DM_IN_BUFFER. IDOK_PROPERTIES, or a negative number for an unknown printer.
LONG DocumentProperties(HWND hwnd, HANDLE printer, LPSTR name, DEVMODE* out, const DEVMODE* in, DWORD mode);
// The default printer's name: the print server's default destination, else "PDF file".
BOOL GetDefaultPrinter(LPSTR buffer, LPDWORD size);

// The last page a printer context finished, drawn into a new colour bitmap `width` pixels wide (its height
// keeps the page's proportions); null before a page was finished.
HBITMAP printer_page_bitmap(HDC printer, int width);
