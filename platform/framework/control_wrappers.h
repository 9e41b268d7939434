// The framework's classes of the standard controls: CButton, CStatic, CEdit, CListBox, CComboBox and
// CScrollBar. Each is a CWnd whose members send the control's messages; Create makes the control with the
// class name the dialog templates use.
#pragma once

#include "platform/controls/controls.h"
#include "platform/framework/cwnd.h"

class CBitmap;

// Serves push buttons, check boxes, radio buttons and group boxes alike: the BS_ bits in the style
// given to Create choose the kind, and with it which members have an effect.
class CButton : public CWnd {
    DECLARE_DYNCREATE(CButton)
public:
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // 0 is unchecked, 1 checked and 2 the grey state of a three-state button; a push button
    // answers 0.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // A set of bits, not a single value: the check state comes with the pushed and focus flags, so
    // test it with a mask.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes only the pressed look; the check state stays as it is.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The low 16 bits of a window style belong to the control's class, the high ones to windows in
    // general: 0x50010003 gives 3.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the handle set before, or null. The button does not take the bitmap over: the caller
    // keeps the new one alive while it is shown and deletes the old one.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
};

class CStatic : public CWnd {
    DECLARE_DYNCREATE(CStatic)
public:
    // The default id is the 16-bit form of -1, the usual id of labels that nobody looks up.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    // Shows only in a control made with SS_BITMAP. The previous handle comes back, and freeing it
    // is up to the caller.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // The counterpart for a control made with SS_ICON; it too returns the handle it replaces.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
};

