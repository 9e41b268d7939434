// The termios side of the serial ports: a DCB's line settings and handshakes as the kernel's terminal
// settings (struct termios2, which carries any speed), and back. Include <asm/termbits.h> before this header
// to use the structure itself; it cannot be mixed with the C library's <termios.h>.
#pragma once

#include "platform/devices/comm_state.h"

struct termios2;

// True when the DCB's line settings are a combination a port can take (see SetCommState).
bool dcb_line_is_valid(const DCB& dcb);
// Puts the DCB's speed, data bits, parity, stop bits and handshakes into the settings, and makes the line
// raw: no echo, no line editing, no translation of bytes in either direction, no signals from the keyboard,
// the receiver on and modem lines ignored for opening.
void dcb_to_termios(const DCB& dcb, termios2* settings);
// Fills the DCB's speed, data bits, parity, stop bits and handshakes from the settings; the other fields
// stay.
void termios_to_dcb(const termios2& settings, DCB* dcb);

// The device's settings; false (errno set) when it is no terminal.
bool read_line_settings(int fd, termios2* settings);
bool write_line_settings(int fd, const termios2& settings);
