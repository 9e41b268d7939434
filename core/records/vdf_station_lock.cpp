/*
 * Takes, drops and probes one-byte write locks owned by the open file description, repeating a
 * call that a signal interrupts.
 */
#include "core/records/vdf_station_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/base/file_replace.h"

namespace {

// The stations' bytes follow the open-file lock's byte (file_replace.h), beyond every byte the
// file's own locks reach.
constexpr off_t kFirstStationByte = FILE_STATION_BYTES;

struct flock station_range(short type, BYTE station) {
    // Zeroing also clears l_pid, which the F_OFD commands require to be 0.
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kFirstStationByte + station;
    fl.l_len = 1;
    return fl;
}

} // namespace

bool vdf_station_hold(int fd, BYTE station) {
    struct flock fl = station_range(F_WRLCK, station);
    // F_OFD_SETLK does not wait, so a conflicting lock gives false at once.
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return true;
}

void vdf_station_release(int fd, BYTE station) {
    struct flock fl = station_range(F_UNLCK, station);
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR) return;
}

bool vdf_station_alive(int fd, BYTE station) {
    struct flock fl = station_range(F_WRLCK, station);
    while (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        if (errno != EINTR) return true;
    // The query leaves F_UNLCK here when no lock conflicts; one held through fd itself never does.
    return fl.l_type != F_UNLCK;
}
