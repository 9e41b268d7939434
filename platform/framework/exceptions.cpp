/*
 * Gives exceptions their default texts and message boxes: GetErrorMessage supplies a text, and
 * ReportError falls back to a string id and then to a fixed sentence.
 */
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/app_calls.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)

void afx_copy_message(const CString& text, LPSTR error, UINT max) {
    if (!error || max == 0) return;
    // One byte is kept for the NUL: six characters into a buffer of 4 give three and the NUL. The
    // test above keeps max - 1 from wrapping at 0.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), max - 1);
    std::memcpy(error, static_cast<LPCSTR>(text), n);
    error[n] = '\0';
}

BOOL CException::GetErrorMessage(LPSTR error, UINT max, UINT* help_context) {
    if (help_context) *help_context = 0;
    afx_copy_message(CString(), error, max);
    return FALSE;
}

int CException::ReportError(UINT type, UINT message_id) {
    char text[512];
    if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, type);
    if (message_id) return AfxMessageBox(message_id, type);
    return AfxMessageBox("The operation could not be carried out.", type);
}

void AfxThrowUserException() {
    throw new CUserException;
}
