// The text form of one registry hive: a REGEDIT4 file. A hive is a tree of keys under its root; each
// key holds its values (and any comment lines) in order. Value data are kept as raw bytes with their
// type, so that what is written is read back byte for byte.
//
// Keys are kept flat in the hive in the order they were made, each knowing its parent and finding its
// subkeys and values by folded name, so that reading, looking up and freeing take time and stack in
// proportion to the text however deeply keys nest. A key the file names has a line of its own ("listed");
// the keys above it exist without one, as a REGEDIT4 import makes them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/types.h"

struct HiveValue {
    std::string name; // "" is the key's default value ("@" in the file)
    DWORD type = 0;
    std::string data; // raw bytes
};

struct HiveEntry {
    bool is_comment = false;
    std::string comment; // the whole line, when is_comment
    HiveValue value;
};

struct HiveKey {
    std::string name;          // its own part of the path, as first written ("" for the root)
    HiveKey* parent = nullptr; // nullptr for the root
    bool listed = false;       // written as a key line even without values
    std::vector<HiveEntry> entries;
    // By name folded to upper case: the subkeys, and the place of each value in `entries`.
    std::unordered_map<std::string, HiveKey*> subkeys;
    std::unordered_map<std::string, size_t> value_places;
};

// A hive owns its keys; the root always exists. Not copyable (keys point at each other).
struct Hive {
    Hive();
    Hive(Hive&&) = default;
    Hive& operator=(Hive&&) = default;

    HiveKey& root() { return *keys.front(); }
    const HiveKey& root() const { return *keys.front(); }

    std::vector<std::string> preamble;          // comment lines before the first key
    std::vector<std::unique_ptr<HiveKey>> keys; // every key, the root first, in the order they were made
};

struct HiveParseResult {
    bool damaged = false;
    int bad_line = 0;    // first line (counting from 1) that could not be read
    std::string problem; // what was wrong with it
};

// Reads `text` as a hive whose root is `root_name` ("HKEY_CURRENT_USER"). Lines that cannot be
// read are skipped and reported in the result; everything readable is in `out`.
HiveParseResult hive_parse(const std::string& text, const char* root_name, Hive* out);

// The file text of `hive`: "REGEDIT4", the preamble, then every key that is listed or holds values or
// comments, in the order the keys were made, CR LF line ends.
std::string hive_format(const Hive& hive, const char* root_name);

// Case-insensitive comparison of key paths and value names (ASCII and the Latin letters of
// code page 1252).
bool hive_names_equal(const std::string& a, const std::string& b);

// The path of a key below the hive's root, e.g. "Software\\Brennik\\Ostrel\\Initialization".
std::string hive_key_path(const HiveKey& key);

// Lookup helpers; nullptr when missing. The path "" is the root.
HiveKey* hive_find_key(Hive& hive, const std::string& path);
const HiveKey* hive_find_key(const Hive& hive, const std::string& path);
HiveValue* hive_find_value(HiveKey& key, const std::string& name);
const HiveValue* hive_find_value(const HiveKey& key, const std::string& name);

// Makes sure the key and every key above it exist; returns the key. `created` tells whether it was
// new. A new key is listed; the keys made above it are not (its line brings them back).
HiveKey& hive_create_key(Hive& hive, const std::string& path, bool* created);

// Sets a value (adds it at the end of its key when new).
void hive_set_value(HiveKey& key, const std::string& name, DWORD type, const std::string& data);

// Removes a value; false when it was not there.
bool hive_delete_value(HiveKey& key, const std::string& name);

// True when a key path or value name can be kept in the file (no control characters; key paths
// also need non-empty parts between single backslashes).
bool hive_valid_key_path(const std::string& path);
bool hive_valid_value_name(const std::string& name);
