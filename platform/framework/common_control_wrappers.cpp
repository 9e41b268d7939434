/*
 * Wraps the common controls and the rich edit control in classes whose methods turn typed
 * arguments into window messages. A typical method fills a zeroed structure on the stack, sends
 * its address with SendMessage and unpacks the answer, so the window must have been created first.
 * The control itself holds the state; nothing is cached here. Convenience overloads taking texts,
 * CTime or single values build the structure and hand it to the overload that takes a pointer to
 * it.
 */
#include "platform/framework/common_control_wrappers.h"

#include <vector>

#include "platform/framework/winapp.h"

IMPLEMENT_DYNCREATE(CToolTipCtrl, CWnd)
IMPLEMENT_DYNCREATE(CTabCtrl, CWnd)
IMPLEMENT_DYNCREATE(CListCtrl, CWnd)
IMPLEMENT_DYNCREATE(CProgressCtrl, CWnd)
IMPLEMENT_DYNCREATE(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNCREATE(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNCREATE(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNCREATE(CRichEditCtrl, CWnd)

namespace {

// Converts to local calendar fields. The C library counts years from 1900 and months from 0, so
// tm_year 124 and tm_mon 0 become 2024 and 1. Milliseconds stay 0.
SYSTEMTIME system_time_of(const CTime& time) {
    struct tm t = time.GetLocalTm();
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return st;
}

} // namespace

// ---- CToolTipCtrl.

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                    parent ? parent->m_hWnd : nullptr, nullptr);
}

// Builds the key by which the tool tip control knows a tool, the pair of hwnd and uId. Adding,
// deleting, reading and updating all go through here, so a tool is found again only with the same
// window and `tool_id` it was added with. A null window gives a record with nothing but its size
// set.
TOOLINFO CToolTipCtrl::ToolOf(CWnd* wnd, UINT_PTR tool_id) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    if (!wnd) return ti;
    if (tool_id == 0) {
        // The whole window is the tool; its parent hears the tool's notifications.
        HWND parent = ::GetParent(wnd->m_hWnd);
        // This flag makes the control read uId as a window handle instead of a number chosen by
        // the caller.
        ti.uFlags = TTF_IDISHWND;
        // A window without a parent stands in as its own owner.
        ti.hwnd = parent ? parent : wnd->m_hWnd;
        ti.uId = reinterpret_cast<UINT_PTR>(wnd->m_hWnd);
    } else {
        ti.hwnd = wnd->m_hWnd;
        ti.uId = tool_id;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect, UINT_PTR tool_id) {
    if (!wnd) return FALSE;
    TOOLINFO ti = ToolOf(wnd, tool_id);
    if (rect) ti.rect = *rect;
    ti.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT text_id, LPCRECT rect, UINT_PTR tool_id) {
    if (!wnd) return FALSE;
    TOOLINFO ti = ToolOf(wnd, tool_id);
    if (rect) ti.rect = *rect;
    ti.hinst = AfxGetResourceHandle();
    // The pointer carries a string resource number instead of an address; hinst names the module
    // whose resources hold that string.
    ti.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(text_id));
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR tool_id) {
    TOOLINFO ti = ToolOf(wnd, tool_id);
    SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
    // The control needs just mouse messages to time its tips, so a message loop may pass every
    // message here; others, and null, are dropped.
    if (!msg || msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) return;
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR tool_id) const {
    TOOLINFO ti = ToolOf(wnd, tool_id);
    constexpr int k_room = 256;
    ti.lpszText = text.GetBuffer(k_room);
    // Ending the buffer at once makes the result an empty text when the control writes nothing,
    // since ReleaseBuffer takes the length from the terminator.
    ti.lpszText[0] = '\0';
    SendMessage(TTM_GETTEXT, k_room, reinterpret_cast<LPARAM>(&ti));
    text.ReleaseBuffer();
}

void CToolTipCtrl::UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR tool_id) {
    // The text is replaced for the tool with this key; its rectangle is not part of the message's
    // work.
    TOOLINFO ti = ToolOf(wnd, tool_id);
    ti.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT text_id, CWnd* wnd, UINT_PTR tool_id) {
    TOOLINFO ti = ToolOf(wnd, tool_id);
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(text_id));
    SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
}

// ---- CTabCtrl.

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
}

