/*
 * Pins down the behaviour of the framework's string and collection classes at their edges. Most
 * tests apply a call to a small value and compare the result with a literal, through tables of
 * named cases where there are many. Out-of-range access is covered by death tests, which expect
 * the process to end with a given message. The collection tests build on one another's state
 * within a test, so their steps cannot be reordered without recalculating the expected values.
 */
#include <gtest/gtest.h>

#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"

namespace {

// Takes the length from the CString instead of stopping at a NUL, so a wrong length shows up in
// the comparison even if the visible text agrees.
std::string s(const CString& c) {
    return std::string(static_cast<LPCSTR>(c), c.GetLength());
}

} // namespace

// Covers ordinary conversions and also arguments that do not fit them. A conversion that cannot be
// carried out stays in the result as its own text, and formatting goes on after it.
TEST(CString, FormatTakesTheCheckedSubset) {
    struct Case {
        const char* name;
        CString got;
        const char* want;
    };
    // Taking the arguments by value turns string literals into pointers and passes a CString as an
    // object, as a direct call to Format would.
    auto f = [](auto... args) {
        CString c;
        c.Format(args...);
        return c;
    };
    // Some results follow from the width of the type: %hd keeps 16 bits, so 70000 - 65536 gives
    // 4464, and -1 as a 32-bit unsigned value is 4294967295. An unknown conversion still uses up
    // its argument, which is why "%p %d" with 1 and 2 ends in 2 and not 1.
    const Case cases[] = {
        {"integers", f("%d|%i|%5d|%-5d|%05d|%+d", 42, -7, 3, 4, 5, 6), "42|-7|    3|4    |00005|+6"},
        {"unsigned and hex", f("%u %x %X %o %#x", 4000000000u, 255, 255, 8, 16), "4000000000 ff FF 10 0x10"},
        {"negative as unsigned wraps in 32 bits", f("%u %x", -1, -1), "4294967295 ffffffff"},
        {"long is 32 bits", f("%ld %lu", 123L, 7UL), "123 7"},
        {"64 bits", f("%I64d %lld", static_cast<int64_t>(1) << 40, -(static_cast<long long>(1) << 40)),
         "1099511627776 -1099511627776"},
        {"short", f("%hd", 70000), "4464"},
        {"three-digit command code", f("%03i", 7), "007"},
        {"character", f("%c%c", 'A', 66), "AB"},
        {"texts", f("[%s] [%10s] [%-4s] [%.2s]", "abc", "r", "l", "cut"), "[abc] [         r] [l   ] [cu]"},
        {"a CString argument", f("<%s>", CString("inner")), "<inner>"},
        {"star width and precision", f("%*d|%.*f|%-*s|", 4, 1, 2, 3.14159, 3, "x"), "   1|3.14|x  |"},
        {"reals in the C locale", f("%f %.1f %e %g %10.3f", 12.5, 0.05, 1234.5, 0.0001, -2.0),
         "12.500000 0.1 1.234500e+03 0.0001     -2.000"},
        {"percent", f("100%% of %d", 3), "100% of 3"},
        {"an integer for a real conversion is taken by value", f("%.1f", 2), "2.0"},
        {"a text for a number is left as it stands", f("n=%d.", "abc"), "n=%d."},
        {"a number for a text is left as it stands", f("t=%s.", 5), "t=%s."},
        {"a missing argument", f("%d and %d", 1), "1 and %d"},
        {"an unknown conversion", f("%p %d", 1, 2), "%p 2"},
        {"the %n conversion writes nothing", f("a%nb", 1), "a%nb"},
        {"a NUL character ends the text", f("ab%cde", 0), "ab"},
        {"no arguments", f("plain"), "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s(c.got), c.want);
    }
    CString wide;
    // An excessive width is cut down instead of being honoured: 100000 is asked for and the text
    // ends up 4096 characters long.
    wide.Format("%100000d", 1);
    EXPECT_EQ(wide.GetLength(), 4096);
}

TEST(CString, PartsAndSearchesClampToTheText) {
    const CString t("Hello, world");
    struct Case {
        const char* name;
        CString got;
        const char* want;
    };
    // The text has 12 characters, so Mid(10, 100) finds only "ld" left. A negative start counts as
    // 0 without shortening the count, so Mid(-3, 2) is "He"; a negative count gives an empty text.
    const Case cases[] = {
        {"Mid", t.Mid(7), "world"},
        {"Mid with count", t.Mid(7, 3), "wor"},
        {"Mid past the end", t.Mid(20), ""},
        {"Mid with a negative start", t.Mid(-3, 2), "He"},
        {"Mid with too long a count", t.Mid(10, 100), "ld"},
        {"Mid with a negative count", t.Mid(2, -1), ""},
        {"Left", t.Left(5), "Hello"},
        {"Left beyond", t.Left(99), "Hello, world"},
        {"Left negative", t.Left(-1), ""},
        {"Right", t.Right(5), "world"},
        {"Right beyond", t.Right(99), "Hello, world"},
        {"SpanIncluding", CString("123abc").SpanIncluding("0123456789"), "123"},
        {"SpanExcluding", CString("key=value").SpanExcluding("="), "key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s(c.got), c.want);
    }
    // Results are zero-based from the start of the text even when the search begins later:
    // Find('o', 5) skips the one at 4 and returns 8. No match, or a start past the end, gives -1,
    // while an empty pattern matches at 0.
    EXPECT_EQ(t.Find('o'), 4);
    EXPECT_EQ(t.Find("world"), 7);
    EXPECT_EQ(t.Find("xyz"), -1);
    EXPECT_EQ(t.Find('o', 5), 8);
    EXPECT_EQ(t.Find("o", 50), -1);
    EXPECT_EQ(t.ReverseFind('o'), 8);
    // The earliest position in the text wins, not the order of the set: the comma at 5 comes
    // before the space at 6.
    EXPECT_EQ(t.FindOneOf(" ,"), 5);
    EXPECT_EQ(t.Find(""), 0);
}

TEST(CString, CaseTrimAndComparisons) {
    CString u("abc\xe9\xe4z 1");
    u.MakeUpper();
    EXPECT_EQ(s(u), "ABC\xc9\xc4Z 1"); // the accented letters of the ANSI page too
    u.MakeLower();
    EXPECT_EQ(s(u), "abc\xe9\xe4z 1");

    CString t(" \t text \r\n");
    t.TrimLeft();
    EXPECT_EQ(s(t), "text \r\n");
    t.TrimRight();
    EXPECT_EQ(s(t), "text");
    CString blank("   ");
    blank.TrimRight();
    EXPECT_TRUE(blank.IsEmpty());

    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != CString("abd"));
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE(CString("\xe9") > CString("z")); // bytes compare unsigned
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("\xc9T\xc9").CompareNoCase("\xe9t\xe9"), 0);
    EXPECT_LT(CString("a").Compare("b"), 0);
    // A null pointer is accepted and sorts before any text with characters in it.
    EXPECT_GT(CString("b").Compare(nullptr), 0);

    CString o("\xe4"); // ANSI a-umlaut
    // The same letter has a different byte in each code page, so the conversion changes the byte
    // while the length stays 1.
    o.AnsiToOem();
    EXPECT_EQ(s(o), "\x84");
    o.OemToAnsi();
    EXPECT_EQ(s(o), "\xe4");
}

