// The output device: device texts, the printer pass-through, and sending and receiving on a pseudo-terminal.
#include "runtime/device/output_device.h"

#include "runtime/device/device_verbs.h"
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/runtime/device/device_fixture.h"

namespace {

// A text without a comma keeps the settings in force. Once there is a comma, each absent or
// unacceptable field falls back to 9600 baud, 8 bits, no parity and one stop bit: "COM1,19200"
// turns 7 bits, even parity and two stop bits into 8, 0, 0. Parity letters in either case map to n
// 0, o 1, e 2, m 3, s 4. Stop bits are codes, not counts: 1 gives 0, 1.5 gives 1, 2 gives 2, and
// "1,5" with a decimal comma also gives 1. Bauds of 300 and 256000 are taken, 299 and 256001 are
// not.
TEST(DeviceText, FieldsAfterTheFirstCommaOverTheCurrentSettings) {
    struct Case {
        const char* text;
        int baud, bits, parity, stop;
    };
    // The current settings the texts are read over: 4800 baud, 7 bits, even parity, two stop bits.
    const Case cases[] = {
        {"COM1", 4800, 7, 2, 2},
        {"COM1,19200", 19200, 8, 0, 0},
        {"COM1,9600,7,E,1,5", 9600, 7, 2, 1},
        {"COM1,100,9,X,3", 9600, 8, 0, 0},
        {"COM1,", 9600, 8, 0, 0},
        {"COM2,2400,7,O,2", 2400, 7, 1, 2},
        {"COM3,256000,5,m,1.5", 256000, 5, 3, 1},
        {"COM3,300,6, s, 2", 300, 6, 4, 2},
        {"COM4,256001,8,N,1", 9600, 8, 0, 0},
        {"COM4,299,5,N,1", 9600, 5, 0, 0},
        {"COM4, 1200 ,6,n,1", 1200, 6, 0, 0},
        {"COM1,9600,8,N", 9600, 8, 0, 0},
        {"com1,9600,8,e,2", 9600, 8, 2, 2},
        {"COM1,9600,8,E,1 ", 9600, 8, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        COutputDevice d;
        // These starting values all differ from the fallback of 9600, 8, 0, 0, so a kept setting
        // can be told from a defaulted one.
        d.baudRate = 4800;
        d.dataBits = 7;
        d.parity = 2;
        d.stopBits = 2;
        d.ParseSettings(c.text);
        EXPECT_EQ(d.baudRate, c.baud);
        EXPECT_EQ(d.dataBits, c.bits);
        EXPECT_EQ(d.parity, c.parity);
        EXPECT_EQ(d.stopBits, c.stop);
    }
}

// Zero and negative counts stand for 2048, while a count above COUNTED_TRANSFER_LIMIT is cut to
// it. The limit itself is tried as well, to pin the edge.
TEST(DeviceText, CountsOfReadsAndReceivesAreBounded) {
    const struct {
        LONG asked;
        int taken;
    } cases[] = {{0, 2048},
                 {-5, 2048},
                 {1, 1},
                 {10, 10},
                 {COUNTED_TRANSFER_LIMIT, COUNTED_TRANSFER_LIMIT},
                 {2000000000, COUNTED_TRANSFER_LIMIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(transfer_count(c.asked), c.taken);
    }
}

using PrinterTest = DeviceTest;

TEST_F(PrinterTest, PassThroughBytesWithControlStringsAndEscapeSequences) {
    // The two characters "_[" in a setting stand for one ESC byte, so "_[E" is stored as ESC E.
    device_set_printer_control(7, "_[E");        // Ctrl+N: ESC E
    device_set_printer_control(3, "ABCDEFGHIJ"); // Ctrl+R: cut to seven
    // With printZero set, byte 0xFE prints as a NUL. A real NUL in the text cannot do that, since
    // it turns itself and everything after it into blanks: AB, NUL, C, D comes out as AB and three
    // blanks.
    output_device_state().printZero = 1;
    struct Case {
        const char* name;
        std::string text;
        std::string printed;
    };
    // Expected texts that hold a NUL are built with an explicit length, or they would end at it.
    // The ESC E literal is written in two pieces because "\x1bE" would be read as one longer hex
    // escape.
    const Case cases[] = {
        {"plain text", "ABC\n", "ABC\n"},
        {"form feed", "A\fB", "A\r\fB"},
        {"carriage return", "A\rB", "A\rB"},
        {"control string", std::string("X\x0eY", 3),
         "X\x1b"
         "EY"},
        {"control string cut to seven", "\x12", "ABCDEFG"},
        {"default control strings", "\x0f\x10\x11\x14\x18\x19", "\x0f\x10\x11\x14\x18\x19"},
        {"other control bytes", "\x01\x07\t", "\x01\x07\t"},
        {"print zero", "A\xfe", std::string("A\0", 2)},
        {"NUL pads with blanks", std::string("AB\0CD", 5), "AB   "},
        {"an escape sequence whole", "\x1b[1mX", "\x1b[1mX"},
        {"a control byte ends a sequence", "\x1b[\nZ", "\x1b[\nZ"},
        {"four bytes end a sequence", "\x1b[12;3m", "\x1b[12;3m"},
        {"ESC [ 5 i is only passed on", "\x1b[5iQ", "\x1b[5iQ"},
        {"an unfinished sequence at the end", "X\x1b[", "X\x1b["},
        {"a sequence ended by ESC", "\x1b[\x1b[1m", "\x1b[\x1b[1m"},
    };
    const std::string file = dir_ / "print.prn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The print file is opened for appending, so the output of the previous case has to go
        // first.
        std::remove(file.c_str());
        COutputDevice().OpenOutputFile(file);
        output_device_state().selector = OUTPUT_PRINTER;
        COutputDevice().WriteString(c.text);
        // ESC [ 5 i and the other sequences must leave the selector alone when the printer is
        // already chosen.
        EXPECT_EQ(output_device_state().selector, OUTPUT_PRINTER);
        COutputDevice().OpenOutputFile(std::string());
        EXPECT_EQ(read_file(file), c.printed);
    }
    // Line ends and form feeds set the position back; nothing moves it on.
    int line = -1, column = -1;
    // Starting at -1 makes the zeros below prove that the call filled in both values.
    device_get_position(&line, &column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0);
}

// A slot holds at most seven characters and a closing NUL. An empty value stores the slot's own
// control byte, 0x19 for slot 0. An underscore that is not followed by a bracket stays as it is,
// as in "AB_".
TEST_F(PrinterTest, PrinterControlStringsFromTheirSettings) {
    const struct {
        int slot;
        const char* value;
        std::string stored; // all eight bytes
    } cases[] = {
        {0, "", std::string("\x19\0\0\0\0\0\0\0", 8)},
        {0, "_[(s3B", std::string("\x1b(s3B\0\0\0", 8)},
        {1, "ABCDEFGHIJ", std::string("ABCDEFG\0", 8)},
        {2, "AB_", std::string("AB_\0\0\0\0\0", 8)},
        {8, "XY", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Setting a slot does not clear it first, so the order of the cases counts: slot 0 gets
        // its empty value before the longer one, whose expected tail of NULs relies on that.
        device_set_printer_control(c.slot, c.value);
        // Slot 8 lies past the last one. The call has to put up with it, but there is no slot to
        // compare, and reading it here would run off the array.
        if (c.slot >= PRINTER_CONTROL_COUNT) continue;
        const BYTE* slot = output_device_state().printerControls[c.slot];
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot), PRINTER_CONTROL_SIZE), c.stored);
    }
    // A shorter value leaves the rest of the slot as it was.
    device_set_printer_control(1, "xy");
    // Slot 1 still held ABCDEFG from the loop, so only A and B are replaced and C to G remain part
    // of the string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(output_device_state().printerControls[1]), 8),
              std::string("xyCDEFG\0", 8));
}

