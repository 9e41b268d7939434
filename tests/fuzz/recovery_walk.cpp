// The recovery copy's walk over any bytes: every index of the source walked (and one beyond its indexes),
// then a whole copy into a new file. Damage must end in records skipped or a refused source; never in a
// crash, a read outside the file, a record longer than the file or a walk without end.
#include <cstdint>
#include <filesystem>

#include "files/recovery/recovery_copy.h"
#include "files/recovery/recovery_walk.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("source.vdf", data, size);
    RecoverySource source;
    if (source.Open(path) != 0) return 0;
    for (DWORD index = 0; index <= source.IndexCount(); ++index) {
        RecoveryCounts counts;
        RecoveryCallbacks callbacks;
        callbacks.copy = [size](const std::vector<BYTE>& record) {
            if (record.size() > size) fuzz_fail("a record longer than the file");
            return true;
        };
        recovery_walk(source, index, callbacks, &counts);
        if (counts.good > counts.processed) fuzz_fail("more records copied than processed");
    }
    source.Close();
    const std::string destination = fuzz_path("destination.vdf");
    std::filesystem::remove(destination);
    fuzz_guarded([&] { recovery_copy(path, destination, 0, false, nullptr); });
    std::filesystem::remove(destination);
    return 0;
}
