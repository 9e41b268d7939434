// CHelper's window helpers: the bitmap blit, window placements in the registry, upper-casing of fields while
// the user types, and the question that stops a long loop.
#include <cstdio>

#include "core/base/message_box.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/dialog/message_box.h"
#include "platform/framework/framework.h"

namespace {

// The field's text in upper case; false when nothing changes (or the field is not to be touched).
bool upper_cased(CWnd* dialog, int control_id, bool skip_quoted, CString* text) {
    // A field's emptiness is tested before its first character is read. Only that first character
    // decides about quoting: `"abc` is skipped when skip_quoted is set, ` "abc` with a leading
    // space is not.
    dialog->GetDlgItemText(control_id, *text);
    if (text->IsEmpty() || (skip_quoted && text->GetAt(0) == '"')) return false;
    CString upper = *text;
    upper.MakeUpper();
    // Callers rewrite the field only on true. A rewrite sends the parent a change notification, so
    // if that leads back here, the text is already upper case and the chain ends.
    if (upper == *text) return false;
    *text = upper;
    return true;
}

// An edit field (a plain one skips quoted texts and scrolls the caret into view; a rich one does neither).
void upper_case_edit(CWnd* dialog, int control_id, bool plain) {
    CString text;
    if (!dialog || !upper_cased(dialog, control_id, plain, &text)) return;
    HWND edit = ::GetDlgItem(dialog->m_hWnd, control_id);
    // The selection is read before the text is replaced, since setting the text resets it.
    // Upper-casing works character by character, so the old offsets still fit.
    DWORD start = 0, end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::SetWindowText(edit, text);
    ::SendMessage(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
    if (plain) ::SendMessage(edit, EM_SCROLLCARET, 0, 0);
}

} // namespace

void CHelper::DrawBitmap(CWnd* window, int x, int y, int width, int height, int bitmap_id) {
    CBitmap bitmap;
    if (!window || !bitmap.LoadBitmap(static_cast<UINT>(bitmap_id))) return;
    CClientDC dc(window);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    // Drawing reads from whatever bitmap the memory DC holds. The previous one is kept and put
    // back before the destructors release the DC and `bitmap`.
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CHelper::SaveWindowPlacement(CWnd* window, const std::string& value_name) {
    WINDOWPLACEMENT wp{};
    if (!window || !window->GetWindowPlacement(&wp)) return;
    // 2 is WPF_RESTORETOMAXIMIZED. It is set from the window's state at this moment, replacing
    // what GetWindowPlacement gave.
    wp.flags = window->IsZoomed() ? 2 : 0;
    char text[160];
    // RestoreWindowPlacement reads the numbers in this same order, so the two formats must change
    // together. The longest text is 117 characters: two of 10, eight of 11 with their signs, and
    // nine commas.
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", wp.flags, wp.showCmd,
                  static_cast<int>(wp.ptMinPosition.x), static_cast<int>(wp.ptMinPosition.y),
                  static_cast<int>(wp.ptMaxPosition.x), static_cast<int>(wp.ptMaxPosition.y),
                  static_cast<int>(wp.rcNormalPosition.left), static_cast<int>(wp.rcNormalPosition.top),
                  static_cast<int>(wp.rcNormalPosition.right), static_cast<int>(wp.rcNormalPosition.bottom));
    CUtilities().SetRegistryString("Initialization", value_name, text);
}

void CHelper::RestoreWindowPlacement(CWnd* window, const std::string& value_name) {
    std::string text = CUtilities().GetRegistryString("Initialization", value_name, "");
    if (!window || text.empty()) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    int n = std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &wp.flags, &wp.showCmd,
                        &wp.ptMinPosition.x, &wp.ptMinPosition.y, &wp.ptMaxPosition.x, &wp.ptMaxPosition.y,
                        &wp.rcNormalPosition.left, &wp.rcNormalPosition.top, &wp.rcNormalPosition.right,
                        &wp.rcNormalPosition.bottom);
    // A partial text is ignored: "0,1,-1" gives n = 3 and the window stays where it is.
    if (n == 10) window->SetWindowPlacement(&wp);
}

void CHelper::UpperCaseEdit(CWnd* dialog, int control_id) {
    if (lowerToUpper) upper_case_edit(dialog, control_id, true);
}

void CHelper::UpperCaseRichEdit(CWnd* dialog, int control_id) {
    if (lowerToUpper) upper_case_edit(dialog, control_id, false);
}

void CHelper::UpperCaseComboBox(CWnd* dialog, int control_id) {
    CString text;
    // Quoted texts are not skipped here: `"abc` becomes `"ABC`.
    if (!lowerToUpper || !dialog || !upper_cased(dialog, control_id, false, &text)) return;
    HWND combo = ::GetDlgItem(dialog->m_hWnd, control_id);
    // The start comes in the low word and the end in the high word. With a bare caret both are
    // equal, so exchanging them changes nothing.
    DWORD sel = static_cast<DWORD>(::SendMessage(combo, CB_GETEDITSEL, 0, 0));
    ::SetWindowText(combo, text);
    // The selection goes back with its start and end exchanged.
    ::SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(HIWORD(sel), LOWORD(sel)));
}

int CHelper::AskAbortProcedure() {
    MSG msg;
    // Polls without waiting, so a loop has to call this again and again. Each call takes at most
    // one keyboard message off the queue; one that is not a key press is dropped.
    if (!::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) return 0;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
    // Whichever key was pressed, it brings up the question and is not passed on.
    int answer = message_box_service().Show("Abort Procedure", "OK to resume, Cancel to terminate",
                                            MB_OKCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
    return answer == IDCANCEL ? 1 : 0;
}
