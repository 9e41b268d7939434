// The terminal window as the screen engine's view: text drawn in runs at the caret, the caret, the moving of
// scrolled cells, and the repaint of exposed cells from the engine's screen.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/base/codepage.h"
#include "runtime/terminal/dos_window.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_host.h"

namespace {

// The timer that shows scrolling while output goes on, and how often.
constexpr UINT_PTR kSettleTimer = 0x4B35;
// The timer is set when a move starts waiting and not again for moves that join it, so steady
// scrolling still shows about every 40 ms.
constexpr UINT kSettleMs = 40;

// All edges are cell numbers and inclusive, unlike a pixel RECT, so a rectangle of one cell has
// left equal to right.
bool inside(const RECT& outer, int top, int left, int bottom, int right) {
    return top >= outer.top && bottom <= outer.bottom && left >= outer.left && right <= outer.right;
}

} // namespace

// Settle comes first so that the cells a waiting move exposes belong to the update region before
// it is read. The paint DC then validates that region, so UpdateWindow, called as the text is
// drawn, does not ask for the same cells again.
void CDOSWindow::OnPaint() {
    Settle();
    RECT update{};
    {
        // The cells are drawn afterwards through a client DC, as text is at other times.
        CPaintDC dc(this);
        update = dc.m_ps.rcPaint;
    }
    if (!TerminalIsCreated()) return;
    int lastRow = firstRow + std::max(visibleRows, 1) - 1;
    int lastColumn = firstColumn + std::max(visibleColumns, 1) - 1;
    // A row count of 0 sets no limit. With firstRow 5 and 20 visible rows the last row is 24, cut
    // to 23 when there are 24 rows.
    if (rows != 0) lastRow = std::min(lastRow, rows - 1);
    if (columns != 0) lastColumn = std::min(lastColumn, columns - 1);
    // std::clamp needs its upper bound not below its lower one, hence the inner max.
    auto clamp = [](int value, int last) { return std::clamp(value, 0, std::max(last, 0)); };
    // Pixels become cells. The bottom and right edges of the update rectangle are exclusive, so
    // one cell too many may be repainted: with 16-pixel rows and firstRow 5, pixels 32 to 48 give
    // rows 7 to 8.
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
        // Windows counts HideCaret calls, and each needs its own ShowCaret. Hiding only while
        // caretShown is set keeps the count from growing.
        HideCaret();
        caretShown = 0;
    }
    // Message handlers can run inside this call, so the window's state may have changed when it
    // returns.
    PumpMessages();
}

// Draws at the caret, one cell for each byte, and moves the caret on without wrapping to another
// row.
void CDOSWindow::TerminalDrawText(int length, const BYTE* bytes) {
    if (length <= 0 || !font) return;
    // While a move waits, the pixels lag behind the engine's cells. Text wholly inside the moving
    // rectangle is only recorded. Other text makes the move happen first, since it would otherwise
    // be drawn on pixels about to shift.
    if (pendingRows != 0) {
        if (inside(pendingRect, caretRow, caretColumn, caretRow, caretColumn + length - 1)) {
            // Drawn by the paint that follows the move, from the screen's cells.
            // Cell rectangles are inclusive: joined by their bounds.
            RECT drawn{caretColumn, caretRow, caretColumn + length - 1, caretRow};
            if (pendingAnyDrawn)
                drawn = RECT{std::min(drawn.left, pendingDrawn.left), std::min(drawn.top, pendingDrawn.top),
                             std::max(drawn.right, pendingDrawn.right),
                             std::max(drawn.bottom, pendingDrawn.bottom)};
            pendingDrawn = drawn;
            pendingAnyDrawn = true;
            caretColumn += length;
            UpdateCaret();
            return;
        }
        Settle();
    }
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
    // Paints whatever is still invalid at once, without waiting for the message queue to run
    // empty.
    UpdateWindow();
    PumpMessages();
}

void CDOSWindow::PlaceCaret(int row, int column) {
    caretRow = row;
    caretColumn = column;
    UpdateCaret();
}

// The move is only noted here; Settle carries it out.
void CDOSWindow::ScrollCells(int top, int left, int bottom, int right, int rowsUp) {
    if (rowsUp == 0) return;
    RECT cells{left, top, right, bottom};
    bool sameRect = cells.left == pendingRect.left && cells.top == pendingRect.top &&
                    cells.right == pendingRect.right && cells.bottom == pendingRect.bottom;
    // Only moves of the same rectangle in the same direction are added up. One row up and one row
    // down would sum to 0, although the cells pushed out at the edge are lost and need a repaint.
    if (pendingRows != 0 && (!sameRect || (pendingRows > 0) != (rowsUp > 0))) Settle();
    if (pendingRows == 0) {
        pendingRect = cells;
        SetTimer(kSettleTimer, kSettleMs, nullptr);
    }
    pendingRows += rowsUp;
    if (pendingAnyDrawn) {
        // What was drawn moves with the cells; what leaves the rectangle is gone.
        ::OffsetRect(&pendingDrawn, 0, -rowsUp);
        pendingDrawn.top = std::max(pendingDrawn.top, pendingRect.top);
        pendingDrawn.bottom = std::min(pendingDrawn.bottom, pendingRect.bottom);
        // Example: text noted in row 10 is in row 9 after one row up. Once the clipped top passes
        // the bottom, nothing noted remains.
        pendingAnyDrawn = pendingDrawn.top <= pendingDrawn.bottom;
    }
}

// Inclusive cells become a pixel rectangle with exclusive right and bottom edges, hence the + 1:
// with 8-pixel columns, column 0 alone spans 0 to 8.
RECT CDOSWindow::CellPixels(const RECT& cells) const {
    return RECT{(cells.left - firstColumn) * cellWidth, (cells.top - firstRow) * cellHeight,
                (cells.right + 1 - firstColumn) * cellWidth, (cells.bottom + 1 - firstRow) * cellHeight};
}

// Carries out the summed move as one scroll. A pendingRows of 0 means that no move waits, whatever
// pendingRect still holds.
void CDOSWindow::Settle() {
    if (pendingRows == 0) return;
    KillTimer(kSettleTimer);
    int rowsUp = pendingRows;
    pendingRows = 0;
    RECT area = CellPixels(pendingRect);
    RECT client{};
    GetClientRect(&client);
    RECT shown{};
    if (::IntersectRect(&shown, &area, &client)) {
        // The difference of inclusive edges is the height less one. For rows 0 to 24, a move of 25
        // leaves no old row to keep, so all of it is repainted.
        if (std::abs(rowsUp) > pendingRect.bottom - pendingRect.top) {
            ::InvalidateRect(m_hWnd, &shown, FALSE);
        } else {
            ::ScrollWindowEx(m_hWnd, 0, -rowsUp * cellHeight, &shown, &shown, nullptr, nullptr,
                             SW_INVALIDATE);
            // The noted text never reached the pixels that were scrolled. pendingDrawn has
            // followed each move, so it already names the cells' final places.
            if (pendingAnyDrawn) {
                RECT drawn = CellPixels(pendingDrawn);
                ::InvalidateRect(m_hWnd, &drawn, FALSE);
            }
        }
    }
    pendingAnyDrawn = false;
}

void CDOSWindow::OnTimer(UINT_PTR id) {
    if (id == kSettleTimer) {
        Settle();
        return;
    }
    CMDIChildWnd::OnTimer(id);
}

void CDOSWindow::PumpMessages() {
    terminal_host().PumpAppMessages();
}
