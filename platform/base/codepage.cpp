/*
 * Converts single bytes and whole texts between code pages 437 and 1252, and to and from UTF-8.
 * Two arrays give the code point of a high byte; the opposite direction searches the same mapping
 * backwards, then tries look-alikes and ends at '?'. Conversion from byte page to byte page runs
 * that search once for each of the 256 bytes and afterwards only indexes the stored result, while
 * conversion from UTF-8 searches anew for each character. The case functions at the end work on
 * the bytes directly and use none of the tables.
 */
#include "platform/base/codepage.h"

#include <array>

namespace {

// Code points of the bytes 0x80-0xFF of code page 437.
constexpr uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

// Code points of the bytes 0x80-0x9F of code page 1252 (0xA0-0xFF are U+00A0-U+00FF). The undefined bytes
// 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the C1 controls of the same number.
constexpr uint16_t kAnsi80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

// One look-alike: the code point and the byte that replaces it in the target page. The byte must
// not be 0, because find_fit returns 0 for "no entry".
struct BestFit {
    uint16_t cp;
    BYTE byte;
};

// Look-alikes in code page 1252 for characters of code page 437 that it lacks (box drawing is handled by
// rule).
constexpr BestFit kFitAnsi[] = {
    {0x20A7, 'P'}, {0x2310, 0xAC}, {0x03B1, 'a'},  {0x0393, 'G'}, {0x03C0, 'p'}, {0x03A3, 'S'},
    {0x03C3, 's'}, {0x03C4, 't'},  {0x03A6, 'F'},  {0x0398, 'T'}, {0x03A9, 'O'}, {0x03B4, 'd'},
    {0x221E, '8'}, {0x03C6, 'f'},  {0x03B5, 'e'},  {0x2229, 'n'}, {0x2261, '='}, {0x2265, '>'},
    {0x2264, '<'}, {0x2248, '~'},  {0x2219, 0xB7}, {0x221A, 'v'}, {0x207F, 'n'},
};

// Look-alikes in code page 437 for characters of code page 1252 that it lacks. The section and pilcrow signs
// take the bytes whose glyphs show them.
constexpr BestFit kFitOem[] = {
    {0x201A, ','},  {0x201E, '"'}, {0x2026, '.'},  {0x2020, '+'},  {0x2021, '+'},  {0x02C6, '^'},
    {0x2030, '%'},  {0x0160, 'S'}, {0x2039, '<'},  {0x0152, 'O'},  {0x017D, 'Z'},  {0x2018, '\''},
    {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'},  {0x2022, 0xF9}, {0x2013, '-'},  {0x2014, '-'},
    {0x02DC, '~'},  {0x2122, 'T'}, {0x0161, 's'},  {0x203A, '>'},  {0x0153, 'o'},  {0x017E, 'z'},
    {0x0178, 'Y'},  {0x00A6, '|'}, {0x00A7, 0x15}, {0x00A8, '"'},  {0x00A9, 'c'},  {0x00AD, '-'},
    {0x00AE, 'R'},  {0x00AF, '-'}, {0x00B3, '3'},  {0x00B4, '\''}, {0x00B6, 0x14}, {0x00B8, ','},
    {0x00B9, '1'},  {0x00C0, 'A'}, {0x00C1, 'A'},  {0x00C2, 'A'},  {0x00C3, 'A'},  {0x00C8, 'E'},
    {0x00CA, 'E'},  {0x00CB, 'E'}, {0x00CC, 'I'},  {0x00CD, 'I'},  {0x00CE, 'I'},  {0x00CF, 'I'},
    {0x00D0, 'D'},  {0x00D2, 'O'}, {0x00D3, 'O'},  {0x00D4, 'O'},  {0x00D5, 'O'},  {0x00D7, 'x'},
    {0x00D8, 'O'},  {0x00D9, 'U'}, {0x00DA, 'U'},  {0x00DB, 'U'},  {0x00DD, 'Y'},  {0x00E3, 'a'},
    {0x00F0, 'd'},  {0x00F5, 'o'}, {0x00F8, 'o'},  {0x00FD, 'y'},
};

// Box drawing without its own byte: lines become '-', '=' or '|', every corner, tee and cross '+'.
BYTE box_drawing_fit(uint32_t cp) {
    switch (cp) {
    case 0x2500:
    case 0x2501:
    case 0x2504:
    case 0x2505:
    case 0x2508:
    case 0x2509:
    case 0x254C:
    case 0x254D:
        return '-';
    case 0x2550:
        return '=';
    case 0x2502:
    case 0x2503:
    case 0x2506:
    case 0x2507:
    case 0x250A:
    case 0x250B:
    case 0x254E:
    case 0x254F:
    case 0x2551:
        return '|';
    default:
        // The straight lines inside this range, such as 0x2550, were taken by the cases above, so
        // what is left is joints: 0x2554 gives '+'. A block such as 0x2588 lies outside and gives
        // 0, which lets the caller go on to '?'.
        return (cp >= 0x250C && cp <= 0x256C) ? '+' : 0;
    }
}

template <size_t N> BYTE find_fit(const BestFit (&table)[N], uint32_t cp) {
    for (const BestFit& f : table)
        if (f.cp == cp) return f.byte;
    return 0;
}

struct Tables {
    std::array<BYTE, 256> ansi_to_oem;
    std::array<BYTE, 256> oem_to_ansi;
};

// Finds the byte by trying the page's 128 high bytes in turn, so the forward mapping is the only
// table to maintain. The result 0 means "not in the page" except for code point 0 itself; callers
// must tell the two apart.
BYTE reverse_lookup(uint32_t cp, uint32_t (*page)(BYTE)) {
    if (cp < 0x80) return static_cast<BYTE>(cp);
    for (int b = 0x80; b < 0x100; ++b)
        if (page(static_cast<BYTE>(b)) == cp) return static_cast<BYTE>(b);
    return 0;
}

// Built on the first call; the language makes that initialisation run once even with several
// threads. The functions called while building must not call tables() themselves, which is why
// unicode_to_oem and unicode_to_ansi search instead of using the result.
const Tables& tables() {
    static const Tables t = [] {
        Tables r;
        for (int b = 0; b < 256; ++b) {
            // For example, ANSI 0xE9 is U+00E9, which code page 437 has at 0x82. ANSI 0xC0 has no
            // byte there and becomes 'A', so a round trip need not give back the same text.
            r.ansi_to_oem[b] = unicode_to_oem(ansi_to_unicode(static_cast<BYTE>(b)));
            r.oem_to_ansi[b] = unicode_to_ansi(oem_to_unicode(static_cast<BYTE>(b)));
        }
        return r;
    }();
    return t;
}

// Three bytes are the longest form written, enough for the 16-bit code points of the two pages; a
// value above 0xFFFF must not be passed. U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `s[i]`; returns its length, or 0 when it is malformed (overlong forms,
// surrogates and code points above U+10FFFF included).
size_t decode_utf8(std::string_view s, size_t i, uint32_t* cp) {
    // The caller guarantees that i is inside the text. The code point is stored only on success.
    BYTE lead = static_cast<BYTE>(s[i]);
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    size_t len;
    uint32_t v;
    uint32_t min;
    if ((lead & 0xE0) == 0xC0) {
        len = 2, v = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, v = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, v = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is refused without
    // reading past it.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        BYTE c = static_cast<BYTE>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        v = (v << 6) | (c & 0x3F);
    }
    // The minimum catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 at which two bytes
    // begin.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

std::string page_to_utf8(std::string_view text, uint32_t (*page)(BYTE)) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        append_utf8(out, page(static_cast<BYTE>(c)));
    return out;
}

std::string utf8_to_page(std::string_view text, BYTE (*page)(uint32_t)) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp;
        size_t len = decode_utf8(text, i, &cp);
        if (len == 0) {
            out += '?';
            ++i;
        } else {
            out += static_cast<char>(page(cp));
            i += len;
        }
    }
    return out;
}

} // namespace

