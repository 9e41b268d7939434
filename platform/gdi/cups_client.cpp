/*
 * Opens the CUPS shared library at run time and fills one static table of function pointers from
 * it. A caller goes through cups_client, whose first call runs load, which looks up each name with
 * find. The caller gets either a complete table or null, so one null test covers every function in
 * it.
 */
#include "platform/gdi/cups_client.h"

#include <dlfcn.h>

namespace gdi {

namespace {

// Every function, or none: a library without one of them is taken for no library.
template <typename F> bool find(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    return *out != nullptr;
}

const CupsClient* load() {
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    // Static because its address is handed out. The && chain stops at the first missing name and
    // leaves later fields null, but such a half-filled table is not returned.
    static CupsClient c;
    bool all = find(library, "httpConnect2", &c.httpConnect2) &&
               find(library, "httpSetTimeout", &c.httpSetTimeout) &&
               find(library, "httpClose", &c.httpClose) && find(library, "cupsServer", &c.cupsServer) &&
               find(library, "ippPort", &c.ippPort) && find(library, "cupsEncryption", &c.cupsEncryption) &&
               find(library, "cupsGetDests2", &c.cupsGetDests2) &&
               find(library, "cupsFreeDests", &c.cupsFreeDests) &&
               find(library, "cupsGetOption", &c.cupsGetOption) &&
               find(library, "cupsCopyDestInfo", &c.cupsCopyDestInfo) &&
               find(library, "cupsFreeDestInfo", &c.cupsFreeDestInfo) &&
               find(library, "cupsGetDestMediaDefault", &c.cupsGetDestMediaDefault) &&
               find(library, "cupsAddOption", &c.cupsAddOption) &&
               find(library, "cupsFreeOptions", &c.cupsFreeOptions) &&
               find(library, "cupsPrintFile2", &c.cupsPrintFile2);
    // The library stays loaded for the rest of the process either way.
    return all ? &c : nullptr;
}

} // namespace

const CupsClient* cups_client() {
    // A null result is kept too, so a failed load is not tried again.
    static const CupsClient* client = load();
    return client;
}

} // namespace gdi
