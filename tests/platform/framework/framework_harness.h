// What the framework tests share: the dialog desktop of the platform tests, the application's way of
// delivering messages, and a registry in a fresh folder.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/framework/winapp.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/temp_dir.h"

// Delivers everything waiting the way the application's loop does, through PreTranslateMessage; a quit
// request is left for the program's own loop.
inline void pump_through(CWinApp& app) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (!app.PreTranslateMessage(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

// Points the registry at a fresh folder for the life of the object.
class ScratchRegistry {
public:
    ScratchRegistry() {
        if (const char* old = std::getenv("OSTREL_REGISTRY_DIR")) old_ = old, had_old_ = true;
        setenv("OSTREL_REGISTRY_DIR", dir_.path().c_str(), 1);
    }
    ~ScratchRegistry() {
        if (had_old_)
            setenv("OSTREL_REGISTRY_DIR", old_.c_str(), 1);
        else
            unsetenv("OSTREL_REGISTRY_DIR");
    }
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;
    std::string user_file() const { return read_file(dir_ / "user.reg"); }

private:
    TempDir dir_;
    std::string old_;
    bool had_old_ = false;
};
