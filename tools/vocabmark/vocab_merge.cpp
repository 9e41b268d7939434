// The merge engine.
#include "tools/vocabmark/vocab_merge.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/item_references.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

constexpr DWORD kVerbObjectCountOffset = 64;
constexpr DWORD kFormObjectCountOffset = 44;
constexpr DWORD kFileNameLengthOffset = 144;
constexpr size_t kNameMax = 31;

// A record buffer of the vocab store, freed by its owner.
struct RecordBuffer {
    BYTE* bytes = nullptr;
    DWORD length = 0;
    RecordBuffer(FileHandle* handle, DWORD address) { bytes = ReadPackedItem(handle, address, &length); }
    ~RecordBuffer() { mem_free(bytes); }
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;
};

// Clears the mark of a source item whose record `copy` holds, in the source (the item is handled, whatever
// happens to its copy); the copy keeps its kind word without marks. The kind word as read.
DWORD unmark_in_source(FileHandle* source, DWORD address, const RecordBuffer& copy) {
    const DWORD kindWord = read_le32(copy.bytes);
    write_le32(copy.bytes, item_clear_marks(kindWord));
    UpdateItemRecord(source, address, copy.bytes, copy.length);
    return kindWord;
}

// The object count of a record by its kind: verbs and forms have one, other kinds 0.
DWORD object_count(const BYTE* record, DWORD length) {
    const DWORD kind = item_kind(read_le32(record));
    if (kind == ITEM_USER_VERB && length >= kVerbObjectCountOffset + 4)
        return read_le32(record + kVerbObjectCountOffset);
    if (kind == ITEM_USER_FORM && length >= kFormObjectCountOffset + 4)
        return read_le32(record + kFormObjectCountOffset);
    return 0;
}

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

std::string AutoRenamedName(const std::string& name) {
    return "!" + name.substr(0, name.size() < kNameMax ? name.size() : kNameMax - 1);
}

CVocabMerge::CVocabMerge(FileHandle* source, FileHandle* current) : source_(source), current_(current) {}

CVocabMerge::~CVocabMerge() {
    pointer_set_free(&m_units);
}

std::string CVocabMerge::BuildDuplicateText(const std::string& workingName, DWORD sourceKind,
                                            DWORD sourceCount, DWORD currentKind, DWORD currentCount) {
    CMessageFile messages;
    return messages.LoadText(55839) + workingName + "\n\n" + messages.LoadText(55841) +
           kind_text(messages, sourceKind, sourceCount) + "\n" + messages.LoadText(55846) +
           kind_text(messages, currentKind, currentCount);
}

bool CVocabMerge::CheckMarkedClosure(std::string* itemName, DWORD* reference) {
    bool closed = true;
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord)) return true;
        const DWORD kind = item_kind(listed.kindWord);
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

bool CVocabMerge::Run(MergeDuplicatesPrompt& prompt) {
    counter_ = 0;
    if (!CopyItems(prompt)) return false;
    if (!CopyEventVerbs()) return false;
    if (m_referencesPass) m_referencesPass();
    return RewriteReferences();
}

void CVocabMerge::Note(DWORD sourceAddress, DWORD currentAddress) {
    pointer_set_insert(&m_units, sourceAddress);
    m_units.values[g_pointer_set_index] = currentAddress;
}

bool CVocabMerge::Lookup(DWORD sourceAddress, DWORD* currentAddress) {
    if (pointer_set_find(&m_units, sourceAddress) != 1) return false;
    *currentAddress = DWORD(m_units.values[g_pointer_set_index]);
    return true;
}

bool CVocabMerge::CopyItems(MergeDuplicatesPrompt& prompt) {
    bool sound = true;
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord) || (listed.kindWord & ITEM_EVENT_FLAG)) return true;
        ++counter_;
        if (m_progress) m_progress(counter_ / 2);
        RecordBuffer copy(source_, listed.address);
        if (!copy.bytes) return true;
        const DWORD kindWord = unmark_in_source(source_, listed.address, copy);
        if (item_kind(kindWord) != ITEM_USER_NOUN)
            write_le32(copy.bytes, item_clear_marks(kindWord) | ITEM_MARK_BIT);
        const DWORD placed = PlaceCopy(prompt, copy.bytes, copy.length, listed.name);
        if (!placed)
            sound = false;
        else
            Note(listed.address, placed);
        return sound;
    });
    return sound;
}

