// The merge engine.
#include "tools/vocabmark/vocab_merge.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/item_references.h"
#include "core/vocab/merge_journal.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"
#include "platform/base/invariant.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

// Unpacks a copy of a record (the unpacking takes a buffer of the vocab store's and frees it).
VocabItem* unpack_copy(const std::vector<BYTE>& record) {
    // Needs its own mem_alloc buffer because UnpackVocabItem frees what it is given; the vector
    // keeps its bytes and can still go into the journal.
    BYTE* bytes = static_cast<BYTE*>(mem_alloc(record.size()));
    std::memcpy(bytes, record.data(), record.size());
    return UnpackVocabItem(bytes, record.size());
}

// Byte offsets into a packed record, counted from the kind word at offset 0. The name follows at
// offset 4.
constexpr DWORD kVerbObjectCountOffset = 64;
constexpr DWORD kFormObjectCountOffset = 44;
constexpr DWORD kFileNameLengthOffset = 144;
constexpr size_t kNameMax = 31;

// A record buffer of the vocab store, freed by its owner.
struct RecordBuffer {
    // Stays null when the record cannot be read, so callers test it before use.
    BYTE* bytes = nullptr;
    DWORD length = 0;
    RecordBuffer(FileHandle* handle, DWORD address) { bytes = ReadPackedItem(handle, address, &length); }
    ~RecordBuffer() { mem_free(bytes); }
    // A copy would free the same buffer twice.
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
};

// The object count of a record by its kind: verbs and forms have one, other kinds 0.
DWORD object_count(const BYTE* record, DWORD length) {
    // The length check covers the four bytes read: a verb needs 64 + 4 = 68 bytes and a form 44 +
    // 4 = 48. A shorter record counts as 0.
    const DWORD kind = item_kind(read_le32(record));
    if (kind == ITEM_USER_VERB && length >= kVerbObjectCountOffset + 4)
        return read_le32(record + kVerbObjectCountOffset);
    if (kind == ITEM_USER_FORM && length >= kFormObjectCountOffset + 4)
        return read_le32(record + kFormObjectCountOffset);
    return 0;
}

// The count is shown for verbs and forms only; nouns and files get just their kind, other kinds an
// empty text.
std::string kind_text(CMessageFile& messages, DWORD kindWord, DWORD count) {
    switch (item_kind(kindWord)) {
    case ITEM_USER_VERB:
        return messages.LoadText(55842) + CConvert().IntToText(int(count)) + messages.LoadText(55840);
    case ITEM_USER_FORM:
        return messages.LoadText(55843) + CConvert().IntToText(int(count)) + messages.LoadText(55840);
    case ITEM_USER_NOUN:
        return messages.LoadText(55844);
    case ITEM_USER_FILE:
        return messages.LoadText(55845);
    default:
        return "";
    }
}

const char* reference_lead_in(ItemReferenceRole role) {
    switch (role) {
    case ItemReferenceRole::CodeEntry:
        return "The item with the id ";
    case ItemReferenceRole::FileNoun:
        return "The file with the id ";
    case ItemReferenceRole::FormInitialization:
        return "The form initialization verb with the id ";
    case ItemReferenceRole::FormTermination:
        return "The form termination verb with the id ";
    case ItemReferenceRole::ElementEvent:
        break;
    }
    return "The event verb with the id ";
}

} // namespace

// Keeps the result within 31 characters by dropping the last one when needed: "MAIN" becomes
// "!MAIN", a name of 30 becomes one of 31, and a name of 31 keeps its first 30 behind the "!".
std::string AutoRenamedName(const std::string& name) {
    return "!" + name.substr(0, name.size() < kNameMax ? name.size() : kNameMax - 1);
}

CVocabMerge::CVocabMerge(FileHandle* source, FileHandle* current) : source_(source), current_(current) {}

CVocabMerge::~CVocabMerge() {
    pointer_set_free(&m_units);
}

