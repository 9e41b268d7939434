// CVocabText: the vocab text import. A vocab text (ANSI code page) is a sequence of blocks, each
// starting at a head ("file=", "verb=", "form=", "noun=", "element=", "eventverb=") and ending at
// the first empty line after it; a block is key lines ("key=value") and a body. The import cuts the
// text into blocks, reads each one and creates its items in the open vocab (OEM code page). Verb
// bodies are statement lines whose words, separated by one byte 0xFF, compile into the verb's code.
//
// Block results: 0 the item was made; 1 the item exists already (or there was nothing to make);
// 2 a noun could not be made; 3 the block failed. The result text says why.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/vocab/vocab_item.h"
#include "platform/base/types.h"

class VocabWriteRun;
struct FileHandle;
struct VocabItem;

// Block results.
constexpr int IMPORT_DONE = 0;
constexpr int IMPORT_EXISTS = 1;
constexpr int IMPORT_NOUN_FAILED = 2;
constexpr int IMPORT_FAILED = 3;

// Counts read from a text (objects of a verb, indexes of a file) are at most this large, as the
// editors' count fields take at most three digits.
constexpr int VOCAB_TEXT_COUNT_MAX = 999;
// Item names have at most 31 characters.
constexpr size_t VOCAB_TEXT_NAME_MAX = 31;

// A FindLabel or FindMatching... search that reached the end of the words.
constexpr DWORD VOCAB_TEXT_NOT_FOUND = 0xFFFFFFFF;

// How an export reaches its output file: added at its end (a missing file is made), or in place of
// what it held (the new text is written beside it and renamed over it).
enum class ExportWrite { Append, Replace };

// What the last export did.
enum class ExportOutcome {
    Written,     // the text was written to the output file
    NotFound,    // no item of that name: nothing written
    Nothing,     // the item cannot be exported, or gave no text: the output file is untouched
    WriteFailed, // the text could not be written: the output file is as it was
};

class CVocabText {
public:
    CVocabText();

    // Exports the item named `name` (ANSI) of the program's vocab, with every verb, form and file its
    // code refers to, and writes the text to `output`. The text holds the form blocks (each followed
    // by its element blocks), then the file blocks, the verb blocks and the event verb blocks, each
    // group in the order its items were reached. False when there is no item of that name ("Item not
    // found"); true otherwise, also when the item's kind cannot be exported ("Item not supported").
    // m_exportOutcome says what happened to the output file.
    bool Export(const std::string& name, const std::string& output, ExportWrite how = ExportWrite::Append);
    // The same without an output file: the text of the export, "" when nothing was exported.
    std::string ExportText(const std::string& name);

    // Exports every queued item not yet exported, verbs before forms before files, until none is
    // left (an item may queue further items). True.
    bool ExportQueuedItems();
    // Block writers: the item named `name` (OEM), or with an empty name the item at `position`. False
    // when a named item is not in the vocab (after a box saying so). A verb without lines writes no block.
    bool ExportVerb(FileHandle* vocab, const std::string& name, DWORD position);
    bool ExportFile(FileHandle* vocab, const std::string& name, DWORD position);
    bool ExportForm(FileHandle* vocab, const std::string& name, DWORD position);
    // Queues the verb or form a statement line (as VerbCodeWalker::VerbToText gives it) calls, or the
    // first user file among the arguments of the standard word that opens it.
    void QueueReferencedItems(const std::string& line);
    // The "key=value" line of a property of the current form, or of the current element.
    std::string FormPropertyLine(DWORD number);
    std::string ElementPropertyLine(DWORD number);
    // The "element", "element name" or "parent element" line of the current element.
    std::string ElementHeadLine(const std::string& key);
    // The statement lines of the event verb at `position` of the form, each scanned for the items it
    // refers to, and one more line end.
    std::string EventVerbText(FileHandle* vocab, VocabItem* form, DWORD position);
    // Every statement line of a verb, event verb (with its form) or file, whatever a line holds; with
    // `scan` each is scanned for the items it refers to.
    std::string SourceLines(FileHandle* vocab, VocabItem* item, VocabItem* form, bool scan);

