// The description text reader: a DES text of "page=", "key=", "position=", "length=", "segment=", "type="
// and "nouns=" statements read from its file into a header buffer. A text it accepts must make a record
// file that the engine creates and opens.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/records/vdf_description.h"
#include "core/records/vdf_engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string des = fuzz_write_file("file.des", data, size);
    const std::string vdf = fuzz_path("file.vdf");
    // Room for the largest unit size, and a small buffer that a large unit size must not overrun.
    for (const DWORD bufferSize :
         {DWORD(VDF_PREFIX_SIZE + VDF_MAX_UNIT_SIZE), DWORD(VDF_PREFIX_SIZE + 512)}) {
        std::vector<BYTE> buffer(bufferSize, 0xEE);
        if (vdf_read_description(des.c_str(), buffer.data(), bufferSize) != 0) continue;
        std::remove(vdf.c_str());
        CVdfEngine engine;
        if (engine.Create(vdf.c_str(), buffer.data(), 0) != VDF_OK)
            fuzz_fail("an accepted description makes no record file");
        int status = 0;
        VdfFileBlock* block = engine.Open(vdf.c_str(), true, &status);
        if (!block) fuzz_fail("a record file made from an accepted description does not open");
        engine.CloseBlock(block);
    }
    return 0;
}
