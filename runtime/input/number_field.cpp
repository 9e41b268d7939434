// The numeric field. Its W positions hold an integer part at positions 0 .. s (right-aligned, an optional
// sign before the first digit), then, with D decimals, the decimal character and D decimal positions from
// r = W - D. Digits enter the integer part at s and push it left, as on a calculator; in the decimal part
// they are written at the edit position.
#include <string>

#include "core/config/runtime_config.h"
#include "core/values/scoped_cell.h"
#include "core/values/standard_cells.h"
#include "runtime/input/field_area.h"
#include "runtime/input/field_internal.h"
#include "runtime/terminal/terminal_keys.h"

namespace {

class NumberField {
public:
    NumberField(int width, int decimals)
        : width_(std::max(width, 1)), decimals_(std::min(decimals, width_ - 1)),
          last_(decimals_ > 0 ? width_ - decimals_ - 2 : width_ - 1), point_(width_ - decimals_) {}

    // Shows a number as the field's starting state.
    void Load(ValueCell* number) {
        ScopedCell text;
        value_copy(number, text.get());
        // Without an integer part the number is formatted with room for "-0" and must fit the decimals.
        const int extra = last_ < 0 ? 2 : 0;
        overflow_ = value_format_fixed(text.get(), width_ + extra, decimals_, 0) != 0;
        const std::string formatted(text.get()->buffer, text.get()->length);
        negative_ = false;
        digits_ = "0";
        fraction_.assign(static_cast<size_t>(decimals_), '0');
        edit_ = IntegerEdit();
        if (!overflow_) {
            const std::string whole = formatted.substr(0, static_cast<size_t>(last_ + 1 + extra));
            const size_t first = whole.find_first_not_of(' ');
            std::string integer = first == std::string::npos ? "0" : whole.substr(first);
            if (!integer.empty() && integer[0] == '-') {
                negative_ = true;
                integer.erase(0, 1);
            }
            digits_ = integer.empty() ? "0" : integer;
            if (decimals_ > 0)
                fraction_ = formatted.substr(formatted.size() - static_cast<size_t>(decimals_));
            // A number that needs an integer part the field does not have does not fit it.
            if (last_ < 0 && (negative_ || digits_ != "0")) overflow_ = true;
        }
        overflowText_ = extra ? std::string(static_cast<size_t>(width_), '#') : formatted;
    }

    // Cleared to 0: the first printable key of an input starts from here.
    void Clear() {
        negative_ = false;
        digits_ = "0";
        fraction_.assign(static_cast<size_t>(decimals_), '0');
        overflow_ = false;
    }

    FieldKey Edit(int key) {
        if (key_is_printable(key)) return Typed(key) ? FieldKey::Taken : FieldKey::Refused;
        bool taken = false;
        switch (key) {
        case KEY_BACKSPACE:
            taken = Backspace();
            break;
        case KEY_DELETE:
            taken = Delete();
            break;
        case KEY_LEFT:
            taken = Left();
            break;
        case KEY_RIGHT:
            taken = Right();
            break;
        case KEY_HOME:
            edit_ = IntegerEdit();
            taken = true;
            break;
        case KEY_END:
            taken = End();
            break;
        case KEY_CTRL_LEFT:
            taken = ClearInteger();
            break;
        case KEY_CTRL_RIGHT:
            taken = ClearDecimals();
            break;
        default:
            return FieldKey::Ends;
        }
        return taken ? FieldKey::Taken : FieldKey::Refused;
    }

    // The field's cells.
    std::string Shown() const {
        if (overflow_) return overflowText_;
        std::string text;
        if (last_ >= 0) {
            const std::string integer = (negative_ ? "-" : "") + digits_;
            text.assign(static_cast<size_t>(last_ + 1) - integer.size(), ' ');
            text += integer;
        }
        if (decimals_ > 0) text += g_runtime_config.decimal_char + fraction_;
        return text;
    }
    // The text from the first character that is not a blank.
    std::string Significant() const {
        const std::string shown = Shown();
        const size_t first = shown.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : shown.substr(first);
    }
    int Width() const { return width_; }
    int CursorPosition() const { return InDecimals() ? edit_ : last_; }
    bool Overflow() const { return overflow_; }

private:
    int IntegerEdit() const { return last_ >= 0 ? last_ : point_; }
    bool InDecimals() const { return decimals_ > 0 && edit_ >= point_; }
    // Integer digits and sign take the positions 0 .. s.
    bool IntegerFull(size_t more) const {
        return digits_.size() + (negative_ ? 1 : 0) + more > static_cast<size_t>(last_ + 1);
    }

    bool Typed(int key) {
        if (key >= '0' && key <= '9') return Digit(static_cast<char>(key));
        if (key == '-' || key == '+') return Sign(key == '-');
        if (key != static_cast<BYTE>(g_runtime_config.decimal_char) || decimals_ == 0 || edit_ == point_)
            return false;
        edit_ = point_;
        return true;
    }

