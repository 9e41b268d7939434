// SDL2, loaded the first time the sdl display or the sound output needs it rather than with the program: the
// library brings the audio servers', X11's and Wayland's client libraries, whose start-up a headless program
// need not pay. The functions are SDL's own, reached through this table; the list names every one the layer
// calls. Without the library (or with a function missing) there is no sdl display and no sound.
#pragma once

#include <SDL2/SDL.h>

#include "platform/base/loaded_library.h"

// clang-format off
#define OSTREL_SDL_FUNCTIONS(X)           \
    X(SDL_InitSubSystem)                  \
    X(SDL_QuitSubSystem)                  \
    X(SDL_WasInit)                        \
    X(SDL_Quit)                           \
    X(SDL_GetError)                       \
    X(SDL_SetHint)                        \
    X(SDL_free)                           \
    X(SDL_GetCurrentVideoDriver)          \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyWindow)                  \
    X(SDL_GetWindowSurface)               \
    X(SDL_UpdateWindowSurfaceRects)       \
    X(SDL_LockSurface)                    \
    X(SDL_UnlockSurface)                  \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_FreeSurface)                    \
    X(SDL_ConvertPixels)                  \
    X(SDL_PollEvent)                      \
    X(SDL_WaitEventTimeout)               \
    X(SDL_GetModState)                    \
    X(SDL_StartTextInput)                 \
    X(SDL_StopTextInput)                  \
    X(SDL_ShowCursor)                     \
    X(SDL_SetCursor)                      \
    X(SDL_CreateColorCursor)              \
    X(SDL_FreeCursor)                     \
    X(SDL_SetClipboardText)               \
    X(SDL_GetClipboardText)               \
    X(SDL_HasClipboardText)               \
    X(SDL_OpenAudioDevice)                \
    X(SDL_CloseAudioDevice)               \
    X(SDL_PauseAudioDevice)               \
    X(SDL_LockAudioDevice)                \
    X(SDL_UnlockAudioDevice)              \
    X(SDL_BuildAudioCVT)                  \
    X(SDL_ConvertAudio)
// clang-format on

struct SdlLibrary {
    OSTREL_SDL_FUNCTIONS(OSTREL_LOADED_LIBRARY_MEMBER)
};

// The library's functions, loaded on the first call (once per process); null when it cannot be loaded.
const SdlLibrary* sdl_library();