uint32_t oem_to_unicode(BYTE c) {
    return c < 0x80 ? c : kOemHigh[c - 0x80];
}

uint32_t ansi_to_unicode(BYTE c) {
    return (c < 0x80 || c >= 0xA0) ? c : kAnsi80To9F[c - 0x80];
}

BYTE unicode_to_oem(uint32_t cp) {
    // The test for code point 0 keeps a real NUL from being taken for "not found" and turned into
    // '?'.
    if (BYTE b = reverse_lookup(cp, oem_to_unicode); b != 0 || cp == 0) return b;
    if (BYTE b = find_fit(kFitOem, cp)) return b;
    return '?';
}

BYTE unicode_to_ansi(uint32_t cp) {
    if (BYTE b = reverse_lookup(cp, ansi_to_unicode); b != 0 || cp == 0) return b;
    if (BYTE b = find_fit(kFitAnsi, cp)) return b;
    // Tried last, so a character with its own byte or a listed look-alike never reaches the rule
    // for lines and joints.
    if (BYTE b = box_drawing_fit(cp)) return b;
    return '?';
}

BYTE ansi_to_oem_char(BYTE c) {
    return tables().ansi_to_oem[c];
}
BYTE oem_to_ansi_char(BYTE c) {
    return tables().oem_to_ansi[c];
}

