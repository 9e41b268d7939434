// Vocab items: the unpacked `VocabItem` that the vocab's users work on, and the conversion to and
// from the packed record that the vocab file stores.
//
// A packed record begins with the 36-byte item header (kind word, 32-byte name) and goes on with
// the counts and arrays of its kind, all 32-bit little-endian, laid out one after another. The
// unpacked item is one block for every kind with a part per kind; its arrays are heap blocks of
// the core allocator (an empty allocation for a count of 0), its texts value cells in the OEM code
// page. Pointer-valued words of stored images (the file's control-block image) are written as 0.
#pragma once

#include <cstddef>
#include <memory>

#include "core/values/value_cell.h"
#include "core/values/value_image.h"
#include "core/vocab/property_list.h"
#include "core/vocab/verb_code.h"
#include "platform/base/codepage.h"
#include "platform/base/types.h"

// Item kinds: the low five bits of the kind word; bit 7 with 11 makes an event verb. Bits 16 and 17
// are the marks of the marking utilities (merge, selective save, remove names), kept in the vocab file;
// no reader takes them for part of the kind.
constexpr DWORD ITEM_KIND_MASK = 0x1F;
constexpr DWORD ITEM_USER_VERB = 11;
constexpr DWORD ITEM_USER_NOUN = 12;
constexpr DWORD ITEM_USER_FILE = 13;
constexpr DWORD ITEM_USER_FORM = 24;
constexpr DWORD ITEM_EVENT_FLAG = 0x80;
constexpr DWORD ITEM_EVENT_VERB = ITEM_USER_VERB | ITEM_EVENT_FLAG;
// The mark, and a second mark that nothing sets but every clearing clears with it.
constexpr DWORD ITEM_MARK_BIT = 0x10000;
constexpr DWORD ITEM_SECOND_MARK_BIT = 0x20000;
constexpr DWORD ITEM_MARK_BITS = ITEM_MARK_BIT | ITEM_SECOND_MARK_BIT;
// The mask NewVocabItem applies to the kind it is given.
constexpr DWORD NEW_ITEM_KIND_MASK = 0x9F;

constexpr DWORD ITEM_NAME_SIZE = 32;
constexpr DWORD ITEM_HEADER_SIZE = 36;
constexpr DWORD VERB_RECORD_FIXED = 76;
constexpr DWORD FORM_RECORD_FIXED = 76;
constexpr DWORD FILE_RECORD_FIXED = 160;
constexpr DWORD NOUN_RECORD_FIXED = 52;
constexpr DWORD FILE_SHORT_NAME_SIZE = 16;
constexpr DWORD FILE_HANDLE_IMAGE_SIZE = 88;
constexpr DWORD FILE_HANDLE_IMAGE_OFFSET = 72;

// The element index of an event verb that belongs to the form itself.
constexpr DWORD EVENT_OF_FORM = 0x7FFFFFFF;
// Event numbers of the form's own entries.
constexpr DWORD FORM_EVENT_INITIALIZATION = 0;
constexpr DWORD FORM_EVENT_TERMINATION = 1;

// One event binding: the event number, the record address of its event verb (0 when none) and the
// 8-byte items stored with it.
struct FormEventEntry {
    DWORD event;
    DWORD verb;
    DWORD entryCount;
    VerbInstruction* entries;
};

// One element of a form. Its number is its control id less 4096 and equals its position.
struct ElementRecord {
    DWORD number;
    DWORD kind;
    DWORD propertyCount;
    DWORD eventCount;
    DWORD* propertyNumbers;
    PropertyValue* propertyValues;
    FormEventEntry* events;
};

// The form part of a form item.
struct FormDefinition {
    DWORD propertyCount;
    DWORD cellCount;
    DWORD objectCount;
    DWORD elementCount;
    FormEventEntry initEvent;
    FormEventEntry terminationEvent;
    DWORD* propertyNumbers;
    PropertyValue* propertyValues;
    ValueCell* cells;
    ValueCell* objectNames;
    ValueCell* objectPrompts;
    ElementRecord* elements;
};

// The verb part of a verb or event verb. Jump instructions hold label indexes while unpacked and
// the label's target holds the instruction index. The block stack belongs to the verb code walker:
// empty after unpacking, ignored by packing.
struct VerbItemPart {
    DWORD instructionCount;
    DWORD constantCount;
    DWORD labelCount;
    DWORD objectCount;
    DWORD commentCount;
    DWORD blockCount;
    VerbInstruction* instructions;
    ValueCell* constants;
    DWORD* labelTargets;
    ValueCell* labelNames;
    ValueCell* objectNames;
    ValueCell* objectPrompts;
    ValueCell* comments;
    DWORD* blockIf;
    DWORD* blockElse;
    DWORD* blockEndIf;
    DWORD* blockInElse;
};

// The stored image of a user file's control block (`FileHandle`): its plain fields and the images of
// its three cells. The pointer-valued members of the control block are not kept; they are written
// as 0.
struct FileHandleImage {
    BYTE fileFlags;
    BYTE openMode;
    BYTE fileMode;
    BYTE positionState;
    DWORD heldKeyCount;
    DWORD minimumKeyLength;
    DWORD fieldCount;
    ValueCellImage keyCell;
    ValueCellImage fileNameCell;
    ValueCellImage itemNameCell;
};

