// Typed records: the input is one record, walked field by field with lengths by tag and all short, read as
// a standards record and taken apart into the nouns of a user file. Every field the reader hands back lies
// where the one before it ended, its bytes inside the record, and only the last may run over.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/config/runtime_config.h"
#include "core/files/file_handle.h"
#include "core/files/file_records.h"
#include "core/records/vdf_fields.h"
#include "core/standards/standard_lookup.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scoped_settings.h"

namespace {

void walk(const BYTE* record, DWORD length, VdfLengths lengths) {
    VdfFieldCursor fields(record, length, lengths);
    VdfField f;
    uint64_t at = 0;
    bool over = false;
    while (fields.Next(&f)) {
        if (over) fuzz_fail("a field after one that ran over");
        if (f.start != at || f.start >= length) fuzz_fail("a field that does not start where the last ended");
        if (f.lengthAt != f.start + 1) fuzz_fail("a length that does not follow its tag");
        if (f.held > f.length) fuzz_fail("more bytes held than the field has");
        if (f.bytes < record || f.bytes + f.held > record + length) fuzz_fail("bytes outside the record");
        if (f.overrun != (f.end() > length)) fuzz_fail("a field that runs over unmarked");
        if (f.headerCut && !f.overrun) fuzz_fail("a cut header that does not run over");
        if (!f.overrun && f.held != f.length) fuzz_fail("a whole field with bytes missing");
        // The bytes are read, so that the sanitizers see a byte outside the record.
        volatile BYTE sum = 0;
        for (DWORD i = 0; i < f.held; ++i)
            sum = BYTE(sum + f.bytes[i]);
        over = f.overrun;
        at = f.end();
    }
    if (fields.Position() != at) fuzz_fail("the cursor stands elsewhere than after the last field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The record in a buffer of its own size, so that a read past its end is seen.
    const std::vector<BYTE> record(data, data + size);
    const DWORD length = DWORD(size);
    walk(record.data(), length, VdfLengths::ByTag);
    walk(record.data(), length, VdfLengths::Short);

    std::string name, shortForm;
    LONG number = 0;
    standards_record_fields(record.data(), length, &name, &shortForm, &number);

    // Taken apart into four nouns, the last of them missing, from the record buffer of the configuration.
    const ScopedSettings settings;
    std::vector<BYTE> buffer(record);
    g_runtime_config.record_buffer = buffer.data();
    g_runtime_config.record_size = LONG(buffer.size());
    std::vector<CellPtr> cells;
    ValueCell* pointers[4] = {};
    for (int i = 0; i < 3; ++i) {
        cells.emplace_back(value_new());
        pointers[i] = cells.back().get();
    }
    FileHandle handle;
    std::memset(&handle, 0, sizeof handle);
    handle.fieldCount = 4;
    handle.fieldCells = pointers;
    file_take_record_apart(&handle, length);
    return 0;
}
