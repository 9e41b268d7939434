// The edited item's operand list: inserting and deleting operands with labels, constants, comments and the
// open blocks kept in step, the cell arrays, and copying ranges between items.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_internal.h"

namespace {

template <typename T> void array_insert(T*& array, DWORD count, DWORD at, const T& value) {
    // The value must not lie inside `array`, since the resize may move the memory. The caller
    // raises its own count afterwards. With count 5 and at 2, three elements move from 2..4 to
    // 3..5 and slot 2 takes the value; at == count appends and moves nothing.
    array = static_cast<T*>(mem_resize(array, sizeof(T) * (count + 1), sizeof(T) * count));
    std::memmove(array + at + 1, array + at, sizeof(T) * (count - at));
    array[at] = value;
}

// Closes the gap without shrinking the memory; the caller lowers the count. `at` must be below
// `count`, because the unsigned `count - at - 1` would wrap otherwise.
template <typename T> void array_erase(T* array, DWORD count, DWORD at) {
    std::memmove(array + at, array + at + 1, sizeof(T) * (count - at - 1));
}

// Appends a copy of the cell to a counted cell array; its index.
DWORD append_cell(ValueCell*& cells, DWORD* count, const ValueCell* cell) {
    cells = static_cast<ValueCell*>(
        mem_resize(cells, sizeof(ValueCell) * (*count + 1), sizeof(ValueCell) * *count));
    // The new slot may hold leftover bytes, such as those remove_cell leaves past the end, so it
    // is made a valid empty text before value_copy writes over it.
    value_init(&cells[*count]);
    value_set_empty_text(&cells[*count]);
    value_copy(cell, &cells[*count]);
    return (*count)++;
}

void remove_cell(ValueCell* cells, DWORD* count, DWORD index) {
    // The buffer is freed while the cell still holds its pointer. The later cells are then moved
    // byte for byte and take their buffers with them, so the stale slot left past the new count
    // must not be freed.
    value_free_buffer(&cells[index]);
    array_erase(cells, *count, index);
    --*count;
}

// The objects an operand of kind 14 may name in the item: an event verb's are its form's.
DWORD object_limit(const VocabItem* item, const VocabItem* form) {
    // Without a form an event verb has no objects: the limit is 0, and MoveBlock turns each pasted
    // object operand into a placeholder.
    if (item_is_event_verb(item->kind)) return form ? form->form.objectCount : 0;
    return item->verb.objectCount;
}

std::string label_name(const VocabItem* item, DWORD label) {
    return editor_cell_text(&item->verb.labelNames[label]);
}

// The name a pasted label definition takes: a leading "!" while the name is defined (a name of full length
// loses its last character to make room). "" when no new name can be made.
std::string free_label_name(std::string name, const std::set<std::string>& defined) {
    // With "LOOP" and "!LOOP" both defined, "LOOP" becomes "!!LOOP". The loop ends at the latest
    // with a full-length name of nothing but "!", which renaming leaves as it was.
    while (defined.count(name)) {
        std::string renamed = "!" + name;
        if (renamed.size() > EDITOR_NAME_MAX) renamed.resize(EDITOR_NAME_MAX);
        if (renamed == name) return std::string();
        name = renamed;
    }
    return name;
}

} // namespace

// A null cell, a cell without a buffer and a cell that is not text all read as "". The text is
// taken by its length, not up to a zero byte.
std::string editor_cell_text(const ValueCell* cell) {
    return cell && cell->buffer && cell->type == VALUE_TEXT ? std::string(cell->buffer, cell->length)
                                                            : std::string();
}

// User files and verbs keep their statements in different parts of the item. The pointer comes
// back by reference so that array_insert can store the new address after a resize.
VerbInstruction*& editor_code(VocabItem* item) {
    return item_kind(item->kind) == ITEM_USER_FILE ? item->file.operands : item->verb.instructions;
}

DWORD& editor_code_count(VocabItem* item) {
    return item_kind(item->kind) == ITEM_USER_FILE ? item->file.operandCount : item->verb.instructionCount;
}

