// EditorLoop: one editing run of the item editor after its set-up: reads one word or key at a time from the
// terminal's input field and turns it into cursor movement, statement entry and change, marking, cut, copy
// and insert through the block buffer, and at last saving or leaving.
//
// Screen: `row_` is the terminal row where the cursor's line begins; in entry mode the entry line (the
// statement being typed) stands there and the cursor's line below it. Everything from `row_` down is drawn
// again after each action; the rows above stay as they are until the page moves. While a line is changed
// only the entry's rows are drawn again: the line as it was stays highlighted below them.
#pragma once

#include <string>

#include "core/values/scoped_cell.h"
#include "runtime/walker/argument_frame.h"
#include "tools/editor/editor_dialogs.h"
#include "tools/editor/item_editor.h"
#include "tools/host/edited_record.h"

class EditorLoop {
public:
    // The loop owns the item (saving may replace it by its record unpacked again).
    EditorLoop(CItemEditor& editor, FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD position);
    ~EditorLoop();
    EditorLoop(const EditorLoop&) = delete;
    EditorLoop& operator=(const EditorLoop&) = delete;

    // Draws the first page with the entry line open at the top.
    void Start();
    // Reads one input and acts on it; false when the run has ended (saved or left).
    bool Step();

    VocabItem* Item() const { return item_; }
    DWORD Index() const { return index_; }
    DWORD Line() const { return line_; }
    bool Saved() const { return saved_; }
    bool Marking() const { return marking_; }
    // True while no statement is being entered or changed.
    bool Idle() const { return argIndex_ == 0 && !change_ && !marking_; }

    ItemEditorDialogs* dialogs = &editor_dialogs();

private:
    // ---- input ----
    bool Dispatch(int key, bool typed);
    void Refuse();
    void StartLine();

    // ---- statements ----
    void Word();
    bool AcceptFirst();
    bool AcceptNext();
    void NextPrompt();
    void Complete();
    // Draws the cursor's line where the entry line stood and moves the cursor past it.
    void Pass();
    void Abandon();
    void BeginChange();
    void OfferOldWord();
    DWORD StatementEnd(DWORD start) const;
    void InsertBlockLines();

    // ---- lines and blocks ----
    void Down();
    void Up();
    void PageDown();
    void PageUp();
    void GoTo(DWORD wanted);
    void Mark();
    void EndMarking(bool cut);
    bool CutLine();
    void InsertBuffer();
    void CopyToBuffer(DWORD first, DWORD end);
    void DeleteRange(DWORD first, DWORD end);
    void HeaderDialog();

    // ---- save and quit ----
    bool Save(bool inPlace, bool copy);
    bool Quit();
    // Before an in-place save: whether the record is still as editing found it, or the user said to write
    // over another program's change (a renamed item then takes its new name). False when nothing is to be
    // written now; *copy then says whether the user chose to save a copy under a new name instead.
    bool MayWriteInPlace(bool* copy);
    // The cursor back on the statement at `index` after the block stack was emptied.
    void RestoreCursor(DWORD index);
    void End(LONG status);

    // ---- screen ----
    void Show();
    // Change mode: only the entry's rows are drawn again.
    void ShowChange();
    // The rows the entry takes with the word in its field.
    int EntryRows() const;
    void Recentre();
    int ScreenRows() const;
    // The line number and indentation the entry starts with.
    std::string EntryLead() const;
    void WriteEntry(int* fieldRow, int* fieldColumn);
    int TextColumn() const;

    CItemEditor& editor_;
    FileHandle* vocab_;
    VocabItem* item_;
    VocabItem* form_;
    DWORD position_;
    bool file_;
    // The item's record as editing found it.
    EditedRecord edited_;

    DWORD index_ = 0;
    DWORD line_ = 1;
    bool entry_ = true;
    bool change_ = false;
    DWORD argIndex_ = 0;
    ScopedArgumentFrame frame_;
    DWORD stmtStart_ = 0;
    DWORD stmtKind_ = 0;       // kind of the statement being entered
    bool ownArgument_ = false; // GO TO, label or comment: the keyword is not stored
    DWORD oldKind_ = 0;        // change mode: kind of the statement being changed
    bool oldIsIf_ = false;
    std::string oldFirstWord_;
    bool marking_ = false;
    DWORD markStart_ = 0;
    DWORD markStartLine_ = 0;
    bool markEntry_ = true;
    DWORD markDepth_ = 0;
    bool markElse_ = false;
    bool error_ = false;
    bool saved_ = false;
    bool ended_ = false;
    int row_ = 0;
    int markRow_ = 0;
    int fieldWidth_ = 0;
    int entryRows_ = 1;     // change mode: the rows above the highlighted old statement
    std::string entryText_; // the words of the statement being entered, with their prompts (OEM)
    ScopedCell word_;
    ScopedCell width_;
    ScopedCell key_;
};
