// Messages registered by name: the same name (compared without case) gives the same number, from 0xC000 up,
// for the life of the process.
#include <map>
#include <string>
#include <strings.h>

#include "platform/window/window.h"

namespace {

struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

} // namespace

UINT RegisterWindowMessage(LPCSTR name) {
    static std::map<std::string, UINT, NoCase> registered;
    if (!name || !*name) return 0;
    auto it = registered.find(name);
    if (it != registered.end()) return it->second;
    if (registered.size() >= 0x3FFF) return 0;
    UINT id = 0xC000 + static_cast<UINT>(registered.size());
    registered.emplace(name, id);
    return id;
}