const VerbInstruction* editor_code(const VocabItem* item, DWORD* count) {
    if (item_kind(item->kind) == ITEM_USER_FILE) {
        *count = item->file.operandCount;
        return item->file.operands;
    }
    *count = item->verb.instructionCount;
    return item->verb.instructions;
}

// ---- cells ----

LONG CItemEditor::FindLabel(const VocabItem* item, const ValueCell* word) {
    // Labels without a definition are found too, so a jump and a definition entered later share
    // one entry. The comparison is exact, and -1 means that the name is not there.
    const std::string name = editor_cell_text(word);
    for (DWORD l = 0; l < item->verb.labelCount; ++l)
        if (label_name(item, l) == name) return LONG(l);
    return -1;
}

LONG CItemEditor::FindElementByName(const ValueCell* word, const VocabItem* form) {
    if (!form) return -1;
    const std::string name = editor_cell_text(word);
    const FormDefinition& f = form->form;
    // The search runs from the last element to the first, so of two elements with the same name
    // the one with the higher index is found.
    for (DWORD e = f.elementCount; e-- > 0;) {
        const ElementRecord& element = f.elements[e];
        // An element without a name property never matches.
        if (CVocab::IndexOfKey(element.propertyNumbers, element.propertyCount, PROPERTY_NAME) < 0) continue;
        if (CVocab::GetElementStringProperty(&element, PROPERTY_NAME) == name) return LONG(e);
    }
    return -1;
}

DWORD CItemEditor::AddLabel(VocabItem* item, const ValueCell* cell) {
    VerbItemPart& v = item->verb;
    // Targets and names are parallel arrays under one count. The target goes in first, while
    // labelCount is still the old one, because append_cell raises it. EDITOR_NONE marks a label
    // that has no definition yet.
    array_insert<DWORD>(v.labelTargets, v.labelCount, v.labelCount, EDITOR_NONE);
    return append_cell(v.labelNames, &v.labelCount, cell);
}

DWORD CItemEditor::AddConstant(VocabItem* item, const ValueCell* cell) {
    // Equal constants are not shared: each literal statement gets its own cell, which is why
    // DeleteOperand can drop the cell together with the statement.
    return append_cell(item->verb.constants, &item->verb.constantCount, cell);
}

DWORD CItemEditor::AddComment(VocabItem* item, const ValueCell* cell) {
    // A user file keeps its comment texts in `literals`, a verb in `comments`; RemoveComment and
    // MoveBlock make the same choice.
    if (item_kind(item->kind) == ITEM_USER_FILE)
        return append_cell(item->file.literals, &item->file.literalCount, cell);
    return append_cell(item->verb.comments, &item->verb.commentCount, cell);
}

// Closes the numbering after an entry has left a cell array: with `removed` 2, operands 1, 3 and 5
// become 1, 2 and 4. Jumps index the same label arrays as definitions, so they are renumbered
// along with them. An operand equal to `removed` stays as it is, so no statement that is to be
// kept may still use that entry.
void CItemEditor::RenumberOperands(VocabItem* item, DWORD kind, DWORD removed) {
    DWORD n = editor_code_count(item);
    VerbInstruction* code = editor_code(item);
    for (DWORD i = 0; i < n; ++i) {
        const DWORD k = code[i].kind & INSTRUCTION_KIND_MASK;
        const bool same = k == kind || (kind == KindLabel && k == KindJump);
        if (same && code[i].operand > removed && code[i].operand != EDITOR_NONE) --code[i].operand;
    }
}

void CItemEditor::RemoveLabel(VocabItem* item, DWORD index) {
    VerbItemPart& v = item->verb;
    // The target is erased first because remove_cell lowers the count that both label arrays
    // share.
    array_erase(v.labelTargets, v.labelCount, index);
    remove_cell(v.labelNames, &v.labelCount, index);
    RenumberOperands(item, KindLabel, index);
}

void CItemEditor::RemoveConstant(VocabItem* item, DWORD index) {
    remove_cell(item->verb.constants, &item->verb.constantCount, index);
    RenumberOperands(item, KindLiteral, index);
}

