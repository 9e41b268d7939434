// The framework's exceptions. They are thrown as pointers (`throw new ...`), and whoever catches one calls
// Delete. A CUserException reports a refusal the user has already been told about (a data-exchange check): it
// is caught without another message.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

// The base of the framework's exceptions. Thrown as pointers; whoever catches one calls Delete.
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    void Delete() { delete this; }
    // The text of the failure, cut to `max` bytes with its NUL; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR error, UINT max, UINT* help_context = nullptr);
    // Shows the text in the framework's message box with `type`; `message_id` names a string shown when the
    // exception has no text of its own.
    virtual int ReportError(UINT type = 0 /* MB_OK */, UINT message_id = 0);
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowUserException();

// Copies `text` into a caller's buffer of `max` bytes, cut to fit, with its NUL.
void afx_copy_message(const CString& text, LPSTR error, UINT max);
