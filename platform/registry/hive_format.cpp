/*
 * Reads and writes a registry hive as REGEDIT4 text and keeps its key tree in memory in between.
 * hive_parse joins continued hex lines, sorts each logical line into comment, key or value, and
 * builds the tree with the same walk_to_key and hive_set_value that serve edits. hive_format then
 * goes through the flat key list and prints it back. Lookups use maps keyed by folded names, so a
 * key's maps and its entries must change together. Creating a key or setting a value does not
 * check the name; the hive_valid functions have to be asked first, or the text may not read back.
 */
#include "platform/registry/hive_format.h"
#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"
#include "platform/base/trim.h"

#include <cstdio>

namespace {

// Bytes are compared unsigned, so letters from 0x80 up do not count as control characters. A tab
// does count.
bool has_control(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20) return true;
    return false;
}

// Gives s.size() when only blanks remain, so the result must be compared with the size before it
// is used as an index.
size_t skip_blanks(const std::string& s, size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
    return pos;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[pos] == '"' with the escapes \\ and \". On success `pos`
// is just past the closing quote.
bool read_quoted(const std::string& s, size_t* pos, std::string* out) {
    // `pos` changes only when the closing quote is found; after a failure `out` may hold part of
    // the text.
    size_t p = *pos + 1;
    out->clear();
    while (p < s.size()) {
        char c = s[p];
        if (c == '"') {
            *pos = p + 1;
            return true;
        }
        if (c == '\\') {
            // A backslash must be followed by a backslash or a quote. Any other character, or the
            // end of the line, makes the whole text unreadable.
            if (p + 1 >= s.size() || (s[p + 1] != '\\' && s[p + 1] != '"')) return false;
            out->push_back(s[p + 1]);
            p += 2;
            continue;
        }
        out->push_back(c);
        ++p;
    }
    return false;
}

// Reads "aa,bb,..." (possibly empty) to the end of `s`.
bool read_hex_bytes(const std::string& s, size_t pos, std::string* out) {
    out->clear();
    pos = skip_blanks(s, pos);
    // An empty list is valid and means data of length zero, which append_hex writes as nothing
    // after the colon.
    if (pos >= s.size()) return true;
    for (;;) {
        pos = skip_blanks(s, pos);
        int hi = pos < s.size() ? hex_digit(s[pos]) : -1;
        int lo = pos + 1 < s.size() ? hex_digit(s[pos + 1]) : -1;
        // Each byte needs exactly two digits, and a comma must be followed by another byte: "01,
        // 0a" gives the bytes 0x01 and 0x0a, while "01," fails here on its second round.
        if (hi < 0 || lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
        pos = skip_blanks(s, pos + 2);
        if (pos >= s.size()) return true;
        if (s[pos] != ',') return false;
        ++pos;
    }
}

// Reads the data part of a value line (after '=').
bool read_data(const std::string& s, DWORD* type, std::string* data, std::string* problem) {
    size_t pos = skip_blanks(s, 0);
    if (pos < s.size() && s[pos] == '"') {
        if (!read_quoted(s, &pos, data)) {
            *problem = "unterminated or badly escaped text";
            return false;
        }
        if (skip_blanks(s, pos) != s.size()) {
            *problem = "characters after the closing quote";
            return false;
        }
        *type = 1; // REG_SZ
        return true;
    }
    // `pos` is at most s.size(), so compare cannot throw; an empty rest simply matches no prefix
    // and ends as an unknown kind.
    if (s.compare(pos, 6, "dword:") == 0) {
        pos += 6;
        size_t end = trim_right(s, " \t").size();
        // At most 8 digits keep the number within 32 bits. "dword:1f" gives 1 * 16 + 15 = 31,
        // stored as the bytes 1f 00 00 00.
        if (end <= pos || end - pos > 8) {
            *problem = "a dword needs 1 to 8 hexadecimal digits";
            return false;
        }
        DWORD v = 0;
        for (size_t i = pos; i < end; ++i) {
            int d = hex_digit(s[i]);
            if (d < 0) {
                *problem = "a dword needs 1 to 8 hexadecimal digits";
                return false;
            }
            v = v * 16 + static_cast<DWORD>(d);
        }
        // The four bytes must exist before write_le32 fills them in place.
        data->assign(4, '\0');
        write_le32(data->data(), v);
        *type = 4; // REG_DWORD
        return true;
    }
    if (s.compare(pos, 3, "hex") == 0) {
        pos += 3;
        DWORD t = 3; // REG_BINARY
        if (pos < s.size() && s[pos] == '(') {
            size_t close = s.find(')', pos);
            // The type between the brackets takes 1 to 8 hexadecimal digits: "hex(2):" sets t to
            // 2, and "hex()" is refused because the bracket closes at pos + 1.
            if (close == std::string::npos || close == pos + 1 || close - pos - 1 > 8) {
                *problem = "bad hex(type)";
                return false;
            }
            t = 0;
            for (size_t i = pos + 1; i < close; ++i) {
                int d = hex_digit(s[i]);
                if (d < 0) {
                    *problem = "bad hex(type)";
                    return false;
                }
                t = t * 16 + static_cast<DWORD>(d);
            }
            pos = close + 1;
        }
        if (pos >= s.size() || s[pos] != ':') {
            *problem = "hex data needs a colon";
            return false;
        }
        if (!read_hex_bytes(s, pos + 1, data)) {
            *problem = "bad hexadecimal byte list";
            return false;
        }
        *type = t;
        return true;
    }
    *problem = "unknown kind of value";
    return false;
}

// The reverse of read_quoted: C:\dir is written as "C:\\dir", quotes included.
void append_quoted(std::string& out, const std::string& s) {
    out.push_back('"');
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

void append_hex(std::string& out, const std::string& data) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < data.size(); ++i) {
        // The byte must be unsigned: a negative char shifted right would index before the start of
        // `digits`.
        unsigned char b = static_cast<unsigned char>(data[i]);
        if (i) out.push_back(',');
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
}

// Chooses the form that read_data turns back into the same type and bytes. The short forms serve
// only data they can hold exactly: type 4 with the two bytes 01 00 does not fit a dword and
// becomes hex(4):01,00.
void append_value(std::string& out, const HiveValue& v) {
    if (v.name.empty())
        out.push_back('@');
    else
        append_quoted(out, v.name);
    out.push_back('=');
    char buf[32];
    if (v.type == 1 && !has_control(v.data)) {
        // A text without a terminating NUL; anything else keeps its exact bytes as hex(1).
        append_quoted(out, v.data);
    } else if (v.type == 4 && v.data.size() == 4) {
        const DWORD d = read_le32(v.data.data());
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
        out += buf;
    } else {
        if (v.type == 3)
            out += "hex:";
        else {
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
            out += buf;
        }
        append_hex(out, v.data);
    }
    out += "\r\n";
}

// True when a (right-trimmed) line is a value line whose data is a hex list: only such a line may go
// on in the next line, after a backslash.
bool is_hex_value_line(const std::string& t) {
    // Without this test a comment or a quoted text that ends in a backslash would swallow the line
    // after it.
    size_t p = skip_blanks(t, 0);
    std::string name;
    if (p < t.size() && t[p] == '@')
        ++p;
    else if (p >= t.size() || t[p] != '"' || !read_quoted(t, &p, &name))
        return false;
    p = skip_blanks(t, p);
    if (p >= t.size() || t[p] != '=') return false;
    p = skip_blanks(t, p + 1);
    return t.compare(p, 3, "hex") == 0;
}

// Makes the lookup key of both maps. Every insert and search has to go through it, and it folds
// with the same function as hive_names_equal, so the two agree on which names are equal.
std::string folded(const std::string& name) {
    std::string out(name.size(), '\0');
    for (size_t i = 0; i < name.size(); ++i)
        out[i] = static_cast<char>(ansi_upper_char(static_cast<BYTE>(name[i])));
    return out;
}

// Calls `part(begin, length)` for each part of a path between backslashes, in order, until it
// returns false. The path "" has no parts.
template <typename Fn> bool for_each_part(const std::string& path, Fn part) {
    // For "A\B" the parts are (0, 1) and (2, 1). A trailing backslash adds no part, but a doubled
    // one gives an empty part, which hive_valid_key_path rules out beforehand.
    size_t begin = 0;
    while (begin < path.size()) {
        size_t end = path.find('\\', begin);
        if (end == std::string::npos) end = path.size();
        if (!part(begin, end - begin)) return false;
        begin = end + 1;
    }
    return true;
}

// The key at `path`, made (unlisted, with any missing key above it) when `make` is set.
HiveKey* walk_to_key(Hive& hive, const std::string& path, bool make, bool* made) {
    if (made) *made = false;
    HiveKey* key = &hive.root();
    bool found = for_each_part(path, [&](size_t begin, size_t length) {
        std::string name = path.substr(begin, length);
        std::string folded_name = folded(name);
        auto it = key->subkeys.find(folded_name);
        if (it != key->subkeys.end()) {
            key = it->second;
            return true;
        }
        // Without `make` the first missing part ends the walk and the result is nullptr. With it
        // the walk never stops early, so the result is never null.
        if (!make) return false;
        auto child = std::make_unique<HiveKey>();
        child->name = std::move(name);
        child->parent = key;
        // The map gets a plain pointer and `keys` then takes ownership. Growing `keys` moves only
        // the owning pointers, so the keys stay where they are and pointers to them stay valid. A
        // parent comes before its children in the list.
        key->subkeys.emplace(std::move(folded_name), child.get());
        key = child.get();
        hive.keys.push_back(std::move(child));
        if (made) *made = true;
        return true;
    });
    return found ? key : nullptr;
}

// Places count all entries, comments included, although only values are indexed.
void index_values(HiveKey& key) {
    key.value_places.clear();
    for (size_t i = 0; i < key.entries.size(); ++i)
        if (!key.entries[i].is_comment) key.value_places[folded(key.entries[i].value.name)] = i;
}

} // namespace

// root() returns the front of `keys`, so the root has to be made here and stay first.
Hive::Hive() {
    keys.push_back(std::make_unique<HiveKey>());
}

bool hive_names_equal(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ansi_upper_char(static_cast<BYTE>(a[i])) != ansi_upper_char(static_cast<BYTE>(b[i])))
            return false;
    return true;
}

