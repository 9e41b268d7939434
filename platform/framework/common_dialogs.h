// The framework's wrappers of the common dialogs: CFileDialog, CColorDialog, CFontDialog, CPrintDialog and
// CPageSetupDialog. Each holds the structure of its dialog function (m_ofn, m_cc, m_cf, m_pd, m_psd), filled
// from the constructor's arguments, which a program may change before DoModal; DoModal runs the layer's
// dialog for the parent (or the main window) and returns IDOK or IDCANCEL, and the accessors read the choice
// back. The printer settings and names the print dialogs hand back (m_pd.hDevMode and hDevNames, m_psd's
// likewise) and the printer contexts they make belong to the program, which frees and deletes them.
#pragma once

#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"

class CDC;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* parent) { m_pParentWnd = parent; }

protected:
    // The window the dialog belongs to.
    HWND OwnerWindow() const;
    // IDOK when the dialog function reported a choice, else IDCANCEL.
    static INT_PTR ModalResult(BOOL confirmed) { return confirmed ? IDOK : IDCANCEL; }
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // `filter` in the framework's form: description and patterns separated by '|', ending in "||".
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    CString GetPathName() const;  // "C:\DATA\FILE.VDF" (the folder alone when several files were chosen)
    CString GetFileName() const;  // "FILE.VDF"
    CString GetFileExt() const;   // "VDF"
    CString GetFileTitle() const; // "FILE"
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // The chosen paths one after another (several with OFN_ALLOWMULTISELECT): a position, then each path.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    OPENFILENAMEA m_ofn{};

private:
    BOOL m_open;
    std::string m_filter;
    std::string m_defExt;
    std::string m_title;
    char m_file[MAX_PATH * 8] = {};
    char m_fileTitle[MAX_PATH] = {};
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF colour) { m_cc.rgbResult = colour; }
    // The custom colours every colour dialog of the program starts with and keeps (white at first).
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORA m_cc{};
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPLOGFONT initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    void GetCurrentFont(LPLOGFONT lf) const { *lf = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    int GetSize() const { return m_cf.iPointSize; } // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut ? TRUE : FALSE; }
    BOOL IsUnderline() const { return m_lf.lfUnderline ? TRUE : FALSE; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD ? TRUE : FALSE; }
    BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

    CHOOSEFONTA m_cf{};
    LOGFONT m_lf{};
};

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // The printer-setup dialog alone when `printSetupOnly`, else the print dialog.
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                        PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    // The default printer's settings and names (and context, with PD_RETURNDC) without showing anything;
    // FALSE when there are none.
    BOOL GetDefaults();

    LPDEVMODE GetDevMode() const; // null before a choice
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    HDC GetPrinterDC() const { return m_pd.hDC; } // with PD_RETURNDC
    // A new context of the chosen printer with its settings, kept in m_pd.hDC; null without a choice.
    HDC CreatePrinterDC();
    int GetCopies() const;
    BOOL PrintCollate() const;
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }

    PRINTDLGA m_pd{};
};

class CPageSetupDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD flags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* parent = nullptr);
    INT_PTR DoModal() override;

    LPDEVMODE GetDevMode() const; // null before a choice
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;
    // A new context of the chosen printer with its settings (the caller deletes it); null without a choice.
    HDC CreatePrinterDC();
    // The paper as it lies, and the margins, in hundredths of a millimetre or thousandths of an inch as
    // m_psd.Flags says.
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize); }
    void GetMargins(LPRECT margins, LPRECT minMargins) const;

    PAGESETUPDLGA m_psd{};
};
