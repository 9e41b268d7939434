// The output device: every character a verb writes goes to one of three devices, chosen by the process-wide
// selector: the terminal screen, the printer pass-through (a print file written byte by byte, with the
// printer's control strings in place of some control bytes) or the communications device (a serial port, or a
// file opened for appending). `COutputDevice` is the small object each writer builds on the stack: it routes
// bytes by the selector, opens the communications device from a device text such as "COM2,9600,8,N,1", and
// reads from the serial port.
//
// One thread. The state below is process-wide: the selector, the open communications device and print file,
// the print settings that the start-up reads, and the telephony verbs' library. A new `COutputDevice` is made
// for every write, so an escape sequence that the printer pass-through collects never carries over from one
// write to the next.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/base/types.h"
#include "platform/devices/libraries.h"
#include "runtime/terminal/terminal.h"

// The devices of `OutputDeviceState::selector`; any other value discards output.
constexpr int OUTPUT_SCREEN = 0;
constexpr int OUTPUT_PRINTER = 1;
constexpr int OUTPUT_COMM = 2;

// Printer control strings: one per control byte (Ctrl+Y, X, T, R, Q, P, O, N in slots 0 to 7), each up to 7
// bytes and a NUL.
constexpr int PRINTER_CONTROL_COUNT = 8;
constexpr int PRINTER_CONTROL_SIZE = 8;

// The most bytes one counted read or receive hands back, whatever count it is given.
constexpr int COUNTED_TRANSFER_LIMIT = 1 << 20;
// What a read or receive without a count (or with a count of 0) takes at most.
constexpr int DEFAULT_TRANSFER_COUNT = 2048;

// The count of bytes a verb asks to read or receive: the default when it is not positive, and never beyond
// the limit.
int transfer_count(LONG count);

// The message of the system-error box shown when a send or receive finds no communications device open.
constexpr LONG MESSAGE_NO_COMM_DEVICE = 52012;

// Exit codes of device failures: the print file, and the communications device.
constexpr int EXIT_PRINT_FILE_FAILED = 10;
constexpr int EXIT_COMM_DEVICE_FAILED = 12;

// The telephony verbs' library, loaded on first use, and its two functions, each looked up on its first
// call and then kept (or known to be missing).
struct TelephonyFunction {
    const char* name;
    bool looked = false;
    FARPROC address = nullptr;
};
struct TelephonyLibrary {
    bool loaded = false;
    HMODULE module = nullptr;
    TelephonyFunction makeCall{"tapiRequestMakeCallA"};
    TelephonyFunction location{"tapiGetLocationInfoA"};
};

struct OutputDeviceState {
    // OUTPUT_SCREEN, OUTPUT_PRINTER or OUTPUT_COMM.
    int selector = OUTPUT_SCREEN;
    // The communications device: an open serial port, or a file opened for appending (-1 when none).
    HANDLE commPort = INVALID_HANDLE_VALUE;
    int commFile = -1;
    // The print file of the printer pass-through; output to the printer is dropped while it is -1.
    int printFile = -1;
    // Page size of the printer output (settings "PRINT LINES" and "PRINT COLS"), and the position on the
    // page: carriage return, line feed and form feed set it back; nothing advances it.
    int printPageLines = 60;
    int printPageColumns = 80;
    int printLine = 0;
    int printColumn = 0;
    // Setting "PRINT ZERO" other than "NO": byte 254 goes to the print file as 0.
    BYTE printZero = 0;
    // The printer control strings; each holds its own control byte until the start-up replaces it.
    BYTE printerControls[PRINTER_CONTROL_COUNT][PRINTER_CONTROL_SIZE] = {{25}, {24}, {20}, {18},
                                                                         {17}, {16}, {15}, {14}};
    TelephonyLibrary telephony;
};

OutputDeviceState& output_device_state();

// True while a serial port or an append file is open as the communications device.
bool comm_device_is_open();

class COutputDevice {
public:
    COutputDevice();

    // Writes the bytes to the device the selector names.
    void Write(int length, const BYTE* bytes);
    void WriteString(const std::string& text);
    // Opens the communications device from a device text (see the .cpp); an empty text closes it. The outcome
    // goes to the error nouns (class 3); a failure ends the program with exit code 12 unless `quiet` is 1.
    void Open(const std::string& deviceText, int quiet);
    // Closes the print file and, for a name that is not empty, opens that file for appending (created when
    // missing). A failure ends the program with exit code 10.
    void OpenOutputFile(const std::string& name);
    // Reads up to `count` bytes from the serial port into the result cell, waiting at most `seconds` for each
    // (an hour when 0); `length_cell` gets their number.
    void ReceiveBytes(int count, int seconds, ValueCell* result);

    // Reads the speed, data bits, parity and stop-bit fields of a device text over the current values: the
    // fields after the first comma, a missing field repeating the last one present. A text without a comma
    // changes nothing.
    void ParseSettings(const std::string& deviceText);

    // The line settings while a device text is parsed: parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop
    // bits 0 one, 1 one and a half, 2 two.
    int baudRate;
    int dataBits;
    int parity;
    int stopBits;
    // The escape sequence the printer pass-through is collecting: ESC and up to 3 more bytes.
    BYTE escBytes[4];
    int escCount;

private:
    void PassThrough(int length, const BYTE* bytes);
    void CommWrite(int length, const BYTE* bytes);
    void OpenPort(const std::string& name, const std::string& deviceText, int quiet);
    void OpenAppendFile(const std::string& name, int quiet);
    void Fail(DWORD error, int quiet);
};

// The output device for C callers.
int device_write_value(ValueCell* value);
int device_write_formatted(ValueCell* format, ValueCell* value);
void device_write_bytes(int length, const BYTE* bytes);
void device_write_text(const char* text);
void device_get_position(int* line, int* column);
void device_get_page_size(int* lines, int* columns);

// The terminal's printer pass-through: the text after ESC [ 5 i goes to the printer until ESC [ 4 i.
void device_printer_pass_through(int length, const BYTE* bytes);
// The terminal's hooks as the program puts them in place (TerminalSetHooks): the printer pass-through.
TerminalHooks device_terminal_hooks();

// Stores a printer control string from its setting: an empty value changes nothing; the first 7 characters
// are copied from the start of the slot, '_' and the character after it becoming that character's code
// minus 64.
void device_set_printer_control(int slot, const std::string& value);

// The bytes a value is written as: a text as it stands, a number as its text (14 significant digits), binary
// data as its bytes.
std::string value_written_text(ValueCell* value);
// The text a value is written as in a field of `width` (at least 0) with `decimals`: a text cut or padded
// with blanks to the width, a number formatted with thousands separators (an automatic width for 0), binary
// data as its bytes.
std::string value_text_to_width(ValueCell* value, int width, int decimals);
