// The common dialogs: open and save file, colour, font, print and page setup, with the structures, flags,
// results and error codes of the platform's common-dialog functions. Each is our own modal dialog in the
// classic look, laid out by a template of the layer's own resource module ("commdlg", templates.cpp), and
// works on the caller's structure as the documented function does.
//
// Every function returns TRUE when the user confirmed and FALSE when he cancelled or the call failed;
// CommDlgExtendedError then tells the two apart (0 after a cancel). Hook procedures and the caller's own
// templates are not offered: their flags are ignored, and the dialogs work as without them.
#pragma once

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printing.h"
#include "platform/window/window.h"

// ---- Errors of CommDlgExtendedError.
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_PARSEFAILURE = 0x1002;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_LOADDRVFAILURE = 0x1004;
constexpr DWORD PDERR_GETDEVMODEFAIL = 0x1005;
constexpr DWORD PDERR_INITFAILURE = 0x1006;
constexpr DWORD PDERR_NODEVICES = 0x1007;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_DNDMMISMATCH = 0x1009;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD PDERR_DEFAULTDIFFERENT = 0x100C;
constexpr DWORD CFERR_NOFONTS = 0x2001;
constexpr DWORD CFERR_MAXLESSTHANMIN = 0x2002;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD CCERR_CHOOSECOLORCODES = 0x5000;

// The error of the last common-dialog call on this thread; 0 after success or a cancel.
DWORD CommDlgExtendedError();

// A hook procedure (never called: see above).
typedef UINT_PTR (*LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- Open and save file.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

// The file dialogs' structure. Texts are ANSI. lpstrFilter holds pairs of texts, a description and its
// patterns (separated by ';'), each ending in a NUL, the list ending in a second NUL; nFilterIndex counts
// from 1. lpstrFile holds the initial file name (a pattern with '*' or '?' sets what the list shows) and
// receives the full path chosen in the Windows form ("C:\DATA\FILE.VDF"), nFileOffset and nFileExtension
// point into it. With OFN_ALLOWMULTISELECT several names come back: the folder, then each name, each ending
// in a NUL and the list in a second NUL (OFN_EXPLORER), or all of them in one text separated by blanks.
struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
// The name part of a path ("FILE.VDF" of "C:\DATA\FILE.VDF") copied into `title`: 0, or the size needed
// (with its NUL) when `size` is too small; -1 for a path that is no file name.
short GetFileTitleA(LPCSTR file, LPSTR title, WORD size);
#define GetFileTitle GetFileTitleA

// ---- Colour.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// rgbResult holds the initial colour (with CC_RGBINIT) and receives the colour chosen; lpCustColors points to
// the 16 custom colours, which the caller keeps and the dialog changes.
struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLORA* LPCHOOSECOLORA;

BOOL ChooseColorA(LPCHOOSECOLORA cc);
#define ChooseColor ChooseColorA

// ---- Font.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
constexpr DWORD CF_ENABLETEMPLATEHANDLE = 0x00000020;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_USESTYLE = 0x00000080;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_APPLY = 0x00000200;
constexpr DWORD CF_ANSIONLY = 0x00000400;
constexpr DWORD CF_SCRIPTSONLY = CF_ANSIONLY;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
constexpr DWORD CF_NOOEMFONTS = CF_NOVECTORFONTS;
constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_WYSIWYG = 0x00008000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_SCALABLEONLY = 0x00020000;
constexpr DWORD CF_TTONLY = 0x00040000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;
constexpr DWORD CF_SELECTSCRIPT = 0x00400000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;
constexpr DWORD CF_NOVERTFONTS = 0x01000000;

// Font types reported in nFontType.
constexpr WORD SIMULATED_FONTTYPE = 0x8000;
constexpr WORD PRINTER_FONTTYPE = 0x4000;
constexpr WORD SCREEN_FONTTYPE = 0x2000;
constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;

// lpLogFont starts the dialog (with CF_INITTOLOGFONTSTRUCT) and receives the font chosen, with its height for
// the screen (96 pixels per inch) or, when hDC is given, for that device; iPointSize receives the size in
// tenths of a point and rgbColors the colour (with CF_EFFECTS, which also offers underline and strike-out).
struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONT lpLogFont;
    INT iPointSize;
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    WORD MISSING_ALIGNMENT;
    INT nSizeMin;
    INT nSizeMax;
};
typedef CHOOSEFONTA* LPCHOOSEFONTA;

