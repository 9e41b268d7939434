// The text field. The text is held as characters, each either a plain byte or a control character, which
// is shown as '_' followed by the character 64 above it and counts, moves and is deleted as one character.
// The field starts in overwrite mode with the edit position at the start (after the opening quote of a
// quoted text); modes 3 and 7 turn into a quoted text when a double quote is typed first.
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/values/scoped_cell.h"
#include "runtime/input/field_area.h"
#include "runtime/input/field_internal.h"
#include "runtime/terminal/terminal_keys.h"

namespace {

constexpr BYTE QUOTE = '"';

struct FieldChar {
    BYTE ch;
    bool control; // shown as '_' and (ch | 0x40)
    bool operator==(const FieldChar&) const = default;
};
using FieldText = std::vector<FieldChar>;

bool is_letter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Letters in upper case by the OEM code page: a-z and the accented small letters that have capitals.
BYTE oem_upper(BYTE c) {
    static constexpr BYTE pairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
                                        {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
    if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 'a' + 'A');
    for (const auto& pair : pairs)
        if (c == pair[0]) return pair[1];
    return c;
}

class TextField {
public:
    TextField(int given, int flags) : given_(given), flags_(flags), mode_(flags & TEXT_FIELD_MODE_MASK) {
        if (mode_ < TEXT_FIELD_NAME || mode_ > TEXT_FIELD_FILE_NAME) mode_ = TEXT_FIELD_PLAIN;
    }

    void Load(const std::string& text) {
        text_.clear();
        // Identifiers, raw texts and file names hold control characters as they are.
        const bool pairs =
            mode_ != TEXT_FIELD_IDENTIFIER && mode_ != TEXT_FIELD_RAW && mode_ != TEXT_FIELD_FILE_NAME;
        for (char c : text) {
            const auto b = static_cast<BYTE>(c);
            text_.push_back({b, pairs && b < 32});
        }
        quoted_ = CanQuote() && !text_.empty() && text_[0] == FieldChar{QUOTE, false};
        edit_ = Start();
    }

    // The first printable key of an input erases from the edit position on, or everything when the field
    // replaces its starting text.
    void EraseToEnd() {
        if (flags_ & TEXT_FIELD_FIRST_KEY_REPLACES) {
            text_.clear();
            quoted_ = false;
            edit_ = 0;
            return;
        }
        text_.erase(text_.begin() + edit_, text_.end());
    }

    // An editing or printable key.
    FieldKey Key(int key);
    // '_' in a text with control characters: the next key is stored as a control character.
    bool StartsControl(int key) const { return key == '_' && Rules() == TEXT_FIELD_CONTROL_TEXT; }
    FieldKey Control(int next);
    // The cells while a '_' waits for its control character.
    std::string ShownPending() const {
        std::string cells = Shown(false);
        const auto at = static_cast<size_t>(CursorCell());
        if (insert_ || edit_ == Size())
            cells.insert(at, 1, '_');
        else
            cells[at] = '_';
        return cells;
    }
    // Room for one more character at the edit position.
    bool HasRoom() const { return !(insert_ || edit_ == Size()) || Size() < Maximum(); }

    // The cells of the text, the closing quote of a quoted text when `closed`.
    std::string Shown(bool closed) const {
        std::string cells;
        for (const FieldChar& c : text_) {
            if (c.control) cells += '_';
            cells += static_cast<char>(c.control ? (c.ch | 0x40) : c.ch);
        }
        if (closed && quoted_) cells += static_cast<char>(QUOTE);
        return cells;
    }
    // The cell where the edit position is shown.
    int CursorCell() const {
        int cell = 0;
        for (int i = 0; i < edit_; i++)
            cell += text_[static_cast<size_t>(i)].control ? 2 : 1;
        return cell;
    }
    // The text to store: control characters as themselves.
    std::string Stored() const {
        std::string bytes;
        for (const FieldChar& c : text_)
            bytes += static_cast<char>(c.ch);
        return bytes;
    }
    bool Empty() const { return text_.empty(); }
    bool NumberMode() const { return mode_ == TEXT_FIELD_NUMBER_OR_QUOTED && !quoted_; }
    int Count() const { return static_cast<int>(text_.size()) + (quoted_ ? 1 : 0); }
    // Modes 1 and 3 keep no blank at the end.
    void DropTrailingBlank() {
        if (NameRules() && !text_.empty() && text_.back() == FieldChar{' ', false}) text_.pop_back();
        edit_ = std::min(edit_, static_cast<int>(text_.size()));
    }

private:
    bool CanQuote() const {
        return mode_ == TEXT_FIELD_NAME_OR_QUOTED || mode_ == TEXT_FIELD_NUMBER_OR_QUOTED;
    }
    // The rules the characters follow: a quoted text is a text with control characters.
    int Rules() const {
        if (quoted_) return TEXT_FIELD_CONTROL_TEXT;
        return mode_ == TEXT_FIELD_NAME_OR_QUOTED ? TEXT_FIELD_NAME : mode_;
    }
    bool NameRules() const { return Rules() == TEXT_FIELD_NAME; }
    int Start() const { return quoted_ ? 1 : 0; }
    int Size() const { return static_cast<int>(text_.size()); }
    int Maximum() const {
        switch (mode_) {
        case TEXT_FIELD_NAME:
            return given_ <= 30 ? given_ : 31;
        case TEXT_FIELD_NAME_OR_QUOTED:
            return quoted_ ? given_ : 31;
        case TEXT_FIELD_NUMBER_OR_QUOTED:
            return quoted_ ? given_ : 16;
        default:
            return given_;
        }
    }