// The path "" is the root and valid. Leading, trailing and doubled backslashes are refused because
// each would mean an empty part.
bool hive_valid_key_path(const std::string& path) {
    if (has_control(path)) return false;
    if (path.empty()) return true;
    if (path.front() == '\\' || path.back() == '\\') return false;
    return path.find("\\\\") == std::string::npos;
}

bool hive_valid_value_name(const std::string& name) {
    return !has_control(name);
}

// Climbs from the key to the root, then joins the names in reverse. The root has no parent and
// adds nothing, so its own path is "".
std::string hive_key_path(const HiveKey& key) {
    std::vector<const HiveKey*> line;
    for (const HiveKey* k = &key; k->parent; k = k->parent)
        line.push_back(k);
    std::string path;
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        if (!path.empty()) path += '\\';
        path += (*it)->name;
    }
    return path;
}

HiveKey* hive_find_key(Hive& hive, const std::string& path) {
    return walk_to_key(hive, path, false, nullptr);
}

const HiveKey* hive_find_key(const Hive& hive, const std::string& path) {
    // Casting const away is sound here because a walk without `make` changes nothing.
    return walk_to_key(const_cast<Hive&>(hive), path, false, nullptr);
}

// The pointer leads into `entries`, so adding or deleting a value of this key can leave it
// dangling.
HiveValue* hive_find_value(HiveKey& key, const std::string& name) {
    auto it = key.value_places.find(folded(name));
    return it == key.value_places.end() ? nullptr : &key.entries[it->second].value;
}

