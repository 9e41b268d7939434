/*
 * Stores and reads per-user settings below an application's registry key, and decides which
 * defaults are due to be written. Both writers turn their value into bytes for set_value, which
 * opens or creates the key, stores and closes it; the readers open the key themselves and fall
 * back to the caller's default. setup_default_needs_writing goes through the readers, so what they
 * report as empty or 0 decides whether a kept value is replaced.
 */
#include "setup/setup_registry.h"

#include <vector>

#include "platform/registry/registry.h"

namespace {

std::string section_key(const char* section, const char* application) {
    return std::string("Software\\Brennik\\") + application + "\\" + section;
}

BOOL set_value(const char* section, const char* name, DWORD type, const BYTE* data, DWORD size,
               const char* application) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    char key_class[] = " ";
    if (RegCreateKeyEx(HKEY_CURRENT_USER, section_key(section, application).c_str(), 0, key_class,
                       REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return FALSE;
    const LONG stored = RegSetValueEx(key, name, 0, type, data, size);
    RegCloseKey(key);
    return stored == ERROR_SUCCESS;
}

} // namespace

// A null text marks a row as a number. The START Window rows and "Lower To Upper Case" keep a
// value the user has set; the other rows are due at every install.
const SetupRegistryDefault kSetupRegistryDefaults[22] = {
    {"START Window", "Font Name", "Terminal", 0, true},
    {"START Window", "Font Height", nullptr, 12, true},
    {"START Window", "Font Width", nullptr, 10, true},
    {"START Window", "Window Rows", nullptr, 32, true},
    {"START Window", "Window Columns", nullptr, 90, true},
    {"Initialization", "List Maximum", nullptr, 5000, false},
    {"Initialization", "Lower To Upper Case", nullptr, 1, true},
    {"Initialization", "Log File Name", "ostrel.log", 0, false},
    {"Print", "Default Left Margin", nullptr, 20, false},
    {"Print", "Default Top Margin", nullptr, 25, false},
    {"Print", "Default Right Margin", nullptr, 20, false},
    {"Print", "Default Bottom Margin", nullptr, 25, false},
    {"Print", "Default Page Height", nullptr, 279, false},
    {"Print", "Default Page Width", nullptr, 215, false},
    {"Print", "Default Fontname", "Arial", 0, false},
    {"Print", "Default Fontsize", nullptr, 10, false},
    {"Print", "Default Fontweight", nullptr, 400, false},
    {"Print", "Default Fontstyle", nullptr, 1, false},
    {"Print", "Code Fontname", "Courier New", 0, false},
    {"Print", "Code Fontsize", nullptr, 9, false},
    {"Print", "Code Fontweight", nullptr, 400, false},
    {"Print", "Code Fontstyle", nullptr, 1, false},
};

BOOL SetupRegSetDword(const char* section, const char* name, DWORD value, const char* application) {
    BYTE bytes[4];
    // Lowest byte first, whatever the processor's own order: 5000 (0x1388) becomes 88 13 00 00,
    // which SetupRegGetDword puts together again.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
    return set_value(section, name, REG_DWORD, bytes, sizeof bytes, application);
}

BOOL SetupRegSetString(const char* section, const char* name, const char* value, const char* application) {
    std::string text = value ? value : "";
    // The size counts the closing null: "Arial" is stored as 6 bytes, and a null `value` as the
    // single null of an empty text.
    return set_value(section, name, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1), application);
}

DWORD SetupRegGetDword(const char* section, const char* name, DWORD def, const char* application) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, section_key(section, application).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return def;
    DWORD type = 0;
    BYTE bytes[4] = {};
    DWORD size = sizeof bytes;
    const LONG result = RegQueryValueEx(key, name, nullptr, &type, bytes, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return def;
    // A value that is there but is no four-byte REG_DWORD gives 0, not `def`, so
    // setup_default_needs_writing takes it for unset.
    if (type != REG_DWORD || size != 4) return 0;
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
           static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
}

std::string SetupRegGetString(const char* section, const char* name, const char* def,
                              const char* application) {
    const std::string fallback = def ? def : "";
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, section_key(section, application).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return fallback;
    DWORD type = 0, size = 0;
    std::string text;
    // Asked without a buffer first, to learn the size; the second query then fetches the bytes.
    LONG result = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        std::vector<BYTE> bytes(size);
        result = RegQueryValueEx(key, name, nullptr, &type, bytes.data(), &size);
        text.assign(bytes.begin(), bytes.begin() + size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return fallback;
    // Cuts off the stored null and whatever follows it; without a null, find gives npos and the
    // whole text is returned.
    return text.substr(0, text.find('\0'));
}

bool setup_default_needs_writing(const SetupRegistryDefault& value) {
    if (!value.onlyWhenUnset) return true;
    if (value.text) return SetupRegGetString(value.section, value.name, "", SETUP_APPLICATION_NAME).empty();
    // A stored Font Height of 16 gives false and stays; when it is missing or stored as 0, it
    // reads as 0 and the default 12 is due.
    return SetupRegGetDword(value.section, value.name, 0, SETUP_APPLICATION_NAME) == 0;
}
