/*
 * Builds the list of arguments an instruction expects, with a kind and a label for each. The
 * instruction kind decides the source: nothing for plain operands, the prompts of a vocabulary
 * item for verbs and forms, and the builtin table with the message file for the rest. Each path
 * starts from new_frame, and the caller ends with FreeStringList.
 */
#include "runtime/walker/argument_frame.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "runtime/interp/builtin_table.h"

namespace {

// Each label is initialised and given an empty text at once, so a frame can be freed at any point
// after this, even if its labels were never filled.
ArgumentFrame* new_frame(DWORD count) {
    ArgumentFrame* frame = static_cast<ArgumentFrame*>(mem_alloc(sizeof(ArgumentFrame)));
    frame->count = count;
    frame->kinds = static_cast<DWORD*>(mem_alloc(sizeof(DWORD) * count));
    frame->labels = static_cast<ValueCell*>(mem_alloc(sizeof(ValueCell) * count));
    for (DWORD i = 0; i < count; ++i) {
        frame->kinds[i] = ARGUMENT_VALUE;
        value_init(&frame->labels[i]);
        value_set_empty_text(&frame->labels[i]);
    }
    return frame;
}

// A frame of the objects of a verb or form: their prompts as labels.
ArgumentFrame* object_frame(DWORD count, const ValueCell* prompts) {
    // The kinds stay ARGUMENT_VALUE; only the builtin path sets others.
    ArgumentFrame* frame = new_frame(count);
    for (DWORD i = 0; i < count; ++i) {
        value_copy(&prompts[i], &frame->labels[i]);
        value_strip_control_chars(&frame->labels[i]);
    }
    return frame;
}

VocabItem* read_item(FileHandle* vocab, DWORD address) {
    DWORD length = 0;
    BYTE* record = vocab ? ReadPackedItem(vocab, address, &length) : nullptr;
    return record ? UnpackVocabItem(record, length) : nullptr;
}

} // namespace

ArgumentFrame* BuildArgumentFrame(FileHandle* vocab, DWORD operand, DWORD kind) {
    switch (kind & INSTRUCTION_KIND_MASK) {
    case KindStandardNoun:
    case KindNoun:
    case KindFile:
    case KindArgument:
    case KindLiteral:
    case KindElement:
        return new_frame(0);
    case KindVerb: {
        VocabItem* verb = read_item(vocab, operand);
        // The kind is checked before the verb part is read; a missing item or one of another kind
        // gives an empty frame.
        const bool sound = verb && item_kind(verb->kind) == ITEM_USER_VERB;
        ArgumentFrame* frame =
            sound ? object_frame(verb->verb.objectCount, verb->verb.objectPrompts) : new_frame(0);
        // The prompts belong to the item, so it is freed only once the frame has been filled from
        // them.
        FreeVocabItem(verb);
        return frame;
    }
    case KindForm: {
        VocabItem* form = read_item(vocab, operand);
        const bool sound = form && item_kind(form->kind) == ITEM_USER_FORM;
        ArgumentFrame* frame =
            sound ? object_frame(form->form.objectCount, form->form.objectPrompts) : new_frame(0);
        FreeVocabItem(form);
        return frame;
    }
    default: {
        const BuiltinEntry* entry = builtin_entry_of_standard(operand);
        // The count is held to BUILTIN_MAX_ARGUMENTS. An unknown operand gives 0, so the loop
        // below never touches a null entry.
        const DWORD count = entry ? (entry->argumentCount < BUILTIN_MAX_ARGUMENTS ? entry->argumentCount
                                                                                  : BUILTIN_MAX_ARGUMENTS)
                                  : 0;
        ScopedArgumentFrame frame(new_frame(count));
        CMessageFile messages;
        for (DWORD i = 0; i < count; ++i) {
            frame->kinds[i] = entry->argumentKinds[i];
            messages.LoadIntoValue(LONG(entry->argumentNounIds[i]), &frame->labels[i]);
            value_strip_control_chars(&frame->labels[i]);
        }
        // Ownership passes from the scope to the caller here.
        return frame.release();
    }
    }
}

// Accepts null. The label buffers go first and the frame last, since count and both arrays are
// reached through it.
void FreeStringList(ArgumentFrame* frame) {
    if (!frame) return;
    for (DWORD i = 0; i < frame->count; ++i)
        value_free_buffer(&frame->labels[i]);
    mem_free(frame->labels);
    mem_free(frame->kinds);
    mem_free(frame);
}
