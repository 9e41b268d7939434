/*
 * Builds description texts, CRLF-ended lines of keyword=value giving a page size, a key count and
 * the segments of each key. One path looks up a vocab item, unpacks it and describes the file it
 * holds, showing a warning and returning an empty text when a step fails. The other lays out keys
 * from a list of field lengths alone and picks the page size itself.
 */
#include "files/definitions/des_text.h"

#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"

namespace {

void line(std::string* text, const char* keyword, DWORD value) {
    *text += keyword;
    *text += std::to_string(value);
    *text += "\r\n";
}

// With `more` set, the key goes on in the next segment, so a call with false must end each key.
void segment(std::string* text, DWORD position, DWORD length, bool more) {
    line(text, "position=", position);
    line(text, "length=", length);
    *text += more ? "segment=y\r\n" : "segment=n\r\n";
}

// The short name as stored: up to its first zero byte, at most 16 bytes.
std::string stored_short_name(const FileItemPart& file) {
    size_t n = 0;
    // A name that fills the field has no zero byte, so the bound is tested before the byte is
    // read.
    while (n < FILE_SHORT_NAME_SIZE && file.shortName[n] != 0)
        ++n;
    return std::string(file.shortName, n);
}

} // namespace

std::string des_text_for_file(const FileItemPart& file, LONG* warning) {
    const BYTE mockFlag = file.handle.fileMode;
    *warning = 0;
    if ((mockFlag & MOCK_FLAG_DESCRIBED_BITS) == 0) {
        *warning = DES_NO_DESCRIPTION_MESSAGE;
        return std::string();
    }
    const bool fieldKeys = (mockFlag & MOCK_FLAG_FIELD_KEYS) != 0;
    const DWORD keys = file.indexLengthCount;
    // Without field keys exactly one key is accepted, since each segment below would otherwise
    // start at the same first field.
    if (keys == 0 || (!fieldKeys && keys != 1)) {
        *warning = DES_BAD_KEYS_MESSAGE;
        return std::string();
    }
    std::string text;
    line(&text, "page=", file.unitSize);
    line(&text, "key=", keys);
    for (DWORD i = 0; i < keys; ++i)
        segment(&text, fieldKeys ? 0 : DES_FIRST_FIELD_POSITION, file.indexLengths[i], false);
    return text;
}

std::string BuildDesTextForItem(FileHandle* vocab, const OemText& itemName, std::string* shortName) {
    CVocab search;
    if (!vocab || !search.SearchItem(vocab, itemName.Bytes())) {
        CMessageFile().ShowWarning(DES_ITEM_MISSING_MESSAGE);
        return std::string();
    }
    if (item_kind(search.m_words[4]) != ITEM_USER_FILE) {
        CMessageFile().ShowWarning(DES_NOT_A_FILE_MESSAGE);
        return std::string();
    }
    DWORD length = 0;
    BYTE* record = ReadPackedItem(vocab, search.m_words[1], &length);
    ScopedVocabItem item(record ? UnpackVocabItem(record, length) : nullptr);
    if (!item) {
        CMessageFile().ShowWarning(DES_ITEM_MISSING_MESSAGE);
        return std::string();
    }
    LONG warning = 0;
    std::string text = des_text_for_file(item->file, &warning);
    // A successful text holds at least its page line, so empty means refused and `warning` is set.
    if (text.empty()) {
        CMessageFile().ShowWarning(warning);
        return text;
    }
    if (shortName) *shortName = stored_short_name(item->file);
    return text;
}

// The limits are exclusive: an end of 63 gives 256, 64 gives 1024 and 512 gives 2048.
DWORD definition_page_size(DWORD end) {
    if (end < 64) return 256;
    if (end < 512) return 1024;
    return 2048;
}

DefinitionDescription definition_des_text(const std::vector<DWORD>& lengths) {
    DefinitionDescription d;
    if (lengths.empty()) return d;
    // The number field comes first in the record; every further key is its own field followed by it.
    const DWORD numberLength = lengths[0];
    // Collected apart because the page line comes first but depends on `end`, known only after the
    // loop.
    std::string keys;
    segment(&keys, DES_FIRST_FIELD_POSITION, numberLength, false);
    DWORD end = DES_FIRST_FIELD_POSITION + numberLength;
    // For lengths {8, 20} the second key is 20 bytes at first position + 8 + DES_FIELD_HEAD, then
    // the 8-byte number again; "key=" stays 2 though three segments are written.
    for (size_t i = 1; i < lengths.size(); ++i) {
        const DWORD position = end + DES_FIELD_HEAD;
        segment(&keys, position, lengths[i], true);
        segment(&keys, DES_FIRST_FIELD_POSITION, numberLength, false);
        end = position + lengths[i];
    }
    d.end = end;
    d.pageSize = definition_page_size(end);
    line(&d.text, "page=", d.pageSize);
    line(&d.text, "key=", DWORD(lengths.size()));
    d.text += keys;
    return d;
}
