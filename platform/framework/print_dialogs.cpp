// CPrintDialog and CPageSetupDialog: the print, printer-setup and page-setup dialogs with the printer's
// settings and names read back from the blocks they hand over.
#include <cstring>

#include "platform/base/global_memory.h"
#include "platform/framework/common_dialogs.h"

// Neither dialog class gets a creator, so CreateObject on their records returns null.
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

namespace {

enum class DevName { Driver, Device, Output };

// One text of a DEVNAMES block; empty without a block or for an offset outside it.
CString devnames_text(HGLOBAL names, DevName which) {
    // A null handle is not locked, and a failed lock returns before the unlock below, which keeps
    // locks and unlocks paired.
    const BYTE* p = static_cast<const BYTE*>(names ? GlobalLock(names) : nullptr);
    if (!p) return CString();
    const size_t size = GlobalSize(names);
    CString text;
    // The offsets may be read only once the block is known to hold the whole header.
    if (size >= sizeof(DEVNAMES)) {
        const DEVNAMES* dn = reinterpret_cast<const DEVNAMES*>(p);
        const WORD at = which == DevName::Driver   ? dn->wDriverOffset
                        : which == DevName::Device ? dn->wDeviceOffset
                                                   : dn->wOutputOffset;
        // An offset must point past the header and inside the block, and a terminating zero must
        // follow before the end. With an 8-byte header and a 64-byte block, offsets 8 to 63 pass
        // the first two tests; without the memchr, unterminated text would be read past the block.
        if (at >= sizeof(DEVNAMES) && at < size && std::memchr(p + at, 0, size - at))
            text = CString(reinterpret_cast<const char*>(p + at));
    }
    GlobalUnlock(names);
    return text;
}

// The settings of a DEVMODE block; the block does not move, so the pointer stays good until it is freed.
LPDEVMODE devmode_of(HGLOBAL mode) {
    // A block shorter than DEVMODE gives null, so callers may read any field of a non-null result.
    if (!mode || GlobalSize(mode) < sizeof(DEVMODE)) return nullptr;
    LPDEVMODE m = static_cast<LPDEVMODE>(GlobalLock(mode));
    GlobalUnlock(mode);
    return m;
}

HDC printer_dc_of(HGLOBAL names, HGLOBAL mode) {
    if (!names) return nullptr;
    CString device = devnames_text(names, DevName::Device);
    if (device.IsEmpty()) return nullptr;
    // A null DEVMODE is allowed here and gives the printer's default settings.
    return CreateDC(nullptr, device, nullptr, devmode_of(mode));
}

} // namespace

// The page fields start as a valid range, 1 to the largest WORD, 65535, with page 1 selected.
CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_pd.lStructSize = sizeof m_pd;
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = OwnerWindow();
    return ModalResult(PrintDlgA(&m_pd));
}

BOOL CPrintDialog::GetDefaults() {
    // The flags are put back after the call, so a later DoModal shows the dialog instead of
    // fetching the defaults again; changes the call makes to them are dropped too.
    const DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    // With this flag left on, the call could return an information context, which cannot be drawn
    // on.
    m_pd.Flags &= ~PD_RETURNIC;
    BOOL ok = PrintDlgA(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

LPDEVMODE CPrintDialog::GetDevMode() const {
    return devmode_of(m_pd.hDevMode);
}

CString CPrintDialog::GetDriverName() const {
    return devnames_text(m_pd.hDevNames, DevName::Driver);
}

CString CPrintDialog::GetDeviceName() const {
    return devnames_text(m_pd.hDevNames, DevName::Device);
}

CString CPrintDialog::GetPortName() const {
    return devnames_text(m_pd.hDevNames, DevName::Output);
}

// Keeps the new context in m_pd.hDC as well as returning it; both are null when no device name can
// be read.
HDC CPrintDialog::CreatePrinterDC() {
    m_pd.hDC = printer_dc_of(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const {
    // Under this flag the count lives in the DEVMODE, and nCopies does not tell it; without a
    // usable block the answer is 1.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        const DEVMODE* m = GetDevMode();
        return m ? m->dmCopies : 1;
    }
    return m_pd.nCopies;
}

BOOL CPrintDialog::PrintCollate() const {
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        const DEVMODE* m = GetDevMode();
        return m && m->dmCollate ? TRUE : FALSE;
    }
    return (m_pd.Flags & PD_COLLATE) ? TRUE : FALSE;
}

CPageSetupDialog::CPageSetupDialog(DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_psd.lStructSize = sizeof m_psd;
    m_psd.Flags = flags;
}

INT_PTR CPageSetupDialog::DoModal() {
    m_psd.hwndOwner = OwnerWindow();
    return ModalResult(PageSetupDlgA(&m_psd));
}

LPDEVMODE CPageSetupDialog::GetDevMode() const {
    return devmode_of(m_psd.hDevMode);
}

CString CPageSetupDialog::GetDriverName() const {
    return devnames_text(m_psd.hDevNames, DevName::Driver);
}

CString CPageSetupDialog::GetDeviceName() const {
    return devnames_text(m_psd.hDevNames, DevName::Device);
}

CString CPageSetupDialog::GetPortName() const {
    return devnames_text(m_psd.hDevNames, DevName::Output);
}

// Unlike the print dialog's version this stores nothing, so the returned handle is the caller's
// one hold on the context.
HDC CPageSetupDialog::CreatePrinterDC() {
    return printer_dc_of(m_psd.hDevNames, m_psd.hDevMode);
}

// Either pointer may be null when that rectangle is not wanted. The units are those of the
// dialog's flags, thousandths of an inch or hundredths of a millimetre.
void CPageSetupDialog::GetMargins(LPRECT margins, LPRECT minMargins) const {
    if (margins) *margins = m_psd.rtMargin;
    if (minMargins) *minMargins = m_psd.rtMinMargin;
}
