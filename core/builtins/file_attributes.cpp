/*
 * Answers a selector with a fact about a file or a name kept in its vocab item, and writes such
 * names back. Facts come from a header word of the briefly opened record file, from the keyed
 * file's statistics or from the file system. Names come from the vocab: the item is found by name,
 * read at its address and unpacked. A change follows the same path, then packs the item again and
 * updates the record at that same address.
 */
#include "core/builtins/file_attributes.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/memory.h"
#include "core/base/message_box.h"
#include "core/files/btrieve_binding.h"
#include "core/files/file_handle.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/util/convert.h"
#include "core/vocab/vocab.h"
#include "platform/base/paths.h"

namespace {

// Keeps the number exact where it fits 32 bits and falls back to a double beyond that: 2147483647
// stays an integer, while a file size of 3000000000 is stored as a double.
void set_number(ValueCell* cell, long long value) {
    if (value >= INT_MIN && value <= INT_MAX)
        value_set_int(cell, static_cast<LONG>(value));
    else
        value_set_double(cell, static_cast<double>(value));
}

// A header word of the record file at `path`, or minus the status of a failed open.
long long header_word(const std::string& path, DWORD word) {
    FileHandle handle;
    // The zeroing has to come before value_init, as it would wipe a key cell that was already set
    // up.
    std::memset(&handle, 0, sizeof handle);
    value_init(&handle.keyCell);
    value_set_text(&handle.keyCell, path);
    long long result;
    const int status = vdf_execute(&handle, &handle.keyCell, VDF_OP_OPEN_UNCHECKED, 0, nullptr, nullptr);
    if (status != VDF_OK) {
        // The sign tells a failure from a count: an open that ends with status 12 gives -12. The
        // handle is not closed on this path.
        result = -status;
    } else {
        // The word is read before the close, while the handle still has the engine block of the
        // open file.
        result = vdf_block_header(static_cast<const VdfFileBlock*>(handle.engineBlock)).at(word);
        vdf_execute(&handle, &handle.keyCell, VDF_OP_CLOSE, 0, nullptr, nullptr);
    }
    // Both outcomes pass here, so the buffer holding the path is released after a failed open too.
    value_free_buffer(&handle.keyCell);
    return result;
}

// Looks the item up in the program's vocab: 1 a user file (its address in *address), 0 no such
// item, 2 an item of another kind.
int find_file_item(const std::string& name, DWORD* address) {
    FileHandle* vocab = vocab_handle();
    CVocab search;
    if (!vocab || !search.SearchItem(vocab, name)) return 0;
    const DWORD kind = search.m_words[4];
    // An event verb is refused even when its kind reads as a user file, so callers may treat an
    // address they get as that of a file item.
    if (item_kind(kind) != ITEM_USER_FILE || item_is_event_verb(kind)) return 2;
    *address = search.m_words[1];
    return 1;
}

// Gives null when the record cannot be read. Otherwise the caller owns the item and has to hand it
// on or free it with FreeVocabItem.
VocabItem* read_item(DWORD address) {
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab_handle(), address, &length);
    return record ? UnpackVocabItem(record, length) : nullptr;
}

// A name of a user file item: the short name or, for ODBC tables, the SQL names.
std::string item_name_attribute(const std::string& name, int which) {
    DWORD address = 0;
    const int found = find_file_item(name, &address);
    // Only an unknown name brings up a message; an item of another kind silently gives an empty
    // text.
    if (found == 0) CMessageFile().ShowError(52112);
    if (found != 1) return std::string();
    VocabItem* item = read_item(address);
    if (!item) return std::string();
    std::string text;
    const bool odbc = item->file.handle.fileMode >= FILE_MODE_ODBC;
    // The length is bounded because a short name that fills its whole field has no terminating
    // zero.
    if (which == FILE_ATTRIBUTE_SHORT_NAME)
        text.assign(item->file.shortName, strnlen(item->file.shortName, FILE_SHORT_NAME_SIZE));
    else if (odbc && which == FILE_ATTRIBUTE_SQL_TABLE)
        text = value_bytes(item->file.sqlTableName);
    else if (odbc && which == FILE_ATTRIBUTE_SQL_DSN_FILE)
        text = value_bytes(item->file.sqlDsnFileName);
    FreeVocabItem(item);
    return text;
}

// False for a name that maps to no path as well as for a failed stat; *st may be read only after
// true.
bool stat_of(const std::string& name, struct stat* st) {
    const std::string path = map_path(name);
    return !path.empty() && stat(path.c_str(), st) == 0;
}

} // namespace

