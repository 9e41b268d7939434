/*
 * Drives the hive code purely in memory: text goes through hive_parse into a Hive, hive_find_key
 * and hive_find_value look into it, and hive_format turns it back into REGEDIT4 text. The two
 * directions are checked against each other, so formatted text has to parse without damage and
 * format to the same text again. The root name is handed in with the parse and format calls, while
 * key paths start below the root.
 */
#include "platform/registry/hive_format.h"

#include <gtest/gtest.h>

namespace {

// Lays the value out lowest byte first, whatever the byte order of the machine: 12632256 is
// 0x00C0C0C0 and becomes the bytes C0 C0 C0 00, which the formatter is expected to print as
// dword:00c0c0c0.
std::string dword_bytes(DWORD v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

} // namespace

TEST(HiveFormat, WritesRegedit4TextWithEachKindOfValue) {
    Hive hive;
    HiveKey& k = hive_create_key(hive, "Software\\Brennik\\Ostrel\\Initialization", nullptr);
    hive_set_value(k, "Log File Name", 1, "C:\\OSTREL\\LOG \"A\".TXT");
    hive_set_value(k, "Dialog Box Color", 4, dword_bytes(12632256));
    hive_set_value(k, "", 1, "default");
    hive_set_value(k, "Raw", 3, std::string("\x01\xff", 2));
    // The length 3 keeps the NUL in the data; from the bare literal the string would stop at "ab".
    // Neither this NUL nor the line break of the next value goes into a quoted line, so both are
    // expected as hex(1) bytes.
    hive_set_value(k, "With NUL", 1, std::string("ab\0", 3));
    hive_set_value(k, "Two lines", 1, "a\r\nb");
    // One byte does not fill a dword, so the type and the length have to survive as hex(4).
    hive_set_value(k, "Short dword", 4, "\x07");
    std::string text = hive_format(hive, "HKEY_CURRENT_USER");
    // Values come out in the order they were set, and the keys above Initialization, which hold no
    // values, get no line of their own.
    EXPECT_EQ(text, "REGEDIT4\r\n"
                    "\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
                    "\"Log File Name\"=\"C:\\\\OSTREL\\\\LOG \\\"A\\\".TXT\"\r\n"
                    "\"Dialog Box Color\"=dword:00c0c0c0\r\n"
                    "@=\"default\"\r\n"
                    "\"Raw\"=hex:01,ff\r\n"
                    "\"With NUL\"=hex(1):61,62,00\r\n"
                    "\"Two lines\"=hex(1):61,0d,0a,62\r\n"
                    "\"Short dword\"=hex(4):07\r\n");

    // Everything written reads back byte for byte.
    Hive back;
    HiveParseResult r = hive_parse(text, "HKEY_CURRENT_USER", &back);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(hive_format(back, "HKEY_CURRENT_USER"), text);
    const HiveKey* bk = hive_find_key(back, "software\\BRENNIK\\ostrel\\initialization");
    ASSERT_NE(bk, nullptr);
    const HiveValue* v = hive_find_value(*bk, "with nul");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, 1u);
    EXPECT_EQ(v->data, std::string("ab\0", 3));
}

