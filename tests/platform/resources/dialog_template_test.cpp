#include "platform/resources/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Builds template bytes the way a program assembles them in memory: each field appended, then the write
// position moved up to the field's alignment.
struct Bytes {
    std::vector<BYTE> b;
    void put(const void* p, size_t n, size_t align) {
        const BYTE* s = static_cast<const BYTE*>(p);
        b.insert(b.end(), s, s + n);
        while (b.size() % align)
            b.push_back(0xCD); // padding carries no meaning
    }
    void u16(WORD v, size_t align = 1) {
        BYTE x[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
        put(x, 2, align);
    }
    void u32(DWORD v) {
        u16(static_cast<WORD>(v));
        u16(static_cast<WORD>(v >> 16));
    }
    // Each byte widened to one 16-bit unit, then a 0 unit.
    void widened(const std::string& s, size_t align) {
        std::vector<BYTE> w;
        for (char c : s) {
            w.push_back(static_cast<BYTE>(c));
            w.push_back(0);
        }
        w.push_back(0);
        w.push_back(0);
        put(w.data(), w.size(), align);
    }
};

std::vector<BYTE> form_template(bool with_font) {
    Bytes t;
    t.u32(0x80C80080 | 0x10000000 | (with_font ? 0x40 : 0));
    t.u32(0);
    t.u16(3);
    t.u16(10);
    t.u16(20);
    t.u16(200);
    t.u16(100);
    t.u16(0); // menu
    t.u16(0); // class
    t.widened("Caf\xE9 \x80", with_font ? 1 : 4);
    if (with_font) {
        t.u16(10, 2);
        t.widened("ARIAL", 4);
    }
    // Item 1: a push button by atom, titled.
    t.u32(0x50014000);
    t.u32(0);
    t.u16(5);
    t.u16(6);
    t.u16(50);
    t.u16(14);
    t.u16(4096);
    t.u16(0xFFFF);
    t.u16(0x80);
    t.widened("OK", 2);
    t.u16(0, 4);
    // Item 2: a class by name, untitled (the default title, an empty text).
    t.u32(0x50008000);
    t.u32(0);
    t.u16(static_cast<WORD>(-3));
    t.u16(0);
    t.u16(100);
    t.u16(60);
    t.u16(4097);
    t.widened("SysTabControl32", 2);
    t.widened("", 1);
    t.u16(0, 4);
    // Item 3: a static whose title is a resource number, with creation data.
    t.u32(0x5000000E);
    t.u32(0x200);
    t.u16(1);
    t.u16(2);
    t.u16(3);
    t.u16(4);
    t.u16(0xFFFF);
    t.u16(0xFFFF);
    t.u16(0x82);
    t.u16(0xFFFF);
    t.u16(300);
    t.u16(6);
    t.u16(0xABCD);
    t.u16(0x1234, 4);
    return t.b;
}

} // namespace

TEST(DialogTemplate, ReadsTemplatesBuiltFieldByField) {
    for (bool with_font : {false, true}) {
        SCOPED_TRACE(with_font ? "with font" : "without font");
        std::vector<BYTE> bytes = form_template(with_font);
        DialogTemplate t;
        ASSERT_EQ(dialog_template_parse(bytes.data(), bytes.size(), &t), DLGT_OK);
        EXPECT_EQ(t.style & DS_SETFONT, with_font ? DS_SETFONT : 0u);
        EXPECT_EQ(t.x, 10);
        EXPECT_EQ(t.cy, 100);
        EXPECT_EQ(t.menu.kind, TemplateName::none);
        EXPECT_EQ(t.window_class.kind, TemplateName::none);
        // Widened bytes read back as the same ANSI bytes.
        EXPECT_EQ(template_text_to_ansi(t.caption), "Caf\xE9 \x80");
        EXPECT_EQ(t.point_size, with_font ? 10 : 0);
        EXPECT_EQ(template_text_to_ansi(t.face), with_font ? "ARIAL" : "");
        ASSERT_EQ(t.items.size(), 3u);

        EXPECT_EQ(t.items[0].style, 0x50014000u);
        EXPECT_EQ(t.items[0].id, 4096);
        EXPECT_EQ(t.items[0].window_class.kind, TemplateName::number);
        EXPECT_STREQ(dialog_class_atom_name(t.items[0].window_class.ordinal), "Button");
        EXPECT_EQ(template_text_to_ansi(t.items[0].title.name), "OK");

        EXPECT_EQ(t.items[1].x, -3);
        EXPECT_EQ(t.items[1].window_class.kind, TemplateName::text);
        EXPECT_EQ(template_text_to_ansi(t.items[1].window_class.name), "SysTabControl32");
        EXPECT_EQ(t.items[1].title.kind, TemplateName::none);

        EXPECT_EQ(t.items[2].ex_style, 0x200u);
        EXPECT_EQ(t.items[2].id, 0xFFFF);
        EXPECT_EQ(t.items[2].title.kind, TemplateName::number);
        EXPECT_EQ(t.items[2].title.ordinal, 300);
        EXPECT_EQ(t.items[2].creation_data, (std::vector<BYTE>{0xCD, 0xAB, 0x34, 0x12}));
    }
}

