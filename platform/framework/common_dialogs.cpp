/*
 * Runs the Windows file, colour and font dialogs behind C++ objects. A constructor fills the API
 * structure and points it at buffers inside the same object, DoModal adds the owner window and
 * makes the call, and the accessors read the choice back from that memory. Because of these inner
 * pointers, a copied object would still point into the one it was copied from.
 */
#include "platform/framework/common_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/framework/gdi_wrappers.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

namespace {

// A position of GetNextPathName: the offset of the next name in the file buffer, plus one (0 ends).
POSITION position_of(size_t offset) {
    // The plus one keeps offset 0 apart from the null POSITION that ends a walk: offset 0 becomes
    // 1, offset 14 becomes 15.
    return reinterpret_cast<POSITION>(static_cast<uintptr_t>(offset + 1));
}
size_t offset_of(POSITION pos) {
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(pos)) - 1;
}

} // namespace

HWND CCommonDialog::OwnerWindow() const {
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    return owner ? owner->GetSafeHwnd() : nullptr;
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_open(openFileDialog) {
    if (filter) {
        m_filter = filter;
        // The API wants NUL-separated strings closed by an empty one, so "Text|*.txt||" becomes
        // Text, *.txt and the end mark. The closing bars matter, as c_str() adds just one NUL.
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
    }
    if (defExt) m_defExt = defExt;
    // The buffer starts zeroed and its last byte is not written here, so an overlong name is cut
    // but still terminated.
    if (fileName) std::strncpy(m_file, fileName, sizeof m_file - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = sizeof m_file;
    m_ofn.lpstrFileTitle = m_fileTitle;
    m_ofn.nMaxFileTitle = sizeof m_fileTitle;
    m_ofn.lpstrDefExt = defExt ? m_defExt.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = OwnerWindow();
    return ModalResult(m_open ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn));
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const {
    // With several files nFileOffset lies past the folder's NUL (8 against a length of 7 for
    // C:\DATA), so the result is empty.
    if (!m_ofn.lpstrFile || m_ofn.nFileOffset >= std::strlen(m_ofn.lpstrFile)) return CString();
    return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
    if (!m_ofn.lpstrFile || m_ofn.nFileExtension == 0 || m_ofn.nFileExtension >= std::strlen(m_ofn.lpstrFile))
        return CString();
    return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
    std::string name = GetFileName().str();
    size_t dot = name.rfind('.');
    return CString(std::string_view(name).substr(0, dot));
}

POSITION CFileDialog::GetStartPosition() const {
    return m_ofn.lpstrFile && m_ofn.lpstrFile[0] ? position_of(0) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const char* buffer = m_ofn.lpstrFile;
    // The position must not be null, which would wrap round to a huge offset.
    const size_t at = offset_of(pos);
    const size_t folder_end = std::strlen(buffer);
    // One file: the buffer is its path. Several (the folder, then names each ending in a NUL): folder + name.
    if (buffer[folder_end + 1] == '\0' || !(m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        pos = nullptr;
        return CString(buffer);
    }
    // For C:\DATA, A.VDF, B.VDF the folder ends at 7, so offset 0 means the name at 8. That name
    // ends at 13, and the 'B' at 14 makes the next position 15; after B.VDF a second NUL ends the
    // walk.
    const size_t name_at = at == 0 ? folder_end + 1 : at;
    const size_t name_end = name_at + std::strlen(buffer + name_at);
    pos = buffer[name_end + 1] ? position_of(name_end + 1) : nullptr;
    std::string folder(buffer, folder_end);
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return CString(folder + (buffer + name_at));
}

COLORREF* CColorDialog::GetSavedCustomColors() {
    static COLORREF saved[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return saved;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = GetSavedCustomColors();
    // An initial colour of 0 (black) leaves CC_RGBINIT out, and the dialog then starts from black
    // by itself.
    m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = OwnerWindow();
    return ModalResult(ChooseColorA(&m_cc));
}

CFontDialog::CFontDialog(LPLOGFONT initial, DWORD flags, CDC* printer, CWnd* parent) : CCommonDialog(parent) {
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags;
    if (initial) {
        // Copied, so the dialog writes the choice to m_lf and the caller's structure stays as it
        // was.
        m_lf = *initial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (printer) {
        m_cf.hDC = printer->GetSafeHdc();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = OwnerWindow();
    return ModalResult(ChooseFontA(&m_cf));
}
