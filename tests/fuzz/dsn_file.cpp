// DSN files: the [ODBC] section read into a connect string. Whatever the file holds, the connect string is
// empty or "ODBC;" followed by one part per distinct key of the section, no value adds a part of its own, and
// masking the passwords keeps the parts.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "files/odbc/connect_string.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The parts of a connect string, a braced value read whole.
size_t count_parts(const std::string& connect) {
    size_t parts = 0;
    bool inBraces = false;
    for (size_t at = 0; at < connect.size(); ++at) {
        const char c = connect[at];
        if (inBraces) {
            if (c == '}') {
                if (at + 1 < connect.size() && connect[at + 1] == '}')
                    ++at;
                else
                    inBraces = false;
            }
        } else if (c == '{') {
            inBraces = true;
        } else if (c == ';') {
            ++parts;
        }
    }
    if (inBraces) std::abort();
    return parts;
}

struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string connect = dsn_connect_string(text);
    if (connect.empty()) return 0;
    if (connect.compare(0, 5, "ODBC;") != 0) std::abort();
    std::set<std::string, NoCase> keys;
    for (const auto& entry : dsn_section_entries(text, "ODBC"))
        keys.insert(entry.first);
    if (count_parts(connect) != keys.size() + 1) std::abort();
    if (count_parts(mask_passwords(connect)) != keys.size() + 1) std::abort();
    return 0;
}
