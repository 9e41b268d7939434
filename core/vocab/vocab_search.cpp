// Finding items by name, naming records, finding the elements and event verbs of forms, and walking
// the vocab in index order.
#include <cstring>
#include <string>

#include "core/base/exit_program.h"
#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "core/vocab/vocab_store_internal.h"
#include "core/vocab/vocab_write_run.h"
#include "platform/base/codepage.h"

namespace {

// Looks up a 32-byte name key on index 0: the engine's status and the address.
int find_address(FileHandle* handle, ValueCell* key, DWORD* address) {
    *address = 0;
    // The last argument, a length in other operations, brings the address back here. It is cleared
    // beforehand, so a search that finds nothing and writes nothing leaves 0.
    return vocab_execute(handle, key, VDF_OP_FIND_ADDRESS, VOCAB_INDEX_NAME, nullptr, address);
}

// The name of a record header: up to the first zero byte, or all 32 bytes for an event verb or an
// empty name.
std::string header_name(const BYTE* header) {
    const BYTE* name = header + 4;
    // An event verb's name is packed numbers, so a zero byte inside it is data and not an end.
    // Returning all 32 bytes keeps the result usable as a full index key.
    if (name[0] == 0 || header[0] >= 0x80)
        return std::string(reinterpret_cast<const char*>(name), ITEM_NAME_SIZE);
    return std::string(reinterpret_cast<const char*>(name),
                       strnlen(reinterpret_cast<const char*>(name), ITEM_NAME_SIZE));
}

// Cuts at the first zero byte whatever the kind, so an empty name gives an empty string; this form
// suits display, not a key search.
std::string item_name_text(const VocabItem* item) {
    return std::string(reinterpret_cast<const char*>(item->name),
                       strnlen(reinterpret_cast<const char*>(item->name), ITEM_NAME_SIZE));
}

// Reads and unpacks the item at `address`; nullptr when no item record begins there.
VocabItem* read_item(FileHandle* handle, DWORD address) {
    DWORD length = 0;
    // UnpackVocabItem takes over the record and ends the program when it is damaged, so nullptr
    // from here means that no record could be read. The caller owns the item and releases it with
    // FreeVocabItem.
    BYTE* record = ReadPackedItem(handle, address, &length);
    return record ? UnpackVocabItem(record, length) : nullptr;
}

// Reads and unpacks the form of a name; nullptr when there is none.
VocabItem* read_form(FileHandle* handle, const std::string& name) {
    // The search runs on a local CVocab, so the words and message of the object that called this
    // stay as they were.
    CVocab vocab;
    if (!vocab.SearchItem(handle, name)) return nullptr;
    return read_item(handle, vocab.m_words[1]);
}

} // namespace

// Searches index 0 for the name, zero-filled or cut to 32 bytes, then reads the first page of the
// record to get its kind. m_words[1] takes the address and m_words[4] the kind word; after a
// failure both keep their earlier values.
bool CVocab::SearchItem(FileHandle* handle, const std::string& name) {
    ScopedCell key;
    vocab_name_key(key.get(), reinterpret_cast<const BYTE*>(name.data()), name.size());
    DWORD address = 0;
    const int status = find_address(handle, key.get(), &address);
    // An absent name is an ordinary answer and sets the message alone; the failures below also
    // show an error box.
    if (status == VDF_NOT_FOUND) {
        m_message = "The item does not exist in the Vocab";
        return false;
    }
    BYTE header[ITEM_HEADER_SIZE];
    DWORD length = 0;
    if (status != VDF_OK || !vocab_first_page(handle, address, header, &length)) {
        m_message = "Fatal error searching the Vocab file";
        CMessageFile().ShowError(51012);
        return false;
    }
    m_words[1] = address;
    m_words[4] = read_le32(header);
    m_message = "The item " + name + " exists in the Vocab";
    return true;
}

// Names are stored in the OEM code page, so an ANSI name is converted before its bytes can match a
// key.
bool CVocab::SearchItem(FileHandle* handle, const AnsiText& name) {
    return SearchItem(handle, to_oem(name).Bytes());
}

