/*
 * Tells whether the event verbs of a form refer to an object from a given number on.
 * FormUsesObjectsFrom goes through the bound verbs and stops at the first that does; each is
 * unpacked from the vocabulary and its instructions are walked by VerbUsesObjectsFrom.
 */
#include "tools/graphed/object_use.h"

#include "core/vocab/vocab.h"
#include "runtime/walker/verb_code_walker.h"

namespace {

bool bound_verb_uses(FileHandle* vocab, DWORD verb, DWORD first) {
    // Verb number 0 marks an unbound event.
    if (verb == 0) return false;
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, verb, &length);
    if (!record) return false;
    const ScopedVocabItem item(UnpackVocabItem(record, length));
    return item && VerbUsesObjectsFrom(item.get(), first);
}

} // namespace

bool VerbUsesObjectsFrom(VocabItem* verb, DWORD first) {
    VerbCodeWalker walker;
    VerbItemPart& code = verb->verb;
    bool used = false;
    for (DWORD i = 0; i < code.instructionCount; ++i) {
        const VerbInstruction& instruction = code.instructions[i];
        const DWORD kind = instruction_kind(instruction);
        // Statements only maintain the block stack; the other instructions are checked as
        // operands. With `first` 3, argument 2 does not count but argument 3 does.
        if (instruction.kind & INSTRUCTION_STATEMENT) {
            if (kind == KindIf)
                walker.PushBlock(verb, i);
            else if (kind == KindElse && code.blockCount)
                code.blockInElse[code.blockCount - 1] = 1;
            else if (kind == KindEndIf)
                walker.PopBlock(verb);
        } else if (kind == KindArgument && instruction.operand >= first) {
            // No early return here: the rest of the verb must still be walked for its blocks to be
            // checked.
            used = true;
        }
    }
    return used;
}

bool FormUsesObjectsFrom(FileHandle* vocab, const FormDefinition& form, DWORD first) {
    if (bound_verb_uses(vocab, form.initEvent.verb, first)) return true;
    if (bound_verb_uses(vocab, form.terminationEvent.verb, first)) return true;
    for (DWORD e = 0; e < form.elementCount; ++e) {
        const ElementRecord& element = form.elements[e];
        for (DWORD b = 0; b < element.eventCount; ++b)
            if (bound_verb_uses(vocab, element.events[b].verb, first)) return true;
    }
    return false;
}