DWORD CVocabMerge::PlaceCopy(MergeDuplicatesPrompt& prompt, BYTE* copy, DWORD length, std::string name) {
    bool mustAsk = false;
    for (;;) {
        item_set_name(copy + 4, name.data(), name.size());
        if (item_kind(read_le32(copy)) == ITEM_USER_FILE && length >= kFileNameLengthOffset + 4)
            write_le32(copy + kFileNameLengthOffset, DWORD(name.size()));
        DWORD found = 0, foundKind = 0;
        if (!FindItemByKey(current_, name, &found, &foundKind)) return Insert(copy, length, name);

        DWORD currentCount = 0;
        {
            RecordBuffer existing(current_, found);
            if (existing.bytes) currentCount = object_count(existing.bytes, existing.length);
        }
        const DWORD sourceCount = object_count(copy, length);
        const bool same = item_kind(read_le32(copy)) == item_kind(foundKind) && sourceCount == currentCount;
        const std::string text =
            BuildDuplicateText(name, read_le32(copy), sourceCount, foundKind, currentCount);
        if (m_showDuplicateText) m_showDuplicateText(text);

        int choice = DUPLICATE_RENAME_AUTOMATICALLY;
        if (m_mode == MERGE_AUTOMATIC_SUBSTITUTION && same)
            choice = DUPLICATE_OVERWRITE;
        else if (m_mode != MERGE_AUTOMATIC_RENAMING || mustAsk) {
            do {
                choice = prompt.Ask(text, same, &name);
            } while (!same && (choice == DUPLICATE_SKIP || choice == DUPLICATE_OVERWRITE));
        }
        mustAsk = false;
        switch (choice) {
        case DUPLICATE_SKIP:
            return found;
        case DUPLICATE_OVERWRITE:
            Overwrite(found, foundKind, copy, length);
            return found;
        case DUPLICATE_RENAME_TO:
            break;
        default: {
            // A name of 31 "!" renames to itself: the developer has to name the item.
            const std::string renamed = AutoRenamedName(name);
            if (renamed == name) mustAsk = true;
            name = renamed;
        }
        }
    }
}

DWORD CVocabMerge::Insert(const BYTE* copy, DWORD length, const std::string& key) {
    InsertItemRecord(current_, copy, length);
    DWORD address = 0, kindWord = 0;
    return FindItemByKey(current_, key, &address, &kindWord) ? address : 0;
}

void CVocabMerge::Overwrite(DWORD address, DWORD kindWord, const BYTE* copy, DWORD length) {
    if (item_kind(kindWord) == ITEM_USER_FORM) {
        ScopedVocabItem form(ReadVocabItem(current_, address));
        if (form) DeleteFormEventVerbs(current_, form.get());
    }
    UpdateItemRecord(current_, address, copy, length);
}

bool CVocabMerge::CopyEventVerbs() {
    bool sound = true;
    ListVocabItems(source_, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord) || !item_is_event_verb(listed.kindWord)) return true;
        ++counter_;
        if (m_progress) m_progress(counter_ / 2);
        RecordBuffer copy(source_, listed.address);
        if (!copy.bytes) return true;
        const DWORD kindWord = unmark_in_source(source_, listed.address, copy);
        write_le32(copy.bytes, item_clear_marks(kindWord) | ITEM_MARK_BIT);
        DWORD form = 0;
        if (!Lookup(read_le32(copy.bytes + 4), &form)) {
            if (m_testFlag)
                CMessageFile().ShowInformation(
                    0, "The eventverb unit number " + CConvert().IntToText(int(listed.address)) + "\r\n" +
                           "points to a non existing form " + "\r\n" + "The eventverb has not been merged." +
                           "\r\n" + "Hit F1 when Merge has finished for more information.");
            return true;
        }
        write_le32(copy.bytes + 4, form);
        const std::string key(reinterpret_cast<const char*>(copy.bytes + 4), ITEM_NAME_SIZE);
        // An event verb of a kept form may be there already: the store refuses the insert (51009) and the
        // one found stands for it.
        const DWORD placed = Insert(copy.bytes, copy.length, key);
        if (!placed)
            sound = false;
        else
            Note(listed.address, placed);
        return sound;
    });
    return sound;
}

bool CVocabMerge::RewriteReferences() {
    if (m_progress) m_progress(0);
    bool sound = true;
    ListVocabItems(current_, [&](const ListedItem& listed) {
        ++counter_;
        if (m_progress) m_progress(counter_ / 2);
        if (!item_has_mark(listed.kindWord)) return true;
        const DWORD kind = item_kind(listed.kindWord);
        if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) {
            SetItemMarks(current_, listed.address, 0);
            return true;
        }
        ScopedVocabItem item(ReadVocabItem(current_, listed.address));
        if (!item) return true;
        item->kind = item_clear_marks(item->kind);
        ForEachItemReference(item.get(), [&](ItemReferenceRole role, DWORD& position) {
            if (!sound) return;
            DWORD placed = 0;
            if (Lookup(position, &placed)) {
                position = placed;
                return;
            }
            CMessageFile().ShowError(0, reference_lead_in(role) + CConvert().IntToText(int(position)) +
                                            " was not found in the Unit table, aborting");
            sound = false;
        });
        if (!sound) return false;
        WriteVocabItem(current_, listed.address, item.release());
        return true;
    });
    return sound;
}
