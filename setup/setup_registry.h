// The registry values the setup writes for the main program: under HKEY_CURRENT_USER in
// "Software\Brennik\<application>\<section>", numbers as REG_DWORD, texts as REG_SZ with their null.
#pragma once

#include <string>

#include "platform/base/types.h"

constexpr const char* SETUP_APPLICATION_NAME = "Ostrel";

// Writes a value, creating its section's key when needed. FALSE when the key cannot be created or the value
// cannot be stored, so that the caller can name it.
BOOL SetupRegSetDword(const char* section, const char* name, DWORD value, const char* application);
BOOL SetupRegSetString(const char* section, const char* name, const char* value, const char* application);
// Reads a value: `def` when the key or the value is missing or cannot be read. A number stored with another
// type than REG_DWORD reads as 0; a text's bytes are taken as text whatever its type.
DWORD SetupRegGetDword(const char* section, const char* name, DWORD def, const char* application);
std::string SetupRegGetString(const char* section, const char* name, const char* def,
                              const char* application);

// One default of the main program's settings.
struct SetupRegistryDefault {
    const char* section;
    const char* name;
    const char* text; // a text value, or null for a number
    DWORD number;
    bool onlyWhenUnset; // written only when the value reads as empty or 0, keeping the user's choice
};
// The 22 defaults, in the order they are written.
extern const SetupRegistryDefault kSetupRegistryDefaults[22];
// Whether `value` is to be written now: always, or, for a value kept across installs, when it reads as unset.
bool setup_default_needs_writing(const SetupRegistryDefault& value);
