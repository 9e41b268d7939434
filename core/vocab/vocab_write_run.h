// A run of item writes under one hold of the vocab's header lock (a write run of the record
// engine): the items of the run are looked up and written under it, reading what the run wrote
// before, and what they changed reaches the file together, through the journal, when the run lets
// go, instead of the lock being taken and let go, the header read again and the units written for
// every step of every item. A kill leaves the vocab as before the run or as after it. The vocab's
// own operations nest inside the hold (the vocab runs without network locking).
//
// A run lets go after kVocabRunItems items, and whenever its owner is about to wait for the user
// (a box): nobody else waits on the vocab longer than one run.
#pragma once

#include "platform/base/types.h"

struct FileHandle;

constexpr DWORD kVocabRunItems = 64;

class VocabWriteRun {
public:
    explicit VocabWriteRun(FileHandle* vocab, DWORD items = kVocabRunItems) : vocab_(vocab), items_(items) {}
    ~VocabWriteRun() { Release(); }
    VocabWriteRun(const VocabWriteRun&) = delete;
    VocabWriteRun& operator=(const VocabWriteRun&) = delete;

    // Before an item: takes the lock unless the run holds it. When it cannot be had, the item's
    // operations take it themselves and report what stops them.
    void Enter();
    // After an item: counts it, and lets go once the run is full.
    void Leave();
    // Lets go now.
    void Release();
    bool Holding() const { return held_; }

private:
    FileHandle* vocab_;
    DWORD items_;
    DWORD done_ = 0;
    bool held_ = false;
};