// ESC [ 5 i moves output from the screen to the printer and ESC [ 4 i brings it back, all within
// one WriteString. The sequences themselves reach neither side: the file gets just ABC, and DEF
// starts in the first column of the screen.
TEST_F(PrinterTest, ScreenTextHandsOverToThePrinterAndBack) {
    HeadlessTerminalView view(25, 80);
    TerminalCreate(&view, 25, 80, 0, 7);
    // The hooks tie the terminal to the output device, which owns the selector and the print file.
    TerminalSetHooks(device_terminal_hooks());
    const std::string file = dir_ / "print.prn";
    COutputDevice().OpenOutputFile(file);
    COutputDevice().WriteString("\x1b[5iABC\x1b[4iDEF");
    EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
    COutputDevice().OpenOutputFile(std::string());
    EXPECT_EQ(read_file(file), "ABC");
    EXPECT_EQ(view.RowText(0).substr(0, 4), "DEF ");
    // The terminal was given the address of the local view, so it is taken down before the view
    // goes out of scope.
    TerminalDestroy();
}

// Having no print file is not an error: the text is dropped without a box. A file that cannot be
// opened or written ends the program instead, with EXIT_PRINT_FILE_FAILED.
TEST_F(PrinterTest, WithoutAPrintFileOutputVanishesAndFailuresEndTheProgram) {
    output_device_state().selector = OUTPUT_PRINTER;
    COutputDevice().WriteString("lost");
    EXPECT_TRUE(BoxLog::texts().empty());
    EXPECT_EQ(ExitCodeOf([&] { COutputDevice().OpenOutputFile(dir_ / "no/such/folder/x.prn"); }),
              EXIT_PRINT_FILE_FAILED);
    // A failed open must leave no handle behind, so later printer output is dropped again.
    EXPECT_EQ(output_device_state().printFile, -1);
    // A disk that is full.
    COutputDevice().OpenOutputFile("/dev/full");
    // The selector is still on the printer, so the single byte goes to the full disk. The exit has
    // to come from WriteString itself, not from a later close.
    EXPECT_EQ(ExitCodeOf([&] { COutputDevice().WriteString("X"); }), EXIT_PRINT_FILE_FAILED);
}

