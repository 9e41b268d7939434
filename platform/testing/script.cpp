/*
 * Turns the text of a script into a list of checked steps, and key names into virtual key codes
 * with modifier flags. script_parse cuts the text into lines, parse_line splits a line into a
 * name, words and name=value pairs, and check holds the result against the table in shapes(). The
 * helpers report a bad line by throwing Failure, which script_parse catches and turns into its
 * error text. The runner indexes words and named values and converts numbers without testing them
 * again, so a rule dropped from check must be replaced there. script_key serves both sides: check
 * wants its verdict, the runner its values.
 */
#include "platform/testing/script.h"

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "platform/testing/driver.h"
#include "platform/window/keys.h"

namespace {

// What each step takes: how many words at least and at most, and the names it accepts.
struct StepShape {
    const char* name;
    int min_words;
    int max_words;
    std::vector<std::string> names;
    // At least one of the names in kTarget must be given. It is false for "screenshot", which
    // accepts a target but also runs without one.
    bool needs_target;
};

// These names both extend the accepted names of a step and, in check, decide whether a step has a
// target at all.
const std::vector<std::string> kTarget = {"class", "text", "id", "in"};

std::vector<std::string> with_target(std::vector<std::string> more) {
    more.insert(more.end(), kTarget.begin(), kTarget.end());
    return more;
}

// Adding a step takes a row here and a branch in the runner's run_step, where a name without a
// branch just counts as done, as "idle" does.
const std::vector<StepShape>& shapes() {
    static const std::vector<StepShape> all = {
        {"click", 0, 0, with_target({"at", "button"}), true},
        {"double-click", 0, 0, with_target({"at"}), true},
        {"hover", 0, 0, with_target({"at"}), true},
        {"drag", 0, 0, with_target({"from", "to"}), true},
        {"key", 1, 64, {}, false},
        {"type", 1, 1, {}, false},
        {"alt-code", 1, 1, {}, false},
        {"menu", 0, 1, {"id"}, false},
        {"answer", 1, 1, {}, false},
        {"advance", 1, 1, {}, false},
        {"idle", 0, 0, {}, false},
        {"timeout", 1, 1, {}, false},
        {"expect-window", 0, 0, kTarget, true},
        {"expect-gone", 0, 0, kTarget, true},
        {"expect-text", 1, 1, kTarget, true},
        {"expect-focus", 0, 0, kTarget, true},
        {"dump", 1, 1, {}, false},
        {"screenshot", 1, 1, kTarget, false},
        {"terminal-text", 1, 1, {}, false},
        {"wait-input", 0, 0, {}, false},
        {"quit", 0, 1, {}, false},
        {"expect-exit", 1, 1, {}, false},
    };
    return all;
}

// Carries only the message; script_parse puts the file and line number in front of it.
struct Failure {
    std::string what;
};

// Accepts an optional minus and digits, nine characters at most with the sign, so that a later
// atoi cannot overflow an int: the largest value is 999999999. A lone "-", a leading "+" and an
// empty text are refused.
bool is_number(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Splits at the first comma, so "10,20" passes while "1,2,3" fails because its second part is
// "2,3". Negative coordinates pass; the runner's "hover" takes a negative one as the middle of the
// window's client area.
bool is_point(const std::string& s) {
    size_t comma = s.find(',');
    return comma != std::string::npos && is_number(s.substr(0, comma)) && is_number(s.substr(comma + 1));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text from its opening quote; `p` ends after the closing one.
std::string quoted(const std::string& line, size_t& p) {
    std::string out;
    ++p;
    while (p < line.size() && line[p] != '"') {
        char c = line[p++];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and ends in the "not closed" error
        // below.
        if (p >= line.size()) break;
        char e = line[p++];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '"':
        case '\\':
            out += e;
            break;
        case 'x': {
            // Both digits are bounds-checked before `p` moves past them. For \x41 the values are 4
            // and 1, giving 4 * 16 + 1 = 65, the letter A.
            int hi = p < line.size() ? hex_digit(line[p]) : -1;
            int lo = p + 1 < line.size() ? hex_digit(line[p + 1]) : -1;
            if (hi < 0 || lo < 0) throw Failure{"\\x needs two hexadecimal digits"};
            out += static_cast<char>(hi * 16 + lo);
            p += 2;
            break;
        }
        default:
            throw Failure{std::string("unknown escape \\") + e};
        }
    }
    if (p >= line.size()) throw Failure{"a quoted text is not closed"};
    ++p;
    return out;
}

// Splits one line without judging its meaning: which names and how many words a step may have is
// left to check. For click class=Button text="OK" the name is "click" and the pairs are class and
// text, with no words.
ScriptStep parse_line(const std::string& line, int number) {
    ScriptStep step;
    step.line = number;
    size_t p = 0;
    auto blanks = [&] {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t' || line[p] == '\r'))
            ++p;
    };
    blanks();
    while (p < line.size()) {
        if (line[p] == '"') {
            if (step.name.empty()) throw Failure{"a step begins with its name"};
            step.words.push_back(quoted(line, p));
        } else {
            // A bare word stops at '=' so that it can become the name of a pair, and at a quote so
            // that a"b" reaches the separator test below and is refused.
            size_t start = p;
            while (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != '\r' &&
                   line[p] != '=' && line[p] != '"')
                ++p;
            std::string word = line.substr(start, p - start);
            if (p < line.size() && line[p] == '=') {
                if (step.name.empty()) throw Failure{"a step begins with its name"};
                ++p;
                std::string value;
                if (p < line.size() && line[p] == '"') {
                    value = quoted(line, p);
                } else {
                    // Unlike a bare word, an unquoted value runs to the next blank and may itself
                    // hold '=' or a quote: text=a=b gives the value a=b.
                    size_t v = p;
                    while (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != '\r')
                        ++p;
                    value = line.substr(v, p - v);
                }
                if (step.named.count(word)) throw Failure{"\"" + word + "\" is given twice"};
                step.named[word] = value;
            } else if (step.name.empty()) {
                step.name = word;
            } else {
                step.words.push_back(word);
            }
        }
        // Without this test, "a""b" would silently become two words.
        if (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != '\r')
            throw Failure{"arguments are separated by blanks"};
        blanks();
    }
    return step;
}

// The order matters: the word count is settled first, because the later rules read words[0], and
// the number test comes before atoi is used.
void check(const ScriptStep& step) {
    const StepShape* shape = nullptr;
    for (const StepShape& s : shapes())
        if (step.name == s.name) shape = &s;
    if (!shape) throw Failure{"unknown step \"" + step.name + "\""};
    int words = static_cast<int>(step.words.size());
    if (words < shape->min_words || words > shape->max_words)
        throw Failure{"\"" + step.name + "\" takes " +
                      (shape->min_words == shape->max_words
                           ? std::to_string(shape->min_words)
                           : std::to_string(shape->min_words) + " to " + std::to_string(shape->max_words)) +
                      " word(s), not " + std::to_string(words)};
    bool has_target = false;
    for (const auto& [name, value] : step.named) {
        bool known = false;
        for (const std::string& n : shape->names)
            known = known || n == name;
        if (!known) throw Failure{"\"" + step.name + "\" takes no \"" + name + "\""};
        // Only the names in kTarget count as a target, so click at=5,5 is refused: a point alone
        // does not say which window it lies in.
        for (const std::string& n : kTarget)
            has_target = has_target || n == name;
        if (name == "id" && !is_number(value)) throw Failure{"id=" + value + " is not a number"};
        if ((name == "at" || name == "from" || name == "to") && !is_point(value))
            throw Failure{name + "=" + value + " is not a point X,Y"};
        if (name == "button" && value != "left" && value != "right" && value != "middle")
            throw Failure{"button=" + value + " is neither left, right nor middle"};
    }
    if (shape->needs_target && !has_target)
        throw Failure{"\"" + step.name + "\" needs class=, text=, id= or in="};
    if (step.name == "drag" && (!step.named.count("from") || !step.named.count("to")))
        throw Failure{"\"drag\" needs from=X,Y and to=X,Y"};
    // Exactly one of the two must be given. With neither, the comparison is true == true, and with
    // both it is false == false, so each case is refused.
    if (step.name == "menu" && step.words.empty() == !step.named.count("id"))
        throw Failure{"\"menu\" takes a path or id=N"};
    // "quit" may come without a word, hence the test for empty words. Exit codes may be negative;
    // the next rule forbids that for the two times.
    if ((step.name == "advance" || step.name == "timeout" || step.name == "quit" ||
         step.name == "expect-exit") &&
        !step.words.empty() && !is_number(step.words[0]))
        throw Failure{"\"" + step.words[0] + "\" is not a number"};
    if ((step.name == "advance" || step.name == "timeout") && std::atoi(step.words[0].c_str()) < 0)
        throw Failure{"a time is not negative"};
    // Tested digit by digit, as is_number would let a minus sign through. The code stays text, so
    // leading zeros are kept.
    if (step.name == "alt-code" && (step.words[0].empty() || step.words[0].size() > 4 ||
                                    step.words[0].find_first_not_of("0123456789") != std::string::npos))
        throw Failure{"\"" + step.words[0] + "\" is not a code of one to four keypad digits"};
    if (step.name == "key")
        for (const std::string& k : step.words) {
            UINT vk, mods;
            if (!script_key(k, &vk, &mods)) throw Failure{"unknown key \"" + k + "\""};
        }
    if (step.name == "answer") {
        // The runner's button_id holds the same names and falls back to atoi, so a name added only
        // here would be answered with 0.
        static const char* const buttons[] = {"OK",     "Cancel", "Abort", "Retry",
                                              "Ignore", "Yes",    "No",    "Close"};
        bool known = is_number(step.words[0]);
        for (const char* b : buttons)
            known = known || strcasecmp(b, step.words[0].c_str()) == 0;
        if (!known) throw Failure{"\"" + step.words[0] + "\" is not a message box button"};
    }
}

struct NamedKey {
    const char* name;
    UINT vk;
};

// Names are compared without regard to case. Single letters and digits are missing because
// script_key handles them itself. The modifiers are listed so that they can also be the key
// pressed, as in "Ctrl" alone or "Ctrl+Shift".
const NamedKey kKeys[] = {
    {"Enter", VK_RETURN},  {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},     {"Escape", VK_ESCAPE},
    {"Tab", VK_TAB},       {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
    {"Del", VK_DELETE},    {"Insert", VK_INSERT}, {"Ins", VK_INSERT},     {"Home", VK_HOME},
    {"End", VK_END},       {"PgUp", VK_PRIOR},    {"PageUp", VK_PRIOR},   {"PgDn", VK_NEXT},
    {"PageDown", VK_NEXT}, {"Up", VK_UP},         {"Down", VK_DOWN},      {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"F1", VK_F1},         {"F2", VK_F2},          {"F3", VK_F3},
    {"F4", VK_F4},         {"F5", VK_F5},         {"F6", VK_F6},          {"F7", VK_F7},
    {"F8", VK_F8},         {"F9", VK_F9},         {"F10", VK_F10},        {"F11", VK_F11},
    {"F12", VK_F12},       {"Pause", VK_PAUSE},   {"Alt", VK_MENU},       {"Ctrl", VK_CONTROL},
    {"Shift", VK_SHIFT},   {"Break", VK_CANCEL},
};

} // namespace

// Strips modifiers from the front until no separating plus is left, then looks up the remainder:
// "Ctrl+Shift+Tab" sets both flags and leaves "Tab". On failure `vk` is not written, but
// `modifiers` may already hold flags.
bool script_key(const std::string& spec, UINT* vk, UINT* modifiers) {
    *modifiers = 0;
    std::string rest = spec;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus at the very end is no separator, so "Ctrl+" stays whole and matches no key below.
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        std::string mod = rest.substr(0, plus);
        if (strcasecmp(mod.c_str(), "Ctrl") == 0)
            *modifiers |= UI_CTRL;
        else if (strcasecmp(mod.c_str(), "Shift") == 0)
            *modifiers |= UI_SHIFT;
        else if (strcasecmp(mod.c_str(), "Alt") == 0)
            *modifiers |= UI_ALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    for (const NamedKey& k : kKeys)
        if (strcasecmp(k.name, rest.c_str()) == 0) {
            *vk = k.vk;
            return true;
        }
    if (rest.size() == 1) {
        // Virtual key codes of letters and digits equal their uppercase ASCII codes. "a" and "A"
        // therefore give the same key, and neither adds Shift. The inner cast matters because
        // toupper is undefined for negative char values.
        unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(rest[0])));
        if (std::isalnum(c)) {
            *vk = c;
            return true;
        }
    }
    return false;
}

// Stops at the first bad line; `out` may then still hold the steps before it, so use it only after
// true. An empty text is a valid script with no steps.
bool script_parse(const std::string& text, const std::string& file, Script* out, std::string* error) {
    out->file = file;
    out->steps.clear();
    size_t start = 0;
    int number = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Blank and comment lines are counted too, so the number matches the line in the file.
        ++number;
        start = end + 1;
        // Counting '\r' as a blank lets files with CRLF line ends through. A '#' starts a comment
        // only as the first character that is not blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        try {
            ScriptStep step = parse_line(line, number);
            check(step);
            out->steps.push_back(std::move(step));
        } catch (const Failure& f) {
            *error = file + ":" + std::to_string(number) + ": " + f.what;
            return false;
        }
        if (end == text.size()) break;
    }
    // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 when there are no steps. As
    // every step but the last is tested, a second "expect-exit" is refused too.
    for (size_t i = 0; i + 1 < out->steps.size(); ++i)
        if (out->steps[i].name == "expect-exit") {
            *error = file + ":" + std::to_string(out->steps[i].line) +
                     ": \"expect-exit\" is the last step (the program has ended when it is checked)";
            return false;
        }
    return true;
}