int CTabCtrl::InsertItem(int index, LPCSTR text) {
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(text);
    return InsertItem(index, &item);
}

CSize CTabCtrl::SetItemSize(CSize size) {
    // Both sizes travel as two 16-bit halves, width in the low word: 80 by 20 is sent as
    // 0x00140050. The answer holds the previous size in the same form.
    LRESULT old =
        SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
    return CSize(LOWORD(old), HIWORD(old));
}

// ---- CListCtrl.

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTVIEW, nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int index, LPCSTR heading, int format, int width, int sub_item) {
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(heading);
    column.fmt = format;
    // -1 means not given: the mask bit stays clear and the control ignores the field. A width of 0
    // is a real width and is sent.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (sub_item != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = sub_item;
    }
    return InsertColumn(index, &column);
}

int CListCtrl::InsertItem(int index, LPCSTR text) {
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPSTR>(text);
    return InsertItem(&item);
}

// The row goes in wParam, so the structure needs just the column and the buffer. `max` counts the
// terminator, and the result is the number of characters copied.
int CListCtrl::GetItemText(int index, int sub_item, LPSTR buffer, int max) const {
    if (!buffer || max <= 0) return 0;
    LVITEM item{};
    item.iSubItem = sub_item;
    item.pszText = buffer;
    item.cchTextMax = max;
    return static_cast<int>(
        SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// Asks with a growing buffer until the text fits.
CString CListCtrl::GetItemText(int index, int sub_item) const {
    std::vector<char> buffer(256);
    for (;;) {
        int n = GetItemText(index, sub_item, buffer.data(), static_cast<int>(buffer.size()));
        // A count of size - 1 may be a text that fits exactly or one that was cut, so it is asked
        // for again. With 300 characters the first try returns 255 of 256 and fails the test; the
        // second, with 512 bytes, returns 300 and passes.
        if (n < static_cast<int>(buffer.size()) - 1) return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CListCtrl::SetItemText(int index, int sub_item, LPCSTR text) {
    LVITEM item{};
    item.iSubItem = sub_item;
    item.pszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// The structure starts zeroed, so the result is 0 when GetItem fills nothing in; a stored 0 looks
// the same.
DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

// `mask` selects the state bits to change and `state` gives their new values; a bit in `mask` but
// not in `state` is cleared, and bits outside `mask` keep their value.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEM item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    // The rectangle is input as well as output: LVM_GETITEMRECT reads from `left` which part of
    // the item is wanted, then overwrites it with the coordinates.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(
        SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int index, int sub_item, int code, CRect& rect) const {
    // Here two fields carry input, the wanted part in `left` and the column in `top`. Both must be
    // set before the message is sent, and the answer replaces them.
    rect.left = code;
    rect.top = sub_item;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index),
                                         reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    LVHITTESTINFO info{};
    info.pt = point;
    int index = HitTest(&info);
    if (flags) *flags = info.flags;
    return index;
}

// ---- CProgressCtrl and CSpinButtonCtrl.

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    PBRANGE range{};
    // The message's own result holds one limit only, so both are taken from the structure.
    SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    lower = range.iLow;
    upper = range.iHigh;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
}

// ---- CDateTimeCtrl and CMonthCalCtrl.

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(DATETIMEPICK_CLASS, nullptr, style, rect, parent, id);
}

DWORD CDateTimeCtrl::GetTime(CTime& time) const {
    SYSTEMTIME st{};
    DWORD result = GetTime(&st);
    // `time` keeps its earlier value unless the control holds a valid date; callers must test the
    // result before using it.
    if (result == static_cast<DWORD>(GDT_VALID)) time = CTime(st);
    return result;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
    // A null time sends GDT_NONE, which asks the control to show no date.
    WPARAM flag = static_cast<WPARAM>(time ? GDT_VALID : GDT_NONE);
    return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, flag, reinterpret_cast<LPARAM>(time)));
}

BOOL CDateTimeCtrl::SetTime(const CTime* time) {
    // The cast picks the SYSTEMTIME overload; a bare nullptr would fit both overloads and not
    // compile.
    if (!time) return SetTime(static_cast<const SYSTEMTIME*>(nullptr));
    SYSTEMTIME st = system_time_of(*time);
    return SetTime(&st);
}

