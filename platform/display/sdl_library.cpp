#include "platform/display/sdl_library.h"

// The library stays loaded for the rest of the process, with or without every function.
OSTREL_LOADED_LIBRARY(SdlLibrary, OSTREL_SDL_FUNCTIONS, sdl_library, "libSDL2-2.0.so.0", "SDL2")