int verb_get_file_attributes(ValueCell* selector, ValueCell* name, ValueCell* result) {
    if (!selector || !name || !result) return 0;
    CConvert convert;
    const int which = convert.ValueToInt(selector);
    const std::string file = convert.ValueToText(name);
    struct stat st;
    switch (which) {
    case FILE_ATTRIBUTE_RECORD_COUNT:
        // When the file cannot be opened, the result takes the negative status in place of the
        // count.
        set_number(result, header_word(file, VDF_H_RECORD_COUNT));
        break;
    case FILE_ATTRIBUTE_INDEX_COUNT:
        set_number(result, header_word(file, VDF_H_INDEX_COUNT));
        break;
    case FILE_ATTRIBUTE_UNIT_SIZE:
        set_number(result, header_word(file, VDF_H_UNIT_SIZE));
        break;
    case FILE_ATTRIBUTE_SHORT_NAME:
    case FILE_ATTRIBUTE_SQL_TABLE:
    case FILE_ATTRIBUTE_SQL_DSN_FILE:
        value_set_text(result, item_name_attribute(file, which));
        break;
    case FILE_ATTRIBUTE_KEYED_RECORD_COUNT:
    case FILE_ATTRIBUTE_KEYED_KEY_COUNT:
    case FILE_ATTRIBUTE_KEYED_PAGE_SIZE:
        set_number(result, btrieve_file_statistic(file, which));
        break;
    case FILE_ATTRIBUTE_SIZE:
        // A file that cannot be found gives 0, the same as an empty one.
        set_number(result, stat_of(file, &st) ? static_cast<long long>(st.st_size) : 0);
        break;
    case FILE_ATTRIBUTE_TIME:
        if (stat_of(file, &st)) {
            struct tm local;
            const time_t when = st.st_mtime;
            localtime_r(&when, &local);
            char text[32];
            // Local time in zero-padded fields, so five past seven in the morning gives hour and
            // minute as "07 05". With a four-digit year the text has 19 characters.
            std::strftime(text, sizeof text, "%Y %m %d %H %M %S", &local);
            value_set_text(result, text);
        } else {
            // A failure gives the number 0 and not a text, which lets the caller tell it from a
            // time.
            set_number(result, 0);
        }
        break;
    default:
        value_set_text(result, std::string());
        break;
    }
    return 0;
}

int verb_set_file_attributes(ValueCell* selector, ValueCell* itemName, ValueCell* value) {
    if (!selector || !itemName || !value) return 0;
    CConvert convert;
    const int which = convert.ValueToInt(selector);
    const std::string name = convert.ValueToText(itemName);
    const std::string text = convert.ValueToText(value);
    DWORD address = 0;
    const int found = find_file_item(name, &address);
    // Stricter than the reading side: an item of another kind gets a message of its own here.
    if (found != 1) {
        CMessageFile().ShowError(found == 0 ? 52112 : 52113);
        return 0;
    }
    // Chosen before the item is read, so an unknown selector leaves without touching the vocab
    // record, and each later failure can name what was being changed.
    const char* failure = nullptr;
    switch (which) {
    case FILE_ATTRIBUTE_SHORT_NAME:
        failure = "Error in renaming file shortname";
        break;
    case FILE_ATTRIBUTE_SQL_TABLE:
        failure = "Error in renaming file SQL table name";
        break;
    case FILE_ATTRIBUTE_SQL_DSN_FILE:
        failure = "Error in renaming file SQL DSN file name";
        break;
    default:
        return 0;
    }
    VocabItem* item = read_item(address);
    if (!item) {
        plain_message_box(failure);
        return 0;
    }
    FileItemPart& file = item->file;
    if (which == FILE_ATTRIBUTE_SHORT_NAME) {
        // Cleared first so that no bytes of a longer old name remain: "ORDERS" written over
        // "CUSTOMERS" would otherwise read "ORDERSERS".
        std::memset(file.shortName, 0, sizeof file.shortName);
        std::memcpy(file.shortName, text.data(),
                    text.size() < FILE_SHORT_NAME_SIZE ? text.size() : FILE_SHORT_NAME_SIZE);
    } else if (file.handle.fileMode < FILE_MODE_ODBC) {
        // A table that is not ODBC has no SQL names to change, so the item is dropped and its
        // record stays as it was, without a message.
        FreeVocabItem(item);
        return 0;
    } else {
        value_set_text(which == FILE_ATTRIBUTE_SQL_TABLE ? file.sqlTableName : file.sqlDsnFileName, text);
    }
    DWORD length = 0;
    BYTE* record = PackVocabItem(item, &length);
    // A failed packing skips the update, so a null record is never written; both failures show the
    // same text.
    if (!record || !UpdateItemRecord(vocab_handle(), address, record, length)) plain_message_box(failure);
    mem_free(record);
    return 0;
}
