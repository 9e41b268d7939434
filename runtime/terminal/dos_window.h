// CDOSWindow: the terminal window, an MDI child of the main frame that shows the screen engine's cells
// (terminal.h) and turns keystrokes into the system's key codes. It owns the font and cell metrics, the
// view's scroll position, the caret and the key queue; the screen's contents belong to the engine, which
// draws through the window's TerminalView side and tells it where the cursor is.
//
// Invariants: there is at most one terminal window in the process (CDOSWindow::Current()); it puts itself in
// place as the engine's view and as the key source while it exists. `visibleRows` <= `rows` and
// `visibleColumns`
// <= `columns`, `firstRow` + `visibleRows` <= `rows` and `firstColumn` + `visibleColumns` <= `columns` after
// every resize; the queue holds at most kTerminalKeyQueueLimit codes (a key that finds it full is dropped
// with a beep, the waiting ones stay).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/framework/cstring.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/framework/mdi_frame.h"
#include "runtime/terminal/terminal_view.h"

// Modifier bits of `modifiers`.
constexpr int kTerminalShift = 0x1000;
constexpr int kTerminalCtrl = 0x2000;
constexpr int kTerminalAlt = 0x4000;

// The most codes the key queue holds.
constexpr int kTerminalKeyQueueLimit = 256;

// The flags (high word of a key message) of a character typed as an Alt+keypad code: taken as it is.
constexpr UINT kTerminalAltKeypadFlags = 0xC038;
// The flags of the keypad's decimal key.
constexpr UINT kTerminalKeypadDecimalFlags = 0x53;

// The system's key code of a key pressed with the modifier bits held, and whether the character message that
// follows it is dropped. False for keys that are not translated on key-down.
struct TerminalKeyCode {
    int code;
    bool swallowsChar;
};
bool terminal_translate_key(UINT virtualKey, int modifiers, TerminalKeyCode* out);

class CDOSWindow : public CMDIChildWnd, public TerminalView {
    DECLARE_DYNCREATE(CDOSWindow)
public:
    // Reads the settings and makes the window at once, hidden, as an MDI child of the main frame.
    CDOSWindow();
    ~CDOSWindow() override;

    // The terminal window of the process, or nullptr.
    static CDOSWindow* Current();

    // Creates the screen engine's state over rows x columns with the start colours, and marks the terminal as
    // set up. Called once, right after construction.
    void InitTerminal();

    // Turns a code into queued keys (conversion to OEM, the keypad's decimal comma, Ctrl+Break's interrupt).
    void QueueKey(int code, UINT repeat, UINT flags);
    // Puts the caret at the terminal cursor when it lies in the shown part, else hides it.
    void UpdateCaret();

    // The key queue.
    int PopKey();
    int KeyCount() const { return keyCount; }
    // Gives the window the focus and serves messages until a key comes; -1 when none can come any more.
    int WaitKey();

    // The view the screen engine draws through.
    void TerminalDrawText(int length, const BYTE* bytes) override;
    void SetPaintColour(COLORREF colour) override { paintColour = colour; }
    void SetPaintBackground(COLORREF colour) override { paintBackground = colour; }
    void PlaceCaret(int row, int column) override;
    void ScrollCells(int top, int left, int bottom, int right, int rows) override;
    void PumpMessages() override;

    // Read by tests and the script runner.
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    int VisibleRows() const { return visibleRows; }
    int VisibleColumns() const { return visibleColumns; }
    int FirstRow() const { return firstRow; }
    int FirstColumn() const { return firstColumn; }
    int CellWidth() const { return cellWidth; }
    int CellHeight() const { return cellHeight; }
    BOOL CaretShown() const { return caretShown; }
    COLORREF PaintColour() const { return paintColour; }
    COLORREF PaintBackground() const { return paintBackground; }

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* old_focus);
    void OnKillFocus(CWnd* new_focus);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonDblClk(UINT flags, CPoint point);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void MakeFont(int cx, int cy);
    void MeasureCells();
    void FitView(int cx, int cy);
    void MakeCaret();
    // The new scroll position for a scroll-bar code; `position` unchanged when the code moves nothing.
    void Scroll(int bar, UINT code, int* position, int visible, int total);
    // Scrolled cells are moved on the screen in one go: the pixels move (or the rectangle is repainted) when
    // the view must be right: before a paint, before a wait for a key, when text falls outside the scrolled
    // rectangle, and on a timer while output goes on.
    void Settle();
    RECT CellPixels(const RECT& cells) const;

    COLORREF paintColour = 0;
    COLORREF paintBackground = 0;
    std::deque<int> keyQueue;
    int fontHeight = 12;
    int fontWidth = 10;
    int fontWeight = 0;
    CString fontName;
    std::unique_ptr<CFont> font;
    BYTE caretShown = 0;
    int rows = 25;
    int columns = 80;
    int visibleColumns = 0;
    int visibleRows = 0;
    int caretRow = 0;
    int caretColumn = 0;
    int firstColumn = 0;
    int firstRow = 0;
    int cellWidth = 1;
    int cellHeight = 1;
    BYTE ansiFont = 0;
    int swallowChar = 0;
    int modifiers = 0;
    int keyCount = 0;
    // Scrolling not yet shown: the cell rectangle, the rows it moved up (down when negative), and the cells
    // drawn into it meanwhile (in their places after the move), which the paint draws from the screen.
    RECT pendingRect{};
    int pendingRows = 0;
    RECT pendingDrawn{};
    bool pendingAnyDrawn = false;
    int startForeground = 0;
    int startBackground = 7;
};

// The oldest queued key of the terminal window, taken out; -1 when there is none (or no window).
int TerminalPopKey();
// True while a wait for a key finds the queue empty: the terminal asks for input.
bool TerminalWaitingForKey();

// The application's maker of the terminal window: a CDOSWindow made hidden under the main frame, with its
// terminal set up; nullptr when it could not be made.
CWnd* make_dos_window(CWnd* mainFrame);

// The terminal screen as UTF-8 text, one line a row ("" without a terminal).
std::string terminal_screen_text();
