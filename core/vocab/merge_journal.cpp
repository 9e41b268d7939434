// The merge journal (see merge_journal.h for the stages and the bytes).
#include "core/vocab/merge_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "core/base/memory.h"
#include "core/records/vdf_journal.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/item_references.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/byte_order.h"
#include "platform/base/file_replace.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/invariant.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"

namespace {

// Unpacks a copy of a record (the unpacking takes a buffer of the vocab store's and frees it).
VocabItem* unpack_copy(const std::vector<BYTE>& record) {
    BYTE* bytes = static_cast<BYTE*>(mem_alloc(record.size()));
    std::memcpy(bytes, record.data(), record.size());
    return UnpackVocabItem(bytes, record.size());
}

constexpr char kMagic[8] = {'K', '5', 'M', 'E', 'R', 'G', 'E', 0};
constexpr size_t kStageOffset = 8;
// The head is the magic at 0, the stage at 8, the number of deletions at 12, the number of items
// at 16 and the checksum of the body at 20; the body starts at 24. The stage lies outside the
// checksum, so set_stage can change it without touching anything else.
constexpr size_t kHeadSize = 24;
constexpr DWORD kLastStage = 4;
// A journal is read whole into memory; no merge of a vocab comes near this.
constexpr size_t kMaxJournal = size_t(1) << 30;

// The 32-bit FNV-1a hash, wrapping on overflow. An empty body gives the starting value,
// 2166136261, and still has to match.
DWORD fnv1a(const BYTE* bytes, size_t size) {
    DWORD h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

// Cuts or zero-pads a key to the fixed size it has in the journal and in item records, so that
// keys can be compared and copied by length.
std::string key_bytes(const std::string& key) {
    std::string k = key.substr(0, ITEM_NAME_SIZE);
    k.resize(ITEM_NAME_SIZE, '\0');
    return k;
}

// Whether the regular file at `path` begins as a merge journal does (and so is one, whole or not).
bool begins_as_journal(const std::string& path) {
    // A link at the path is not followed, and a file shorter than the eight magic bytes does not
    // count as a journal.
    const int fd = open_regular_file(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    char magic[sizeof kMagic] = {};
    const bool begins = pread(fd, magic, sizeof magic, 0) == ssize_t(sizeof magic) &&
                        std::memcmp(magic, kMagic, sizeof magic) == 0;
    ::close(fd);
    return begins;
}

// What the merge journal's place at `path` holds when something is there that is not a merge journal
// (nothing there, or one that begins as a merge journal: null).
const char* place_kind(const std::string& path) {
    // A regular file that cannot be opened for reading also counts as no merge journal, because
    // begins_as_journal says false for it.
    if (const char* kind = non_regular_kind(path.c_str())) return kind;
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && !begins_as_journal(path) ? "a file that is not a merge journal"
                                                                     : nullptr;
}

// Makes the journal's new stage count: written in place and on the disk before the next stage writes.
bool set_stage(const std::string& path, DWORD stage) {
    const int fd = open_regular_file(path.c_str(), O_WRONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    BYTE b[4];
    write_le32(b, stage);
    // Overwrites the four stage bytes alone, and reports success only once fdatasync has returned
    // without error.
    const bool written = write_all(fd, b, 4, int64_t(kStageOffset)) == 0 && fdatasync(fd) == 0;
    ::close(fd);
    return written;
}

bool find_key(FileHandle* vocab, const std::string& key, DWORD* position) {
    ScopedCell cell;
    value_set_text(cell.get(), key_bytes(key));
    DWORD kind = 0;
    return SearchItemUnit(vocab, cell.get(), position, &kind) == 1;
}

// The key of an event verb's copy under its form's position in the vocab.
std::string event_verb_key(const MergeJournalItem& item, DWORD formPosition) {
    // An event verb's key starts with the position of its form, low byte first, so the copy needs
    // a new key as soon as its form has a position in this vocab. A form at 0x1234 gives the bytes
    // 34 12 00 00; the rest of the key stays.
    std::string key = key_bytes(item.key);
    BYTE word[4];
    write_le32(word, formPosition);
    std::memcpy(key.data(), word, 4);
    return key;
}

// The reverse of event_verb_key: the first four bytes of the journaled key are the form's position
// in the source.
DWORD source_form_of(const MergeJournalItem& item) {
    return read_le32(reinterpret_cast<const BYTE*>(key_bytes(item.key).data()));
}

// Whether item `index` of a journal holds what its action says (merge_journal_as_planned).
bool item_as_planned(const MergeJournalItem& item, size_t index) {
    // An action belongs to one of three groups: it brings a record along, it names a position
    // already in the vocab, or it points to an earlier item. Overwriting is in the first two
    // groups at once. An action in none of them fails.
    const bool copied = item.action == MERGE_ITEM_INSERT || item.action == MERGE_ITEM_OVERWRITE ||
                        item.action == MERGE_ITEM_EVENT_VERB;
    const bool positioned = item.action == MERGE_ITEM_OVERWRITE || item.action == MERGE_ITEM_KEEP;
    const bool taken = item.action == MERGE_ITEM_TAKEN;
    if (!copied && !positioned && !taken) return false;
    // A copied record must hold at least its kind word, and that word must carry a mark: clearing
    // the marks has to change it. The other actions must have no record.
    if (copied ? item.record.size() >= 4 &&
                     item_clear_marks(read_le32(item.record.data())) != read_le32(item.record.data())
               : !item.record.empty())
        return false;
    // The current position is nonzero exactly for overwritten and kept items.
    if ((item.currentPosition != 0) != positioned) return false;
    // `earlier` counts from 1, with 0 for none, and must point backwards: the item at index 3 may
    // name 1 to 3, that is the indexes 0 to 2.
    return taken ? item.earlier != 0 && item.earlier - 1 < index : item.earlier == 0;
}

// Carries out a merge from the stage its journal has reached. Stage n says that the first n
// writing steps are done, so those are passed over. The two maps are not in the journal and are
// rebuilt on every run that gets that far. A journal at stage 2, for example, deletes and copies
// nothing, maps the copies, and goes on with the event verbs.
class Finisher {
public:
    Finisher(FileHandle* vocab, const std::string& path, MergeJournal* journal)
        : vocab_(vocab), path_(path), journal_(*journal) {}

    bool Run(std::string* problem) {
        if (journal_.stage < 1) {
            DeleteLostEventVerbs();
            // The stage is recorded after its work, so a run that ends in between does that work
            // again. The steps allow for this: an absent key is not deleted, and a key already
            // present is not inserted.
            if (!Reach(1)) return Failed(problem, "The merge journal " + path_ + " could not be written.");
        }
        if (journal_.stage < 2) {
            WriteCopies();
            if (!Reach(2)) return Failed(problem, "The merge journal " + path_ + " could not be written.");
        }
        // Has to come after the copies are written, because an inserted item has no position until
        // then, and before the event verbs, whose keys need the positions of their forms.
        MapCopies();
        if (journal_.stage < 3) {
            InsertEventVerbs();
            if (!Reach(3)) return Failed(problem, "The merge journal " + path_ + " could not be written.");
        }
        MapEventVerbs();
        // A failure here leaves the journal in its place at stage 3, so a later run begins again
        // with the rewriting.
        if (!RewriteReferences(problem)) return false;
        // The journal goes last, since until the references are rewritten it is the source of the
        // records. Stage 4 is not recorded; the removal stands for it.
        if (!path_.empty()) ::unlink(path_.c_str());
        return true;
    }

private:
    bool Reach(DWORD stage) {
        OSTREL_ASSERT(stage == journal_.stage + 1,
                      "the stages are reached in order, each once the one before is done");
        journal_.stage = stage;
        // An empty path means a merge without a journal file, whose stage is kept in memory alone.
        return path_.empty() || set_stage(path_, stage);
    }
    static bool Failed(std::string* problem, const std::string& text) {
        *problem = text;
        return false;
    }

    void DeleteLostEventVerbs() {
        for (const std::string& key : journal_.deletions) {
            DWORD position = 0;
            // Already gone, perhaps deleted by a run that ended before stage 1 was recorded.
            if (!find_key(vocab_, key, &position)) continue;
            ScopedCell cell;
            value_set_text(cell.get(), key_bytes(key));
            DeleteItemByKey(vocab_, cell.get());
        }
    }

    // The copies go in as journaled, still holding source positions as references.
    // RewriteReferences later puts right those of the verbs, files and forms.
    void WriteCopies() {
        for (const MergeJournalItem& item : journal_.items) {
            const BYTE* bytes = item.record.data();
            const DWORD length = DWORD(item.record.size());
            DWORD position = 0;
            if (item.action == MERGE_ITEM_INSERT && !find_key(vocab_, item.key, &position))
                InsertItemRecord(vocab_, bytes, length);
            else if (item.action == MERGE_ITEM_OVERWRITE)
                UpdateItemRecord(vocab_, item.currentPosition, bytes, length);
        }
    }

    // Fills both maps: positions_ by the item's index in the journal, units_ by its position in
    // the source. An inserted item is looked up by key, because its position was not known when
    // the journal was written; overwritten and kept items bring theirs along.
    void MapCopies() {
        for (size_t i = 0; i < journal_.items.size(); ++i) {
            const MergeJournalItem& item = journal_.items[i];
            DWORD position = 0;
            if (item.action == MERGE_ITEM_INSERT) {
                if (!find_key(vocab_, item.key, &position)) continue;
            } else if (item.action == MERGE_ITEM_OVERWRITE || item.action == MERGE_ITEM_KEEP) {
                position = item.currentPosition;
            } else {
                continue;
            }
            positions_[i] = position;
            units_[item.sourcePosition] = position;
        }
        // Items taken by an earlier one stand at its position.
        for (size_t i = 0; i < journal_.items.size(); ++i) {
            const MergeJournalItem& item = journal_.items[i];
            if (item.action != MERGE_ITEM_TAKEN) continue;
            // `earlier` is 1-based, so 3 means index 2. positions_ holds no taken items, so the
            // link resolves when it names an inserted, overwritten or kept item, not another taken
            // one.
            const auto earlier = positions_.find(item.earlier - 1);
            if (earlier != positions_.end()) units_[item.sourcePosition] = earlier->second;
        }
    }

    void InsertEventVerbs() {
        for (MergeJournalItem& item : journal_.items) {
            if (item.action != MERGE_ITEM_EVENT_VERB) continue;
            // Without a position for the form no key can be made, so the event verb is passed
            // over.
            const auto form = units_.find(source_form_of(item));
            if (form == units_.end()) continue;
            const std::string key = event_verb_key(item, form->second);
            DWORD position = 0;
            if (find_key(vocab_, key, &position)) continue;
            std::vector<BYTE> copy = item.record;
            // The key follows the four-byte kind word in the record. The change is made in a copy,
            // so the journaled item keeps the source key that source_form_of reads later.
            std::memcpy(copy.data() + 4, key.data(), ITEM_NAME_SIZE);
            InsertItemRecord(vocab_, copy.data(), DWORD(copy.size()));
        }
    }

    // Looks the positions up by key instead of noting them at insertion, because a run resumed at
    // stage 3 inserts nothing. They must be in units_ before the rewriting, where the events of
    // the forms refer to them.
    void MapEventVerbs() {
        for (size_t i = 0; i < journal_.items.size(); ++i) {
            const MergeJournalItem& item = journal_.items[i];
            if (item.action != MERGE_ITEM_EVENT_VERB) continue;
            const auto form = units_.find(source_form_of(item));
            DWORD position = 0;
            if (form == units_.end() || !find_key(vocab_, event_verb_key(item, form->second), &position))
                continue;
            positions_[i] = position;
            units_[item.sourcePosition] = position;
        }
    }

    // Starts from the journaled records, not from those in the vocab, whose positions may already
    // have been translated by an earlier run. Translating twice would look up a new position as if
    // it were a source one; from the journal, a repeated run gets the same result.
    bool RewriteReferences(std::string* problem) {
        for (size_t i = 0; i < journal_.items.size(); ++i) {
            const MergeJournalItem& item = journal_.items[i];
            if (item.action != MERGE_ITEM_INSERT && item.action != MERGE_ITEM_OVERWRITE &&
                item.action != MERGE_ITEM_EVENT_VERB)
                continue;
            const auto at = positions_.find(i);
            if (at == positions_.end() || item.record.size() < 4) continue;
            const DWORD kind = item_kind(read_le32(item.record.data()));
            if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) continue;
            std::vector<BYTE> copy = item.record;
            // The journaled record still has the source key; without this the update would put it
            // back over the key InsertEventVerbs gave the copy. An entry in positions_ means that
            // the form was mapped, so units_ has it.
            if (item.action == MERGE_ITEM_EVENT_VERB)
                std::memcpy(copy.data() + 4, event_verb_key(item, units_[source_form_of(item)]).data(),
                            ITEM_NAME_SIZE);
            ScopedVocabItem unpacked(unpack_copy(copy));
            if (!unpacked) continue;
            // The marks served the merge and are not to stay on the finished copy.
            unpacked->kind = item_clear_marks(unpacked->kind);
            bool found = true;
            // Replaces each source position by the one in this vocab: with 500 mapped to 820, an
            // operand of 500 becomes 820. The visitor cannot stop the walk, so it goes on after a
            // miss, but the text names the first missing position.
            ForEachItemReference(unpacked.get(), [&](ItemReferenceRole, DWORD& position) {
                const auto unit = units_.find(position);
                if (unit == units_.end()) {
                    if (found)
                        *problem = "The item with the id " + std::to_string(position) +
                                   " was not found in the Unit table, aborting";
                    found = false;
                    return;
                }
                position = unit->second;
            });
            // The item with the missing reference is not stored, though items before it in the
            // journal may already have been rewritten.
            if (!found) return false;
            DWORD length = 0;
            // The release gives the item up to the packing; the packed bytes are freed here once
            // they are stored.
            BYTE* packed = PackVocabItem(unpacked.release(), &length);
            if (!packed) continue;
            UpdateItemRecord(vocab_, at->second, packed, length);
            mem_free(packed);
        }
        return true;
    }

    FileHandle* vocab_;
    // Held by reference like the journal, so both must outlive the Finisher. Reach changes the
    // stage in the caller's journal.
    const std::string& path_;
    MergeJournal& journal_;
    std::map<size_t, DWORD> positions_; // item index -> its position in the vocab
    std::map<DWORD, DWORD> units_;      // source position -> position in the vocab
};

} // namespace

std::string merge_journal_path(const std::string& vocabPath) {
    return map_path(vocabPath) + ".merge";
}

// An empty text means that nothing stands in the way. The journal's own place is looked at first,
// then that of the scratch file it is written through, so that a merge can be refused before it
// starts.
std::string merge_journal_place_problem(const std::string& vocabPath) {
    const std::string path = merge_journal_path(vocabPath);
    if (const char* kind = place_kind(path))
        return vdf_side_file_text(vocabPath, path, "its merge journal", kind);
    const char* kind = nullptr;
    const std::string scratch = file_scratch_blocked(path, &kind);
    if (scratch.empty()) return {};
    return vdf_side_file_text(vocabPath, scratch, "a scratch file of its merge journal", kind);
}

// On success `hold` holds the new journal, on failure nothing; whatever it held before is let go
// in either case. The body is put together first because the head needs its checksum.
bool merge_journal_write(const std::string& path, const MergeJournal& journal, MergeJournalHold* hold) {
    OSTREL_ASSERT(journal.stage <= kLastStage, "a journal holds the stage reached, of four");
    std::vector<BYTE> body;
    for (const std::string& key : journal.deletions) {
        const std::string k = key_bytes(key);
        body.insert(body.end(), k.begin(), k.end());
    }
    for (const MergeJournalItem& item : journal.items) {
        // The order is the one merge_journal_parse reads: four words at 0, 4, 8 and 12, the key at
        // 16, then the length of the record and its bytes. A change here needs the same change
        // there.
        append_le32(&body, item.action);
        append_le32(&body, item.sourcePosition);
        append_le32(&body, item.currentPosition);
        append_le32(&body, item.earlier);
        const std::string k = key_bytes(item.key);
        body.insert(body.end(), k.begin(), k.end());
        append_le32(&body, DWORD(item.record.size()));
        body.insert(body.end(), item.record.begin(), item.record.end());
    }
    std::vector<BYTE> bytes(kMagic, kMagic + sizeof kMagic);
    append_le32(&bytes, journal.stage);
    append_le32(&bytes, DWORD(journal.deletions.size()));
    append_le32(&bytes, DWORD(journal.items.size()));
    append_le32(&bytes, fnv1a(body.data(), body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());

    hold->Release();
    // Nothing that is not a merge journal is ever put out of its place.
    if (place_kind(path) || !file_scratch_blocked(path).empty()) return false;
    FileReplacement journalFile(path, FilePathKind::System);
    if (journalFile.Begin() != 0) return false;
    if (write_all(journalFile.Fd(), bytes.data(), bytes.size()) != 0) {
        journalFile.Discard();
        return false;
    }
    // The new journal is held before it is put in place, so that nobody else ever carries it out.
    hold->fd_ = ::open(journalFile.ScratchPath().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    // The descriptor is opened on the scratch file and goes on naming the same file after the
    // commit has moved it to the journal's path.
    if (hold->fd_ < 0 || !file_open_alone(hold->fd_)) {
        hold->Release();
        return false;
    }
    if (journalFile.Commit() == 0) return true;
    hold->Release();
    return false;
}

// A journal without items passes.
bool merge_journal_as_planned(const MergeJournal& journal) {
    for (size_t i = 0; i < journal.items.size(); ++i)
        if (!item_as_planned(journal.items[i], i)) return false;
    return true;
}

// On failure errno tells the caller why: EBUSY when the file is not open here alone, ENOENT when
// the path no longer names it. finish_pending_merge depends on that difference.
bool MergeJournalHold::Take(const std::string& path) {
    Release();
    fd_ = open_regular_file(path.c_str(), O_RDWR | O_NOFOLLOW);
    if (fd_ < 0) return false;
    // Held, the journal is still the one the path names (the one that held it before may have removed it).
    if (!file_open_alone(fd_)) {
        Release();
        // Set after Release, because closing the descriptor may change errno.
        errno = EBUSY;
        return false;
    }
    if (!file_named_by(fd_, path)) {
        Release();
        errno = ENOENT;
        return false;
    }
    return true;
}

void MergeJournalHold::Release() {
    if (fd_ >= 0) ::close(fd_);
    // The -1 makes a second call do nothing, so Take can begin with a release whatever the state.
    fd_ = -1;
}

bool merge_journal_read(const std::string& path, MergeJournal* journal) {
    std::string text;
    return read_whole_file(path, &text, kMaxJournal) == 0 && merge_journal_parse(text, journal);
}

// Use the journal only when this returns true: a failure part of the way through leaves it partly
// filled.
bool merge_journal_parse(const std::string& text, MergeJournal* journal) {
    if (text.size() < kHeadSize) return false;
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    if (fnv1a(bytes + kHeadSize, text.size() - kHeadSize) != read_le32(bytes + 20)) return false;
    *journal = MergeJournal();
    journal->stage = read_le32(bytes + kStageOffset);
    const DWORD deletions = read_le32(bytes + 12), items = read_le32(bytes + 16);
    size_t at = kHeadSize;
    // Lengths are compared with what is left instead of being added to `at`, so a huge stored
    // length cannot wrap round and pass. A record said to be 100 bytes long with 60 left ends the
    // parse.
    const auto left = [&] { return text.size() - at; };
    for (DWORD i = 0; i < deletions; ++i) {
        if (left() < ITEM_NAME_SIZE) return false;
        journal->deletions.push_back(text.substr(at, ITEM_NAME_SIZE));
        at += ITEM_NAME_SIZE;
    }
    for (DWORD i = 0; i < items; ++i) {
        if (left() < 16 + ITEM_NAME_SIZE + 4) return false;
        MergeJournalItem item;
        item.action = read_le32(bytes + at);
        item.sourcePosition = read_le32(bytes + at + 4);
        item.currentPosition = read_le32(bytes + at + 8);
        item.earlier = read_le32(bytes + at + 12);
        item.key = text.substr(at + 16, ITEM_NAME_SIZE);
        at += 16 + ITEM_NAME_SIZE;
        const DWORD length = read_le32(bytes + at);
        at += 4;
        if (left() < length) return false;
        item.record.assign(bytes + at, bytes + at + length);
        at += length;
        journal->items.push_back(std::move(item));
    }
    // The counts are outside the checksum, and this is where one that is too small shows, by the
    // bytes left over. One that is too large runs out of bytes in the loops above.
    return at == text.size() && journal->stage <= kLastStage;
}

bool merge_journal_finish(FileHandle* vocab, const std::string& path, MergeJournal* journal,
                          std::string* problem) {
    return Finisher(vocab, path, journal).Run(problem);
}

bool finish_pending_merge(FileHandle* vocab, const std::string& vocabPath) {
    const std::string path = merge_journal_path(vocabPath);
    file_remove_stale_scratch(path);
    // A journal that its program still holds is that program's to finish.
    MergeJournalHold hold;
    // No journal means no pending merge, which is success. Any other failure, such as a journal
    // another program holds, is reported as false.
    if (!hold.Take(path)) return errno == ENOENT;
    std::string text;
    // Reads through the held descriptor, not the path, so the bytes are those of the file that was
    // taken.
    if (read_whole_descriptor(hold.Fd(), &text, kMaxJournal) != 0) return false;
    MergeJournal journal;
    if (!merge_journal_parse(text, &journal)) {
        // Only a journal renamed into place counts, and it is whole; one that is not whole is no merge's.
        // A file that does not even begin as a journal is left as it is.
        if (!begins_as_journal(path)) return false;
        ::unlink(path.c_str());
        return true;
    }
    std::string problem;
    // The hold lasts until this returns, and so covers the whole merge and the removal of the
    // journal. The problem text is dropped; the caller learns only whether the merge was finished.
    return merge_journal_finish(vocab, path, &journal, &problem);
}
