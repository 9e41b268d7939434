/*
 * Checks the conversions between the ANSI page, the OEM page and UTF-8, along with the changes of
 * letter case. The first test derives its expectations by matching the Unicode values of both byte
 * tables; the others pin chosen bytes and texts, including characters a page lacks, malformed
 * UTF-8, and conversions in place. The single-byte functions are tried first and the buffer and
 * text forms after them.
 */
#include "platform/base/codepage.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// Taking ints lets callers write bytes above 0x7F without a cast, and a 0 becomes part of the text
// instead of ending it.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

} // namespace

TEST(CodePage, EveryCharacterBothPagesHaveRoundTrips) {
    int shared = 0;
    for (int o = 0; o < 256; ++o) {
        uint32_t u = oem_to_unicode(static_cast<BYTE>(o));
        for (int a = 0; a < 256; ++a) {
            // Equal Unicode values make a pair: OEM 0x84 and ANSI 0xE4 are both a umlaut, so each
            // must convert to the other. The loop goes on after a match, so a second ANSI byte
            // with the same value would fail too.
            if (ansi_to_unicode(static_cast<BYTE>(a)) != u) continue;
            ++shared;
            EXPECT_EQ(oem_to_ansi_char(static_cast<BYTE>(o)), a) << "OEM " << o;
            EXPECT_EQ(ansi_to_oem_char(static_cast<BYTE>(a)), o) << "ANSI " << a;
        }
    }
    // Without this bound the test would pass even if no pair had matched.
    EXPECT_GT(shared, 128); // ASCII and the Latin-1 characters both pages have
}

