/*
 * Loads the settings file into g_runtime_config. The file is read whole, cut into short pieces and
 * matched piece by piece against a key table; the matching entry names the rule that parses the
 * value and the field that receives it. Loading ends at the first refused value, with the fields
 * set by earlier lines keeping their new values. The record buffer is allocated only after the
 * last line, when its size is settled. The loader and the path verbs share the two path setters,
 * which close the user files before a folder changes.
 */
#include "core/config/runtime_config.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/base/core_services.h"
#include "core/base/memory.h"
#include "core/config/app_settings.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"

namespace {

// The index is the file status, from 0. The keys "FILE STATUS MESSAGE n" count from 1, so number 1
// replaces "OK".
const char* const kDefaultStatusTexts[FILE_STATUS_TEXT_COUNT] = {"OK",
                                                                 "record not found",
                                                                 "duplicate reference",
                                                                 "conflict",
                                                                 "file is locked",
                                                                 "queue is empty",
                                                                 "queue is locked",
                                                                 "prepare to stop",
                                                                 "NO SUCH FILE",
                                                                 "REFERENCE TOO LONG",
                                                                 "MORE NOUNS IN LOCAL FILE",
                                                                 "FEWER NOUNS IN LOCAL FILE",
                                                                 "NO SUCH QUEUE",
                                                                 "NO RESPONSE RECEIVED",
                                                                 "EXTERNAL DISC IS FULL",
                                                                 "TRANSMISSION ERROR",
                                                                 "INTERNAL LOGIC ERROR",
                                                                 "UNKNOWN EXTERNAL ECHO?"};

// Every user file closed, before a file folder changes, by the closer put in place at start-up (the file
// layer, which lies above the configuration, has it). Without one, nothing is closed.
void close_user_files() {
    if (void (*close)() = core_services().closeUserFiles) close();
}

// ---- reading the file in lines of at most 79 characters, as a text-mode line reader gives them

class LineReader {
public:
    explicit LineReader(std::string text) : text_(std::move(text)) {}
    // The next piece: up to 79 characters, ending after the first LF if that comes sooner.
    bool Next(std::string* line) {
        if (pos_ >= text_.size()) return false;
        size_t end = pos_;
        // A longer line comes in several pieces, and each is matched as a line of its own. After
        // exactly 79 characters the LF forms a piece by itself, which is empty once control
        // characters are dropped and matches no key.
        while (end < text_.size() && end - pos_ < 79) {
            if (text_[end++] == '\n') break;
        }
        line->assign(text_, pos_, end - pos_);
        pos_ = end;
        return true;
    }

private:
    std::string text_;
    size_t pos_ = 0;
};

// Text mode reads CR LF as LF.
std::string text_mode(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // Only the CR directly before an LF is dropped; any other CR stays in the text.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(raw[i]);
    }
    return out;
}

// Missing and Failed are kept apart because the load succeeds without a file but returns 0 after a
// read error.
enum class ReadResult { Ok, Missing, Failed };

ReadResult read_settings_file(std::string* out) {
    std::string p = map_path(g_app_settings.settingsPath);
    // An empty mapped path and a file that cannot be opened both count as missing.
    int fd = p.empty() ? -1 : open_regular_file(p.c_str(), O_RDONLY);
    if (fd < 0) return ReadResult::Missing;
    out->clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        // A signal interrupted the call before it delivered data, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::Ok;
}

// ---- value rules

char upper(char c) {
    // Only ASCII letters are raised, whatever the locale.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Only the value is raised, so the word must be given in capitals. Whatever follows the word is
// ignored: "yes please" begins with "YES". A value shorter than the word fails.
bool begins_with(const std::string& value, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i)
        if (i >= value.size() || upper(value[i]) != word[i]) return false;
    return true;
}

// Here nothing may follow the word, not even a blank: "red" is RED, "REDDISH" is not.
bool equals_word(const std::string& value, const char* word) {
    return begins_with(value, word) && value.size() == std::char_traits<char>::length(word);
}

