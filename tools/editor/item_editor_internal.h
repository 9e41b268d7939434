// Helpers shared by the item editor's sources.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/vocab/vocab_item.h"

// The text of a text cell (OEM), "" for any other cell.
std::string editor_cell_text(const ValueCell* cell);

// The code of the edited item: a verb's instructions or a file's noun entries, and their count.
VerbInstruction*& editor_code(VocabItem* item);
DWORD& editor_code_count(VocabItem* item);
const VerbInstruction* editor_code(const VocabItem* item, DWORD* count);

inline bool editor_is_file(const VocabItem* item) {
    return item_kind(item->kind) == ITEM_USER_FILE;
}
inline bool editor_is_statement(const VerbInstruction& in) {
    return (in.kind & INSTRUCTION_STATEMENT) != 0;
}
inline DWORD editor_kind(const VerbInstruction& in) {
    return in.kind & INSTRUCTION_KIND_MASK;
}

// The block stack of the item, put back as it was when the scope ends (a walk that only measures or looks).
struct SavedBlocks {
    explicit SavedBlocks(VocabItem* item) : item_(item) {
        const VerbItemPart& v = item->verb;
        for (DWORD b = 0; b < v.blockCount; ++b)
            blocks_.push_back({v.blockIf[b], v.blockElse[b], v.blockEndIf[b], v.blockInElse[b]});
    }
    ~SavedBlocks() {
        VerbItemPart& v = item_->verb;
        // The arrays are as large as the stack was at its last push: made large enough again first.
        const size_t kept = sizeof(DWORD) * std::min<size_t>(v.blockCount, blocks_.size());
        const size_t size = sizeof(DWORD) * blocks_.size();
        for (DWORD** array : {&v.blockIf, &v.blockElse, &v.blockEndIf, &v.blockInElse})
            *array = static_cast<DWORD*>(mem_resize(*array, size, kept));
        v.blockCount = DWORD(blocks_.size());
        for (DWORD b = 0; b < v.blockCount; ++b) {
            v.blockIf[b] = blocks_[b][0];
            v.blockElse[b] = blocks_[b][1];
            v.blockEndIf[b] = blocks_[b][2];
            v.blockInElse[b] = blocks_[b][3];
        }
    }
    SavedBlocks(const SavedBlocks&) = delete;
    SavedBlocks& operator=(const SavedBlocks&) = delete;

private:
    VocabItem* item_;
    std::vector<std::array<DWORD, 4>> blocks_;
};
