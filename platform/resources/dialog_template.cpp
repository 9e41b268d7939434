/*
 * Converts dialog templates between their binary layout and DialogTemplate, and template texts
 * between 16-bit units, ANSI bytes and UTF-8. Reader and Writer mirror each other field by field,
 * so a change to the layout must be made in both dialog_template_parse and dialog_template_write,
 * in the same order. Reader's failure flag is sticky: fields are read without checks of their own,
 * and the flag is tested after each group of them. Items built in code come from
 * dialog_item_template.
 */
#include "platform/resources/dialog_template.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

#include "platform/base/byte_order.h"
#include "platform/base/codepage.h"
#include "platform/base/window_styles.h"

namespace {

// Reads little-endian fields from a byte range, remembering whether it ran past the end.
struct Reader {
    const BYTE* base;
    size_t size;
    size_t pos = 0;
    bool failed = false;

    // Subtracting from size instead of adding to pos avoids overflow when size is SIZE_MAX. The
    // pos <= size test comes first because align may move pos past the end, and size - pos would
    // then wrap.
    bool has(size_t n) const { return !failed && pos <= size && size - pos >= n; }
    WORD word() {
        if (!has(2)) {
            failed = true;
            return 0;
        }
        WORD v = read_le16(base + pos);
        pos += 2;
        return v;
    }
    DWORD dword() {
        // Two separate statements fix the order of the reads. The low half comes first, so 0x0040
        // then 0x1000 gives 0x10000040.
        DWORD lo = word();
        DWORD hi = word();
        return lo | (hi << 16);
    }
    short sword() { return static_cast<short>(word()); }
    void align(size_t n) {
        // Rounds up to a multiple of n: with n = 4, 26 becomes 28 and 28 stays.
        size_t next = (pos + n - 1) / n * n;
        // Padding at the very end of a sized template may be missing; it is never read.
        pos = next;
    }
    std::u16string text() {
        std::u16string s;
        for (;;) {
            WORD c = word();
            if (failed) return s;
            if (c == 0) return s;
            s.push_back(static_cast<char16_t>(c));
        }
    }
    TemplateName name() {
        TemplateName n;
        WORD first = word();
        if (failed) return n;
        if (first == 0) return n;
        if (first == 0xFFFF) {
            n.kind = TemplateName::number;
            n.ordinal = word();
            return n;
        }
        n.kind = TemplateName::text;
        // This unit is already the first character, so it is stored before text() reads the rest
        // up to the NUL.
        n.name.push_back(static_cast<char16_t>(first));
        n.name += text();
        return n;
    }
};

struct Writer {
    std::vector<BYTE>* out;

    void word(WORD v) { append_le16(out, v); }
    void dword(DWORD v) { append_le32(out, v); }
    void text(const std::u16string& s) {
        for (char16_t c : s)
            word(static_cast<WORD>(c));
        word(0);
    }
    // An empty text is written as a single 0, the same as none, so it reads back as none.
    void name(const TemplateName& n) {
        switch (n.kind) {
        case TemplateName::none:
            word(0);
            break;
        case TemplateName::number:
            word(0xFFFF);
            word(n.ordinal);
            break;
        case TemplateName::text:
            text(n.name);
            break;
        }
    }
    void align(size_t n) {
        // Boundaries are offsets into out, so the template must begin at index 0;
        // dialog_template_write clears out for that.
        while (out->size() % n)
            out->push_back(0);
    }
};

const char* const k_atom_names[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};

} // namespace

int dialog_template_parse(const void* data, size_t size, DialogTemplate* out) {
    Reader r{static_cast<const BYTE*>(data), size};
    *out = DialogTemplate{};
    if (!r.has(4)) return DLGT_TRUNCATED;
    // An extended template starts with version 1 and the signature 0xFFFF.
    if (r.base[0] == 1 && r.base[1] == 0 && r.base[2] == 0xFF && r.base[3] == 0xFF) return DLGT_EXTENDED;

    out->style = r.dword();
    out->ex_style = r.dword();
    WORD count = r.word();
    out->x = r.sword();
    out->y = r.sword();
    out->cx = r.sword();
    out->cy = r.sword();
    out->menu = r.name();
    out->window_class = r.name();
    out->caption = r.text();
    if (out->style & DS_SETFONT) {
        out->point_size = r.word();
        out->face = r.text();
    }
    // One test covers the whole header, since after the first overrun further reads return 0 and
    // text() stops.
    if (r.failed) return DLGT_TRUNCATED;
    if (out->menu.kind == TemplateName::text && out->menu.name.empty()) return DLGT_BAD_NAME;

    out->items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        r.align(4);
        DialogItemTemplate item;
        item.style = r.dword();
        item.ex_style = r.dword();
        item.x = r.sword();
        item.y = r.sword();
        item.cx = r.sword();
        item.cy = r.sword();
        item.id = r.word();
        item.window_class = r.name();
        item.title = r.name();
        WORD extra = r.word();
        if (r.failed) return DLGT_TRUNCATED;
        if (item.window_class.kind == TemplateName::none) return DLGT_BAD_NAME;
        if (extra != 0) {
            // The size counts the size word itself.
            if (extra < 2) return DLGT_BAD_CREATION;
            // A size of 6 means 4 bytes of data. The check above keeps the subtraction from
            // wrapping.
            size_t n = extra - 2u;
            if (!r.has(n)) return DLGT_TRUNCATED;
            item.creation_data.assign(r.base + r.pos, r.base + r.pos + n);
            r.pos += n;
        }
        out->items.push_back(std::move(item));
    }
    return DLGT_OK;
}