// Puts the source item's kind and count above those of the item that already has the name, so the
// user can compare them.
std::string CVocabMerge::BuildDuplicateText(const std::string& workingName, DWORD sourceKind,
                                            DWORD sourceCount, DWORD currentKind, DWORD currentCount) {
    CMessageFile messages;
    return messages.LoadText(55839) + workingName + "\n\n" + messages.LoadText(55841) +
           kind_text(messages, sourceKind, sourceCount) + "\n" + messages.LoadText(55846) +
           kind_text(messages, currentKind, currentCount);
}

// Reads the source without changing it. On failure it reports the first marked item with an
// unmarked reference, and that reference's position; on success the two outputs are left alone.
bool CVocabMerge::CheckMarkedClosure(std::string* itemName, DWORD* reference) {
    bool closed = true;
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord)) return true;
        const DWORD kind = item_kind(listed.kindWord);
        // Only verbs, files and forms are unpacked and searched for references here.
        if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) return true;
        ScopedVocabItem item(ReadVocabItem(source_, listed.address));
        if (!item) return true;
        // An event verb goes with its form; one whose form stays behind is not copied.
        if (item_is_event_verb(listed.kindWord)) {
            DWORD form = 0, element = 0, event = 0;
            event_verb_name_parts(item->name, &form, &element, &event);
            if (!item_has_mark(GetRecordKind(source_, form))) return true;
        }
        ForEachItemReference(item.get(), [&](ItemReferenceRole, DWORD& position) {
            // Testing closed first keeps the first missing reference, since the walk goes on
            // through the item's remaining ones.
            if (closed && !item_has_mark(GetRecordKind(source_, position))) {
                closed = false;
                *reference = position;
            }
        });
        if (!closed) *itemName = CVocab().GetDisplayName(source_, listed.address);
        return closed;
    });
    return closed;
}

// Plans the whole merge in memory, writes the plan as a journal, then carries it out. Items come
// before event verbs, because an event verb needs its form's entry, and the reference check comes
// last, when the source positions are entered. A false return from the check leaves this merge
// unwritten.
bool CVocabMerge::Run(MergeDuplicatesPrompt& prompt) {
    counter_ = 0;
    const std::string path = m_vocabPath.empty() ? std::string() : merge_journal_path(m_vocabPath);
    // A merge cut short before this one is finished first: its positions are those the new one sees.
    if (!path.empty()) finish_pending_merge(current_, m_vocabPath);
    journal_ = MergeJournal();
    planned_.clear();
    handled_.clear();
    if (!PlanItems(prompt)) return false;
    PlanEventVerbs();
    if (!CheckPlannedReferences()) return false;
    OSTREL_ASSERT(merge_journal_as_planned(journal_),
                  "each item of a merge's journal holds what its action says");
    // Nothing is written to either vocab before the journal is in place.
    MergeJournalHold hold;
    // With no vocab path there is no journal file and the plan is carried out directly. The hold
    // is declared outside the condition so that it lives until the merge has finished.
    if (!path.empty() && !merge_journal_write(path, journal_, &hold)) {
        CMessageFile().ShowError(0, "The merge journal " + path +
                                        " could not be written. Nothing has been merged.");
        return false;
    }
    // The marks go once the plan is fixed, including those of event verbs that were left out
    // because their form is not copied.
    for (DWORD address : handled_)
        SetItemMarks(source_, address, 0);
    if (m_referencesPass) m_referencesPass();
    if (m_progress) m_progress(0);
    std::string problem;
    if (!merge_journal_finish(current_, path, &journal_, &problem)) {
        CMessageFile().ShowError(0, problem);
        return false;
    }
    return true;
}

// Maps a source position to its journal entry. pointer_set_insert leaves the slot number in shared
// state, so it has to be used before another set call. The stored value is the index plus 1, which
// makes entry 0 a nonzero value; Lookup subtracts it again.
void CVocabMerge::Note(DWORD sourceAddress, size_t item) {
    pointer_set_insert(&m_units, sourceAddress);
    m_units.values[values_state().pointerSetIndex] = item + 1;
}