// fileMode values of 32 and more mark an ODBC table, whose record also holds the table name and
// the DSN file name.
constexpr BYTE FILE_MODE_ODBC = 32;
constexpr BYTE FILE_MODE_LOCKING_BITS = 0x0F;

// The file part of a file item. The short name keeps a terminating zero in memory even when its 16
// stored bytes are all used. The literals are texts.
struct FileItemPart {
    char shortName[FILE_SHORT_NAME_SIZE + 1];
    DWORD operandCount;
    DWORD indexLengthCount;
    DWORD literalCount;
    DWORD unitSize;
    FileHandleImage handle;
    VerbInstruction* operands;
    DWORD* indexLengths;
    ValueCell* literals;
    ValueCell* sqlTableName;
    ValueCell* sqlDsnFileName;
};

struct VocabItem {
    DWORD kind;
    BYTE name[ITEM_NAME_SIZE];
    VerbItemPart verb;
    FileItemPart file;
    FormDefinition form;
};

// An item's name up to its first zero byte, as stored (OEM) and as a window shows it (ANSI).
OemText item_oem_name(const VocabItem* item);
AnsiText item_ansi_name(const VocabItem* item);
// A file item's short name up to its first zero byte, as a window shows it (ANSI).
AnsiText file_short_ansi_name(const FileItemPart& file);

inline DWORD item_kind(DWORD kindWord) {
    return kindWord & ITEM_KIND_MASK;
}
inline bool item_is_event_verb(DWORD kindWord) {
    return item_kind(kindWord) == ITEM_USER_VERB && (kindWord & ITEM_EVENT_FLAG) != 0;
}
// An item counts as marked in the marking lists when either mark is set.
inline bool item_is_marked(DWORD kindWord) {
    return (kindWord & ITEM_MARK_BITS) != 0;
}
// Whether the mark proper is set (what the walk, selective save and the merge look at).
inline bool item_has_mark(DWORD kindWord) {
    return (kindWord & ITEM_MARK_BIT) != 0;
}
// The kind word without its marks.
inline DWORD item_clear_marks(DWORD kindWord) {
    return kindWord & ~ITEM_MARK_BITS;
}

// Why a record could not be unpacked (0 = sound).
enum VocabRecordFault {
    VOCAB_RECORD_OK = 0,
    VOCAB_RECORD_SHORT,   // shorter than its header and counts say
    VOCAB_RECORD_COUNTS,  // counts or sizes that do not fit in the record
    VOCAB_RECORD_OFFSETS, // a text or value lies outside its area
    VOCAB_RECORD_CELL,    // a stored cell of an unknown type or a number of the wrong length
    VOCAB_RECORD_LABEL,   // a label target beyond the code
    VOCAB_RECORD_JUMP,    // a jump to an instruction that no label has as its target
};

// Exit code for a damaged vocab.
constexpr int VOCAB_DAMAGED_EXIT_CODE = 21;

// A new item of `kind` (masked with 0x9F): verbs and event verbs with empty arrays, files with an
// empty control block and empty name cells, forms with their twelve default properties; any other
// kind only the header.
VocabItem* NewVocabItem(DWORD kind);

// Frees the item and everything it owns; nullptr does nothing.
void FreeVocabItem(VocabItem* item);

// An item owned by its scope, freed also when a fatal error unwinds through it.
struct VocabItemFree {
    void operator()(VocabItem* item) const { FreeVocabItem(item); }
};
using ScopedVocabItem = std::unique_ptr<VocabItem, VocabItemFree>;
// Frees the arrays of a form definition (the definition itself stays, zeroed).
void FreeFormItemPart(FormDefinition* form);
// Frees the arrays of one element record (the record stays, zeroed).
void FreeElementRecord(ElementRecord* element);
// Frees the entries of one event binding.
void FreeFormEventEntry(FormEventEntry* entry);

// Unpacks `length` bytes of a record into a new item. Never reads outside the record. Returns the
// fault; on a fault *item is nullptr. The record stays with the caller.
int vocab_record_unpack(const BYTE* record, size_t length, VocabItem** item);

// Unpacks the record and frees it. A damaged record (a fault above, among them a jump that no
// label has as its target) ends the program with exit code 21.
VocabItem* UnpackVocabItem(BYTE* record, size_t length);

// Packs a verb, event verb, file or form item into a new record buffer (from mem_alloc) and its
// length; the item is freed in every case. Any other kind, and a verb whose jump names a label it
// does not have, gives nullptr.
BYTE* PackVocabItem(VocabItem* item, DWORD* length);

// Packs a form item without the element at `elementIndex` (the elements behind it numbered one
// less); the item stays with the caller. nullptr when the item is not a form or the index is out of
// range.
BYTE* pack_form_without_element(const VocabItem* item, DWORD elementIndex, DWORD* length);

// The name field of an event verb: the record address of its form, the element index
// (EVENT_OF_FORM for the form's own events) and the event number, then zeros.
void event_verb_name(BYTE* name, DWORD formAddress, DWORD elementIndex, DWORD eventNumber);
void event_verb_name_parts(const BYTE* name, DWORD* formAddress, DWORD* elementIndex, DWORD* eventNumber);

// Copies a text into a 32-byte name field, zero-padded and cut at 32 bytes.
void item_set_name(BYTE* name, const char* text, size_t length);
