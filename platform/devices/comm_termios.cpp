// Kept apart from everything that includes the C library's <termios.h>: the kernel's own terminal structures.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "platform/devices/comm_termios.h"

namespace {

// Indexed by data bits minus 5, so 7 data bits pick entry 2, CS7.
constexpr tcflag_t kDataBits[4] = {CS5, CS6, CS7, CS8};

} // namespace

// Works on the values alone, without asking the device; a speed the driver cannot take shows up
// only when the settings are written.
bool dcb_line_is_valid(const DCB& dcb) {
    if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8) return false;
    if (dcb.Parity > SPACEPARITY || dcb.StopBits > TWOSTOPBITS) return false;
    if (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize != 5) return false;
    if (dcb.StopBits == TWOSTOPBITS && dcb.ByteSize == 5) return false;
    return true;
}

void dcb_to_termios(const DCB& dcb, termios2* t) {
    // Clears every flag this function controls before setting any, so nothing from the earlier
    // settings survives, such as PARODD after a change from odd to even parity.
    t->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t->c_oflag &= ~OPOST;
    t->c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Reads never block (the descriptor does not wait); with a minimum of one byte an empty line reads as
    // "try again" and a hung-up one as the end.
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;

    t->c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT) | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // BOTHER means the speed is the plain number in c_ispeed and c_ospeed, not a code from the
    // fixed list, so 31250 works as well as 9600. The shifted copy says the same for the input
    // side.
    t->c_cflag |= BOTHER | (BOTHER << IBSHIFT) | CREAD | CLOCAL;
    t->c_ispeed = t->c_ospeed = dcb.BaudRate;
    // A size outside 5 to 8 falls back to entry 3, CS8, which keeps the index inside the table.
    t->c_cflag |= kDataBits[dcb.ByteSize >= 5 && dcb.ByteSize <= 8 ? dcb.ByteSize - 5 : 3];
    switch (dcb.Parity) {
    case ODDPARITY:
        t->c_cflag |= PARENB | PARODD;
        break;
    case EVENPARITY:
        t->c_cflag |= PARENB;
        break;
    // CMSPAR makes the parity bit constant, and PARODD then chooses its value: set for mark, clear
    // for space.
    case MARKPARITY:
        t->c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SPACEPARITY:
        t->c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // The parity bit is on the line whenever Parity asks for it; fParity decides only whether
    // received parity is checked.
    if (dcb.Parity != NOPARITY && dcb.fParity) t->c_iflag |= INPCK;
    // With 5 data bits the second stop bit is one and a half bits long.
    if (dcb.StopBits != ONESTOPBIT) t->c_cflag |= CSTOPB;
    // One termios flag covers both directions, so either field turns it on, and termios_to_dcb
    // then reports both.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) t->c_cflag |= CRTSCTS;
    if (dcb.fOutX) t->c_iflag |= IXON;
    if (dcb.fInX) t->c_iflag |= IXOFF;
    t->c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    t->c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
}

void termios_to_dcb(const termios2& t, DCB* dcb) {
    dcb->BaudRate = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        dcb->ByteSize = 5;
        break;
    case CS6:
        dcb->ByteSize = 6;
        break;
    case CS7:
        dcb->ByteSize = 7;
        break;
    default:
        dcb->ByteSize = 8;
        break;
    }
    // PARENB is tested first because the other parity flags mean nothing without it.
    if (!(t.c_cflag & PARENB))
        dcb->Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        dcb->Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        dcb->Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    // Needs ByteSize from above, since CSTOPB reads as one and a half stop bits with 5 data bits
    // and as two otherwise.
    if (!(t.c_cflag & CSTOPB))
        dcb->StopBits = ONESTOPBIT;
    else
        dcb->StopBits = dcb->ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    const bool rtsCts = (t.c_cflag & CRTSCTS) != 0;
    dcb->fOutxCtsFlow = rtsCts;
    if (rtsCts)
        dcb->fRtsControl = RTS_CONTROL_HANDSHAKE;
    else if (dcb->fRtsControl == RTS_CONTROL_HANDSHAKE)
        dcb->fRtsControl = RTS_CONTROL_ENABLE;
    dcb->fOutX = (t.c_iflag & IXON) != 0;
    dcb->fInX = (t.c_iflag & IXOFF) != 0;
    dcb->XonChar = static_cast<char>(t.c_cc[VSTART]);
    dcb->XoffChar = static_cast<char>(t.c_cc[VSTOP]);
}

bool read_line_settings(int fd, termios2* settings) {
    return ioctl(fd, TCGETS2, settings) == 0;
}

// TCSETS2 applies the settings at once, without waiting for queued output or discarding input. On
// false, errno holds the reason.
bool write_line_settings(int fd, const termios2& settings) {
    return ioctl(fd, TCSETS2, &settings) == 0;
}
