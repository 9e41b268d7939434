// The platform's message boxes behind the seam: the one place where the program's boxes reach the screen.
// The shell puts it (under the message file's boxes, with the runtime's beep) in place at start-up.
#pragma once

#include "core/base/message_box.h"

class PlatformMessageBoxes : public MessageBoxService {
public:
    // A box owned by the active window.
    int Show(const std::string& title, const std::string& text, UINT style) override;
    // A box owned by the top-level window of `owner`.
    int ShowOwned(HWND owner, const std::string& title, const std::string& text, UINT style) override;
    // A waiting box owned by the active window.
    int ShowWaiting(const std::string& title, const std::string& text, UINT style, UINT checkMs,
                    const std::function<int()>& check) override;
    // The application's box: the program's name as title, OK with the exclamation mark, owned by the
    // framework's safe owner.
    int ShowPlain(const char* text) override;
};
