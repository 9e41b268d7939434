// CBitmapWnd: the child window of a picture element in window style. It shows one BMP file, read at its
// first paint, either stretched to the window or at its natural size with scroll bars that reach the
// picture's last row and column. A line step moves a sixteenth and a page step a quarter of the bar's range.
#pragma once

#include <string>

#include "platform/framework/cwnd.h"

class CBitmapWnd : public CWnd {
public:
    CBitmapWnd();
    ~CBitmapWnd() override;

    // A new picture file (ANSI), read at the next paint, or a DIB the window takes over; either lets the
    // picture held go.
    void SetFileName(const std::string& fileName);
    void SetDib(HGLOBAL dib);

    char* m_fileName = nullptr; // null once the file has been read
    HGLOBAL m_dib = nullptr;
    int m_scroll = 0; // nonzero: natural size with scroll bars; 0: stretched

protected:
    void OnPaint();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ReadFile();
    void Scroll(int bar, UINT code, UINT pos);
    void ReleasePicture();
};
