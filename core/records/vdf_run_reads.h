// What a scan's run reads of the file through the descriptor, in batches, instead of touching the
// file's pages through the view one by one: the first touch of a page of a view costs several times
// a read call, and a read call of many units costs little more than one of a single unit.
//
// The bytes are kept with the block only while the run holds the header lock (nothing can change
// the file then); the run forgets them when it lets go. A read that goes on where the last one
// ended, or a little after it, reads the next batch; a unit looked at far from the last (a record
// of another part of the file) is read by itself, through the descriptor where it fills a page of
// memory alone and through the view where units share one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/types.h"

struct VdfRunReads {
    std::vector<BYTE> bytes; // the batch last read, kept from run to run for its room
    uint64_t first = 0;      // where in the file bytes[0] lies
    uint64_t length = 0;     // bytes of the batch that are the file's (0: none held)
    uint64_t lastEnd = 0;    // where the last read looked at ended (0: none yet)

    void Forget() {
        length = 0;
        lastEnd = 0;
    }
};

// How many bytes one batch reads, and how far after the last read one still counts as going on.
constexpr uint64_t VDF_RUN_BATCH_BYTES = 256 * 1024;
constexpr uint64_t VDF_RUN_NEAR_BYTES = 64 * 1024;

// Whether scans read ahead in batches (on unless a measurement turns it off).
bool vdf_run_reads_on();
void vdf_set_run_reads(bool on);

// Copies `size` bytes at `offset` of the file into `out` from the run's batch, reading the batch
// first where the read goes on from the last one; `unitSize` decides how a lone read is made.
// False when the read is to be made the usual way (through the view); true when `out` holds it.
// `fd` is the record file's descriptor; `fileLength` its length as last seen.
bool vdf_run_read(VdfRunReads* reads, int fd, uint64_t fileLength, DWORD unitSize, uint64_t offset,
                  size_t size, BYTE* out);
