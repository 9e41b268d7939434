/*
 * Makes the standard controls and carries out the calls that take more than one plain message.
 * Each Create hands CWnd::Create the control's window class, with a null caption for the kinds
 * that take none. The list and the combo box share item_text, which asks for a length before it
 * fetches the text. No state is kept here: the answers come from the control's window, so that
 * must exist first.
 */
#include "platform/framework/control_wrappers.h"

IMPLEMENT_DYNCREATE(CButton, CWnd)
IMPLEMENT_DYNCREATE(CStatic, CWnd)
IMPLEMENT_DYNCREATE(CEdit, CWnd)
IMPLEMENT_DYNCREATE(CListBox, CWnd)
IMPLEMENT_DYNCREATE(CComboBox, CWnd)
IMPLEMENT_DYNCREATE(CScrollBar, CWnd)

namespace {

// The text of item `index` of a list (LB_GETTEXTLEN/LB_GETTEXT or the combo box's pair); empty when there is
// none.
void item_text(const CWnd* list, UINT length_message, UINT text_message, int index, CString& text) {
    int n = static_cast<int>(list->SendMessage(length_message, static_cast<WPARAM>(index)));
    // A bad index makes the length message answer -1 (LB_ERR or CB_ERR), so the text is never
    // asked for.
    if (n < 0) {
        text.Empty();
        return;
    }
    list->SendMessage(text_message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(n)));
    text.ReleaseBuffer();
}

} // namespace

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    // The positions come back through the two pointers as full 32-bit values, unlike the packed
    // return value.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void CEdit::SetSel(int start, int end, BOOL no_scroll) {
    // Start 0 with end -1 selects all the text; start -1 drops the selection.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!no_scroll) SendMessage(EM_SCROLLCARET);
}

// EM_GETLINE takes the buffer's size in its first word.
int CEdit::GetLine(int index, LPSTR buffer, int max) const {
    // The size word needs two bytes. The copied line gets no terminating null, so callers must go
    // by the returned count.
    if (!buffer || max < 2) return 0;
    *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(max);
    return static_cast<int>(
        SendMessage(EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
    item_text(this, LB_GETTEXTLEN, LB_GETTEXT, index, text);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
    item_text(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index, text);
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
    // Both fields are overwritten, so the caller need not fill them in.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
}
