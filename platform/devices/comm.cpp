/*
 * Looks up a port name in a lazily loaded table of device paths, opens the device without
 * blocking, and keeps the open port in a list whose object addresses serve as handles. The other
 * port calls first resolve their handle through that list, then work on the descriptor, stored DCB
 * and time-outs found there. Line settings pass through the termios conversions, while reads and
 * writes alternate a non-blocking transfer with a bounded wait on the current clock. The device
 * table and the port list each have their own lock. A changed table entry affects later opens
 * only, since an open port keeps its descriptor.
 */
#include "platform/devices/comm.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/devices/comm_termios.h"

namespace {

struct DeviceTable {
    std::mutex lock;
    // Set by the first load, so the environment is read when the table is first needed and not at
    // start-up.
    bool loaded = false;
    std::string devices[COMM_PORT_COUNT];
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
DeviceTable& device_table() {
    static DeviceTable t;
    return t;
}

std::string default_device(int port) {
    return "/dev/ttyS" + std::to_string(port - 1);
}

// Reads OSTREL_COM_PORTS: entries "COMn=path" separated by ';'. Entries that name no port are skipped.
void load_devices(DeviceTable& t) {
    // Callers hold the table's lock. Every entry gets its default first, so a port the setting
    // leaves out, or a reload without the setting, never keeps an older path.
    for (int i = 0; i < COMM_PORT_COUNT; ++i)
        t.devices[i] = default_device(i + 1);
    t.loaded = true;
    const char* setting = std::getenv("OSTREL_COM_PORTS");
    if (!setting) return;
    std::string_view rest(setting);
    while (!rest.empty()) {
        // Without a further ';' find gives npos, and the minimum turns that into the rest of the
        // text. For "COM3=/dev/ttyUSB0" end is 17, and the removal below is held to 17 instead of
        // 18, which ends the loop.
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view entry = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // The first '=' splits the entry, so a path may itself contain one. When a port is named
        // twice the later entry wins.
        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const int port = comm_port_number(entry.substr(0, equals));
        // An entry with an empty path, such as "COM3=", leaves the default in place.
        if (port == 0 || equals + 1 == entry.size()) continue;
        t.devices[port - 1] = std::string(entry.substr(equals + 1));
    }
}

// An open port. The handle is the object's address, checked against the list of open ports before use.
struct CommPort {
    int fd = -1;
    DCB dcb = {};
    COMMTIMEOUTS timeouts = {};
};

// The open ports, whose handles are their objects' addresses; the lock guards the list.
struct OpenPorts {
    std::mutex lock;
    std::vector<std::unique_ptr<CommPort>> ports;
};
OpenPorts g_open_ports;

// Compares addresses without reading through the handle, so null or INVALID_HANDLE_VALUE simply
// matches nothing and sets ERROR_INVALID_HANDLE.
CommPort* find_port(HANDLE handle) {
    std::lock_guard<std::mutex> g(g_open_ports.lock);
    for (const auto& p : g_open_ports.ports)
        if (p.get() == handle) return p.get();
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The open port of a handle, for a call whose argument must be given: nullptr, with the last error set, for a
// handle that is no open port or an argument that is missing.
CommPort* port_for(HANDLE handle, bool argumentGiven) {
    // The handle is checked first: a bad handle with a missing argument reports
    // ERROR_INVALID_HANDLE.
    CommPort* p = find_port(handle);
    if (p && !argumentGiven) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return p;
}

// Serves both open and flock. EWOULDBLOCK is what flock gives when another holder has the lock,
// and EBUSY is what open gives for a terminal in exclusive mode; both mean the port is in use.
DWORD open_error(int err) {
    switch (err) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
    case ENOTTY:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        return ERROR_ACCESS_DENIED;
    default:
        return error_from_errno(err);
    }
}

// The fresh DCB of a port: what Win32 hands back for a port nobody has set, before the device's own line
// settings are read into it.
DCB initial_dcb() {
    DCB d = {};
    d.DCBlength = sizeof(DCB);
    d.fBinary = 1;
    d.fDtrControl = DTR_CONTROL_ENABLE;
    d.fRtsControl = RTS_CONTROL_ENABLE;
    d.fTXContinueOnXoff = 1;
    d.XonChar = 0x11;
    d.XoffChar = 0x13;
    return d;
}

// Milliseconds a transfer of `count` bytes may take by a multiplier and a constant; 0 when neither is set.
DWORD total_limit(DWORD multiplier, DWORD constant, DWORD count) {
    // Computed in 64 bits, where the largest product plus constant still fits, then capped just
    // below MAXDWORD. With multiplier 10, constant 50 and 100 bytes the limit is 1050 ms.
    const unsigned long long total = static_cast<unsigned long long>(multiplier) * count + constant;
    return static_cast<DWORD>(std::min<unsigned long long>(total, MAXDWORD - 1ULL));
}

// Waits until the port is ready for `events` or `ms` have passed: 1 ready, 0 time-out, -1 failure.
int wait_for(const CommPort& p, short events, DWORD ms) {
    return current_clock().wait_ready(p.fd, events, ms);
}

} // namespace

int comm_port_number(std::string_view name) {
    if (name.size() != 4) return 0;
    // Clearing bit 0x20 turns a lower-case letter into its capital: 'c' (0x63) becomes 'C' (0x43).
    for (int i = 0; i < 3; ++i)
        if ((name[i] & ~0x20) != "COM"[i]) return 0;
    return name[3] >= '1' && name[3] <= '9' ? name[3] - '0' : 0;
}

std::string comm_port_device(int port) {
    if (port < 1 || port > COMM_PORT_COUNT) return std::string();
    DeviceTable& t = device_table();
    std::lock_guard<std::mutex> g(t.lock);
    if (!t.loaded) load_devices(t);
    return t.devices[port - 1];
}

void set_comm_port_device(int port, const char* posix_path) {
    if (port < 1 || port > COMM_PORT_COUNT) return;
    DeviceTable& t = device_table();
    std::lock_guard<std::mutex> g(t.lock);
    // Loading must come before the assignment; otherwise the first later lookup would load the
    // table and overwrite this entry.
    if (!t.loaded) load_devices(t);
    t.devices[port - 1] = posix_path && *posix_path ? posix_path : default_device(port);
}

void reset_comm_port_table() {
    DeviceTable& t = device_table();
    std::lock_guard<std::mutex> g(t.lock);
    // Reloads even when already loaded, which also drops paths given through set_comm_port_device.
    load_devices(t);
}

HANDLE OpenCommPort(LPCSTR name) {
    const int port = name ? comm_port_number(name) : 0;
    if (port == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string device = comm_port_device(port);
    // O_NONBLOCK keeps the open from waiting for a carrier and makes later reads and writes return
    // EAGAIN, on which their time-out loops depend. O_NOCTTY keeps the device from becoming the
    // program's controlling terminal.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(open_error(errno));
        return INVALID_HANDLE_VALUE;
    }
    // One program at a time: the lock keeps out other programs that lock ports, exclusive mode the rest.
    termios2 settings;
    DWORD error = ERROR_SUCCESS;
    if (!isatty(fd) || !read_line_settings(fd, &settings))
        error = ERROR_FILE_NOT_FOUND;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = open_error(errno);
    // The one exit for a device that opened but cannot be used; the descriptor is closed here
    // because no CommPort owns it yet.
    if (error != ERROR_SUCCESS) {
        close(fd);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    ioctl(fd, TIOCEXCL);

    auto p = std::make_unique<CommPort>();
    p->fd = fd;
    // Defaults go in first, because termios_to_dcb fills only the fields a terminal knows and
    // leaves the others as they are.
    p->dcb = initial_dcb();
    termios_to_dcb(settings, &p->dcb);
    // Bytes pass unchanged from the start; the line keeps its speed, format and hardware handshake.
    p->dcb.fOutX = p->dcb.fInX = 0;
    dcb_to_termios(p->dcb, &settings);
    write_line_settings(fd, settings);
    // Taken before the move below empties p; moving the unique_ptr does not change the object's
    // address.
    HANDLE handle = p.get();
    std::lock_guard<std::mutex> g(g_open_ports.lock);
    g_open_ports.ports.push_back(std::move(p));
    return handle;
}

BOOL CloseCommPort(HANDLE handle) {
    // Declared outside the block so that the port outlives its removal from the list and is closed
    // after the lock is released.
    std::unique_ptr<CommPort> p;
    {
        std::lock_guard<std::mutex> g(g_open_ports.lock);
        auto it = std::find_if(g_open_ports.ports.begin(), g_open_ports.ports.end(),
                               [&](const auto& q) { return q.get() == handle; });
        if (it == g_open_ports.ports.end()) return fail(ERROR_INVALID_HANDLE);
        p = std::move(*it);
        g_open_ports.ports.erase(it);
    }
    // Exclusive mode belongs to the terminal and not to this descriptor, so it is cleared while
    // the descriptor is still open.
    ioctl(p->fd, TIOCNXCL);
    close(p->fd);
    return TRUE;
}

BOOL GetCommState(HANDLE handle, DCB* dcb) {
    CommPort* p = port_for(handle, dcb != nullptr);
    if (!p) return FALSE;
    termios2 settings;
    if (!read_line_settings(p->fd, &settings)) return fail(error_from_errno(errno));
    // Refreshes the stored DCB from the device, so the line fields show its present state while
    // the fields termios lacks keep their last set values.
    termios_to_dcb(settings, &p->dcb);
    *dcb = p->dcb;
    return TRUE;
}

BOOL SetCommState(HANDLE handle, DCB* dcb) {
    CommPort* p = port_for(handle, dcb != nullptr);
    if (!p) return FALSE;
    if (!dcb_line_is_valid(*dcb)) return fail(ERROR_INVALID_PARAMETER);
    termios2 settings;
    // Starts from the present settings because dcb_to_termios changes only its own flags and
    // characters.
    if (!read_line_settings(p->fd, &settings)) return fail(error_from_errno(errno));
    dcb_to_termios(*dcb, &settings);
    if (!write_line_settings(p->fd, settings)) return fail(ERROR_INVALID_PARAMETER);
    // Stored only after the device took the settings, so a refused call leaves the old DCB. The
    // length is set here whatever the caller passed.
    p->dcb = *dcb;
    p->dcb.DCBlength = sizeof(DCB);
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    CommPort* p = port_for(handle, timeouts != nullptr);
    if (!p) return FALSE;
    *timeouts = p->timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, COMMTIMEOUTS* timeouts) {
    CommPort* p = port_for(handle, timeouts != nullptr);
    if (!p) return FALSE;
    p->timeouts = *timeouts;
    return TRUE;
}

BOOL ReadCommPort(HANDLE handle, void* buffer, DWORD count, DWORD* read) {
    if (read) *read = 0;
    // A null buffer is accepted for a count of 0; the loop is then skipped and the call succeeds.
    CommPort* p = port_for(handle, buffer || count == 0);
    if (!p) return FALSE;
    const COMMTIMEOUTS& t = p->timeouts;
    const bool immediate = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                           t.ReadTotalTimeoutConstant == 0;
    DWORD limit = total_limit(t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant, count);
    if (limit == 0) limit = COMM_LONGEST_WAIT_MS;
    const bool interval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;

    BYTE* out = static_cast<BYTE*>(buffer);
    DWORD got = 0;
    const DWORD start = current_clock().tick_count();
    bool failed = false;
    // Each round reads before it looks at the time, so bytes already waiting are delivered even
    // when the limit is spent.
    while (got < count) {
        const ssize_t n = ::read(p->fd, out + got, count - got);
        if (n > 0) {
            got += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The end of the input is a line that has hung up.
        if (n == 0 || errno != EAGAIN) {
            failed = true;
            break;
        }
        if (immediate) break;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        const DWORD spent = current_clock().tick_count() - start;
        if (spent >= limit) break;
        DWORD wait = limit - spent;
        // The interval counts only after the first byte. With 50 ms of the total left and an
        // interval of 20, this wait is 20.
        if (interval && got > 0) wait = std::min(wait, t.ReadIntervalTimeout);
        const int ready = wait_for(*p, POLLIN, wait);
        if (ready < 0) {
            failed = true;
            break;
        }
        if (ready == 0) break; // the total or the interval has run out
    }
    // Set on failure too, so the caller learns how many bytes arrived before the line failed.
    if (read) *read = got;
    return failed ? fail(ERROR_READ_FAULT) : TRUE;
}

BOOL WriteCommPort(HANDLE handle, const void* buffer, DWORD count, DWORD* written) {
    if (written) *written = 0;
    CommPort* p = port_for(handle, buffer || count == 0);
    if (!p) return FALSE;
    DWORD limit =
        total_limit(p->timeouts.WriteTotalTimeoutMultiplier, p->timeouts.WriteTotalTimeoutConstant, count);
    if (limit == 0) limit = COMM_LONGEST_WAIT_MS;

    const BYTE* in = static_cast<const BYTE*>(buffer);
    DWORD put = 0;
    const DWORD start = current_clock().tick_count();
    while (put < count) {
        const ssize_t n = ::write(p->fd, in + put, count - put);
        if (n > 0) {
            put += static_cast<DWORD>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            if (written) *written = put;
            return fail(ERROR_WRITE_FAULT);
        }
        // Reached when the line takes no bytes for now; the wait for room gets only what is left
        // of the total.
        const DWORD spent = current_clock().tick_count() - start;
        if (spent >= limit) break;
        const int ready = wait_for(*p, POLLOUT, limit - spent);
        if (ready < 0) {
            if (written) *written = put;
            return fail(ERROR_WRITE_FAULT);
        }
        if (ready == 0) break;
    }
    if (written) *written = put;
    return TRUE;
}