    // Imports every block of the text into the program's vocab. True when at least one block failed
    // (each failure has been shown in its own box); the result text holds the last block's outcome.
    bool Import(std::string text);

    // Block readers. The block is the text from its head up to and including the line end before the
    // empty line that ends it.
    int ImportFile(FileHandle* vocab, std::string block);
    // A new user form from a "form=" block: 0 made, 1 an item of that name exists (nothing changed), 3
    // failed (nothing stored).
    int ImportForm(FileHandle* vocab, std::string block);
    // One element from an "element=" block, added at the end of its form: 0 added, 1 the form has an
    // element of that name (nothing changed), 3 failed (nothing stored). Inside an import the form's
    // record is written when the form's element blocks end; outside one, at once.
    int ImportElement(FileHandle* vocab, std::string block);
    // The event verb of an "eventverb=" block, compiled and bound to its form or element: 0 done, 1 the
    // event has a verb already or the block has no lines (nothing changed), 3 failed (nothing stored).
    int ImportEventVerb(FileHandle* vocab, std::string block);
    // Finds or makes the noun `name` (OEM): 0 made, 1 the name is an item or a standard word
    // already, 2 not made. Sets the last key and kind; leaves the result text alone.
    int ImportNoun(FileHandle* vocab, const std::string& name);
    // A plain verb (eventVerb 0) from a "verb=" block, or the body of an event verb at `eventVerb`
    // belonging to the form at `form`: 0 compiled and stored, 1 a plain verb of that name has code
    // already, 3 failed (nothing stored).
    int ImportVerb(FileHandle* vocab, std::string block, DWORD eventVerb, DWORD form);

    // The value of `key` in the block: the text after the first "key=" (or "KEY=") up to the line
    // end. The block without that line is left in the remainder. A missing key gives "" and a
    // result text that names it.
    std::string GetParameter(const std::string& block, const std::string& key);
    // The same value as the vocab holds it: the text file's ANSI made OEM.
    std::string GetOemParameter(const std::string& block, const std::string& key);
    std::string GetParameterOr(const std::string& block, const std::string& key,
                               const std::string& otherwise);
    // Splits the body into words and first-word flags, line by line, up to the first empty line.
    bool SplitLines(const std::string& body);

    // The index of the label definition named `name` (0 when there is none). The first call of a
    // verb gathers the label list from its words.
    DWORD FindLabel(const std::string& name, DWORD start);
    // Distances in operands from the DO at word `i` to its ELSE, from the ELSE at `i` to its ENDIF,
    // and from the ENDIF at `i` back to its DO plus 6; VOCAB_TEXT_NOT_FOUND when the other end is
    // missing.
    DWORD FindMatchingElse(DWORD i);
    DWORD FindMatchingEndif(DWORD i);
    DWORD FindMatchingDo(DWORD i);
    // True when the word may be the name of a standard word: no leading double quote, no leading
    // number, 1 to 32 characters.
    bool IsPlainName(const std::string& word);

    DWORD m_lastKey;
    DWORD m_lastKind;
    BYTE m_stepThrough;
    std::string m_lineEnd;
    std::string m_separator;
    std::string m_result;
    // The words of the block body and, for each, whether it starts a statement.
    std::vector<std::string> m_words;
    std::vector<bool> m_firstWords;
    // The object names and label names of the verb being read (OEM).
    std::vector<std::string> m_objectNames;
    std::vector<std::string> m_labels;
    std::string m_remainder;

    // The export: the element whose lines are being written, the form being written, and what the
    // last export did.
    LONG m_currentElement;
    ScopedVocabItem m_currentForm;
    ExportOutcome m_exportOutcome;

private:
    struct Compiler;

    // The standard kind of a word that IsPlainName accepts, or -1; with its standard number.
    LONG StandardKind(const std::string& word, LONG* number = nullptr);
    // True for the words that make no operand of their own but take the next word as a label name
    // or comment text (a word taken so is never a marker itself).
    bool IsMarkerWord(DWORD i);
    // True for a word that a marker before it takes as a label name or comment text: it is never
    // read as a keyword.
    bool IsTakenWord(DWORD i);
    // The name a noun of a file block is made under, and how many times "!" went in front of it.
    std::string FileNounName(FileHandle* vocab, std::string name, const std::string& fileName, int* renames);
    // Shows a box with the text (ANSI) and style; a run of the import lets go of the vocab first.
    int Box(const std::string& text, UINT style);
    // The import's run of item writes while an import goes on (vocab_write_run.h).
    VocabWriteRun* m_writeRun = nullptr;