TEST(CodePage, AnsiToOemKnownCharacters) {
    struct Case {
        int ansi;
        int oem;
        const char* what;
    };
    const Case cases[] = {
        {0xE4, 0x84, "a umlaut"},
        {0xF6, 0x94, "o umlaut"},
        {0xFC, 0x81, "u umlaut"},
        {0xC4, 0x8E, "A umlaut"},
        {0xD6, 0x99, "O umlaut"},
        {0xDC, 0x9A, "U umlaut"},
        {0xDF, 0xE1, "sharp s"},
        {0xE9, 0x82, "e acute"},
        {0xB0, 0xF8, "degree"},
        {0xA0, 0xFF, "no-break space"},
        {'A', 'A', "ASCII"},
        {0x00, 0x00, "NUL"},
        // Characters code page 437 lacks: a look-alike, or '?'.
        {0xC0, 'A', "A grave"},
        {0x96, '-', "en dash"},
        {0x93, '"', "left double quote"},
        {0x8A, 'S', "S caron"},
        {0xA7, 0x15, "section"},
        {0x80, '?', "euro"},
        {0x81, '?', "undefined byte"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ansi_to_oem_char(static_cast<BYTE>(k.ansi)), k.oem) << k.what;
}

TEST(CodePage, OemToAnsiBoxDrawingAndOthers) {
    struct Case {
        int oem;
        int ansi;
        const char* what;
    };
    // Several line characters fold onto one ANSI character (0xDA, 0xC5 and 0xC9 all become '+'),
    // so these conversions cannot be undone.
    const Case cases[] = {
        {0xC4, '-', "light horizontal"}, {0xB3, '|', "light vertical"},    {0xDA, '+', "light corner"},
        {0xC5, '+', "light cross"},      {0xCD, '=', "double horizontal"}, {0xBA, '|', "double vertical"},
        {0xC9, '+', "double corner"},    {0xB5, '+', "mixed tee"},         {0xB0, '?', "light shade"},
        {0xE1, 0xDF, "sharp s"},         {0x84, 0xE4, "a umlaut"},         {0xE0, 'a', "alpha"},
        {0xE6, 0xB5, "micro"},           {0xFA, 0xB7, "middle dot"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(oem_to_ansi_char(static_cast<BYTE>(k.oem)), k.ansi) << k.what;
}

TEST(CodePage, BufferAndTextConversions) {
    std::string ansi = bytes({'G', 'r', 0xFC, 0xDF, 'e', 0});
    char buf[8];
    // The count of 5 leaves out the closing NUL of the six-byte source, so the result is not
    // terminated and is compared by length.
    ASSERT_TRUE(CharToOemBuffA(ansi.data(), buf, 5));
    EXPECT_EQ(std::string(buf, 5), bytes({'G', 'r', 0x81, 0xE1, 'e'}));
    ASSERT_TRUE(OemToCharBuffA(buf, buf, 5)); // in place
    EXPECT_EQ(std::string(buf, 5), ansi.substr(0, 5));

    // The NUL-terminated forms stop at the NUL and copy it.
    char text[8] = {'\xC4', '\xB3', 0, 'x', 'x'};
    ASSERT_TRUE(OemToCharA(text, text));
    EXPECT_EQ(std::string(text), "-|");
    EXPECT_EQ(text[3], 'x');
    // The buffer still holds "-|" here, so unless the NUL is copied after 0x84 the old '|' would
    // show in the text.
    ASSERT_TRUE(CharToOemA("\xE4", text));
    EXPECT_EQ(std::string(text), "\x84");
    EXPECT_FALSE(CharToOemA(nullptr, text));
}

TEST(CodePage, Utf8) {
    EXPECT_EQ(ansi_to_utf8(bytes({'G', 'r', 0xFC, 0xDF, 'e'})), "Gr\u00FC\u00DFe");
    EXPECT_EQ(ansi_to_utf8("\x80"), "\u20AC");
    EXPECT_EQ(oem_to_utf8(bytes({0xC9, 0xCD, 0xBB, 0x8E})), "\u2554\u2550\u2557\u00C4");

    struct Case {
        const char* utf8;
        std::string ansi;
        std::string oem;
    };
    // A well-formed character with no counterpart gives one '?' however many bytes it takes, four
    // in the last case, while malformed input gives one for each byte: three for the surrogate.
    const Case cases[] = {
        {"\u00C4rger", bytes({0xC4, 'r', 'g', 'e', 'r'}), bytes({0x8E, 'r', 'g', 'e', 'r'})},
        {"\u20AC", bytes({0x80}), "?"},
        {"\u2554\u2550", "+=", bytes({0xC9, 0xCD})},
        {"\u65E5x", "?x", "?x"},           // not in either page
        {"\xC3", "?", "?"},                // cut short
        {"\xC0\xAF", "??", "??"},          // overlong
        {"\xED\xA0\x80", "???", "???"},    // surrogate
        {"\xF0\x9F\x98\x80!", "?!", "?!"}, // beyond the first plane
    };
    for (const Case& k : cases) {
        EXPECT_EQ(utf8_to_ansi(k.utf8), k.ansi) << k.utf8;
        EXPECT_EQ(utf8_to_oem(k.utf8), k.oem) << k.utf8;
    }

    // Every byte of either page survives the way through UTF-8.
    std::string all;
    // This includes NUL, which must not end the text, and ANSI bytes without a character such as
    // 0x81, which must not become '?'.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(all)), all);
    EXPECT_EQ(utf8_to_oem(oem_to_utf8(all)), all);
}

TEST(CodePage, AnsiCase) {
    // The distance between the cases varies: 0x20 for 0xE4, 0x10 for 0x9A, 0x60 for 0xFF.
    const int pairs[][2] = {{'a', 'A'}, {'z', 'Z'}, {0xE4, 0xC4}, {0xFE, 0xDE}, {0x9A, 0x8A}, {0xFF, 0x9F}};
    for (const auto& p : pairs) {
        EXPECT_EQ(ansi_upper_char(static_cast<BYTE>(p[0])), p[1]);
        EXPECT_EQ(ansi_lower_char(static_cast<BYTE>(p[1])), p[0]);
    }
    // 0xF7 and 0xD7 lie 0x20 apart as letters do, but are the division and multiplication signs.
    for (int same : {0xDF, 0xF7, 0xD7, 0xB5, 0x31}) {
        EXPECT_EQ(ansi_upper_char(static_cast<BYTE>(same)), same);
        EXPECT_EQ(ansi_lower_char(static_cast<BYTE>(same)), same);
    }
}

// The whole-text forms: the system's names by the code page's letters, protocol letters by a-z alone.
TEST(CodePage, WholeTextCase) {
    struct Case {
        const char* text;
        const char* ansiUpper;
        const char* asciiUpper;
        const char* asciiLower;
    };
    const Case cases[] = {
        {"pr\xE9s", "PR\xC9S", "PR\xE9S", "pr\xE9s"},
        {"Com1: \xC9t\xE9", "COM1: \xC9T\xC9", "COM1: \xC9T\xE9", "com1: \xC9t\xE9"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ansi_upper(c.text), c.ansiUpper);
        // Both spellings must lower to the same text; the lowered bytes themselves are not pinned
        // here.
        EXPECT_EQ(ansi_lower(c.ansiUpper), ansi_lower(c.text));
        EXPECT_EQ(ascii_upper(c.text), c.asciiUpper);
        EXPECT_EQ(ascii_lower(c.text), c.asciiLower);
    }
}