TEST(HiveFormat, ReadsHandWrittenFiles) {
    // LF line ends, comments, blanks, continued hex lists, a repeated key and a repeated value.
    std::string text = "REGEDIT4\n"
                       "; settings of the test\n"
                       "\n"
                       "[HKEY_LOCAL_MACHINE\\Software\\A]\n"
                       "  \"x\" = dword:1F  \n"
                       "; about y\n"
                       "\"y\"=hex(7):41,00,\\\n"
                       "  42,00,00\n"
                       "[hkey_local_machine\\software\\a]\n"
                       "\"x\"=\"later\"\n"
                       "[HKEY_LOCAL_MACHINE]\n"
                       "@=\"root\"\n";
    Hive hive;
    HiveParseResult r = hive_parse(text, "HKEY_LOCAL_MACHINE", &hive);
    EXPECT_FALSE(r.damaged) << r.bad_line << " " << r.problem;
    // The second heading differs from the first only in case, so it goes on with the same key
    // instead of adding a fourth.
    ASSERT_EQ(hive.keys.size(), 3u); // "", "Software", "Software\A"
    const HiveKey* a = hive_find_key(hive, "Software\\A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(hive_find_value(*a, "x")->data, "later");
    EXPECT_EQ(hive_find_value(*a, "y")->type, 7u);
    // The backslash joins the two lines into 41,00,42,00,00; the length 5 is needed because the
    // expected bytes contain NULs.
    EXPECT_EQ(hive_find_value(*a, "y")->data, std::string("A\0B\0\0", 5));
    EXPECT_EQ(hive_find_value(*hive_find_key(hive, ""), "")->data, "root");
    // Comments stay in place when the file is written again.
    std::string again = hive_format(hive, "HKEY_LOCAL_MACHINE");
    EXPECT_NE(again.find("REGEDIT4\r\n; settings of the test\r\n"), std::string::npos);
    EXPECT_NE(again.find("; about y\r\n\"y\"=hex(7)"), std::string::npos);
}

TEST(HiveFormat, EmptyTextIsAnEmptyHive) {
    Hive hive;
    // Blank text passes without a REGEDIT4 line, whereas a value line without one counts as damage
    // in the next test.
    EXPECT_FALSE(hive_parse("", "HKEY_CURRENT_USER", &hive).damaged);
    EXPECT_FALSE(hive_parse("\r\n  \n", "HKEY_CURRENT_USER", &hive).damaged);
    EXPECT_EQ(hive.keys.size(), 1u); // the root only
    EXPECT_EQ(hive_format(hive, "HKEY_CURRENT_USER"), "REGEDIT4\r\n");
}

TEST(HiveFormat, DamagedLinesAreReportedAndTheRestIsRead) {
    struct Case {
        const char* bad_line;
        const char* why;
    };
    const Case cases[] = {
        {"\"v\"=dword:123456789", "nine digits"},
        {"\"v\"=dword:zz", "not hexadecimal"},
        {"\"v\"=\"open", "unterminated text"},
        {"\"v\"=\"a\\qb\"", "unknown escape"},
        {"\"v\"=\"a\" junk", "junk after text"},
        {"\"v\"=hex:1,2", "one-digit bytes"},
        {"\"v\"=hex(zz):01", "bad type"},
        {"\"v\"=-", "deletion"},
        {"\"v\"", "no equals sign"},
        {"[HKEY_LOCAL_MACHINE\\Software]", "other hive"},
        {"[HKEY_CURRENT_USER\\Software", "no bracket"},
        {"[HKEY_CURRENT_USER\\A\\\\B]", "empty key name"},
        {"[-HKEY_CURRENT_USER\\A]", "key deletion"},
        {"garbage", "stray text"},
    };
    for (const Case& c : cases) {
        std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\K]\r\n\"good\"=\"1\"\r\n" +
                           std::string(c.bad_line) + "\r\n\"after\"=\"2\"\r\n";
        Hive hive;
        HiveParseResult r = hive_parse(text, "HKEY_CURRENT_USER", &hive);
        EXPECT_TRUE(r.damaged) << c.why;
        EXPECT_EQ(r.bad_line, 5) << c.why;
        EXPECT_FALSE(r.problem.empty()) << c.why;
        const HiveKey* k = hive_find_key(hive, "K");
        ASSERT_NE(k, nullptr) << c.why;
        EXPECT_NE(hive_find_value(*k, "good"), nullptr) << c.why;
    }
    Hive hive;
    HiveParseResult r = hive_parse("\"v\"=\"1\"\r\n", "HKEY_CURRENT_USER", &hive);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.bad_line, 1); // no REGEDIT4 line
}

TEST(HiveFormat, NamesThatCannotBeKept) {
    EXPECT_TRUE(hive_valid_key_path(""));
    EXPECT_TRUE(hive_valid_key_path("Software\\Brennik"));
    // A separator at either end, or two in a row, would make an empty key name.
    EXPECT_FALSE(hive_valid_key_path("\\Software"));
    EXPECT_FALSE(hive_valid_key_path("Software\\"));
    EXPECT_FALSE(hive_valid_key_path("A\\\\B"));
    EXPECT_FALSE(hive_valid_key_path("A\nB"));
    EXPECT_TRUE(hive_valid_value_name("Name \"with\" \\ quotes"));
    EXPECT_FALSE(hive_valid_value_name("a\rb"));
    EXPECT_TRUE(hive_names_equal("\xe4rger", "\xc4RGER")); // a-umlaut, code page 1252
}

// Keys nested far deeper than any stack would allow recursion for: read, found, made and written
// back in time and space that grow with the text.
TEST(HiveFormat, DeeplyNestedKeys) {
    constexpr int depth = 50000;
    std::string path = "k";
    for (int i = 1; i < depth; ++i)
        path += "\\k";
    const std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + path + "]\r\n\"v\"=\"deep\"\r\n";
    Hive hive;
    HiveParseResult r = hive_parse(text, "HKEY_CURRENT_USER", &hive);
    ASSERT_FALSE(r.damaged) << r.problem;
    EXPECT_EQ(hive.keys.size(), size_t(depth) + 1);
    const HiveKey* deepest = hive_find_key(hive, path);
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(hive_find_value(*deepest, "V")->data, "deep");
    EXPECT_EQ(hive_key_path(*deepest), path);
    // The path has 99,999 characters; the cut at 99,999 / 2 + 1 = 50,000 falls just after a
    // backslash, behind 25,000 names, and the lookup is still expected to find a key.
    EXPECT_NE(hive_find_key(hive, path.substr(0, path.size() / 2 + 1)), nullptr);
    EXPECT_EQ(hive_format(hive, "HKEY_CURRENT_USER"), text);

    // One level more, made by a program: one more line, not a line for every key above it.
    bool created = false;
    hive_create_key(hive, path + "\\new", &created);
    EXPECT_TRUE(created);
    // The text is about 100,000 characters and the new key's line adds about as many, which stays
    // below three times the size. A line for each of the 50,000 ancestors would add up to some 2.5
    // billion.
    EXPECT_LT(hive_format(hive, "HKEY_CURRENT_USER").size(), 3 * text.size());
}