// Leaves the output alone when the position was never noted, so callers must test the result.
bool CVocabMerge::Lookup(DWORD sourceAddress, size_t* item) {
    if (pointer_set_find(&m_units, sourceAddress) != 1) return false;
    *item = size_t(m_units.values[values_state().pointerSetIndex]) - 1;
    return true;
}

// The returned index stays good as the journal grows, because entries are only appended; a
// reference into the vector would not.
size_t CVocabMerge::Add(MergeJournalItem item) {
    journal_.items.push_back(std::move(item));
    return journal_.items.size() - 1;
}

// First pass: marked items except event verbs, which wait until their forms have entries.
bool CVocabMerge::PlanItems(MergeDuplicatesPrompt& prompt) {
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord) || (listed.kindWord & ITEM_EVENT_FLAG)) return true;
        ++counter_;
        // Half steps, shared with PlanEventVerbs through counter_: after 10 items the bar stands
        // at 5.
        if (m_progress) m_progress(counter_ / 2);
        RecordBuffer copy(source_, listed.address);
        if (!copy.bytes) return true;
        handled_.push_back(listed.address);
        // Clears the marks in the copy only, so the journal's record has none. The source record
        // keeps its marks until Run has written the journal.
        write_le32(copy.bytes, item_clear_marks(read_le32(copy.bytes)));
        Note(listed.address, PlanCopy(prompt, listed.address, copy.bytes, copy.length, listed.name));
        return true;
    });
    return true;
}

