// CItemEditor: the text-mode editor of user verbs, event verbs and user files. It takes over the terminal
// window for the whole screen, shows the item as numbered lines and is driven by keys.
//
// The edited item is unpacked: its code is a list of 8-byte operands (a verb's instructions or a file's
// noun entries). A statement is a statement-start operand and the argument operands after it; an IF
// statement is followed by DO, and later by ELSE and ENDIF, each a statement start of its own. The cursor
// is an operand index (a statement start or the end of the list), a line number and the item's block
// stack, which always holds exactly the blocks that enclose the cursor. Every operation here keeps labels,
// constants, comments and blocks consistent, so that `VerbCodeWalker::CheckBlocks` holds after each one.
//
// The object lives on its caller's stack for one editing run; nothing outlives it but `BlockBuffer`.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"
#include "runtime/walker/verb_code_walker.h"

struct FileHandle;
class ItemEditorDialogs;

// Key codes of the terminal's key queue.
constexpr int EDITOR_KEY_ESC = 3;
constexpr int EDITOR_KEY_TAB = 9;
constexpr int EDITOR_KEY_DOWN = 10;
constexpr int EDITOR_KEY_PGDN = 12;
constexpr int EDITOR_KEY_ENTER = 24;
constexpr int EDITOR_KEY_UP = 26;
constexpr int EDITOR_KEY_F2 = 0x3C1F;
constexpr int EDITOR_KEY_F3 = 0x3D1F;
constexpr int EDITOR_KEY_F5 = 0x3F1F;
constexpr int EDITOR_KEY_F8 = 0x421F;
constexpr int EDITOR_KEY_F9 = 0x431F;
constexpr int EDITOR_KEY_PGUP = 0x491F;
constexpr int EDITOR_KEY_CTRL_PGDN = 0x761F;
constexpr int EDITOR_KEY_CTRL_PGUP = 0x841F;

// Messages of the editor.
constexpr LONG EDITOR_MESSAGE_NOT_FOUND = 91;
constexpr LONG EDITOR_MESSAGE_EDITING = 111;
constexpr LONG EDITOR_MESSAGE_SAVED = 155;
constexpr LONG EDITOR_MESSAGE_NOT_SAVED = 156;
constexpr LONG EDITOR_MESSAGE_WRONG_KIND = 394;
constexpr LONG EDITOR_MESSAGE_UNKNOWN_WORD = 395;
constexpr LONG EDITOR_MESSAGE_LABEL_UNDECLARED = 396;
constexpr LONG EDITOR_MESSAGE_LABEL_DEFINED = 397;
constexpr LONG EDITOR_MESSAGE_GO_TO_UNDEFINED = 399;
constexpr LONG EDITOR_MESSAGE_OTHER_KIND = 400;
constexpr LONG EDITOR_MESSAGE_OVERWRITE = 401;
constexpr LONG EDITOR_MESSAGE_TITLE = 402;
constexpr LONG EDITOR_MESSAGE_NAME_UNKNOWN = 462;
constexpr LONG EDITOR_MESSAGE_FORM = 51106;
constexpr LONG EDITOR_MESSAGE_NOT_EDITABLE = 51107;
constexpr LONG EDITOR_MESSAGE_ACTIVE = 51109;
constexpr LONG EDITOR_MESSAGE_VERB_CREATED = 51507;
constexpr LONG EDITOR_MESSAGE_SCRIPT_WITHOUT_EVENT = 52101;
constexpr LONG EDITOR_MESSAGE_BOX_TITLE = 55401;
constexpr LONG EDITOR_MESSAGE_LINE_PROMPT = 55402;
constexpr LONG EDITOR_MESSAGE_COPY_PROMPT = 55403;
// A record that no longer holds the edited item.
constexpr LONG EDITOR_MESSAGE_ITEM_MOVED = 55404;

