// What the debugger's dialogs show of a run: item names by key, the source line of an instruction, the lines
// of the verb stack, and the value text and type name of a cell. Texts returned here are ANSI, for windows.
#pragma once

#include <string>
#include <vector>

#include "core/values/value_cell.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"

struct CallFrame;
struct CodeItem;
class CListBox;
class CWnd;
class VocabContext;

// The vocab the debugger reads items from: the running one, else the program's.
VocabContext* debugger_vocab_context();

// The name of the vocab item with `key`, as windows show it; "" when it cannot be read.
std::string debugger_item_name(DWORD key);

// The source line of instruction `index` of `code`, counted from 1 as the editor counts lines (one a
// statement). With `afterStatement` the index points past the statement in question (a runtime error raised
// while its built-in runs, a caller's frame), so one instruction less is taken first.
DWORD debugger_line_number(const CodeItem* code, DWORD index, bool afterStatement);

// The source line a call frame stands at; 0 for a frame that is no verb's (a form's).
DWORD debugger_frame_line(const CallFrame& frame, bool afterStatement);

// One line per call frame, from the current one down to the first called (the root frame is not listed): the
// item's name and, for a verb, a tab and its line number. Callers' frames point past their call; the current
// frame points past its statement when `currentAfterStatement` (after a statement, or a runtime error inside
// it) and at it otherwise (a stop).
std::vector<std::string> debugger_verb_stack_lines(bool currentAfterStatement);

// A cell's value as a window shows it: a text in ANSI, a number as its text, binary data as a message.
std::string debugger_value_text(ValueCell* cell);
// The name of the cell's type.
std::string debugger_type_name(const ValueCell* cell);

// Finds a vocab item by its name: its kind (0 when there is none) and key.
DWORD debugger_search_vocab(const OemText& name, DWORD* key);

// Window texts from the message file: a control's text, and the status line's.
void debugger_set_message_text(CWnd* dialog, int id, LONG number);
void debugger_show_status(LONG number);

// Fills a list box with the verb stack (debugger_verb_stack_lines), its one tab stop at `tabStop` dialog
// units.
void debugger_fill_verb_stack(CListBox* list, int tabStop, bool currentAfterStatement);

// Opens the help topic `context` of the IDE's menu help for a debugger dialog.
void debugger_show_help(CWnd* dialog, DWORD context);