// Tries names until one is free or the clash is settled, and returns the journal index. If "MAIN"
// is taken and renaming is automatic, the next round tries "!MAIN"; if that is free the copy is
// inserted under it, otherwise "!!MAIN" follows.
size_t CVocabMerge::PlanCopy(MergeDuplicatesPrompt& prompt, DWORD sourceAddress, BYTE* copy, DWORD length,
                             std::string name) {
    bool mustAsk = false;
    for (;;) {
        // Repeated at the start of each round so the record always carries the name being tried. A
        // file's record also stores the length of its name, which has to change with it.
        item_set_name(copy + 4, name.data(), name.size());
        if (item_kind(read_le32(copy)) == ITEM_USER_FILE && length >= kFileNameLengthOffset + 4)
            write_le32(copy + kFileNameLengthOffset, DWORD(name.size()));
        MergeJournalItem item;
        item.sourcePosition = sourceAddress;
        item.key = name;
        // The name may be taken in the current vocab or by a copy this merge inserts.
        DWORD found = 0, foundKind = 0, currentCount = 0;
        // Planned inserts are searched first because they are not in the current vocab yet. Only
        // inserted names are entered in this map; kept and overwritten items are found in the
        // vocab itself.
        const auto earlier = planned_.find(name);
        if (earlier != planned_.end()) {
            const std::vector<BYTE>& record = journal_.items[earlier->second].record;
            foundKind = read_le32(record.data());
            currentCount = object_count(record.data(), DWORD(record.size()));
        } else if (FindItemByKey(current_, name, &found, &foundKind)) {
            RecordBuffer existing(current_, found);
            if (existing.bytes) currentCount = object_count(existing.bytes, existing.length);
        } else {
            item.action = MERGE_ITEM_INSERT;
            item.record.assign(copy, copy + length);
            const size_t index = Add(std::move(item));
            planned_[name] = index;
            return index;
        }
        const DWORD sourceCount = object_count(copy, length);
        // Same kind and same object count: two verbs with 3 objects each match, 3 against 4 do
        // not. Kinds without a count compare as 0 and 0, so two nouns match.
        const bool same = item_kind(read_le32(copy)) == item_kind(foundKind) && sourceCount == currentCount;
        const std::string text =
            BuildDuplicateText(name, read_le32(copy), sourceCount, foundKind, currentCount);
        if (m_showDuplicateText) m_showDuplicateText(text);

        int choice = DUPLICATE_RENAME_AUTOMATICALLY;
        // Substitution overwrites a matching item without a question and asks about one that
        // differs. Automatic renaming asks only when mustAsk is set, and manual handling asks at
        // each clash.
        if (m_mode == MERGE_AUTOMATIC_SUBSTITUTION && same)
            choice = DUPLICATE_OVERWRITE;
        else if (m_mode != MERGE_AUTOMATIC_RENAMING || mustAsk) {
            do {
                // Repeats until the answer fits: items that differ can only be renamed. Ask may
                // change the name even for an answer that is then refused.
                choice = prompt.Ask(text, same, &name);
            } while (!same && (choice == DUPLICATE_SKIP || choice == DUPLICATE_OVERWRITE));
        }
        mustAsk = false;
        if (choice == DUPLICATE_SKIP || choice == DUPLICATE_OVERWRITE) {
            // The name belongs to a copy that has no position in the current vocab yet, so this
            // item refers to that journal entry instead of a vocab position.
            if (earlier != planned_.end()) {
                // The copy that took the name stands for this item too; written over, it is this copy.
                if (choice == DUPLICATE_OVERWRITE)
                    journal_.items[earlier->second].record.assign(copy, copy + length);
                item.action = MERGE_ITEM_TAKEN;
                // Stored one higher than the index, as in Note; ExistingEventVerb subtracts 1 when
                // it follows the link.
                item.earlier = DWORD(earlier->second + 1);
            } else {
                // Both choices keep the current item's position. A skipped item carries no record,
                // so nothing is written for it, but its entry still lets references find the item
                // that stays.
                item.currentPosition = found;
                item.action = choice == DUPLICATE_SKIP ? MERGE_ITEM_KEEP : MERGE_ITEM_OVERWRITE;
                if (choice == DUPLICATE_OVERWRITE) {
                    item.record.assign(copy, copy + length);
                    if (item_kind(foundKind) == ITEM_USER_FORM) PlanEventVerbDeletions(found);
                }
            }
            return Add(std::move(item));
        }
        if (choice != DUPLICATE_RENAME_TO) {
            // A name of 31 "!" renames to itself: the developer has to name the item.
            const std::string renamed = AutoRenamedName(name);
            // The next round meets the same clash and asks, where automatic renaming alone would
            // loop forever.
            if (renamed == name) mustAsk = true;
            name = renamed;
        }
    }
}

// Collects the event verbs of a form in the current vocab that is about to be overwritten. It
// reads the form now, while the old definition can still be reached, and records names, which
// ExistingEventVerb compares later.
void CVocabMerge::PlanEventVerbDeletions(DWORD formAddress) {
    ScopedVocabItem form(ReadVocabItem(current_, formAddress));
    if (!form) return;
    const FormDefinition& definition = form->form;
    const auto remove = [this](DWORD verb) {
        // A zero position means the event has no verb.
        if (verb) journal_.deletions.push_back(RecordNameAt(current_, verb));
    };
    remove(definition.initEvent.verb);
    remove(definition.terminationEvent.verb);
    for (DWORD e = 0; e < definition.elementCount; ++e)
        for (DWORD v = 0; v < definition.elements[e].eventCount; ++v)
            remove(definition.elements[e].events[v].verb);
}

