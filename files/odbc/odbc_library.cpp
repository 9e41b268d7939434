#include "files/odbc/odbc_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

const OdbcLibrary* load() {
    void* library = dlopen("libodbc.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "the ODBC driver manager could not be loaded: %s\n", dlerror());
        return nullptr;
    }
    static OdbcLibrary s;
    bool all = true;
#define OSTREL_ODBC_FIND(name)                                                                               \
    s.name = reinterpret_cast<decltype(s.name)>(dlsym(library, #name));                                      \
    all = all && s.name != nullptr;
    OSTREL_ODBC_FUNCTIONS(OSTREL_ODBC_FIND)
#undef OSTREL_ODBC_FIND
    // The library stays loaded for the rest of the process either way.
    if (!all) std::fprintf(stderr, "the ODBC driver manager lacks a function the databases need\n");
    return all ? &s : nullptr;
}

} // namespace

const OdbcLibrary* odbc_library() {
    static const OdbcLibrary* library = load();
    return library;
}
