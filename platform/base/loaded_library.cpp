/*
 * Wraps the dynamic loader: a handle from the first function feeds the lookups, and failures come
 * back as null.
 */
#include "platform/base/loaded_library.h"

#include <dlfcn.h>

#include <cstdio>

void* open_loaded_library(const char* soname, const char* what) {
    // RTLD_NOW makes an unresolved function fail the load here, not end the process at a later
    // call.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) std::fprintf(stderr, "%s could not be loaded: %s\n", what, dlerror());
    return library;
}

void* loaded_library_function(void* library, const char* name) {
    return dlsym(library, name);
}

void report_missing_function(const char* what) {
    std::fprintf(stderr, "%s lacks a function the program needs\n", what);
}
