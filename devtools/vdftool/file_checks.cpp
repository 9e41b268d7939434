// vdftool's checks of the files it is given, before anything is read or written.
#include <sys/stat.h>

#include <cstdio>

#include "devtools/vdftool/vdftool.h"
#include "platform/base/paths.h"

bool vdftool_may_write(const char* path, bool force) {
    if (force || !file_exists(path)) return true;
    std::fprintf(stderr, "vdftool: %s exists already; give --force to replace it\n", path);
    return false;
}

bool vdftool_size_fits(const char* path) {
    struct stat st;
    if (stat(map_path(path).c_str(), &st) != 0 || st.st_size <= 0x7FFFFFFF) return true;
    std::fprintf(
        stderr,
        "vdftool: %s is too large for a record file (%lld bytes; a record file holds at most 2 GiB)\n", path,
        static_cast<long long>(st.st_size));
    return false;
}
