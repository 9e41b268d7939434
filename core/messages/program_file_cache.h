// The records of a program file that the program only reads (the message file, the standards file),
// kept once read. A tool names the same texts over and over (an export writes the name of every
// property of every element it writes, the code walker the name of every standard word and argument
// it shows), and each read through the engine takes and drops the header lock and looks for a journal
// to recover. The file's owner clears its cache whenever it opens or closes the file.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/base/types.h"

struct VdfHandle;
struct ValueCell;

class ProgramFileCache {
public:
    // Get equal of `key` on index `index` into `record` (room for `*length` bytes), as the engine
    // gives it: the status, and on 0 the record and its length. Found and missing records are kept;
    // any other status goes to the caller as it is and is asked again the next time. A record given
    // from the cache leaves the key cell as it was (the engine puts the found key into it).
    int GetEqual(VdfHandle* handle, ValueCell* key, DWORD index, BYTE* record, DWORD* length);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int status;
        DWORD length;       // the length the engine gave
        std::string record; // the bytes it gave (a found record)
    };
    // By the index, the room given and the key's type and bytes.
    std::unordered_map<std::string, Entry> entries_;
};
