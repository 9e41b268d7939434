// The cache of font matches kept between runs: whatever the file holds, a look-up answers without
// harm, and a match kept after it reads back from a fresh cache.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/gdi/font_match_cache.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string face = fuzz_write_file("face.ttf", reinterpret_cast<const uint8_t*>("face"), 4);
    static const std::string configuration = [] {
        mkdir(fuzz_path("configuration").c_str(), 0700);
        mkdir(fuzz_path("cache").c_str(), 0700);
        return fuzz_path("configuration");
    }();
    const auto facts = [] { return std::vector<std::string>{font_path_fact(configuration)}; };
    const std::string path = fuzz_write_file("cache/font-matches", data, size);

    FontFileMatch found;
    FontMatchCache read(path, facts);
    if (read.Find("Liberation Sans|rn", &found) && found.file.empty()) fuzz_fail("a match without a file");
    read.Find("Liberation Mono|bi", &found);
    read.Store("Liberation Serif|rn", {face, 1});

    FontMatchCache again(path, facts);
    if (!again.Find("Liberation Serif|rn", &found) || found.file != face || found.index != 1)
        fuzz_fail("a kept match does not read back");
    return 0;
}
