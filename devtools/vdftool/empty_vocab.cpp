// vdftool empty-vocab: a new vocab file without items, as the program makes one.
#include <cstdio>
#include <string>

#include "core/vocab/vocab.h"
#include "devtools/vdftool/vdftool.h"
#include "platform/base/paths.h"

int vdftool_empty_vocab(const char* vdfPath, bool force) {
    if (!vdftool_may_write(vdfPath, force)) return 1;
    const std::string path = vdfPath;
    const std::string scratch = path + ".new";
    DeleteFileA(scratch.c_str());
    if (!vocab_create_empty(scratch)) {
        std::fprintf(stderr, "vdftool: %s cannot be created\n", vdfPath);
        DeleteFileA(scratch.c_str());
        return 1;
    }
    DeleteFileA(path.c_str());
    if (!MoveFileA(scratch.c_str(), path.c_str())) {
        std::fprintf(stderr, "vdftool: %s cannot be put in place\n", vdfPath);
        return 1;
    }
    return 0;
}