    bool Accepts(BYTE c, const FieldText& after, int at) const;
    // Puts a character at the edit position: inserted at the end or in insert mode, else over the one there.
    bool Put(FieldChar c);
    bool Delete(int from, int to);
    void TidyBlanks();

    int given_;
    int flags_;
    int mode_;
    FieldText text_;
    int edit_ = 0;
    bool quoted_ = false;
    bool insert_ = false;
};

bool TextField::Accepts(BYTE c, const FieldText& after, int at) const {
    switch (Rules()) {
    case TEXT_FIELD_NAME: {
        if (c == QUOTE) return at == 0;
        if (c != ' ') return true;
        const auto blank = [&](int i) {
            return i >= 0 && i < static_cast<int>(after.size()) &&
                   after[static_cast<size_t>(i)] == FieldChar{' ', false};
        };
        return at > 0 && !blank(at - 1) && !blank(at + 1);
    }
    case TEXT_FIELD_CONTROL_TEXT:
    case TEXT_FIELD_RAW:
        return true;
    case TEXT_FIELD_IDENTIFIER:
        return is_letter(c) || is_digit(c) || c == '_';
    case TEXT_FIELD_NUMBER_OR_QUOTED:
        return is_digit(c) || c == '-' || c == static_cast<BYTE>(g_runtime_config.decimal_char);
    case TEXT_FIELD_FILE_NAME:
        return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == '/' || c == '\\' || c == ':';
    default:
        return c != '_';
    }
}

bool TextField::Put(FieldChar c) {
    FieldText after = text_;
    const bool lengthen = insert_ || edit_ == Size();
    if (lengthen) {
        if (!HasRoom()) return false;
        after.insert(after.begin() + edit_, c);
    } else {
        after[static_cast<size_t>(edit_)] = c;
    }
    if (!c.control && !Accepts(c.ch, after, edit_)) return false;
    text_ = after;
    edit_++;
    return true;
}

bool TextField::Delete(int from, int to) {
    if (from >= to) return false;
    text_.erase(text_.begin() + from, text_.begin() + to);
    edit_ = from;
    TidyBlanks();
    return true;
}

// After a deletion a name starts with no blank and has no two blanks together.
void TextField::TidyBlanks() {
    if (!NameRules()) return;
    const FieldChar blank{' ', false};
    for (int i = 0; i < Size();) {
        const bool drop =
            text_[static_cast<size_t>(i)] == blank && (i == 0 || text_[static_cast<size_t>(i - 1)] == blank);
        if (!drop) {
            i++;
            continue;
        }
        text_.erase(text_.begin() + i);
        if (edit_ > i) edit_--;
    }
}

FieldKey TextField::Key(int key) {
    if (key_is_printable(key)) {
        auto c = static_cast<BYTE>(key);
        if ((flags_ & TEXT_FIELD_UPPER_CASE) && g_app_settings.lowerToUpper && NameRules()) c = oem_upper(c);
        const bool quoting = CanQuote() && !quoted_ && c == QUOTE && edit_ == 0;
        if (quoting) {
            // The quote opens a quoted text, whose characters and length follow the quoted rules.
            quoted_ = true;
            if (!Put({c, false})) {
                quoted_ = false;
                return FieldKey::Refused;
            }
            return FieldKey::Taken;
        }
        return Put({c, false}) ? FieldKey::Taken : FieldKey::Refused;
    }
    const int start = Start();
    switch (key) {
    case KEY_BACKSPACE:
        if (quoted_ && edit_ == 1) {
            // The opening quote goes only when it is all there is; the text is then no longer quoted.
            if (Size() != 1) return FieldKey::Refused;
            quoted_ = false;
            text_.clear();
            edit_ = 0;
            return FieldKey::Taken;
        }
        return Delete(std::max(edit_ - 1, start), edit_) ? FieldKey::Taken : FieldKey::Refused;
    case KEY_DELETE:
        return Delete(edit_, std::min(edit_ + 1, Size())) ? FieldKey::Taken : FieldKey::Refused;
    case KEY_LEFT:
        if (edit_ <= start) return FieldKey::Refused;
        edit_--;
        return FieldKey::Taken;
    case KEY_RIGHT:
        if (edit_ >= Size()) return FieldKey::Refused;
        edit_++;
        return FieldKey::Taken;
    case KEY_HOME:
        edit_ = start;
        return FieldKey::Taken;
    case KEY_END:
        edit_ = Size();
        return FieldKey::Taken;
    case KEY_CTRL_LEFT:
        Delete(start, edit_);
        return FieldKey::Taken;
    case KEY_CTRL_RIGHT:
        Delete(edit_, Size());
        return FieldKey::Taken;
    case KEY_INSERT:
        insert_ = !insert_;
        // Insert mode announces itself with a beep whatever the error-beep setting says.
        if (insert_) terminal_error_beep(1);
        return FieldKey::Taken;
    default:
        return FieldKey::Ends;
    }
}

FieldKey TextField::Control(int next) {
    if (next < 0 || next > 255) return FieldKey::Refused;
    return Put({static_cast<BYTE>(next & 0x1F), true}) ? FieldKey::Taken : FieldKey::Refused;
}

} // namespace

