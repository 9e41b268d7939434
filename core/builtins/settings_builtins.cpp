/*
 * Connects verb operands to the settings file and the registry. Each handler converts its cells,
 * calls the utilities and, when it reads, writes the answer into the result cell. Texts are turned
 * from OEM to ANSI before they are stored or passed as defaults. The registry handlers split their
 * path first and leave at once when that fails. Storing a setting is followed by reading it back,
 * so that the serial characters in memory follow the file.
 */
#include "core/builtins/settings_builtins.h"

#include <string>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/serial_chars.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/base/codepage.h"

namespace {

struct SettingPath {
    std::string application;
    std::string section;
    std::string name;
};

// Both backslashes are found before anything is written, so a refused path leaves the output
// untouched. "App\Sec\a\b" gives "App", "Sec" and "a\b". Empty parts are accepted.
bool split_setting_path(const std::string& path, SettingPath* out) {
    size_t first = path.find('\\');
    if (first == std::string::npos) return false;
    size_t second = path.find('\\', first + 1);
    if (second == std::string::npos) return false;
    out->application = path.substr(0, first);
    out->section = path.substr(first + 1, second - first - 1);
    out->name = path.substr(second + 1);
    return true;
}

// Re-reads a serial key after it was stored and applies it.
void apply_serial_key(const std::string& key) {
    struct Serial {
        const char* key;
        const char* def;
        SerialChar* target;
    };
    const Serial serials[] = {
        {SEND_TERM_CHAR_KEY, SEND_TERM_CHAR_DEFAULT, &send_term_char},
        {RECEIVE_PRECEED_CHAR_KEY, RECEIVE_PRECEED_CHAR_DEFAULT, &receive_preceed_char},
        {RECEIVE_TERM_CHAR_KEY, RECEIVE_TERM_CHAR_DEFAULT, &receive_term_char},
    };
    for (const Serial& s : serials) {
        // The key must match exactly, case included. Other keys pass through the loop without
        // effect.
        if (key != s.key) continue;
        CUtilities u;
        // The value is read from the file again instead of being handed over, so a key that was
        // just removed brings back its default character.
        std::string value = u.GetKeyValue(key, s.def, g_app_settings.settingsPath);
        if (!serial_char_from_setting(value, s.target))
            message_show_warning(message_load_text(51006) + "\r\n" + key);
        return;
    }
}

} // namespace

int verb_get_setting(ValueCell* key, ValueCell* def, ValueCell* result) {
    CConvert c;
    std::string k = c.ValueToText(key);
    // The file holds ANSI texts and the result is turned into OEM, so the default goes in as ANSI
    // too and comes back as it was given.
    std::string d = oem_to_ansi(c.ValueToText(def));
    CUtilities u;
    c.TextToValue(result, u.GetKeyValue(k, d, g_app_settings.settingsPath));
    return 0;
}

int verb_set_setting(ValueCell* key, ValueCell* value) {
    CConvert c;
    std::string k = c.ValueToText(key);
    // With '^' replaced, "^M" is stored as "_M".
    std::string v = oem_to_ansi(CHelper().ReplaceChar(c.ValueToText(value), '^', '_'));
    CUtilities u;
    u.SetKeyValue(k, v, "", g_app_settings.settingsPath);
    // This must come after the store, because it reads the file and not the value given here.
    apply_serial_key(k);
    return 0;
}

int verb_get_registry_int(ValueCell* path, ValueCell* def, ValueCell* result) {
    CConvert c;
    SettingPath p;
    if (!split_setting_path(c.ValueToText(path), &p)) return 0;
    int d = c.ValueToInt(def);
    CUtilities u;
    c.SetIntValue(result, u.GetRegistryInt(p.section, p.name, d, p.application));
    return 0;
}

int verb_set_registry_int(ValueCell* path, ValueCell* value) {
    CConvert c;
    SettingPath p;
    if (!split_setting_path(c.ValueToText(path), &p)) return 0;
    CUtilities u;
    u.SetRegistryInt(p.section, p.name, c.ValueToInt(value), p.application);
    return 0;
}

int verb_get_registry_string(ValueCell* path, ValueCell* def, ValueCell* result) {
    CConvert c;
    SettingPath p;
    if (!split_setting_path(c.ValueToText(path), &p)) return 0;
    std::string d = oem_to_ansi(c.ValueToText(def));
    CUtilities u;
    c.TextToValue(result, u.GetRegistryString(p.section, p.name, d, p.application));
    return 0;
}

int verb_set_registry_string(ValueCell* path, ValueCell* value) {
    CConvert c;
    SettingPath p;
    if (!split_setting_path(c.ValueToText(path), &p)) return 0;
    // Registry texts are ANSI, as the reading side expects.
    CUtilities u;
    u.SetRegistryString(p.section, p.name, oem_to_ansi(c.ValueToText(value)), p.application);
    return 0;
}