TEST(CString, BuffersAndConcatenation) {
    CString c("abc");
    // Room for 10 characters means 11 bytes with the terminator, which is the size given to
    // snprintf. ReleaseBuffer without an argument then takes the length from the terminator.
    LPSTR p = c.GetBuffer(10);
    std::snprintf(p, 11, "%s", "0123456789");
    c.ReleaseBuffer();
    EXPECT_EQ(s(c), "0123456789");
    // Asking for 0 keeps the existing text, so a NUL written at index 3 shortens "0123456789" to
    // "012" on release.
    p = c.GetBuffer(0);
    p[3] = '\0';
    c.ReleaseBuffer();
    EXPECT_EQ(s(c), "012");
    c.GetBufferSetLength(2);
    // An explicit length is used as given, so only the first of the two characters remains.
    c.ReleaseBuffer(1);
    EXPECT_EQ(s(c), "0");

    CString a = CString("x") + "y" + 'z';
    a += CString("!");
    a += '?';
    EXPECT_EQ(s(a), "xyz!?");
    EXPECT_EQ(s(CString('-', 3)), "---");
    EXPECT_EQ(s(CString("abcdef", 3)), "abc");
    EXPECT_EQ(a[static_cast<size_t>(1)], 'y');
    a.SetAt(0, 'X');
    EXPECT_EQ(a.GetAt(0), 'X');
    // The cast selects the pointer constructor; a null pointer makes an empty string.
    EXPECT_EQ(s(CString(static_cast<LPCSTR>(nullptr))), "");
}

