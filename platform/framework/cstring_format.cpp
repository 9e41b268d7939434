// The checked printf subset of CString::Format: each conversion is matched with the kind of its argument and
// formatted by the C library with exactly that C type, so a wrong or missing argument never reads memory.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "platform/framework/cstring.h"

namespace {

// Numbers are formatted in the "C" locale whatever the process's locale is.
locale_t c_locale() {
    // Made once at first use and kept for the life of the process, so callers must not free it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// The parsed parts of one conversion. A width or precision of -1 means none was given, which
// differs from a precision of 0.
struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Rebuilds the conversion with "*" in place of the numbers, so "%-5.2d" becomes "%-*.*lld" with 5
// and 2 passed before the value. `length` must match the type T, since the C library trusts the
// format: "ll" goes with the 64-bit integers and "" with the rest.
template <class T> void append_formatted(std::string* out, const Spec& s, const char* length, T value) {
    std::string f = "%" + s.flags;
    if (s.width >= 0) f += "*";
    if (s.precision >= 0) f += ".*";
    f += length;
    f += s.conversion;
    // uselocale changes the locale of the calling thread only; the previous one is put back at the
    // end, so no return may be added in between.
    locale_t old = uselocale(c_locale());
    char small[128];
    int n;
    if (s.width >= 0 && s.precision >= 0)
        n = std::snprintf(small, sizeof small, f.c_str(), s.width, s.precision, value);
    else if (s.width >= 0)
        n = std::snprintf(small, sizeof small, f.c_str(), s.width, value);
    else if (s.precision >= 0)
        n = std::snprintf(small, sizeof small, f.c_str(), s.precision, value);
    else
        n = std::snprintf(small, sizeof small, f.c_str(), value);
    // snprintf returns the length the whole text needs, without its NUL. A result of 127 bytes
    // still fits in the 128, while one of 128 is formatted again into a larger buffer; a negative
    // result appends nothing.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out->append(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        if (s.width >= 0 && s.precision >= 0)
            std::snprintf(big.data(), big.size(), f.c_str(), s.width, s.precision, value);
        else if (s.width >= 0)
            std::snprintf(big.data(), big.size(), f.c_str(), s.width, value);
        else if (s.precision >= 0)
            std::snprintf(big.data(), big.size(), f.c_str(), s.precision, value);
        else
            std::snprintf(big.data(), big.size(), f.c_str(), value);
        out->append(big.data(), static_cast<size_t>(n));
    }
    uselocale(old);
}

// Widths and precisions are kept within what a window could ever show.
constexpr int kMaxWidth = 4096;

// Reads a width or precision, either as digits or as "*", which takes the next argument. With
// neither present `out` stays as the caller set it and the result is still true, so an absent
// width remains -1. A "*" uses up its argument even when that is not a number.
bool take_count(const char*& p, const AfxFormatArg* args, size_t count, size_t* next, int* out) {
    if (*p == '*') {
        ++p;
        if (*next >= count) return false;
        const AfxFormatArg& a = args[(*next)++];
        if (a.kind == AfxFormatArg::Signed)
            *out = static_cast<int>(a.i);
        else if (a.kind == AfxFormatArg::Unsigned)
            *out = static_cast<int>(a.u);
        else
            return false;
        return true;
    }
    int v = 0;
    bool any = false;
    while (*p >= '0' && *p <= '9') {
        // Digits past this limit are read but dropped, so `v` stays below 1000000 and cannot
        // overflow; convert then lowers it to kMaxWidth.
        if (v < 100000) v = v * 10 + (*p - '0');
        ++p;
        any = true;
    }
    if (any) *out = v;
    return true;
}

// Formats one conversion; false when the arguments do not fit it.
bool convert(std::string* out, Spec s, char size, const AfxFormatArg* arg) {
    if (!arg) return false;
    if (s.width > kMaxWidth) s.width = kMaxWidth;
    if (s.precision > kMaxWidth) s.precision = kMaxWidth;
    switch (s.conversion) {
    case 'd':
    case 'i':
        // Without a 64-bit prefix the value is first cut to the size the conversion names, then
        // widened again so that one "ll" format serves all sizes: 65537 prints as 1 with %hd and
        // as 65537 with %d.
        if (arg->kind == AfxFormatArg::Signed) {
            int64_t v = arg->i;
            if (size == 'h')
                v = static_cast<short>(v);
            else if (size == 0)
                v = static_cast<int>(v);
            append_formatted(out, s, "ll", static_cast<long long>(v));
            return true;
        }
        // For example, 4294967295 prints as -1 with %d and as 4294967295 with %I64d.
        if (arg->kind == AfxFormatArg::Unsigned) {
            // An unsigned argument read as signed, as the C library would.
            int64_t v =
                size == 'L' ? static_cast<int64_t>(arg->u) : static_cast<int>(static_cast<unsigned>(arg->u));
            if (size == 'h') v = static_cast<short>(v);
            append_formatted(out, s, "ll", static_cast<long long>(v));
            return true;
        }
        return false;
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        uint64_t v;
        if (arg->kind == AfxFormatArg::Unsigned)
            v = arg->u;
        else if (arg->kind == AfxFormatArg::Signed)
            v = static_cast<uint64_t>(arg->i);
        else
            return false;
        // A signed argument arrives here sign-extended to 64 bits, so the cut decides how many
        // digits show: -1 gives ffff with %hx, ffffffff with %x and sixteen f's with %llx.
        if (size == 'h')
            v = static_cast<unsigned short>(v);
        else if (size != 'L')
            v = static_cast<unsigned>(v);
        append_formatted(out, s, "ll", static_cast<unsigned long long>(v));
        return true;
    }
    case 'c': {
        if (arg->kind != AfxFormatArg::Signed && arg->kind != AfxFormatArg::Unsigned) return false;
        int v = static_cast<unsigned char>(arg->kind == AfxFormatArg::Signed ? arg->i
                                                                             : static_cast<int64_t>(arg->u));
        // The C library defines no precision for %c, so it is dropped. The byte is passed as an
        // int, which is what %c takes.
        s.precision = -1;
        append_formatted(out, s, "", v);
        return true;
    }
    case 's':
        if (arg->kind != AfxFormatArg::Text) return false;
        // Of the flags only "-" has a defined meaning for %s.
        s.flags.erase(std::remove_if(s.flags.begin(), s.flags.end(), [](char c) { return c != '-'; }),
                      s.flags.end());
        append_formatted(out, s, "", arg->s ? arg->s : "(null)");
        return true;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': {
        // Integers are accepted too and converted, so 3 with %f prints 3.000000.
        double v;
        if (arg->kind == AfxFormatArg::Real)
            v = arg->d;
        else if (arg->kind == AfxFormatArg::Signed)
            v = static_cast<double>(arg->i);
        else if (arg->kind == AfxFormatArg::Unsigned)
            v = static_cast<double>(arg->u);
        else
            return false;
        append_formatted(out, s, "", v);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Walks the format once, copying plain runs and handing each conversion to convert. `next` is the
// first unused argument; a conversion takes its "*" width, then its "*" precision, then its value.
// A null format gives an empty text.
std::string afx_format(const char* format, const AfxFormatArg* args, size_t count) {
    std::string out;
    if (!format) return out;
    size_t next = 0;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            const char* q = std::strchr(p, '%');
            size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        Spec s;
        while (*p && std::strchr("-+ #0", *p))
            s.flags += *p++;
        bool ok = take_count(p, args, count, &next, &s.width);
        if (s.width < -1) { // a negative width from "*" means left-aligned
            s.flags += '-';
            s.width = -s.width;
        }
        if (ok && *p == '.') {
            ++p;
            // A point without digits means precision 0, as in "%.f", so 0 is set before the digits
            // are looked for.
            s.precision = 0;
            ok = take_count(p, args, count, &next, &s.precision);
            if (s.precision < -1) s.precision = -1;
        }
        // A single "l" is skipped and leaves 0, so %ld is read as 32 bits; "ll" and "I64" both
        // become 'L'.
        char size = 0;
        if (*p == 'h') {
            size = 'h';
            ++p;
        } else if (*p == 'l') {
            ++p;
            if (*p == 'l') {
                size = 'L';
                ++p;
            }
        } else if (std::strncmp(p, "I64", 3) == 0) {
            size = 'L';
            p += 3;
        }
        s.conversion = *p;
        // A format that ends inside a conversion leaves `p` on the NUL, which ends the loop.
        if (*p) ++p;
        const AfxFormatArg* arg = next < count ? &args[next] : nullptr;
        // strchr also finds the terminating NUL, so a conversion of 0 needs its own test.
        if (ok && std::strchr("diuoxXcseEfgG", s.conversion) && s.conversion && convert(&out, s, size, arg)) {
            ++next;
            continue;
        }
        std::string directive(start, static_cast<size_t>(p - start));
        std::fprintf(stderr, "CString::Format: \"%s\" in \"%s\" has no fitting argument\n", directive.c_str(),
                     format);
        out += directive;
        // The unused value is skipped so that later conversions keep theirs: "%s %d" with 5 and 7
        // gives "%s 7".
        if (arg) ++next;
    }
    return out;
}
