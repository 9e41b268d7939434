// Registry files: a hive file read as the registry reads it, written back when sound and read again to
// the same text; then the registry calls over it as the user's hive: keys opened and created, values
// read, set and deleted. A damaged file is never rewritten.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/file_rewrite.h"
#include "platform/registry/registry.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The text written reads back to the same keys and is written again to itself.
void check_round_trip(const std::string& text) {
    Hive hive;
    if (hive_parse(text, "HKEY_CURRENT_USER", &hive).damaged) return;
    const std::string written = hive_format(hive, "HKEY_CURRENT_USER");
    Hive again;
    if (hive_parse(written, "HKEY_CURRENT_USER", &again).damaged)
        fuzz_fail("a written hive reads as damaged");
    if (hive_format(again, "HKEY_CURRENT_USER") != written)
        fuzz_fail("a written hive is written differently");
    if (again.keys.size() != hive.keys.size()) fuzz_fail("keys are lost or gained when written");
}

void use_the_registry(const std::string& path, const std::string& before) {
    const char* const app_key = "Software\\Brennik\\Ostrel\\Initialization";
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, app_key, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        BYTE data[64];
        DWORD size = sizeof data, type = 0;
        RegQueryValueEx(key, "Log File Name", nullptr, &type, data, &size);
        RegQueryValueEx(key, "", nullptr, &type, nullptr, &size);
        RegCloseKey(key);
    }
    DWORD disposition = 0;
    const LONG created = RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Fuzz", 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (created != ERROR_SUCCESS) return;
    const LONG set = RegSetValueEx(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>("x\"\\y"), 4);
    if (set == ERROR_SUCCESS) {
        BYTE data[8];
        DWORD size = sizeof data, type = 0;
        if (RegQueryValueEx(key, "value", nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_SZ ||
            size != 4 || std::string(reinterpret_cast<char*>(data), 4) != "x\"\\y")
            fuzz_fail("a value set does not read back");
        RegDeleteValue(key, "Value");
    } else if (set == ERROR_BADDB) {
        std::string after;
        read_whole_file(path, &after);
        if (after != before) fuzz_fail("a damaged hive was rewritten");
    }
    RegCloseKey(key);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("OSTREL_REGISTRY_DIR", fuzz_scratch_dir().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_round_trip(text);
    const std::string path = fuzz_write_file("user.reg", data, size);
    use_the_registry(path, text);
    return 0;
}
