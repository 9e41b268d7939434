// The description (DES) texts of new record files: the lines the record engine reads to lay out a file's
// header ("page=", "key=", "position=", "length=", "segment=", "nouns="), written for a user file item of
// the vocab, for a file defined field by field, and for the vocab file itself. Every line ends in CR LF.
#pragma once

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/types.h"

struct FileHandle;
struct FileItemPart;

// Warnings of the item writer.
constexpr LONG DES_ITEM_MISSING_MESSAGE = 250;
constexpr LONG DES_NOT_A_FILE_MESSAGE = 251;
constexpr LONG DES_NO_DESCRIPTION_MESSAGE = 252;
constexpr LONG DES_BAD_KEYS_MESSAGE = 253;

// The mock flag's value that makes every key a whole field, and the part of the flag a description needs.
constexpr BYTE MOCK_FLAG_FIELD_KEYS = 16;
constexpr BYTE MOCK_FLAG_DESCRIBED_BITS = 31;
// The byte position of the first field's data in a typed record.
constexpr DWORD DES_FIRST_FIELD_POSITION = 4;
// A typed field takes a one-byte tag and a two-byte length ahead of its data.
constexpr DWORD DES_FIELD_HEAD = 3;

// The text of a user file's control block (its page size, mock flag and key sizes): one field-mode key
// per key size for mock flags with the value 16, else one key at the first field's data. "" with the
// warning's number in `*warning` when the file has no description (252) or its keys cannot be described
// (253).
std::string des_text_for_file(const FileItemPart& file, LONG* warning);

// Looks the user file up in the vocab and gives its description, with its short name in `*shortName`;
// "" after warning 250, 251, 252 or 253.
std::string BuildDesTextForItem(FileHandle* vocab, const OemText& itemName, std::string* shortName);

// The description of a file defined field by field: `lengths` holds the number field's length first and
// then the lengths of the other index fields, in the order of the record. The page size follows from the
// end of the last index field (256 below 64, 1024 below 512, else 2048).
struct DefinitionDescription {
    std::string text;
    DWORD pageSize = 0;
    DWORD end = 0; // the byte after the last index field
};
DefinitionDescription definition_des_text(const std::vector<DWORD>& lengths);

// The page size of a defined file whose last index field ends before byte `end`.
DWORD definition_page_size(DWORD end);
