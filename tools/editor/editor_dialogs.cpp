/*
 * Puts the editor's questions to the user in modal dialogs over the main window and hands back
 * plain values. Inputs go into a dialog object before it runs, and answers are read from its
 * members before it leaves the stack. No call keeps state for the next, so one shared object is
 * enough.
 */
#include "tools/editor/editor_dialogs.h"

#include "core/messages/message_file.h"
#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"
#include "tools/editor/editor_dialog_classes.h"
#include "tools/editor/verb_objects_dlg.h"
#include "tools/host/tool_host.h"
#include "tools/host/user_file_dialogs.h"
#include "tools/rename/rename_item_dlg.h"

namespace {

// What the header of an item without a header dialog says.
constexpr const char* kNoHeader = "This command is not available in this version of Ostrel 5.";

} // namespace

SaveAnswer ItemEditorDialogs::SaveQuestion(bool eventVerb) {
    CSaveQuestionDlg dialog(tool_host().MainWindow());
    dialog.m_bEventVerb = eventVerb ? 1 : 0;
    // DoModal's own result is ignored: the answer is m_nResult, which starts at 2, so a dialog
    // that sets nothing means going back to editing.
    dialog.DoModal();
    SaveAnswer answer;
    answer.result = dialog.m_nResult;
    answer.copy = dialog.m_bCopy != 0;
    return answer;
}

int ItemEditorDialogs::LineNumber(const std::string& prompt) {
    CGoToLineDlg dialog(tool_host().MainWindow(), prompt);
    // -1 can't be mistaken for a typed number, since 0 is a valid line.
    if (dialog.DoModal() != IDOK) return -1;
    return int(dialog.m_nLine);
}

bool ItemEditorDialogs::NewName(const std::string& prompt, const std::string& oldName, std::string* newName) {
    CRenameItemDlg dialog(tool_host().MainWindow());
    dialog.m_nMode = RENAME_MODE_ASK;
    dialog.m_strPrompt = prompt;
    dialog.m_strOldName = oldName;
    // After a cancel *newName keeps its old value.
    if (dialog.DoModal() != IDOK) return false;
    *newName = dialog.m_strNewName;
    return true;
}

bool ItemEditorDialogs::EditHeader(FileHandle* vocab, VocabItem* item, const std::string& caption) {
    (void)vocab;
    if (item_kind(item->kind) == ITEM_USER_FILE) {
        user_file_dialogs().EditFileHeader(tool_host().MainWindow(), to_oem(AnsiText(caption)).Bytes(), item);
        // True says that the kind has a header dialog, not that the user changed anything.
        return true;
    }
    if (item_kind(item->kind) != ITEM_USER_VERB) {
        CMessageFile().ShowInformation(0, kNoHeader);
        return false;
    }
    CVerbObjectsDlg dialog(tool_host().MainWindow());
    dialog.m_strCaption = caption;
    dialog.m_pVerb = item;
    dialog.DoModal();
    return true;
}

ItemEditorDialogs& editor_dialogs() {
    static ItemEditorDialogs dialogs;
    return dialogs;
}