TEST_F(PrinterTest, ThePrintFileIsAppendedTo) {
    const std::string file = dir_ / "print.prn";
    dir_.write("print.prn", "old;");
    Cell name(file.c_str());
    verb_open_print_file(name);
    output_device_state().selector = OUTPUT_PRINTER;
    device_write_text("new");
    // An empty name lets go of the print file before it is read back.
    verb_open_print_file(Cell(""));
    EXPECT_EQ(read_file(file), "old;new");
}

using CommDeviceTest = DeviceTest;

// The second argument of verb_open_device decides what a failure does: nonzero leaves the status
// in the error nouns and returns, zero ends the program with EXIT_COMM_DEVICE_FAILED. The codes
// are the Windows ones: 2 not found, 5 access denied, 87 invalid parameter.
TEST_F(CommDeviceTest, OpeningAPortReportsAndFailuresEndTheProgramUnlessQuiet) {
    TempDir other;
    // COM6 is mapped to a path that does not exist, so its name is accepted and the failure comes
    // from opening the device.
    set_comm_port_device(6, (other / "missing").c_str());
    struct Case {
        const char* text;
        int code; // the status in the error nouns
        bool opened;
    } cases[] = {
        {"COM5,19200,8,N,1", 0, true},    {"com5", 0, true},
        {"COM5 ,2400", 0, true},          {"COM12", 2, false}, // no port of that name, and never COM1
        {"COM1X,9600", 2, false},         {"COM5/../x", 2, false},
        {"COMMAND.TXT", 2, false},        {"COM6,9600", 2, false}, // the device does not exist
        {"COM5,9600,7,E,1,5", 87, false}, // one and a half stop bits need five data bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Cell text(c.text), quiet;
        value_set_int(quiet, 1);
        verb_open_device(text, quiet);
        EXPECT_EQ(ErrorCode(), c.code);
        // A failed open also leaves the previous device closed: COM5 is open from the third case
        // when COM12 is tried, and afterwards nothing is.
        EXPECT_EQ(comm_device_is_open(), c.opened);
        if (!c.opened) {
            value_set_int(quiet, 0);
            EXPECT_EQ(ExitCodeOf([&] { verb_open_device(text, quiet); }), EXIT_COMM_DEVICE_FAILED);
            EXPECT_FALSE(comm_device_is_open());
        }
    }
    // TearDown only undoes the mapping of the test port, so this one is removed here.
    set_comm_port_device(6, nullptr);
    EXPECT_EQ(ErrorText(), "The COM port parameters are incorrect");
    verb_open_device(Cell("COM12"), Cell("1"));
    EXPECT_EQ(ErrorText(), "The system cannot find the file specified (probably wrong COM name).");

    // The settings reach the line; a port in use is busy.
    verb_open_device(Cell("COM5,19200"), Cell("1"));
    // The settings are read back from the open handle, not from the device's own fields, to show
    // that they were applied to the line.
    DCB dcb;
    ASSERT_TRUE(GetCommState(output_device_state().commPort, &dcb));
    EXPECT_EQ(dcb.BaudRate, 19200u);
    HANDLE busy = OpenCommPort(kTestPort);
    EXPECT_EQ(busy, INVALID_HANDLE_VALUE);
    // An empty text closes the device, and the port is free again.
    verb_open_device(Cell(""), Cell("0"));
    EXPECT_FALSE(comm_device_is_open());
    busy = OpenCommPort(kTestPort);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    // Now the test itself holds the port, so the device is the one refused.
    verb_open_device(Cell("COM5"), Cell("1"));
    EXPECT_EQ(ErrorCode(), 5);
    EXPECT_EQ(ErrorText(), "The system cannot set the COM port (probably busy COM port).");
    // This handle belongs to the test and not to the device state, so TearDown would not close it.
    CloseCommPort(busy);
}

