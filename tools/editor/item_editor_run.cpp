// Opening an item in the editor: the checks before it opens, the set-up of an editing run around the loop
// and its tear-down, and the prompts that run dialogs.
#include <cstring>

#include "core/base/memory.h"
#include "core/messages/message_file.h"
#include "core/values/cell_pages.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "runtime/terminal/terminal.h"
#include "tools/editor/editor_dialogs.h"
#include "tools/editor/item_editor.h"
#include "tools/editor/item_editor_internal.h"
#include "tools/editor/item_editor_loop.h"
#include "tools/host/tool_host.h"

namespace {

// The status text of a run (OEM): "Editing " and what is edited.
std::string run_status_text(FileHandle* vocab, const VocabItem* item, const VocabItem* form, DWORD position) {
    CMessageFile messages;
    std::string text = messages.GetText(EDITOR_MESSAGE_EDITING);
    // An ordinary item is shown by its own name and is also put on the host's recent list. An
    // event verb is not listed; its name is taken apart into form, element and event instead.
    if (!item_is_event_verb(item->kind)) {
        const std::string shown = item_oem_name(item).Bytes();
        tool_host().AddRecentItem(item_ansi_name(item).Bytes());
        return text + shown + " (" + std::to_string(position) + ")";
    }
    DWORD formAddress = 0, element = 0, event = 0;
    event_verb_name_parts(item->name, &formAddress, &element, &event);
    text += messages.EventName(LONG(event));
    if (element != EVENT_OF_FORM) {
        // This text stands when an element is named but no form was passed, or the element number
        // is past the form's count. An event of the form itself gets no element part.
        std::string elementName = "The form is closed";
        if (form && element < form->form.elementCount)
            elementName = CVocab::GetElementStringProperty(&form->form.elements[element], PROPERTY_NAME);
        text += " (" + elementName + ")";
    }
    if (form) {
        ScopedCell name;
        GetRecordName(vocab, formAddress, name.get());
        text += " (" + editor_cell_text(name.get()) + ")";
    }
    return text + " (" + std::to_string(position) + ")";
}

} // namespace

bool CItemEditor::CanEditItem(const AnsiText& name) {
    CMessageFile messages;
    if (tool_host().EditorActive()) {
        messages.ShowInformation(EDITOR_MESSAGE_ACTIVE);
        return false;
    }
    FileHandle* vocab = vocab_handle();
    ScopedCell key;
    const OemText oem = to_oem(name);
    value_set_text(key.get(), oem.Bytes().data(), DWORD(oem.Bytes().size()));
    DWORD address = 0, kindWord = 0;
    // The length is checked on the OEM bytes, the form in which the name is looked up. A missing
    // vocabulary, an empty or overlong name and a failed search all give the same message, and the
    // search runs only after the other tests have passed.
    if (!vocab || oem.Bytes().empty() || oem.Bytes().size() > EDITOR_NAME_MAX ||
        !SearchItemUnit(vocab, key.get(), &address, &kindWord)) {
        messages.ShowWarning(EDITOR_MESSAGE_NOT_FOUND);
        return false;
    }
    // The kind without the mark bits: a marked verb or file opens as usual.
    const DWORD kind = item_kind(kindWord);
    if (kind == ITEM_USER_FORM) {
        messages.ShowWarning(EDITOR_MESSAGE_FORM);
        return false;
    }
    // Event verbs are turned away here because EditItem passes no form to Run.
    if ((kind != ITEM_USER_VERB && kind != ITEM_USER_FILE) || item_is_event_verb(kindWord)) {
        messages.ShowWarning(EDITOR_MESSAGE_NOT_EDITABLE);
        return false;
    }
    return true;
}

