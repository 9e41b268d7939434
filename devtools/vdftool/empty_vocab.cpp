// vdftool empty-vocab: a new vocab file without items, as the program makes one.
#include <cstdio>
#include <string>

#include "core/records/vdf_replace.h"
#include "core/vocab/vocab.h"
#include "devtools/vdftool/vdftool.h"
#include "platform/base/paths.h"

int vdftool_empty_vocab(const char* vdfPath, bool force) {
    if (!vdftool_may_write(vdfPath, force)) return 1;
    std::string error;
    if (!vdf_replace_file(
            vdfPath, [](const std::string& scratch) { return vocab_create_empty(scratch); }, &error)) {
        std::fprintf(stderr, "vdftool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
