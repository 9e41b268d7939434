// The communications device: opening it from a device text, writing to it and receiving from the serial port.
//
// A device text is either a port with its line settings, "COM2,9600,8,N,1" (COM1 to COM9, then speed, data
// bits, parity and stop bits), or the name of a file that output is appended to.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/base/exit_program.h"
#include "core/config/serial_chars.h"
#include "core/messages/message_file.h"
#include "core/values/standard_cells.h"
#include "platform/base/codepage.h"
#include "platform/base/lowfile.h"
#include "platform/base/paths.h"
#include "platform/base/trim.h"
#include "platform/devices/comm.h"
#include "runtime/device/output_device.h"
#include "runtime/terminal/run_interrupt.h"

namespace {

constexpr int kSlowestBaud = 300;
constexpr int kFastestBaud = 256000;
constexpr int kDefaultBaud = 9600;
constexpr int kDefaultDataBits = 8;
// The byte a receive adds when the user interrupts it.
constexpr BYTE kInterruptedByte = 255;

void report(DWORD code) {
    CMessageFile().ErrorText(static_cast<int>(code), ERROR_CLASS_SERIAL);
}

void close_comm_device() {
    OutputDeviceState& s = output_device_state();
    if (s.commPort != INVALID_HANDLE_VALUE) CloseCommPort(s.commPort);
    if (s.commFile >= 0) _close(s.commFile);
    s.commPort = INVALID_HANDLE_VALUE;
    s.commFile = -1;
}

// The port name of a device text: the text before its first comma, without trailing blanks.
std::string port_name_of(const std::string& text) {
    std::string name = text.substr(0, text.find(','));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

int parity_of(const std::string& field) {
    const std::string text = trim_left(field, " \t\n\v\f\r");
    switch (text.empty() ? 0 : ascii_upper_char(text[0])) {
    case 'O':
        return 1;
    case 'E':
        return 2;
    case 'M':
        return 3;
    case 'S':
        return 4;
    default:
        return 0;
    }
}

int stop_bits_of(const std::string& field) {
    const std::string text = trim_left(field, " \t\n\v\f\r");
    if (text == "1.5" || text == "1,5") return 1;
    if (text == "2") return 2;
    return 0;
}

} // namespace

bool comm_device_is_open() {
    const OutputDeviceState& s = output_device_state();
    return s.commPort != INVALID_HANDLE_VALUE || s.commFile >= 0;
}

void COutputDevice::ParseSettings(const std::string& deviceText) {
    const size_t comma = deviceText.find(',');
    if (comma == std::string::npos) return;
    // Speed, data bits and parity end at the next comma; the stop bits take the whole rest of the text.
    std::string fields[4];
    std::string rest = deviceText.substr(comma + 1);
    int present = 0;
    for (; present < 4; ++present) {
        const size_t next = present < 3 ? rest.find(',') : std::string::npos;
        fields[present] = rest.substr(0, next);
        if (next == std::string::npos) {
            ++present;
            break;
        }
        rest = rest.substr(next + 1);
    }
    for (int i = present; i < 4; ++i)
        fields[i] = fields[present - 1];

    const long baud = std::atol(fields[0].c_str());
    baudRate = baud < kSlowestBaud || baud > kFastestBaud ? kDefaultBaud : static_cast<int>(baud);
    const long bits = std::atol(fields[1].c_str());
    dataBits = bits < 5 || bits > 8 ? kDefaultDataBits : static_cast<int>(bits);
    parity = parity_of(fields[2]);
    stopBits = stop_bits_of(fields[3]);
}

void COutputDevice::Fail(DWORD error, int quiet) {
    report(error);
    if (quiet != 1) ExitProgramWithCode(EXIT_COMM_DEVICE_FAILED);
}

void COutputDevice::Open(const std::string& deviceText, int quiet) {
    close_comm_device();
    if (deviceText.empty()) return;
    const std::string head = ascii_upper(deviceText.substr(0, 3));
    if (head == "COM")
        OpenPort(port_name_of(deviceText), deviceText, quiet);
    else
        OpenAppendFile(deviceText, quiet);
}

void COutputDevice::OpenPort(const std::string& name, const std::string& deviceText, int quiet) {
    // Only a whole port name counts: "COM12" or "COM1X" is no port, and never COM1.
    if (comm_port_number(name) == 0) return Fail(ERROR_FILE_NOT_FOUND, quiet);
    HANDLE port = OpenCommPort(name.c_str());
    if (port == INVALID_HANDLE_VALUE) return Fail(GetLastError(), quiet);
    DCB dcb;
    if (!GetCommState(port, &dcb)) {
        const DWORD error = GetLastError();
        CloseCommPort(port);
        return Fail(error, quiet);
    }
    baudRate = static_cast<int>(dcb.BaudRate);
    dataBits = dcb.ByteSize;
    parity = dcb.Parity;
    stopBits = dcb.StopBits;
    ParseSettings(deviceText);
    dcb.BaudRate = static_cast<DWORD>(baudRate);
    dcb.ByteSize = static_cast<BYTE>(dataBits);
    dcb.Parity = static_cast<BYTE>(parity);
    dcb.StopBits = static_cast<BYTE>(stopBits);
    if (!SetCommState(port, &dcb)) {
        const DWORD error = GetLastError();
        CloseCommPort(port);
        return Fail(error, quiet);
    }
    output_device_state().commPort = port;
    report(ERROR_SUCCESS);
}

void COutputDevice::OpenAppendFile(const std::string& name, int quiet) {
    const int fd = _open(name.c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return Fail(error_from_errno(errno), quiet);
    output_device_state().commFile = fd;
    report(ERROR_SUCCESS);
}

void COutputDevice::CommWrite(int length, const BYTE* bytes) {
    OutputDeviceState& s = output_device_state();
    if (!comm_device_is_open()) {
        for (int i = 0; i < length; ++i)
            CMessageFile().ShowSystemError(MESSAGE_NO_COMM_DEVICE);
        return;
    }
    // A NUL and everything after it go out as blanks.
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    const size_t nul = out.find('\0');
    if (nul != std::string::npos) out.replace(nul, std::string::npos, out.size() - nul, ' ');
    bool written;
    if (s.commPort != INVALID_HANDLE_VALUE) {
        DWORD n = 0;
        written =
            WriteCommPort(s.commPort, out.data(), static_cast<DWORD>(out.size()), &n) && n == out.size();
    } else {
        written =
            _write(s.commFile, out.data(), static_cast<unsigned>(out.size())) == static_cast<int>(out.size());
    }
    if (!written) ExitProgramWithCode(EXIT_COMM_DEVICE_FAILED);
}

void COutputDevice::ReceiveBytes(int count, int seconds, ValueCell* result) {
    OutputDeviceState& s = output_device_state();
    if (!comm_device_is_open()) {
        CMessageFile().ShowSystemError(MESSAGE_NO_COMM_DEVICE);
        return;
    }
    // Only a serial port can be read: a file device reports that its handle is no port.
    COMMTIMEOUTS timeouts;
    if (s.commPort == INVALID_HANDLE_VALUE || !GetCommTimeouts(s.commPort, &timeouts)) {
        report(ERROR_INVALID_HANDLE);
        return;
    }
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant =
        seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : COMM_LONGEST_WAIT_MS;
    if (!SetCommTimeouts(s.commPort, &timeouts)) ExitProgramWithCode(EXIT_COMM_DEVICE_FAILED);

    if (receive_preceed_char.on) {
        DWORD n = 0;
        if (!WriteCommPort(s.commPort, &receive_preceed_char.ch, 1, &n) || n != 1)
            ExitProgramWithCode(EXIT_COMM_DEVICE_FAILED);
    }
    count = std::min(count, COUNTED_TRANSFER_LIMIT);
    std::string bytes;
    while (static_cast<int>(bytes.size()) < count) {
        if (TerminalCheckInterrupt() == 1) {
            bytes.push_back(static_cast<char>(kInterruptedByte));
            break;
        }
        BYTE b = 0;
        DWORD n = 0;
        // A time-out, a line that fails or a NUL ends the text.
        if (!ReadCommPort(s.commPort, &b, 1, &n) || n == 0 || b == 0) break;
        if (receive_term_char.on && b == receive_term_char.ch) break;
        bytes.push_back(static_cast<char>(b));
    }
    value_set_text(result, bytes.data(), static_cast<DWORD>(bytes.size()));
    value_set_int(length_cell, static_cast<LONG>(bytes.size()));
}
