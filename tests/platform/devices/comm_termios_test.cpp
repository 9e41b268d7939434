// The DCB's line settings and handshakes on the kernel's terminal settings, and back.
#include <asm/termbits.h>

#include <gtest/gtest.h>

#include "platform/devices/comm.h"
#include "platform/devices/comm_termios.h"

namespace {

// The DCB starts zeroed, so every handshake flag is off until a case turns it on. The flow-control
// characters are the usual DC1 (0x11) and DC3 (0x13).
DCB line(DWORD baud, BYTE bits, BYTE parity, BYTE stop) {
    DCB d = {};
    d.BaudRate = baud;
    d.ByteSize = bits;
    d.Parity = parity;
    d.StopBits = stop;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    return d;
}

// Each case goes from DCB to termios2 and back. Its two c_cflag masks name just the bits that case
// cares about; bits in neither mask are not compared.
TEST(Comm, LineSettingsMapOntoTermiosAndBack) {
    struct Case {
        const char* name;
        DCB dcb;
        tcflag_t cflagOn;  // bits that must be set
        tcflag_t cflagOff; // bits that must be clear
        // Compared for equality with the IXON and IXOFF bits, so 0 demands that both are clear.
        tcflag_t iflagOn;
    };
    DCB cts = line(9600, 8, NOPARITY, ONESTOPBIT);
    // CRTSCTS governs both directions on Linux, so the case sets the CTS and the RTS half of the
    // handshake together.
    cts.fOutxCtsFlow = 1;
    cts.fRtsControl = RTS_CONTROL_HANDSHAKE;
    DCB xon = line(4800, 8, NOPARITY, ONESTOPBIT);
    xon.fOutX = xon.fInX = 1;
    // Termios has one stop-bit flag, CSTOPB. With CS5 it comes back as ONE5STOPBITS and with CS7
    // as TWOSTOPBITS, so the way back must look at the byte size too. CMSPAR turns parity into a
    // fixed bit: mark with PARODD, space without. 256000 has no B constant, which is why termios2
    // with its numeric speeds is used.
    const Case cases[] = {
        {"9600 8N1", line(9600, 8, NOPARITY, ONESTOPBIT), CS8 | CREAD | CLOCAL, PARENB | CSTOPB | CRTSCTS, 0},
        {"19200 7E2", line(19200, 7, EVENPARITY, TWOSTOPBITS), CS7 | PARENB | CSTOPB, PARODD | CMSPAR, 0},
        {"1200 6O1", line(1200, 6, ODDPARITY, ONESTOPBIT), CS6 | PARENB | PARODD, CSTOPB | CMSPAR, 0},
        {"300 5N1.5", line(300, 5, NOPARITY, ONE5STOPBITS), CS5 | CSTOPB, PARENB, 0},
        {"mark", line(2400, 7, MARKPARITY, ONESTOPBIT), PARENB | CMSPAR | PARODD, 0, 0},
        {"space", line(2400, 7, SPACEPARITY, ONESTOPBIT), PARENB | CMSPAR, PARODD, 0},
        {"256000", line(256000, 8, NOPARITY, ONESTOPBIT), CS8, 0, 0},
        {"rts/cts", cts, CRTSCTS, 0, 0},
        {"xon/xoff", xon, 0, CRTSCTS, IXON | IXOFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        termios2 t = {};
        // IXON is set beforehand so that the cases without XON/XOFF show it being cleared, not
        // merely left unset.
        t.c_iflag = ICRNL | IXON; // a cooked line: made raw
        t.c_lflag = ECHO | ICANON | ISIG;
        t.c_oflag = OPOST;
        dcb_to_termios(c.dcb, &t);
        EXPECT_EQ(t.c_cflag & c.cflagOn, c.cflagOn);
        EXPECT_EQ(t.c_cflag & c.cflagOff, 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF), c.iflagOn);
        EXPECT_EQ(t.c_iflag & ICRNL, 0u);
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_ospeed, c.dcb.BaudRate);
        EXPECT_EQ(t.c_ispeed, c.dcb.BaudRate);

        DCB back = {};
        termios_to_dcb(t, &back);
        EXPECT_EQ(back.BaudRate, c.dcb.BaudRate);
        EXPECT_EQ(back.ByteSize, c.dcb.ByteSize);
        EXPECT_EQ(back.Parity, c.dcb.Parity);
        EXPECT_EQ(back.StopBits, c.dcb.StopBits);
        EXPECT_EQ(back.fOutxCtsFlow, c.dcb.fOutxCtsFlow);
        EXPECT_EQ(back.fOutX, c.dcb.fOutX);
        EXPECT_EQ(back.fInX, c.dcb.fInX);
    }
}

// The stop bits depend on the byte size: one and a half go with 5 data bits and are refused with
// 7, while two are refused with 5. The rest are values outside their range, such as 4 or 9 data
// bits.
TEST(Comm, ImpossibleLineSettingsAreRefused) {
    const struct {
        const char* name;
        DCB dcb;
        bool valid;
    } cases[] = {
        {"8N1", line(9600, 8, NOPARITY, ONESTOPBIT), true},
        {"5 bits, 1.5 stop bits", line(9600, 5, NOPARITY, ONE5STOPBITS), true},
        {"7 bits, 1.5 stop bits", line(9600, 7, EVENPARITY, ONE5STOPBITS), false},
        {"5 bits, 2 stop bits", line(9600, 5, NOPARITY, TWOSTOPBITS), false},
        {"9 bits", line(9600, 9, NOPARITY, ONESTOPBIT), false},
        {"4 bits", line(9600, 4, NOPARITY, ONESTOPBIT), false},
        {"parity 5", line(9600, 8, 5, ONESTOPBIT), false},
        {"stop code 3", line(9600, 8, NOPARITY, 3), false},
        {"speed 0", line(0, 8, NOPARITY, ONESTOPBIT), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dcb_line_is_valid(c.dcb), c.valid);
    }
}

} // namespace
