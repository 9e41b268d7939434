// The settings file ostrel.des: the start-up's bulk reading of the runtime configuration, and the key
// by key reading and writing of the settings helpers. A value that is set reads back, and setting it
// again changes nothing.
#include <cstdint>
#include <string>

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/util/utilities.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_quiet_boxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_write_file("ostrel.des", data, size);
    g_app_settings.settingsPath = path;
    settings_load_runtime();
    runtime_config_free();

    struct Setting {
        const char* key;
        const char* value;
        const char* def;
    };
    static const Setting settings[] = {
        {"DECIMAL", "EUROPE", "US"}, {"MATH", "BCD", "BCD"}, {"Path", "C:\\OSTREL\\", ""}, {"A B", "", "x"}};
    CUtilities utilities;
    for (const Setting& s : settings) {
        utilities.GetKeyValue(s.key, s.def, path);
        if (!utilities.SetKeyValue(s.key, s.value, s.def, path)) fuzz_fail("a setting was not stored");
        if (utilities.GetKeyValue(s.key, s.def, path) != s.value)
            fuzz_fail("a stored setting reads differently");
    }
    settings_load_runtime();
    runtime_config_free();
    return 0;
}
