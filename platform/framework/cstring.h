// CString: a text of ANSI bytes (code page 1252), as windows hold them. It copies by value; the length is
// kept, but the operations that work with C texts (Format, comparisons, GetBuffer/ReleaseBuffer) end a text
// at its first NUL byte as the framework's did.
//
// Format takes a printf-style format and checks each conversion against the argument given for it: the subset
// is %d %i %u %o %x %X %c %s %e %E %f %g %G and %%, with the flags "-+ #0", a width and a precision
// (numbers or "*"), and the size prefixes h, l, ll and I64. A conversion without an argument of a fitting
// kind (a text for %s, a number for the others) is written out as it stands and reported on standard error;
// nothing reads memory that was not passed.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/types.h"
#include "platform/resources/resources.h" // LoadString is a macro of its own, as on the original platform

class CString;

// One argument of Format, as the formatter sees it.
struct AfxFormatArg {
    enum Kind { Signed, Unsigned, Real, Text } kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    const char* s = nullptr;
};

template <class T> AfxFormatArg afx_format_arg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return {AfxFormatArg::Signed, v ? 1 : 0};
    } else if constexpr (std::is_enum_v<T>) {
        return {AfxFormatArg::Signed, static_cast<int64_t>(v)};
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return {AfxFormatArg::Signed, static_cast<int64_t>(v)};
    } else if constexpr (std::is_integral_v<T>) {
        return {AfxFormatArg::Unsigned, 0, static_cast<uint64_t>(v)};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {AfxFormatArg::Real, 0, 0, static_cast<double>(v)};
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        return {AfxFormatArg::Text, 0, 0, 0, static_cast<const char*>(v)};
    } else {
        static_assert(sizeof(T) == 0, "CString::Format takes numbers and texts only");
    }
}
AfxFormatArg afx_format_arg(const CString& v);
AfxFormatArg afx_format_arg(const std::string& v);

// The formatted text of `format` with `count` arguments.
std::string afx_format(const char* format, const AfxFormatArg* args, size_t count);

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR text) : m_s(text ? text : "") {}
    CString(LPCSTR text, int length)
        : m_s(text ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text)) {}
    explicit CString(std::string_view text) : m_s(text) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text) {
        m_s = text ? text : "";
        return *this;
    }
    CString& operator=(char ch) {
        m_s.assign(1, ch);
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The byte at `index` (0 to the length - 1; a program fault outside).
    char GetAt(int index) const;
    template <class I>
    requires std::is_integral_v<I>
    char operator[](I index) const { return GetAt(static_cast<int>(index)); }
    void SetAt(int index, char ch);
    operator LPCSTR() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator+=(const CString& s) {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(LPCSTR s) {
        if (s) m_s += s;
        return *this;
    }
    CString& operator+=(char ch) {
        m_s += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, LPCSTR b) { return CString(a.m_s + (b ? b : "")); }
    friend CString operator+(LPCSTR a, const CString& b) { return CString((a ? a : "") + b.m_s); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.m_s); }

    // Byte-wise comparisons (unsigned), negative, 0 or positive.
    int Compare(LPCSTR text) const;
    // The same with ANSI letters compared without case.
    int CompareNoCase(LPCSTR text) const;
    int Collate(LPCSTR text) const { return Compare(text); }

    // Parts. Counts and positions out of range are clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR chars) const;
    CString SpanExcluding(LPCSTR chars) const;

    // Searches: the position found, or -1.
    int Find(char ch) const;
    int Find(LPCSTR sub) const;
    int Find(char ch, int start) const;
    int Find(LPCSTR sub, int start) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR chars) const;

    // Case by the ANSI code page: a-z and the accented letters.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    // Blanks, tabs and line ends.
    void TrimLeft();
    void TrimRight();

    // Code pages.
    void AnsiToOem();
    void OemToAnsi();

    // printf-style formatting (see the top of this file).
    template <class... A> void Format(LPCSTR format, const A&... args) {
        AfxFormatArg list[sizeof...(A) + 1] = {afx_format_arg(args)...};
        m_s = afx_format(format, list, sizeof...(A));
        CutAtNul();
    }
    template <class... A> void Format(UINT format_id, const A&... args) {
        CString f;
        f.LoadString(format_id);
        Format(static_cast<LPCSTR>(f), args...);
    }

    // String `id` of the program's string tables; FALSE (and the text empty) when there is none.
    BOOL LoadString(UINT id);

    // A writable buffer of at least `min_length` bytes plus the NUL; ReleaseBuffer sets the length (-1: up to
    // the first NUL) and ends the buffer's use.
    LPSTR GetBuffer(int min_length);
    void ReleaseBuffer(int new_length = -1);
    LPSTR GetBufferSetLength(int new_length);

private:
    void CutAtNul();
    std::string m_s;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
std::strong_ordering operator<=>(const CString& a, const CString& b);
std::strong_ordering operator<=>(const CString& a, LPCSTR b);
