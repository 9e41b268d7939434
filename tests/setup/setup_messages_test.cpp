/*
 * Checks the two lookups of a setup text by its number: one reads the built-in texts, the other
 * searches the contents of a message file. Both tests walk a table of cases and compare the
 * returned string. The lookups differ for an unknown number: the built-in one answers with a fixed
 * sentence, the file one with an empty string.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_messages.h"

TEST(SetupMessages, BuiltInTexts) {
    struct Case {
        int number;
        std::string text;
    } cases[] = {
        {1, "Ostrel 5 Setup"},
        {12, "Cancel"},
        {17, "Exit"},
        {21,
         " error(s) during the installation.\r\nRepeat the installation or rectify the problem(s) manually"},
        {27, "Copying  "},
        {37, " "},
        {39, "Install Ostrel 4"},
        {0, "This message number does not exist"},
        {40, "This message number does not exist"},
        {-3, "This message number does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(setup_builtin_message(c.number), c.text);
    }
}

// An entry counts only where its number opens the file or follows a CR LF, and it needs a closing
// CR LF itself. The first and last characters after the = are dropped whatever they are, so 5='CD'
// gives CD. A lone enclosing character gives an empty text.
TEST(SetupMessages, FileEntriesAreFoundAtLineStarts) {
    struct Case {
        const char* what;
        std::string file;
        int number;
        std::string text;
    } cases[] = {
        {"plain entry", "1=\"Einrichtung\"\r\n2=\"Version\"\r\n", 2, "Version"},
        {"any enclosing characters", "5='CD'\r\n", 5, "CD"},
        {"entry 21 before entry 1 does not answer for 1", "21=\"twenty-one\"\r\n1=\"one\"\r\n", 1, "one"},
        {"entry 11 does not answer for 1", "11=\"eleven\"\r\n", 1, ""},
        {"a key inside a text does not count", "3=\"see 4=\"x\"\"\r\n", 4, ""},
        {"empty text", "7=\"\"\r\n", 7, ""},
        {"the last entry without a line end", "1=\"one\"\r\n2=\"two\"", 2, ""},
        {"a bare line feed is no line end", "1=\"one\"\n2=\"two\"\r\n", 1, "one\"\n2=\"two"},
        {"missing entry", "1=\"one\"\r\n", 9, ""},
        {"text after a null byte is not read", std::string("1=\"a\"\r\n\0 2=\"b\"\r\n", 17), 2, ""},
        {"blanks belong to the text", "28=\" to \"\r\n", 28, " to "},
        {"enclosing character only", "6=\"\r\n", 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(setup_message_from_text(c.file, c.number), c.text);
    }
}