// Returns 1 when found and 0 otherwise. An engine failure also gives 0, after an error box, and
// may leave a nonzero *address, so callers must test the result and not the address. *kindWord is
// written on success alone.
int SearchItemUnit(FileHandle* handle, ValueCell* name, DWORD* address, DWORD* kindWord) {
    ScopedCell key;
    vocab_name_key(key.get(), reinterpret_cast<const BYTE*>(name->buffer), name->buffer ? name->length : 0);
    const int status = find_address(handle, key.get(), address);
    if (status == VDF_NOT_FOUND) return 0;
    BYTE header[ITEM_HEADER_SIZE];
    DWORD length = 0;
    if (status != VDF_OK || !vocab_first_page(handle, *address, header, &length)) {
        CMessageFile().ShowError(51012);
        return 0;
    }
    *kindWord = read_le32(header);
    return 1;
}

// The header starts as zeros, so an unreadable address yields a name of 32 zero bytes and not
// stray memory.
void GetRecordName(FileHandle* handle, DWORD address, ValueCell* cell) {
    BYTE header[ITEM_HEADER_SIZE] = {};
    DWORD length = 0;
    vocab_first_page(handle, address, header, &length);
    const std::string name = header_name(header);
    value_set_text(cell, name.data(), DWORD(name.size()));
}

// Makes the shown name of an item whose own name is empty: address 417 gives "#417".
// FindStrippedItem turns it back into the address.
std::string stripped_item_name(DWORD address) {
    return "#" + std::to_string(address);
}

void GetShownRecordName(FileHandle* handle, DWORD address, ValueCell* cell) {
    BYTE header[ITEM_HEADER_SIZE] = {};
    DWORD length = 0;
    const bool read = vocab_first_page(handle, address, header, &length);
    const std::string name = header_name(header);
    // Three conditions guard the "#" form: the page was read, the name is empty, and the item is
    // not an event verb, whose binary name may begin with a zero byte.
    if (read && header[4] == 0 && !item_is_event_verb(read_le32(header)))
        value_set_text(cell, stripped_item_name(address));
    else
        value_set_text(cell, name.data(), DWORD(name.size()));
}

DWORD FindStrippedItem(FileHandle* handle, const std::string& name, DWORD* kindWord) {
    // At most 11 characters means "#" and ten digits, enough for 4294967295 and too few to
    // overflow the 64-bit conversion below. "#9999999999" passes here and is refused by the range
    // check.
    if (name.size() < 2 || name.size() > 11 || name[0] != '#' ||
        name.find_first_not_of("0123456789", 1) != std::string::npos)
        return 0;
    const unsigned long long address = std::stoull(name.substr(1));
    if (address == 0 || address > 0xFFFFFFFFull || !vocab_item_at(handle, DWORD(address))) return 0;
    ScopedCell shown;
    GetShownRecordName(handle, DWORD(address), shown.get());
    // The address must show as exactly the text given. "#0417" is refused because the item shows
    // as "#417", and so is the address of an item that has a name of its own.
    if (std::string(shown.get()->buffer ? shown.get()->buffer : "", shown.get()->length) != name) return 0;
    *kindWord = GetRecordKind(handle, DWORD(address));
    return DWORD(address);
}

// Gives 0 when no record begins at the address, because the header is zeroed before the read.
DWORD GetRecordKind(FileHandle* handle, DWORD address) {
    BYTE header[ITEM_HEADER_SIZE] = {};
    DWORD length = 0;
    vocab_first_page(handle, address, header, &length);
    return read_le32(header);
}

// The header may be filled even when the result is false: the page is copied before the record
// length is compared with the 36 bytes needed.
bool ReadItemRecordHeader(FileHandle* handle, DWORD address, BYTE header[ITEM_HEADER_SIZE]) {
    DWORD length = 0;
    return vocab_first_page(handle, address, header, &length) && length >= ITEM_HEADER_SIZE;
}

std::string user_item_display_name(const VocabItem* item, DWORD address) {
    return oem_to_ansi(item->name[0] == 0 ? stripped_item_name(address) : item_name_text(item));
}