void CItemEditor::RemoveComment(VocabItem* item, DWORD index) {
    if (item_kind(item->kind) == ITEM_USER_FILE)
        remove_cell(item->file.literals, &item->file.literalCount, index);
    else
        remove_cell(item->verb.comments, &item->verb.commentCount, index);
    RenumberOperands(item, KindComment, index);
}

// ---- inserting and deleting ----

void CItemEditor::InsertOperand(VocabItem* item, DWORD index, DWORD operand, DWORD kindWord) {
    DWORD& n = editor_code_count(item);
    array_insert<VerbInstruction>(editor_code(item), n, index, VerbInstruction{kindWord, operand});
    ++n;
    // A user file has no labels or open blocks to keep in step.
    if (item_kind(item->kind) == ITEM_USER_FILE) return;
    VerbItemPart& v = item->verb;
    const bool definition = (kindWord & INSTRUCTION_KIND_MASK) == KindLabel;
    for (DWORD l = 0; l < v.labelCount; ++l) {
        // The label being defined already has its target set to `index` by MoveBlock; shifting it
        // would make it point one statement too far. For an insert at 4, other targets 2, 4 and 7
        // become 2, 5 and 8.
        if (definition && l == operand) continue;
        if (v.labelTargets[l] != EDITOR_NONE && v.labelTargets[l] >= index) ++v.labelTargets[l];
    }
    for (DWORD b = 0; b < v.blockCount; ++b) {
        // The block indexes are moved before they are used, since the statements have already
        // shifted. Each open block then counts the new statement in the operand of its current
        // branch (the ELSE once inside it, otherwise the IF) and in that of its END IF. With IF at
        // 3, END IF at 6 and an insert at 5, the END IF moves to 7 and the operands at 3 and 7
        // rise by one.
        if (v.blockIf[b] >= index) ++v.blockIf[b];
        if (v.blockElse[b] >= index) ++v.blockElse[b];
        if (v.blockEndIf[b] >= index) ++v.blockEndIf[b];
        ++v.instructions[v.blockInElse[b] ? v.blockElse[b] : v.blockIf[b]].operand;
        ++v.instructions[v.blockEndIf[b]].operand;
    }
    m_walker.CheckBlocks(item);
}

void CItemEditor::DeleteOperand(VocabItem* item, DWORD index) {
    DWORD& n = editor_code_count(item);
    VerbInstruction* code = editor_code(item);
    if (index >= n) return;
    // A copy is kept because the array is changed below while the kind and operand are still
    // needed.
    const VerbInstruction gone = code[index];
    switch (gone.kind & INSTRUCTION_KIND_MASK) {
    case KindLiteral:
        if (item_kind(item->kind) != ITEM_USER_FILE && gone.operand < item->verb.constantCount)
            RemoveConstant(item, gone.operand);
        break;
    case KindLabel:
        if (item_kind(item->kind) != ITEM_USER_FILE && gone.operand < item->verb.labelCount)
            item->verb.labelTargets[gone.operand] = EDITOR_NONE;
        break;
    case KindComment: {
        const DWORD count =
            item_kind(item->kind) == ITEM_USER_FILE ? item->file.literalCount : item->verb.commentCount;
        if (gone.operand < count) RemoveComment(item, gone.operand);
        break;
    }
    default:
        break;
    }
    array_erase(editor_code(item), n, index);
    --n;
    if (item_kind(item->kind) == ITEM_USER_FILE) return;
    VerbItemPart& v = item->verb;
    for (DWORD l = 0; l < v.labelCount; ++l)
        if (v.labelTargets[l] != EDITOR_NONE && v.labelTargets[l] > index) --v.labelTargets[l];
    for (DWORD b = 0; b < v.blockCount; ++b) {
        if (v.blockIf[b] > index) --v.blockIf[b];
        if (v.blockElse[b] > index) --v.blockElse[b];
        if (v.blockEndIf[b] > index) --v.blockEndIf[b];
        // The reverse of the counting in InsertOperand, again with the indexes moved first.
        --v.instructions[v.blockInElse[b] ? v.blockElse[b] : v.blockIf[b]].operand;
        --v.instructions[v.blockEndIf[b]].operand;
    }
    m_walker.CheckBlocks(item);
}