// A rule reads a value and stores it; false when the value is not accepted.
enum class Rule {
    YesNo,
    Serial,
    Region,
    FileManager,
    KeyCode,
    Number,
    Math,
    Colour,
    Attributes,
    Text,
    StatusBlock,
    None
};

// As in the other rules, the target is written only when the value is accepted, so a refused one
// leaves the earlier setting in place.
bool rule_yes_no(const std::string& v, BYTE* out) {
    if (begins_with(v, "YES"))
        *out = 1;
    else if (begins_with(v, "NO"))
        *out = 0;
    else
        return false;
    return true;
}

bool rule_serial(const std::string& v, SerialChar* out) {
    if (begins_with(v, "NONE")) {
        out->on = 0; // the character stays as it was
        return true;
    }
    // The character after '_' is taken as written, without raising it: "_M" gives 77 - 64 = 13, a
    // carriage return. Anything after it is ignored.
    if (v.size() >= 2 && v[0] == '_') {
        out->on = 1;
        out->ch = static_cast<BYTE>(static_cast<BYTE>(v[1]) - 64);
        return true;
    }
    return false;
}

// EUROPE is 1 and US is 0 here, the reverse of AppSettings::usNumberFormat, where 1 means US.
bool rule_region(const std::string& v, BYTE* out) {
    if (begins_with(v, "EUROPE"))
        *out = 1;
    else if (begins_with(v, "US"))
        *out = 0;
    else
        return false;
    return true;
}

bool rule_file_manager(const std::string& v, BYTE* out) {
    if (begins_with(v, "VDF"))
        *out = FILE_MANAGER_VDF;
    else if (begins_with(v, "VASTORN"))
        *out = FILE_MANAGER_VASTORN;
    else if (begins_with(v, "BTRIEVE"))
        *out = FILE_MANAGER_BTRIEVE;
    else
        return false;
    return true;
}

// Up to four key bytes, the first lowest; "_c" is the byte c - 64. A '_' with nothing after it is
// not accepted.
bool rule_key_code(const std::string& v, DWORD* out) {
    // The code is built in a local variable so that a value refused halfway does not reach the
    // target. "_[A" gives the bytes 27 and 65, packed as 27 + 65 * 256 = 16667. An empty value
    // gives 0.
    DWORD code = 0;
    int count = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        BYTE b = static_cast<BYTE>(v[i]);
        if (b == '_') {
            if (i + 1 >= v.size()) return false;
            b = static_cast<BYTE>(static_cast<BYTE>(v[++i]) - 64);
        }
        // A fifth byte has no room in the DWORD. The check counts bytes, not characters, so
        // "_A_B_C_D" still fits.
        if (count == 4) return false;
        code |= static_cast<DWORD>(b) << (8 * count++);
    }
    *out = code;
    return true;
}

// A decimal integer as atol reads it: leading blanks, a sign, the leading digits. Beyond the 32-bit
// range the value stops at its limit.
LONG read_long(const std::string& v) {
    size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        // Holding n at 2147483648 keeps a long row of digits from overflowing. The bound is one
        // above INT32_MAX so that -2147483648 can still be read exactly.
        if (n > static_cast<long long>(INT32_MAX) + 1) n = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative) n = -n;
    // Only a positive value can still be too large here; it becomes 2147483647.
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<LONG>(n);
}

bool rule_math(const std::string& v, BYTE* out) {
    if (begins_with(v, "BCD"))
        *out = 0;
    else if (begins_with(v, "FLOAT"))
        *out = 1;
    else
        return false;
    return true;
}

bool rule_colour(const std::string& v, BYTE* out) {
    // The place in the list is the stored number, from BLACK as 0 to WHITE as 7, so the order must
    // stay.
    static const char* const names[] = {"BLACK", "RED",     "GREEN", "YELLOW",
                                        "BLUE",  "MAGENTA", "CYAN",  "WHITE"};
    for (BYTE i = 0; i < 8; ++i) {
        if (equals_word(v, names[i])) {
            *out = i;
            return true;
        }
    }
    return false;
}

