// CItemCreator: makes new vocab items. Each operation writes the packed record of one new item into
// the open vocab file and returns the record address under which the vocab finds it again; that
// address is how code, forms and event verbs refer to the item. Names are given in the OEM code
// page. No operation checks whether the name is in use: callers do that first.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;
struct VocabItem;

// The name field of an event verb: the record address of its form, the element index
// (EVENT_OF_FORM for the form itself) and the event number.
struct EventVerbKey {
    DWORD form;
    DWORD element;
    DWORD event;
};

// The record sizes of new items.
constexpr DWORD NEW_NOUN_RECORD_SIZE = 60;
constexpr DWORD NEW_VERB_RECORD_SIZE = 76;
constexpr DWORD NEW_FILE_RECORD_SIZE = 164;
// The defaults of a new user file.
constexpr DWORD NEW_FILE_PAGE_SIZE = 256;
constexpr BYTE NEW_FILE_MOCK_FLAG = 16;
constexpr DWORD NEW_FILE_KEY_LENGTH = 8;
// The exit code of an item that cannot be found after it was written.
constexpr int ITEM_CREATE_EXIT_CODE = 21;

class CItemCreator {
public:
    CItemCreator();

    // A user noun holding the number zero in BCD form, whatever the runtime's number form.
    DWORD CreateUserNoun(FileHandle* vocab, const std::string& name);
    // An empty user verb: no instructions, constants, labels, objects or comments.
    DWORD CreateUserVerb(FileHandle* vocab, const std::string& name);
    // An empty event verb named by its key.
    DWORD CreateEventVerb(FileHandle* vocab, const EventVerbKey& key);
    // A user file with the default layout: one key of length 8, page size 256, mock flag 16, open
    // mode 0, no nouns. The record file itself is not made.
    DWORD CreateUserFile(FileHandle* vocab, const std::string& name);
    // An empty user form with the twelve properties of a new form.
    DWORD CreateUserForm(FileHandle* vocab, const std::string& name);

    // Ends the program with the exit code (the creators pass 21).
    [[noreturn]] static void ReportItemCreateError(int exitCode);

private:
    // Inserts the record and finds its address again by its name key; ends the program when the
    // item cannot be found.
    DWORD InsertAndFind(FileHandle* vocab, const BYTE* record, DWORD length);
    // Packs a new item (packing frees it), inserts the record as InsertAndFind does and frees the record.
    DWORD InsertItem(FileHandle* vocab, VocabItem* item);

    std::string m_text;
};

// True when no vocab item has the name; else warning 99 (verbs) or 117 (files) and false.
bool CheckVerbNameFree(FileHandle* vocab, const std::string& name);
bool CheckFileNameFree(FileHandle* vocab, const std::string& name);

// The short file name of a user file named `name`: its first 16 characters, each one that is not
// an ASCII letter or digit replaced by "_". The result is always a plain file name.
std::string ShortFileNameOf(const std::string& name);
