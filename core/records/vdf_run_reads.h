// What a scan's run reads of the file through the descriptor, in batches, instead of touching the
// file's pages through the view one by one: the first touch of a page of a view costs several times
// a read call, and a read call of many units costs little more than one of a single unit. Pages the
// view has already shown cost nothing to look at again, so a run reads those through the view. On some
// machines the system maps many pages at each first touch, and touching them through the view costs less
// than the read call: the process times both ways on its first batches and then keeps the cheaper one
// (VdfRunReadWay below).
//
// Where units fill pages of memory and the run reads only the first bytes of each (a short record
// of a large unit), a batch holds just those bytes of the units that follow, read as pieces in one
// call (piece_reads.h): a read call would copy the whole of every unit. A whole unit among them (an
// index page) is then read by itself.
//
// The bytes are kept with the block only while the run holds the header lock (nothing can change
// the file then); the run forgets them when it lets go. In a scan forwards a read that goes on where
// the last one ended, or a little after it, reads the next batch; in a scan backwards one that ends
// where the last one began, or a little before it, reads the batch that ends with it. A unit looked at far
// from the last (a record of another part of the file) is read by itself, through the descriptor where it
// fills a page of memory alone and through the view where units share one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/types.h"

struct FileView;

struct VdfRunReads {
    std::vector<BYTE> bytes; // the batch last read, kept from run to run for its room
    uint64_t first = 0;      // where in the file the batch begins
    uint64_t length = 0;     // bytes of the file the batch spans (0: none held)
    uint32_t stride = 0;     // 0: the batch holds the file's bytes; else it holds the first `piece`
    uint32_t piece = 0;      //   bytes of each `stride` bytes of the span, one after another
    bool viewed = false;     // the batch's pages are read through the view, not from `bytes`
    uint64_t lastStart = 0;  // where the last read looked at began
    uint64_t lastEnd = 0;    // where it ended (0: none yet)
    bool backwards = false;  // the scan goes from the last record to the first
    DWORD getsLeft = 0;      // gets the run may still make (0: not known); a batch reads no further

    void Forget() {
        length = 0;
        stride = 0;
        viewed = false;
        lastEnd = 0;
        getsLeft = 0;
    }
};

// The record file a run reads.
struct VdfRunFile {
    int fd;              // the record file's descriptor
    FileView* view;      // its view, or nullptr
    uint64_t fileLength; // its length as last seen
    DWORD unitSize;      // decides how a lone unit is read
};

// How many bytes one batch reads at most (no more than a unit for each get the run has left, but
// never less than the least batch: index pages lie between the records), at least, and how far
// from the last read one still counts as going on.
constexpr uint64_t VDF_RUN_BATCH_BYTES = 256 * 1024;
constexpr uint64_t VDF_RUN_LEAST_BATCH_BYTES = 64 * 1024;
constexpr uint64_t VDF_RUN_NEAR_BYTES = 64 * 1024;

// Whether scans read ahead in batches (on unless a measurement turns it off).
bool vdf_run_reads_on();
void vdf_set_run_reads(bool on);

// How a batch of whole units is read: by a read call into the run's bytes, or by touching the file's
// pages through its view. Which costs less depends on the machine (its system's page faults against
// its copying), so the process finds out: its first VDF_RUN_TRIAL_BATCHES batches are read the two ways
// by turns, each timed, and from then on every batch is read the way that cost less a byte.
enum class VdfRunReadWay { Trying, ReadCalls, View };
constexpr int VDF_RUN_TRIAL_BATCHES = 8;
struct VdfRunReadTrials {
    VdfRunReadWay way = VdfRunReadWay::Trying;
    int made = 0;                   // trial batches read so far
    double nanoseconds[2] = {0, 0}; // of the read calls, of the view
    uint64_t bytes[2] = {0, 0};
};
// The way chosen (Trying while the trials go on); tests and measurements set it.
VdfRunReadWay vdf_run_read_way();
void vdf_set_run_read_way(VdfRunReadWay way);
// The process's trials, kept with the engine's other process state.
VdfRunReadTrials& vdf_run_read_trials();

// Copies `size` bytes at `offset` of the file into `out` from the run's batch, reading the batch
// first where the read goes on from the last one. False when the read is to be made the usual way
// (through the view, or the descriptor where there is none); true when `out` holds it.
bool vdf_run_read(VdfRunReads* reads, const VdfRunFile& file, uint64_t offset, size_t size, BYTE* out);