// Each byte becomes exactly one byte, which is why converting in place works. A NUL is converted
// like any other byte and does not end the loop; none is added after the last byte.
BOOL CharToOemBuffA(LPCSTR src, LPSTR dst, DWORD len) {
    if (!src || !dst) return FALSE;
    for (DWORD i = 0; i < len; ++i)
        dst[i] = static_cast<char>(ansi_to_oem_char(static_cast<BYTE>(src[i])));
    return TRUE;
}

BOOL OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD len) {
    if (!src || !dst) return FALSE;
    for (DWORD i = 0; i < len; ++i)
        dst[i] = static_cast<char>(oem_to_ansi_char(static_cast<BYTE>(src[i])));
    return TRUE;
}

std::string oem_to_ansi(std::string_view oem) {
    std::string ansi(oem);
    OemToCharBuffA(ansi.data(), ansi.data(), static_cast<DWORD>(ansi.size()));
    return ansi;
}

std::string ansi_to_oem(std::string_view ansi) {
    std::string oem(ansi);
    CharToOemBuffA(oem.data(), oem.data(), static_cast<DWORD>(oem.size()));
    return oem;
}

OemText to_oem(const AnsiText& ansi) {
    return OemText(ansi_to_oem(ansi.Bytes()));
}

AnsiText to_ansi(const OemText& oem) {
    return AnsiText(oem_to_ansi(oem.Bytes()));
}

// The destination needs room for the source's length plus the NUL. No byte other than 0 converts
// to 0, so the length stays the same.
BOOL CharToOemA(LPCSTR src, LPSTR dst) {
    if (!src || !dst) return FALSE;
    size_t i = 0;
    for (; src[i]; ++i)
        dst[i] = static_cast<char>(ansi_to_oem_char(static_cast<BYTE>(src[i])));
    dst[i] = '\0';
    return TRUE;
}

BOOL OemToCharA(LPCSTR src, LPSTR dst) {
    if (!src || !dst) return FALSE;
    size_t i = 0;
    for (; src[i]; ++i)
        dst[i] = static_cast<char>(oem_to_ansi_char(static_cast<BYTE>(src[i])));
    dst[i] = '\0';
    return TRUE;
}

std::string ansi_to_utf8(std::string_view ansi) {
    return page_to_utf8(ansi, ansi_to_unicode);
}
std::string oem_to_utf8(std::string_view oem) {
    return page_to_utf8(oem, oem_to_unicode);
}
std::string utf8_to_ansi(std::string_view utf8) {
    return utf8_to_page(utf8, unicode_to_ansi);
}
// Look-alikes are not undone by oem_to_utf8: U+00A7 is stored as 0x15, which reads back as the
// control character U+0015.
std::string utf8_to_oem(std::string_view utf8) {
    return utf8_to_page(utf8, unicode_to_oem);
}

BYTE ansi_upper_char(BYTE c) {
    if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 0x20);
    // Capitals lie 0x20 below their small letters here, so 0xE9 becomes 0xC9. 0xF7 is the division
    // sign and is left out, since subtracting would turn it into the multiplication sign 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<BYTE>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        // Subtracting 0x20 would give 0xDF, the sharp s; the capital of 0xFF sits apart at 0x9F.
        return 0x9F;
    default:
        return c;
    }
}

BYTE ansi_lower_char(BYTE c) {
    if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c + 0x20);
    // The mirror of the upper-case range, with the multiplication sign 0xD7 left out. The sharp s
    // 0xDF lies beyond the range and stays as it is in both directions.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<BYTE>(c + 0x20);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

std::string ansi_upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(ansi_upper_char(static_cast<BYTE>(c)));
    return text;
}

std::string ansi_lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(ansi_lower_char(static_cast<BYTE>(c)));
    return text;
}

// Bytes from 0x80 up fail the range test whether char is signed or not, so 0xE9 stays 0xE9, where
// ansi_upper_char gives 0xC9.
char ascii_upper_char(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

std::string ascii_upper(std::string text) {
    for (char& c : text)
        c = ascii_upper_char(c);
    return text;
}

std::string ascii_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    return text;
}
