// The terminal window: creation, settings, font and cell metrics, scrolling of the view, focus, mouse and
// help. Keys are in dos_window_keys.cpp, drawing for the screen engine in dos_window_view.cpp.
#include "runtime/terminal/dos_window.h"

#include <algorithm>

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/utilities.h"
#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "platform/framework/winapp.h"
#include "platform/testing/script_runner.h"
#include "runtime/terminal/run_interrupt.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"
#include "runtime/terminal/terminal_process_state.h"

// Keeps a window, its font and a grid of character cells in step, and lends the window to the
// screen engine as view and key source. The constructor reads the settings, registers the window
// in the shared process state and creates it; make_dos_window then sets up the engine, and the
// destructor takes it all back. Each resize works in a fixed order: pending scrolling, font, cell
// size, visible part, caret. Scroll-bar steps change just the first shown row or column, and the
// picture follows when the scrolling ends.
IMPLEMENT_DYNCREATE(CDOSWindow, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CDOSWindow, CMDIChildWnd)
ON_WM_CHAR()
ON_WM_SYSCHAR()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONDBLCLK()
ON_WM_HELPINFO()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr const char* kWindowSection = "START Window";
// Child, clip-siblings, caption, system menu, sizing border, minimise and maximise boxes, both scroll bars.
constexpr DWORD kTerminalStyle = 0x44FF0000;
constexpr LONG kLeftClickMessage = 51110;
constexpr LONG kFontFailedMessage = 51103;
constexpr int kFontFailedExit = 34;
// The listing commands a right click runs, by the "Editor Right Click" setting (others: the first).
constexpr UINT kListingCommand = 32768;
// The setting is an index here, and the commands are not in numeric order: 1 gives 32781, 2 gives
// 32783 and 3 gives 32782.
constexpr UINT kRightClickCommands[] = {kListingCommand, 32781, 32783, 32782};
constexpr DWORD kTerminalHelpContext = 1006;

// A palette index read from the settings: the palette has 8 colours, other indexes are brought into its
// range.
int palette_index(int index) {
    return std::clamp(index, 0, 7);
}

// The window's side of the key source: its wait, and a poll that waits only when a key is queued.
int window_wait() {
    // The window is looked up at each call, so a wait begun after it has gone gets -1 rather than
    // a stale pointer.
    return terminal_process_state().window ? terminal_process_state().window->WaitKey() : -1;
}
int window_poll() {
    return terminal_process_state().window && terminal_process_state().window->KeyCount() > 0
               ? terminal_process_state().window->WaitKey()
               : -1;
}
// The engine is given this table's address, so it must live as long as the program, not on a
// stack.
const TerminalKeySource kWindowKeys{&window_wait, &window_poll};

} // namespace

CDOSWindow* CDOSWindow::Current() {
    return terminal_process_state().window;
}

CDOSWindow::CDOSWindow() {
    CUtilities settings;
    fontName = settings.GetRegistryString(kWindowSection, "Font Name", "TERMINAL").c_str();
    // A height or width of 0 is allowed and means that MakeFont works it out from the client area.
    fontHeight = settings.GetRegistryInt(kWindowSection, "Font Height", 12);
    fontWidth = settings.GetRegistryInt(kWindowSection, "Font Width", 10);
    fontWeight = settings.GetRegistryInt(kWindowSection, "Font Weight", 0);
    // Negative counts become 0, and 0 stands for "as many as fit", which FitView fills in at a
    // resize.
    columns = std::max(settings.GetRegistryInt(kWindowSection, "Window Columns", 80), 0);
    rows = std::max(settings.GetRegistryInt(kWindowSection, "Window Rows", 25), 0);
    startForeground = palette_index(settings.GetRegistryInt(kWindowSection, "Start Foreground Color", 0));
    startBackground = palette_index(settings.GetRegistryInt(kWindowSection, "Start Background Color", 7));
    paintColour = TerminalPalette[startForeground];
    paintBackground = TerminalPalette[startBackground];
    // Create sends messages to the window before it returns, so the fields and registrations are
    // in place first.
    terminal_process_state().window = this;
    TerminalSetKeySource(&kWindowKeys);
    script_runner_set_terminal({&terminal_screen_text, &TerminalWaitingForKey});
    // The window's background shows beside the cells when the window is wider or taller than the screen.
    Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
           "", kTerminalStyle, rectDefault);
}

CDOSWindow::~CDOSWindow() {
    // A window that is no longer the registered one must not take the key source and the engine
    // away from its successor.
    if (terminal_process_state().window != this) return;
    terminal_process_state().window = nullptr;
    TerminalSetKeySource(nullptr);
    script_runner_set_terminal({});
    // The screen engine draws through this window: its state goes with it.
    TerminalDestroy();
}