BOOL ChooseFontA(LPCHOOSEFONTA cf);
#define ChooseFont ChooseFontA

// ---- Print and print setup.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;

// The printer a dialog chose, in a movable global block: three texts after this header, each found at its
// offset (in bytes from the block's start) and ending in a NUL. The driver is "PDF" for the PDF printer and
// "CUPS" for the print server's; the output is the printer's port, or "FILE:" when printing to a file.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
constexpr WORD DN_DEFAULTPRN = 0x0001;

typedef UINT_PTR (*LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPSETUPHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The print dialog's structure. hDevMode and hDevNames, when given, are movable global blocks (a DEVMODE and
// a DEVNAMES) that choose the printer and its settings the dialog starts with (the default printer
// otherwise); a DEVMODE counts only the fields its dmFields names, so a partly filled record serves. On
// return both hold the choice, in blocks the caller then owns and frees (the given ones are reused when they
// are large enough). With PD_USEDEVMODECOPIESANDCOLLATE the copies and collation are returned in the DEVMODE
// (nCopies 1, PD_COLLATE clear); otherwise in nCopies and PD_COLLATE, the DEVMODE then asking for one copy.
// With PD_RETURNDC (or PD_RETURNIC) hDC receives a context of the chosen printer with those settings, which
// the caller deletes. PD_RETURNDEFAULT fills the blocks (which must be null) for the default printer without
// showing anything; PD_PRINTSETUP shows the printer-setup dialog (printer, paper, source and orientation)
// instead of the print dialog.
struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLGA* LPPRINTDLGA;

BOOL PrintDlgA(LPPRINTDLGA pd);
#define PrintDlg PrintDlgA

// ---- Page setup.
constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000;
constexpr DWORD PSD_INWININIINTLMEASURE = 0x00000000;
constexpr DWORD PSD_MINMARGINS = 0x00000001;
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
constexpr DWORD PSD_NOWARNING = 0x00000080;
constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
constexpr DWORD PSD_DISABLEPAPER = 0x00000200;
constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PSD_SHOWHELP = 0x00000800;
constexpr DWORD PSD_ENABLEPAGESETUPHOOK = 0x00002000;
constexpr DWORD PSD_ENABLEPAGESETUPTEMPLATE = 0x00008000;
constexpr DWORD PSD_ENABLEPAGESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PSD_ENABLEPAGEPAINTHOOK = 0x00040000;
constexpr DWORD PSD_DISABLEPAGEPAINTING = 0x00080000;
constexpr DWORD PSD_NONETWORKBUTTON = 0x00200000;

typedef UINT_PTR (*LPPAGESETUPHOOK)(HWND, UINT, WPARAM, LPARAM);
typedef UINT_PTR (*LPPAGEPAINTHOOK)(HWND, UINT, WPARAM, LPARAM);

// The page-setup dialog's structure. Lengths are in hundredths of a millimetre with
// PSD_INHUNDREDTHSOFMILLIMETERS, in thousandths of an inch with PSD_INTHOUSANDTHSOFINCHES, and otherwise in
// the unit of the user's locale (its flag is then set on return). hDevMode and hDevNames work as in
// PRINTDLGA. The paper is the DEVMODE's paper size code; a paper of its own size (DMPAPER_USER, or a code not
// listed) takes its size from ptPaperSize when that is given, else from the DEVMODE. rtMargin holds the
// margins to start with (PSD_MARGINS; an inch otherwise) and receives those chosen; rtMinMargin the least the
// user may choose (PSD_MINMARGINS; the printer's unprintable edges otherwise). ptPaperSize receives the paper
// as turned. PSD_RETURNDEFAULT fills the blocks (which must be null), the paper size and the printer's least
// margins for the default printer without showing anything.
struct PAGESETUPDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPAGESETUPHOOK lpfnPageSetupHook;
    LPPAGEPAINTHOOK lpfnPagePaintHook;
    LPCSTR lpPageSetupTemplateName;
    HGLOBAL hPageSetupTemplate;
};
typedef PAGESETUPDLGA* LPPAGESETUPDLGA;

BOOL PageSetupDlgA(LPPAGESETUPDLGA psd);
#define PageSetupDlg PageSetupDlgA
