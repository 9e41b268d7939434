// A structural walk of a record file: the header, every index level with its links, counts,
// key order and parent keys, every record's data chain and keys, and the bitmaps against what
// the walk reached. It reads through its own descriptor under the header lock and reports what
// it finds, telling damage from what an operation cut short leaves; it never ends the program, and
// changes nothing but what any opener changes: an operation that a killed writer left in the journal
// beside the file is finished first (vdf_journal.h). A file it may not write is walked through a
// descriptor that only reads, as it stands: a whole journal beside it is reported as a leftover, not
// replayed, and nothing is reclaimed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/records/vdf_format.h"

struct VdfCheckEntry {
    std::vector<BYTE> key; // keyLength bytes
    DWORD address;
};

// What the walk found a page number to be.
struct VdfPageRole {
    enum Kind { INDEX, DATA } kind;
    DWORD index;  // index pages: the index
    DWORD level;  // index pages: the level
    DWORD record; // data pages: the record address
};

struct VdfCheckReport {
    VdfHeader header;
    // Damage: anything a sound file never holds and an operation cut short never leaves.
    std::vector<std::string> problems;
    // What an operation cut short may leave, none of which a search reads wrongly: pages marked
    // used that nothing names, counters in the header that lag, a split whose parent entry is not
    // written yet, a parent key below its child's first key, the owner station of a station that
    // ended while it held the file under network locking. (An insert, update or delete reaches
    // the file whole through the journal; a record that some indexes hold and others not, or a
    // record count that an index does not hold, is damage.)
    std::vector<std::string> leftovers;
    std::vector<std::vector<VdfCheckEntry>> leaves; // per index, in key order
    std::map<DWORD, std::vector<BYTE>> records;     // record address -> record bytes
    std::map<DWORD, VdfPageRole> roles;             // first page number of each page reached
    DWORD indexPageNumbers = 0;                     // page numbers held by index pages
    DWORD dataPages = 0;
    // With a reclaim: what it changed ("bitmaps: 3 leaked pages freed", "header: pages in use 40 -> 37").
    std::vector<std::string> reclaimed;
};

// Walks the file at `path`. Returns 0 when the walk ran (the report says what is wrong, if
// anything), 8 when the file cannot be opened, 16 when its header is not usable, 3 when the
// header lock could not be had.
//
// With `reclaim`, a file the walk found without damage gets back, under the same hold of the header
// lock, what operations cut short left: the owner station of a station that has ended is cleared,
// pages marked used that nothing names are freed, and the
// header's pages-in-use and index-unit counters and its allocation hint are set to what the walk
// found. The writes go in an order after which a kill at any point leaves at most leftovers: the hint
// first (only ever lowered), then the bitmaps, then the counters. A damaged file is left as it is.
int vdf_check_file(const char* path, VdfCheckReport* report, bool reclaim = false);
