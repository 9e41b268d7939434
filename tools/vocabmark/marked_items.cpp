// Resetting marks, selective save and remove names over one vocab file.
#include "tools/vocabmark/marked_items.h"

#include <cstring>
#include <set>

#include "core/base/memory.h"
#include "core/vocab/item_references.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"
#include "tools/vocabmark/vocab_walk.h"

namespace {

void empty_cells(ValueCell* cells, DWORD count) {
    // The cells are emptied but the count stays, so code that refers to them by index still finds
    // its slot.
    for (DWORD i = 0; i < count; ++i)
        value_set_text(&cells[i], "", 0);
}

// Strips the texts of an unpacked item; the name is the caller's.
void strip_texts(VocabItem* item) {
    // Only the texts are emptied here; a verb's instructions and a file's operands are left alone.
    // Other kinds pass through unchanged.
    if (item_kind(item->kind) == ITEM_USER_VERB) {
        VerbItemPart& verb = item->verb;
        empty_cells(verb.labelNames, verb.labelCount);
        empty_cells(verb.objectNames, verb.objectCount);
        empty_cells(verb.objectPrompts, verb.objectCount);
        empty_cells(verb.comments, verb.commentCount);
    } else if (item_kind(item->kind) == ITEM_USER_FILE) {
        empty_cells(item->file.literals, item->file.literalCount);
    }
}

// The positions of every file and of every noun in a file's noun list.
std::set<DWORD> FilesAndTheirNouns(FileHandle* handle) {
    std::set<DWORD> positions;
    ListVocabItems(handle, [&](const ListedItem& listed) {
        if (item_kind(listed.kindWord) != ITEM_USER_FILE) return true;
        // The file's own position goes in before its record is read, so a file that can't be read
        // is still kept. A noun used by several files is held once.
        positions.insert(listed.address);
        ScopedVocabItem file(ReadVocabItem(handle, listed.address));
        if (file)
            ForEachItemReference(file.get(), [&](ItemReferenceRole, DWORD& noun) { positions.insert(noun); });
        return true;
    });
    return positions;
}

} // namespace

bool ResetItemMarks(FileHandle* handle, DWORD marks, const std::function<void(DWORD, DWORD)>& visit) {
    return ListVocabItems(handle, [&](const ListedItem& listed) {
        // All mark bits are compared, so an item that holds a further mark bit beside the wanted
        // one is rewritten too.
        if ((listed.kindWord & ITEM_MARK_BITS) != marks) SetItemMarks(handle, listed.address, marks);
        if (visit) visit(listed.address, listed.kindWord);
        return true;
    });
}

DWORD CountUnmarkedItems(FileHandle* handle) {
    DWORD count = 0;
    ListVocabItems(handle, [&](const ListedItem& listed) {
        if (!item_has_mark(listed.kindWord)) ++count;
        return true;
    });
    return count;
}

DWORD KeepMarkedItems(FileHandle* handle, const std::function<void(DWORD)>& progress) {
    DWORD counter = 0, deleted = 0;
    ListVocabItems(handle, [&](const ListedItem& listed) {
        // Counts every item visited, kept or deleted, so progress runs over the whole vocab.
        ++counter;
        if (progress) progress(counter);
        if (item_has_mark(listed.kindWord)) {
            // Only the mark proper is cleared; the second mark bit survives if it was set. A
            // deletion that fails is not counted, and the walk goes on.
            SetItemMarks(handle, listed.address, listed.kindWord & ITEM_SECOND_MARK_BIT);
        } else if (DeleteItemNamed(handle, listed.name)) {
            ++deleted;
        }
        return true;
    });
    return deleted;
}

void StrippedName(BYTE name[32], DWORD address) {
    // The caller must supply the full 32 bytes. Position 0x1234 gives the bytes 00 34 12 00 00,
    // then zeros to the end.
    std::memset(name, 0, ITEM_NAME_SIZE);
    write_le32(name + 1, address);
}

DWORD RemoveMarkedNames(FileHandle* handle, bool keepFiles) {
    std::set<DWORD> kept;
    // The set is complete before the main walk changes anything, because a noun may be reached
    // before the file that lists it.
    if (keepFiles) kept = FilesAndTheirNouns(handle);
    DWORD stripped = 0;
    ListVocabItems(handle, [&](const ListedItem& listed) {
        if (!item_is_marked(listed.kindWord)) return true;
        const DWORD kind = item_kind(listed.kindWord);
        // Items with only the second mark, and kept files and nouns, lose their marks but no text.
        // They don't add to the result.
        if (!item_has_mark(listed.kindWord) || kept.count(listed.address)) {
            SetItemMarks(handle, listed.address, 0);
            return true;
        }
        DWORD length = 0;
        BYTE* record = ReadPackedItem(handle, listed.address, &length);
        if (!record) return true;
        // A packed record begins with its kind word in four little-endian bytes, and the name
        // follows at offset 4. Both are patched in the packed bytes, so the unpacked item below
        // already carries the new values.
        write_le32(record, item_clear_marks(read_le32(record)));
        if (!item_is_event_verb(listed.kindWord)) StrippedName(record + 4, listed.address);
        if (kind == ITEM_USER_VERB || kind == ITEM_USER_FILE) {
            // Verbs and files hold texts beyond the name, so they are unpacked, emptied and
            // written back as items. The other kinds need only the patched header, and their
            // record goes back at its old length.
            VocabItem* item = UnpackVocabItem(record, length);
            strip_texts(item);
            // Only successful writes count, so the result can be lower than the number of marked
            // items.
            if (WriteVocabItem(handle, listed.address, item)) ++stripped;
        } else {
            if (UpdateItemRecord(handle, listed.address, record, length)) ++stripped;
            mem_free(record);
        }
        return true;
    });
    return stripped;
}