// ---- copying ranges ----

bool CItemEditor::MoveBlock(FileHandle* vocab, VocabItem* source, VocabItem* target, VocabItem* form,
                            DWORD first, DWORD end, DWORD at) {
    (void)vocab;
    // The source's kind decides for both items, so source and target must both be user files or
    // both be verbs. The statements are copied and stay in the source.
    const bool file = item_kind(source->kind) == ITEM_USER_FILE;
    DWORD count = 0;
    editor_code(source, &count);
    if (end > count) end = count;
    // The names the range's label definitions take, worked out first: a definition for which no free name
    // can be made refuses the whole insert.
    std::vector<std::string> definitionNames;
    if (!file) {
        std::set<std::string> defined;
        // A label that is only jumped to does not block its name; a pasted definition may fill it.
        for (DWORD l = 0; l < target->verb.labelCount; ++l)
            if (target->verb.labelTargets[l] != EDITOR_NONE) defined.insert(label_name(target, l));
        for (DWORD i = first; i < end; ++i) {
            const VerbInstruction& in = source->verb.instructions[i];
            // This is the same test that the copying pass makes before it takes a name, so
            // `nextDefinition` stays in step with the list.
            if ((in.kind & INSTRUCTION_KIND_MASK) != KindLabel || in.operand >= source->verb.labelCount)
                continue;
            const std::string name = free_label_name(label_name(source, in.operand), defined);
            if (name.empty()) return false;
            // Later definitions in the range must avoid this name as well.
            defined.insert(name);
            definitionNames.push_back(name);
        }
    }
    size_t nextDefinition = 0;
    for (DWORD i = first; i < end; ++i) {
        VerbInstruction in = editor_code(source)[i];
        const DWORD kind = in.kind & INSTRUCTION_KIND_MASK;
        if (file) {
            if (kind == KindComment && in.operand < source->file.literalCount)
                in.operand = AddComment(target, &source->file.literals[in.operand]);
            InsertOperand(target, at++, in.operand, in.kind);
            continue;
        }
        const VerbItemPart& s = source->verb;
        switch (kind) {
        case KindJump:
            if (in.operand < s.labelCount) {
                // Label numbers differ between items, so the jump is matched by name. A name new
                // to the target is added without a definition.
                LONG l = FindLabel(target, &s.labelNames[in.operand]);
                if (l < 0) l = LONG(AddLabel(target, &s.labelNames[in.operand]));
                in.operand = DWORD(l);
            }
            break;
        case KindArgument:
            if (in.operand >= object_limit(target, form)) {
                // The object number does not exist in the target. The statement becomes a
                // placeholder noun and keeps its bits outside the kind mask.
                in.kind = (in.kind & ~INSTRUCTION_KIND_MASK) | KindStandardNoun;
                in.operand = EDITOR_PLACEHOLDER;
            }
            break;
        case KindLiteral:
            if (in.operand < s.constantCount) in.operand = AddConstant(target, &s.constants[in.operand]);
            break;
        case KindLabel: {
            if (in.operand >= s.labelCount) break;
            const std::string& name = definitionNames[nextDefinition++];
            // The buffer keeps the new name, so that the next insert of it is renamed once more.
            value_set_text(&s.labelNames[in.operand], name.data(), DWORD(name.size()));
            LONG l = FindLabel(target, &s.labelNames[in.operand]);
            if (l < 0) l = LONG(AddLabel(target, &s.labelNames[in.operand]));
            in.operand = DWORD(l);
            // Set before the insert, which leaves the target of the label being defined alone.
            target->verb.labelTargets[l] = at;
            break;
        }
        case KindComment:
            if (in.operand < s.commentCount) in.operand = AddComment(target, &s.comments[in.operand]);
            break;
        default:
            break;
        }
        // `at` moves on with each copy, which keeps the order: statements 2 to 4 inserted at 10
        // land at 10, 11 and 12.
        InsertOperand(target, at++, in.operand, in.kind);
    }
    return true;
}
