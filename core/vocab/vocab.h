// The vocab store: the vocab file OLVOCAB.VDF, whose records are the packed vocab items, and the
// accessor CVocab that every user builds on the stack.
//
// The vocab file is an untyped record file of unit size 256 with two indexes: index 0 the 32-byte
// name (record bytes 4-35), index 1 the kind byte (record byte 0) followed by the name. An item's
// key is its record address, which stays the same for the item's life; every operation that
// rewrites an item is given that address.
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"
#include "platform/base/codepage.h"

struct FileHandle;

constexpr const char* VOCAB_FILE_NAME = "olvocab.vdf";
// The application byte of a new vocab, and the bytes an opened one may have.
constexpr DWORD VOCAB_APPLICATION_BYTE = 5;
constexpr DWORD VOCAB_APPLICATION_OLDEST = 4;
constexpr DWORD VOCAB_INDEX_NAME = 0;
constexpr DWORD VOCAB_INDEX_KIND = 1;
// The kind of element that FindElement reports in word 4.
constexpr DWORD VOCAB_ELEMENT_KIND_WORD = 26;

class CVocab {
public:
    CVocab();

    // Opens the vocab file as the start-up does: the file's type is raised to 2 when it is 0 or 1,
    // its application byte must be 4 or 5; with `keepHeaderLock` the header lock stays taken while
    // the vocab is open. The new handle is held in m_handle; the caller makes it the program's vocab
    // handle. Messages 51003 (missing) and 51004 (refused).
    bool Open(const std::string& path, int keepHeaderLock);

    // Looks an item up by name (OEM): true with word 1 its record address and word 4 its kind word.
    bool SearchItem(FileHandle* handle, const std::string& name);
    // The same for a name a window gave (ANSI), made OEM once.
    bool SearchItem(FileHandle* handle, const AnsiText& name);
    // The name of an item for display (ANSI): the item name, or for an event verb the event's name
    // after the element's name; m_text then holds the parent form's name.
    std::string GetDisplayName(FileHandle* handle, DWORD address);
    // 1 found (word 0 kind, word 1 index, word 4 26), 0 no such element, 2 no such form.
    int FindElement(FileHandle* handle, const std::string& form, const std::string& element);
    // 1 found (word 5 the event verb's key), 0 no such event, 2 no such form, 3 no such element.
    int FindEvent(FileHandle* handle, const std::string& form, const std::string& element, DWORD event);

    // Properties of unpacked forms and elements. Getters give the text as stored (OEM); setters
    // find the property or append it (AppendPropertySlot), take an ANSI text into the OEM code page,
    // and give 1.
    static int IndexOfKey(const DWORD* array, DWORD n, DWORD value);
    static std::string GetElementStringProperty(const ElementRecord* element, DWORD number);
    // The same text as a window shows it (ANSI).
    static AnsiText GetElementAnsiProperty(const ElementRecord* element, DWORD number);
    static int SetFormIntProperty(FormDefinition* form, DWORD number, DWORD value);
    static int SetFormStringProperty(FormDefinition* form, DWORD number, const std::string& ansiText);
    static int SetElementIntProperty(ElementRecord* element, DWORD number, DWORD value);
    static int SetElementStringProperty(ElementRecord* element, DWORD number, const std::string& ansiText);

    DWORD m_words[6];
    std::string m_text;
    std::string m_message;
    FileHandle* m_handle;
};

// The program's vocab handle (the vocab opened at start-up), or nullptr.
FileHandle* vocab_handle();
void set_vocab_handle(FileHandle* handle);
// Opens the vocab at `path` as the program's vocab (CVocab::Open, its messages included) and makes it the
// program's vocab handle; the header lock stays taken while it is open exactly when the "WRITE NOUNS"
// setting is on (AppSettings::writeNounsBack), since a run then writes its nouns back. False when it cannot
// be opened. Every opening of the program's vocab (the start-up's and each reopening after a tool let go
// of it) goes through here.
bool open_program_vocab(const std::string& path);
// The vocab-open flag, under which CVocab::Open refuses and which CloseVocab clears. A tool that opens a
// second vocab beside the program's clears it first and sets it again once it has closed that vocab.
bool vocab_open_flag();
void set_vocab_open_flag(bool open);

