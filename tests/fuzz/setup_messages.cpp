// The setup program's message file setupmsg.txt: every message number looked up in arbitrary text must give
// a text, never a crash or a read outside the file.
#include <cstdint>
#include <string_view>

#include "setup/setup_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int n = -1; n <= SETUP_MESSAGE_COUNT + 1; ++n)
        setup_message_from_text(text, n);
    return 0;
}
