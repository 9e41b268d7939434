#include "platform/display/sdl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

const SdlLibrary* load() {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "SDL2 could not be loaded: %s\n", dlerror());
        return nullptr;
    }
    static SdlLibrary s;
    bool all = true;
#define OSTREL_SDL_FIND(name)                                                                                \
    s.name = reinterpret_cast<decltype(s.name)>(dlsym(library, #name));                                      \
    all = all && s.name != nullptr;
    OSTREL_SDL_FUNCTIONS(OSTREL_SDL_FIND)
#undef OSTREL_SDL_FIND
    // The library stays loaded for the rest of the process either way.
    if (!all) std::fprintf(stderr, "SDL2 lacks a function the display needs\n");
    return all ? &s : nullptr;
}

} // namespace

const SdlLibrary* sdl_library() {
    static const SdlLibrary* library = load();
    return library;
}