// Words, each followed by exactly one separator character (the end of the value after the last).
bool rule_attributes(const std::string& v, BYTE* out) {
    struct Word {
        const char* name;
        BYTE bits;
    };
    static const Word words[] = {{"BOLD", 1}, {"UNDERLINE", 2}, {"BLINK", 4}, {"INVERSE", 8}, {"NORMAL", 0}};
    BYTE value = 0;
    size_t pos = 0;
    // In "BOLD,BLINK" the first word moves the position to 5 and the second to 11, past the end.
    // The bits add up to 1 + 4 = 5. The separator is skipped without being looked at, and an empty
    // value gives 0.
    while (pos < v.size()) {
        std::string rest = v.substr(pos);
        const Word* found = nullptr;
        // No word begins with another one, so at most one of them can match and their order does
        // not matter.
        for (const Word& w : words)
            if (begins_with(rest, w.name)) found = &w;
        if (!found) return false;
        value = static_cast<BYTE>(value + found->bits);
        pos += std::char_traits<char>::length(found->name) + 1;
    }
    *out = value;
    return true;
}

// The target has no type of its own: apply() casts it by the rule. A new entry must therefore pair
// them correctly: a DWORD for KeyCode, a LONG for Number, a SerialChar for Serial, a std::string
// for Text and a BYTE for the other rules that store something. The compiler cannot check this.
struct KeyRule {
    std::string key;
    Rule rule;
    void* target;
};

// The keys in the order in which a line is matched against them.
std::vector<KeyRule> key_table(RuntimeConfiguration& c) {
    // The entries point into the configuration passed in, so the table must not outlive it.
    ValidatedSettings& v = c.validated;
    std::vector<KeyRule> t = {
        {"SEND TERM CHAR = ", Rule::Serial, &v.send_term_char},
        {"RECEIVE TERM CHAR = ", Rule::Serial, &v.receive_term_char},
        {"RECEIVE PRECEED CHAR = ", Rule::Serial, &v.receive_preceed_char},
        {"DECIMAL = ", Rule::Region, &v.decimal_region},
        {"SUBTRACT ORDER = ", Rule::Region, &v.subtract_order},
        {"EXTERNAL FILES = ", Rule::FileManager, &c.external_file_manager},
        {"INTERNAL FILES = ", Rule::FileManager, &c.internal_file_manager},
        {"EXTERNAL RECORD LOCKING = ", Rule::YesNo, &c.external_record_locking},
        {"INTERNAL RECORD LOCKING = ", Rule::YesNo, &c.internal_record_locking},
        {"CLOSE FILES AT EXIT = ", Rule::YesNo, &v.close_files_at_exit},
        {"PRINT ZERO = ", Rule::YesNo, &v.print_zero},
        {"VDF NUMERIC REFS = ", Rule::YesNo, &c.vdf_numeric_refs},
        {"WRITE NOUNS = ", Rule::YesNo, &v.write_nouns},
        {"ANSI WRAP = ", Rule::YesNo, &c.ansi_wrap},
        {"ENTER DEBUGGER ON ERROR = ", Rule::YesNo, &v.enter_debugger_on_error},
        {"SELECT SCREEN KEY = ", Rule::KeyCode, &c.select_screen_key},
        {"SELECT PRINTER KEY = ", Rule::KeyCode, &v.select_printer_key},
        {"SELECT COMMUNICATIONS KEY = ", Rule::KeyCode, &v.select_communications_key},
        {"SELECT LOG FILE KEY = ", Rule::KeyCode, &v.select_log_file_key},
        {"TERMINATE KEY = ", Rule::KeyCode, &v.terminate_key},
        {"EDITOR MOVE KEY = ", Rule::KeyCode, &v.editor_move_key},
        {"EDITOR DELETE KEY = ", Rule::KeyCode, &v.editor_delete_key},
        {"EDITOR INSERT KEY = ", Rule::KeyCode, &v.editor_insert_key},
        {"EDITOR EXIT KEY = ", Rule::KeyCode, &v.editor_exit_key},
        {"EDITOR SELECT KEY = ", Rule::KeyCode, &v.editor_select_key},
        {"EDITOR COPY KEY = ", Rule::KeyCode, &v.editor_copy_key},
        {"EDITOR CUT KEY = ", Rule::KeyCode, &v.editor_cut_key},
        {"EDITOR PASTE KEY = ", Rule::KeyCode, &v.editor_paste_key},
        {"INPUT RESET KEY = ", Rule::KeyCode, &c.input_reset_key},
        {"DEBUG WINDOW KEY = ", Rule::KeyCode, &v.debug_window_key},
        {"RECORD SIZE = ", Rule::Number, &c.record_size},
        {"MATH = ", Rule::Math, &c.math_float},
        {"FILE STATUS MESSAGES = ", Rule::StatusBlock, nullptr},
        {"COMMUNICATIONS = ", Rule::None, nullptr},
        {"PRINTER = ", Rule::None, nullptr},
        {"INTERNAL FILE PATH = ", Rule::Text, &c.internal_file_path},
        {"EXTERNAL FILE PATH = ", Rule::Text, &c.external_file_path},
        {"MAIN FOREGROUND = ", Rule::Colour, &v.main_foreground},
        {"MAIN BACKGROUND = ", Rule::Colour, &v.main_background},
        {"SELECT FOREGROUND = ", Rule::Colour, &v.select_foreground},
        {"SELECT BACKGROUND = ", Rule::Colour, &v.select_background},
        {"MAIN ATTRIBUTE = ", Rule::Attributes, &v.main_attribute},
        {"SELECT ATTRIBUTE = ", Rule::Attributes, &v.select_attribute},
    };
    // The " = " closing each key keeps number 1 from also matching the lines of 10 to 18.
    for (int n = 1; n <= FILE_STATUS_TEXT_COUNT; ++n)
        t.push_back(
            {"FILE STATUS MESSAGE " + std::to_string(n) + " = ", Rule::Text, &c.file_status_texts[n - 1]});
    return t;
}

