/*
 * Cuts, searches, compares and converts a text kept in a std::string. The cutting methods all end
 * in the two-argument Mid, which clamps positions and counts, while GetAt and SetAt raise a
 * program fault outside the text. The comparison operators go through Compare, which stops at the
 * first NUL even though the string may hold bytes after it. GetBuffer lends the storage out for
 * writing, and the length is settled again by ReleaseBuffer.
 */
#include "platform/framework/cstring.h"

#include <algorithm>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/framework/object.h"
#include "platform/resources/resources.h"

namespace {

// A fixed set, so trimming does not depend on the locale; the no-break space 0xA0 is not in it.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int clamp_count(int count) {
    return count < 0 ? 0 : count;
}

// Bytes compared as unsigned values up to the first NUL, as the C library does.
int compare_texts(const char* a, const char* b, bool fold) {
    for (;; ++a, ++b) {
        BYTE x = static_cast<BYTE>(*a), y = static_cast<BYTE>(*b);
        if (fold) {
            x = ansi_lower_char(x);
            y = ansi_lower_char(y);
        }
        // A text that is the start of the other sorts first, because its NUL is below every other
        // byte: "ab" against "abc" gives -1.
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

} // namespace

// Lends a pointer into `v` without copying. Format assigns its result only after it is complete,
// so a string may be an argument of its own Format.
AfxFormatArg afx_format_arg(const CString& v) {
    return {AfxFormatArg::Text, 0, 0, 0, static_cast<LPCSTR>(v)};
}
AfxFormatArg afx_format_arg(const std::string& v) {
    return {AfxFormatArg::Text, 0, 0, 0, v.c_str()};
}

char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) AfxProgramFault("CString: index out of range");
    return m_s[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength()) AfxProgramFault("CString: index out of range");
    m_s[static_cast<size_t>(index)] = ch;
}

int CString::Compare(LPCSTR text) const {
    return compare_texts(m_s.c_str(), text ? text : "", false);
}

int CString::CompareNoCase(LPCSTR text) const {
    return compare_texts(m_s.c_str(), text ? text : "", true);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

// A negative `first` becomes 0 without shortening `count`: Mid(-2, 3) of "abcdef" is "abc". Mid(4,
// 10) has its count cut to 6 - 4 = 2 and gives "ef".
CString CString::Mid(int first, int count) const {
    first = clamp_count(first);
    count = clamp_count(count);
    if (first >= GetLength()) return CString();
    count = std::min(count, GetLength() - first);
    return CString(std::string_view(m_s).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::min(clamp_count(count), GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCSTR chars) const {
    return Left(static_cast<int>(std::strspn(m_s.c_str(), chars ? chars : "")));
}

CString CString::SpanExcluding(LPCSTR chars) const {
    return Left(static_cast<int>(std::strcspn(m_s.c_str(), chars ? chars : "")));
}

int CString::Find(char ch) const {
    return Find(ch, 0);
}
int CString::Find(LPCSTR sub) const {
    return Find(sub, 0);
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    size_t at = m_s.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

// An empty or null `sub` is found at `start` itself up to the text's length: in "abc" a start of 3
// gives 3, a start of 4 gives -1.
int CString::Find(LPCSTR sub, int start) const {
    if (start < 0) start = 0;
    size_t at = m_s.find(sub ? sub : "", static_cast<size_t>(start));
    return at == std::string::npos || start > GetLength() ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    size_t at = m_s.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR chars) const {
    size_t at = m_s.find_first_of(chars ? chars : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
    m_s = ansi_upper(std::move(m_s));
}

void CString::MakeLower() {
    m_s = ansi_lower(std::move(m_s));
}

void CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
}

void CString::TrimLeft() {
    size_t n = 0;
    while (n < m_s.size() && is_blank(m_s[n]))
        ++n;
    m_s.erase(0, n);
}

void CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && is_blank(m_s[n - 1]))
        --n;
    m_s.resize(n);
}

void CString::AnsiToOem() {
    m_s = ansi_to_oem(m_s);
}
void CString::OemToAnsi() {
    m_s = oem_to_ansi(m_s);
}

// The old text is lost either way: replaced on success, emptied on failure.
BOOL CString::LoadString(UINT id) {
    std::string text;
    if (!load_string(nullptr, id, &text)) {
        m_s.clear();
        return FALSE;
    }
    m_s = std::move(text);
    return TRUE;
}

// Only grows the text, filling with NULs: "abc" with 10 has length 10 until ReleaseBuffer() cuts
// it back at the first NUL. The pointer holds until the string is next resized or assigned.
LPSTR CString::GetBuffer(int min_length) {
    if (min_length > GetLength()) m_s.resize(static_cast<size_t>(min_length));
    return m_s.data();
}

// A length beyond the current size is cut to it, so the text never takes in bytes outside the
// buffer.
void CString::ReleaseBuffer(int new_length) {
    if (new_length < 0)
        CutAtNul();
    else
        m_s.resize(std::min(static_cast<size_t>(new_length), m_s.size()));
}

LPSTR CString::GetBufferSetLength(int new_length) {
    m_s.resize(static_cast<size_t>(clamp_count(new_length)));
    return m_s.data();
}

void CString::CutAtNul() {
    size_t at = m_s.find('\0');
    if (at != std::string::npos) m_s.resize(at);
}

// Equality follows Compare, so two strings that differ only after their first NUL are equal.
bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, LPCSTR b) {
    return a.Compare(b) == 0;
}
bool operator==(LPCSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
std::strong_ordering operator<=>(const CString& a, const CString& b) {
    return a.Compare(b) <=> 0;
}
std::strong_ordering operator<=>(const CString& a, LPCSTR b) {
    return a.Compare(b) <=> 0;
}