CWnd* CDateTimeCtrl::GetMonthCalCtrl() const {
    HWND calendar = reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL));
    return calendar ? CWnd::FromHandle(calendar) : nullptr;
}

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(MONTHCAL_CLASS, nullptr, style, rect, parent, id);
}

BOOL CMonthCalCtrl::GetCurSel(CTime& time) const {
    SYSTEMTIME st{};
    if (!GetCurSel(&st)) return FALSE;
    // The calendar selects days, so the time of day is set to midnight. On failure `time` is left
    // untouched.
    time = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
    return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const CTime& time) {
    SYSTEMTIME st = system_time_of(time);
    return SetCurSel(&st);
}

BOOL CMonthCalCtrl::GetSelRange(SYSTEMTIME* first, SYSTEMTIME* last) const {
    // The message writes two adjacent entries, first day then last. Either output pointer may be
    // null when the caller wants just one end, and neither is written on failure.
    SYSTEMTIME range[2]{};
    if (!SendMessage(MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range))) return FALSE;
    if (first) *first = range[0];
    if (last) *last = range[1];
    return TRUE;
}

BOOL CMonthCalCtrl::SetSelRange(const SYSTEMTIME* first, const SYSTEMTIME* last) {
    if (!first || !last) return FALSE;
    // The two dates may lie apart in memory, while the message wants them side by side.
    SYSTEMTIME range[2] = {*first, *last};
    return static_cast<BOOL>(SendMessage(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range)));
}

// ---- CRichEditCtrl.

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(RICHEDIT_CLASSA, nullptr, style, rect, parent, id);
}

// EM_GETLINE takes the buffer's size in its first word.
int CRichEditCtrl::GetLine(int index, LPSTR buffer, int max) const {
    // Two bytes are the least that can hold the size word written below. That word is overwritten
    // by the line's text, and the returned count gives the length, as EM_GETLINE adds no
    // terminator.
    if (!buffer || max < 2) return 0;
    *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(max);
    return static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

CString CRichEditCtrl::GetTextRange(LONG first, LONG last) const {
    LONG length = GetTextLength();
    // A negative or too large end means the end of the text. With a length of 10, the range 4 to
    // -1 becomes 4 to 10 and gives six characters, while 12 to 20 becomes 12 to 10 and gives an
    // empty text.
    if (last < 0 || last > length) last = length;
    if (first < 0) first = 0;
    CString text;
    if (first >= last) return text;
    // The message writes last - first characters and a terminator, by which ReleaseBuffer then
    // finds the length.
    TEXTRANGE range{{first, last}, text.GetBuffer(static_cast<int>(last - first))};
    SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    text.ReleaseBuffer();
    return text;
}

void CRichEditCtrl::GetSel(LONG& first, LONG& last) const {
    CHARRANGE range{};
    GetSel(range);
    first = range.cpMin;
    last = range.cpMax;
}

void CRichEditCtrl::SetSel(LONG first, LONG last) {
    CHARRANGE range{first, last};
    SetSel(range);
}

// With no selection both ends are equal, and GetTextRange returns an empty text.
CString CRichEditCtrl::GetSelText() const {
    LONG first = 0, last = 0;
    GetSel(first, last);
    return GetTextRange(first, last);
}

// EM_GETCHARFORMAT or EM_SETCHARFORMAT for the default format or the selection's.
LRESULT CRichEditCtrl::CharFormatMessage(UINT message, WPARAM which, CHARFORMAT& format) const {
    // The control tells from cbSize which version of the structure it was given, so it is set here
    // for reading and writing alike, in the caller's own structure.
    format.cbSize = sizeof format;
    return SendMessage(message, which, reinterpret_cast<LPARAM>(&format));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
    return static_cast<DWORD>(CharFormatMessage(EM_GETCHARFORMAT, SCF_DEFAULT, format));
}

// Only the attributes whose bits the caller set in dwMask are changed.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
    return static_cast<BOOL>(CharFormatMessage(EM_SETCHARFORMAT, SCF_DEFAULT, format));
}

// The returned mask names the attributes that are the same throughout the selection; the value of
// one whose bit is missing should not be relied on.
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const {
    return static_cast<DWORD>(CharFormatMessage(EM_GETCHARFORMAT, SCF_SELECTION, format));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
    return static_cast<BOOL>(CharFormatMessage(EM_SETCHARFORMAT, SCF_SELECTION, format));
}
