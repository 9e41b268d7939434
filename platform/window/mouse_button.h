// The buttons of the mouse, as raw input names them (input.h).
#pragma once

enum class MouseButton { Left, Right, Middle };
