// The framework's classes of the common controls: CToolTipCtrl, CTabCtrl, CListCtrl, CProgressCtrl,
// CSpinButtonCtrl, CDateTimeCtrl, CMonthCalCtrl and CRichEditCtrl. Each is a CWnd whose members send the
// control's messages (platform/controls/*.h); Create makes the control with the class name dialog templates
// use.
#pragma once

#include "platform/controls/date_time.h"
#include "platform/controls/list_view.h"
#include "platform/controls/progress_bar.h"
#include "platform/controls/rich_edit.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tooltips.h"
#include "platform/controls/up_down.h"
#include "platform/framework/ctime.h"
#include "platform/framework/cwnd.h"

// Turns C++ calls into window messages: an inline member packs its arguments into wParam and
// lParam, sends one message and casts the LRESULT to the declared type. The classes declare no
// per-object fields, so the control window holds the state and a getter asks it afresh. The window
// must therefore exist, through Create or an attached handle, before other members are of use.
// Structures go by pointer; the control reads or fills the caller's memory while SendMessage runs,
// so locals are enough for such calls.
class CToolTipCtrl : public CWnd {
    // Lets the framework make the object from its runtime class, which needs a default
    // constructor; declaring another constructor here would remove the implicit one. The macro
    // needs its IMPLEMENT_DYNCREATE counterpart in one source file.
    DECLARE_DYNCREATE(CToolTipCtrl)
public:
    // A tooltip control owned by `parent`'s window.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool for window `wnd` (its whole window, or `rect` of it with the id `tool_id`) with a text, a string
    // resource, or LPSTR_TEXTCALLBACK to ask the window each time.
    BOOL AddTool(CWnd* wnd, LPCSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR tool_id = 0);
    // Selected when the second argument is an integer id. A literal 0 there fits both this
    // overload and the string one, so the compiler rejects it as ambiguous.
    BOOL AddTool(CWnd* wnd, UINT text_id, LPCRECT rect = nullptr, UINT_PTR tool_id = 0);
    // Window and id together name a tool, so both must match what AddTool received.
    void DelTool(CWnd* wnd, UINT_PTR tool_id = 0);
    // Hands a mouse message of a tool's window to the control (the other messages are ignored).
    void RelayEvent(LPMSG msg);
    // Switches all tips of the control on or off; the registered tools stay, so a later
    // Activate(TRUE) needs no new AddTool.
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
    // TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW or TTDT_AUTOMATIC, in milliseconds.
    void SetDelayTime(DWORD which, int ms) {
        // The time travels in the low 16 bits only: 500 is sent as 0x01F4, while 70000 would be
        // cut to 4464.
        SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(static_cast<WORD>(ms), 0));
    }
    // TTDT_AUTOMATIC makes the control derive the initial, autopop and reshow times from this one
    // value, overwriting times set separately before.
    void SetDelayTime(UINT ms) { SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(ms)); }
    int GetDelayTime(DWORD which) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, which)); }
    // The text tool `tool_id` of `wnd` shows.
    void GetText(CString& text, CWnd* wnd, UINT_PTR tool_id = 0) const;
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR tool_id = 0);
    void UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR tool_id = 0);
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    // Setting a width also lets long texts wrap and honours line breaks in them; -1 removes the
    // limit. Returns the previous width.
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    void SetTipBkColor(COLORREF colour) { SendMessage(TTM_SETTIPBKCOLOR, colour); }
    void SetTipTextColor(COLORREF colour) { SendMessage(TTM_SETTIPTEXTCOLOR, colour); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }

private:
    // The tool structure naming tool `tool_id` of `wnd` (the window itself when the id is 0).
    static TOOLINFO ToolOf(CWnd* wnd, UINT_PTR tool_id);
};

