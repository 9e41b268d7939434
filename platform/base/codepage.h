// Code pages: OEM (code page 437) and ANSI (code page 1252) bytes, and UTF-8.
//
// Texts of the vocab, record files and messages are OEM bytes; windows hold ANSI bytes; only the display and
// file names use UTF-8. A conversion between the two byte pages goes through Unicode: a character that the
// target page has becomes its byte there; one that it lacks becomes a best-fit look-alike (box drawing
// becomes '+', '-', '|',
// '=', accented capitals their plain letters, ...) or '?' when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/types.h"

// The character a byte stands for, as a Unicode code point. Bytes 0x00-0x7F are ASCII in both pages (control
// characters included); the five bytes that code page 1252 leaves undefined stand for the C1 controls of the
// same number.
uint32_t oem_to_unicode(BYTE c);
uint32_t ansi_to_unicode(BYTE c);

// The byte for a code point: the page's own byte, else a best-fit look-alike, else '?'.
BYTE unicode_to_oem(uint32_t cp);
BYTE unicode_to_ansi(uint32_t cp);

// One byte from one page to the other.
BYTE ansi_to_oem_char(BYTE c);
BYTE oem_to_ansi_char(BYTE c);

// `len` bytes from `src` to `dst` (which may be `src`). Always TRUE.
BOOL CharToOemBuffA(LPCSTR src, LPSTR dst, DWORD len);
BOOL OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD len);
// The same for NUL-terminated texts; the NUL is copied. FALSE when either pointer is null.
BOOL CharToOemA(LPCSTR src, LPSTR dst);
BOOL OemToCharA(LPCSTR src, LPSTR dst);

// Whole texts from one byte page to the other.
std::string oem_to_ansi(std::string_view oem);
std::string ansi_to_oem(std::string_view ansi);

// A text that carries its code page. Item names travel as these where they cross between windows (ANSI) and
// the vocab (OEM): a name is wrapped once, in the page it was read in, and crosses the line only through
// to_oem or to_ansi, which take a text of the other page only, so that no name is converted twice.
template <int CodePage> class CodePageText {
public:
    CodePageText() = default;
    explicit CodePageText(std::string bytes) : m_bytes(std::move(bytes)) {}
    const std::string& Bytes() const { return m_bytes; }
    const char* c_str() const { return m_bytes.c_str(); }
    bool empty() const { return m_bytes.empty(); }
    bool operator==(const CodePageText&) const = default;

private:
    std::string m_bytes;
};
using OemText = CodePageText<437>;
using AnsiText = CodePageText<1252>;

OemText to_oem(const AnsiText& ansi);
AnsiText to_ansi(const OemText& oem);

// Whole texts to and from UTF-8. From UTF-8, a character the page cannot hold becomes its best fit or '?',
// and a malformed byte sequence becomes one '?' per byte.
std::string ansi_to_utf8(std::string_view ansi);
std::string utf8_to_ansi(std::string_view utf8);
std::string oem_to_utf8(std::string_view oem);
std::string utf8_to_oem(std::string_view utf8);

// Upper and lower case of an ANSI letter (a-z and the accented letters of code page 1252); other bytes
// unchanged.
BYTE ansi_upper_char(BYTE c);
BYTE ansi_lower_char(BYTE c);

// A whole ANSI text in upper or lower case by the same rule: for the system's names and texts as windows
// hold them.
std::string ansi_upper(std::string text);
std::string ansi_lower(std::string text);

// Upper and lower case of the plain letters a-z alone: for the letters of protocols, device and file names,
// hexadecimal digits and keys that are compared as ASCII, in which an accented byte is no letter.
char ascii_upper_char(char c);
std::string ascii_upper(std::string text);
std::string ascii_lower(std::string text);
