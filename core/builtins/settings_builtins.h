// Built-in verbs that give running verbs the settings file and the registry (HKEY_CURRENT_USER).
// Handlers of the built-in verb table: value cells in operand order, result 0.
//
// A registry setting path is "application\section\value name": the text before the first
// backslash names the application, the text up to the second the section and the rest (which may
// hold further backslashes) the value.
#pragma once

struct ValueCell;

// result = the settings-file value of the key (always a text), else the default.
int verb_get_setting(ValueCell* key, ValueCell* def, ValueCell* result);
// Stores the value ('^' read as '_'); an empty value removes the key. Setting one of the serial
// line's keys changes that character at once.
int verb_set_setting(ValueCell* key, ValueCell* value);
// With fewer than two backslashes in the path nothing happens (the result keeps its value).
int verb_get_registry_int(ValueCell* path, ValueCell* def, ValueCell* result);
int verb_set_registry_int(ValueCell* path, ValueCell* value);
int verb_get_registry_string(ValueCell* path, ValueCell* def, ValueCell* result);
int verb_set_registry_string(ValueCell* path, ValueCell* value);