    bool Left() {
        if (!InDecimals()) return false;
        if (edit_ == point_) return ToInteger();
        edit_--;
        return true;
    }

    bool Right() {
        if (decimals_ == 0 || edit_ == width_) return false;
        edit_ = InDecimals() ? edit_ + 1 : point_;
        return true;
    }

    bool End() {
        if (decimals_ == 0) return false;
        edit_ = width_;
        return true;
    }

    // The integer part cleared to 0, the sign and the overflow gone.
    bool ClearInteger() {
        if (last_ < 0) return false;
        if (overflow_) fraction_.assign(static_cast<size_t>(decimals_), '0');
        negative_ = false;
        digits_ = "0";
        overflow_ = false;
        edit_ = last_;
        return true;
    }

    bool ClearDecimals() {
        if (decimals_ == 0 || overflow_) return false;
        fraction_.assign(static_cast<size_t>(decimals_), '0');
        edit_ = point_;
        return true;
    }

    bool Digit(char digit) {
        if (overflow_) return false;
        if (InDecimals()) {
            if (edit_ == width_) return false;
            fraction_[static_cast<size_t>(edit_ - point_)] = digit;
            edit_++;
            return true;
        }
        if (last_ < 0) return false;
        if (digits_ == "0") {
            digits_ = std::string(1, digit);
            return true;
        }
        if (IntegerFull(1)) return false;
        digits_ += digit;
        // Digits beyond what a number holds are refused like those of a full field.
        const std::string text = Significant();
        if (!value_text_is_number(text.c_str(), static_cast<DWORD>(text.size()))) {
            digits_.pop_back();
            return false;
        }
        return true;
    }

    bool Sign(bool minus) {
        if (overflow_) return false;
        if (!minus) {
            negative_ = false;
            return true;
        }
        if (negative_ || last_ <= 0 || IntegerFull(1)) return false;
        negative_ = true;
        return true;
    }

    // Leaves the decimal part for the integer part; refused without one.
    bool ToInteger() {
        if (last_ < 0) return false;
        edit_ = last_;
        return true;
    }

    bool IntegerBackspace() {
        if (digits_.size() > 1) {
            digits_.pop_back();
        } else if (digits_ != "0") {
            digits_ = "0";
        } else if (negative_) {
            negative_ = false;
        } else {
            return false;
        }
        return true;
    }

    bool Backspace() {
        if (overflow_) return ClearOverflow();
        if (!InDecimals()) return IntegerBackspace();
        if (edit_ > point_) {
            fraction_[static_cast<size_t>(edit_ - point_ - 1)] = '0';
            edit_--;
            return true;
        }
        return ToInteger() && IntegerBackspace();
    }

    bool Delete() {
        if (overflow_) return ClearOverflow();
        if (InDecimals()) {
            if (edit_ == width_) return false;
            fraction_[static_cast<size_t>(edit_ - point_)] = '0';
            edit_++;
            return true;
        }
        if (digits_ == "0" && decimals_ > 0) {
            fraction_[0] = '0';
            edit_ = point_ + 1;
            return true;
        }
        return IntegerBackspace();
    }

    bool ClearOverflow() {
        Clear();
        return true;
    }

    int width_;
    int decimals_;
    int last_;  // s: the last integer position, -1 without an integer part
    int point_; // r: the first decimal position
    int edit_ = 0;
    bool negative_ = false;
    std::string digits_;
    std::string fraction_;
    bool overflow_ = false;
    std::string overflowText_;
};

} // namespace

int input_number_field(ValueCell* format, ValueCell* value, ValueCell* key) {
    int decimals = 0;
    const int width = field_width(format, &decimals);
    return input_number_in_field(width, decimals, value, key);
}

int input_number_in_field(int width, int decimals, ValueCell* value, ValueCell* key) {
    ScreenOutputScope screen;
    value_as_number(value, CONVERT_RETRY);

    NumberField field(width, decimals);
    field.Load(value);
    FieldArea area;
    bool first = true;
    int code = 0;
    for (;;) {
        area.Draw(field.Shown(), field.Width());
        area.PlaceCursor(field.CursorPosition());
        code = terminal_get_key();
        if (first && key_is_printable(code)) field.Clear();
        first = false;
        if (code == static_cast<int>(g_runtime_config.input_reset_key)) {
            field.Load(value);
            continue;
        }
        const FieldKey result = field.Edit(code);
        if (result == FieldKey::Ends) break;
        if (result == FieldKey::Refused) terminal_error_beep();
    }

    area.PlaceCursor(field.Width());
    const std::string text = field.Significant();
    if (!field.Overflow()) {
        value_set_text(value, text.data(), static_cast<DWORD>(text.size()));
        value_as_number(value, CONVERT_ALLOW_INT);
    }
    terminal_put_key_code(key, code);
    return static_cast<int>(text.size());
}

int verb_input_number(ValueCell* format, ValueCell* value, ValueCell* key) {
    value_set_int(length_cell, input_number_field(format, value, key));
    return 0;
}