// A format is a width and, after the point, the number of decimals. Texts are padded or cut to the
// width, and a width of zero or less sends nothing but the terminator. For numbers a width of 0
// means as wide as needed: 7 under "0.1" goes out as 7.0. Under "8.2", 1234.5 becomes 1,234.50,
// which fills the eight places exactly.
TEST_F(CommDeviceTest, SendingWritesTheValueAndTheTerminator) {
    verb_open_device(Cell(kTestPort), Cell("1"));
    ASSERT_TRUE(comm_device_is_open());
    send_term_char = {1, 13};
    struct Case {
        const char* name;
        const char* format; // nullptr: a plain send
        const char* value;
        std::string sent;
    } cases[] = {
        {"a text", nullptr, "t:HELLO", "HELLO\r"},
        {"a number", nullptr, "n:12.5", "12.5\r"},
        {"binary data is not written", nullptr, "b:XYZ", "\r"},
        {"a text to its width", "5", "t:AB", "AB   \r"},
        {"a text cut", "2", "t:ABCD", "AB\r"},
        {"a text of width 0", "0", "t:AB", "\r"},
        {"a negative width", "-3", "t:AB", "\r"},
        {"a number formatted", "8.2", "n:1234.5", "1,234.50\r"},
        {"a number in an automatic width", "0.1", "n:7", "7.0\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cell value;
        make(value, c.value);
        // Put back to the screen each time, so that the check below shows the send itself chose
        // the port.
        output_device_state().selector = OUTPUT_SCREEN;
        if (c.format)
            verb_send_formatted(Cell(c.format), value);
        else
            verb_send_value(value);
        EXPECT_EQ(output_device_state().selector, OUTPUT_COMM);
        // Reading exactly the expected number of bytes empties the line for the next case.
        EXPECT_EQ(line_.receive(c.sent.size()), c.sent);
    }
    // A NUL and what follows go out as blanks.
    Cell nul;
    // The length is given because a plain C string would end at the NUL.
    nul.set_bytes("AB\0CD", 5, VALUE_TEXT);
    verb_send_value(nul);
    EXPECT_EQ(line_.receive(6), "AB   \r");
    EXPECT_TRUE(BoxLog::texts().empty());
}

// The box counts are running totals: one for the plain send, three more for the three bytes of
// width 3, and one for the receive, which leaves its result cell untouched.
TEST_F(CommDeviceTest, WithoutADeviceSendsAndReceivesOnlyComplain) {
    Cell value("ABC"), result("unchanged");
    verb_send_value(value);
    EXPECT_EQ(BoxLog::texts().size(), 1u);
    // The formatted send does not look first: each byte complains.
    verb_send_formatted(Cell("3"), value);
    EXPECT_EQ(BoxLog::texts().size(), 4u);
    verb_receive(result);
    EXPECT_EQ(BoxLog::texts().size(), 5u);
    EXPECT_EQ(bytes_of(result), "unchanged");
}

// In a receive format the whole part is the byte count and the two decimals are seconds, so
// "10.05" asks for ten bytes and waits up to five seconds. The cases build on each other: ABCDEF
// is sent once, the first case takes ABC and the second finds DEF. The terminator or NUL that ends
// a text is taken off the line but not put in the result.
TEST_F(CommDeviceTest, ReceivingStopsAtTimeOutsTerminatorsNulsAndCounts) {
    verb_open_device(Cell(kTestPort), Cell("1"));
    struct Case {
        const char* name;
        const char* format; // nullptr: a plain receive
        std::string sent;   // by the peer before the receive
        bool terminator;
        std::string got;
        DWORD waited; // milliseconds on the clock
    } cases[] = {
        {"up to the count", "3.01", "ABCDEF", false, "ABC", 0},
        {"the rest, then a time-out", "10.05", "", false, "DEF", 5000},
        {"each byte waits the seconds", "10.05", "", false, "", 5000},
        {"a count of 0 is 2048", "0.02", "XY", false, "XY", 2000},
        {"a NUL ends the text", "10.01", std::string("AB\0CD", 5), false, "AB", 0},
        {"and the next goes on after it", "10.01", "", false, "CD", 1000},
        {"the terminator ends the text", nullptr, "LINE1\rLINE2\r", true, "LINE1", 0},
        {"one line each time", nullptr, "", true, "LINE2", 0},
        {"no seconds: an hour", nullptr, "", true, "", COMM_LONGEST_WAIT_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        receive_term_char = {static_cast<BYTE>(c.terminator ? 1 : 0), 13};
        // The bytes are on the line before the receive starts, so a case that gets all it needs
        // shows no waiting.
        if (!c.sent.empty()) line_.send(c.sent);
        Cell result;
        // The tick count comes from the virtual clock, so even the longest wait takes no real time
        // and can be compared exactly.
        const DWORD start = GetTickCount();
        if (c.format)
            verb_receive_counted(Cell(c.format), result);
        else
            verb_receive(result);
        EXPECT_EQ(bytes_of(result), c.got);
        EXPECT_EQ(result->type, VALUE_TEXT);
        EXPECT_EQ(Length(), static_cast<int>(c.got.size()));
        EXPECT_EQ(GetTickCount() - start, c.waited);
        // Every receive first sends the preceding character (Ctrl+R unless the settings say otherwise).
        EXPECT_EQ(line_.receive(1), "\x12");
    }
}

// A pending interrupt is looked at before any byte is taken: the result is the single byte 0xFF,
// the counter goes back to zero, and AB stays on the line for the next receive.
TEST_F(CommDeviceTest, AnInterruptEndsAReceiveWithByte255) {
    verb_open_device(Cell(kTestPort), Cell("1"));
    receive_preceed_char.on = 0;
    line_.send("AB");
    InterruptCounter = 2;
    Cell result;
    verb_receive(result);
    EXPECT_EQ(bytes_of(result), "\xff");
    EXPECT_EQ(InterruptCounter, 0);
    verb_receive_counted(Cell("2.01"), result);
    EXPECT_EQ(bytes_of(result), "AB");
}

// A name that is no COM port opens a file, and sends are added at its end. The first send has no
// terminator, since none is switched on yet; the second writes x padded to three places and then
// the exclamation mark.
TEST_F(CommDeviceTest, AFileDeviceIsAppendedToAndCannotBeReceivedFrom) {
    const std::string file = dir_ / "log.txt";
    dir_.write("log.txt", "start;");
    verb_open_device(Cell(file.c_str()), Cell("0"));
    EXPECT_EQ(ErrorCode(), 0);
    verb_send_value(Cell("more"));
    send_term_char = {1, '!'};
    verb_send_formatted(Cell("3"), Cell("x"));
    Cell result("kept");
    // Here -1 means that the program went on: a receive from a file only sets code 6, the invalid
    // handle, and keeps the old result.
    EXPECT_EQ(ExitCodeOf([&] { verb_receive(result); }), -1);
    EXPECT_EQ(ErrorCode(), 6);
    EXPECT_EQ(bytes_of(result), "kept");
    verb_open_device(Cell(""), Cell("0"));
    EXPECT_EQ(read_file(file), "start;morex  !");

    // A file that cannot be made.
    EXPECT_EQ(ExitCodeOf([&] { verb_open_device(Cell((dir_ / "no/such/x").c_str()), Cell("0")); }),
              EXIT_COMM_DEVICE_FAILED);
    verb_open_device(Cell((dir_ / "no/such/x").c_str()), Cell("1"));
    EXPECT_EQ(ErrorCode(), 2);
}

// The quiet flag covers the opening only. A write that fails later ends the program even though
// the port was opened quietly.
TEST_F(CommDeviceTest, AHungUpLineEndsTheProgramOnWrite) {
    verb_open_device(Cell(kTestPort), Cell("1"));
    line_.hang_up();
    EXPECT_EQ(ExitCodeOf([&] { verb_send_value(Cell("X")); }), EXIT_COMM_DEVICE_FAILED);
}

TEST_F(CommDeviceTest, TelephonyIsNotAvailable) {
    // The first call of each verb after an unload answers differently from the next one, so state
    // left by an earlier test would upset the codes. Dialing and asking for the location count
    // separately: the third case sees the first-call code again.
    telephony_unload();
    Cell country("x"), city("y");
    const struct {
        bool dial;
        int code;
        const char* text;
    } cases[] = {{true, static_cast<int>(0x80000049), "Unknown error"},
                 {true, -16, "Request failed"},
                 {false, static_cast<int>(0x80000049), "Unknown error"},
                 {false, -16, "Request failed"}};
    for (const auto& c : cases) {
        if (c.dial)
            verb_dial(Cell("5551234"), Cell("APP"), Cell("Party"), Cell("Note"));
        else
            verb_telephony_location(country, city);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(ErrorText(), c.text);
    }
    // The location verb empties both cells although it fails, so their old x and y are gone.
    EXPECT_EQ(bytes_of(country), "");
    EXPECT_EQ(bytes_of(city), "");
    telephony_unload();
}

// Each verb shows one box and returns, without ending the program.
TEST_F(CommDeviceTest, FileTransferVerbsSayTheyAreNotOffered) {
    Cell a, b;
    verb_send_file(a, b);
    verb_receive_file(a, b);
    EXPECT_EQ(BoxLog::texts(),
              (std::vector<std::string>{"The verb SEND FILE is not supported under OSTREL 5",
                                        "The verb RECEIVE FILE is not supported under OSTREL 5"}));
}

} // namespace
