#include "tools/editor/editor_dialogs.h"

SaveAnswer ItemEditorDialogs::SaveQuestion(bool eventVerb) {
    (void)eventVerb;
    return SaveAnswer();
}

int ItemEditorDialogs::LineNumber(const std::string& prompt) {
    (void)prompt;
    return -1;
}

bool ItemEditorDialogs::NewName(const std::string& prompt, const std::string& oldName, std::string* newName) {
    (void)prompt;
    (void)oldName;
    (void)newName;
    return false;
}

bool ItemEditorDialogs::EditHeader(FileHandle* vocab, VocabItem* item, const std::string& caption) {
    (void)vocab;
    (void)item;
    (void)caption;
    return false;
}

ItemEditorDialogs& editor_dialogs() {
    static ItemEditorDialogs dialogs;
    return dialogs;
}