// Returns false when the rule refuses the value, which makes the loader give up.
bool apply(const KeyRule& k, const std::string& value) {
    switch (k.rule) {
    case Rule::YesNo:
        return rule_yes_no(value, static_cast<BYTE*>(k.target));
    case Rule::Serial:
        return rule_serial(value, static_cast<SerialChar*>(k.target));
    case Rule::Region:
        return rule_region(value, static_cast<BYTE*>(k.target));
    case Rule::FileManager:
        return rule_file_manager(value, static_cast<BYTE*>(k.target));
    case Rule::KeyCode:
        return rule_key_code(value, static_cast<DWORD*>(k.target));
    case Rule::Number: {
        // A negative record size cannot be a buffer's size.
        LONG n = read_long(value);
        if (n < 0) return false;
        *static_cast<LONG*>(k.target) = n;
        return true;
    }
    case Rule::Math:
        return rule_math(value, static_cast<BYTE*>(k.target));
    case Rule::Colour:
        return rule_colour(value, static_cast<BYTE*>(k.target));
    case Rule::Attributes:
        return rule_attributes(value, static_cast<BYTE*>(k.target));
    case Rule::Text:
        // The folders go through their setters so that open user files are closed first. They are
        // recognised by their address in g_runtime_config, so this works only for a table built
        // over that object.
        if (k.target == &g_runtime_config.internal_file_path)
            set_internal_file_path(value);
        else if (k.target == &g_runtime_config.external_file_path)
            set_external_file_path(value);
        else
            *static_cast<std::string*>(k.target) = value;
        return true;
    // The loader handles a status block before it gets here. Keys with the rule None are known but
    // their values are ignored.
    case Rule::StatusBlock:
    case Rule::None:
        return true;
    }
    return false;
}

// The key includes the blanks around '=', so "decimal = us" matches and "DECIMAL=US" does not.
bool prefix_no_case(const std::string& line, const std::string& key) {
    return begins_with(line, key.c_str());
}

