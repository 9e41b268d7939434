// The dialogs the item editor opens while it runs: the save question (160), the line number (110), the name
// of a copy (116 in its ask mode) and the header of the edited item (301 for a verb). The editor reaches them
// through this one interface, so that a test can answer them; `editor_dialogs()` gives the real ones.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "tools/editor/save_answer.h"

struct FileHandle;
struct VocabItem;

class ItemEditorDialogs {
public:
    virtual ~ItemEditorDialogs() = default;
    // Dialog 160 for a verb or file, or for an event verb (no Copy button).
    virtual SaveAnswer SaveQuestion(bool eventVerb);
    // Dialog 110 with the prompt (ANSI): the number typed, or -1 when cancelled.
    virtual int LineNumber(const std::string& prompt);
    // Dialog 116 in its ask mode: true with the new name (ANSI) after OK.
    virtual bool NewName(const std::string& prompt, const std::string& oldName, std::string* newName);
    // The header of the edited item, with the caption (ANSI): dialog 301 for a verb (objects), the file
    // header dialog (223) for a file. False when the item has no header dialog.
    virtual bool EditHeader(FileHandle* vocab, VocabItem* item, const std::string& caption);
};

// The real dialogs.
ItemEditorDialogs& editor_dialogs();
