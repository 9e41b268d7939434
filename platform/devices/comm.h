// Serial ports in the Win32 manner: the ports COM1 to COM9 that programs name, each mapped through the device
// table onto a POSIX terminal device, with the comm-state and time-out calls over termios.
//
// The device table is a setting: the environment variable OSTREL_COM_PORTS
// ("COM3=/dev/ttyUSB0;COM4=/dev/ttyACM0") names the device of a port; a port it leaves out is /dev/ttyS0 for
// COM1 up to /dev/ttyS8 for COM9.
//
// A port is opened for reading and writing by one program at a time (an exclusive lock on the device), in raw
// mode: bytes pass unchanged in both directions. Its line settings (speed, data bits, parity, stop bits) and
// its handshakes (RTS/CTS and XON/XOFF) are the DCB's; the DCB fields that a POSIX terminal has no use for
// are kept as they were set. Reads and writes wait as the port's time-outs say, through the current clock, so
// tests run them on a virtual clock; every wait is bounded.
//
// Failures set the last-error value: ERROR_FILE_NOT_FOUND for a name that is no port or a device that does
// not exist or is no terminal, ERROR_ACCESS_DENIED for a port in use or not permitted,
// ERROR_INVALID_PARAMETER for line settings the port cannot take, ERROR_INVALID_HANDLE for a handle that is
// not an open port.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/devices/comm_state.h"

// The ports there are: COM1 to COM9.
constexpr int COMM_PORT_COUNT = 9;

// The longest a read or write waits when the port's time-outs set no limit (an hour).
constexpr DWORD COMM_LONGEST_WAIT_MS = 3600000;

// The port number of a name: 1 to 9 for "COM1" to "COM9" (either case, nothing before or after), else 0.
int comm_port_number(std::string_view name);

// The device table. The device of port 1 to 9 ("" for another number).
std::string comm_port_device(int port);
// Names the device of a port; a null or empty path puts the port back to its default.
void set_comm_port_device(int port, const char* posix_path);
// Forgets every entry and reads OSTREL_COM_PORTS again.
void reset_comm_port_table();

// Opens a port by its name ("COM1" to "COM9"): a handle, or INVALID_HANDLE_VALUE.
HANDLE OpenCommPort(LPCSTR name);
// Closes an open port.
BOOL CloseCommPort(HANDLE port);

BOOL GetCommState(HANDLE port, DCB* dcb);
// Applies the line settings and handshakes. Refused (ERROR_INVALID_PARAMETER): a speed of 0 or one the device
// cannot take, data bits outside 5 to 8, a parity above 4, a stop-bit code above 2, one and a half stop bits
// with other than 5 data bits, two stop bits with 5 data bits.
BOOL SetCommState(HANDLE port, DCB* dcb);
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);

// Reads up to `count` bytes. The wait for them is limited as the time-outs say: a total of multiplier x count
// + constant milliseconds (COMM_LONGEST_WAIT_MS when both are 0), and, once a byte has come, the interval
// between bytes when it is set; an interval of MAXDWORD with no total returns at once with what is there.
// Running out of time is success with fewer bytes (possibly none).
BOOL ReadCommPort(HANDLE port, void* buffer, DWORD count, DWORD* read);
// Writes `count` bytes, waiting at most the write time-outs (COMM_LONGEST_WAIT_MS when they are 0) while the
// line holds them back. Running out of time is success with fewer bytes written.
BOOL WriteCommPort(HANDLE port, const void* buffer, DWORD count, DWORD* written);
