// The reference walk of the marking utilities.
#include "core/vocab/item_references.h"

#include <vector>

#include "core/base/memory.h"
#include "core/vocab/vocab.h"
#include "platform/base/byte_order.h"

namespace {

// Nouns count here because code refers to them, although they have no references of their own to
// follow.
bool is_reference_kind(DWORD kind) {
    const DWORD k = item_kind(kind);
    return k == ITEM_USER_VERB || k == ITEM_USER_NOUN || k == ITEM_USER_FILE || k == ITEM_USER_FORM;
}

// One item of the walk whose references are being followed.
struct WalkFrame {
    // The positions still to be followed for one item; `next` is the index of the first one not
    // yet taken.
    std::vector<DWORD> references;
    size_t next = 0;
};

// Marks the item when it is not marked yet; its references go to *references (verbs, files and forms).
// True when this call marked it.
bool mark_item(FileHandle* handle, DWORD address, std::vector<DWORD>* references) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(handle, address, &length);
    if (!record) return false;
    const DWORD kindWord = read_le32(record);
    // Stopping at a marked item is what ends cycles and keeps an item from being counted twice.
    if (item_has_mark(kindWord)) {
        mem_free(record);
        return false;
    }
    // The first mark replaces whatever marks were there, so a second mark alone is dropped.
    write_le32(record, item_clear_marks(kindWord) | ITEM_MARK_BIT);
    UpdateItemRecord(handle, address, record, length);
    const DWORD kind = item_kind(kindWord);
    // Other kinds refer to nothing, so the record is freed here. Past this point it belongs to
    // UnpackVocabItem and must not be freed again.
    if (kind != ITEM_USER_VERB && kind != ITEM_USER_FILE && kind != ITEM_USER_FORM) {
        mem_free(record);
        return true;
    }
    ScopedVocabItem item(UnpackVocabItem(record, length));
    if (item)
        ForEachItemReference(item.get(),
                             [&](ItemReferenceRole, DWORD& position) { references->push_back(position); });
    return true;
}

} // namespace

// The visitor gets the field itself, not a copy, so assigning to the position changes the unpacked
// item. The vocab record changes only when the caller packs and stores the item.
void ForEachItemReference(VocabItem* item, const std::function<void(ItemReferenceRole, DWORD&)>& visit) {
    const DWORD kind = item_kind(item->kind);
    if (kind == ITEM_USER_VERB) {
        for (DWORD i = 0; i < item->verb.instructionCount; ++i)
            if (is_reference_kind(item->verb.instructions[i].kind))
                visit(ItemReferenceRole::CodeEntry, item->verb.instructions[i].operand);
    } else if (kind == ITEM_USER_FILE) {
        for (DWORD i = 0; i < item->file.operandCount; ++i)
            if (item_kind(item->file.operands[i].kind) == ITEM_USER_NOUN)
                visit(ItemReferenceRole::FileNoun, item->file.operands[i].operand);
    } else if (kind == ITEM_USER_FORM) {
        FormDefinition& form = item->form;
        // Position 0 means that no verb is bound to the event.
        if (form.initEvent.verb) visit(ItemReferenceRole::FormInitialization, form.initEvent.verb);
        if (form.terminationEvent.verb) visit(ItemReferenceRole::FormTermination, form.terminationEvent.verb);
        for (DWORD e = 0; e < form.elementCount; ++e)
            for (DWORD v = 0; v < form.elements[e].eventCount; ++v)
                if (form.elements[e].events[v].verb)
                    visit(ItemReferenceRole::ElementEvent, form.elements[e].events[v].verb);
    }
}

int SetItemMarks(FileHandle* handle, DWORD address, DWORD marks, DWORD* kindWord) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(handle, address, &length);
    if (!record) return 0;
    const DWORD word = read_le32(record);
    // Reported before the comparison, so the caller gets the old word even when nothing is
    // rewritten.
    if (kindWord) *kindWord = word;
    int rewritten = 0;
    if ((word & ITEM_MARK_BITS) != (marks & ITEM_MARK_BITS)) {
        write_le32(record, item_clear_marks(word) | (marks & ITEM_MARK_BITS));
        rewritten = UpdateItemRecord(handle, address, record, length);
    }
    mem_free(record);
    return rewritten;
}

// Goes depth first. If A refers to B and C, and B refers to C, the order is A, B, C; C is marked
// by way of B, the later reference from A is passed over, and the result is 3.
DWORD WalkItemReferences(FileHandle* handle, DWORD address) {
    DWORD marked = 0;
    std::vector<WalkFrame> stack(1);
    if (!mark_item(handle, address, &stack.back().references)) return 0;
    ++marked;
    while (!stack.empty()) {
        // This reference dies when push_back moves the stack, so the position is copied and `next`
        // advanced before the new frame goes on.
        WalkFrame& top = stack.back();
        if (top.next == top.references.size()) {
            stack.pop_back();
            continue;
        }
        const DWORD next = top.references[top.next++];
        std::vector<DWORD> references;
        // Passes over items already marked and those whose record cannot be read.
        if (!mark_item(handle, next, &references)) continue;
        ++marked;
        stack.push_back(WalkFrame{std::move(references), 0});
    }
    return marked;
}