void dialog_template_write(const DialogTemplate& t, std::vector<BYTE>* out) {
    out->clear();
    Writer w{out};
    DWORD style = t.style;
    w.dword(style);
    w.dword(t.ex_style);
    w.word(static_cast<WORD>(t.items.size()));
    w.word(static_cast<WORD>(t.x));
    w.word(static_cast<WORD>(t.y));
    w.word(static_cast<WORD>(t.cx));
    w.word(static_cast<WORD>(t.cy));
    w.name(t.menu);
    w.name(t.window_class);
    w.text(t.caption);
    if (style & DS_SETFONT) {
        w.word(t.point_size);
        w.text(t.face);
    }
    for (const DialogItemTemplate& item : t.items) {
        w.align(4);
        w.dword(item.style);
        w.dword(item.ex_style);
        w.word(static_cast<WORD>(item.x));
        w.word(static_cast<WORD>(item.y));
        w.word(static_cast<WORD>(item.cx));
        w.word(static_cast<WORD>(item.cy));
        w.word(item.id);
        w.name(item.window_class);
        w.name(item.title);
        // Empty data is written as size 0, not 2; the parser takes both as no data.
        if (item.creation_data.empty()) {
            w.word(0);
        } else {
            w.word(static_cast<WORD>(item.creation_data.size() + 2));
            out->insert(out->end(), item.creation_data.begin(), item.creation_data.end());
        }
    }
}

const char* dialog_class_atom_name(WORD atom) {
    if (atom < DLG_ATOM_BUTTON || atom > DLG_ATOM_COMBOBOX) return nullptr;
    // Atom 0x83 gives index 3, "ListBox". The table must stay in the order of the atoms, which
    // dialog_class_name_atom relies on as well.
    return k_atom_names[atom - DLG_ATOM_BUTTON];
}

WORD dialog_class_name_atom(const char* name) {
    if (!name) return 0;
    for (WORD i = 0; i < 6; ++i)
        if (strcasecmp(name, k_atom_names[i]) == 0) return static_cast<WORD>(DLG_ATOM_BUTTON + i);
    return 0;
}

std::string template_text_to_ansi(const std::u16string& text) {
    std::string s;
    s.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c < 0x100) {
            s.push_back(static_cast<char>(c));
            continue;
        }
        // A high surrogate is joined only with a low one right after it: 0xD83D 0xDE00 gives
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired one goes to unicode_to_ansi as it
        // stands.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        s.push_back(static_cast<char>(unicode_to_ansi(c)));
    }
    return s;
}

std::u16string ansi_to_template_text(const std::string& ansi) {
    std::u16string s;
    s.reserve(ansi.size());
    for (char c : ansi)
        s.push_back(static_cast<char16_t>(ansi_to_unicode(static_cast<BYTE>(c))));
    return s;
}

std::u16string utf8_to_template_text(const std::string& utf8) {
    std::u16string s;
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        BYTE b = static_cast<BYTE>(utf8[i]);
        // Defaults for a malformed byte: only that byte is consumed, so a cut-off E2 82 at the end
        // gives two U+FFFD.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            // The sequence length told by the lead byte; 0 marks a byte that cannot start one,
            // such as a stray continuation byte.
            size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
            if (need && i + need <= n) {
                // Keeps the payload bits of the lead byte. For need = 2 the mask is 0x1F, so C3 A9
                // starts at 3 and ends as (3 << 6) | 0x29 = 0xE9.
                uint32_t v = b & (0xFF >> (need + 1));
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    BYTE c = static_cast<BYTE>(utf8[i + k]);
                    if ((c & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (c & 0x3F);
                }
                static const uint32_t k_min[] = {0, 0, 0x80, 0x800, 0x10000};
                // Refuses overlong forms (C0 80 would give 0, below the minimum 0x80), values
                // above U+10FFFF and encoded surrogates.
                if (ok && v >= k_min[need] && v <= 0x10FFFF && !(v >= 0xD800 && v < 0xE000)) {
                    cp = v;
                    len = need;
                }
            }
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D and lower ten 0x200 make 0xD83D
            // 0xDE00.
            cp -= 0x10000;
            s.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            s.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            s.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return s;
}

DialogItemTemplate dialog_item_template(WORD atom, WORD id, const char* title, short x, short y, short cx,
                                        short cy, DWORD style) {
    // title must not be null, as it is turned into a std::string. ex_style stays 0 and
    // creation_data empty unless the caller fills them in.
    DialogItemTemplate it;
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.id = id;
    it.window_class = TemplateName::of_number(atom);
    it.title = TemplateName::of_text(ansi_to_template_text(title));
    return it;
}
