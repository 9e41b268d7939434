/*
 * Both recaps drive one walker through the heading lines and then the listing, and trim what it
 * returns so that a line gets one "\n" whether or not the walker ended it itself.
 */
#include "tools/utilities/recap_text.h"

#include "core/vocab/vocab_item.h"
#include "runtime/walker/verb_code_walker.h"

namespace {

// A walker's line without the line end it may carry.
std::string without_line_end(std::string line) {
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

// The numbered source lines of the code, `count` entries long, each ended by "\n".
std::string listing_lines(VerbCodeWalker& walker, FileHandle* vocab, VocabItem* item, DWORD count) {
    std::string text;
    DWORD index = 0, lineNumber = 1;
    // The walker moves `index` on by what a line used up; a call that neither moves it nor gives
    // text would repeat forever, so the loop stops there.
    while (index < count) {
        const DWORD before = index;
        const std::string line = walker.VerbListingToText(vocab, item, nullptr, &index, &lineNumber);
        if (index == before && line.empty()) break;
        text += without_line_end(line) + "\n";
    }
    return text;
}

} // namespace

std::string verb_recap_text(FileHandle* vocab, VocabItem* item) {
    VerbCodeWalker walker;
    std::string text;
    for (DWORD n = 0; n <= 2 * item->verb.objectCount; ++n)
        text += without_line_end(walker.FormObjectsToText(vocab, item, n, false)) + "\n";
    text += "\n";
    return text + listing_lines(walker, vocab, item, item->verb.instructionCount);
}

std::string file_recap_text(FileHandle* vocab, VocabItem* item) {
    VerbCodeWalker walker;
    std::string text = without_line_end(walker.FileItemToText(item)) + "\n\n";
    return text + listing_lines(walker, vocab, item, item->file.operandCount);
}
