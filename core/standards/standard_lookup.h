// CStandardLookup: the names of the standard words. The standards file OLSTD.VDF in the program
// folder holds, for every standard number and language, a typed record of three fields: the name,
// its short form and the number (+ language x 100000 for a language variant, whose name and short
// form begin with the language's digit). Indexes 0, 1 and 2 take their keys from those fields.
#pragma once

#include <string>

#include "core/messages/program_file_cache.h"
#include "core/standards/standards_table.h"
#include "core/values/value_cell.h"

constexpr const char* STANDARDS_FILE_NAME = "OLSTD.VDF";
constexpr DWORD STANDARDS_RECORD_MAX = 55;
constexpr DWORD STANDARDS_FILE_APPLICATION_BYTE = 2;
constexpr size_t STANDARD_NAME_MAX = 32;
// Names this long or shorter are looked up as short forms first.
constexpr size_t STANDARD_SHORT_MAX = 7;
// Exit code of a standards file that cannot be opened or read.
constexpr int STANDARDS_EXIT_CODE = 22;

// The indexes of the standards file.
constexpr DWORD STANDARDS_INDEX_NAME = 0;
constexpr DWORD STANDARDS_INDEX_SHORT = 1;
constexpr DWORD STANDARDS_INDEX_NUMBER = 2;

struct FileHandle;

// The process-wide state of the standard words: the open standards file, or nullptr, and the records read
// from it since it was opened (emptied whenever the file is opened or closed).
struct StandardsFileState {
    FileHandle* file = nullptr;
    ProgramFileCache records;
};
StandardsFileState& standards_file_state();

class CStandardLookup {
public:
    CStandardLookup();

    // Opens the standards file of the program folder as the process-wide standards file: true; a
    // missing file shows message 51002 and gives false; a file that cannot be opened or has the
    // wrong type or application byte ends the program with exit code 22.
    bool OpenStandardsFile();
    // Closes the process-wide standards file.
    static void CloseStandardsFile();

    // The name (and, given a second cell, the short form) of a standard number: 1 found, 0 not.
    // With a language (not 0) its record is read first, then the plain one.
    int ReadStandard(LONG number, ValueCell* name, ValueCell* second, int language);
    // The name of a standard number, "" when there is none.
    std::string GetStandardName(LONG number, int language);
    // Looks a word up by name or short form (language variant first); sets the number, kind, name
    // and message text.
    bool SearchByName(const std::string& name);

    LONG m_number;
    LONG m_kind;
    std::string m_name;
    std::string m_second;
    std::string m_message;
    std::string m_further;
    int m_count;
    int m_language;

private:
    int Search(const std::string& name, int languagePrefix);
};

// Looks the cell's text up by name: the search's result; the cell receives the lookup's name.
bool standard_find_by_name(ValueCell* name, LONG* number, LONG* kind);

// Reads the record of standard `number` in `language` (key number + language x 100000) by its number
// index: its name and short form as stored, and the engine's status (VDF_NOT_FOUND also when no standards
// file is open); a record whose fields do not lie within the bytes read is VDF_INVALID.
int standards_read_record(LONG number, LONG language, std::string* name, std::string* shortForm);

// The fields of a standards record: 1 when the record holds a name, a short form and a number
// within its `length` bytes.
int standards_record_fields(const BYTE* record, DWORD length, std::string* name, std::string* shortForm,
                            LONG* number);
