// Record-file journals: the units of an operation read back from beside a record file before they are
// replayed into it. The journal is read for the file and unit size its own head names (so that the units
// are read whatever the head says); a journal that reads whole is written again and must read back as the
// same units.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/records/vdf_journal.h"
#include "platform/base/byte_order.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The unit size and the file's identity that the head names, where it is long enough to name them.
DWORD head_unit_size(const uint8_t* data, size_t size) {
    const DWORD unit = size >= 12 ? read_le32(data + 8) : 256;
    return unit == 256 || unit == 512 || unit == 1024 || unit == 2048 || unit == 4096 ? unit : 256;
}

VdfFileIdentity head_identity(const uint8_t* data, size_t size) {
    VdfFileIdentity identity;
    // A journal of the first layout names no file: it is read for one whose making time is not known.
    if (size < 36 || std::memcmp(data, "VDFJRNL2", 8) != 0) return identity;
    identity.inode = read_le64(data + 16);
    identity.bornSeconds = int64_t(read_le64(data + 24));
    identity.bornNanoseconds = read_le32(data + 32);
    return identity;
}

VdfJournalState read_journal(const std::string& path, DWORD unit, const VdfFileIdentity& identity,
                             VdfChangedUnits* units) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fuzz_fail("a journal just written cannot be opened");
    const VdfJournalState state = vdf_journal_read(fd, unit, identity, units);
    close(fd);
    return state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DWORD unit = head_unit_size(data, size);
    const VdfFileIdentity identity = head_identity(data, size);
    VdfChangedUnits units;
    const std::string path = fuzz_write_file("DATA.VDF.journal", data, size);
    const VdfJournalState state = read_journal(path, unit, identity, &units);
    // One of the first layout reads whole too; whether it belongs to a file is asked apart.
    if (state != VdfJournalState::Whole && state != VdfJournalState::FirstLayout) return 0;
    for (const auto& entry : units)
        if (entry.second.size() != unit) fuzz_fail("a unit of a whole journal is not of the unit size");

    const std::string again = fuzz_path("AGAIN.VDF.journal");
    const int fd = open(again.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<BYTE> scratch;
    const bool written = fd >= 0 && vdf_journal_write(fd, nullptr, unit, identity, units, &scratch);
    if (fd >= 0) close(fd);
    if (!written) fuzz_fail("the units of a whole journal cannot be written again");
    VdfChangedUnits back;
    if (read_journal(again, unit, identity, &back) != VdfJournalState::Whole || back != units)
        fuzz_fail("a journal written again does not read back as the same units");
    return 0;
}