// The control draws the tabs and not the pages: the program shows and hides its own page windows
// when the selection changes, and places them with AdjustRect.
class CTabCtrl : public CWnd {
    DECLARE_DYNCREATE(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
    // The caller sets item->mask to choose the fields to fetch; for text it also supplies the
    // buffer and its size in the structure.
    BOOL GetItem(int index, TCITEM* item) const {
        return static_cast<BOOL>(
            SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, TCITEM* item) {
        return static_cast<BOOL>(
            SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    // Returns the new tab's index, or -1 on failure. Tabs from `index` on move up by one, so
    // indices kept by the caller go stale.
    int InsertItem(int index, TCITEM* item) {
        return static_cast<int>(
            SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    int InsertItem(int index, LPCSTR text);
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
    BOOL GetItemRect(int index, LPRECT rect) const {
        return static_cast<BOOL>(
            SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
    // Returns the previously selected index, or -1 if there was none. The control sends no
    // TCN_SELCHANGE for this message, so the caller must switch the page itself.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
    // Unlike SetCurSel, on a control without the button style this also selects the tab and sends
    // the parent TCN_SELCHANGING and TCN_SELCHANGE.
    void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(index)); }
    // The point in `info` is in client coordinates. Returns -1 when no tab lies there, and the
    // control fills in the flags.
    int HitTest(TCHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // With `larger`, the window rectangle whose display area is `rect`; otherwise the display area of the
    // window rectangle `rect`.
    void AdjustRect(BOOL larger, LPRECT rect) {
        // The result overwrites `rect`, so copy it first if the original rectangle is still
        // needed.
        SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
    }
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size) {
        // Horizontal padding goes in the low word and vertical in the high word: (6, 3) is sent as
        // 0x00030006.
        SendMessage(TCM_SETPADDING, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    }
    int GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }
};

// An item is a row whose own text is sub-item 0; further columns show sub-items 1 and up in report
// view. Items are addressed by index, which changes with insertion, deletion and sorting, so
// lasting identity belongs in the item data.
class CListCtrl : public CWnd {
    DECLARE_DYNCREATE(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns.
    int InsertColumn(int index, const LVCOLUMN* column) {
        return static_cast<int>(
            SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
    }
    // A column with a heading, an alignment (LVCFMT_*), a width (-1: as the heading asks) and its sub-item.
    int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int index) {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index)));
    }
    // column->mask selects what is read; with LVCF_TEXT the caller must also supply a buffer and
    // its length.
    BOOL GetColumn(int index, LVCOLUMN* column) const {
        return static_cast<BOOL>(
            SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
    }
    BOOL SetColumn(int index, const LVCOLUMN* column) {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int index) const {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index)));
    }
    BOOL SetColumnWidth(int index, int width) {
        // The width occupies the low word. LVSCW_AUTOSIZE (-1) therefore leaves as 0x0000FFFF, and
        // the receiver must read that word as signed to get -1 back.
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)));
    }
    // Measures the text alone in the control's font; a column made exactly this wide would cut it
    // off, so add some padding.
    int GetStringWidth(LPCSTR text) const {
        return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text)));
    }

    // Items.
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // The structure carries the wanted position, hence wParam 0; its sub-item must be 0. Use the
    // returned index from then on, since a sorting list may place the item elsewhere; -1 means
    // failure.
    int InsertItem(const LVITEM* item) {
        return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    int InsertItem(int index, LPCSTR text);
    // Later items move down by one. When deleting several, go from the highest index to the
    // lowest: deleting 2 first would turn item 5 into 4.
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // The item and sub-item numbers are read from the structure, and its mask chooses the fields
    // to fetch.
    BOOL GetItem(LVITEM* item) const {
        return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(const LVITEM* item) {
        return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    // The text of an item (sub-item 0) or of one of its sub-items.
    CString GetItemText(int index, int sub_item) const;
    int GetItemText(int index, int sub_item, LPSTR buffer, int max) const;
    BOOL SetItemText(int index, int sub_item, LPCSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    // Only bits named in `mask` are meaningful in the result, so test LVIS_SELECTED with that same
    // bit in the mask.
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    BOOL SetItemState(int index, UINT state, UINT mask);
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int index, int sub_item, int code, CRect& rect) const;

    // Selection, focus and finding.
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // The search begins after `start`, and -1 includes the first item. To walk the selection,
    // start at -1 with LVNI_SELECTED and pass each result back in until -1 returns.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(
            SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
    }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int index) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index)); }
    // Also looks after `start`: following a match at 4, passing 4 resumes at item 5. Returns -1
    // when nothing matches.
    int FindItem(LVFINDINFO* find, int start = -1) const {
        return static_cast<int>(
            SendMessage(LVM_FINDITEM, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
    }
    int HitTest(LVHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // With `partial_ok` TRUE, an item already partly in view causes no scrolling.
    BOOL EnsureVisible(int index, BOOL partial_ok) {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partial_ok));
    }
    BOOL Scroll(CSize size) {
        // The amounts are relative. A negative cx survives the unsigned cast, because converting
        // WPARAM back to int restores it.
        return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy));
    }
    // Marks the items from `first` to `last` inclusive for repainting; the painting waits for the
    // next paint message unless UpdateWindow follows.
    BOOL RedrawItems(int first, int last) {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }
    BOOL Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    // `compare` receives the two items' data values, not their indices, plus `data`; set distinct
    // item data before sorting. It returns a negative, zero or positive number. The message takes
    // `data` in wParam and the function in lParam, the reverse of the parameter order here.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(
            SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
    }

    // Colours.
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    BOOL SetBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, colour)); }
    COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
    BOOL SetTextColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, colour)); }
    COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
    BOOL SetTextBkColor(COLORREF colour) {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, colour));
    }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNCREATE(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Widens both limits to int, so negative bounds keep their sign and both setters share one
    // message.
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    // Moves relative to the current position and returns the position before. A delta of -5
    // becomes a large unsigned WPARAM, but its low 32 bits read back as -5.
    int OffsetPos(int delta) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta)));
    }
    // Sets the amount StepIt adds, and returns the previous amount.
    int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
    // Returns the previous colour, whereas the list control's colour setters return success or
    // failure. CLR_DEFAULT restores the default colour.
    COLORREF SetBarColor(COLORREF colour) {
        return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, colour));
    }
    COLORREF SetBkColor(COLORREF colour) {
        return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, colour));
    }
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNCREATE(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) {
        // The upper limit belongs in the low word and the lower in the high word. SetRange(-5, 10)
        // sends 0xFFFB000A; swapping the two would reverse the direction of the arrows.
        SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
    void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    // The control writes through both addresses, one in each message parameter, before SendMessage
    // returns.
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
    int SetPos(int pos) {
        // The position is sent as a signed 16-bit value, so it must lie in -32768 to 32767 even if
        // SetRange32 set wider limits: 40000 becomes 0x9C40, read as -25536.
        return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0)));
    }
    // Returns the previous buddy. A null argument sends a null handle; otherwise the handle is
    // read at this moment, so create the buddy's window first.
    CWnd* SetBuddy(CWnd* buddy) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNCREATE(CDateTimeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // GDT_VALID, or GDT_NONE when the control shows no date (DTS_SHOWNONE).
    DWORD GetTime(SYSTEMTIME* time) const {
        // The control fills `time` only when the result is GDT_VALID; check that before using the
        // fields.
        return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    DWORD GetTime(CTime& time) const;
    // A null time asks for no date (GDT_NONE).
    BOOL SetTime(const SYSTEMTIME* time);
    // A bare nullptr fits both pointer overloads and does not compile; cast it to one of the two
    // pointer types to ask for no date.
    BOOL SetTime(const CTime* time);
    // A null format brings back the default format for the control's style.
    BOOL SetFormat(LPCSTR format) {
        return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format)));
    }
    COLORREF GetMonthCalColor(int which) const {
        return static_cast<COLORREF>(SendMessage(DTM_GETMCCOLOR, static_cast<WPARAM>(which)));
    }
    COLORREF SetMonthCalColor(int which, COLORREF colour) {
        return static_cast<COLORREF>(SendMessage(DTM_SETMCCOLOR, static_cast<WPARAM>(which), colour));
    }
    // The drop-down calendar while it is open, else null.
    CWnd* GetMonthCalCtrl() const;
};

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNCREATE(CMonthCalCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Applies to a single-selection calendar; with MCS_MULTISELECT the message fails, and
    // GetSelRange is the one to use.
    BOOL GetCurSel(SYSTEMTIME* time) const {
        return static_cast<BOOL>(SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(time)));
    }
    BOOL SetCurSel(const SYSTEMTIME* time) {
        return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(time)));
    }
    BOOL GetCurSel(CTime& time) const;
    BOOL SetCurSel(const CTime& time);
    int GetMaxSelCount() const { return static_cast<int>(SendMessage(MCM_GETMAXSELCOUNT)); }
    // Takes effect only with MCS_MULTISELECT, and fails otherwise.
    BOOL SetMaxSelCount(int days) {
        return static_cast<BOOL>(SendMessage(MCM_SETMAXSELCOUNT, static_cast<WPARAM>(days)));
    }
    // The first and last day of a multiple selection.
    BOOL GetSelRange(SYSTEMTIME* first, SYSTEMTIME* last) const;
    // Both end days count towards the limit from SetMaxSelCount: with a limit of 7, the 1st to the
    // 7th fits, but the 1st to the 8th is refused.
    BOOL SetSelRange(const SYSTEMTIME* first, const SYSTEMTIME* last);
    void GetToday(SYSTEMTIME* today) const { SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(today)); }
    // Null returns the control to the system's current date.
    void SetToday(const SYSTEMTIME* today) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(today)); }
    COLORREF GetColor(int which) const {
        return static_cast<COLORREF>(SendMessage(MCM_GETCOLOR, static_cast<WPARAM>(which)));
    }
    COLORREF SetColor(int which, COLORREF colour) {
        return static_cast<COLORREF>(SendMessage(MCM_SETCOLOR, static_cast<WPARAM>(which), colour));
    }
    int GetMonthDelta() const { return static_cast<int>(SendMessage(MCM_GETMONTHDELTA)); }
    // Sets how many months one click of a scroll button moves and returns the previous number; 0
    // means as many months as are displayed.
    int SetMonthDelta(int months) {
        return static_cast<int>(SendMessage(MCM_SETMONTHDELTA, static_cast<WPARAM>(months)));
    }
    // Gives the size needed to show one whole month, so a caller can create the control first and
    // then resize it to fit.
    BOOL GetMinReqRect(LPRECT rect) const {
        return static_cast<BOOL>(SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(rect)));
    }
    // The caller must set the structure's cbSize and its client point before the call.
    DWORD HitTest(PMCHITTESTINFO info) const {
        return static_cast<DWORD>(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
};

// Positions are zero-based character indices and ranges exclude their end, so 0 to 3 covers
// characters 0, 1 and 2. Editing shifts later positions, so fetch them again after a change.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNCREATE(CRichEditCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Text and lines.
    void LimitText(LONG chars = 0) { SendMessage(EM_EXLIMITTEXT, 0, chars); }
    LONG GetLimitText() const { return static_cast<LONG>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL read_only = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(read_only)));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetLine(int index, LPSTR buffer, int max) const;
    // Gives the index of the line's first character; -1 asks for the line with the caret, and a
    // line past the end yields -1.
    int LineIndex(int line = -1) const {
        return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
    }
    int LineLength(int index = -1) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
    }
    LONG LineFromChar(LONG index) const {
        return static_cast<LONG>(SendMessage(EM_EXLINEFROMCHAR, 0, index));
    }
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    void LineScroll(int lines, int chars = 0) {
        // The message wants the horizontal amount in wParam and the vertical in lParam, opposite
        // to the parameter order here.
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), static_cast<LPARAM>(lines));
    }
    LONG GetTextLength() const { return static_cast<LONG>(SendMessage(WM_GETTEXTLENGTH)); }
    // The text of characters `first` to `last` (exclusive; -1: the end).
    CString GetTextRange(LONG first, LONG last) const;
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    // Pass FALSE after saving, so that GetModify reports only edits made since.
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }

    // Selection, editing and finding.
    void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void GetSel(LONG& first, LONG& last) const;
    // A range of 0 to -1 selects the whole text.
    void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void SetSel(LONG first, LONG last);
    CString GetSelText() const;
    WORD GetSelectionType() const { return static_cast<WORD>(SendMessage(EM_SELECTIONTYPE)); }
    // With an empty selection this inserts at the caret. By default the change cannot be undone;
    // pass TRUE to keep it in the undo buffer.
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE) {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
    }
    // Where `find`'s text lies from its range on (FR_DOWN, FR_MATCHCASE, FR_WHOLEWORD); -1 when nowhere.
    LONG FindText(DWORD flags, FINDTEXTEX* find) const {
        // The search range and text go in through `find`, and the control stores the match in its
        // chrgText. To continue downwards, move the start of the search range to the end of that
        // match.
        return static_cast<LONG>(SendMessage(EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(find)));
    }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Format 0 asks whether any clipboard format the control accepts is present.
    BOOL CanPaste(UINT format = 0) const { return static_cast<BOOL>(SendMessage(EM_CANPASTE, format)); }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }

    // Formats and notifications.
    DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& format);
    // In a selection of mixed formatting, the mask shows which attributes are the same throughout;
    // fields outside it should not be relied on.
    DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
    // The mask in `format` limits the change: with only CFM_BOLD set, font and size stay as they
    // are.
    BOOL SetSelectionCharFormat(CHARFORMAT& format);
    // The background: the system's window colour, or `colour`. Returns the colour before.
    COLORREF SetBackgroundColor(BOOL system_colour, COLORREF colour) {
        // When `system_colour` is nonzero, the control ignores `colour`.
        return static_cast<COLORREF>(
            SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(system_colour), colour));
    }
    // Which notifications the parent receives (ENM_CHANGE, ENM_UPDATE, ...); returns the mask before.
    DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, mask)); }
    // Setting a mask replaces the old one, so add a notification by combining:
    // SetEventMask(GetEventMask() | ENM_CHANGE).
    DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }

private:
    // The caller chooses the message and, through `which`, the text it applies to. Being const, it
    // can be called from const getters and non-const setters alike.
    LRESULT CharFormatMessage(UINT message, WPARAM which, CHARFORMAT& format) const;
};
