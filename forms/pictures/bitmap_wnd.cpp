#include "forms/pictures/bitmap_wnd.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/messages/message_file.h"
#include "platform/base/global_memory.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/message_map.h"
#include "runtime/pictures/dib_helpers.h"

BEGIN_MESSAGE_MAP(CBitmapWnd, CWnd)
ON_WM_PAINT()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CBitmapWnd::CBitmapWnd() = default;

CBitmapWnd::~CBitmapWnd() {
    ReleasePicture();
}

void CBitmapWnd::ReleasePicture() {
    delete[] m_fileName;
    m_fileName = nullptr;
    if (m_dib) GlobalFree(m_dib);
    m_dib = nullptr;
}

void CBitmapWnd::SetFileName(const std::string& fileName) {
    ReleasePicture();
    m_fileName = new char[fileName.size() + 1];
    std::memcpy(m_fileName, fileName.c_str(), fileName.size() + 1);
}

void CBitmapWnd::SetDib(HGLOBAL dib) {
    ReleasePicture();
    m_dib = dib;
}

void CBitmapWnd::ReadFile() {
    if (m_dib) GlobalFree(m_dib);
    m_dib = nullptr;
    CFile file;
    // A file that is not there yet may come: the next paint looks again.
    if (!file.Open(m_fileName, CFile::modeRead | CFile::shareDenyWrite)) return;
    m_dib = ReadDibFile(file);
    // A file that is there but no bitmap has been reported once; it is not read again.
    delete[] m_fileName;
    m_fileName = nullptr;
}

void CBitmapWnd::OnPaint() {
    // Validated first, so that a box shown while painting does not make the window paint again behind it.
    ValidateRect(nullptr);
    if (m_fileName) ReadFile();
    if (!m_dib) return;
    CPalette palette;
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(m_dib));
    const LONG width = DibWidth(bytes), height = DibHeight(bytes);
    const bool coloured = DibColorCount(bytes) != 0;
    GlobalUnlock(m_dib);
    // Pictures of 16 bits and more have no colour table and are drawn without a palette.
    if (coloured && !MakeDibPalette(m_dib, palette)) {
        CMessageFile().ShowRuntimeError(0, "Unable to allocate memory for the bitmap palette.  Low on "
                                           "memory.  Cannot continue with picture.");
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The range ends where the picture's last column and row show at the window's far edge.
    const bool scrollsX = m_scroll && client.Width() < width, scrollsY = m_scroll && client.Height() < height;
    SetScrollRange(SB_HORZ, 0, scrollsX ? width - client.Width() : 0, TRUE);
    SetScrollRange(SB_VERT, 0, scrollsY ? height - client.Height() : 0, TRUE);
    GetClientRect(&client);
    RECT source{0, 0, width, height};
    if (m_scroll) {
        const int x = GetScrollPos(SB_HORZ), y = GetScrollPos(SB_VERT);
        source = RECT{x, y, x + client.Width(), y + client.Height()};
    }
    HDC dc = ::GetDC(m_hWnd);
    // What the picture does not cover (a picture smaller than the window, where the bars were) is cleared.
    if (m_scroll && (width < client.Width() || height < client.Height()))
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    DrawDib(dc, client, m_dib, source, coloured ? &palette : nullptr);
    ::ReleaseDC(m_hWnd, dc);
}

void CBitmapWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CWnd::OnHScroll(code, pos, bar);
    Scroll(SB_HORZ, code, pos);
}

void CBitmapWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    CWnd::OnVScroll(code, pos, bar);
    Scroll(SB_VERT, code, pos);
}

void CBitmapWnd::Scroll(int bar, UINT code, UINT pos) {
    const int p = GetScrollPos(bar);
    int low = 0, m = 0;
    GetScrollRange(bar, &low, &m);
    int to = p;
    switch (code) {
    case SB_LINEUP:
        if (p > 0) to = std::max(0, p - m / 16);
        break;
    case SB_LINEDOWN:
        if (p < m) to = std::min(m, p + m / 16);
        break;
    case SB_PAGEUP:
        if (p > 0) to = std::max(0, p - m / 4);
        break;
    case SB_PAGEDOWN:
        if (p < m) to = std::min(m, p + m / 4);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        to = int(pos);
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        if (p < m) to = m;
        break;
    case SB_ENDSCROLL:
        // The next paint draws the picture from the new position.
        Invalidate(TRUE);
        return;
    default:
        return;
    }
    if (to != p) SetScrollPos(bar, to, TRUE);
}