std::string CVocab::GetDisplayName(FileHandle* handle, DWORD address) {
    VocabItem* item = read_item(handle, address);
    if (!item) return "unknown type";
    // The kind is kept with its marks here, while the switch below works on the kind without them.
    m_words[4] = item->kind;
    const DWORD kind = item_clear_marks(item->kind);
    std::string text = "unknown type";
    switch (kind) {
    case ITEM_USER_VERB:
    case ITEM_USER_NOUN:
    case ITEM_USER_FILE:
    case ITEM_USER_FORM: {
        // This text is already in ANSI, so it is returned at once; going on to the end of the
        // method would convert it a second time.
        const std::string shown = user_item_display_name(item, address);
        FreeVocabItem(item);
        return shown;
    }
    case ITEM_EVENT_VERB: {
        DWORD formAddress, elementIndex, event;
        event_verb_name_parts(item->name, &formAddress, &elementIndex, &event);
        text = CMessageFile().EventName(LONG(event));
        // An event of the form itself shows the event name alone. Otherwise the text is the
        // element's name with the event in brackets, and m_text receives the form's name. A
        // missing form or an index past its elements leaves "no name".
        if (elementIndex != EVENT_OF_FORM) {
            VocabItem* form = read_item(handle, formAddress);
            std::string element = "no name";
            if (form && elementIndex < form->form.elementCount)
                element = GetElementName(&form->form.elements[elementIndex]);
            if (form) m_text = oem_to_ansi(item_name_text(form));
            text = element + " (" + text + ")";
            FreeVocabItem(form);
        }
        break;
    }
    default:
        break;
    }
    FreeVocabItem(item);
    return oem_to_ansi(text);
}

// Returns 1 when found, 0 when the form lacks the element and 2 when there is no such form. The
// first element whose name matches byte for byte wins; its index goes to m_words[1] and its kind
// to m_words[0].
int CVocab::FindElement(FileHandle* handle, const std::string& form, const std::string& element) {
    m_message = "Element search OK";
    VocabItem* item = read_form(handle, form);
    if (!item) {
        m_message = "The form " + form + " for the element " + element + " does not exist.";
        return 2;
    }
    int result = 0;
    const FormDefinition& f = item->form;
    for (DWORD i = 0; i < f.elementCount && !result; ++i) {
        const ElementRecord& e = f.elements[i];
        if (IndexOfKey(e.propertyNumbers, e.propertyCount, PROPERTY_NAME) < 0) continue;
        if (GetElementStringProperty(&e, PROPERTY_NAME) != element) continue;
        m_words[1] = i;
        m_words[4] = VOCAB_ELEMENT_KIND_WORD;
        m_words[0] = e.kind;
        result = 1;
    }
    if (!result) m_message = "The element " + element + "  does not exists in the form " + form;
    FreeVocabItem(item);
    return result;
}

int CVocab::FindEvent(FileHandle* handle, const std::string& form, const std::string& element, DWORD event) {
    std::memset(m_words, 0, sizeof m_words);
    const std::string none = "The event does not exists in the element " + element;
    // These two events belong to the form, so `element` serves just for the message. A verb key of
    // 0 means that no verb is attached.
    if (event == FORM_EVENT_INITIALIZATION || event == FORM_EVENT_TERMINATION) {
        VocabItem* item = read_form(handle, form);
        if (!item) {
            m_message = "The parent form has not been found";
            return 2;
        }
        const FormEventEntry& entry =
            event == FORM_EVENT_INITIALIZATION ? item->form.initEvent : item->form.terminationEvent;
        m_words[5] = entry.verb;
        FreeVocabItem(item);
        m_message = m_words[5] ? "Element search OK" : none;
        return m_words[5] ? 1 : 0;
    }
    const int found = FindElement(handle, form, element);
    if (found == 2) {
        m_message = "Looking for an event.  The parent form " + form + " does not exist.";
        return 2;
    }
    if (found == 0) {
        m_message = "Looking for an event.  The parent element " + element +
                    "  does not exists in the parent form " + form;
        return 3;
    }
    // FindElement leaves the index in m_words[1], which the clearing below would lose. The results
    // of this method use other places: element index in [2], event position in [3], verb key in
    // [5].
    const DWORD index = m_words[1];
    std::memset(m_words, 0, sizeof m_words);
    m_words[2] = index;
    VocabItem* item = read_form(handle, form);
    int result = 0;
    // The form was read afresh after the element search, so its presence and the index are checked
    // again.
    if (item && index < item->form.elementCount) {
        const ElementRecord& e = item->form.elements[index];
        for (DWORD k = 0; k < e.eventCount && !result; ++k) {
            if (e.events[k].event != event) continue;
            m_words[5] = e.events[k].verb;
            m_words[3] = k;
            result = 1;
        }
    }
    FreeVocabItem(item);
    m_message = result ? "Element search OK" : none;
    return result;
}