// The terminal window the editor draws in.
constexpr int EDITOR_WINDOW_ID = 768;
// A label target or an index that names nothing.
constexpr DWORD EDITOR_NONE = 0xFFFFFFFF;
// GoToLine's wanted line for the end of the list.
constexpr DWORD EDITOR_LAST_LINE = 0xFFFFFFFF;
// The standard words of statements whose keyword is not stored, and the placeholder of a missing argument.
constexpr DWORD EDITOR_STANDARD_GO_TO = 80;
constexpr DWORD EDITOR_STANDARD_LABEL = 91;
constexpr DWORD EDITOR_STANDARD_COMMENT = 34;
constexpr DWORD EDITOR_PLACEHOLDER = 101;
// Item names have at most 31 characters.
constexpr DWORD EDITOR_NAME_MAX = 31;

// The kinds a word is expected as (the argument kinds of the built-in table and of the editor).
constexpr DWORD EXPECT_LABEL_REFERENCE = 1;
constexpr DWORD EXPECT_FILE = 3;
constexpr DWORD EXPECT_VALUE = 4;
constexpr DWORD EXPECT_RECEIVER = 5;
constexpr DWORD EXPECT_COMMENT = 6;
constexpr DWORD EXPECT_RELATION = 7;
constexpr DWORD EXPECT_LABEL_DEFINITION = 12;
constexpr DWORD EXPECT_ELEMENT = 15;
constexpr DWORD EXPECT_FORM = 16;
constexpr DWORD EXPECT_LIST_BOX = 17;
constexpr DWORD EXPECT_LIST_OR_COMBO = 18;
constexpr DWORD EXPECT_COMBO_BOX = 19;
constexpr DWORD EXPECT_PICTURE = 20;

// The process-wide block buffer: the last lines copied or cut, with their own constants, labels and
// comments; never written to the vocab. nullptr until the first editing run.
VocabItem*& BlockBuffer();
// Keeps the buffer when it holds items of the edited kind, else replaces it by an empty one of that kind
// (a verb buffer takes the verb's object count).
void KeepOrReplaceBlockBuffer(const VocabItem* edited);
// A new empty buffer of the edited kind.
void ResetBlockBuffer(const VocabItem* edited);

// The colours of the editor: the main ones and the highlight.
struct EditorColours {
    int foreground = 0;
    int background = 7;
    int highForeground = 7;
    int highBackground = 1;
};

// The outcome of a typed word.
enum WordOutcome {
    WORD_ACCEPTED,
    WORD_REFUSED,
};

// A word resolved: its operand word and kind word.
struct ResolvedWord {
    DWORD operand = 0;
    DWORD kind = 0;
};

// A new empty user verb or user file of that name, made and opened in the editor at once (the START window's
// new-verb and new-file lines); 1 when it was edited, 0 when it could not be made or opened.
int CreateAndEditVerb(const OemText& name);
int CreateAndEditFile(const OemText& name);

class CItemEditor {
public:
    CItemEditor();

    // ---- entry and context ----

    // True when the item of that name can be opened now; otherwise the refusal's box has been shown.
    bool CanEditItem(const AnsiText& name);
    // Opens the item of that name and edits it until the user leaves: 1, or 0 when refused.
    int EditItem(const AnsiText& name);
    // Edits the item at the record position until the user leaves; `form` is the form of an event verb.
    void Run(FileHandle* vocab, DWORD position, VocabItem* form);

    void ShowMessage(LONG number);
    int AskYesNo(LONG number);
    // The question whether to create the unknown word `name` (OEM): the word, then message 395.
    int AskCreateUnknown(const std::string& name);
    // A line number 0 to 9999, or -1 when cancelled.
    int AskLineNumber();
    // The cell holds the name the user chose for a copy (OEM).
    void AskNewName(ValueCell* cell);

    // ---- operand lists ----

    // Resolves a word: true with the operand and kind when it names something. A standard found by its
    // abbreviation is written out in full in the cell.
    bool LookUpWord(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                    ResolvedWord* found);

    void NextLine(VocabItem* item, DWORD* index, DWORD* line, bool skipBlock);
    void PreviousLine(VocabItem* item, DWORD* index, DWORD* line, bool skipBlock);
    void GoToLine(VocabItem* item, DWORD* index, DWORD* line, DWORD wanted);
    static bool IsNumberedLine(const VocabItem* item, DWORD index);

