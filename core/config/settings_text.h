// KEY = VALUE texts: the settings file `ostrel.des` and other files of the same form. One entry per
// line: the key, " = " and the value, ended by CR LF (a line ending in LF alone is read as well; a
// CR before the line end is never part of the value). Keys are case-sensitive, may hold blanks and
// are matched only as the whole key at the start of a line. The newest entry is the first line.
#pragma once

#include <string>

// The value of the first line whose key is `key`; false when no line has that key.
bool settings_text_find(const std::string& text, const std::string& key, std::string* value);

// Stores `value` under `key` in `text`: every line of the key is removed and, unless the value equals
// `def`, the line "key = value" CR LF is put in front. When the key's first line already holds the
// value, nothing changes. Returns true when `text` changed. Other lines keep their bytes and order.
bool settings_text_set(std::string* text, const std::string& key, const std::string& value,
                       const std::string& def);

// True when a key or value can be kept on one line (it holds no CR or LF).
bool settings_text_storable(const std::string& s);
