/*
 * Exercises the verbs that read and write the settings file and the registry, with cells going in
 * and coming out. The fixture points g_app_settings.settingsPath at a file in the test's folder
 * and installs a message service that records warnings. Cells hold OEM text while the file and the
 * registry hold ANSI, so \x84 on one side has to appear as \xe4 on the other. The serial keys also
 * change global characters, which each case sets beforehand and compares afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "core/base/message_box.h"
#include "core/builtins/settings_builtins.h"
#include "core/config/app_settings.h"
#include "core/config/serial_chars.h"
#include "core/util/utilities.h"
#include "core/values/value_cell.h"
#include "tests/core/core_test_support.h"
#include "tests/support/scoped_settings.h"

namespace {

// Owns one ValueCell from construction to destruction and converts to its pointer, so it can be
// passed straight to the verbs.
struct Cell {
    ValueCell* c = value_new();
    explicit Cell(const std::string& text = "") { set(text); }
    ~Cell() { value_delete(c); }
    operator ValueCell*() { return c; }
    ValueCell* operator->() { return c; }
    void set(const std::string& text) {
        c->type = VALUE_TEXT;
        c->length = static_cast<DWORD>(text.size());
        // Type and length must be set first, because the buffer is fitted to them; only then is
        // there room for the copy.
        value_fit_buffer(c);
        std::memcpy(c->buffer, text.data(), text.size());
    }
    std::string text() const { return std::string(c->buffer, c->length); }
};

class SettingsBuiltinsTest : public CoreFolderTest {
protected:
    void SetUp() override {
        CoreFolderTest::SetUp();
        // The settings are captured before the path is changed, so that the reset in TearDown can
        // undo the change.
        settings_.emplace();
        g_app_settings.settingsPath = path("ostrel.des");
        warnings().clear();
        services_.MessageBoxes(&messages_);
    }
    void TearDown() override {
        settings_.reset();
        CoreFolderTest::TearDown();
    }
    // The list is static and outlives a single test, which is why SetUp and each serial case clear
    // it.
    static std::vector<std::string>& warnings() {
        static std::vector<std::string> w;
        return w;
    }
    // The message service's warnings recorded, and the text of the bad-setting message.
    struct Messages : RecordedPlainBoxes {
        void ShowError(long) override {}
        void ShowWarning(const std::string& text) override { warnings().push_back(text); }
        // Only message 51006 has a text here; the expected warning is built from it, a line break
        // and the key.
        std::string LoadText(long n) override {
            return n == 51006 ? std::string("Bad setting") : std::string();
        }
    };
    std::optional<ScopedSettings> settings_;
    Messages messages_;
};

} // namespace

TEST_F(SettingsBuiltinsTest, SettingsFileValues) {
    write("ostrel.des", "COUNT = 12\r\nNAME = \xe4rger\r\n");
    Cell key("COUNT"), def("0"), result;
    verb_get_setting(key, def, result);
    EXPECT_EQ(result->type, VALUE_TEXT); // a text, even when it looks like a number
    EXPECT_EQ(result.text(), "12");

    key.set("NAME");
    verb_get_setting(key, def, result);
    EXPECT_EQ(result.text(), "\x84rger"); // the file's ANSI text as OEM

    // A missing key gives the default exactly as it was given.
    Cell missing("MISSING"), oem_default("\x84\x94");
    verb_get_setting(missing, oem_default, result);
    EXPECT_EQ(result.text(), "\x84\x94");

    // A number as key or value stands for its text.
    Cell number_key, value("x^y \x84");
    // The cell becomes an integer, yet the key is written as 77. The new line goes to the top of
    // the file, '^' is stored as '_', and \x84 is stored as \xe4.
    value_set_int(number_key, 77);
    verb_set_setting(number_key, value);
    EXPECT_EQ(contents("ostrel.des"), "77 = x_y \xe4\r\nCOUNT = 12\r\nNAME = \xe4rger\r\n");

    // An empty value removes the key.
    Cell count("COUNT"), empty("");
    verb_set_setting(count, empty);
    EXPECT_EQ(contents("ostrel.des"), "77 = x_y \xe4\r\nNAME = \xe4rger\r\n");
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SettingsBuiltinsTest, SerialLineKeys) {
    // The pair before is put into *target ahead of the verb, and after is what must be there when
    // it returns.
    struct Case {
        const char* key;
        const char* value;
        const char* line; // expected first line of the file, or "" when the key's line is gone
        SerialChar* target;
        SerialChar before;
        SerialChar after;
        bool warning;
    };
    // "^M" switches the character on with code 13, since 'M' is 77 and 77 - 64 = 13. NONE only
    // switches it off and leaves the 13 in place. An empty value removes the line and brings back
    // 0x12, switched on. "X" and a lone "_" give a warning and leave the character alone, but
    // their line is still written to the file.
    const Case cases[] = {
        {"SEND TERM CHAR", "^M", "SEND TERM CHAR = _M\r\n", &send_term_char, {0, 0}, {1, 13}, false},
        {"SEND TERM CHAR", "NONE", "SEND TERM CHAR = NONE\r\n", &send_term_char, {1, 13}, {0, 13}, false},
        {"RECEIVE PRECEED CHAR", "", "", &receive_preceed_char, {0, 0}, {1, 0x12}, false},
        {"RECEIVE TERM CHAR", "X", "RECEIVE TERM CHAR = X\r\n", &receive_term_char, {1, 5}, {1, 5}, true},
        {"RECEIVE TERM CHAR", "_", "RECEIVE TERM CHAR = _\r\n", &receive_term_char, {1, 5}, {1, 5}, true},
        // Only the exact key (case-sensitive) changes the line's character.
        {"send term char", "_A", "send term char = _A\r\n", &send_term_char, {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        // Each case starts from the same one-line file, so no case sees a line written by the one
        // before.
        std::filesystem::remove(path("ostrel.des"));
        write("ostrel.des", "RECEIVE PRECEED CHAR = _Q\r\n");
        warnings().clear();
        *c.target = c.before;
        Cell key(c.key), value(c.value);
        verb_set_setting(key, value);
        std::string text = contents("ostrel.des");
        if (*c.line)
            EXPECT_EQ(text.substr(0, std::strlen(c.line)), c.line) << c.key << "=" << c.value;
        else
            EXPECT_EQ(text.find(c.key), std::string::npos) << c.key;
        EXPECT_EQ(c.target->on, c.after.on) << c.key << "=" << c.value;
        EXPECT_EQ(c.target->ch, c.after.ch) << c.key << "=" << c.value;
        if (c.warning) {
            ASSERT_EQ(warnings().size(), 1u);
            EXPECT_EQ(warnings()[0], std::string("Bad setting\r\n") + c.key);
        } else {
            EXPECT_TRUE(warnings().empty()) << c.key << "=" << c.value;
        }
    }
}

TEST_F(SettingsBuiltinsTest, RegistryValues) {
    // The path names the company, the section and the value. Reading back through CUtilities
    // without a company finds the same entry, so "Ostrel" is its default there.
    Cell path("Ostrel\\Initialization\\Station Number"), value, def, result;
    value_set_int(value, 17);
    verb_set_registry_int(path, value);
    CUtilities u;
    EXPECT_EQ(u.GetRegistryInt("Initialization", "Station Number", 0), 17);
    def.set("5");
    verb_get_registry_int(path, def, result);
    EXPECT_EQ(result->type, VALUE_INT);
    EXPECT_EQ(value_int(result), 17);

    // The value name is the rest of the path, backslashes included.
    Cell deep("Mirel\\Hosts\\Main\\Port"), text("\x84 host");
    verb_set_registry_string(deep, text);
    EXPECT_EQ(u.GetRegistryString("Hosts", "Main\\Port", "", "Mirel"), "\xe4 host"); // stored as ANSI
    verb_get_registry_string(deep, def, result);
    EXPECT_EQ(result->type, VALUE_TEXT);
    EXPECT_EQ(result.text(), "\x84 host");

    // Missing values give the default; a short path leaves the result alone.
    Cell missing("Ostrel\\Initialization\\Missing"), oem_default("\x94");
    verb_get_registry_string(missing, oem_default, result);
    EXPECT_EQ(result.text(), "\x94");
    verb_get_registry_int(missing, def, result);
    // The default was the text "5", and the integer verb delivers it as the number 5.
    EXPECT_EQ(value_int(result), 5);
    Cell short_path("Ostrel\\Initialization");
    result.set("untouched");
    verb_get_registry_int(short_path, def, result);
    verb_get_registry_string(short_path, def, result);
    EXPECT_EQ(result.text(), "untouched");
    verb_set_registry_int(short_path, value);
    verb_set_registry_string(short_path, text);
    // The default of -1 comes back, so the short path stored no integer under an empty value name.
    EXPECT_EQ(u.GetRegistryInt("Initialization", "", -1), -1);
}
