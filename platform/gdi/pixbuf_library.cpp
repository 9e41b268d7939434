#include "platform/gdi/pixbuf_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

const PixbufLibrary* load() {
    void* library = dlopen("libgdk_pixbuf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "the picture decoders could not be loaded: %s\n", dlerror());
        return nullptr;
    }
    static PixbufLibrary s;
    bool all = true;
    // The object system's functions are found among the library's dependencies.
#define OSTREL_PIXBUF_FIND(name)                                                                             \
    s.name = reinterpret_cast<decltype(s.name)>(dlsym(library, #name));                                      \
    all = all && s.name != nullptr;
    OSTREL_PIXBUF_FUNCTIONS(OSTREL_PIXBUF_FIND)
#undef OSTREL_PIXBUF_FIND
    // The library stays loaded for the rest of the process either way.
    if (!all) std::fprintf(stderr, "the picture decoders lack a function the pictures need\n");
    return all ? &s : nullptr;
}

} // namespace

const PixbufLibrary* pixbuf_library() {
    static const PixbufLibrary* library = load();
    return library;
}
