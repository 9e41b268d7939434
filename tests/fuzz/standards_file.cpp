// The standards file OLSTD.VDF: opened as the start-up opens it, then standard words read by number and
// searched by name and short form, in the plain language and a language of its own. A damaged file must
// end in the lookup's own exit code, never in a crash, a hang or a leak.
#include <cstdint>
#include <string>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/values/value_cell.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scoped_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    g_app_settings.programDir = fuzz_scratch_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScopedSettings settings;
    fuzz_write_file(STANDARDS_FILE_NAME, data, size);
    static const LONG numbers[] = {0, 1, 14, 101, 421, 422, -1};
    static const char* const names[] = {"ADD", "A", "GREATER THAN", "", "1ADD", "NO SUCH WORD AT ALL"};
    for (const int language : {0, 1}) {
        g_app_settings.language = language;
        fuzz_guarded([language] {
            CStandardLookup lookup;
            if (!lookup.OpenStandardsFile()) return;
            for (const LONG number : numbers) {
                lookup.GetStandardName(number, language);
                // Owned by the scope: a damaged file ends the lookup by unwinding.
                const CellPtr name(value_new()), second(value_new());
                lookup.ReadStandard(number, name.get(), second.get(), language);
                // The list standards dialog's reader: a damaged record is a status, never an exit.
                std::string listedName, listedShort;
                standards_read_record(number, language, &listedName, &listedShort);
            }
            for (const char* name : names)
                CStandardLookup().SearchByName(name);
        });
        CStandardLookup::CloseStandardsFile();
    }
    return 0;
}
