// SDL's physical keys as the layer's virtual keys and keyboard scan codes.
#pragma once

#include <SDL2/SDL_scancode.h>

#include "platform/base/types.h"

// False for keys the layer does not know. Keypad keys give their editing keys when Num Lock is off; Pause
// with Ctrl held is the Break key (VK_CANCEL), as on a PC keyboard, and so is a keyboard's own Break key.
bool sdl_key_to_vk(SDL_Scancode sc, bool num_lock, bool ctrl, UINT* vk, UINT* scan, bool* extended);
