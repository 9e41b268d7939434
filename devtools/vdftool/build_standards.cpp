// vdftool build-standards TEXT VDF: the standards file from the standard-word table.
#include <cstdio>

#include "devtools/datafiles/data_builders.h"
#include "devtools/datafiles/data_files.h"
#include "devtools/vdftool/vdftool.h"

// Reads the whole text, passes it to the builder with the target path and returns 0, or prints one
// reason and returns 1.
int vdftool_build_standards(const char* textPath, const char* vdfPath) {
    bool ok = false;
    const std::string content = datafiles::read_file(textPath, &ok);
    // Prepared for a failed read, in which case the builder is skipped.
    std::string error = std::string(textPath) + " cannot be read";
    if (ok && datafiles::build_standards_file_from_text(content, vdfPath, &error)) return 0;
    std::fprintf(stderr, "vdftool build-standards: %s\n", error.c_str());
    return 1;
}