const HiveValue* hive_find_value(const HiveKey& key, const std::string& name) {
    return hive_find_value(const_cast<HiveKey&>(key), name);
}

HiveKey& hive_create_key(Hive& hive, const std::string& path, bool* created) {
    bool made = false;
    HiveKey* key = walk_to_key(hive, path, true, &made);
    // Only the key itself gets a line: the keys above it come with that line when it is read, as
    // they do on reading, so the file grows with the path once and not with its square.
    if (made) key->listed = true;
    // A key can exist only when those above it do, so `made` is true exactly when the last key of
    // the path is new.
    if (created) *created = made;
    return *key;
}

void hive_set_value(HiveKey& key, const std::string& name, DWORD type, const std::string& data) {
    // An existing value keeps its place and its first spelling: setting "PATH" after "Path" leaves
    // one entry named "Path" with the new data.
    if (HiveValue* v = hive_find_value(key, name)) {
        v->type = type;
        v->data = data;
        return;
    }
    HiveEntry e;
    e.value.name = name;
    e.value.type = type;
    e.value.data = data;
    // The size before the push is the place the new entry will get, so this line must come first.
    key.value_places[folded(name)] = key.entries.size();
    key.entries.push_back(std::move(e));
}

bool hive_delete_value(HiveKey& key, const std::string& name) {
    auto it = key.value_places.find(folded(name));
    if (it == key.value_places.end()) return false;
    key.entries.erase(key.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves each later entry down by one, so their stored places are wrong until the index
    // is rebuilt.
    index_values(key);
    return true;
}

HiveParseResult hive_parse(const std::string& text, const char* root_name, Hive* out) {
    HiveParseResult result;
    *out = Hive();
    const std::string root(root_name);
    // Only the first problem is kept; reading goes on after it, and later failures change nothing
    // in the result.
    auto fail = [&](int line, const std::string& problem) {
        if (!result.damaged) {
            result.damaged = true;
            result.bad_line = line;
            result.problem = problem;
        }
    };

    bool header_seen = false;
    HiveKey* current = nullptr;
    size_t pos = 0;
    int line_no = 0;
    while (pos < text.size()) {
        // One logical line: a physical line, joined with the following ones while a hex list
        // ends in a backslash. Each piece is looked at once, so long lists read in linear time.
        int first_line = line_no + 1;
        std::string line; // right-trimmed, with continued pieces appended
        std::string raw;  // the first physical line as it stands (comments keep it)
        bool hex_list = false;
        for (;;) {
            size_t nl = text.find('\n', pos);
            size_t end = nl == std::string::npos ? text.size() : nl;
            size_t begin = pos;
            pos = nl == std::string::npos ? text.size() : nl + 1;
            ++line_no;
            if (end > begin && text[end - 1] == '\r') --end;
            if (line_no == first_line) {
                // Taken before the trimming below, so a comment keeps its leading and trailing
                // blanks when written back.
                raw.assign(text, begin, end - begin);
            } else {
                while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
                    ++begin;
            }
            while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
                --end;
            line.append(text, begin, end - begin);
            // Decided once, from the first piece, since later pieces hold only bytes.
            if (line_no == first_line) hex_list = is_hex_value_line(line);
            // "hex:01,\" followed by "  02" becomes "hex:01,02". On the last line of the text the
            // backslash stays, and the byte list is then reported as bad.
            if (pos < text.size() && hex_list && !line.empty() && line.back() == '\\') {
                line.pop_back();
                continue;
            }
            break;
        }

        const std::string& t = line;
        size_t start = skip_blanks(t, 0);
        if (start == t.size()) continue; // blank line
        // Only the first line that is not blank is tested. If it is something else, the damage is
        // noted and the line is still read as an ordinary one, so a file that starts with a key
        // loses nothing.
        if (!header_seen) {
            header_seen = true;
            if (t.compare(start, std::string::npos, "REGEDIT4") == 0) continue;
            fail(first_line, "the file does not begin with REGEDIT4");
        }
        char c = t[start];
        if (c == ';') {
            // Comments stay where they are; ones before the first key stay at the top.
            HiveEntry e;
            e.is_comment = true;
            e.comment = raw;
            if (current)
                current->entries.push_back(std::move(e));
            else
                out->preamble.push_back(raw);
            continue;
        }
        if (c == '[') {
            // Cleared before any check, so values below an unreadable key line are reported
            // instead of landing in the key before it.
            current = nullptr;
            // Searching from the end lets a key name itself contain a closing bracket.
            size_t close = t.rfind(']');
            if (close == std::string::npos || close < start || skip_blanks(t, close + 1) != t.size()) {
                fail(first_line, "a key line needs a closing bracket");
                continue;
            }
            std::string full = t.substr(start + 1, close - start - 1);
            std::string path;
            if (hive_names_equal(full, root)) {
                path = "";
            } else if (full.size() > root.size() && hive_names_equal(full.substr(0, root.size()), root) &&
                       full[root.size()] == '\\') {
                path = full.substr(root.size() + 1);
            } else {
                fail(first_line, "a key outside " + root);
                continue;
            }
            if (!hive_valid_key_path(path)) {
                fail(first_line, "a malformed key path");
                continue;
            }
            // A key named twice is found again the second time, and its further entries join those
            // already there.
            current = walk_to_key(*out, path, true, nullptr);
            current->listed = true;
            continue;
        }
        if (c == '"' || c == '@') {
            std::string name;
            size_t p = start;
            if (c == '@') {
                p = start + 1;
            } else if (!read_quoted(t, &p, &name)) {
                fail(first_line, "a badly quoted value name");
                continue;
            }
            p = skip_blanks(t, p);
            if (p >= t.size() || t[p] != '=') {
                fail(first_line, "a value line needs '='");
                continue;
            }
            DWORD type = 0;
            std::string data, problem;
            if (!read_data(t.substr(p + 1), &type, &data, &problem)) {
                fail(first_line, problem);
                continue;
            }
            if (!current) {
                fail(first_line, "a value before the first key");
                continue;
            }
            // When a name occurs twice in a key, the later data win but stay at the first one's
            // place.
            hive_set_value(*current, name, type, data);
            continue;
        }
        fail(first_line, "a line that is neither a key, a value nor a comment");
    }
    return result;
}

std::string hive_format(const Hive& hive, const char* root_name) {
    std::string out = "REGEDIT4\r\n";
    for (const auto& c : hive.preamble) {
        out += c;
        out += "\r\n";
    }
    for (const auto& key : hive.keys) {
        // A key skipped here is made again on reading by the line of a key below it.
        if (!key->listed && key->entries.empty()) continue;
        // The empty line before each key is skipped by hive_parse, so reading and writing
        // repeatedly does not add more.
        out += "\r\n[";
        out += root_name;
        if (key->parent) {
            out += '\\';
            out += hive_key_path(*key);
        }
        out += "]\r\n";
        for (const auto& e : key->entries) {
            if (e.is_comment) {
                out += e.comment;
                out += "\r\n";
            } else {
                append_value(out, e.value);
            }
        }
    }
    return out;
}
