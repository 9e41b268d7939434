// The resource text compiler: dialogs, menus, accelerators, string tables and bitmaps from a resource
// text. The bytes after the first NUL of the input are the file "a.bmp" beside the text, so that the
// bitmap statement reads fuzzed files too. Every dialog it compiles must read back as a template.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/dialog_template.h"
#include "platform/resources/resource_script.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    if (nul != std::string_view::npos)
        fuzz_write_file("a.bmp", data + nul + 1, size - nul - 1);
    else
        std::remove(fuzz_path("a.bmp").c_str());

    ResourceBuild build;
    std::string error;
    if (resource_build_add(&build, text, "fuzz.rct", fuzz_scratch_dir(), &error) != 0) return 0;
    for (const CompiledResource& r : resource_build_finish(build)) {
        if (r.type != RT_DIALOG_ID) continue;
        std::vector<uint32_t> aligned((r.data.size() + 3) / 4);
        if (!r.data.empty()) std::memcpy(aligned.data(), r.data.data(), r.data.size());
        DialogTemplate t;
        if (dialog_template_parse(aligned.data(), r.data.size(), &t) != DLGT_OK)
            fuzz_fail("a compiled dialog does not read as a template");
    }
    return 0;
}