    void InsertOperand(VocabItem* item, DWORD index, DWORD operand, DWORD kindWord);
    void DeleteOperand(VocabItem* item, DWORD index);
    // Copies [first, end) of the source's code to the target at `at`. False (nothing changed) when a
    // label definition of the range cannot be given a name that is free in the target.
    bool MoveBlock(FileHandle* vocab, VocabItem* source, VocabItem* target, VocabItem* form, DWORD first,
                   DWORD end, DWORD at);
    // Makes the IF statement at `index` and its whole block one statement; returns the block's rows on
    // screen.
    int MergeBlock(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index);
    // True with the index and line of the first GO TO whose label is undefined; otherwise the undefined
    // labels are removed and false.
    bool CheckStructure(VocabItem* item, DWORD* index, DWORD* line);

    static LONG FindLabel(const VocabItem* item, const ValueCell* word);
    static LONG FindElementByName(const ValueCell* word, const VocabItem* form);
    static DWORD AddLabel(VocabItem* item, const ValueCell* cell);
    static DWORD AddConstant(VocabItem* item, const ValueCell* cell);
    static DWORD AddComment(VocabItem* item, const ValueCell* cell);
    static void RemoveLabel(VocabItem* item, DWORD index);
    static void RemoveConstant(VocabItem* item, DWORD index);
    static void RemoveComment(VocabItem* item, DWORD index);

    // The first word of a line: accepted with its operand and kind (keyword statements of kinds 0, 16 and
    // 17 are not stored), or refused after its box.
    WordOutcome AcceptFirstWord(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                                ResolvedWord* found);
    // An argument of the expected kind: accepted with the operand to store, or refused after its box. A
    // label definition's target is left to the caller.
    WordOutcome AcceptArgument(FileHandle* vocab, VocabItem* item, VocabItem* form, ValueCell* word,
                               DWORD expected, ResolvedWord* found);

    // ---- statement layout ----

    // Draws the statement at the cursor (its whole block with `stopAtBranch`), advances the cursor and the
    // line number past it and returns the rows used; 0 when it stopped at the end of the given branch.
    int DrawLine(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD* index, DWORD* line,
                 bool stopAtBranch, DWORD branchDepth, bool branchElse, bool highlight, bool erase);
    // The rows the statement at the index would use, drawing nothing.
    int LineHeight(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index, bool stopAtBranch,
                   bool branchElse);
    void DrawPage(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index, DWORD line, int firstRow,
                  int lastRow, bool inputLine, bool redraw);
    // Draws the statement at the cursor (an IF statement with its block) highlighted on the rows below the
    // entry line and puts the cursor back on the entry line at the statement's text column.
    void HighlightStatement(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index, DWORD line);
    static int TextWidth(const ValueCell* cell);
    // The cells a text takes from `column` on rows of `width` cells.
    static int TextWidthOf(const std::string& text, int column, int width);
    static bool ReachesRowEnd(int width);
    static void EraseInput(int n);

    // ---- bindings ----
    int m_wrapMode;
    int m_leaveKey;
    int m_quitKey;
    int m_toggleKey;
    int m_markKey;
    int m_copyKey;
    int m_cutMarkedKey;
    int m_insertKey;
    int m_goToKey;
    int m_cutKey;

    // The status text of the run (OEM), the dialogs' caption.
    std::string m_statusText;

    VerbCodeWalker m_walker;
    // The dialogs of the run; nullptr for the real ones (a test puts its own).
    ItemEditorDialogs* m_dialogs = nullptr;

private:
    friend class EditorLoop;
    // The rows of the statement at `index` at block depth `depth` (an IF statement with its DO row), drawn
    // from the start of the cursor's row or only measured.
    int LayOutStatement(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD index, DWORD depth,
                        bool draw, bool highlight, bool erase, DWORD line);
    // The text an operand is shown as (OEM): constants and comments with their control characters escaped.
    std::string OperandText(FileHandle* vocab, VocabItem* item, VocabItem* form, DWORD operand,
                            DWORD kindWord);
    // Lowers by one every operand of the kind (labels: definitions and GO TOs) above the removed index.
    static void RenumberOperands(VocabItem* item, DWORD kind, DWORD removed);
};
