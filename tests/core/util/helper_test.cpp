/*
 * Checks the text helpers of CHelper and the splitting of a command line into tokens. Tables pair
 * an input with the exact text expected, including empty, unclosed and already finished input,
 * because several helpers follow simple rules that give surprising results there. The file check
 * runs in a folder of its own and uses Windows-style names.
 */
#include <gtest/gtest.h>

#include "core/util/command_line.h"
#include "core/util/helper.h"
#include "tests/core/core_test_support.h"

TEST(Helper, NumberTexts) {
    CHelper h;
    struct Case {
        const char* text;
        // 1 groups with commas and takes the point as decimal sign, 2 groups with points.
        int mode;
        const char* inserted;
    };
    // Groups are counted leftwards from the decimal sign and end at the first digit that is not
    // zero, so "0001234" gets one separator and "0000" none. A sign never gets a separator behind
    // it, and decimals are not grouped.
    const Case inserts[] = {
        {"1234567.891", 1, "1,234,567.891"},
        {"-1234", 1, "-1,234"},
        {"999", 1, "999"},
        {"1000", 1, "1,000"},
        {"0001234", 1, "0001,234"},
        {"  -0.5", 1, "  -0.5"},
        {"0.1234", 1, "0.1234"},
        {"-123456", 2, "-123.456"},
        {"", 1, ""},
        {"7", 1, "7"},
        {"0000", 1, "0000"},
    };
    for (const Case& c : inserts)
        EXPECT_EQ(h.InsertThousandsSeparators(c.text, c.mode), c.inserted) << c.text;

    // Only the first comma or point is exchanged.
    EXPECT_EQ(h.CommaToPoint("1,5,6"), "1.5,6");
    EXPECT_EQ(h.CommaToPoint("15"), "15");
    EXPECT_EQ(h.PointToComma("1.5.6"), "1,5.6");
    EXPECT_EQ(h.RemoveThousandsSeparators("1.234.567", 0), "1234567");
    EXPECT_EQ(h.RemoveThousandsSeparators("1,234,567.5", 1), "1234567.5");
    // Here 0 means points are the separators and 1 commas, unlike the modes 1 and 2 above. With 0
    // the decimal point of "1,234.5" is therefore removed.
    EXPECT_EQ(h.RemoveThousandsSeparators("1,234.5", 0), "1,2345");
}

TEST(Helper, QuotesAndNames) {
    CHelper h;
    struct Case {
        // A pointer to the helper under test, so one table can serve all helpers that turn one
        // text into another.
        std::string (CHelper::*fn)(const std::string&);
        const char* in;
        const char* out;
    };
    // CloseQuote looks only at the first character and adds a quote even to a closed text.
    // StripQuotes does likewise and then drops the last character, whatever it is: "abc with only
    // an opening quote becomes ab. StripExtension cuts at the first point, not the last.
    const Case cases[] = {
        {&CHelper::CloseQuote, "\"abc", "\"abc\""},
        {&CHelper::CloseQuote, "\"abc\"", "\"abc\"\""},
        {&CHelper::CloseQuote, "abc", "abc"},
        {&CHelper::CloseQuote, "", ""},
        {&CHelper::StripQuotes, "\"abc\"", "abc"},
        {&CHelper::StripQuotes, "\"abc", "ab"},
        {&CHelper::StripQuotes, "\"", ""},
        {&CHelper::StripQuotes, "abc\"", "abc\""},
        {&CHelper::CutAtQuote, "\"\"abc\"def", "abc"},
        {&CHelper::CutAtQuote, "abc", "abc"},
        {&CHelper::CutAtQuote, "\"\"", ""},
        {&CHelper::AddTrailingBackslash, "C:\\DATA", "C:\\DATA\\"},
        {&CHelper::AddTrailingBackslash, "C:\\DATA\\", "C:\\DATA\\"},
        {&CHelper::AddTrailingBackslash, "", ""},
        {&CHelper::AddTrailingBackslash, "/home/u/app", "/home/u/app/"},
        {&CHelper::AddTrailingBackslash, "/home/u/app/", "/home/u/app/"},
        {&CHelper::StripExtension, "FILE.TAR.GZ", "FILE"},
        {&CHelper::StripExtension, "FILE", "FILE"},
        {&CHelper::FileNamePart, "C:\\DATA\\FILE.VDF", "FILE.VDF"},
        {&CHelper::FileNamePart, "FILE.VDF", "FILE.VDF"},
        {&CHelper::FileNamePart, "C:\\DATA\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ((h.*c.fn)(c.in), c.out) << c.in;
    EXPECT_EQ(h.EnsureSuffix("abc", ';'), "abc;");
    EXPECT_EQ(h.EnsureSuffix("abc;", ';'), "abc;");
    // An empty text stays empty and gets no suffix.
    EXPECT_EQ(h.EnsureSuffix("", ';'), "");
    EXPECT_EQ(h.ReplaceChar("^M^J", '^', '_'), "_M_J");
}

class HelperFileTest : public CoreFolderTest {};

TEST_F(HelperFileTest, FileExistsFindsWindowsStyleNames) {
    write("OLVOCAB.VDF", "x");
    CHelper h;
    // Found although the case differs and the separator is a backslash.
    EXPECT_TRUE(h.FileExists(dir_ + "\\olvocab.vdf"));
    EXPECT_FALSE(h.FileExists(dir_ + "\\missing.vdf"));
    EXPECT_FALSE(h.FileExists(""));
}

TEST(CommandLine, Tokens) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    // One blank ends a token, so a second blank yields an empty token between; blanks at either
    // end of the line yield none.
    const Case cases[] = {
        {"EDIT \"My Forms\" X", {"EDIT", "My Forms", "X"}},
        {"  EDIT  ", {"EDIT"}},
        {"A  B", {"A", "", "B"}},
        {"MENU Title C:\\WORK 2", {"MENU", "Title", "C:\\WORK", "2"}},
        {"\"Main menu\" \"Run title\" \"C:\\My Work\" 1", {"Main menu", "Run title", "C:\\My Work", "1"}},
        {"\"a b\"  c", {"a b", "", "c"}},
        {"X \"2\"", {"X", "2"}},             // a quoted last token loses its quotes too
        {"\"ab\"cd ef", {"ab", "cd", "ef"}}, // nothing after a closing quote is lost
        {"A \"open quote", {"A", "open quote"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Declared outside the loop, because afterwards it gives the first number past the last
        // token. That one reads as empty, just like the empty token inside "A  B", so an empty
        // result does not prove the end of the line.
        size_t n = 0;
        for (; n < c.tokens.size(); ++n)
            EXPECT_EQ(command_line_token(c.line, static_cast<int>(n + 1)), c.tokens[n])
                << c.line << " #" << n + 1;
        EXPECT_EQ(command_line_token(c.line, static_cast<int>(n + 1)), "") << c.line;
    }
    EXPECT_EQ(command_line_token("A B", 0), "");
}
