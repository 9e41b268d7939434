// Turning raw input into window messages: shared by the input, mouse and keyboard files.
#pragma once

#include "platform/window/window_impl.h"

namespace win {

// Appends the messages a raw event becomes to the cooked input queue.
void cook_mouse(const RawInput& r);
void cook_key(const RawInput& r);

} // namespace win