TEST(CStringDeathTest, AnIndexOutsideTheTextEndsTheProgram) {
    CString c("ab");
    // The valid indexes are 0 and 1, so this is the first one past the end; the terminator cannot
    // be read through GetAt.
    EXPECT_DEATH(c.GetAt(2), "index out of range");
}

// The contents go from 0,0,0 to 0,7,0, then 0,7,0,9, and with two fives inserted in front to
// 5,5,0,7,0,9. Removing three from index 1 leaves 5,0,9.
TEST(Collections, ArraysGrowAndShrink) {
    CUIntArray a;
    a.SetSize(3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2], 0u);
    a.SetAt(1, 7);
    a.Add(9);
    a.InsertAt(0, 5, 2);
    EXPECT_EQ(a.GetSize(), 6);
    std::vector<UINT> got;
    for (int i = 0; i < a.GetSize(); ++i)
        got.push_back(a[i]);
    EXPECT_EQ(got, (std::vector<UINT>{5, 5, 0, 7, 0, 9}));
    a.RemoveAt(1, 3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(1), 0u);
    // Writing past the end enlarges the array: index 6 makes the size 7, and the insertion at 9
    // makes it 10.
    a.SetAtGrow(6, 1);
    EXPECT_EQ(a.GetUpperBound(), 6);
    a.InsertAt(9, 4);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[9], 4u);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());

    CStringArray t;
    t.SetSize(2);
    t.SetAt(0, "zero");
    t.Add(CString("two"));
    EXPECT_EQ(s(t[0]), "zero");
    EXPECT_TRUE(t[1].IsEmpty());
    EXPECT_EQ(s(t.GetAt(2)), "two");
    CStringArray copy;
    // Copy replaces the contents and Append adds to them, so the three strings appear twice.
    copy.Copy(t);
    copy.Append(t);
    EXPECT_EQ(copy.GetSize(), 6);

    CPtrArray p;
    int x = 0;
    p.Add(&x);
    EXPECT_EQ(p[0], &x);
    CDWordArray d;
    d.Add(0xFFFFFFFF);
    EXPECT_EQ(d[0], 0xFFFFFFFFu);
}

TEST(Collections, ListsWalkByPosition) {
    CStringList l;
    l.AddTail("b");
    l.AddHead("a");
    // The position stays valid while neighbours are inserted around it, and is used until its own
    // element is removed.
    POSITION c = l.AddTail("c");
    l.InsertBefore(c, "b2");
    l.InsertAfter(c, "d");
    auto all = [&]() {
        std::string out;
        // GetNext returns the element at p and moves p on, giving null after the last one, which
        // ends the loop.
        for (POSITION p = l.GetHeadPosition(); p;)
            out += s(l.GetNext(p)) + " ";
        return out;
    };
    EXPECT_EQ(all(), "a b b2 c d ");
    EXPECT_EQ(l.GetCount(), 5);
    EXPECT_EQ(l.Find("c"), c);
    EXPECT_EQ(l.Find("zz"), nullptr);
    EXPECT_EQ(l.FindIndex(3), c);
    EXPECT_EQ(l.FindIndex(5), nullptr);
    l.RemoveAt(c);
    EXPECT_EQ(s(l.RemoveHead()), "a");
    EXPECT_EQ(s(l.RemoveTail()), "d");
    EXPECT_EQ(all(), "b b2 ");
    std::string back;
    for (POSITION p = l.GetTailPosition(); p;)
        back += s(l.GetPrev(p));
    EXPECT_EQ(back, "b2b");
    l.SetAt(l.GetHeadPosition(), "B");
    EXPECT_EQ(s(l.GetHead()), "B");
    EXPECT_EQ(s(l.GetTail()), "b2");
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetHeadPosition(), nullptr);

    CPtrList pl;
    int a = 1, b = 2;
    pl.AddTail(&a);
    pl.AddTail(&b);
    // Pointer lists compare addresses, so &b is found at the tail whatever the integers hold.
    EXPECT_EQ(pl.Find(&b), pl.GetTailPosition());
}

TEST(CollectionsDeathTest, AnIndexOutsideTheArrayEndsTheProgram) {
    CUIntArray a;
    a.Add(1);
    EXPECT_DEATH(a.GetAt(1), "index out of range");
    // Removing two from an array of one must fail as a whole range, although its start is valid.
    EXPECT_DEATH(a.RemoveAt(0, 2), "out of range");
    CStringList l;
    EXPECT_DEATH(l.GetHead(), "null position");
}
