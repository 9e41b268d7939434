// Making new record files of the system's own format from description texts: the engine reads the text
// into a header (operation 20) and creates the file with that header (operation 1). A file that is
// replaced is replaced only when the new one is complete (file_replacement.h).
#pragma once

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/types.h"

struct FileHandle;

// Warnings and the question of the item's record file.
constexpr LONG DES_WRITE_FAILED_MESSAGE = 256;
constexpr LONG RECORD_FILE_NOT_CREATED_MESSAGE = 257;
constexpr LONG REPLACE_BOTH_FILES_QUESTION = 51111;

// The largest header block a description read from a file may fill: a text whose page size does not fit
// it is refused with status 16 and nothing is read past the block.
constexpr DWORD DES_HEADER_BLOCK_SIZE = 8192;

// The extensions the runtime opens record files and their descriptions under.
constexpr const char* RECORD_FILE_EXTENSION = ".VDF";
constexpr const char* DES_FILE_EXTENSION = ".DES";

class ReplacementFile;

// The warning about a short name (OEM) that names no plain file, which the file manager would not open.
std::string short_name_refused_text(const std::string& shortName);

// Whether another program has the file `path` (ANSI) open: such a file is not replaced.
bool record_file_open_by_another(const std::string& path);

// Reads the description at `desPath` and creates the record file `recordPath` (ANSI) from it: the engine's
// status (0 made; 16 the description was refused, its page size does not fit the header block, or the file
// cannot be made; 3 the existing file is open in another program, and nothing was changed). Does not ask:
// an existing record file is replaced, but only by a complete new one.
int CreateRecordFileFromDes(const std::string& desPath, const std::string& recordPath);

// Reads the description at `desPath` into `block`, whose size bounds the page size it may give: the
// engine's status (16 for a refused text).
int read_des_header(const std::string& desPath, std::vector<BYTE>* block);
// Creates the reserved file of `record` with the header in `block`: the engine's status, 16 also when no
// file could be reserved. The file is not yet renamed into place.
int create_reserved_record_file(std::vector<BYTE>* block, ReplacementFile* record);

// Writes the description of the user file `itemName` and creates its record file in `directory` (a class
// path, empty or ending in a separator), as short name + ".DES" and short name + ".VDF". Asks 51111 before
// replacing either; reports every failure itself (250-253, 256, 257), and a failure leaves the old files as
// they were. True when both files were made.
bool CreateRecordFileForItem(FileHandle* vocab, const std::string& directory, const OemText& itemName);