// Releases the header lock, closes the vocab and frees its handle.
void CloseVocab(FileHandle* handle);
// Number of records of the vocab.
DWORD GetVocabRecordCount(FileHandle* handle);

// The whole record at `address` in a new buffer (mem_free) and its length; nullptr when no item
// record begins there.
BYTE* ReadPackedItem(FileHandle* handle, DWORD address, DWORD* length);
// Inserts a record (51009 on failure): 1 / 0.
int InsertItemRecord(FileHandle* handle, const BYTE* record, DWORD length);
// Rewrites the item record at `address` (51010 on failure, also when no item record begins there):
// 1 / 0.
int UpdateItemRecord(FileHandle* handle, DWORD address, const BYTE* record, DWORD length);
// Rewrites the item record at `address` without a box: the record engine's status (VDF_DUPLICATE when the
// new name is another record's key), or VDF_NOT_FOUND when no item record begins there.
int RewriteItemRecordStatus(FileHandle* handle, DWORD address, const BYTE* record, DWORD length);
// Deletes the item whose name key is the cell's text, zero-filled to 32 bytes (51011 on failure).
int DeleteItemByKey(FileHandle* handle, ValueCell* nameKey);
// Packs the form item without the element at `elementIndex` and rewrites its record at `address`.
int PackFormItemWithoutElement(FileHandle* handle, DWORD address, const VocabItem* form, DWORD elementIndex);

// Looks up a name key (a name or an event verb's 12-byte key, zero-filled to 32 bytes): 1 with the
// record address and kind word, 0 when absent (51012 on an engine error).
int SearchItemUnit(FileHandle* handle, ValueCell* name, DWORD* address, DWORD* kindWord);
// The name of the record at `address`: up to its first zero byte, or all 32 bytes for event verbs
// and empty names.
void GetRecordName(FileHandle* handle, DWORD address, ValueCell* cell);
DWORD GetRecordKind(FileHandle* handle, DWORD address);
// The first 36 bytes of the record that begins at `address` (its kind word and name), from its first page
// alone; false when no record begins there. (A page freed and not yet taken again still reads as it was.)
bool ReadItemRecordHeader(FileHandle* handle, DWORD address, BYTE header[ITEM_HEADER_SIZE]);
// The name shown for an item whose name was removed (its name field starts with a zero byte): "#" and its
// record position, so that listings and texts still tell such items apart.
std::string stripped_item_name(DWORD address);
// The name GetDisplayName gives a user verb, noun, file or form already read from `address` (ANSI): its
// name, or the name above when its name was removed.
std::string user_item_display_name(const VocabItem* item, DWORD address);
// The position of the item whose name was removed that `name` (such a shown name) stands for, with its kind
// word in *kindWord; 0 when it stands for none.
DWORD FindStrippedItem(FileHandle* handle, const std::string& name, DWORD* kindWord);
// The name of the item at `address` as listings and texts show it: GetRecordName's text, or the name
// above for an item whose name was removed. An event verb's name is its 32-byte key, as stored.
void GetShownRecordName(FileHandle* handle, DWORD address, ValueCell* cell);

// Walking the vocab in the order of index 0 (names) or index 1 (kind, then name). The name cell
// carries the position from one call to the next; the first call passes the first command.
DWORD VocabListFirstCommand();
bool VocabListNext(FileHandle* handle, ValueCell* name, DWORD* command, DWORD index, DWORD* address,
                   DWORD* kindWord);

// The description text of the vocab file: untyped records, page 256, index 0 the 32-byte name at record
// byte 4, index 1 the kind byte followed by the name.
const char* vocab_description_text();

// Makes a new empty vocab file at `path` from the vocab's description, with application byte 5.
// 1, or 0 when it could not be made.
int vocab_create_empty(const std::string& path);

// Makes `cell` the 32-byte zero-filled name key of `name`.
void vocab_name_key(ValueCell* cell, const BYTE* name, size_t length);