// The engine gets at least one row and one column, even if the client area was empty and a count
// is still 0.
void CDOSWindow::InitTerminal() {
    // Rows or columns of 0 took what the client area holds at the first resize.
    TerminalCreate(this, std::max(rows, 1), std::max(columns, 1), startForeground, startBackground);
}

CWnd* make_dos_window(CWnd* mainFrame) {
    (void)mainFrame;
    auto* window = new CDOSWindow;
    if (!window->GetSafeHwnd()) return nullptr; // the framework deleted it when creation failed
    window->InitTerminal();
    return window;
}

// ---- font, metrics and the shown part ----

void CDOSWindow::OnSize(UINT type, int cx, int cy) {
    CMDIChildWnd::OnSize(type, cx, cy);
    // Pending scrolling is counted in cells, so it is shown while the old cell size still holds.
    Settle();
    MakeFont(cx, cy);
    // Measuring needs the new font, FitView divides by the measured cell, and the caret takes its
    // size from it; these steps cannot change places.
    MeasureCells();
    FitView(cx, cy);
    MakeCaret();
    UpdateCaret();
}

void CDOSWindow::MakeFont(int cx, int cy) {
    font.reset();
    // A fixed setting wins; otherwise the client area is shared out: 400 pixels over 25 rows give
    // 16. If the row count is 0 as well, the height stays 0 and the font mapper picks its default.
    int height = fontHeight != 0 ? fontHeight : (rows != 0 ? cy / rows : 0);
    int width = fontWidth != 0 ? fontWidth : (columns != 0 ? cx / columns : 0);
    auto made = std::make_unique<CFont>();
    if (!made->CreateFont(height, width, 0, 0, fontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, fontName)) {
        // There is no fallback font: the error is shown and the program ends with code 34, as the
        // measuring and drawing need one.
        CMessageFile().ShowError(kFontFailedMessage);
        ExitProgramWithCode(kFontFailedExit);
    }
    font = std::move(made);
}

void CDOSWindow::MeasureCells() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font.get());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The old font goes back before the device context is released, so that ours is not left
    // selected and can be deleted later.
    dc.SelectObject(old);
    // At least 1, because FitView divides by both cell sizes.
    cellWidth = std::max<int>(tm.tmAveCharWidth, 1);
    cellHeight = std::max<int>(tm.tmHeight + tm.tmExternalLeading, 1);
    ansiFont = tm.tmCharSet == ANSI_CHARSET ? 1 : 0;
}

void CDOSWindow::FitView(int cx, int cy) {
    // Rounds up, so a cell cut off at the edge counts as visible: 645 pixels at 8 a cell give 652
    // / 8 = 81, which the cap below brings to 80 for an 80-column screen.
    visibleColumns = (std::max(cx, 0) + cellWidth - 1) / cellWidth;
    // The count is taken from the window just once: when it is no longer 0, later resizes change
    // only the visible part. An empty client area leaves it 0 for the next resize.
    if (columns == 0)
        columns = visibleColumns;
    else
        visibleColumns = std::min(visibleColumns, columns);
    visibleRows = (std::max(cy, 0) + cellHeight - 1) / cellHeight;
    if (rows == 0)
        rows = visibleRows;
    else
        visibleRows = std::min(visibleRows, rows);
    // A window that grew while scrolled would show cells past the end, so the view moves back:
    // with 80 columns, 60 visible and the first at 30, it becomes 20.
    if (firstColumn + visibleColumns > columns) firstColumn = std::max(columns - visibleColumns, 0);
    if (firstRow + visibleRows > rows) firstRow = std::max(rows - visibleRows, 0);
    // The range ends at the largest valid first column, not at the column count. When everything
    // fits it is 0 to 0, which hides the bar. Redrawing is left to SetScrollPos.
    SetScrollRange(SB_HORZ, 0, std::max(columns - visibleColumns, 0), FALSE);
    SetScrollRange(SB_VERT, 0, std::max(rows - visibleRows, 0), FALSE);
    SetScrollPos(SB_HORZ, firstColumn, TRUE);
    SetScrollPos(SB_VERT, firstRow, TRUE);
}

void CDOSWindow::MakeCaret() {
    // A bar a quarter of a cell high: 4 pixels for a cell of 16. Below 4 the result is 0, for
    // which Windows uses its border height.
    CreateSolidCaret(cellWidth, cellHeight / 4);
}

// ---- scrolling of the view ----

void CDOSWindow::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    CMDIChildWnd::OnHScroll(code, pos, bar);
    Scroll(SB_HORZ, code, &firstColumn, visibleColumns, columns);
}

void CDOSWindow::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    CMDIChildWnd::OnVScroll(code, pos, bar);
    Scroll(SB_VERT, code, &firstRow, visibleRows, rows);
}

