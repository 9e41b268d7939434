/*
 * Compiles a line-based resource script into the binary forms of dialogs, menus, accelerator
 * tables, bitmaps and sounds, and gathers strings for string tables. Each line is split into
 * tokens and handed to a statement handler; blocks that run over several lines wait on a stack
 * until their 'end' turns them into bytes. Results stay inside the Compiler until the whole text
 * has been accepted, so a failing script leaves the ResourceBuild as it was. Several texts can be
 * added to one build, sharing names and duplicate checks, and resource_build_finish then packs the
 * strings and sorts the result.
 */
#include "platform/resources/resource_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/gdi/dib_format.h"
#include "platform/resources/dialog_template.h"

namespace {

// Menu template flags and accelerator flags as stored in the binary forms.
// The largest resource script, and the largest bitmap or wave file a script may name.
constexpr size_t k_max_script_bytes = 16u << 20;
constexpr size_t k_max_resource_file_bytes = 64u << 20;

constexpr WORD k_menu_grayed = 0x0001;
constexpr WORD k_menu_inactive = 0x0002;
constexpr WORD k_menu_checked = 0x0008;
constexpr WORD k_menu_popup = 0x0010;
constexpr WORD k_menu_menubarbreak = 0x0020;
constexpr WORD k_menu_menubreak = 0x0040;
// Not a script keyword: write_menu_items sets it on the last entry of each menu level, which is
// how a reader knows where a level stops.
constexpr WORD k_menu_end = 0x0080;
constexpr WORD k_menu_help = 0x4000;
constexpr WORD k_accel_virtkey = 0x01;
constexpr WORD k_accel_noinvert = 0x02;
constexpr WORD k_accel_shift = 0x04;
constexpr WORD k_accel_control = 0x08;
constexpr WORD k_accel_alt = 0x10;
// Set by close_block on the last entry of a table, since the binary form carries no count.
constexpr WORD k_accel_last = 0x80;

// Both bits are given to a control by default; a script takes one away with '~'.
constexpr DWORD k_ws_child = 0x40000000;
constexpr DWORD k_ws_visible = 0x10000000;

enum TokenKind { t_word, t_text, t_bar, t_tilde, t_at };

// For a quoted text both forms are filled. Templates and strings use the units, while file names
// and the ^ form of accelerator keys use the bytes in text.
struct Token {
    TokenKind kind;
    std::string
        text; // word as written; a quoted text already unescaped (UTF-8 with \x escapes as ANSI bytes)
    std::u16string units; // a quoted text as 16-bit units
};

// Splits one line into tokens. Returns false with a message for an unterminated text or a bad escape.
bool tokenize(const std::string& line, std::vector<Token>* out, std::string* error) {
    out->clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // std::getline strips only the newline, so skipping '\r' here lets scripts with CRLF line
        // ends through.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // The rest of the line is a comment. A '#' inside quotes does not get here, because
            // the quoted branch consumes it.
            break;
        } else if (c == '|' || c == '~' || c == '@') {
            out->push_back({c == '|' ? t_bar : c == '~' ? t_tilde : t_at, std::string(1, c), {}});
            ++i;
        } else if (c == '"') {
            Token t{t_text, {}, {}};
            std::string run; // UTF-8 between escapes
            // Converts the pending UTF-8 in one piece, so that a character of several bytes is not
            // split. It must run before a \x byte is appended, or the units would come out in the
            // wrong order.
            auto flush = [&] {
                t.units += utf8_to_template_text(run);
                t.text += run;
                run.clear();
            };
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    run.push_back(d);
                    continue;
                }
                // A backslash as the last character leaves closed false, so the line is reported
                // as an unterminated text.
                if (i >= line.size()) break;
                char e = line[i++];
                switch (e) {
                case 'n':
                    run.push_back('\n');
                    break;
                case 'r':
                    run.push_back('\r');
                    break;
                case 't':
                    run.push_back('\t');
                    break;
                case '\\':
                    run.push_back('\\');
                    break;
                case '"':
                    run.push_back('"');
                    break;
                case 'x': {
                    if (i + 2 > line.size() || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                        *error = "\\x needs two hexadecimal digits";
                        return false;
                    }
                    // Exactly two digits are taken: \x41B gives the byte 0x41 followed by an
                    // ordinary B. The byte goes through the ANSI conversion for units but is
                    // stored raw in text.
                    BYTE b = static_cast<BYTE>(std::stoi(line.substr(i, 2), nullptr, 16));
                    i += 2;
                    flush();
                    t.units.push_back(static_cast<char16_t>(ansi_to_unicode(b)));
                    t.text.push_back(static_cast<char>(b));
                    break;
                }
                default:
                    *error = std::string("unknown escape \\") + e;
                    return false;
                }
            }
            if (!closed) {
                *error = "text without its closing quote";
                return false;
            }
            flush();
            out->push_back(std::move(t));
        } else {
            size_t start = i;
            while (i < line.size() && !std::strchr(" \t\r#|~@\"", line[i]))
                ++i;
            out->push_back({t_word, line.substr(start, i - start), {}});
        }
    }
    return true;
}

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// values, which bytes above 0x7F would give where char is signed.
bool iequals(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One open block of the script. Which members are in use depends on kind: dlg for a dialog, items
// for a menu or popup, accel for an accelerator table. A strings block uses none of them, as its
// lines go straight to the compiler's string map.
struct Block {
    enum Kind { dialog, menu, popup, accelerators, strings } kind;
    explicit Block(Kind k) : kind(k) {}
    WORD id = 0;
    DialogTemplate dlg;
    // Menus: nested item lists, closed in order.
    struct MenuItem {
        WORD flags = 0;
        WORD id = 0;
        std::u16string text;
        std::vector<MenuItem> children;
        bool popup = false;
    };
    // A menu block lists its top-level entries here. A popup block holds exactly one entry, the
    // popup itself, and collects further lines in that entry's children.
    std::vector<MenuItem> items;
    std::vector<std::vector<BYTE>> accel; // 8 bytes each
};

// Compiles a single text. The handlers share a token list and a cursor, return false after storing
// a message, and leave it to run to add the source and line number. Nothing is rolled back after
// an error, so an instance that has failed must be dropped.
class Compiler {
public:
    Compiler(ResourceBuild* build, const std::string& source, const std::string& base_dir)
        : build_(build), source_(source), base_dir_(base_dir) {}

    bool run(std::string_view text, std::string* error) {
        std::string all(text);
        std::istringstream in(all);
        std::string line;
        while (std::getline(in, line)) {
            // Counted before the line is parsed, blank and comment lines included, so messages
            // number lines from 1.
            ++line_no_;
            if (!tokenize(line, &toks_, &msg_)) return fail(error);
            // Handlers can rely on at least one token being present; accel_line uses the result of
            // peek() without a null check because of this.
            if (toks_.empty()) continue;
            pos_ = 0;
            if (!statement()) return fail(error);
        }
        // A block still open here has not been turned into a resource, so accepting the text would
        // silently lose it.
        if (!stack_.empty()) {
            msg_ = "missing 'end' at the end of the text";
            return fail(error);
        }
        // Accept what this text produced.
        for (auto& r : out_)
            build_->resources.push_back(std::move(r));
        // A name defined again in a later text replaces the earlier value in the build, whereas
        // repeated resources and strings have already been refused.
        for (auto& [k, v] : names_)
            build_->names[k] = v;
        for (auto& [k, v] : strings_)
            build_->strings[k] = v;
        for (auto& f : files_)
            build_->files.push_back(f);
        return true;
    }

private:
    // Not owned. While lines are compiled it is only read, for names and duplicate checks; run
    // writes to it once the text is complete.
    ResourceBuild* build_;
    std::string source_, base_dir_;
    int line_no_ = 0;
    std::vector<Token> toks_;
    size_t pos_ = 0;
    std::string msg_;
    std::vector<Block> stack_;
    std::vector<CompiledResource> out_;
    std::map<std::string, long> names_;
    std::map<WORD, std::u16string> strings_;
    std::vector<std::string> files_;

    bool fail(std::string* error) {
        *error = source_ + ":" + std::to_string(line_no_) + ": " + msg_;
        return false;
    }
    // Returns false so that a handler can store the message and leave in one statement.
    bool err(const std::string& m) {
        msg_ = m;
        return false;
    }

    bool at_end() const { return pos_ >= toks_.size(); }
    // The pointer refers into toks_, so it stays good while the cursor moves but not after the
    // next line is tokenized. It is null at the end of the line.
    const Token* peek() const { return at_end() ? nullptr : &toks_[pos_]; }
    bool peek_word(const char* w) const {
        return peek() && peek()->kind == t_word && iequals(peek()->text, w);
    }
    // Rejects leftover tokens, so that extra words on a line are reported rather than ignored.
    bool finish_line() { return at_end() ? true : err("unexpected '" + toks_[pos_].text + "'"); }

    bool word(std::string* out, const char* what) {
        if (at_end() || toks_[pos_].kind != t_word) return err(std::string("expected ") + what);
        *out = toks_[pos_++].text;
        return true;
    }
    bool text(Token* out, const char* what) {
        if (at_end() || toks_[pos_].kind != t_text)
            return err(std::string("expected ") + what + " in quotes");
        *out = toks_[pos_++];
        return true;
    }

    // Searches this text's names first, then those of earlier texts, then the built-in constants,
    // so a define can shadow a constant. The map searches are case-sensitive, unlike keywords.
    bool lookup(const std::string& w, long* v) {
        auto it = names_.find(w);
        if (it != names_.end()) return *v = it->second, true;
        it = build_->names.find(w);
        if (it != build_->names.end()) return *v = it->second, true;
        return resource_constant(w, v);
    }
    bool number_word(const std::string& w, long* v) {
        const char* s = w.c_str();
        bool neg = false;
        if (*s == '-') {
            neg = true;
            ++s;
        }
        if (std::isdigit(static_cast<unsigned char>(*s))) {
            char* end = nullptr;
            errno = 0;
            // Base 0 accepts C prefixes: 0x10 is 16 and 010 is 8. The test of *end refuses
            // trailing characters such as the x in 12x, and values above 32 bits are refused too.
            unsigned long long x = std::strtoull(s, &end, 0);
            if (*end != 0 || errno || x > 0xFFFFFFFFull) return err("bad number '" + w + "'");
            *v = neg ? -static_cast<long>(x) : static_cast<long>(x);
            return true;
        }
        // A minus sign is accepted only before digits, not before a name.
        if (neg) return err("bad number '" + w + "'");
        if (!lookup(w, v)) return err("unknown name '" + w + "'");
        return true;
    }
    bool number(long* v, const char* what) {
        std::string w;
        if (!word(&w, what)) return false;
        return number_word(w, v);
    }
    bool ranged(long* v, const char* what, long lo, long hi) {
        if (!number(v, what)) return false;
        if (*v < lo || *v > hi) return err(std::string(what) + " out of range");
        return true;
    }
    // Accepts the signed and the unsigned spelling of a 16-bit id: -1 and 65535 both store 0xFFFF.
    bool id_value(WORD* id, const char* what) {
        long v;
        if (!ranged(&v, what, -32768, 65535)) return false;
        *id = static_cast<WORD>(v);
        return true;
    }
    bool coord(short* c, const char* what) {
        long v;
        if (!ranged(&v, what, -32768, 32767)) return false;
        *c = static_cast<short>(v);
        return true;
    }
    // A style: terms joined by '|'; '~' before a term collects it into `*removed`.
    bool style(DWORD* bits, DWORD* removed) {
        *bits = 0;
        if (removed) *removed = 0;
        for (;;) {
            bool take_away = false;
            // The '~' covers just the term after it: 0x800000 | ~0x10000000 puts the first value
            // in *bits and the second in *removed.
            if (peek() && peek()->kind == t_tilde) {
                if (!removed) return err("'~' is only allowed in control styles");
                take_away = true;
                ++pos_;
            }
            long v;
            if (!number(&v, "a style")) return false;
            // Negative values down to the 32-bit minimum are let through and wrap in the cast, so
            // -1 becomes 0xFFFFFFFF.
            if (v < -0x80000000L || v > 0xFFFFFFFFL) return err("style out of range");
            (take_away ? *removed : *bits) |= static_cast<DWORD>(v);
            // Without a '|' the style is over, and the next token is left for the caller, such as
            // the exstyle that may follow in a control line.
            if (!(peek() && peek()->kind == t_bar)) return true;
            ++pos_;
        }
    }
    bool resource_id(WORD* id) {
        long v;
        if (!ranged(&v, "a resource number", 1, 65535)) return false;
        *id = static_cast<WORD>(v);
        return true;
    }
    // Ids need to be unique only within a type. The test runs when a block opens, so the message
    // points at the second opening line. Blocks still open need no check, because statement does
    // not start a new resource inside one.
    bool unique(WORD type, WORD id) {
        auto same = [&](const CompiledResource& r) { return r.type == type && r.id == id; };
        if (std::any_of(out_.begin(), out_.end(), same) ||
            std::any_of(build_->resources.begin(), build_->resources.end(), same))
            return err("resource number " + std::to_string(id) + " is given twice");
        return true;
    }

    bool statement() {
        // While a block is open, its lines go to the block's own handler, so define and the other
        // top-level statements are not recognised there.
        if (!stack_.empty()) return in_block();
        std::string kw;
        if (!word(&kw, "a statement")) return false;
        if (iequals(kw, "define")) {
            std::string name;
            long v;
            if (!word(&name, "a name") || !number(&v, "a value")) return false;
            // number_word reads a word that begins with a digit or '-' as a number, so such a name
            // could not be looked up later.
            if (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-')
                return err("a name must not start with a digit");
            // Defining a name again replaces its value. Earlier uses keep the old one, since
            // values are resolved as each line is read.
            names_[name] = v;
            return finish_line();
        }
        if (iequals(kw, "dialog")) {
            Block b(Block::dialog);
            if (!resource_id(&b.id) || !unique(RT_DIALOG_ID, b.id)) return false;
            if (!coord(&b.dlg.x, "x") || !coord(&b.dlg.y, "y") || !coord(&b.dlg.cx, "width") ||
                !coord(&b.dlg.cy, "height"))
                return false;
            stack_.push_back(std::move(b));
            return finish_line();
        }
        if (iequals(kw, "menu")) {
            Block b(Block::menu);
            if (!resource_id(&b.id) || !unique(RT_MENU_ID, b.id)) return false;
            stack_.push_back(std::move(b));
            return finish_line();
        }
        if (iequals(kw, "accelerators")) {
            Block b(Block::accelerators);
            if (!resource_id(&b.id) || !unique(RT_ACCELERATOR_ID, b.id)) return false;
            stack_.push_back(std::move(b));
            return finish_line();
        }
        if (iequals(kw, "strings")) {
            stack_.push_back(Block(Block::strings));
            return finish_line();
        }
        if (iequals(kw, "bitmap")) return bitmap();
        if (iequals(kw, "wave")) return wave();
        return err("unknown statement '" + kw + "'");
    }

    bool in_block() {
        Block& b = stack_.back();
        // 'end' is tested before the block's own keywords, so it closes a block of whichever kind
        // is innermost.
        if (peek_word("end")) {
            ++pos_;
            if (!finish_line()) return false;
            return close_block();
        }
        switch (b.kind) {
        case Block::dialog:
            return dialog_line(b);
        case Block::menu:
        case Block::popup:
            // No reference is passed, because a popup line pushes onto stack_, which may move the
            // blocks; b must not be used after this call.
            return menu_line();
        case Block::accelerators:
            return accel_line(b);
        case Block::strings:
            return string_line();
        }
        return false;
    }

    bool dialog_line(Block& b) {
        std::string kw;
        if (!word(&kw, "a dialog statement")) return false;
        DialogTemplate& d = b.dlg;
        if (iequals(kw, "caption")) {
            Token t;
            if (!text(&t, "a caption")) return false;
            d.caption = t.units;
        } else if (iequals(kw, "style")) {
            // A style line replaces the whole style, but the font bit set by an earlier font line
            // has to survive it. This lets font and style come in either order.
            DWORD keep = d.style & DS_SETFONT;
            if (!style(&d.style, nullptr)) return false;
            d.style |= keep;
        } else if (iequals(kw, "exstyle")) {
            if (!style(&d.ex_style, nullptr)) return false;
        } else if (iequals(kw, "font")) {
            long pt;
            Token face;
            if (!ranged(&pt, "a point size", 1, 0xFFFF) || !text(&face, "a face name")) return false;
            d.point_size = static_cast<WORD>(pt);
            d.face = face.units;
            // In a dialog template this bit tells the reader that a point size and face name are
            // present, so it must go together with the two fields above.
            d.style |= DS_SETFONT;
        } else if (iequals(kw, "menu")) {
            WORD id;
            if (!resource_id(&id)) return false;
            d.menu = TemplateName::of_number(id);
        } else if (iequals(kw, "class")) {
            Token t;
            if (!text(&t, "a class name")) return false;
            if (t.units.empty()) return err("empty class name");
            d.window_class = TemplateName::of_text(t.units);
        } else if (iequals(kw, "control")) {
            return control(d);
        } else {
            return err("unknown dialog statement '" + kw + "'");
        }
        return finish_line();
    }

    // Parses a control in fixed order: class, id, title, four coordinates, then an optional style
    // and an optional exstyle. The item joins the dialog only after these have parsed, and it
    // checks the end of the line itself.
    bool control(DialogTemplate& d) {
        DialogItemTemplate item;
        const Token* c = peek();
        if (!c || (c->kind != t_word && c->kind != t_text)) return err("expected a control class");
        // Only an unquoted word is tried as a predefined class, which is stored as a number. A
        // quoted name, or a word that is not predefined, is stored as text.
        if (c->kind == t_word && dialog_class_name_atom(c->text.c_str())) {
            item.window_class = TemplateName::of_number(dialog_class_name_atom(c->text.c_str()));
        } else {
            std::u16string name = c->kind == t_text ? c->units : utf8_to_template_text(c->text);
            if (name.empty()) return err("empty class name");
            item.window_class = TemplateName::of_text(name);
        }
        ++pos_;
        if (!id_value(&item.id, "a control id")) return false;
        // '@' gives the control a numeric title, as used for a resource number, in place of a
        // text.
        if (peek() && peek()->kind == t_at) {
            ++pos_;
            WORD n;
            if (!id_value(&n, "a number after '@'")) return false;
            item.title = TemplateName::of_number(n);
        } else {
            Token t;
            if (!text(&t, "a control text")) return false;
            if (!t.units.empty()) item.title = TemplateName::of_text(t.units);
        }
        if (!coord(&item.x, "x") || !coord(&item.y, "y") || !coord(&item.cx, "width") ||
            !coord(&item.cy, "height"))
            return false;
        DWORD bits = 0, removed = 0;
        // The style may be left out, so it is parsed only if something other than exstyle comes
        // next. Otherwise exstyle would be looked up as a style name.
        if (!at_end() && !peek_word("exstyle") && !style(&bits, &removed)) return false;
        // Removal comes last so that it can also cancel the defaults: bits 0x800000 with
        // 0x10000000 removed gives 0x40800000, a child control that starts hidden.
        item.style = ((bits | k_ws_child | k_ws_visible) & ~removed);
        if (peek_word("exstyle")) {
            ++pos_;
            if (!style(&item.ex_style, nullptr)) return false;
        }
        // The item count of a dialog template is a 16-bit field.
        if (d.items.size() >= 0xFFFF) return err("too many controls");
        d.items.push_back(std::move(item));
        return finish_line();
    }

    // Reads flags up to the end of the line, so callers need no finish_line afterwards. Flags are
    // added to what *flags already holds.
    bool menu_flags(WORD* flags) {
        while (!at_end()) {
            std::string w;
            if (!word(&w, "a menu flag")) return false;
            if (iequals(w, "checked"))
                *flags |= k_menu_checked;
            else if (iequals(w, "grayed"))
                *flags |= k_menu_grayed;
            else if (iequals(w, "inactive"))
                *flags |= k_menu_inactive;
            else if (iequals(w, "menubreak"))
                *flags |= k_menu_menubreak;
            else if (iequals(w, "menubarbreak"))
                *flags |= k_menu_menubarbreak;
            else if (iequals(w, "help"))
                *flags |= k_menu_help;
            else
                return err("unknown menu flag '" + w + "'");
        }
        return true;
    }

    bool menu_line() {
        std::string kw;
        if (!word(&kw, "a menu statement")) return false;
        Block::MenuItem it;
        // A separator is stored as an entry with zero flags, zero id and empty text, which is what
        // the default MenuItem already holds.
        if (iequals(kw, "separator")) {
            if (!finish_line()) return false;
        } else if (iequals(kw, "item")) {
            Token t;
            if (!text(&t, "an item text") || !id_value(&it.id, "a command id") || !menu_flags(&it.flags))
                return false;
            it.text = t.units;
        } else if (iequals(kw, "popup")) {
            Token t;
            if (!text(&t, "a popup text") || !menu_flags(&it.flags)) return false;
            // A popup becomes a block of its own and reaches its parent only when its 'end' is
            // read. Entry order is still kept, because the parent receives no other lines until
            // then.
            Block p(Block::popup);
            Block::MenuItem head;
            head.popup = true;
            head.flags = it.flags | k_menu_popup;
            head.text = t.units;
            p.items.push_back(std::move(head)); // the popup's own entry; its children follow in `children`
            stack_.push_back(std::move(p));
            return true;
        } else {
            return err("unknown menu statement '" + kw + "'");
        }
        Block& b = stack_.back();
        if (b.kind == Block::popup)
            b.items.front().children.push_back(std::move(it));
        else
            b.items.push_back(std::move(it));
        return true;
    }

    // Writes one menu level depth first: flags, an id for plain items, the text with a closing
    // zero, and for a popup its children straight after. A last item "A" with id 5 becomes the
    // 16-bit values 0x0080, 5, 0x41, 0.
    static void write_menu_items(const std::vector<Block::MenuItem>& items, std::vector<BYTE>* out) {
        auto w16 = [&](WORD v) { append_le16(out, v); };
        for (size_t i = 0; i < items.size(); ++i) {
            const Block::MenuItem& it = items[i];
            WORD flags = it.flags;
            if (i + 1 == items.size()) flags |= k_menu_end;
            w16(flags);
            // Popup entries have no id field in the template; writing one would shift what
            // follows.
            if (!it.popup) w16(it.id);
            for (char16_t c : it.text)
                w16(static_cast<WORD>(c));
            w16(0);
            if (it.popup) write_menu_items(it.children, out);
        }
    }

    bool accel_line(Block& b) {
        const Token* k = peek();
        WORD flags = 0;
        long key = 0;
        bool quoted = k->kind == t_text;
        if (quoted) {
            std::string s = k->text;
            // A caret and a letter mean the control character: "^C" gives 0x43 & 0x1F = 3. A lone
            // "^" falls to the next branch and stands for itself.
            if (s.size() == 2 && s[0] == '^' && std::isalpha(static_cast<unsigned char>(s[1]))) {
                key = std::toupper(static_cast<unsigned char>(s[1])) & 0x1F;
            } else if (k->units.size() == 1 && k->units[0] < 0x100) {
                key = k->units[0];
            } else {
                return err("a key is one character or ^ and a letter");
            }
            ++pos_;
        } else if (k->kind == t_word) {
            // The VK_ prefix, in upper case, implies virtkey. A key written as a plain number
            // counts as a character code unless the line says virtkey.
            if (k->text.rfind("VK_", 0) == 0) flags |= k_accel_virtkey;
            if (!number(&key, "a key")) return false;
            if (key < 0 || key > 0xFFFF) return err("key out of range");
        } else {
            return err("expected a key");
        }
        WORD id;
        if (!id_value(&id, "a command id")) return false;
        while (!at_end()) {
            std::string w;
            if (!word(&w, "an accelerator flag")) return false;
            if (iequals(w, "virtkey"))
                flags |= k_accel_virtkey;
            else if (iequals(w, "shift"))
                flags |= k_accel_shift;
            else if (iequals(w, "control"))
                flags |= k_accel_control;
            else if (iequals(w, "alt"))
                flags |= k_accel_alt;
            else if (iequals(w, "noinvert"))
                flags |= k_accel_noinvert;
            else
                return err("unknown accelerator flag '" + w + "'");
        }
        // Tested after the loop so that the flags can come in any order on the line.
        if ((flags & (k_accel_shift | k_accel_control | k_accel_alt)) && !(flags & k_accel_virtkey))
            return err("shift, control and alt need virtkey");
        // A character key given as a virtual key means the key of that upper-case letter or digit.
        if (quoted && (flags & k_accel_virtkey) && key >= 'a' && key <= 'z') key -= 32;
        WORD k16 = static_cast<WORD>(key);
        // Flags, a padding byte, the key, the id and two more padding bytes, low byte first. The
        // key "a" with virtkey and id 300 gives 01 00 41 00 2C 01 00 00.
        b.accel.push_back({static_cast<BYTE>(flags), 0, static_cast<BYTE>(k16 & 0xFF),
                           static_cast<BYTE>(k16 >> 8), static_cast<BYTE>(id & 0xFF),
                           static_cast<BYTE>(id >> 8), 0, 0});
        return true;
    }

    bool string_line() {
        WORD id;
        Token t;
        long v;
        if (!ranged(&v, "a string number", 0, 65535) || !text(&t, "a string")) return false;
        id = static_cast<WORD>(v);
        // resource_build_finish stores the length in 16 bits, so a longer text could not be
        // represented.
        if (t.units.size() > 0xFFFF) return err("string too long");
        // Strings share one number space over the whole build, whichever strings block they stand
        // in.
        if (strings_.count(id) || build_->strings.count(id))
            return err("string " + std::to_string(id) + " is given twice");
        strings_[id] = t.units;
        return finish_line();
    }

    bool close_block() {
        // The block is taken off the stack first, so that in the popup case stack_.back() is the
        // parent. A parent exists there because only menu_line opens popups, and it runs inside a
        // menu or another popup.
        Block b = std::move(stack_.back());
        stack_.pop_back();
        switch (b.kind) {
        case Block::dialog: {
            CompiledResource r{RT_DIALOG_ID, b.id, {}};
            dialog_template_write(b.dlg, &r.data);
            out_.push_back(std::move(r));
            return true;
        }
        case Block::popup: {
            Block::MenuItem head = std::move(b.items.front());
            // An empty level would write no entry to carry the end flag, and a reader would take
            // the entries after it for the popup's children.
            if (head.children.empty()) return err("a popup needs at least one item");
            Block& parent = stack_.back();
            if (parent.kind == Block::popup)
                parent.items.front().children.push_back(std::move(head));
            else
                parent.items.push_back(std::move(head));
            return true;
        }
        case Block::menu: {
            if (b.items.empty()) return err("a menu needs at least one item");
            // The four zero bytes are the menu template header: a version word and a header size
            // word, both 0.
            CompiledResource r{RT_MENU_ID, b.id, {0, 0, 0, 0}};
            write_menu_items(b.items, &r.data);
            out_.push_back(std::move(r));
            return true;
        }
        case Block::accelerators: {
            // This check also protects the back() call below, which needs at least one entry.
            if (b.accel.empty()) return err("an accelerator table needs at least one key");
            b.accel.back()[0] |= k_accel_last;
            CompiledResource r{RT_ACCELERATOR_ID, b.id, {}};
            for (auto& e : b.accel)
                r.data.insert(r.data.end(), e.begin(), e.end());
            out_.push_back(std::move(r));
            return true;
        }
        // string_line has already put the texts in strings_; they become resources only in
        // resource_build_finish, because one table block can draw on several scripts.
        case Block::strings:
            return true;
        }
        return false;
    }

    // Reads a file the script names (relative to the script's folder), a plain file of bounded size;
    // it joins the files the build depends on.
    bool read_named_file(const std::string& name, const char* kind, std::string* bytes) {
        std::string path = name;
        if (!path.empty() && path[0] != '/') path = base_dir_ + "/" + path;
        if (int e = read_whole_file(path, bytes, k_max_resource_file_bytes))
            return err(std::string("cannot read ") + kind + " file '" + name + "': it " +
                       read_failure_text(e));
        // Recorded only after a successful read, and passed to the build only if the rest of the
        // script compiles.
        files_.push_back(path);
        return true;
    }

    // A wave sound, kept whole under the type "WAVE".
    bool wave() {
        WORD id;
        Token t;
        // The end of the line is checked before the file is opened, so a malformed statement is
        // reported without touching the disk.
        if (!resource_id(&id) || !unique(RT_WAVE_ID, id) || !text(&t, "a file name") || !finish_line())
            return false;
        std::string bytes;
        if (!read_named_file(t.text, "wave", &bytes)) return false;
        CompiledResource r{RT_WAVE_ID, id, {}};
        r.data.assign(bytes.begin(), bytes.end());
        out_.push_back(std::move(r));
        return true;
    }

    bool bitmap() {
        WORD id;
        Token t;
        if (!resource_id(&id) || !unique(RT_BITMAP_ID, id) || !text(&t, "a file name") || !finish_line())
            return false;
        std::string bytes;
        if (!read_named_file(t.text, "bitmap", &bytes)) return false;
        DibFormat format;
        size_t bits_at = 0;
        DibStatus status =
            bmp_split_file(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &format, &bits_at);
        if (status != DibStatus::Ok) return err("'" + t.text + "': " + dib_status_text(status));
        // Offsets in format count from the end of the 14-byte file header, while bits_at counts
        // from the start of the file. With bits_offset 1064 and bits_at 1080 the table ends at
        // 1078, and the 2 bytes between are dropped.
        size_t table_end = 14 + format.bits_offset;
        size_t off_bits = bits_at;
        // The resource holds the header, the colour table and the pixels, without any gap before the pixels.
        CompiledResource r{RT_BITMAP_ID, id, {}};
        r.data.assign(bytes.begin() + 14, bytes.begin() + static_cast<long>(table_end));
        r.data.insert(r.data.end(), bytes.begin() + off_bits, bytes.end());
        out_.push_back(std::move(r));
        return true;
    }
};

} // namespace

// Returns 0 on success and -1 with *error set on failure. Each text gets a fresh Compiler, so a
// block cannot continue from one text into the next, but names defined in earlier texts remain
// usable.
int resource_build_add(ResourceBuild* build, std::string_view text, const std::string& source,
                       const std::string& base_dir, std::string* error) {
    Compiler c(build, source, base_dir);
    return c.run(text, error) ? 0 : -1;
}

int resource_build_add_file(ResourceBuild* build, const std::string& path, std::string* error) {
    std::string text;
    if (int e = read_whole_file(path, &text, k_max_script_bytes)) {
        *error = path + ": cannot be read: it " + read_failure_text(e);
        return -1;
    }
    // Files named in the script are found relative to its folder: "res/app.txt" gives "res", and a
    // path without a slash gives ".". For a script in the root the folder is empty, and the slash
    // added later makes the path absolute again.
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    return resource_build_add(build, text, path, dir, error);
}

// Works on a copy of the resources and leaves the build unchanged, so more texts can be added and
// the result built again.
std::vector<CompiledResource> resource_build_finish(const ResourceBuild& build) {
    std::vector<CompiledResource> all = build.resources;
    // String tables: block n holds strings (n - 1) * 16 to (n - 1) * 16 + 15.
    std::map<WORD, std::vector<const std::u16string*>> blocks;
    for (auto& [id, s] : build.strings) {
        // String 35 goes to block (35 >> 4) + 1 = 3, slot 35 & 15 = 3. The slots point into
        // build.strings, which does not change during this function.
        WORD block = static_cast<WORD>((id >> 4) + 1);
        auto& slots = blocks[block];
        if (slots.empty()) slots.assign(16, nullptr);
        slots[id & 15] = &s;
    }
    for (auto& [block, slots] : blocks) {
        CompiledResource r{RT_STRING_ID, block, {}};
        for (const std::u16string* s : slots) {
            // A missing string still writes a zero length. The strings are found by counting
            // through the 16 entries, so leaving one out would renumber those after it.
            WORD len = s ? static_cast<WORD>(s->size()) : 0;
            append_le16(&r.data, len);
            if (s)
                for (char16_t c : *s)
                    append_le16(&r.data, static_cast<WORD>(c));
        }
        all.push_back(std::move(r));
    }
    // Orders by type, then by id, so the result does not depend on the order in which scripts
    // declared their resources.
    std::stable_sort(all.begin(), all.end(), [](const CompiledResource& a, const CompiledResource& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    return all;
}
