// Inside the driver: steps of its own that run, when the message loop waits, before the steps a test queued
// (choosing a menu item clicks through the popups as they open, even when the test has queued steps for the
// dialog the command will open).
#pragma once

#include <functional>

void driver_when_idle(std::function<void()> step);
size_t driver_steps_left();
void driver_clear_steps();
