// A second structural walker of record files for the tests: written from the file layout alone, over
// the file's bytes in memory, with no code shared with vdf_check_file (its own header reading, key
// building, key order and page walks), so that the two can be held against each other over damaged
// copies of sound files.
//
// It sorts what it finds into the same three classes as the check: damage (anything a sound file
// never holds), leftovers (what an operation cut short may leave and a search still reads rightly:
// pages marked used that nothing names, lagging counters, a split or a removal whose parent entry
// or back link is not written yet, a parent key that is not its child's first key, an empty root
// leaf, an interior root with one entry) and sound.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace vdftest {

enum PlainVerdict { PLAIN_SOUND = 0, PLAIN_LEFTOVERS = 1, PLAIN_DAMAGED = 2 };

struct PlainWalk {
    PlainVerdict verdict = PLAIN_SOUND;
    std::vector<std::string> damage;
    std::vector<std::string> leftovers;
    // What the walk reached: the first page number of each index page, every data page and the
    // first page of every record, in walk order.
    std::vector<DWORD> indexPages;
    std::vector<DWORD> dataPages;
    std::vector<DWORD> records;
    std::vector<std::vector<DWORD>> leafPages; // per index, its leaves in key order
    DWORD unitSize = 0;
    DWORD bitmapGroups = 0;
    DWORD indexCount = 0;
    DWORD segmentCount = 0;
};

// Walks a record file given as its bytes.
PlainWalk plain_walk(const std::string& file);

// The byte offset of page number `page` in a file of unit size `unitSize`.
uint64_t plain_page_offset(DWORD page, DWORD unitSize);
// The byte offset of the bitmap page of group `group`.
uint64_t plain_bitmap_offset(DWORD group, DWORD unitSize);

} // namespace vdftest
