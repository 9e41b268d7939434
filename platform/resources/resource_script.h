// The resource text compiler: turns resource texts (resources/README.md describes the format) into resources
// in their binary forms. The build runs it through devtools/rescomp; tests call it directly.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/resources.h"

// One compilation: texts are added one after another (names defined in one are known to the later ones,
// string table entries from all of them are gathered into blocks), then the result is taken out.
struct ResourceBuild {
    std::vector<CompiledResource> resources;
    std::map<std::string, long> names;      // `define` names
    std::map<WORD, std::u16string> strings; // string table entries by number
    std::vector<std::string> files;         // files read (bitmaps), for build dependencies
};

// Compiles one text. `source` names it in messages ("file:line: message"); bitmap file names are taken
// relative to `base_dir`. Returns 0, or -1 with the first error in `*error`; on error nothing of this text is
// kept.
int resource_build_add(ResourceBuild* build, std::string_view text, const std::string& source,
                       const std::string& base_dir, std::string* error);
// Reads a resource text file and compiles it (bitmaps relative to the file's folder).
int resource_build_add_file(ResourceBuild* build, const std::string& path, std::string* error);
// The resources compiled so far, with the string tables gathered into their blocks, ordered by type and
// number.
std::vector<CompiledResource> resource_build_finish(const ResourceBuild& build);

// The value of a predefined name (window, dialog and control styles, dialog ids, virtual keys), or false.
bool resource_constant(std::string_view name, long* value);