namespace {

// The output device a device key chooses (screen 0, printer 1, communications 2, log file 3), or -1.
int device_of_key(int key) {
    const auto code = static_cast<DWORD>(key);
    const ValidatedSettings& keys = g_runtime_config.validated;
    if (code == g_runtime_config.select_screen_key) return 0;
    if (code == keys.select_printer_key) return 1;
    if (code == keys.select_communications_key) return 2;
    if (code == keys.select_log_file_key) return 3;
    return -1;
}

// The field's cells on the screen: the padded width unless only the text is shown, and for a field over
// several rows the lines below it moved as its text grows or shrinks.
class TextFieldScreen {
public:
    TextFieldScreen(int padded, bool multiRow, int startCells)
        : padded_(padded), multiRow_(multiRow), textCells_(startCells) {}

    void Draw(const std::string& cells, int cursorCell) {
        const int length = static_cast<int>(cells.size());
        int clearTo = std::max(drawn_, padded_);
        if (multiRow_) {
            area_.MoveFollowingLines(textCells_, length);
            textCells_ = length;
            // What follows the field has moved up under the cells it gave back: they are not blanked.
            clearTo = std::min(clearTo, area_.RoomInRows(length));
        }
        area_.Draw(cells, clearTo);
        drawn_ = std::max(length, padded_);
        area_.PlaceCursor(cursorCell);
    }

private:
    FieldArea area_;
    int padded_;
    bool multiRow_;
    int textCells_;
    int drawn_ = 0;
};

} // namespace

int input_text_field(ValueCell* format, ValueCell* value, ValueCell* key, int flags) {
    const int given = field_width(format, nullptr);
    ScreenOutputScope screen;
    ScopedCell start;
    value_copy(value, start.get());
    std::string startText;
    {
        const ConvertedCell text(value, value_as_text(value, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED));
        startText.assign(text->buffer ? text->buffer : "", text->length);
    }

    TextField field(given, flags);
    field.Load(startText);
    const bool multiRow = (flags & TEXT_FIELD_MULTI_ROW) != 0;
    const int onScreen =
        !multiRow || (flags & TEXT_FIELD_SHOWN_ALREADY) ? static_cast<int>(field.Shown(false).size()) : 0;
    TextFieldScreen shown((flags & TEXT_FIELD_TEXT_ONLY) ? 0 : given, multiRow, onScreen);

    bool first = true;
    int code = 0;
    for (;;) {
        shown.Draw(field.Shown(false), field.CursorCell());
        code = terminal_get_key();
        if (first && key_is_printable(code)) field.EraseToEnd();
        first = false;

        FieldKey result = FieldKey::Ends;
        const int device = (flags & TEXT_FIELD_DEVICE_KEYS) ? device_of_key(code) : -1;
        if (device >= 0) {
            result = field.Empty() ? FieldKey::Taken : FieldKey::Refused;
            if (field.Empty()) screen.ChooseAfter(device);
        } else if (code == static_cast<int>(g_runtime_config.input_reset_key)) {
            field.Load(startText);
            result = FieldKey::Taken;
        } else if (field.StartsControl(code)) {
            result = FieldKey::Refused;
            if (field.HasRoom()) {
                const std::string pending = field.ShownPending();
                shown.Draw(pending, field.CursorCell() + 1);
                result = field.Control(terminal_get_key());
            }
        } else {
            result = field.Key(code);
        }
        if (result == FieldKey::Ends) {
            // -1: no key can come any more (the program is closing), so the field ends whatever it holds.
            const bool closing = code < 0;
            const bool refused = !closing && (((flags & TEXT_FIELD_ENTER_ONLY) && code != KEY_ENTER) ||
                                              ((flags & TEXT_FIELD_NOT_EMPTY) && field.Empty()));
            if (!refused) {
                field.DropTrailingBlank();
                const std::string text = field.Stored();
                value_set_text(value, text.data(), static_cast<DWORD>(text.size()));
                if (!field.NumberMode() || field.Empty()) break;
                // A number field ends only on a number; otherwise the value goes back to where it started.
                value_as_number(value, CONVERT_ALLOW_INT);
                if (value->type != VALUE_TEXT) break;
                value_copy(start.get(), value);
                if (closing) break;
            }
            result = FieldKey::Refused;
        }
        if (result == FieldKey::Refused) terminal_error_beep();
    }

    const std::string closed = field.Shown(true);
    shown.Draw(closed, static_cast<int>(closed.size()));
    terminal_put_key_code(key, code);
    return field.Count();
}
