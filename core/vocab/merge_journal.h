// The merge journal: a merge of items from another vocab written down whole beside the vocab before the
// first item is written, so that a merge cut short anywhere (a kill, a failing disk) is finished by the next
// open of the vocab, or by the next merge, before anything reads the vocab.
//
// Items refer to one another by record position, and a copied item gets its position only when it is
// inserted; so a merge inserts the copies as they come from the source and then rewrites their references.
// The journal holds everything that takes: the copies as read from the source (their names as settled,
// marks cleared), what becomes of each (inserted, written over a current item, the current item kept, or
// taken by an earlier copy of the same merge), the keys of the event verbs that overwritten forms lose,
// and the stage reached. Each stage is written so that doing it again is harmless, and the positions are
// found again by name after a restart (names are the vocab's unique key), so the journal never needs to
// hold a position that only the insert gave:
//   1. the overwritten forms' own event verbs are deleted (each by its key, when it is still there);
//   2. each copy is inserted (when no item of its name is there) or written over its current item;
//   3. the copied event verbs are inserted under the new position of their form (when not there);
//   4. every copied verb, file, form and event verb is written again from its copy in the journal, with
//      each reference turned from its source position to the position it has now.
// No copy is ever written with the merge mark, so a merge leaves no mark in the vocab. A journal is written
// beside and renamed into place, so one that is there is whole; its stage word is the only thing changed in
// place, once a stage is done.
//
// Bytes (little-endian): "K5MERGE" and a zero byte; u32 stage reached (0: none done); u32 deletion count D;
// u32 item count N; u32 FNV-1a check of every byte after it; D keys of 32 bytes; N items, each: u32 action,
// u32 source position, u32 current position (overwrite and keep; else 0), u32 earlier item + 1 (taken
// items; else 0), 32-byte name key, u32 record length L, L record bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct FileHandle;

constexpr DWORD MERGE_ITEM_INSERT = 1;     // the copy is inserted under its key
constexpr DWORD MERGE_ITEM_OVERWRITE = 2;  // the copy is written over the current item at its position
constexpr DWORD MERGE_ITEM_KEEP = 3;       // the current item at its position stands for the source item
constexpr DWORD MERGE_ITEM_TAKEN = 4;      // an earlier item of the same merge stands for the source item
constexpr DWORD MERGE_ITEM_EVENT_VERB = 5; // an event verb, inserted under its form's new position

struct MergeJournalItem {
    DWORD action = 0;
    DWORD sourcePosition = 0;
    DWORD currentPosition = 0;
    DWORD earlier = 0;        // index + 1 of the item that stands for this one (MERGE_ITEM_TAKEN)
    std::string key;          // 32 bytes: the name, or an event verb's key with its form's source position
    std::vector<BYTE> record; // the copy (empty for kept and taken items)
};

struct MergeJournal {
    DWORD stage = 0;
    std::vector<std::string> deletions; // 32-byte keys
    std::vector<MergeJournalItem> items;
};

// The journal's path on the system beside the vocab file `vocabPath` (named as the program names files).
std::string merge_journal_path(const std::string& vocabPath);
// What keeps the vocab at `vocabPath` from being opened: something in its merge journal's place that is not
// a merge journal (a FIFO, a folder, a device, a socket, a link, a file that does not begin as one), or
// something that is not a regular file where that journal's scratch files belong. None of it is ever
// opened for use, carried out or removed. The words that say so and name its path, or empty.
std::string merge_journal_place_problem(const std::string& vocabPath);

// The hold of a journal by the program that carries it out: the journal's open-file lock
// (platform/base/file_replace.h) taken alone, from the moment the journal is in place to its removal. Another
// program that opens the vocab meanwhile leaves the merge to it, and no other journal is put in its place.
class MergeJournalHold {
public:
    MergeJournalHold() = default;
    ~MergeJournalHold() { Release(); }
    MergeJournalHold(const MergeJournalHold&) = delete;
    MergeJournalHold& operator=(const MergeJournalHold&) = delete;

    // Holds the journal at `path` (system path) without waiting: false when there is none (errno ENOENT) or
    // another program holds it (EBUSY).
    bool Take(const std::string& path);
    // The descriptor of the journal held, or -1.
    int Fd() const { return fd_; }
    void Release();

private:
    friend bool merge_journal_write(const std::string&, const MergeJournal&, MergeJournalHold*);
    int fd_ = -1;
};

// Writes the journal whole and renames it into place, held by `hold` from then on. False when it could not
// be written or another program holds a journal in its place (nothing is then left of it).
bool merge_journal_write(const std::string& path, const MergeJournal& journal, MergeJournalHold* hold);
// Whether every item of `journal` holds what its action says, as a merge plans it: a copy without the merge
// marks where there is one and none for kept and taken items, a current position for an overwrite or a kept
// item only, and the earlier item that stands for a taken one. (A journal read from a file need not.)
bool merge_journal_as_planned(const MergeJournal& journal);
// Reads a journal: false when there is none or it is not whole.
bool merge_journal_read(const std::string& path, MergeJournal* journal);
// Reads the journal `bytes`: false when they are not a whole journal.
bool merge_journal_parse(const std::string& bytes, MergeJournal* journal);

// Carries the journal out on the vocab from the stage it reached, and removes it (an empty path: a journal
// kept in memory only). False with the text of an error box when a reference has no position in the merge
// or the stage could not be noted (the journal is then kept and nothing more is written).
bool merge_journal_finish(FileHandle* vocab, const std::string& path, MergeJournal* journal,
                          std::string* problem);

// At the open of a vocab and the start of a merge: finishes a merge that a journal beside the vocab holds,
// unless the program that runs that merge is still at it. True when there was none or it is finished.
bool finish_pending_merge(FileHandle* vocab, const std::string& vocabPath);
