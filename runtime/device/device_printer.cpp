// The printer pass-through: text for the printer goes byte by byte into the print file, escape sequences
// whole, with the printer's control strings in place of their control bytes, until ESC [ 4 i hands the rest
// of the text back to the screen.
#include <algorithm>
#include <string>

#include "core/base/exit_program.h"
#include "platform/base/lowfile.h"
#include "runtime/device/output_device.h"
#include "runtime/terminal/terminal.h"

namespace {

constexpr BYTE kEsc = 27;
constexpr BYTE kLineFeed = 10;
constexpr BYTE kFormFeed = 12;
constexpr BYTE kCarriageReturn = 13;
constexpr BYTE kPrintZeroByte = 254;
// The collected sequence that ends the pass-through.
constexpr BYTE kPrinterOff[4] = {kEsc, '[', '4', 'i'};

// The slot of the control string that stands for a control byte, or -1.
int control_slot(BYTE b) {
    switch (b) {
    case 25:
        return 0; // Ctrl+Y
    case 24:
        return 1; // Ctrl+X
    case 20:
        return 2; // Ctrl+T
    case 18:
        return 3; // Ctrl+R
    case 17:
        return 4; // Ctrl+Q
    case 16:
        return 5; // Ctrl+P
    case 15:
        return 6; // Ctrl+O
    case 14:
        return 7; // Ctrl+N
    default:
        return -1;
    }
}

bool is_letter(BYTE b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

bool is_control(BYTE b) {
    return b < 32 || b == 127;
}

// The bytes of one write on their way to the print file, handed to the file in one go when the write ends
// (or before the screen takes over). Nothing goes anywhere while no print file is open.
class PrintFileOutput {
public:
    PrintFileOutput() : s_(output_device_state()) {}

    void Byte(BYTE b) {
        switch (b) {
        case kLineFeed:
            Put(b);
            s_.printColumn = 0;
            break;
        case kFormFeed:
            Put(kCarriageReturn);
            Put(kFormFeed);
            s_.printLine = s_.printColumn = 0;
            break;
        case kCarriageReturn:
            Put(b);
            s_.printColumn = 0;
            break;
        default:
            if (int slot = control_slot(b); slot >= 0) {
                const BYTE* control = s_.printerControls[slot];
                for (int i = 0; i < PRINTER_CONTROL_SIZE && control[i]; ++i)
                    Put(control[i]);
            } else {
                Put(b);
            }
            break;
        }
    }
    // Bytes that go to the file as they are (an escape sequence).
    void Raw(const BYTE* bytes, int count) {
        for (int i = 0; i < count; ++i)
            Put(bytes[i]);
    }
    // A write that fails ends the program with exit code 10.
    void Flush() {
        std::string bytes;
        bytes.swap(pending_);
        if (bytes.empty() || s_.printFile < 0) return;
        const int n = _write(s_.printFile, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (n < 0 || static_cast<size_t>(n) != bytes.size()) ExitProgramWithCode(EXIT_PRINT_FILE_FAILED);
    }

private:
    void Put(BYTE b) { pending_.push_back(static_cast<char>(b == kPrintZeroByte && s_.printZero ? 0 : b)); }

    OutputDeviceState& s_;
    std::string pending_;
};

} // namespace

void COutputDevice::PassThrough(int length, const BYTE* bytes) {
    PrintFileOutput out;
    bool padding = false; // a NUL and everything after it go out as blanks
    for (int i = 0; i < length; ++i) {
        padding = padding || bytes[i] == 0;
        const BYTE b = padding ? ' ' : bytes[i];
        if (escCount > 0 && is_control(b)) {
            // A control byte ends the collection unread; it is then handled as usual.
            out.Raw(escBytes, escCount);
            escCount = 0;
        }
        if (escCount == 0) {
            if (b == kEsc)
                escCount = 1;
            else
                out.Byte(b);
            continue;
        }
        // The collection never outgrows its buffer: it is sent on as soon as it fills.
        const size_t at = std::min(static_cast<size_t>(escCount), sizeof escBytes - 1);
        escBytes[at] = b;
        escCount = static_cast<int>(at) + 1;
        if (!is_letter(b) && escCount < static_cast<int>(sizeof escBytes)) continue;
        const bool printerOff = escCount == static_cast<int>(sizeof kPrinterOff) &&
                                std::equal(escBytes, escBytes + escCount, kPrinterOff);
        if (!printerOff) {
            out.Raw(escBytes, escCount);
            escCount = 0;
            continue;
        }
        escCount = 0;
        out.Flush();
        output_device_state().selector = OUTPUT_SCREEN;
        TerminalWrite(length - i - 1, bytes + i + 1);
        return;
    }
    // A sequence left unfinished at the end of the write goes out as it stands.
    out.Raw(escBytes, escCount);
    escCount = 0;
    out.Flush();
}

void device_printer_pass_through(int length, const BYTE* bytes) {
    output_device_state().selector = OUTPUT_PRINTER;
    COutputDevice().Write(length, bytes);
}

TerminalHooks device_terminal_hooks() {
    TerminalHooks hooks;
    hooks.passThrough = device_printer_pass_through;
    return hooks;
}

void device_set_printer_control(int slot, const std::string& value) {
    if (slot < 0 || slot >= PRINTER_CONTROL_COUNT || value.empty()) return;
    const std::string text = value.substr(0, PRINTER_CONTROL_SIZE - 1);
    BYTE* control = output_device_state().printerControls[slot];
    int at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        BYTE b = static_cast<BYTE>(text[i]);
        if (b == '_' && i + 1 < text.size()) b = static_cast<BYTE>(static_cast<BYTE>(text[++i]) - 64);
        control[at++] = b;
    }
}

void COutputDevice::OpenOutputFile(const std::string& name) {
    OutputDeviceState& s = output_device_state();
    if (s.printFile >= 0) {
        const int closed = _close(s.printFile);
        s.printFile = -1;
        if (closed != 0) ExitProgramWithCode(EXIT_PRINT_FILE_FAILED);
    }
    if (name.empty()) return;
    s.printFile = _open(name.c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (s.printFile < 0) ExitProgramWithCode(EXIT_PRINT_FILE_FAILED);
}