// Second pass, after PlanItems has entered the forms. Event verbs take no part in the clash
// dialog, since their name is built from the form's position and not chosen by a user.
void CVocabMerge::PlanEventVerbs() {
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord) || !item_is_event_verb(listed.kindWord)) return true;
        ++counter_;
        if (m_progress) m_progress(counter_ / 2);
        RecordBuffer copy(source_, listed.address);
        if (!copy.bytes) return true;
        handled_.push_back(listed.address);
        write_le32(copy.bytes, item_clear_marks(read_le32(copy.bytes)));
        size_t form = 0;
        // The first four bytes of an event verb's name are its form's position in the source.
        // Without an entry for that form the verb is left out, and only the test flag makes this
        // visible.
        if (!Lookup(read_le32(copy.bytes + 4), &form)) {
            if (m_testFlag)
                CMessageFile().ShowInformation(
                    0, "The eventverb unit number " + CConvert().IntToText(int(listed.address)) + "\r\n" +
                           "points to a non existing form " + "\r\n" + "The eventverb has not been merged." +
                           "\r\n" + "Hit F1 when Merge has finished for more information.");
            return true;
        }
        MergeJournalItem item;
        item.action = MERGE_ITEM_EVENT_VERB;
        item.sourcePosition = listed.address;
        // Takes the full fixed-size name, because its binary parts may contain zero bytes that
        // would end an ordinary string.
        item.key.assign(reinterpret_cast<const char*>(copy.bytes + 4), ITEM_NAME_SIZE);
        item.record.assign(copy.bytes, copy.bytes + copy.length);
        // A form that keeps its position (kept, or written over) may have this event already, and keeps
        // it: the store would refuse the copy (51009), and the one there stands for it.
        DWORD existing = 0;
        if (ExistingEventVerb(form, item.key, &existing)) {
            item.action = MERGE_ITEM_KEEP;
            item.currentPosition = existing;
            // A kept item has no record, so CheckPlannedReferences passes over it; its references
            // are not copied either.
            item.record.clear();
        }
        // Entered even when the existing verb is kept, so that the form's reference to this event
        // verb is found in the check.
        Note(listed.address, Add(std::move(item)));
        return true;
    });
}

// The position is meaningful only when the result is true; it may also have been filled on the way
// to a false one.
bool CVocabMerge::ExistingEventVerb(size_t form, const std::string& key, DWORD* position) {
    // Follows the links to the entry that really takes the name. It ends because a link leads to
    // an entry made earlier.
    while (journal_.items[form].action == MERGE_ITEM_TAKEN)
        form = journal_.items[form].earlier - 1;
    const MergeJournalItem& planned = journal_.items[form];
    // An inserted form is new to the current vocab, so it cannot have event verbs there.
    if (planned.action != MERGE_ITEM_KEEP && planned.action != MERGE_ITEM_OVERWRITE) return false;
    // The key names the form by its source position. Replacing the first four bytes with the
    // form's position in the current vocab gives the name the same event would have there; the
    // rest of the key is unchanged.
    std::string current = key;
    BYTE word[4];
    write_le32(word, planned.currentPosition);
    std::memcpy(current.data(), word, 4);
    DWORD kindWord = 0;
    if (!FindItemByKey(current_, current, position, &kindWord)) return false;
    // An overwritten form's own event verbs are deleted before the copies come.
    for (const std::string& deleted : journal_.deletions)
        if (deleted == current) return false;
    return true;
}

// Checks that what the copied records refer to has a journal entry, whether inserted, overwritten,
// kept or taken. It must follow both planning passes, because forms refer to event verbs that are
// entered only in the second.
bool CVocabMerge::CheckPlannedReferences() {
    for (const MergeJournalItem& planned : journal_.items) {
        // Kept and taken entries have an empty record and nothing to check.
        if (planned.record.size() < 4) continue;
        const DWORD kind = item_kind(read_le32(planned.record.data()));
        if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) continue;

        ScopedVocabItem item(unpack_copy(planned.record));
        if (!item) continue;
        bool sound = true;
        ForEachItemReference(item.get(), [&](ItemReferenceRole role, DWORD& position) {
            size_t index = 0;
            // After the first missing reference the rest are passed over, so a single error box
            // appears.
            if (!sound || Lookup(position, &index)) return;
            CMessageFile().ShowError(0, reference_lead_in(role) + CConvert().IntToText(int(position)) +
                                            " was not found in the Unit table, aborting");
            sound = false;
        });
        if (!sound) return false;
    }
    return true;
}