int CItemEditor::EditItem(const AnsiText& name) {
    if (!CanEditItem(name)) return 0;
    FileHandle* vocab = vocab_handle();
    ScopedCell key;
    const OemText oem = to_oem(name);
    value_set_text(key.get(), oem.Bytes().data(), DWORD(oem.Bytes().size()));
    DWORD address = 0, kindWord = 0;
    // CanEditItem reports only yes or no, so the address is looked up again.
    SearchItemUnit(vocab, key.get(), &address, &kindWord);
    ToolHost& host = tool_host();
    // Set before the runtime items are released and the terminal appears, so that CanEditItem
    // refuses a second editor from then on.
    host.SetEditorActive(true);
    host.ReleaseRuntimeItems();
    host.ShowTerminal();
    Run(vocab, address, nullptr);
    host.HideTerminal();
    host.SetEditorActive(false);
    host.ClearTerminalInUse();
    // 1 says that the item passed the checks and Run has returned, not that anything was saved.
    return 1;
}

void CItemEditor::Run(FileHandle* vocab, DWORD position, VocabItem* form) {
    ToolHost& host = tool_host();
    // Set here as well, since a caller may come straight to Run with a form and not through
    // EditItem.
    host.SetEditorActive(true);
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, position, &length);
    VocabItem* item = record ? UnpackVocabItem(record, length) : nullptr;
    // Nothing has been opened yet, so clearing the active flag is all the tear-down needed when
    // the record cannot be read or unpacked.
    if (!item) {
        host.SetEditorActive(false);
        return;
    }
    KeepOrReplaceBlockBuffer(item);
    host.SetStatusText("");
    host.SetMainTitle(CMessageFile().GetText(EDITOR_MESSAGE_TITLE));
    m_statusText = run_status_text(vocab, item, form, position);
    host.SetEditorStatus(m_statusText);

    int rows = 25, columns = 80;
    terminal_screen_size(&rows, &columns);
    // The corners are zero-based and inclusive: 25 rows by 80 columns give a window from 0,0 to
    // 24,79. A negative result is not selected below, and the run goes on without it.
    const int window = TerminalOpenWindow(EDITOR_WINDOW_ID, 0, 0, rows - 1, columns - 1, 0);
    EditorColours colours;
    host.EditorColours(&colours.foreground, &colours.background, &colours.highForeground,
                       &colours.highBackground);
    TerminalSetForeground(colours.foreground);
    TerminalSetBackground(colours.background);
    TerminalClearScreen();
    TerminalSetScrollMode(3);
    terminal_set_cursor(0, 0);
    if (window >= 0) TerminalSelectWindow(window);
    {
        // The loop takes over the item, so Run must not free it. The inner scope destroys the loop
        // before the windows are closed and the status is cleared.
        EditorLoop loop(*this, vocab, item, form, position);
        // Replaced before Start, so that the whole run asks through the caller's dialogs.
        if (m_dialogs) loop.dialogs = m_dialogs;
        loop.Start();
        while (loop.Step()) {
        }
    }
    TerminalCloseAllWindows(EDITOR_WINDOW_ID);
    // Nothing of the run stays in the status bar, its last word ("The item has been saved.") neither.
    host.SetEditorStatus("");
    host.SetMainTitle(host.DevelopmentTitle());
    host.SetEditorActive(false);
}

int CItemEditor::AskLineNumber() {
    // Dialogs set on the editor come before the shared ones, as in Run.
    ItemEditorDialogs& dialogs = m_dialogs ? *m_dialogs : editor_dialogs();
    return dialogs.LineNumber(CMessageFile().LoadText(EDITOR_MESSAGE_LINE_PROMPT));
}

void CItemEditor::AskNewName(ValueCell* cell) {
    ItemEditorDialogs& dialogs = m_dialogs ? *m_dialogs : editor_dialogs();
    // The cell is both input and result: its text is offered in ANSI and the answer is stored back
    // in OEM. A cancelled dialog puts the given name back, so the caller sees cancelling as an
    // unchanged name.
    const std::string given = cell_ansi_text(cell).Bytes();
    std::string chosen;
    if (!dialogs.NewName(CMessageFile().LoadText(EDITOR_MESSAGE_COPY_PROMPT), given, &chosen)) chosen = given;
    const std::string oem = to_oem(AnsiText(chosen)).Bytes();
    value_set_text(cell, oem.data(), DWORD(oem.size()));
}
