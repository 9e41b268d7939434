// The SDL2 display: a window showing the desktop image, turning SDL's events into the layer's input.
#pragma once

#include <memory>

#include "platform/window/desktop.h"

// Starts SDL's video and opens a window of the given size; null (with a message on stderr) when SDL cannot.
std::unique_ptr<DisplayPort> sdl_display_create(int width, int height);
