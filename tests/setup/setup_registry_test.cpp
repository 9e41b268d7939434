/*
 * Checks setup's registry helpers and the rule that decides which default values a reinstall
 * writes. Values are written through the helpers, then read back both through them and through the
 * registry API. Every test points OSTREL_REGISTRY_DIR at a temporary folder before it touches the
 * registry, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/registry/registry.h"
#include "setup/setup_registry.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kApp = SETUP_APPLICATION_NAME;

// Throws for a name that is not in the table, so a misspelt case fails instead of testing nothing.
const SetupRegistryDefault& find_default(const std::string& name) {
    for (const SetupRegistryDefault& value : kSetupRegistryDefaults)
        if (name == value.name) return value;
    throw std::runtime_error("no default " + name);
}

} // namespace

TEST(SetupRegistry, ValuesGoUnderTheApplicationsKey) {
    TempDir dir;
    ScopedEnv registry("OSTREL_REGISTRY_DIR", dir.path());
    EXPECT_TRUE(SetupRegSetDword("Print", "Code Fontsize", 9, kApp));
    EXPECT_TRUE(SetupRegSetString("Print", "Code Fontname", "Courier New", kApp));
    HKEY key = nullptr;
    // Opening the full path with the registry API shows where the helpers put the section and with
    // which types, which reading back through the helpers alone would not.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Brennik\\Ostrel\\Print", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueEx(key, "Code Fontname", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 12u); // the text and its null
    ASSERT_EQ(RegQueryValueEx(key, "Code Fontsize", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    RegCloseKey(key);
    EXPECT_EQ(SetupRegGetDword("Print", "Code Fontsize", 0, kApp), 9u);
    EXPECT_EQ(SetupRegGetString("Print", "Code Fontname", "", kApp), "Courier New");
    // A missing value and a missing section both give the caller's default.
    EXPECT_EQ(SetupRegGetDword("Print", "Missing", 7, kApp), 7u);
    EXPECT_EQ(SetupRegGetString("Nowhere", "Missing", "x", kApp), "x");
}

// Which values a reinstall writes, from what the registry holds before it.
TEST(SetupRegistry, ConditionalDefaults) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void()> before;
        bool written;
    } cases[] = {
        {"first install: a kept value is missing", "Window Rows", [] {}, true},
        {"the user's window rows stay", "Window Rows",
         [] { SetupRegSetDword("START Window", "Window Rows", 40, kApp); }, false},
        {"lower to upper case switched off is switched on again", "Lower To Upper Case",
         [] { SetupRegSetDword("Initialization", "Lower To Upper Case", 0, kApp); }, true},
        {"a font height stored as text reads as 0", "Font Height",
         [] { SetupRegSetString("START Window", "Font Height", "14", kApp); }, true},
        {"an empty font name is replaced", "Font Name",
         [] { SetupRegSetString("START Window", "Font Name", "", kApp); }, true},
        {"a font name of the user's stays", "Font Name",
         [] { SetupRegSetString("START Window", "Font Name", "Fixed", kApp); }, false},
        {"list maximum is always written", "List Maximum",
         [] { SetupRegSetDword("Initialization", "List Maximum", 100, kApp); }, true},
        {"print values are always written", "Default Left Margin",
         [] { SetupRegSetDword("Print", "Default Left Margin", 5, kApp); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty registry; otherwise the 40 window rows of one case would
        // still be there for the next.
        TempDir dir;
        ScopedEnv registry("OSTREL_REGISTRY_DIR", dir.path());
        c.before();
        // The decision depends on the stored value, not just on its presence: 40 window rows are
        // kept, while a stored 0 or an empty font name is replaced.
        EXPECT_EQ(setup_default_needs_writing(find_default(c.name)), c.written);
    }
}
