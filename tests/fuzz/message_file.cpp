// The message file OLMSG.VDF: opened as the start-up opens it, then texts looked up by number in the
// plain language and in a language of its own, as the message service does. A damaged file must end in
// the service's own exit codes, never in a crash, a hang or a leak.
#include <cstdint>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/scoped_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    g_app_settings.messageDir = fuzz_scratch_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScopedSettings settings;
    fuzz_write_file(MESSAGE_FILE_NAME, data, size);
    static const LONG numbers[] = {0, 1, 7, 100, 51002, 51006, 51203, -1, 2147483647};
    for (const int language : {0, 2}) {
        g_app_settings.language = language;
        fuzz_guarded([] {
            CMessageFile messages;
            if (messages.Open() != 1) return;
            for (const LONG number : numbers)
                messages.GetText(number);
            messages.ErrorText(2, ERROR_CLASS_FILE_SYSTEM);
            messages.SetFileStatus(1);
        });
        CMessageFile().Close();
    }
    return 0;
}
