// Who holds the header under network locking. The owner byte of the header names the station that
// holds the header lock, for stations whose locks of unit 0 do not reach each other; but a station
// killed while it held the file leaves its byte behind, and a byte cannot tell a live station from a
// dead one. So a station also holds a lock of a byte of its own, beyond the file's lock area, for as
// long as its number stands in the owner byte: the lock, which ends with the process, says whether
// the station the byte names is still there.
#pragma once

#include "platform/base/types.h"

// Takes this station's byte for descriptor `fd` of the record file (the station being `station`);
// false when it cannot (another open holds the same station's byte).
bool vdf_station_hold(int fd, BYTE station);
void vdf_station_release(int fd, BYTE station);
// True when an open other than `fd` holds the byte of `station`: the station is alive. A question that
// cannot be asked is answered alive, so that nothing is taken from a station that may be there.
bool vdf_station_alive(int fd, BYTE station);