class CEdit : public CWnd {
    DECLARE_DYNCREATE(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void GetSel(int& start, int& end) const;
    // Start in the low word, end in the high word. Positions past 65535 do not fit, so long texts
    // need the two-reference form.
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void SetSel(int start, int end, BOOL no_scroll = FALSE);
    // Takes the packed form. The cast to SHORT keeps the special value -1: 0xFFFF0000 becomes
    // start 0, end -1 and selects everything, where a plain word would give 65535.
    void SetSel(DWORD selection, BOOL no_scroll = FALSE) {
        SetSel(static_cast<SHORT>(LOWORD(selection)), static_cast<SHORT>(HIWORD(selection)), no_scroll);
    }
    // With nothing selected the text goes in at the caret. Unless can_undo is set, Undo cannot
    // take the change back.
    void ReplaceSel(LPCSTR text, BOOL can_undo = FALSE) {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(can_undo), reinterpret_cast<LPARAM>(text));
    }
    // Limits what the user can type or paste, not what WM_SETTEXT puts in; 0 asks for the
    // control's largest limit.
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    void SetLimitText(UINT chars) { SendMessage(EM_SETLIMITTEXT, chars); }
    // The flag is set by the user's edits and stays set until SetModify(FALSE), which a caller
    // sends after saving.
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, static_cast<WPARAM>(modified)); }
    BOOL SetReadOnly(BOOL read_only = TRUE) {
        return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(read_only)));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    int GetLine(int index, LPSTR buffer, int max) const;
    // The position of a line's first character; -1 means the line with the caret. A line past the
    // end gives -1.
    int LineIndex(int line = -1) const {
        return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
    }
    int LineLength(int line = -1) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(line)));
    }
    // The reverse of LineIndex; -1 asks for the line of the caret, or the one where the selection
    // starts.
    int LineFromChar(int index = -1) const {
        return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(index)));
    }
    int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    // The message takes the columns first and the lines second, the reverse of the order here.
    // Both are relative, and negative values scroll back.
    void LineScroll(int lines, int chars = 0) {
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), static_cast<LPARAM>(lines));
    }
    BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // The cast to BYTE keeps a character above 127 from being sign-extended into a huge WPARAM. 0
    // shows the text plainly again.
    void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<BYTE>(ch)); }
    // Stops are in dialog units, not pixels. The control is not redrawn by this, so text already
    // shown needs an Invalidate.
    BOOL SetTabStops(int count, const int* stops) {
        return static_cast<BOOL>(
            SendMessage(EM_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
    }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};

// Items are named by zero-based index, and inserting or deleting one shifts those after it.
// Failures come back as negative values (LB_ERR, LB_ERRSPACE), so check results before using them
// as indexes.
class CListBox : public CWnd {
    DECLARE_DYNCREATE(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection, and the control then answers LB_ERR although nothing failed. For
    // single-selection lists; SetSel serves the others.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int GetSel(int index) const {
        return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index)));
    }
    // The message wants the flag first and the index second. Index -1 selects or clears every item
    // of a multiple-selection list.
    int SetSel(int index, BOOL select = TRUE) {
        return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(select), index));
    }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // Writes at most `max` indexes and returns how many it wrote; size the array from GetSelCount.
    // A single-selection list answers LB_ERR.
    int GetSelItems(int max, LPINT items) const {
        return static_cast<int>(
            SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) {
        return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
    }
    // No size is passed to the control, so the buffer must hold GetTextLen(index) + 1 characters.
    // The CString form sizes its own.
    int GetText(int index, LPSTR buffer) const {
        return static_cast<int>(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    // A failure returns LB_ERR, which cannot be told from a stored value of -1.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int GetItemRect(int index, LPRECT rect) const {
        return static_cast<int>(
            SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // In a list with LBS_SORT the item lands at its sorted place, so use the returned index, not
    // the old count.
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Puts the item exactly there, even in a sorted list; index -1 appends it.
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(
            SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Returns how many items are left. When deleting several, go from the highest index down so
    // the remaining indexes stay valid.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // Matches the start of an item without regard to case, looking from the item after
    // `start_after` and wrapping round to the top; -1 searches the whole list.
    int FindString(int start_after, LPCSTR text) const {
        return static_cast<int>(
            SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start_after), reinterpret_cast<LPARAM>(text)));
    }
    // Same search order, but the whole item must match, still without regard to case.
    int FindStringExact(int start_after, LPCSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start_after, LPCSTR text) {
        return static_cast<int>(
            SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start_after), reinterpret_cast<LPARAM>(text)));
    }
    BOOL SetTabStops(int count, const int* stops) {
        return static_cast<BOOL>(
            SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
    }
    void SetColumnWidth(int width) { SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(width)); }
    // The width in pixels that can be scrolled to; the control does not work it out from its
    // items, so set it again when longer text is added.
    void SetHorizontalExtent(int extent) { SendMessage(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
    // Index matters only for a list with LBS_OWNERDRAWVARIABLE; pass 0 otherwise, and the height
    // applies to all items.
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
    }
};

// A list with an edit or static field on top. The list members work like CListBox's, with CB_ERR
// for failure; the edit members need a style that has an edit field.
class CComboBox : public CWnd {
    DECLARE_DYNCREATE(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Also changes the text in the field; -1 clears both. The parent gets no CBN_SELCHANGE for a
    // change made this way.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // Both ends are packed into one LPARAM, start in the low word. The WORD cast turns -1 into
    // 0xFFFF, so (0, -1) packs to 0xFFFF0000 and selects all.
    BOOL SetEditSel(int start, int end) {
        return static_cast<BOOL>(
            SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    BOOL LimitText(int chars) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars)));
    }
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // As with the list box, the buffer must hold GetLBTextLen(index) + 1 characters.
    int GetLBText(int index, LPSTR buffer) const {
        return static_cast<int>(
            SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    int AddString(LPCSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCSTR text) {
        return static_cast<int>(
            SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int FindString(int start_after, LPCSTR text) const {
        return static_cast<int>(
            SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start_after), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start_after, LPCSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Finds by prefix like FindString, then selects the match and copies it to the field. Without
    // a match it returns CB_ERR and leaves the selection alone.
    int SelectString(int start_after, LPCSTR text) {
        return static_cast<int>(
            SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start_after), reinterpret_cast<LPARAM>(text)));
    }
    // Deletes the selected text of the edit field; ResetContent is what empties the list.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

// A scroll bar that is a window of its own, not the WS_HSCROLL or WS_VSCROLL bar of another
// window. It does not move its thumb after a scroll message: the parent must set the position.
class CScrollBar : public CWnd {
    DECLARE_DYNCREATE(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
    // Returns the position before the call.
    int SetScrollPos(int pos, BOOL redraw = TRUE) {
        return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    }
    void GetScrollRange(LPINT min, LPINT max) const {
        SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
    }
    // Redrawing is chosen by the message itself, since both parameters are taken by the ends of
    // the range.
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) {
        SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min), max);
    }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
        return SendMessage(SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)) !=
               0;
    }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
    void ShowScrollBar(BOOL show = TRUE) { ShowWindow(show ? SW_SHOW : SW_HIDE); }
    // The argument names the arrows to disable (ESB_ values), so the default 0 enables both.
    BOOL EnableScrollBar(UINT arrows = 0) {
        return static_cast<BOOL>(SendMessage(SBM_ENABLE_ARROWS, arrows));
    }
};