// The first step of a walk accepts a key equal to the start name. VocabListNext then changes the
// command to "greater", so the same item is not returned twice.
DWORD VocabListFirstCommand() {
    return VDF_OP_GET_GREATER_OR_EQUAL;
}

// Takes one step of a walk: `name` and `command` carry the position from call to call, so the
// caller passes them back unchanged. False means the end of the index, with both left as they
// were.
bool VocabListNext(FileHandle* handle, ValueCell* name, DWORD* command, DWORD index, DWORD* address,
                   DWORD* kindWord) {
    // The key: for index 1 the kind byte, then the name; zero-filled.
    const DWORD keyLength = index == VOCAB_INDEX_KIND ? ITEM_NAME_SIZE + 1 : ITEM_NAME_SIZE;
    std::string keyBytes(keyLength, '\0');
    if (name->buffer)
        std::memcpy(keyBytes.data(), name->buffer, name->length < keyLength ? name->length : keyLength);
    ScopedCell key;
    value_set_text(key.get(), keyBytes.data(), DWORD(keyBytes.size()));

    // The read and the look-up of its position under one hold of the vocab's header lock (nested in
    // a caller's run when one holds it).
    VocabWriteRun hold(handle, 1);
    hold.Enter();
    BYTE record[ITEM_HEADER_SIZE] = {};
    DWORD length = sizeof record;
    const int status = vocab_execute(handle, key.get(), *command, index, record, &length);
    if (status == VDF_NOT_FOUND) return false;
    // The buffer holds just the 36 header bytes, so "too long" is the normal status for a longer
    // record.
    if (status != VDF_OK && status != VDF_TOO_LONG) ExitProgramWithCode(VOCAB_DAMAGED_EXIT_CODE);

    *kindWord = read_le32(record);
    // The name as a text, or all its bytes where a text would not lead back to this record (event
    // verbs, empty names, and names with bytes after their end).
    std::string found = header_name(record);
    const std::string all(reinterpret_cast<const char*>(record + 4), ITEM_NAME_SIZE);
    // For a name stored as "AB", a zero byte and then "C", the text "AB" would make a different
    // key, so all 32 bytes are kept.
    if (all.find_first_not_of('\0', found.size()) != std::string::npos) found = all;
    if (index == VOCAB_INDEX_KIND) found.insert(found.begin(), char(record[0]));
    value_set_text(name, found.data(), DWORD(found.size()));

    std::string next(keyLength, '\0');
    std::memcpy(next.data(), found.data(), found.size() < keyLength ? found.size() : keyLength);
    ScopedCell nextKey;
    value_set_text(nextKey.get(), next.data(), DWORD(next.size()));
    const int located = vocab_execute(handle, nextKey.get(), VDF_OP_FIND_ADDRESS, index, nullptr, address);
    if (located != VDF_OK) {
        // The lock is let go before the box, which would otherwise keep other programs waiting
        // until the user answers.
        hold.Release();
        plain_message_box(
            ("VocabListNext.  Error getunitcmd in " + oem_to_ansi(found) + " Ostrel will now abort").c_str());
        ExitProgramWithCode(VOCAB_DAMAGED_EXIT_CODE);
    }
    *command = VDF_OP_GET_GREATER;
    return true;
}