// The 18 lines after "FILE STATUS MESSAGES = ", each a tab and a text.
bool read_status_block(LineReader& reader) {
    // Each text is stored as soon as it is read, so a block that breaks off leaves its first texts
    // replaced.
    for (int n = 0; n < FILE_STATUS_TEXT_COUNT; ++n) {
        std::string line;
        // The piece comes straight from the reader, so its tab is still there. Tab, text and LF
        // must fit into 79 characters; the rest of a longer line would be taken for the next text.
        if (!reader.Next(&line) || line.empty() || line[0] != '\t') return false;
        line.erase(0, 1);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        g_runtime_config.file_status_texts[n] = line;
    }
    return true;
}

// Every successful load replaces the buffer, so a pointer to the old one must not be kept across a
// load. With a record size of 0 none is allocated.
void allocate_record_buffer() {
    if (g_runtime_config.record_buffer)
        g_runtime_config.record_buffer = static_cast<BYTE*>(mem_free(g_runtime_config.record_buffer));
    if (g_runtime_config.record_size != 0)
        g_runtime_config.record_buffer =
            static_cast<BYTE*>(mem_alloc(static_cast<size_t>(g_runtime_config.record_size)));
}

} // namespace

// Gives the object usable status texts before any load, and again when runtime_config_free()
// assigns a fresh one.
RuntimeConfiguration::RuntimeConfiguration() {
    for (int n = 0; n < FILE_STATUS_TEXT_COUNT; ++n)
        file_status_texts[n] = kDefaultStatusTexts[n];
}

RuntimeConfiguration g_runtime_config;

const char* default_file_status_text(int status) {
    // These are the built-in texts, whatever the settings file has put in their place. A status
    // outside 0 to 17 gives an empty text, not a null pointer.
    return status >= 0 && status < FILE_STATUS_TEXT_COUNT ? kDefaultStatusTexts[status] : "";
}

int settings_load_runtime() {
    // Only the status texts go back to their defaults here. In a repeated load, other fields that
    // the file does not name keep their present values.
    for (int n = 0; n < FILE_STATUS_TEXT_COUNT; ++n)
        g_runtime_config.file_status_texts[n] = kDefaultStatusTexts[n];

    std::string raw;
    ReadResult r = read_settings_file(&raw);
    // The record buffer is left as it was, here and at the other returns of 0.
    if (r == ReadResult::Failed) return 0;
    if (r == ReadResult::Ok) {
        const std::vector<KeyRule> table = key_table(g_runtime_config);
        LineReader reader(text_mode(raw));
        std::string piece;
        while (reader.Next(&piece)) {
            std::string line;
            // This also removes the LF, which would otherwise end up in text values. The cast
            // matters where char is signed: bytes above 127 would count as negative and be dropped
            // too.
            for (char c : piece)
                if (static_cast<unsigned char>(c) >= 32) line.push_back(c);
            const KeyRule* match = nullptr;
            for (const KeyRule& k : table) {
                if (prefix_no_case(line, k.key)) {
                    match = &k;
                    // The first match wins, so a key that begins with another key would have to
                    // stand before it in the table.
                    break;
                }
            }
            // Lines with an unknown key are skipped and do not fail the load.
            if (!match) continue;
            if (match->rule == Rule::StatusBlock) {
                // The block takes its lines from the same reader, so the loop goes on with the
                // line after it.
                if (!read_status_block(reader)) return 0;
                continue;
            }
            // The value is everything behind the key, trailing blanks included: "DECIMAL = US"
            // loses its first 10 characters and leaves "US".
            if (!apply(*match, line.substr(match->key.size()))) return 0;
        }
    }
    // This waits for the end of the file because "RECORD SIZE" may stand on any line. It also runs
    // when the file is missing, with the size already in force.
    allocate_record_buffer();
    return 1;
}

void set_internal_file_path(const std::string& path) {
    // The files are closed even when the new path equals the old one.
    close_user_files();
    g_runtime_config.internal_file_path = path;
}

void set_external_file_path(const std::string& path) {
    close_user_files();
    g_runtime_config.external_file_path = path;
}

void runtime_config_free() {
    mem_free(g_runtime_config.record_buffer);
    // The fresh object replaces the pointer just freed, which a later load would otherwise free
    // again. The status texts return to their defaults as well.
    g_runtime_config = RuntimeConfiguration{};
}
