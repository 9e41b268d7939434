/*
 * Turns the interpreter's data into texts for the debugger's windows. Item names and searches go
 * through debugger_vocab_context, so they follow the running vocab when there is one. Line numbers
 * are built in layers: the stack list asks debugger_frame_line about each frame, and that passes
 * the frame's code to debugger_line_number. Names and text values are converted from OEM to ANSI
 * on their way out.
 */
#include "runtime/debugger/debugger_items.h"

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/verb_code.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"
#include "platform/devices/help.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/cwnd.h"
#include "runtime/interp/code_item.h"
#include "runtime/interp/verb_interpreter.h"

namespace {

constexpr LONG MESSAGE_BINARY_VALUE = 55735;
// Keeps the low seven bits of a frame's kind, so that higher bits do not stop a verb's frame from
// being recognised.
constexpr DWORD FRAME_KIND_MASK = 0x7F;
const char* const kHelpFile = "ostmenu.chm";

bool is_statement(const CodeItem* code, DWORD index) {
    return (code->instructions[index].kind & INSTRUCTION_STATEMENT) != 0;
}

} // namespace

VocabContext* debugger_vocab_context() {
    VocabContext* running = interpreter_state().runContext;
    return running ? running : program_vocab_context();
}

std::string debugger_item_name(DWORD key) {
    VocabContext* context = debugger_vocab_context();
    std::vector<BYTE> record;
    // The name is read at offset 4 of the record, so a record shorter than the header must not get
    // that far.
    if (!context || !context->ReadItemRecord(key, &record) || record.size() < ITEM_HEADER_SIZE) return "";
    std::string name(reinterpret_cast<const char*>(record.data() + 4), ITEM_NAME_SIZE);
    // The name sits in a field of fixed width: it ends at the first zero byte, or fills the field
    // when there is none.
    name.resize(name.find('\0') == std::string::npos ? ITEM_NAME_SIZE : name.find('\0'));
    return oem_to_ansi(name);
}

// Steps back to the start of the statement that holds the index. With statements at 0, 4 and 9,
// index 9 stays at 9, but with afterStatement it becomes 8 and walks back to 4. An index past the
// end is first brought to the last instruction.
DWORD debugger_line_number(const CodeItem* code, DWORD index, bool afterStatement) {
    if (!code || code->instructionCount == 0) return 0;
    if (afterStatement && index > 0) --index;
    if (index >= code->instructionCount) index = code->instructionCount - 1;
    while (index > 0 && !is_statement(code, index))
        --index;
    return verb_line_number(code->instructions, code->instructionCount, index);
}

DWORD debugger_frame_line(const CallFrame& frame, bool afterStatement) {
    // The kind must be checked before the cast, since frame.code is taken as a CodeItem only for a
    // verb.
    if ((frame.kind & FRAME_KIND_MASK) != KindVerb) return 0;
    return debugger_line_number(static_cast<const CodeItem*>(frame.code), frame.index, afterStatement);
}

std::vector<std::string> debugger_verb_stack_lines(bool currentAfterStatement) {
    const InterpreterState& s = interpreter_state();
    std::vector<std::string> lines;
    // Counts down and leaves out frame 0: three frames give 2, then 1. An empty stack ends the
    // loop at once.
    for (size_t n = s.frames.size(); n-- > 1;) {
        const CallFrame& frame = s.frames[n];
        std::string line = debugger_item_name(frame.key);
        if (DWORD number = debugger_frame_line(frame, n + 1 < s.frames.size() || currentAfterStatement))
            line += "\t" + std::to_string(number);
        lines.push_back(line);
    }
    return lines;
}

std::string debugger_value_text(ValueCell* cell) {
    if (!cell) return "";
    switch (cell->type) {
    case VALUE_TEXT:
        // The text is taken by its stored length, not up to a zero byte.
        return oem_to_ansi(std::string(cell->buffer ? cell->buffer : "", cell->buffer ? cell->length : 0));
    case VALUE_BINARY:
        return CMessageFile().LoadText(MESSAGE_BINARY_VALUE);
    default: {
        ConvertedCell text(cell, value_as_text(cell, CONVERT_ALWAYS_NEW));
        return oem_to_ansi(std::string(text.get()->buffer ? text.get()->buffer : "", text.get()->length));
    }
    }
}

std::string debugger_type_name(const ValueCell* cell) {
    return cell ? CConvert().TypeName(cell->type) : "";
}

DWORD debugger_search_vocab(const OemText& name, DWORD* key) {
    VocabContext* context = debugger_vocab_context();
    DWORD kindWord = 0;
    if (name.empty() || !context || !context->SearchItem(name, key, &kindWord)) return 0;
    return item_kind(kindWord);
}

void debugger_set_message_text(CWnd* dialog, int id, LONG number) {
    dialog->SetDlgItemText(id, CMessageFile().LoadText(number).c_str());
}

void debugger_show_status(LONG number) {
    // Number 0 clears the status line.
    interpreter_host().SetStatusText(number ? CMessageFile().GetText(number) : std::string());
}

void debugger_fill_verb_stack(CListBox* list, int tabStop, bool currentAfterStatement) {
    list->ResetContent();
    list->SetTabStops(1, &tabStop);
    for (const std::string& line : debugger_verb_stack_lines(currentAfterStatement))
        list->AddString(line.c_str());
}

void debugger_show_help(CWnd* dialog, DWORD context) {
    ::HtmlHelpA(dialog->m_hWnd, kHelpFile, HH_HELP_CONTEXT, context);
}