// The view is redrawn once, when the scrolling ends.
void CDOSWindow::Scroll(int bar, UINT code, int* position, int visible, int total) {
    // This refers to firstColumn or firstRow itself, so each step takes effect on the view's
    // position at once.
    int& p = *position;
    switch (code) {
    case SB_LINEUP:
        if (p > 0) p--;
        break;
    case SB_LINEDOWN:
        // The last valid position is total - visible; one step further would show a row or column
        // that does not exist.
        if (p + visible < total) p++;
        break;
    case SB_PAGEUP:
        p = visible < p ? p - visible : 0;
        break;
    case SB_PAGEDOWN:
        // A page that would run past the end stops at the last full view. With 25 rows and 10
        // visible, 3 goes to 13, but 8 goes to 15, since 25 is less than 28.
        if (visible < total) p = total < p + 2 * visible ? total - visible : p + visible;
        break;
    case SB_TOP:
        p = 0;
        break;
    case SB_BOTTOM:
        if (visible < total) p = total - visible;
        break;
    case SB_ENDSCROLL:
        // Pending scrolling is settled before the thumb is set and the whole window is marked for
        // repainting from the new position.
        Settle();
        SetScrollPos(bar, p, TRUE);
        Invalidate(TRUE);
        break;
    default: // the thumb's moves are not followed
        break;
    }
}

// ---- focus, mouse and help ----

BOOL CDOSWindow::OnEraseBkgnd(CDC* dc) {
    (void)dc;
    // Default passes the message on to the window procedure, which fills the background with the
    // class brush.
    return static_cast<BOOL>(Default());
}

void CDOSWindow::OnSetFocus(CWnd* old_focus) {
    CMDIChildWnd::OnSetFocus(old_focus);
    // Windows has one caret per message queue, shared by the thread's windows, so it is made anew
    // each time the focus arrives.
    MakeCaret();
    UpdateCaret();
}

void CDOSWindow::OnKillFocus(CWnd* new_focus) {
    CMDIChildWnd::OnKillFocus(new_focus);
    // HideCaret calls add up, and each needs its own ShowCaret; hiding a caret that is already
    // hidden would keep it away later.
    if (caretShown) HideCaret();
    caretShown = 0;
}

void CDOSWindow::OnLButtonDown(UINT flags, CPoint point) {
    // The setting defaults to 1, so the message appears unless it has been set to something else.
    // The click is passed on either way.
    if (CUtilities().GetRegistryInt(kWindowSection, "Left button click error", 1) == 1) {
        LPCSTR title = AfxGetAppName();
        message_box_service().Show(title ? title : "", CMessageFile().LoadText(kLeftClickMessage), BOX_OK);
    }
    CMDIChildWnd::OnLButtonDown(flags, point);
}

void CDOSWindow::OnRButtonDown(UINT flags, CPoint point) {
    CUtilities settings;
    // "Enable Stop" decides what the right button is for: at 0 a click runs a listing command,
    // otherwise a click does nothing special and a double click asks for a break.
    if (settings.GetRegistryInt("Debugger", "Enable Stop", 0) == 0) {
        int choice = settings.GetRegistryInt("Initialization", "Editor Right Click", 0);
        UINT command = choice >= 1 && choice <= 3 ? kRightClickCommands[choice] : kListingCommand;
        // SendMessage waits, so the command has run before the click goes on to the base class.
        if (CWnd* frame = AfxGetMainWnd()) frame->SendMessage(WM_COMMAND, command, 0);
    }
    CMDIChildWnd::OnRButtonDown(flags, point);
}

void CDOSWindow::OnRButtonDblClk(UINT flags, CPoint point) {
    // This only raises a flag; the running program is not stopped here. Double clicks arrive
    // because the window class has CS_DBLCLKS.
    if (CUtilities().GetRegistryInt("Debugger", "Enable Stop", 0) != 0)
        run_interrupt_state().breakRequest = 1;
    CMDIChildWnd::OnRButtonDblClk(flags, point);
}

BOOL CDOSWindow::OnHelpInfo(HELPINFO* info) {
    if (info && info->iContextType == HELPINFO_WINDOW)
        ::HtmlHelp(m_hWnd, "ostmenu.chm", HH_HELP_CONTEXT, kTerminalHelpContext);
    return CMDIChildWnd::OnHelpInfo(info);
}

std::string terminal_screen_text() {
    TerminalState* state = TerminalGetState();
    // Reached through the script runner too, which may ask before the engine is set up; the answer
    // is then an empty text.
    if (!state || !state->screen) return "";
    TerminalWindow* screen = state->screen;
    std::string text;
    std::string row;
    for (int r = 0; r < screen->rows; r++) {
        row.clear();
        for (int c = 0; c < screen->columns; c++)
            row += static_cast<char>(terminal_cell_char(screen, terminal_ring_index(screen, r, c)));
        // The row is converted as a whole, one OEM byte a cell, so a UTF-8 line can have more
        // bytes than the screen has columns. Trailing blanks stay, and the last row ends with a
        // line feed as well.
        text += oem_to_utf8(row);
        text += '\n';
    }
    return text;
}
