// Looks at the vocab's header lock from outside: whether some descriptor holds it, and boxes that count
// how many of them came up while it was held. A tool that reads or writes the vocab in runs under one
// hold must let go before it waits for the user, and when it ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "tests/core/vocab/store_test_support.h"

// Whether some descriptor holds the lock of the vocab's header unit, as another process sees it.
inline bool header_lock_held(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 256;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Boxes that look, while they are up, whether the vocab's header lock is held.
struct LookingBoxes : ScriptedBoxes {
    std::string path;
    int shownWhileHeld = 0;
    int Show(const std::string& title, const std::string& text, UINT style) override {
        if (header_lock_held(path)) ++shownWhileHeld;
        return ScriptedBoxes::Show(title, text, style);
    }
};
