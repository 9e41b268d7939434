// Moving the cursor from line to line with the block stack kept in step, the structure check before
// saving, and the block buffer.
#include "core/base/memory.h"
#include "core/vocab/verb_blocks.h"
#include "core/vocab/vocab_internal.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_internal.h"

namespace {

// The end of the code counts as a start, which is what stops the loops that step on until this is
// true.
bool at_start(const VocabItem* item, DWORD index) {
    DWORD n = 0;
    const VerbInstruction* code = editor_code(item, &n);
    return index >= n || editor_is_statement(code[index]);
}

void pop_all(VocabItem* item) {
    if (!editor_is_file(item)) item->verb.blockCount = 0;
}

} // namespace

VocabItem*& BlockBuffer() {
    static VocabItem* buffer = nullptr;
    return buffer;
}

void ResetBlockBuffer(const VocabItem* edited) {
    VocabItem*& buffer = BlockBuffer();
    FreeVocabItem(buffer);
    buffer = NewVocabItem(edited->kind & ITEM_KIND_MASK);
    if (item_kind(edited->kind) == ITEM_USER_VERB) {
        // The buffer carries the verb's object count; its names and prompts stay empty.
        VerbItemPart& v = buffer->verb;
        // The arrays are freed with the count they were made with, so this has to come before
        // objectCount takes the new value.
        cell_array_free(v.objectNames, v.objectCount);
        cell_array_free(v.objectPrompts, v.objectCount);
        v.objectCount = edited->verb.objectCount;
        v.objectNames = cell_array_new(v.objectCount);
        v.objectPrompts = cell_array_new(v.objectCount);
    }
}

// A buffer of the same kind is kept with its contents and its own object count, so a block can be
// carried from one item to another of that kind.
void KeepOrReplaceBlockBuffer(const VocabItem* edited) {
    const VocabItem* buffer = BlockBuffer();
    if (buffer && item_kind(buffer->kind) == item_kind(edited->kind)) return;
    ResetBlockBuffer(edited);
}

bool CItemEditor::IsNumberedLine(const VocabItem* item, DWORD index) {
    DWORD n = 0;
    const VerbInstruction* code = editor_code(item, &n);
    if (index >= n) return false;
    return editor_is_file(item) || is_numbered_statement(code[index]);
}

// Steps as DrawLine does but without drawing. ELSE and ENDIF are stops that leave the line number
// alone. With skipBlock, an IF statement is passed together with its whole block.
void CItemEditor::NextLine(VocabItem* item, DWORD* index, DWORD* line, bool skipBlock) {
    const DWORD n = editor_code_count(item);
    if (editor_is_file(item)) {
        if (*index >= n) return;
        ++*index;
        while (!at_start(item, *index))
            ++*index;
        ++*line;
        return;
    }
    VerbItemPart& v = item->verb;
    const DWORD startDepth = v.blockCount;
    do {
        if (*index >= n) return;
        switch (editor_kind(v.instructions[*index])) {
        case KindElse:
            if (v.blockCount) v.blockInElse[v.blockCount - 1] = 1;
            break;
        case KindEndIf:
            m_walker.PopBlock(item);
            break;
        case KindTest:
            ++*line;
            // Lands on the DO, and the increment after the switch then moves past it.
            if (m_walker.PushBlock(item, *index)) *index = v.blockIf[v.blockCount - 1];
            break;
        default:
            ++*line;
            break;
        }
        ++*index;
        while (!at_start(item, *index))
            ++*index;
    } while (skipBlock && v.blockCount > startDepth);
}

