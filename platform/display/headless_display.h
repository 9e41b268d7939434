// The headless display: nothing is shown; waiting lets the current clock run to the next timer.
#pragma once

#include "platform/window/desktop.h"

class HeadlessDisplay : public DisplayPort {
public:
    const char* name() const override { return "headless"; }
    void poll() override {}
    bool wait(DWORD ms) override;
    void present() override {}
};
