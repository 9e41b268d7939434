// What the framework tests share: the dialog desktop of the platform tests and a registry in a fresh folder.
#pragma once

#include <cstdlib>
#include <string>

#include "../platform/dialog_harness.h"
#include "../platform/temp_dir.h"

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
