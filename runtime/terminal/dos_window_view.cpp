// The terminal window as the screen engine's view: text drawn in runs at the caret, the caret, the moving of
// scrolled cells, and the repaint of exposed cells from the engine's screen.
#include <algorithm>
#include <string>

#include "platform/base/codepage.h"
#include "runtime/interp/interp_services.h"
#include "runtime/terminal/dos_window.h"
#include "runtime/terminal/terminal.h"

void CDOSWindow::OnPaint() {
    RECT update{};
    {
        // The cells are drawn afterwards through a client DC, as text is at other times.
        CPaintDC dc(this);
        update = dc.m_ps.rcPaint;
    }
    if (!TerminalIsCreated()) return;
    int lastRow = firstRow + std::max(visibleRows, 1) - 1;
    int lastColumn = firstColumn + std::max(visibleColumns, 1) - 1;
    if (rows != 0) lastRow = std::min(lastRow, rows - 1);
    if (columns != 0) lastColumn = std::min(lastColumn, columns - 1);
    auto clamp = [](int value, int last) { return std::clamp(value, 0, std::max(last, 0)); };
    int top = clamp(update.top / cellHeight + firstRow, lastRow);
    int bottom = clamp(update.bottom / cellHeight + firstRow, lastRow);
    int left = clamp(update.left / cellWidth + firstColumn, lastColumn);
    int right = clamp(update.right / cellWidth + firstColumn, lastColumn);
    TerminalBeginOutput(0);
    TerminalRepaintRegion(top, left, bottom, right);
    TerminalFlush();
    TerminalEndOutput();
    UpdateCaret();
}

void CDOSWindow::UpdateCaret() {
    bool inside = caretRow >= firstRow && caretRow < firstRow + visibleRows && caretColumn >= firstColumn &&
                  caretColumn < firstColumn + visibleColumns;
    if (inside) {
        // An underline in the bottom quarter of the cell.
        SetCaretPos(CPoint((caretColumn - firstColumn) * cellWidth,
                           cellHeight * (caretRow - firstRow + 1) - cellHeight / 4));
        ShowCaret();
        caretShown = 1;
    } else if (caretShown) {
        HideCaret();
        caretShown = 0;
    }
    PumpMessages();
}

void CDOSWindow::TerminalDrawText(int length, const BYTE* bytes) {
    if (length <= 0 || !font) return;
    if (caretShown) {
        HideCaret();
        caretShown = 0;
    }
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    if (ansiFont) text = oem_to_ansi(text);
    {
        CClientDC dc(this);
        int saved = dc.SaveDC();
        dc.SelectObject(font.get());
        dc.SetBkColor(paintBackground);
        dc.SetTextColor(paintColour);
        dc.TextOut((caretColumn - firstColumn) * cellWidth, (caretRow - firstRow) * cellHeight, text.data(),
                   static_cast<int>(text.size()));
        dc.RestoreDC(saved);
    }
    caretColumn += length;
    UpdateCaret();
    UpdateWindow();
    PumpMessages();
}

void CDOSWindow::PlaceCaret(int row, int column) {
    caretRow = row;
    caretColumn = column;
    UpdateCaret();
}

// The pixels of the rectangle's shown part move; the strip that comes free is repainted by the paint handler.
void CDOSWindow::ScrollCells(int top, int left, int bottom, int right, int rowsUp) {
    if (rowsUp == 0) return;
    RECT area{(left - firstColumn) * cellWidth, (top - firstRow) * cellHeight, (right + 1 - firstColumn) * cellWidth,
              (bottom + 1 - firstRow) * cellHeight};
    RECT client{};
    GetClientRect(&client);
    RECT shown{};
    if (!::IntersectRect(&shown, &area, &client)) return;
    ::ScrollWindowEx(m_hWnd, 0, -rowsUp * cellHeight, &shown, &shown, nullptr, nullptr, SW_INVALIDATE);
}

void CDOSWindow::PumpMessages() { interpreter_host().PumpAppMessages(); }
