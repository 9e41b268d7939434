// SDL's physical keys as the layer's virtual keys and keyboard scan codes.
#pragma once

#include <SDL2/SDL_scancode.h>

#include "platform/base/types.h"

// False for keys the layer does not know. Keypad keys give their editing keys when Num Lock is off.
bool sdl_key_to_vk(SDL_Scancode sc, bool num_lock, UINT* vk, UINT* scan, bool* extended);
