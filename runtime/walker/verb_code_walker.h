// VerbCodeWalker: turns the compiled code of an unpacked verb, event verb or file item back into
// lines, one statement at a time: the numbered, indented listing line shown to the developer and
// the word line of the vocab text export, which the import compiles back. While it walks it keeps
// the item's conditional blocks (DO, ELSE, ENDIF) on the item's block stack and checks them.
//
// A statement is an instruction with the statement bit and the operand instructions after it. Its
// first word names the statement (its own operand, or the standard word of a keyword statement);
// the further words are its arguments: in the listing as many as its callee's argument frame counts,
// in the export line every operand the statement holds. Words are ANSI texts.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// Message numbers of the listings.
constexpr LONG WALKER_MESSAGE_DO = 100;
constexpr LONG WALKER_MESSAGE_ELSE = 101;
constexpr LONG WALKER_MESSAGE_ENDIF = 102;
constexpr LONG WALKER_MESSAGE_BLOCKS = 51171;
// The standard word that the listing shows for an argument a statement lacks.
constexpr DWORD WALKER_PLACEHOLDER = 101;
// Indentation of listing lines: per open block, and at most.
constexpr DWORD WALKER_INDENT_STEP = 6;
constexpr DWORD WALKER_INDENT_MAX = 61;
// The printed listing's positions in millimetres: the words, the step per open block, and how far DO lies
// further in (ELSE and ENDIF further out).
constexpr int WALKER_PRINT_INDENT = 20;
constexpr int WALKER_PRINT_INDENT_STEP = 15;
constexpr int WALKER_PRINT_BLOCK_STEP = 7;

class VerbCodeWalker {
public:
    VerbCodeWalker();

    // Puts into `cell` the word that names one operand (OEM): a label's name (kinds 0 and 16), a
    // comment (17), an object's prompt (19), a copy of a constant (15; a text gets a leading double
    // quote), an object's name (14; the form's objects for an event verb), an element's name (26),
    // an item's name by key (11, 12, 13, 24; an event verb's call names its script element),
    // nothing (4, 5, 6, 18, 20 and 27 to 31), else the standard word of that number.
    void FetchOperand(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand, DWORD kindWord,
                      ValueCell* cell);

    // The export line of the statement at or after `*index` (words separated by 0xFF, ending in
    // CR LF; a test statement is followed by a "DO" line): advances the index past the statement and
    // adds 1 to the counter. At the end of the code the line is an empty one.
    std::string VerbToText(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index, DWORD* counter);
    // True when a statement stands at or after `index`: VerbToText then gives its line, whatever the line
    // holds.
    static bool StatementAhead(const VocabItem* item, DWORD index);

    // The listing line of the statement at or after `*index`: the line number ("% 4i"), a tab, the
    // indentation and the words, each argument after its label; ELSE and ENDIF lines carry no
    // number. Advances the index and, for statement lines, the line number. "" at the end of the
    // code.
    std::string VerbListingToText(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                                  DWORD* lineNumber);

    // The same line sent to the print engine's open job: the line number in a 20 mm field, the words as a
    // block 20 mm plus 15 mm per open block from the left margin (DO 7 mm further in, ELSE and ENDIF 7 mm
    // further out), coloured by what the statement is. False at the end of the code.
    bool PrintVerbListing(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                          DWORD* lineNumber);

    // Line `n` of the objects listing of a verb or form: 0 the count, 2k + 1 the name and 2k + 2 the
    // prompt of object k + 1.
    std::string FormObjectsToText(FileHandle* vocab, VocabItem* item, DWORD n, bool isForm);

    // The description lines of a file item.
    std::string FileItemToText(VocabItem* item);

    // Opens the block of the first DO at or after `index` on the item's block stack and checks the
    // blocks; false (after error 51171) when there is no DO.
    bool PushBlock(VocabItem* item, DWORD index);
    // Checks the blocks and closes the innermost one.
    void PopBlock(VocabItem* item);
    // Keeps the block stack for the statement at `index` as a walk in code order meets it: DO opens a block,
    // ELSE marks the innermost one as in its ELSE part, ENDIF closes it. False for any other statement.
    bool StepBlocks(VocabItem* item, DWORD index);
    // Checks that every open block has its DO, ELSE and ENDIF where their distances say; the first
    // fault of a walk is reported with error 51171.
    bool CheckBlocks(VocabItem* item);

    // The separator of listing lines.
    std::string m_separator;

private:
    // One line of the listing: what it is, the blocks open before it, its words, number and kind, and whether
    // it opens a block (a DO follows).
    struct ListingLine {
        enum Type { End, Else, EndIf, Statement } type = End;
        DWORD blocks = 0;
        std::string words;
        DWORD number = 0;
        DWORD kind = 0;
        bool opensBlock = false;
    };
    ListingLine NextListingLine(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index,
                                DWORD* lineNumber);
    // The words of the statement at `*index` (advanced past it) and the labels of its arguments.
    void StatementWords(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index, bool listing,
                        std::string* words);
    // A word of an operand as text (ANSI); texts of constants and comments escaped.
    std::string Word(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand, DWORD kindWord,
                     bool listing);
    void ReportBlockFault();

    bool m_blockFaultShown;
};
