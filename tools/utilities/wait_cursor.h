// The application's wait cursor for the length of a scope (nothing when no application object runs).
#pragma once

#include "platform/framework/winapp.h"

class ScopedWaitCursor {
public:
    ScopedWaitCursor() : app_(AfxGetApp()) {
        if (app_) app_->BeginWaitCursor();
    }
    ~ScopedWaitCursor() { Release(); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
    // The arrow again before the scope ends.
    void Release() {
        if (app_) app_->EndWaitCursor();
        app_ = nullptr;
    }

private:
    CWinApp* app_;
};