    // The form that the element blocks being read add to, inside an import: its working copy takes
    // each new element, and the form's record is written once, when its element blocks end (a block
    // of another kind or of another form, a box, the end of the text), instead of the whole form being
    // read, unpacked, packed and rewritten for every element. The run keeps its hold of the vocab
    // while a form is pending, so nobody changes the form under its working copy.
    struct PendingForm {
        FileHandle* vocab = nullptr;
        DWORD address = 0;
        std::string name;      // OEM
        std::string shownName; // as the block wrote it, for the failure text
        ScopedVocabItem item;
        // How many element records the working copy's list has room for (it grows by doubling).
        DWORD capacity = 0;
        // The names (property 7) of the form's elements, the ones the element search compares.
        std::unordered_set<std::string> elementNames;
        bool changed = false;
    };
    PendingForm m_pendingForm;
    // Why the last pending form could not be written ("" when it was, or there was none).
    std::string m_storeFailure;
    // Makes the user form named `form` (OEM) the pending form; none when there is no such form.
    void LoadPendingForm(FileHandle* vocab, const std::string& form, const std::string& shownForm);
    // Writes the pending form, when elements were added, and lets go of it; a failure is kept in
    // m_storeFailure.
    void StorePendingForm();
    // Shows the kept failure of a pending form's write, if any: true when there was one.
    bool ReportStoreFailure();

    // Standard words already looked up: kind (-1 when the word is none) and number.
    std::map<std::string, std::pair<LONG, LONG>> m_standards;
    // Per word of the body: taken by the marker before it (filled on first use).
    std::vector<bool> m_consumed;
    // Per word of the body: what FindMatchingElse, FindMatchingEndif and FindMatchingDo answer for it
    // (filled on first use by MatchBlocks, in one pass over the words each).
    std::vector<DWORD> m_elseOf, m_endIfOf, m_doOf;
    void MatchBlocks();
    // The answer of `matches` for word `i`, the tables made first when the words changed.
    DWORD BlockMatch(const std::vector<DWORD>& matches, DWORD i);

    // The export's queue of one kind of item: the record positions in the order they were queued, a
    // set of the same positions for the membership test, and how many of them have been taken (every
    // entry before that one is exported or being exported).
    struct ExportQueue {
        std::vector<DWORD> positions;
        std::unordered_set<DWORD> queued;
        size_t taken = 0;
        // Appends the position unless it stands in the queue already; true when it was added.
        bool Add(DWORD position);
        void Clear();
    };
    ExportQueue m_verbQueue, m_formQueue, m_fileQueue;
    // The four groups of the export's text, joined at its end.
    std::string m_formGroup, m_eventGroup, m_verbGroup, m_fileGroup;
    // Vocab lookups of one export (the vocab does not change while it runs): name (OEM) to record
    // position and kind word, position 0 when the name names no item.
    std::unordered_map<std::string, std::pair<DWORD, DWORD>> m_lookups;
    // The record position and kind word of the item named `name` (OEM); false when there is none.
    bool LookUp(FileHandle* vocab, const std::string& name, DWORD* position, DWORD* kindWord);
    // The item a block writer is given, by its name (OEM) or with an empty name by its position, with the
    // name it is written under (ANSI); nullptr after a box when it is missing or no `what` of that kind, and
    // then `*found` false for a named item that is not in the vocab.
    ScopedVocabItem ItemToExport(FileHandle* vocab, const std::string& what, DWORD kind,
                                 const std::string& name, DWORD position, std::string* shownName,
                                 bool* found);
    // The element blocks and the event verb blocks of the current form.
    std::string ElementBlocks(const std::string& formName);
    void ExportEventVerbs(FileHandle* vocab, const std::string& formName);
    // Writes the text to the output file; an error box and false when it could not be written.
    bool WriteOutput(const std::string& output, const std::string& text, ExportWrite how);
};
