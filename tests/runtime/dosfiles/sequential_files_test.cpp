// The sequential file verbs on real files: statuses, texts and terminators, whole files and file operations.
#include "runtime/dosfiles/sequential_files.h"

#include <unistd.h>

#include "core/util/utilities.h"
#include "tests/runtime/device/device_fixture.h"

namespace {

// Runs the sequential file verbs against real files in the fixture's folder and checks what each
// leaves behind: a status, its text, a length and the bytes on disk. The verbs share one open
// input file and one open output file, so a test must close a file before it opens the next of
// that kind. Most checks read the status directly after the verb, because the next verb replaces
// it. File names go in as cells, and the copy and rename verbs take both names in one cell,
// separated by a blank. Text is expected in OEM in cells and ANSI on disk, while the whole-file
// verbs move bytes unchanged.
class SequentialFileTest : public DeviceTest {
protected:
    // The cell stays in `names_` for the whole test, so the returned reference remains good after
    // the verb call that uses it.
    Cell& Name(const std::string& file) {
        names_.emplace_back(std::make_unique<Cell>((dir_ / file).c_str()));
        return *names_.back();
    }
    // One read of the input file: its text, status and length.
    struct Read {
        std::string text;
        int status;
        int length;
    };
    // The result starts as "old", so a read that left it alone would show that instead of passing
    // for an empty text. The braces evaluate from left to right: text, then status, then length,
    // all from the one read.
    Read ReadText(const char* count = nullptr) {
        Cell result("old");
        if (count)
            verb_read_file_counted(Cell(count), result);
        else
            verb_read_file(result);
        return {bytes_of(result), ErrorCode(), Length()};
    }

    // Pointers rather than plain cells: when the vector grows it moves the pointers, and
    // references already handed out by `Name` still hold.
    std::vector<std::unique_ptr<Cell>> names_;
};

TEST_F(SequentialFileTest, OpeningAndClosingReportStatuses) {
    dir_.write("a.txt", "first");
    dir_.write("b.txt", "second");
    verb_open_input_file(Name("a.txt"));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ErrorText(), "OK");
    // A second open is refused and the first file stays open.
    verb_open_input_file(Name("b.txt"));
    EXPECT_EQ(ErrorCode(), 9);
    EXPECT_EQ(ErrorText(), "INVALID HANDLE");
    EXPECT_EQ(ReadText().text, "first");
    verb_close_input_file();
    EXPECT_EQ(ErrorCode(), 0);
    // -1 is what the shared state holds when no input file is open; the second close then reports
    // 9.
    EXPECT_EQ(sequential_files().input, -1);
    verb_close_input_file();
    EXPECT_EQ(ErrorCode(), 9);
    verb_open_input_file(Name("missing.txt"));
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(ErrorText(), "FILE NOT FOUND");
    // Reading with no input file leaves the result alone.
    Cell result("kept");
    verb_read_file(result);
    EXPECT_EQ(ErrorCode(), 9);
    EXPECT_EQ(bytes_of(result), "kept");