TEST(DialogTemplate, WritesTheSameLayoutItReads) {
    for (bool with_font : {false, true}) {
        std::vector<BYTE> bytes = form_template(with_font);
        DialogTemplate t;
        ASSERT_EQ(dialog_template_parse(bytes.data(), bytes.size(), &t), DLGT_OK);
        std::vector<BYTE> again;
        dialog_template_write(t, &again);
        // Identical but for the padding bytes, which the writer zeroes, and the padding after the last item,
        // which it leaves out.
        ASSERT_LE(again.size(), bytes.size());
        ASSERT_LT(bytes.size() - again.size(), 4u);
        for (size_t i = 0; i < again.size(); ++i) {
            if (bytes[i] == 0xCD && again[i] == 0) continue;
            EXPECT_EQ(again[i], bytes[i]) << "byte " << i;
        }
    }
}

TEST(DialogTemplate, RefusesDamagedTemplates) {
    DialogTemplate t;
    std::vector<BYTE> good;
    ASSERT_EQ(dialog_template_parse(form_template(true).data(), form_template(true).size(), &t), DLGT_OK);
    dialog_template_write(t, &good);
    // Every cut leaves the template short of a field or a text.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(dialog_template_parse(good.data(), n, &t), DLGT_TRUNCATED) << "cut at " << n;
    EXPECT_EQ(dialog_template_parse(good.data(), good.size(), &t), DLGT_OK);

    std::vector<BYTE> ext = {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dialog_template_parse(ext.data(), ext.size(), &t), DLGT_EXTENDED);

    // Creation data size 1 cannot even hold its own size word.
    std::vector<BYTE> bad = good;
    bad[bad.size() - 6] = 1; // the size word before the 4 bytes of creation data
    bad[bad.size() - 5] = 0;
    EXPECT_EQ(dialog_template_parse(bad.data(), bad.size(), &t), DLGT_BAD_CREATION);

    // An item whose class field is empty names no class.
    DialogTemplate d;
    d.items.resize(1);
    std::vector<BYTE> no_class;
    dialog_template_write(d, &no_class);
    EXPECT_EQ(dialog_template_parse(no_class.data(), no_class.size(), &t), DLGT_BAD_NAME);

    // A count larger than the items present.
    std::vector<BYTE> more = good;
    more[8] = 4;
    EXPECT_EQ(dialog_template_parse(more.data(), more.size(), &t), DLGT_TRUNCATED);
}

TEST(DialogTemplate, ClassAtomsAndTexts) {
    const char* names[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    for (WORD a = 0x80; a <= 0x85; ++a) {
        EXPECT_STREQ(dialog_class_atom_name(a), names[a - 0x80]);
        EXPECT_EQ(dialog_class_name_atom(names[a - 0x80]), a);
    }
    EXPECT_EQ(dialog_class_atom_name(0x7F), nullptr);
    EXPECT_EQ(dialog_class_atom_name(0x86), nullptr);
    EXPECT_EQ(dialog_class_atom_name(0), nullptr);
    EXPECT_EQ(dialog_class_name_atom("listbox"), 0x83);
    EXPECT_EQ(dialog_class_name_atom("SysTabControl32"), 0);

    // UTF-8 source text to units and on to ANSI: the euro sign is byte 0x80, a character ANSI lacks becomes
    // '?'.
    std::u16string u = utf8_to_template_text("\xE2\x82\xAC \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80");
    EXPECT_EQ(u, (std::u16string{0x20AC, ' ', 0xE9, ' ', 0x4E2D, ' ', 0xD83D, 0xDE00}));
    EXPECT_EQ(template_text_to_ansi(u), "\x80 \xE9 ? ?");
    EXPECT_EQ(template_text_to_ansi(ansi_to_template_text("\x80\x9F\xFF")), "\x80\x9F\xFF");
}