// The reverse of NextLine: ENDIF enters its block again, ELSE goes back to the first part and DO
// leaves the block. At index 0 nothing changes.
void CItemEditor::PreviousLine(VocabItem* item, DWORD* index, DWORD* line, bool skipBlock) {
    if (editor_is_file(item)) {
        while (*index > 0) {
            --*index;
            if (at_start(item, *index)) {
                --*line;
                return;
            }
        }
        return;
    }
    VerbItemPart& v = item->verb;
    const DWORD startDepth = v.blockCount;
    while (*index > 0) {
        --*index;
        const VerbInstruction& in = v.instructions[*index];
        if (!editor_is_statement(in)) continue;
        switch (editor_kind(in)) {
        case KindEndIf: {
            // Back into the block: its IF statement lies the ENDIF's distance back.
            const DWORD opener = DWORD(verb_endif_statement_at(*index, in.operand));
            if (m_walker.PushBlock(item, opener)) v.blockInElse[v.blockCount - 1] = 1;
            break;
        }
        case KindElse:
            if (v.blockCount) v.blockInElse[v.blockCount - 1] = 0;
            break;
        case KindIf:
            // DO belongs to its IF statement: never a stop.
            m_walker.PopBlock(item);
            continue;
        default:
            --*line;
            break;
        }
        // The depth can also fall below the start: going up from depth 1 past the DO gives 0, and
        // the IF statement is then the stop.
        if (!skipBlock || v.blockCount <= startDepth) return;
    }
}

// Walks from the first instruction, since the stack at a line follows from the lines before it. It
// stops at the first numbered line at or after the wanted number, so 0 gives the first one; a
// number past the last ends at the instruction count.
void CItemEditor::GoToLine(VocabItem* item, DWORD* index, DWORD* line, DWORD wanted) {
    pop_all(item);
    *index = 0;
    *line = 1;
    const DWORD n = editor_code_count(item);
    while (*index < n && !(*line >= wanted && IsNumberedLine(item, *index)))
        NextLine(item, index, line, false);
}

// Returns true with index and line on the first GO TO whose label has no target, and false for a
// file or when there is no such GO TO.
bool CItemEditor::CheckStructure(VocabItem* item, DWORD* index, DWORD* line) {
    if (editor_is_file(item)) return false;
    pop_all(item);
    VerbItemPart& v = item->verb;
    DWORD number = 1;
    for (DWORD i = 0; i < v.instructionCount; ++i) {
        const VerbInstruction& in = v.instructions[i];
        if (!editor_is_statement(in)) continue;
        const DWORD kind = editor_kind(in);
        if (kind == KindJump && (in.operand >= v.labelCount || v.labelTargets[in.operand] == EDITOR_NONE)) {
            pop_all(item);
            *index = i;
            *line = number;
            return true;
        }
        if (!m_walker.StepBlocks(item, i)) ++number;
    }
    pop_all(item);
    // Counting down, a removal can shift only labels already looked at. No GO TO still uses these,
    // as the loop above would have returned.
    for (DWORD l = v.labelCount; l-- > 0;)
        if (v.labelTargets[l] == EDITOR_NONE) RemoveLabel(item, l);
    return false;
}

// Finds the ENDIF by pushing and popping the block, then clears the start bits from index through
// it, so that a caller deleting up to the next statement takes the whole block. Returns the rows
// the block took, or 0 with nothing changed when the block cannot be pushed.
int CItemEditor::MergeBlock(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index) {
    VerbItemPart& v = item->verb;
    if (!m_walker.PushBlock(item, index)) return 0;
    const DWORD endIf = v.blockEndIf[v.blockCount - 1];
    m_walker.PopBlock(item);
    // Every line of the block is measured at its own depth, then loses its statement-start bit.
    DWORD depth = v.blockCount;
    int rows = 0;
    for (DWORD i = index; i <= endIf && i < v.instructionCount; ++i) {
        VerbInstruction& in = v.instructions[i];
        if (!editor_is_statement(in)) continue;
        const DWORD kind = editor_kind(in);
        if (kind == KindIf) {
            ++depth;
        } else {
            rows += LayOutStatement(vocab, item, form, i, depth, false, false, false, 0);
            if (kind == KindEndIf) --depth;
        }
        // Cleared only after measuring, and in forward order: LayOutStatement ends a line's
        // arguments at the next start bit, which must still be there.
        in.kind &= ~INSTRUCTION_STATEMENT;
    }
    return rows;
}