    // Nothing in this test has made out.txt, and the open still reports 0. The create that follows
    // is refused because opening and creating use the same output file slot.
    verb_open_output_file(Name("out.txt"));
    EXPECT_EQ(ErrorCode(), 0);
    verb_create_output_file(Name("other.txt"));
    EXPECT_EQ(ErrorCode(), 9);
    verb_close_output_file();
    EXPECT_EQ(ErrorCode(), 0);
    verb_close_output_file();
    EXPECT_EQ(ErrorCode(), 9);
    verb_open_output_file(Name("no/such/folder.txt"));
    EXPECT_EQ(ErrorCode(), 2);
    // Clears the 2 left by the failed open just before.
    verb_reset_file_status();
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SequentialFileTest, ReadingTextsUpToEachTerminator) {
    struct Step {
        const char* count; // nullptr: a plain read
        std::string text;
        int status;
    };
    struct Case {
        const char* name;
        std::string contents;
        BYTE terminator; // 0: none
        std::vector<Step> steps;
    };
    // The terminator is taken from the file but not put in the text. Status -1 comes only when a
    // read finds nothing at all, so a last piece without a terminator still gives 0, and so does
    // an empty line. With "ABC\nDEF" and a count of 3, the first read stops before the line feed,
    // the second meets it at once and gives "", and the third gives "DEF". A count of "3.9" reads
    // 3. Of 3000 bytes, a count of "0" takes 2048, which leaves 952 for the next read.
    const Case cases[] = {
        {"an empty file", "", 0, {{nullptr, "", -1}}},
        {"line feeds end lines; a carriage return stays",
         "one\r\ntwo\nthree",
         '\n',
         {{nullptr, "one\r", 0}, {nullptr, "two", 0}, {nullptr, "three", 0}, {nullptr, "", -1}}},
        {"an empty line is no end of file",
         "\n\nX",
         '\n',
         {{nullptr, "", 0}, {nullptr, "", 0}, {nullptr, "X", 0}}},
        {"a NUL ends a text",
         std::string("AB\0CD", 5),
         0,
         {{nullptr, "AB", 0}, {nullptr, "CD", 0}, {nullptr, "", -1}}},
        {"a carriage return as the terminator", "A\rB\n", '\r', {{nullptr, "A", 0}, {nullptr, "B\n", 0}}},
        {"no terminator: the whole file", "A\nB\r", 0, {{nullptr, "A\nB\r", 0}}},
        {"counted reads", "ABCDEFG", 0, {{"3", "ABC", 0}, {"3.9", "DEF", 0}, {"3", "G", 0}, {"3", "", -1}}},
        {"the count comes before the terminator",
         "ABC\nDEF",
         '\n',
         {{"3", "ABC", 0}, {"3", "", 0}, {"3", "DEF", 0}}},
        {"a count that is not positive reads 2048",
         std::string(3000, 'x'),
         0,
         {{"0", std::string(2048, 'x'), 0}, {"-1", std::string(952, 'x'), 0}}},
        {"a huge count reads what there is", "short", 0, {{"2000000000", "short", 0}}},
        {"ANSI becomes OEM", "caf\xe9", 0, {{nullptr, "caf\x82", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("in.txt", c.contents);
        // The first byte is the number of terminators and the second the character. It is set for
        // each case because the value would otherwise carry over from the case before.
        receive_term_char = {static_cast<BYTE>(c.terminator ? 1 : 0), c.terminator};
        verb_open_input_file(Name("in.txt"));
        // An assertion, because the reads below mean nothing without an open file. It also catches
        // a case that left its input open, since this open would then report 9.
        ASSERT_EQ(ErrorCode(), 0);
        for (const Step& step : c.steps) {
            const Read r = ReadText(step.count);
            EXPECT_EQ(r.text, step.text);
            EXPECT_EQ(r.status, step.status);
            // The length must match at the end of the file too, where it is 0.
            EXPECT_EQ(r.length, static_cast<int>(step.text.size()));
        }
        verb_close_input_file();
    }
}

TEST_F(SequentialFileTest, TheRegistryCanKeepTextsAsRead) {
    // Set before the file is opened, so the test holds whether the open or the read looks at the
    // setting. With it on, byte E9 stays as it is; the last case of the reading table expects 82
    // for the same file.
    ASSERT_EQ(CUtilities().SetRegistryInt("Utilities", "DR no AnsiToOem", 1), 1);
    dir_.write("in.txt", "caf\xe9");
    verb_open_input_file(Name("in.txt"));
    EXPECT_EQ(ReadText().text, "caf\xe9");
}

TEST_F(SequentialFileTest, WritingValuesAndFormattedValues) {
    // The old contents reappear at the front of the expected file, which shows that opening for
    // output appends.
    dir_.write("out.txt", "old;");
    verb_open_output_file(Name("out.txt"));
    struct Case {
        const char* format; // nullptr: a plain write
        const char* value;
        bool terminator;
    } cases[] = {
        {nullptr, "t:caf\x82", false},  // OEM text goes out as ANSI
        {nullptr, "n:12.5", true},      // numbers as their text; the send terminator after
        {nullptr, "b:\x82\x01", false}, // binary data unchanged
        {"5", "t:AB", false},           // padded
        {"1", "t:XYZ", false},          // cut
        {"-2", "t:AB", true},           // a negative width writes nothing but the terminator
        {"8.2", "n:1234.5", false},     // a number formatted
        {"2", "b:\x82\x83\x84", false}, // binary data unchanged, whatever the width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        send_term_char = {static_cast<BYTE>(c.terminator ? 1 : 0), '|'};
        Cell value;
        // The letter before the colon picks the type of value: t for text, n for a number, b for
        // binary data.
        make(value, c.value);
        if (c.format)
            verb_write_file_formatted(Cell(c.format), value);
        else
            verb_write_file(value);
        EXPECT_EQ(ErrorCode(), 0);
    }
    verb_close_output_file();
    // "AB" in width 5 gains three blanks, "XYZ" in width 1 leaves "X", width -2 leaves only its
    // "|", and 1234.5 in 8.2 fills exactly eight characters as "1,234.50". The literal is split
    // because a hex escape takes every hex digit after it: "\xe9" directly followed by "12" would
    // be read as one escape.
    EXPECT_EQ(read_file(dir_ / "out.txt"), "old;caf\xe9"
                                           "12.5|\x82\x01"
                                           "AB   X|1,234.50\x82\x83\x84");

    // Creating empties the file; writing without an output file is refused.
    verb_create_output_file(Name("out.txt"));
    // No "|" follows "new", because the last case of the table set the terminator count to 0.
    verb_write_file(Cell("new"));
    verb_close_output_file();
    EXPECT_EQ(read_file(dir_ / "out.txt"), "new");
    verb_write_file(Cell("lost"));
    EXPECT_EQ(ErrorCode(), 9);
    // A disk that is full.
    verb_open_output_file(Cell("/dev/full"));
    // Writes to /dev/full fail for lack of space. The status is 9, the same as when no output file
    // is open.
    verb_write_file(Cell("X"));
    EXPECT_EQ(ErrorCode(), 9);
}

TEST_F(SequentialFileTest, CopyingNeverEmptiesTheSource) {
    const std::string big(40000, 'b');
    dir_.write("big.bin", big);
    dir_.write("empty.bin", "");
    dir_.write("keep.txt", "precious");
    // A hard link gives the same file a second, quite different name, so comparing names alone
    // cannot tell that source and target are one file.
    ASSERT_EQ(link((dir_ / "keep.txt").c_str(), (dir_ / "alias.txt").c_str()), 0);
    struct Case {
        const char* name;
        std::string names;
        int status;
        const char* target; // checked to hold `expect` when the status is 0
        std::string expect;
    } cases[] = {
        {"a large file", dir_ / "big.bin" + " " + dir_ / "copy.bin", 0, "copy.bin", big},
        {"an empty file", dir_ / "empty.bin" + " " + dir_ / "copy2.bin", 0, "copy2.bin", ""},
        {"over an existing file", dir_ / "keep.txt" + " " + dir_ / "copy.bin", 0, "copy.bin", "precious"},
        {"onto itself", dir_ / "keep.txt" + " " + dir_ / "keep.txt", 2, nullptr, ""},
        {"onto itself in other letters", dir_ / "keep.txt" + " " + dir_ / "KEEP.TXT", 2, nullptr, ""},
        {"onto a second link of itself", dir_ / "keep.txt" + " " + dir_ / "alias.txt", 2, nullptr, ""},
        {"no second name", dir_ / "keep.txt", 2, nullptr, ""},
        {"a missing source", dir_ / "none.txt" + " " + dir_ / "x.txt", 2, nullptr, ""},
        {"a missing folder", dir_ / "keep.txt" + " " + dir_ / "no/x.txt", 2, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        verb_copy_file(Cell(c.names.c_str()));
        EXPECT_EQ(ErrorCode(), c.status);
        if (c.target) {
            EXPECT_EQ(read_file(dir_ / c.target), c.expect);
        }
        // Checked after every row, the refused ones included: a target opened for writing before
        // the check for the same file would already have emptied the source.
        EXPECT_EQ(read_file(dir_ / "keep.txt"), "precious");
    }
}

TEST_F(SequentialFileTest, RenamingDeletingAndTestingFiles) {
    dir_.write("a.txt", "A");
    dir_.write("taken.txt", "T");
    const std::string a = dir_ / "a.txt", b = dir_ / "b.txt";
    verb_file_exists(Cell(a.c_str()));
    EXPECT_EQ(ErrorCode(), 0);
    verb_rename_file(Cell((a + " " + b).c_str()));
    EXPECT_EQ(ErrorCode(), 0);
    verb_file_exists(Cell(a.c_str()));
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(read_file(b), "A");
    verb_rename_file(Cell((b + " " + dir_ / "taken.txt").c_str())); // an existing name is not replaced
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(read_file(dir_ / "taken.txt"), "T");
    // A single name is refused, and b.txt stays in place, as the successful delete that follows
    // shows.
    verb_rename_file(Cell(b.c_str()));
    EXPECT_EQ(ErrorCode(), 2);
    verb_delete_file(Cell(b.c_str()));
    EXPECT_EQ(ErrorCode(), 0);
    verb_delete_file(Cell(b.c_str()));
    EXPECT_EQ(ErrorCode(), 2);
}

TEST_F(SequentialFileTest, FoldersReportTheSystemsCodes) {
    const std::string folder = dir_ / "sub";
    // Order matters here: the first row makes the folder, the next two find it there, the row with
    // mode 1 removes it and the last finds nothing to remove. A missing parent folder gives 3, not
    // the 2 of a missing folder.
    const struct {
        std::string name;
        int mode;
        int code;
        const char* text;
    } cases[] = {
        {folder, 0, 0, "OK"},
        {folder, 0, 183, "EEXIST, directory not created because name exists"},
        {folder, 7, 183, "EEXIST, directory not created because name exists"}, // other modes make
        {dir_ / "no/sub", 0, 3, "PATH NOT FOUND"},
        {folder, 1, 0, "OK"},
        {folder, 1, 2, "FILE NOT FOUND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.mode));
        Cell mode;
        value_set_int(mode, c.mode);
        verb_make_directory(Cell(c.name.c_str()), mode);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(ErrorText(), c.text);
    }
}

TEST_F(SequentialFileTest, WholeFilesAsBinaryData) {
    // The length is given because the text begins with a NUL, where a plain C string would end.
    const std::string bytes("\x00\x82text\xff", 7);
    dir_.write("whole.bin", bytes);
    dir_.write("empty.bin", "");
    struct Case {
        const char* file;
        int status;
        std::string got;
    } cases[] = {{"whole.bin", 0, bytes}, {"empty.bin", 0, ""}, {"missing.bin", 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Unlike a sequential read without an input file, a failed whole-file read does replace
        // the result: "old" becomes empty binary data with length 0.
        Cell result("old");
        verb_read_entire_file(Name(c.file), result);
        EXPECT_EQ(ErrorCode(), c.status);
        EXPECT_EQ(result->type, VALUE_BINARY);
        EXPECT_EQ(bytes_of(result), c.got);
        EXPECT_EQ(Length(), static_cast<int>(c.got.size()));
    }

    // Written as the value's bytes, whatever its type, in place of what the file held.
    Cell text;
    // Byte 82 must reach the disk unchanged even though the value is text, where the sequential
    // write would turn it into E9. The three bytes also replace seven, so a leftover tail would
    // show.
    text.set_bytes("\x82\0z", 3, VALUE_TEXT);
    verb_write_entire_file(Name("whole.bin"), text);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(read_file(dir_ / "whole.bin"), std::string("\x82\0z", 3));
    Cell number;
    number.set_bcd("5");
    verb_write_entire_file(Name("number.bin"), number);
    // Compared with the cell's own bytes, so the test does not depend on how a number is stored.
    EXPECT_EQ(read_file(dir_ / "number.bin"), bytes_of(number));
    verb_write_entire_file(Name("no/such.bin"), text);
    EXPECT_EQ(ErrorCode(), 2);
    // A full disk gives 2 here, while the sequential write reports 9 for it.
    verb_write_entire_file(Cell("/dev/full"), text);
    EXPECT_EQ(ErrorCode(), 2);
}

TEST_F(SequentialFileTest, TheIpcStatusVerbOnlySaysItIsNotNeeded) {
    verb_get_ipc_status();
    // Comparing the whole list also checks that exactly one message was shown.
    EXPECT_EQ(BoxLog::texts(),
              std::vector<std::string>{
                  "The verb GET IPC STATUS is not necessary under OSTREL 5 or OSTREL 4.  Simply remove it."});
}

} // namespace
